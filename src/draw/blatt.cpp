#include <array>
#include <cmath>

#include "draw/bild.h"
#include "draw/maler.h"
#include "model/farben.h"
#include "model/genauMathe.h"

namespace taille {

double traubenGroesse(int monat)
{
    if (monat <= 3)
        return 0.0;
    if (monat <= 9)
        return monat - 3.5;
    // Steps 10 and 11 give 7; step 12 has no rule of its own and keeps that size.
    return 7.0;
}

namespace {

constexpr std::array<int, 15> blattX{0, -2, -3, -2, -3, -3, -1, 0, 1, 3, 3, 2, 3, 2, 0};
constexpr std::array<int, 15> blattY{0, -1, 0, 1, 2, 3, 3, 5, 3, 3, 2, 1, 0, -1, 0};
constexpr std::array<int, 9> beereX{-2, 0, 2, -2, 0, 2, -1, 1, 0};
constexpr std::array<int, 9> beereY{0, 0, 0, 1, 1, 1, 2, 2, 3};

double blattFaktor(int monat)
{
    if (monat <= 3)
        return 0.0;
    if (monat <= 6)
        return monat;
    return 6.0;
}

} // namespace

void maler::knospeZeichnen(const zweig& z, int i, int j, double richtung, double& groesse)
{
    // Bud 0 never shows a leaf; a branch without buds in use has no size for them.
    if (i == 0 || z.augen <= 0)
        return;
    const int gespeichert = z.augenSeite[i];
    int seite = gespeichert;
    if (seite == 2 || seite == -2)
        seite = seite / 2;
    if ((gespeichert == 2 || gespeichert == -2) && z.alter < 7) {
        groesse = traubenGroesse(monat);
        groesse = groesse * (1 - static_cast<double>(i) / z.augen);
        if (z.generation != 0 && z.laenge > 5)
            traubeZeichnen(richtung + z.knotenWinkel[j] + pi / 2 - gespeichert * 0.5 * pi, groesse,
                           z.knotenX[j], z.knotenY[j]);
    }
    if (z.alter < 8) {
        groesse = (z.alter + 1) * blattFaktor(monat) / 7 * (1 - static_cast<double>(i) / z.augen);
        blattZeichnen(richtung + z.knotenWinkel[j] + seite * 0.5 * pi, groesse, z.knotenX[j],
                      z.knotenY[j]);
    }
}

// A leaf or cluster of size s reaches at most 8 s from its node: stalk 2 s, then the leaf's
// 5 by 3 units or the cluster's rows of berries, corners cut to whole units. Its pens are as wide
// as the stalk's.
bool maler::knospeSichtbar(double s, double x, double y) const
{
    const double r = 8 * std::abs(s) + 1.5;
    const long long rand = std::abs(static_cast<long long>(runden(sicht.massstab))) / 2 + 2;
    return flaeche.sichtbar(sicht.bildschirmX(x - r) - rand, sicht.bildschirmY(y - r) - rand,
                            static_cast<long long>(sicht.bildschirmX(x + r)) + rand,
                            static_cast<long long>(sicht.bildschirmY(y + r)) + rand);
}

void maler::blattZeichnen(double d, double s, double x, double y)
{
    leinwand& l = flaeche;
    if (monat <= 10) {
        l.stiftFarbe = 91649;
        l.pinselFarbe = 693770;
    } else {
        l.stiftFarbe = 815236;
        l.pinselFarbe = 3973300;
    }
    l.stiftBreite = runden(sicht.massstab);
    if (!knospeSichtbar(s, x, y)) {
        l.stiftBreite = 1; // as the leaf leaves it
        return;
    }
    double sinD, cosD;
    genauSinCos(d, sinD, cosD);
    const double tx = x + sinD * (2 * s);
    const double ty = y + cosD * (2 * s);
    l.linie(sicht.bildschirmX(x), sicht.bildschirmY(y), sicht.bildschirmX(tx),
            sicht.bildschirmY(ty));
    std::array<punkt, 15> punkte;
    for (int k = 0; k < 15; ++k) {
        const double px = tx + s * sinD * blattY[k] + s * cosD * blattX[k];
        const double py = ty + s * cosD * blattY[k] - s * sinD * blattX[k];
        punkte[k] = punkt{sicht.bildschirmX(px), sicht.bildschirmY(py)};
    }
    l.stiftBreite = 1;
    l.polygon(punkte.data(), 15);
}

void maler::traubeZeichnen(double d, double s, double x, double y)
{
    leinwand& l = flaeche;
    if (monat <= 9) {
        l.stiftFarbe = 1026123;
        l.pinselFarbe = jungesHolz;
    } else {
        l.stiftFarbe = 11946056;
        l.pinselFarbe = biegeFarbe;
    }
    if (monat >= 10)
        d = 0.0; // a ripe cluster hangs straight down
    l.stiftBreite = runden(sicht.massstab);
    if (!knospeSichtbar(s, x, y))
        return;
    double sinD, cosD;
    genauSinCos(d, sinD, cosD);
    const double tx = x + sinD * (s * 2);
    const double ty = y + cosD * (s * 2);
    l.linie(sicht.bildschirmX(x), sicht.bildschirmY(y), sicht.bildschirmX(tx),
            sicht.bildschirmY(ty));
    for (int k = 0; k < 9; ++k) {
        const int bx =
            abschneiden(tx + s * sinD * beereY[k] - 0.5 * s + 0.5 * s * cosD * beereX[k]);
        const int by =
            abschneiden(ty + s * cosD * beereY[k] - 0.5 * s - 0.5 * s * sinD * beereX[k]);
        l.ellipse(sicht.bildschirmX(bx), sicht.bildschirmY(by), sicht.bildschirmX(bx + s),
                  sicht.bildschirmY(by + s));
    }
}

} // namespace taille
