/*
 * Works out which pixels the canvas shapes cover and writes them into an image in memory. Outlined
 * boxes have their corners sorted by kasten and their pen's outer and inner box made by stiftRing,
 * and the drawing method then tests the pixels of the outer box. Lines and polygon edges go
 * through strich, which picks the stepped thin line or the wide pen's capsule. Coordinates are
 * widened before they are added or multiplied, so that int input fits. All pixels pass through
 * setzen in call order, so later shapes cover earlier ones, and before bildBeginnen has set a size
 * nothing is drawn.
 */
#include "draw/pixelRegeln.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace taille {

namespace {

using gross = __int128;
using grossOhne = unsigned __int128;

gross abgerundet(gross zaehler, gross nenner)
{
    // Integer division cuts toward zero, so a negative quotient with a remainder is one too high:
    // -3 / 2 gives -1 here and becomes -2 below.
    gross q = zaehler / nenner;
    if (zaehler % nenner != 0 && (zaehler < 0) != (nenner < 0))
        --q;
    return q;
}

// Half the width, in half pixels, of one row of the digital ellipse in a box of breite x hoehe
// pixels; abstand is the row's distance from the box's middle, in half pixels. A row reaches the
// pixel nearest the curve, and where the curve runs flat also every column whose nearest pixel
// lies in this row, so the middle rows touch the box's sides and the outer rows its top and bottom.
long long ellipsenSpanne(long long breite, long long hoehe, long long abstand)
{
    // The half axes run between the centres of the outermost pixels, hence the - 1. A box 5 by 5
    // gives a = b = 2; its middle row (abstand 0) gets span 4, all five pixels, and its top row
    // (abstand 4) gets span 2, the middle three.
    const double a = (breite - 1) / 2.0;
    const double b = (hoehe - 1) / 2.0;
    const double y = abstand / 2.0;
    double zeile = a + 0.5;
    // A box one pixel high has b = 0 and only the row at distance 0, so neither division by b is
    // reached.
    if (b > 0) {
        const double q = y / b;
        zeile = a * std::sqrt(std::max(0.0, 1.0 - q * q)) + 0.5;
    }
    double spalte = a;
    // Measures the curve at the row's edge nearer the middle, half a pixel in. Rows within half a
    // pixel of the middle keep the full a.
    if (y > 0.5) {
        const double q = (y - 0.5) / b;
        spalte = q < 1.0 ? a * std::sqrt(1.0 - q * q) : 0.0;
    }
    auto spanne = static_cast<long long>(std::floor(2.0 * std::max(zeile, spalte)));
    // Pixel centres lie an odd number of half pixels from the middle of an even width.
    if ((spanne ^ (breite - 1)) & 1)
        --spanne;
    return spanne;
}

struct reihe {
    long long links, rechts;
};

// The pixels of row y of the filled digital ellipse in the box, both ends included.
reihe reiheDerEllipse(const kasten& k, long long y)
{
    // Twice the middle column, which keeps it whole for even widths. The span has the same parity
    // as this sum, so both halvings below are exact, for negative coordinates too.
    const long long mitte2 = k.links + k.rechts - 1;
    const long long spanne = ellipsenSpanne(k.rechts - k.links, k.unten - k.oben,
                                            std::llabs(2 * y - (k.oben + k.unten - 1)));
    return {(mitte2 - spanne) / 2, (mitte2 + spanne) / 2};
}

// a * b of two unsigned 128-bit numbers as 256 bits, high and low half.
std::pair<grossOhne, grossOhne> produkt(grossOhne a, grossOhne b)
{
    // Long multiplication in 64-bit halves, because the squared cross product of int coordinates
    // can pass 128 bits. The middle column adds three numbers below 2^64 and so cannot overflow;
    // its carry goes into the high half.
    const grossOhne maske = ~std::uint64_t{0};
    const grossOhne a0 = a & maske, a1 = a >> 64, b0 = b & maske, b1 = b >> 64;
    const grossOhne p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const grossOhne mitte = (p00 >> 64) + (p01 & maske) + (p10 & maske);
    const grossOhne unten = (p00 & maske) | (mitte << 64);
    const grossOhne oben = p11 + (p01 >> 64) + (p10 >> 64) + (mitte >> 64);
    return {oben, unten};
}

bool kleiner(std::pair<grossOhne, grossOhne> a, std::pair<grossOhne, grossOhne> b)
{
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

grossOhne betrag(gross v)
{
    return v < 0 ? static_cast<grossOhne>(-v) : static_cast<grossOhne>(v);
}

} // namespace

kasten::kasten(long long l, long long o, long long r, long long u)
    : links(l), oben(o), rechts(r), unten(u)
{
    // Swapped corners give the same box, right edge still outside: 5 and 2 become 2 to 5, the
    // columns 2, 3 and 4.
    if (rechts < links)
        std::swap(links, rechts);
    if (unten < oben)
        std::swap(oben, unten);
}

// The initialisers rely on breite being declared before aussen, since aussen is computed from it.
stiftRing::stiftRing(const kasten& k, int stiftBreite)
    : breite(std::max(stiftBreite, 1)), aussen(k.links - breite / 2, k.oben - breite / 2,
                                               k.rechts + breite / 2, k.unten + breite / 2),
      innen(0, 0, 0, 0)
{
    // An odd width puts its extra pixel inward. Pen 3 on columns 0 to 10 gives outer -1 to 11 and
    // inner 2 to 8, so the left side covers -1, 0 and 1.
    const long long nachInnen = breite - breite / 2;
    // Set edge by edge and not through the constructor: when the pen fills the box the edges
    // cross, and innenLeer must see that. The constructor would swap them into a box that is not
    // empty.
    innen.links = k.links + nachInnen;
    innen.oben = k.oben + nachInnen;
    innen.rechts = k.rechts - nachInnen;
    innen.unten = k.unten - nachInnen;
}

ellipsenZeile zeileDerEllipse(const stiftRing& ring, long long y)
{
    const kasten& a = ring.aussen;
    const reihe z = reiheDerEllipse(a, y);
    // randLinks is the last pen pixel of the left side and randRechts the first of the right.
    // Starting them at the opposite ends makes the whole row the pen's unless a case below finds
    // room for the brush.
    long long randLinks = z.rechts;
    long long randRechts = z.links;
    if (ring.breite == 1) {
        // A pixel belongs to the outline where the row further out does not cover it.
        const bool obenDrueber = 2 * y < a.oben + a.unten - 1;
        // The neighbour row away from the middle. The top and bottom rows have none inside the box
        // and stay all pen.
        const long long aussenY = obenDrueber ? y - 1 : y + 1;
        if (aussenY >= a.oben && aussenY < a.unten) {
            const reihe weiter = reiheDerEllipse(a, aussenY);
            // In a 5 by 5 box row 1 covers 0 to 4 and row 0 covers 1 to 3, so the pen gets columns
            // 0 and 4 and the brush 1 to 3. The max and min keep at least one pen pixel at each
            // end.
            randLinks = std::max(z.links, weiter.links - 1);
            randRechts = std::min(z.rechts, weiter.rechts + 1);
        }
    } else if (!ring.innenLeer() && y >= ring.innen.oben && y < ring.innen.unten) {
        const reihe i = reiheDerEllipse(ring.innen, y);
        // Clamped to the outer row, so that the brush never reaches past the ellipse where the
        // inner row is as wide or wider.
        randLinks = std::max(z.links, i.links) - 1;
        randRechts = std::min(z.rechts, i.rechts) + 1;
    }
    if (randRechts - randLinks <= 1)
        return {z.links, z.rechts, 1, 0};
    return {z.links, z.rechts, randLinks + 1, randRechts - 1};
}

bool inKapsel(long long x, long long y, long long x1, long long y1, long long x2, long long y2,
              long long w)
{
    const gross px = x - x1, py = y - y1;
    const gross dx = x2 - x1, dy = y2 - y1;
    const grossOhne w2 = static_cast<grossOhne>(w) * static_cast<grossOhne>(w);
    // t / l is the place of the pixel's foot along the segment: at or below 0 the first end is
    // nearest, from 1 on the second, in between the line itself.
    const gross t = px * dx + py * dy;
    const gross l = dx * dx + dy * dy;
    if (t <= 0 || l == 0)
        return 4 * static_cast<grossOhne>(px * px + py * py) < w2;
    if (t >= l) {
        const gross qx = x - x2, qy = y - y2;
        return 4 * static_cast<grossOhne>(qx * qx + qy * qy) < w2;
    }
    // The distance to the line is |cross| / sqrt(l): compare 4 cross^2 with w^2 l in 256 bits.
    const grossOhne kreuz = betrag(px * dy - py * dx);
    return kleiner(produkt(4 * kreuz, kreuz), produkt(w2, static_cast<grossOhne>(l)));
}

long long linienSchritt(long long i, long long db, long long n)
{
    // Rounds i * db / n by adding a half and rounding down, so n must be positive. With n = 2 and
    // i = 1, db = 1 gives 1 and db = -1 gives 0.
    return static_cast<long long>(abgerundet(2 * static_cast<gross>(i) * db + n, 2 * gross{n}));
}

bool imPolygon(const punkt* punkte, int anzahl, long long x, long long y)
{
    bool innen = false;
    for (int k = 0; k < anzahl; ++k) {
        punkt a = punkte[k];
        punkt b = punkte[k + 1 < anzahl ? k + 1 : 0];
        if (a.y == b.y)
            continue;
        if (a.y > b.y)
            std::swap(a, b);
        // The half-open range counts a corner once where the outline passes through it, and twice
        // or not at all at a peak, so the parity stays right. Level edges hold no row and were
        // skipped above.
        if (y < a.y || y >= b.y)
            continue;
        // The crossing a.x + (y - a.y) (b.x - a.x) / (b.y - a.y) lies at or left of x.
        const gross d = static_cast<gross>(b.y) - a.y;
        // Multiplied through by d, which is positive after the swap, so the comparison keeps its
        // direction and needs no division.
        if (static_cast<gross>(a.x) * d +
                (static_cast<gross>(y) - a.y) * (static_cast<gross>(b.x) - a.x) <=
            static_cast<gross>(x) * d)
            innen = !innen;
    }
    return innen;
}

void referenzLeinwand::bildBeginnen(int breite, int hoehe)
{
    if (breite <= 0 || hoehe <= 0) {
        b = h = 0;
        bild.clear();
        return;
    }
    // At an unchanged size the old pixels stay, and the new picture is drawn over them.
    if (breite != b || hoehe != h) {
        b = breite;
        h = hoehe;
        bild.assign(static_cast<std::size_t>(b) * static_cast<std::size_t>(h), 0xffffffffu);
    }
}

void referenzLeinwand::setzen(long long x, long long y, std::uint32_t farbe)
{
    // Drops whatever lies outside the image, so callers may pass coordinates beyond its edges.
    if (x >= 0 && x < b && y >= 0 && y < h)
        bild[static_cast<std::size_t>(y) * static_cast<std::size_t>(b) +
             static_cast<std::size_t>(x)] = farbe;
}

void referenzLeinwand::fuellen(int links, int oben, int rechts, int unten)
{
    const kasten k(links, oben, rechts, unten);
    if (pinselKlar)
        return;
    // Clipping the loops to the image first keeps the work bounded by the image, however large the
    // box is.
    for (long long y = std::max(k.oben, 0LL); y < std::min<long long>(k.unten, h); ++y)
        for (long long x = std::max(k.links, 0LL); x < std::min<long long>(k.rechts, b); ++x)
            setzen(x, y, pixelFarbe(pinselFarbe));
}

// Every step of the line whose major coordinate lies inside the image, placed by its formula.
void referenzLeinwand::duenn(long long x1, long long y1, long long x2, long long y2)
{
    const long long dx = x2 - x1, dy = y2 - y1;
    // The longer axis leads, x on a tie, so each step moves exactly one pixel along it and the
    // line has no gaps.
    const bool xHaupt = std::llabs(dx) >= std::llabs(dy);
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0)
        return;
    const long long a1 = xHaupt ? x1 : y1, b1 = xHaupt ? y1 : x1;
    const long long da = xHaupt ? dx : dy, db = xHaupt ? dy : dx;
    const long long grenze = xHaupt ? b : h;
    for (long long a = 0; a < grenze; ++a) {
        // Finds the step from the image coordinate, so far-off ends cost nothing. Step n, the end
        // point, is left out: (0, 0) to (4, 2) sets columns 0 to 3 at rows 0, 1, 1, 2.
        const long long i = da > 0 ? a - a1 : a1 - a;
        if (i < 0 || i >= n)
            continue;
        const long long nb = b1 + linienSchritt(i, db, n);
        if (xHaupt)
            setzen(a, nb, pixelFarbe(stiftFarbe));
        else
            setzen(nb, a, pixelFarbe(stiftFarbe));
    }
}

void referenzLeinwand::kapsel(long long x1, long long y1, long long x2, long long y2, int w)
{
    // A line without length draws nothing, as in duenn; inKapsel would otherwise give a round dot.
    if (x1 == x2 && y1 == y2)
        return;
    // One pixel more than half the pen, so the box holds all pixels that inKapsel can accept.
    const long long r = w / 2 + 1;
    for (long long y = std::max(std::min(y1, y2) - r, 0LL);
         y < std::min<long long>(std::max(y1, y2) + r + 1, h); ++y)
        for (long long x = std::max(std::min(x1, x2) - r, 0LL);
             x < std::min<long long>(std::max(x1, x2) + r + 1, b); ++x)
            if (inKapsel(x, y, x1, y1, x2, y2, w))
                setzen(x, y, pixelFarbe(stiftFarbe));
}

void referenzLeinwand::strich(long long x1, long long y1, long long x2, long long y2)
{
    // Widths of 0 and below also draw the thin line. It omits its end point, while the capsule
    // reaches round both ends.
    if (stiftBreite <= 1)
        duenn(x1, y1, x2, y2);
    else
        kapsel(x1, y1, x2, y2, stiftBreite);
}

void referenzLeinwand::linie(int x1, int y1, int x2, int y2)
{
    strich(x1, y1, x2, y2);
}

void referenzLeinwand::rechteck(int links, int oben, int rechts, int unten)
{
    const kasten k(links, oben, rechts, unten);
    // An empty box leaves no outline either, however wide the pen.
    if (k.leer())
        return;
    const stiftRing ring(k, stiftBreite);
    const kasten& a = ring.aussen;
    const kasten& i = ring.innen;
    for (long long y = std::max(a.oben, 0LL); y < std::min<long long>(a.unten, h); ++y) {
        for (long long x = std::max(a.links, 0LL); x < std::min<long long>(a.rechts, b); ++x) {
            const bool innen =
                !ring.innenLeer() && x >= i.links && x < i.rechts && y >= i.oben && y < i.unten;
            if (!innen)
                setzen(x, y, pixelFarbe(stiftFarbe));
            else if (!pinselKlar)
                setzen(x, y, pixelFarbe(pinselFarbe));
        }
    }
}

void referenzLeinwand::ellipse(int links, int oben, int rechts, int unten)
{
    const kasten k(links, oben, rechts, unten);
    if (k.leer())
        return;
    const stiftRing ring(k, stiftBreite);
    const kasten& a = ring.aussen;
    for (long long y = std::max(a.oben, 0LL); y < std::min<long long>(a.unten, h); ++y) {
        // The span depends on the row alone, so it is worked out once per row; the loop keeps y
        // inside the outer box, as zeileDerEllipse requires.
        const ellipsenZeile z = zeileDerEllipse(ring, y);
        for (long long x = std::max(a.links, 0LL); x < std::min<long long>(a.rechts, b); ++x) {
            if (x < z.links || x > z.rechts)
                continue;
            if (x < z.pinselVon || x > z.pinselBis)
                setzen(x, y, pixelFarbe(stiftFarbe));
            else if (!pinselKlar)
                setzen(x, y, pixelFarbe(pinselFarbe));
        }
    }
}

void referenzLeinwand::polygon(const punkt* punkte, int anzahl)
{
    if (!punkte || anzahl <= 0)
        return;
    // The fill comes first so that the outline lies over its edge. Fewer than three points enclose
    // nothing and get only their strokes.
    if (!pinselKlar && anzahl >= 3) {
        long long minX = punkte[0].x, maxX = minX, minY = punkte[0].y, maxY = minY;
        for (int k = 1; k < anzahl; ++k) {
            minX = std::min<long long>(minX, punkte[k].x);
            maxX = std::max<long long>(maxX, punkte[k].x);
            minY = std::min<long long>(minY, punkte[k].y);
            maxY = std::max<long long>(maxY, punkte[k].y);
        }
        // Row maxY is left out because edges do not hold their lower corner's row, so nothing
        // there counts as inside.
        for (long long y = std::max(minY, 0LL); y < std::min<long long>(maxY, h); ++y)
            for (long long x = std::max(minX, 0LL); x <= std::min<long long>(maxX, b - 1); ++x)
                if (imPolygon(punkte, anzahl, x, y))
                    setzen(x, y, pixelFarbe(pinselFarbe));
    }
    for (int k = 0; k < anzahl; ++k) {
        const punkt& p = punkte[k];
        // The last point joins back to the first. A thin edge omits its end, which the next edge
        // sets as its start; a single point gives a line without length and draws nothing.
        const punkt& q = punkte[k + 1 < anzahl ? k + 1 : 0];
        strich(p.x, p.y, q.x, q.y);
    }
}

} // namespace taille
