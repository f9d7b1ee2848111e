#include "draw/rasterLeinwand.h"

#include "draw/faeden.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace taille {

namespace {

using gross = __int128;

// Coordinates up to this size let a thick line or a polygon be reckoned row by row in 64 bits;
// beyond it (a picture zoomed in very far) the shape is tested pixel by pixel.
constexpr long long massvoll = 1LL << 19;
constexpr long long massvollBreite = 1023;

bool massvolleKoordinate(long long v)
{
    return v >= -massvoll && v <= massvoll;
}

long long abgerundet(long long zaehler, long long nenner)
{
    long long q = zaehler / nenner;
    if (zaehler % nenner != 0 && (zaehler < 0) != (nenner < 0))
        --q;
    return q;
}

long long aufgerundet(long long zaehler, long long nenner)
{
    return -abgerundet(-zaehler, nenner);
}

// The largest r with r * r <= v, for 0 <= v < 2^62.
long long wurzel(long long v)
{
    auto r = static_cast<long long>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v)
        --r;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

// Narrows [von, bis] to the integers u with a <= u * m + c <= b.
void begrenzen(long long& von, long long& bis, long long m, long long c, long long a, long long b)
{
    if (m == 0) {
        if (c < a || c > b)
            bis = von - 1;
        return;
    }
    long long unten = m > 0 ? aufgerundet(a - c, m) : aufgerundet(b - c, m);
    long long oben = m > 0 ? abgerundet(b - c, m) : abgerundet(a - c, m);
    von = std::max(von, unten);
    bis = std::min(bis, oben);
}

// Writes straight into the image; rows are kept inside the band by the shapes, columns here.
struct schreiber {
    pixelBild bild;

    void spanne(long long y, long long von, long long bis, std::uint32_t farbe) const
    {
        von = std::max(von, 0LL);
        bis = std::min<long long>(bis, bild.breite - 1);
        if (von > bis)
            return;
        std::uint32_t* zeile = bild.zeileBei(y);
        std::fill(zeile + von, zeile + bis + 1, farbe);
    }
    void punkt(long long x, long long y, std::uint32_t farbe) const { bild.zeileBei(y)[x] = farbe; }
};

// Rows vonY to bisY, both included, of the image: the part of it one band draws.
struct band {
    long long vonY, bisY;
};

template <typename Z> Z abgerundetT(Z zaehler, Z nenner)
{
    Z q = zaehler / nenner;
    if (zaehler % nenner != 0 && (zaehler < 0) != (nenner < 0))
        --q;
    return q;
}

template <typename Z> Z aufgerundetT(Z zaehler, Z nenner)
{
    return -abgerundetT<Z>(-zaehler, nenner);
}

// The steps von to bis of a one-pixel line that land inside a box of grenzeA x grenzeB (major
// and minor axis), and the minor coordinate's quotient and remainder at step von. False when
// none does.
template <typename Z>
bool linieBeschneiden(long long a1, long long b1, long long n, long long db, long long sa,
                      long long grenzeA, long long grenzeB, long long& von, long long& bis,
                      long long& q, long long& rest)
{
    const Z zweiN = 2 * static_cast<Z>(n);
    Z v = 0;
    Z b = n - 1;
    if (sa > 0) {
        v = std::max<Z>(v, -a1);
        b = std::min<Z>(b, grenzeA - 1 - a1);
    } else {
        v = std::max<Z>(v, a1 - (grenzeA - 1));
        b = std::min<Z>(b, a1);
    }
    const Z kMin = -b1;
    const Z kMax = grenzeB - 1 - b1;
    if (db > 0) {
        v = std::max(v, aufgerundetT<Z>(zweiN * kMin - n, 2 * static_cast<Z>(db)));
        b = std::min(b, abgerundetT<Z>(zweiN * (kMax + 1) - n - 1, 2 * static_cast<Z>(db)));
    } else if (db < 0) {
        const Z e = 2 * static_cast<Z>(-db);
        b = std::min(b, abgerundetT<Z>(n - zweiN * kMin, e));
        v = std::max(v, aufgerundetT<Z>(n - zweiN * (kMax + 1) + 1, e));
    } else if (kMin > 0 || kMax < 0) {
        return false;
    }
    if (v > b)
        return false;
    von = static_cast<long long>(v);
    bis = static_cast<long long>(b);
    const Z zaehler = 2 * static_cast<Z>(von) * db + n;
    const Z quotient = abgerundetT<Z>(zaehler, zweiN);
    q = static_cast<long long>(quotient);
    rest = static_cast<long long>(zaehler - quotient * zweiN);
    return true;
}

// One-pixel line, Bresenham without the end point. Only the steps that land inside the band are
// walked: the first and last of them are found by solving the step formula for the band's edges.
template <typename S>
void duenneLinie(long long x1, long long y1, long long x2, long long y2, const band& bd,
                 long long breite, std::uint32_t farbe, const S& s)
{
    y1 -= bd.vonY;
    y2 -= bd.vonY;
    const long long hoehe = bd.bisY - bd.vonY + 1;
    const long long dx = x2 - x1;
    const long long dy = y2 - y1;
    if (dx == 0 && dy == 0)
        return;
    const bool xHaupt = std::llabs(dx) >= std::llabs(dy);
    const long long a1 = xHaupt ? x1 : y1;
    const long long b1 = xHaupt ? y1 : x1;
    const long long da = xHaupt ? dx : dy;
    const long long db = xHaupt ? dy : dx;
    const long long n = std::llabs(da);
    const long long sa = da > 0 ? 1 : -1;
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
        // Near the image the products fit 64 bits, and 64-bit division is much the faster.
        const bool klein = std::llabs(a1) < massvoll && std::llabs(b1) < massvoll && n < massvoll &&
                           grenzeA < massvoll && grenzeB < massvoll;
        if (klein
                ? !linieBeschneiden<long long>(a1, b1, n, db, sa, grenzeA, grenzeB, von, bis, q,
                                               rest)
                : !linieBeschneiden<gross>(a1, b1, n, db, sa, grenzeA, grenzeB, von, bis, q, rest))
            return;
    }

    const long long zweiDb = 2 * db;
    long long a = a1 + sa * von;
    for (long long j = von; j <= bis; ++j) {
        const long long nb = b1 + q;
        if (xHaupt)
            s.punkt(a, nb + bd.vonY, farbe);
        else
            s.punkt(nb, a + bd.vonY, farbe);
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
}

// A thick line: the capsule of pixel centres within w / 2 of the segment, row by row. Each row
// of the capsule is one run: the union of the runs of the two end discs and of the band between.
template <typename S>
void dickeLinie(long long x1, long long y1, long long x2, long long y2, long long w, const band& bd,
                long long breite, std::uint32_t farbe, const S& s)
{
    if (x1 == x2 && y1 == y2)
        return;
    const long long r = w / 2 + 1;
    const long long vonY = std::max(std::min(y1, y2) - r, bd.vonY);
    const long long bisY = std::min(std::max(y1, y2) + r, bd.bisY);
    if (!(massvolleKoordinate(x1) && massvolleKoordinate(y1) && massvolleKoordinate(x2) &&
          massvolleKoordinate(y2) && w <= massvollBreite)) {
        const long long vonX = std::max(std::min(x1, x2) - r, 0LL);
        const long long bisX = std::min(std::max(x1, x2) + r, breite - 1);
        for (long long y = vonY; y <= bisY; ++y)
            for (long long x = vonX; x <= bisX; ++x)
                if (inKapsel(x, y, x1, y1, x2, y2, w))
                    s.punkt(x, y, farbe);
        return;
    }
    const long long w2 = w * w;
    const long long dx = x2 - x1;
    const long long dy = y2 - y1;
    const long long l = dx * dx + dy * dy;
    const long long grenze = wurzel(w2 * l - 1) / 2; // the largest |cross| with 4 cross^2 < w^2 l
    for (long long y = vonY; y <= bisY; ++y) {
        long long links = 1, rechts = 0;
        const auto nehmen = [&](long long von, long long bis) {
            if (von > bis)
                return;
            if (links > rechts) {
                links = von;
                rechts = bis;
            } else {
                links = std::min(links, von);
                rechts = std::max(rechts, bis);
            }
        };
        const auto scheibe = [&](long long mx, long long my) {
            // 4 k^2 < platz for the columns k = x - mx.
            const long long platz = w2 - 4 * (y - my) * (y - my);
            if (platz > 0) {
                const long long hx = wurzel((platz - 1) / 4);
                nehmen(mx - hx, mx + hx);
            }
        };
        scheibe(x1, y1);
        scheibe(x2, y2);
        // u = x - x1: 0 < u dx + (y - y1) dy < l and |u dy - (y - y1) dx| <= grenze.
        const long long ey = y - y1;
        long long von = std::min(x1, x2) - r - x1;
        long long bis = std::max(x1, x2) + r - x1;
        begrenzen(von, bis, dx, ey * dy, 1, l - 1);
        begrenzen(von, bis, dy, -ey * dx, -grenze, grenze);
        nehmen(x1 + von, x1 + bis);
        if (links <= rechts)
            s.spanne(y, links, rechts, farbe);
    }
}

template <typename S>
void strich(long long x1, long long y1, long long x2, long long y2, int stiftBreite, const band& bd,
            long long breite, std::uint32_t farbe, const S& s)
{
    if (stiftBreite <= 1)
        duenneLinie(x1, y1, x2, y2, bd, breite, farbe, s);
    else
        dickeLinie(x1, y1, x2, y2, stiftBreite, bd, breite, farbe, s);
}

template <typename S>
void kastenFuellen(const kasten& k, const band& bd, std::uint32_t farbe, const S& s)
{
    for (long long y = std::max(k.oben, bd.vonY); y <= std::min(k.unten - 1, bd.bisY); ++y)
        s.spanne(y, k.links, k.rechts - 1, farbe);
}

template <typename S>
void rechteckZeichnen(const kasten& k, int stiftBreite, bool klar, std::uint32_t stift,
                      std::uint32_t pinsel, const band& bd, const S& s)
{
    const stiftRing ring(k, stiftBreite);
    const kasten& a = ring.aussen;
    const kasten& i = ring.innen;
    const bool innenLeer = ring.innenLeer();
    for (long long y = std::max(a.oben, bd.vonY); y <= std::min(a.unten - 1, bd.bisY); ++y) {
        if (innenLeer || y < i.oben || y >= i.unten) {
            s.spanne(y, a.links, a.rechts - 1, stift);
            continue;
        }
        s.spanne(y, a.links, i.links - 1, stift);
        if (!klar)
            s.spanne(y, i.links, i.rechts - 1, pinsel);
        s.spanne(y, i.rechts, a.rechts - 1, stift);
    }
}

template <typename S>
void ellipseZeichnen(const kasten& k, int stiftBreite, bool klar, std::uint32_t stift,
                     std::uint32_t pinsel, const band& bd, long long breite, const S& s)
{
    const stiftRing ring(k, stiftBreite);
    const kasten& a = ring.aussen;
    if (a.rechts <= 0 || a.links >= breite)
        return;
    for (long long y = std::max(a.oben, bd.vonY); y <= std::min(a.unten - 1, bd.bisY); ++y) {
        const ellipsenZeile z = zeileDerEllipse(ring, y);
        if (z.pinselVon > z.pinselBis) {
            s.spanne(y, z.links, z.rechts, stift);
            continue;
        }
        s.spanne(y, z.links, z.pinselVon - 1, stift);
        if (!klar)
            s.spanne(y, z.pinselVon, z.pinselBis, pinsel);
        s.spanne(y, z.pinselBis + 1, z.rechts, stift);
    }
}

// The even-odd fill row by row: the first pixel at or right of each edge's crossing, sorted;
// the pixels from the first to the second of them, the third to the fourth, and so on.
template <typename S>
void polygonFuellen(const punkt* p, int n, const band& bd, long long breite, std::uint32_t farbe,
                    const S& s)
{
    long long minX = p[0].x, maxX = minX, minY = p[0].y, maxY = minY;
    bool alleMassvoll = true;
    for (int k = 0; k < n; ++k) {
        minX = std::min<long long>(minX, p[k].x);
        maxX = std::max<long long>(maxX, p[k].x);
        minY = std::min<long long>(minY, p[k].y);
        maxY = std::max<long long>(maxY, p[k].y);
        alleMassvoll = alleMassvoll && massvolleKoordinate(p[k].x) && massvolleKoordinate(p[k].y);
    }
    const long long vonY = std::max(minY, bd.vonY);
    const long long bisY = std::min(maxY - 1, bd.bisY);
    if (!alleMassvoll) {
        for (long long y = vonY; y <= bisY; ++y)
            for (long long x = std::max(minX, 0LL); x <= std::min(maxX, breite - 1); ++x)
                if (imPolygon(p, n, x, y))
                    s.punkt(x, y, farbe);
        return;
    }
    constexpr int kurz = 64;
    long long schnittPlatz[kurz];
    std::vector<long long> langPlatz;
    long long* schnitte = schnittPlatz;
    if (n > kurz) {
        langPlatz.resize(static_cast<std::size_t>(n));
        schnitte = langPlatz.data();
    }
    for (long long y = vonY; y <= bisY; ++y) {
        int anzahl = 0;
        for (int k = 0; k < n; ++k) {
            punkt a = p[k];
            punkt b = p[k + 1 < n ? k + 1 : 0];
            if (a.y == b.y)
                continue;
            if (a.y > b.y)
                std::swap(a, b);
            if (y < a.y || y >= b.y)
                continue;
            const long long d = static_cast<long long>(b.y) - a.y;
            const long long x = aufgerundet(static_cast<long long>(a.x) * d +
                                                (y - a.y) * (static_cast<long long>(b.x) - a.x),
                                            d);
            long long* ort = schnitte + anzahl++;
            while (ort > schnitte && ort[-1] > x) {
                *ort = ort[-1];
                --ort;
            }
            *ort = x;
        }
        for (int k = 0; k + 1 < anzahl; k += 2)
            s.spanne(y, schnitte[k], schnitte[k + 1] - 1, farbe);
    }
}

template <typename S>
void polygonZeichnen(const punkt* p, int n, int stiftBreite, bool klar, std::uint32_t stift,
                     std::uint32_t pinsel, const band& bd, long long breite, const S& s,
                     bool umrissZuerst = false)
{
    if (!klar && n >= 3 && !umrissZuerst)
        polygonFuellen(p, n, bd, breite, pinsel, s);
    for (int k = 0; k < n; ++k) {
        const punkt& a = p[k];
        const punkt& b = p[k + 1 < n ? k + 1 : 0];
        strich(a.x, a.y, b.x, b.y, stiftBreite, bd, breite, stift, s);
    }
    if (!klar && n >= 3 && umrissZuerst)
        polygonFuellen(p, n, bd, breite, pinsel, s);
}

// Writes only pixels no later shape has written: the picture drawn from its last shape to its
// first gives the same image, and a shape whose tiles of 8 x 8 pixels are all written already
// is hidden whole.
struct maskenSchreiber {
    pixelBild bild;
    std::uint8_t* maske;   // one per pixel of the band
    std::uint8_t* kacheln; // written pixels per tile
    long long vonY;
    long long kachelBreite;

    void spanne(long long y, long long von, long long bis, std::uint32_t farbe) const
    {
        von = std::max(von, 0LL);
        bis = std::min<long long>(bis, bild.breite - 1);
        if (von > bis)
            return;
        std::uint32_t* zeile = bild.zeileBei(y);
        std::uint8_t* m = maske + (y - vonY) * bild.breite;
        std::uint8_t* k = kacheln + ((y - vonY) >> 3) * kachelBreite;
        for (long long x = von; x <= bis; ++x) {
            if (!m[x]) {
                m[x] = 1;
                zeile[x] = farbe;
                ++k[x >> 3];
            }
        }
    }
    void punkt(long long x, long long y, std::uint32_t farbe) const { spanne(y, x, x, farbe); }
};

} // namespace

rasterLeinwand::rasterLeinwand() = default;
rasterLeinwand::~rasterLeinwand() = default;

void rasterLeinwand::bildBeginnen(int, int)
{
    formen.clear();
    punkte.clear();
    sammeln = true;
    bildStandLeeren();
    grundAnfang = stand();
    if (!istTeil)
        baenderVorbereiten();
}

teilbareLeinwand* rasterLeinwand::teilbar()
{
    return sammeln && !teilbild && !istTeil ? this : nullptr;
}

void rasterLeinwand::teilStelle(std::size_t)
{
    stellen.push_back({formen.size(), pinselFarbe, stiftFarbe, stiftBreite});
    // Every shape of the walk sets its brush before it uses it: only which brush was set last
    // must be known, to leave it at the end.
    pinselFarbe = -1;
}

leinwand& rasterLeinwand::teilLeinwand(std::size_t k)
{
    while (teilFlaechen.size() <= k)
        teilFlaechen.push_back(std::make_unique<rasterLeinwand>());
    rasterLeinwand& t = *teilFlaechen[k];
    t.istTeil = true;
    t.zielSetzen(ziel);
    t.bildBeginnen(ziel.breite, ziel.hoehe);
    t.bandTabelle = bandTabelle;
    t.listenBaender = listenBaender;
    t.bandListen.resize(bandListen.size());
    for (auto& liste : t.bandListen)
        liste.clear();
    t.stiftFarbe = stellen[k].stiftFarbe;
    t.stiftBreite = stellen[k].stiftBreite;
    t.pinselFarbe = -1;
    t.pinselKlar = pinselKlar;
    return t;
}

void rasterLeinwand::teileEinfuegen(std::size_t anzahl)
{
    teileAnzahl = std::min(anzahl, stellen.size());
    // Where each piece begins in the picture's order: the walk's own shapes up to place k,
    // then subtree k. The marks move by the subtrees handed over before them.
    std::vector<std::size_t> eigenesAb(teileAnzahl + 1), teilAb(teileAnzahl);
    std::size_t gesamt = 0, seit = 0;
    for (std::size_t k = 0; k < teileAnzahl; ++k) {
        eigenesAb[k] = gesamt;
        gesamt += stellen[k].form - seit;
        seit = stellen[k].form;
        teilAb[k] = gesamt;
        gesamt += teilFlaechen[k]->formen.size();
    }
    eigenesAb[teileAnzahl] = gesamt;
    const auto verschoben = [&](std::size_t index, std::size_t stellenDavor) {
        const std::size_t von = stellenDavor == 0 ? 0 : stellen[stellenDavor - 1].form;
        return eigenesAb[stellenDavor] + (index - von);
    };
    if (teilVon != keine)
        teilVon = verschoben(teilVon, teilVonStellen);
    if (teilBis != keine)
        teilBis = verschoben(teilBis, teilBisStellen);
    for (std::size_t k = 0; k < teileAnzahl; ++k) {
        const rasterLeinwand& t = *teilFlaechen[k];
        if (t.teilVon != keine) {
            teilVon = teilAb[k] + t.teilVon;
            teilAnfang = t.teilAnfang;
        }
        if (t.teilBis != keine)
            teilBis = teilAb[k] + t.teilBis;
    }
    // The brush set last: the walk's own after the last place, else that of the subtree before.
    for (std::size_t k = teileAnzahl; pinselFarbe == -1 && k > 0; --k) {
        pinselFarbe = teilFlaechen[k - 1]->pinselFarbe;
        if (pinselFarbe == -1)
            pinselFarbe = stellen[k - 1].pinselFarbe;
    }
}

// The picture's shapes in order: pieces of the walk's own list and the lists of the subtrees.
void rasterLeinwand::abschnitteOrdnen()
{
    abschnitte.clear();
    std::size_t seit = 0;
    for (std::size_t k = 0; k < teileAnzahl; ++k) {
        abschnitte.push_back({-1, seit, stellen[k].form});
        seit = stellen[k].form;
        abschnitte.push_back({static_cast<int>(k), 0, teilFlaechen[k]->formen.size()});
    }
    abschnitte.push_back({-1, seit, formen.size()});
    formenGesamt = 0;
    for (const abschnitt& a : abschnitte)
        formenGesamt += a.bis - a.von;
}

void rasterLeinwand::standSetzen(const stiftStand& s)
{
    stiftFarbe = s.stiftFarbe;
    stiftBreite = s.stiftBreite;
    pinselFarbe = s.pinselFarbe;
    pinselKlar = s.pinselKlar;
}

int rasterLeinwand::bandZahl(std::size_t formAnzahl) const
{
    int anzahl = baender;
    if (anzahl <= 0) {
        // A thread pays only for a picture with many shapes; more bands than threads even out
        // a canopy denser in some rows than in others.
        anzahl = formAnzahl < 4000 ? 1 : 2 * fadenZahl();
    }
    return std::clamp(anzahl, 1, std::clamp(ziel.hoehe / 8, 1, 255));
}

void rasterLeinwand::inBaendern(int anzahl,
                                const std::function<void(int, long long, long long)>& arbeit)
{
    const auto grenze = [&](int k) { return static_cast<long long>(ziel.hoehe) * k / anzahl; };
    std::atomic<int> naechstes{0};
    const auto faden = [&] {
        for (int k; (k = naechstes++) < anzahl;)
            arbeit(k, grenze(k), grenze(k + 1) - 1);
    };
    gleichzeitig(std::min(anzahl, fadenZahl()), faden);
}

void rasterLeinwand::baenderVorbereiten()
{
    // The bands of a picture with many shapes, and for each the shapes that reach it.
    listenBaender = bandZahl(keine);
    zeilenBand.resize(static_cast<std::size_t>(std::max(ziel.hoehe, 0)));
    for (int k = 0; k < listenBaender; ++k)
        for (long long y = static_cast<long long>(ziel.hoehe) * k / listenBaender;
             y < static_cast<long long>(ziel.hoehe) * (k + 1) / listenBaender; ++y)
            zeilenBand[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(k);
    bandTabelle = &zeilenBand;
    bandListen.resize(static_cast<std::size_t>(listenBaender));
    for (auto& liste : bandListen)
        liste.clear();
}

void rasterLeinwand::bandZeichnen(int k, long long vonY, long long bisY) const
{
    // The band's shapes in the picture's order, then drawn from the last to the first.
    struct eintrag {
        const form* f;
        const punkt* ecken;
    };
    std::vector<eintrag> reihe;
    const auto& eigene = bandListen[static_cast<std::size_t>(k)];
    std::size_t anzahl = eigene.size();
    for (const abschnitt& a : abschnitte)
        if (a.quelle >= 0)
            anzahl += teilFlaechen[static_cast<std::size_t>(a.quelle)]
                          ->bandListen[static_cast<std::size_t>(k)]
                          .size();
    reihe.reserve(anzahl);
    std::size_t naechste = 0;
    for (const abschnitt& a : abschnitte) {
        if (a.quelle < 0) {
            for (; naechste < eigene.size() && eigene[naechste] < a.bis; ++naechste)
                reihe.push_back({&formen[eigene[naechste]], punkte.data()});
            continue;
        }
        const rasterLeinwand& t = *teilFlaechen[static_cast<std::size_t>(a.quelle)];
        for (const std::uint32_t index : t.bandListen[static_cast<std::size_t>(k)])
            reihe.push_back({&t.formen[index], t.punkte.data()});
    }
    const long long breite = ziel.breite;
    const long long hoehe = bisY - vonY + 1;
    const long long kachelBreite = (breite + 7) / 8;
    std::vector<std::uint8_t> maske(static_cast<std::size_t>(breite * hoehe), 0);
    const long long kachelHoehe = (hoehe + 7) / 8;
    std::vector<std::uint8_t> kacheln(static_cast<std::size_t>(kachelBreite * kachelHoehe), 0);
    // Each tile's pixels inside the band and the image: written that many, it is full.
    std::vector<std::uint8_t> voll(kacheln.size());
    for (long long ky = 0; ky < kachelHoehe; ++ky)
        for (long long kx = 0; kx < kachelBreite; ++kx)
            voll[static_cast<std::size_t>(ky * kachelBreite + kx)] = static_cast<std::uint8_t>(
                (std::min(breite, 8 * kx + 8) - 8 * kx) * (std::min(hoehe, 8 * ky + 8) - 8 * ky));
    const maskenSchreiber s{ziel, maske.data(), kacheln.data(), vonY, kachelBreite};
    for (auto e = reihe.rbegin(); e != reihe.rend(); ++e) {
        const form& f = *e->f;
        const long long von = std::max<long long>(vonY, f.vonY);
        const long long bis = std::min<long long>(bisY, f.bisY);
        bool verdeckt = true;
        for (long long ky = (von - vonY) >> 3; verdeckt && ky <= (bis - vonY) >> 3; ++ky) {
            const auto zeile = static_cast<std::size_t>(ky * kachelBreite);
            for (auto kx = zeile + static_cast<std::size_t>(f.vonX >> 3);
                 verdeckt && kx <= zeile + static_cast<std::size_t>(f.bisX >> 3); ++kx)
                verdeckt = kacheln[kx] == voll[kx];
        }
        if (!verdeckt)
            formZeichnen(f, e->ecken, von, bis, breite, true, s);
    }
}

void rasterLeinwand::bildBeenden()
{
    if (!sammeln)
        return;
    sammeln = false;
    letztesTeilbild = teilbild;
    if (teilbild) {
        teilbildBeenden();
        return;
    }
    bildEnde = stand();
    punkteImBild = punkte.size();
    abschnitteOrdnen();
    if (ziel.leer())
        return;
    const auto flaeche =
        static_cast<std::size_t>(ziel.breite) * static_cast<std::size_t>(ziel.hoehe);
    if (teilBis != keine || grundBis != keine) {
        grund.resize(flaeche);
        for (long long y = 0; y < ziel.hoehe; ++y)
            std::copy(ziel.zeileBei(y), ziel.zeileBei(y) + ziel.breite,
                      grund.data() + y * ziel.breite);
    }
    const int anzahl = bandZahl(formenGesamt);
    if (anzahl == listenBaender && anzahl > 1) {
        inBaendern(anzahl,
                   [this](int k, long long vonY, long long bisY) { bandZeichnen(k, vonY, bisY); });
        return;
    }
    inBaendern(anzahl, [this](int, long long vonY, long long bisY) {
        listeZeichnen(0, formenGesamt, ziel, vonY, bisY);
    });
}

void rasterLeinwand::bildStandLeeren()
{
    teilbild = false;
    teilVon = teilBis = keine;
    grundBis = keine;
    kennungWer = nullptr;
    ebenenBereit = false;
    stellen.clear();
    teileAnzahl = 0;
}

void rasterLeinwand::bildAbbrechen()
{
    sammeln = false;
    bildStandLeeren();
    // What the picture had kept is given back: the memory is short.
    std::vector<form>().swap(formen);
    std::vector<form>().swap(teilFormen);
    std::vector<punkt>().swap(punkte);
    std::vector<std::unique_ptr<rasterLeinwand>>().swap(teilFlaechen);
    for (auto& liste : bandListen)
        std::vector<std::uint32_t>().swap(liste);
    std::vector<std::uint32_t>().swap(grund);
    std::vector<std::uint32_t>().swap(vorher);
    std::vector<std::uint32_t>().swap(nachher);
    abschnitte.clear();
    punkteImBild = 0;
    formenGesamt = 0;
}

std::uint64_t rasterLeinwand::bildSpeicher(int breite, int hoehe) const
{
    if (breite <= 0 || hoehe <= 0 || istTeil)
        return 0;
    // The image under a marked subtree, kept from picture to picture. The bands' masks are
    // taken and given back within the picture; what they lack it finds out as it draws.
    const auto flaeche = static_cast<std::uint64_t>(breite) * static_cast<std::uint64_t>(hoehe);
    return grund.size() == flaeche ? 0 : 4 * flaeche;
}

void rasterLeinwand::teilbaumBeginnen()
{
    if (sammeln && !teilbild && teilVon == keine) {
        teilVon = formen.size();
        teilVonStellen = stellen.size();
        teilAnfang = stand();
    }
}

void rasterLeinwand::teilbaumBeenden()
{
    if (sammeln && !teilbild && teilVon != keine && teilBis == keine) {
        teilBis = formen.size();
        teilBisStellen = stellen.size();
    }
}

void rasterLeinwand::bildKennung(const void* wer, std::uint64_t nummer)
{
    kennungWer = wer;
    kennungNummer = nummer;
}

void rasterLeinwand::grundBeenden()
{
    // Only at the front of the walk's own list is the ground a piece of the picture's order.
    if (sammeln && !teilbild && !istTeil && grundBis == keine && stellen.empty())
        grundBis = formen.size();
}

bool rasterLeinwand::teilbildBeginnen(const void* wer, std::uint64_t nummer)
{
    return teilbildAnfangen(wer, nummer, ebene::teilbaum);
}

bool rasterLeinwand::grundbildBeginnen(const void* wer, std::uint64_t nummer)
{
    return teilbildAnfangen(wer, nummer, ebene::grund);
}

bool rasterLeinwand::teilbildAnfangen(const void* wer, std::uint64_t nummer, ebene art)
{
    const std::size_t bis = art == ebene::grund ? grundBis : teilBis;
    if (!wer || wer != kennungWer || nummer != kennungNummer || sammeln || bis == keine ||
        ziel.leer())
        return false;
    // The list still holds the other part as the whole picture drew it, not as it was drawn
    // alone since; so the images of the rest are always those of this part.
    if (letztesTeilbild && teilArt != art)
        return false;
    kennungWer = nullptr;
    teilbild = true;
    teilArt = art;
    sammeln = true;
    teilFormen.clear();
    punkte.resize(punkteImBild);
    standSetzen(art == ebene::grund ? grundAnfang : teilAnfang);
    return true;
}

void rasterLeinwand::teilbildBeenden()
{
    teilbild = false;
    // The part's pen and brush do not follow its shape: the picture ends as it ended before.
    standSetzen(bildEnde);
    const long long b = ziel.breite;
    const auto flaeche = static_cast<std::size_t>(b) * static_cast<std::size_t>(ziel.hoehe);
    if (!ebenenBereit) {
        const std::size_t von = teilArt == ebene::grund ? 0 : teilVon;
        const std::size_t bis = teilArt == ebene::grund ? grundBis : teilBis;
        vorher = grund;
        nachher.assign(flaeche, 0);
        const auto zeile = static_cast<std::ptrdiff_t>(b);
        const pixelBild vorherBild{vorher.data(), ziel.breite, ziel.hoehe, zeile};
        const pixelBild nachherBild{nachher.data(), ziel.breite, ziel.hoehe, zeile};
        inBaendern(bandZahl(formenGesamt), [&](int, long long vonY, long long bisY) {
            listeZeichnen(0, von, vorherBild, vonY, bisY);
            listeZeichnen(bis, formenGesamt, nachherBild, vonY, bisY);
        });
        ebenenBereit = true;
    }
    inBaendern(bandZahl(teilFormen.size()), [&](int, long long vonY, long long bisY) {
        for (long long y = vonY; y <= bisY; ++y)
            std::copy(vorher.data() + y * b, vorher.data() + (y + 1) * b, ziel.zeileBei(y));
        formenZeichnen(teilFormen.data(), teilFormen.data() + teilFormen.size(), punkte.data(),
                       ziel, vonY, bisY);
        for (long long y = vonY; y <= bisY; ++y) {
            const std::uint32_t* oben = nachher.data() + y * b;
            std::uint32_t* zeile = ziel.zeileBei(y);
            for (long long x = 0; x < b; ++x)
                if (oben[x] != 0)
                    zeile[x] = oben[x];
        }
    });
}

void rasterLeinwand::listeZeichnen(std::size_t von, std::size_t bis, const pixelBild& bild,
                                   long long vonY, long long bisY) const
{
    std::size_t ab = 0;
    for (const abschnitt& a : abschnitte) {
        const std::size_t laenge = a.bis - a.von;
        const std::size_t anfang = std::max(von, ab), ende = std::min(bis, ab + laenge);
        if (anfang < ende) {
            const rasterLeinwand& quelle = a.quelle < 0 ? *this : *teilFlaechen[a.quelle];
            const form* f = quelle.formen.data() + a.von + (anfang - ab);
            formenZeichnen(f, f + (ende - anfang), quelle.punkte.data(), bild, vonY, bisY);
        }
        ab += laenge;
    }
}

void rasterLeinwand::formenZeichnen(const form* von, const form* bis, const punkt* ecken,
                                    const pixelBild& bild, long long vonY, long long bisY) const
{
    for (const form* f = von; f != bis; ++f)
        if (f->bisY >= vonY && f->vonY <= bisY)
            zeichnenIn(*f, ecken, bild, std::max<long long>(vonY, f->vonY),
                       std::min<long long>(bisY, f->bisY));
}

void rasterLeinwand::zeichnenIn(const form& f, const punkt* ecken, const pixelBild& bild,
                                long long vonY, long long bisY) const
{
    formZeichnen(f, ecken, vonY, bisY, bild.breite, false, schreiber{bild});
}

template <typename S>
void rasterLeinwand::formZeichnen(const form& f, const punkt* ecken, long long vonY, long long bisY,
                                  long long breite, bool umrissZuerst, const S& s) const
{
    const band bd{vonY, bisY};
    switch (f.typ) {
    case form::art::fuellen:
        kastenFuellen(kasten(f.a, f.b, f.c, f.d), bd, f.pinsel, s);
        break;
    case form::art::linie:
        strich(f.a, f.b, f.c, f.d, f.stiftBreite, bd, breite, f.stift, s);
        break;
    case form::art::rechteck:
        rechteckZeichnen(kasten(f.a, f.b, f.c, f.d), f.stiftBreite, f.pinselKlar, f.stift, f.pinsel,
                         bd, s);
        break;
    case form::art::ellipse:
        ellipseZeichnen(kasten(f.a, f.b, f.c, f.d), f.stiftBreite, f.pinselKlar, f.stift, f.pinsel,
                        bd, breite, s);
        break;
    case form::art::polygon:
        polygonZeichnen(ecken + f.a, f.b, f.stiftBreite, f.pinselKlar, f.stift, f.pinsel, bd,
                        breite, s, umrissZuerst);
        break;
    }
}

// Keeps the shape when some of its box lies in the image: drawn at the end of the picture, or
// at once outside a picture.
void rasterLeinwand::aufnehmen(const form& f)
{
    if (ziel.leer())
        return;
    if (sammeln && teilbild) {
        teilFormen.push_back(f);
        return;
    }
    if (sammeln) {
        const auto index = static_cast<std::uint32_t>(formen.size());
        formen.push_back(f);
        const auto& band = *bandTabelle;
        for (int k = band[static_cast<std::size_t>(f.vonY)];
             k <= band[static_cast<std::size_t>(f.bisY)]; ++k)
            bandListen[static_cast<std::size_t>(k)].push_back(index);
        return;
    }
    zeichnenIn(f, punkte.data(), ziel, f.vonY, f.bisY);
}

namespace {

// The rows of a box of pixels inside an image, or false when the box misses the image.
bool zeilenImBild(long long links, long long oben, long long rechts, long long unten,
                  const pixelBild& bild, rasterLeinwand::form& f)
{
    if (rechts < 0 || unten < 0 || links >= bild.breite || oben >= bild.hoehe || rechts < links ||
        unten < oben)
        return false;
    f.vonY = static_cast<std::int32_t>(std::max(oben, 0LL));
    f.bisY = static_cast<std::int32_t>(std::min<long long>(unten, bild.hoehe - 1));
    f.vonX = static_cast<std::int32_t>(std::max(links, 0LL));
    f.bisX = static_cast<std::int32_t>(std::min<long long>(rechts, bild.breite - 1));
    return true;
}

rasterLeinwand::form neueForm(rasterLeinwand::form::art typ, const leinwand& l, int a, int b, int c,
                              int d)
{
    return {typ,
            l.pinselKlar,
            l.stiftBreite,
            pixelFarbe(l.stiftFarbe),
            pixelFarbe(l.pinselFarbe),
            a,
            b,
            c,
            d,
            0,
            0,
            0,
            0};
}

// How far a pen of this width reaches beyond the pixels of a line's end points.
long long stiftRand(int stiftBreite)
{
    return stiftBreite <= 1 ? 0 : stiftBreite / 2 + 1;
}

} // namespace

bool rasterLeinwand::sichtbar(long long links, long long oben, long long rechts,
                              long long unten) const
{
    return !ziel.leer() && rechts >= 0 && unten >= 0 && links < ziel.breite && oben < ziel.hoehe &&
           links <= rechts && oben <= unten;
}

void rasterLeinwand::fuellen(int links, int oben, int rechts, int unten)
{
    const kasten k(links, oben, rechts, unten);
    form f = neueForm(form::art::fuellen, *this, links, oben, rechts, unten);
    if (!pinselKlar && !k.leer() &&
        zeilenImBild(k.links, k.oben, k.rechts - 1, k.unten - 1, ziel, f))
        aufnehmen(f);
}

void rasterLeinwand::linie(int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    const long long rand = stiftRand(stiftBreite);
    form f = neueForm(form::art::linie, *this, x1, y1, x2, y2);
    if (zeilenImBild(std::min(x1, x2) - rand, std::min(y1, y2) - rand,
                     std::max<long long>(x1, x2) + rand, std::max<long long>(y1, y2) + rand, ziel,
                     f))
        aufnehmen(f);
}

void rasterLeinwand::rechteck(int links, int oben, int rechts, int unten)
{
    umrissAufnehmen(form::art::rechteck, links, oben, rechts, unten);
}

void rasterLeinwand::ellipse(int links, int oben, int rechts, int unten)
{
    umrissAufnehmen(form::art::ellipse, links, oben, rechts, unten);
}

// A rectangle or an ellipse reaches as far as the pen around its box.
void rasterLeinwand::umrissAufnehmen(form::art typ, int links, int oben, int rechts, int unten)
{
    const kasten k(links, oben, rechts, unten);
    if (k.leer())
        return;
    const stiftRing ring(k, stiftBreite);
    const kasten& a = ring.aussen;
    form f = neueForm(typ, *this, links, oben, rechts, unten);
    if (zeilenImBild(a.links, a.oben, a.rechts - 1, a.unten - 1, ziel, f))
        aufnehmen(f);
}

void rasterLeinwand::polygon(const punkt* p, int anzahl)
{
    if (!p || anzahl <= 0)
        return;
    long long minX = p[0].x, maxX = minX, minY = p[0].y, maxY = minY;
    for (int k = 1; k < anzahl; ++k) {
        minX = std::min<long long>(minX, p[k].x);
        maxX = std::max<long long>(maxX, p[k].x);
        minY = std::min<long long>(minY, p[k].y);
        maxY = std::max<long long>(maxY, p[k].y);
    }
    const long long rand = stiftRand(stiftBreite);
    form f = neueForm(form::art::polygon, *this, static_cast<int>(punkte.size()), anzahl, 0, 0);
    if (!zeilenImBild(minX - rand, minY - rand, maxX + rand, maxY + rand, ziel, f))
        return;
    if (!sammeln) {
        // Drawn at once from the caller's points.
        polygonZeichnen(p, anzahl, f.stiftBreite, f.pinselKlar, f.stift, f.pinsel,
                        band{f.vonY, f.bisY}, ziel.breite, schreiber{ziel});
        return;
    }
    punkte.insert(punkte.end(), p, p + anzahl);
    aufnehmen(f);
}

} // namespace taille
