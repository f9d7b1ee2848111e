#include "draw/rahmen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "draw/bild.h"
#include "model/legen.h"

namespace taille {

namespace {

// The leaf's growth with the season, as blatt.cpp draws it; at most 6.
double blattFaktorHoechstens(int monat)
{
    if (monat <= 3)
        return 0.0;
    return monat <= 6 ? monat : 6.0;
}

// A stored float that still holds the double it stands for.
float abwaerts(double d)
{
    float f = static_cast<float>(d);
    if (static_cast<double>(f) > d)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

float aufwaerts(double d)
{
    float f = static_cast<float>(d);
    if (static_cast<double>(f) < d)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

} // namespace

double blattReichweite(int monat)
{
    // Leaf: (alter + 1) / 7 of the season's factor, alter below 8; cluster: its season's size;
    // both times 1 - i / augen, which lies in [0, 1) while a branch has no more buds than
    // twice its eyes. A leaf or cluster of size s reaches 8 s and the stalk's half unit; of size
    // 0 (in winter) all its points are the node's, and lines and boxes of no length draw nothing.
    const double s = std::max(8.0 * blattFaktorHoechstens(monat) / 7.0, traubenGroesse(monat));
    return s > 0.0 ? 8.0 * s + 1.5 : 0.0;
}

void rahmenSetzen(zweig& z, double stiftDicke)
{
    constexpr double unendlich = std::numeric_limits<double>::infinity();
    double links = unendlich, oben = unendlich, rechts = -unendlich, unten = -unendlich;
    bool unklar = false;
    const auto nehmen = [&](int j, double weite) {
        const double x = z.knotenX[j], y = z.knotenY[j];
        unklar = unklar || std::isnan(x) || std::isnan(y) || std::isnan(weite);
        links = std::min(links, x - weite);
        rechts = std::max(rechts, x + weite);
        oben = std::min(oben, y - weite);
        unten = std::max(unten, y + weite);
    };
    // A pen of thickness d is abschneiden(massstab * d * 1.3) pixels wide: half of it is at most
    // 0.65 d units; a width of one pixel or less the screen's margin takes.
    const auto halbeStift = [](double d) { return 0.65 * std::abs(d); };
    const int n = std::min(z.laenge, knotenFelder - 1);
    // Leaves or clusters larger than blattReichweite takes for: a branch of a strange age or
    // with more buds than twice its eyes (never grown so, but a file may hold it).
    double gross = 0.0;
    if (z.augen > 0 && z.alter < 8) {
        int letzte = 0;
        triebeAmAst(z, [&](int i, int) { letzte = i; });
        const double f = std::max(std::abs(1 - 1.0 / z.augen),
                                  std::abs(1 - static_cast<double>(letzte) / z.augen));
        const double alterFaktor = std::abs(static_cast<double>(z.alter) + 1.0);
        if (f > 1.0 || alterFaktor > 8.0)
            gross = 8.0 * std::max(alterFaktor * 6.0 / 7.0 * f, 7.0 * f) + 1.5;
    }
    for (int j = 0; j < n; ++j) {
        if (j < n - 1) {
            const double w = halbeStift(z.dicken[j]) + gross;
            nehmen(j, w);
            nehmen(j + 1, w);
        } else {
            nehmen(j, gross);
        }
    }
    triebeAmAst(z, [&](int i, int j) {
        if (const zweig* t = z.triebe[i].get()) {
            links = std::min(links, static_cast<double>(t->rahmenLinks));
            oben = std::min(oben, static_cast<double>(t->rahmenOben));
            rechts = std::max(rechts, static_cast<double>(t->rahmenRechts));
            unten = std::max(unten, static_cast<double>(t->rahmenUnten));
            unklar = unklar || std::isnan(t->rahmenLinks) || std::isnan(t->rahmenOben) ||
                     std::isnan(t->rahmenRechts) || std::isnan(t->rahmenUnten);
        } else {
            // The bud's dot, 1.5 units about the node, with the pen of the wood before it.
            nehmen(j, 1.5 + halbeStift(triebStiftDicke(z, j, stiftDicke)) + gross);
        }
    });
    if (unklar) {
        links = oben = -unendlich;
        rechts = unten = unendlich;
    }
    z.rahmenLinks = abwaerts(links);
    z.rahmenOben = abwaerts(oben);
    z.rahmenRechts = aufwaerts(rechts);
    z.rahmenUnten = aufwaerts(unten);
}

} // namespace taille
