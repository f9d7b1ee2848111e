#include "alteLeinwand.h"

#include <QColor>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace taille {

namespace {

// Far from the image, a line's step index times its slope no longer fits in 64 bits.
using gross = __int128;

gross abgerundet(gross zaehler, gross nenner)
{
    gross q = zaehler / nenner;
    if (zaehler % nenner != 0 && zaehler < 0)
        --q;
    return q;
}

gross aufgerundet(gross zaehler, gross nenner)
{
    gross q = zaehler / nenner;
    if (zaehler % nenner != 0 && zaehler > 0)
        ++q;
    return q;
}

QRgb rgb(int farbe)
{
    return qRgb(farbe & 0xff, (farbe >> 8) & 0xff, (farbe >> 16) & 0xff);
}

// A box with its corners in any order, as the old canvas takes it: right and bottom outside.
struct kasten {
    long long links, oben, rechts, unten;

    kasten(int l, int o, int r, int u) : links(l), oben(o), rechts(r), unten(u)
    {
        if (rechts < links)
            std::swap(links, rechts);
        if (unten < oben)
            std::swap(oben, unten);
    }
    bool leer() const { return rechts <= links || unten <= oben; }
};

// The boxes a pen covers around the one-pixel outline of a box: it lies centred on the outline,
// so a wide pen grows the box outward by half its width and inward by the rest.
struct stiftRing {
    struct rand {
        long long links, oben, rechts, unten;
    };
    long long breite;
    rand aussen;
    rand innen;

    stiftRing(const kasten& k, int stiftBreite) : breite(std::max(stiftBreite, 1))
    {
        const long long nachAussen = breite / 2;
        const long long nachInnen = breite - nachAussen;
        aussen = {k.links - nachAussen, k.oben - nachAussen, k.rechts + nachAussen,
                  k.unten + nachAussen};
        innen = {k.links + nachInnen, k.oben + nachInnen, k.rechts - nachInnen,
                 k.unten - nachInnen};
    }
    bool innenLeer() const { return innen.rechts <= innen.links || innen.unten <= innen.oben; }
};

// Half the width, in half pixels, of one row of the digital ellipse in a box of breite x hoehe
// pixels; abstand is the row's distance from the box's middle, in half pixels. A row reaches the
// pixel nearest the curve, and where the curve runs flat also every column whose nearest pixel
// lies in this row, so the middle rows touch the box's sides and the outer rows its top and bottom.
long long ellipsenSpanne(long long breite, long long hoehe, long long abstand)
{
    const double a = (breite - 1) / 2.0;
    const double b = (hoehe - 1) / 2.0;
    const double y = abstand / 2.0;
    double zeile = a + 0.5;
    if (b > 0) {
        const double q = y / b;
        zeile = a * std::sqrt(std::max(0.0, 1.0 - q * q)) + 0.5;
    }
    double spalte = a;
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

// One row of an ellipse: the pixels from links to rechts, both included.
struct ellipsenZeile {
    long long links, rechts;
};

ellipsenZeile zeileDerEllipse(long long l, long long o, long long r, long long u, long long y)
{
    const long long mitte2 = l + r - 1;
    const long long spanne = ellipsenSpanne(r - l, u - o, std::llabs(2 * y - (o + u - 1)));
    return {(mitte2 - spanne) / 2, (mitte2 + spanne) / 2};
}

} // namespace

alteLeinwand::alteLeinwand() = default;

alteLeinwand::~alteLeinwand()
{
    if (maler.isActive())
        maler.end();
}

void alteLeinwand::bildBeginnen(int breite, int hoehe)
{
    if (maler.isActive())
        maler.end();
    if (breite <= 0 || hoehe <= 0) {
        bildPuffer = QImage();
        return;
    }
    if (bildPuffer.width() != breite || bildPuffer.height() != hoehe) {
        bildPuffer = QImage(breite, hoehe, QImage::Format_RGB32);
        // A fresh image starts white, so no stale memory can reach the screen or a file.
        if (!bildPuffer.isNull())
            bildPuffer.fill(0xffffffffu);
    }
    malerBereit();
}

void alteLeinwand::bildBeenden()
{
    if (maler.isActive())
        maler.end();
}

bool alteLeinwand::malerBereit()
{
    if (bildPuffer.isNull())
        return false;
    if (maler.isActive())
        return true;
    if (!maler.begin(&bildPuffer))
        return false;
    maler.setRenderHint(QPainter::Antialiasing, false);
    malerStiftBekannt = false;
    malerPinselBekannt = false;
    return true;
}

void alteLeinwand::stiftSetzen(int farbe, int breite)
{
    if (malerStiftBekannt && malerStiftFarbe == farbe && malerStiftBreite == breite)
        return;
    malerStiftBekannt = true;
    malerStiftFarbe = farbe;
    malerStiftBreite = breite;
    if (breite < 0)
        maler.setPen(Qt::NoPen);
    else if (breite == 0)
        maler.setPen(QPen(QColor(rgb(farbe)), 0));
    else
        maler.setPen(QPen(QColor(rgb(farbe)), breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void alteLeinwand::pinselSetzen(int farbe)
{
    if (malerPinselBekannt && malerPinselFarbe == farbe)
        return;
    malerPinselBekannt = true;
    malerPinselFarbe = farbe;
    maler.setBrush(QColor(rgb(farbe)));
}

void alteLeinwand::flaeche(long long links, long long oben, long long rechts, long long unten,
                           QRgb farbe)
{
    links = std::max(links, 0LL);
    oben = std::max(oben, 0LL);
    rechts = std::min(rechts, static_cast<long long>(bildPuffer.width()));
    unten = std::min(unten, static_cast<long long>(bildPuffer.height()));
    if (rechts <= links || unten <= oben)
        return;
    maler.fillRect(QRect(static_cast<int>(links), static_cast<int>(oben),
                         static_cast<int>(rechts - links), static_cast<int>(unten - oben)),
                   QColor(farbe));
}

void alteLeinwand::zeilenStueck(long long von, long long bis, long long y, QRgb farbe)
{
    flaeche(von, y, bis + 1, y + 1, farbe);
}

void alteLeinwand::fuellen(int links, int oben, int rechts, int unten)
{
    const kasten k(links, oben, rechts, unten);
    if (pinselKlar || k.leer() || !malerBereit())
        return;
    flaeche(k.links, k.oben, k.rechts, k.unten, rgb(pinselFarbe));
}

void alteLeinwand::linie(int x1, int y1, int x2, int y2)
{
    if (!malerBereit())
        return;
    if (stiftBreite <= 1)
        punkteZeichnen(liniePunkte(x1, y1, x2, y2, 0));
    else
        dickeLinie(x1, y1, x2, y2, stiftBreite);
}

// Bresenham without the end point. Step i of n along the major axis lights the pixel nearest the
// line, a tie going to the larger minor coordinate, so a line and its reverse share their pixels.
// Only the steps that land inside the image are walked. The pixels are appended to the point
// buffer behind the first belegt ones; the new count is returned.
std::size_t alteLeinwand::liniePunkte(int x1, int y1, int x2, int y2, std::size_t belegt)
{
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    if (dx == 0 && dy == 0)
        return belegt;
    const bool xHaupt = std::llabs(dx) >= std::llabs(dy);
    const long long a1 = xHaupt ? x1 : y1;
    const long long b1 = xHaupt ? y1 : x1;
    const long long da = xHaupt ? dx : dy;
    const long long db = xHaupt ? dy : dx;
    const long long n = std::llabs(da);
    const long long sa = da > 0 ? 1 : -1;
    const long long breite = bildPuffer.width();
    const long long hoehe = bildPuffer.height();
    const long long grenzeA = xHaupt ? breite : hoehe;
    const long long grenzeB = xHaupt ? hoehe : breite;

    // The minor coordinate of step i is b1 + floor((2 i db + n) / 2n).
    const long long zweiN = 2 * n;
    long long von = 0;
    long long bis = n - 1;
    long long q = 0;
    long long rest = n;
    const bool innen = x1 >= 0 && x1 < breite && y1 >= 0 && y1 < hoehe && x2 >= 0 && x2 < breite &&
                       y2 >= 0 && y2 < hoehe;
    if (!innen) {
        gross v = 0;
        gross b = n - 1;
        if (sa > 0) {
            v = std::max<gross>(v, -a1);
            b = std::min<gross>(b, grenzeA - 1 - a1);
        } else {
            v = std::max<gross>(v, a1 - (grenzeA - 1));
            b = std::min<gross>(b, a1);
        }
        const gross kMin = -b1;
        const gross kMax = grenzeB - 1 - b1;
        if (db > 0) {
            v = std::max(v, aufgerundet(zweiN * kMin - n, 2 * static_cast<gross>(db)));
            b = std::min(b, abgerundet(zweiN * (kMax + 1) - n - 1, 2 * static_cast<gross>(db)));
        } else if (db < 0) {
            const gross e = 2 * static_cast<gross>(-db);
            b = std::min(b, abgerundet(n - zweiN * kMin, e));
            v = std::max(v, aufgerundet(n - zweiN * (kMax + 1) + 1, e));
        } else if (kMin > 0 || kMax < 0) {
            return belegt;
        }
        if (v > b)
            return belegt;
        von = static_cast<long long>(v);
        bis = static_cast<long long>(b);
        const gross zaehler = 2 * static_cast<gross>(von) * db + n;
        const gross quotient = abgerundet(zaehler, zweiN);
        q = static_cast<long long>(quotient);
        rest = static_cast<long long>(zaehler - quotient * zweiN);
    }

    const auto anzahl = static_cast<std::size_t>(bis - von + 1);
    if (linienPunkte.size() < belegt + anzahl)
        linienPunkte.resize(belegt + anzahl);
    const long long zweiDb = 2 * db;
    long long a = a1 + sa * von;
    for (std::size_t j = 0; j < anzahl; ++j) {
        const auto ha = static_cast<int>(a);
        const auto nb = static_cast<int>(b1 + q);
        linienPunkte[belegt + j] = xHaupt ? QPoint(ha, nb) : QPoint(nb, ha);
        a += sa;
        rest += zweiDb;
        if (rest >= zweiN) {
            rest -= zweiN;
            ++q;
        } else if (rest < 0) {
            rest += zweiN;
            --q;
        }
    }
    return belegt + anzahl;
}

void alteLeinwand::punkteZeichnen(std::size_t anzahl)
{
    if (anzahl == 0)
        return;
    stiftSetzen(stiftFarbe, 0);
    maler.drawPoints(linienPunkte.data(), static_cast<int>(anzahl));
}

// Round ends through the pixel centres. Clipped first to the image and a margin wider than
// the pen, so the caps that remain lie outside and the painter never sees far coordinates.
void alteLeinwand::dickeLinie(int x1, int y1, int x2, int y2, int breite)
{
    if (x1 == x2 && y1 == y2)
        return;
    const double rand = breite / 2.0 + 2.0;
    const double px = x1;
    const double py = y1;
    const double ddx = static_cast<double>(x2) - px;
    const double ddy = static_cast<double>(y2) - py;
    double t0 = 0.0;
    double t1 = 1.0;
    // Keeps the part of the segment where p * t <= g.
    auto begrenzen = [&](double p, double g) {
        if (p == 0.0)
            return g >= 0.0;
        const double t = g / p;
        if (p < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    const double w = bildPuffer.width();
    const double h = bildPuffer.height();
    if (!begrenzen(-ddx, px + rand) || !begrenzen(ddx, w + rand - px) ||
        !begrenzen(-ddy, py + rand) || !begrenzen(ddy, h + rand - py))
        return;
    stiftSetzen(stiftFarbe, breite);
    maler.drawLine(QPointF(px + t0 * ddx + 0.5, py + t0 * ddy + 0.5),
                   QPointF(px + t1 * ddx + 0.5, py + t1 * ddy + 0.5));
}

void alteLeinwand::rechteck(int links, int oben, int rechts, int unten)
{
    const kasten k(links, oben, rechts, unten);
    if (k.leer() || !malerBereit())
        return;
    const stiftRing ring(k, stiftBreite);
    const auto [l, o, r, u] = ring.aussen;
    const auto [il, io, ir, iu] = ring.innen;
    const QRgb stift = rgb(stiftFarbe);
    if (ring.innenLeer()) {
        flaeche(l, o, r, u, stift);
        return;
    }
    if (!pinselKlar)
        flaeche(il, io, ir, iu, rgb(pinselFarbe));
    flaeche(l, o, r, io, stift);
    flaeche(l, iu, r, u, stift);
    flaeche(l, io, il, iu, stift);
    flaeche(ir, io, r, iu, stift);
}

// Drawn row by row from a closed form, so only the rows and columns inside the image cost
// anything. The one-pixel outline is the border of the filled shape; a wide pen covers the
// ring between the ellipses of the grown and the shrunk box, as with the rectangle.
void alteLeinwand::ellipse(int links, int oben, int rechts, int unten)
{
    const kasten k(links, oben, rechts, unten);
    if (k.leer() || !malerBereit())
        return;
    const stiftRing ring(k, stiftBreite);
    const auto [l, o, r, u] = ring.aussen;
    const auto [il, io, ir, iu] = ring.innen;
    if (r <= 0 || u <= 0 || l >= bildPuffer.width() || o >= bildPuffer.height())
        return;
    const bool innenLeer = ring.innenLeer();
    const QRgb stift = rgb(stiftFarbe);
    const QRgb pinsel = rgb(pinselFarbe);
    const long long von = std::max(o, 0LL);
    const long long bis = std::min(u, static_cast<long long>(bildPuffer.height()));
    for (long long y = von; y < bis; ++y) {
        const ellipsenZeile z = zeileDerEllipse(l, o, r, u, y);
        long long randLinks = z.rechts;
        long long randRechts = z.links;
        if (ring.breite == 1) {
            // A pixel belongs to the outline where the row further out does not cover it.
            const bool obenDrueber = 2 * y < o + u - 1;
            const long long aussenY = obenDrueber ? y - 1 : y + 1;
            if (aussenY >= o && aussenY < u) {
                const ellipsenZeile a = zeileDerEllipse(l, o, r, u, aussenY);
                randLinks = std::max(z.links, a.links - 1);
                randRechts = std::min(z.rechts, a.rechts + 1);
            }
        } else if (!innenLeer && y >= io && y < iu) {
            const ellipsenZeile i = zeileDerEllipse(il, io, ir, iu, y);
            randLinks = std::max(z.links, i.links) - 1;
            randRechts = std::min(z.rechts, i.rechts) + 1;
        }
        if (randRechts - randLinks <= 1) {
            zeilenStueck(z.links, z.rechts, y, stift);
            continue;
        }
        if (!pinselKlar)
            zeilenStueck(randLinks + 1, randRechts - 1, y, pinsel);
        zeilenStueck(z.links, randLinks, y, stift);
        zeilenStueck(randRechts, z.rechts, y, stift);
    }
}

// Filled, then outlined edge by edge with the line rules, so every corner is covered. A corner
// names a pixel, as a line's end does, so the fill runs through the pixel centres and meets the
// outline without a gap; a pixel on an edge is the outline's either way.
void alteLeinwand::polygon(const punkt* punkte, int anzahl)
{
    if (!punkte || anzahl <= 0 || !malerBereit())
        return;
    long long minX = punkte[0].x, maxX = minX, minY = punkte[0].y, maxY = minY;
    for (int k = 1; k < anzahl; ++k) {
        minX = std::min<long long>(minX, punkte[k].x);
        maxX = std::max<long long>(maxX, punkte[k].x);
        minY = std::min<long long>(minY, punkte[k].y);
        maxY = std::max<long long>(maxY, punkte[k].y);
    }
    const long long rand = std::max(stiftBreite, 1) / 2 + 1;
    if (maxX < -rand || maxY < -rand || minX >= bildPuffer.width() + rand ||
        minY >= bildPuffer.height() + rand)
        return;
    if (!pinselKlar && anzahl >= 3) {
        eckPunkte.resize(anzahl);
        for (int k = 0; k < anzahl; ++k)
            eckPunkte[k] = QPointF(punkte[k].x + 0.5, punkte[k].y + 0.5);
        stiftSetzen(0, -1);
        pinselSetzen(pinselFarbe);
        maler.drawPolygon(eckPunkte.constData(), anzahl, Qt::OddEvenFill);
    }
    std::size_t belegt = 0;
    for (int k = 0; k < anzahl; ++k) {
        const punkt& p = punkte[k];
        const punkt& q = punkte[k + 1 < anzahl ? k + 1 : 0];
        if (stiftBreite <= 1)
            belegt = liniePunkte(p.x, p.y, q.x, q.y, belegt);
        else
            dickeLinie(p.x, p.y, q.x, q.y, stiftBreite);
    }
    punkteZeichnen(belegt);
}

} // namespace taille
