#include <algorithm>
#include <cmath>

#include "app/fensterZustand.h"

namespace taille {

namespace {

constexpr int hintergrundFarbe = 15134970;
constexpr int rahmenFarbe = 1336400;
constexpr int drahtFarbe = 6579300;
constexpr int knospenFarbe = 5267320;

} // namespace

int fensterZustand::bildschirmX(double x) const
{
    return abschneiden((versatzX + x) * massstab + mitteX);
}

int fensterZustand::bildschirmY(double y) const
{
    return abschneiden((versatzY + y) * massstab + mitteY);
}

void fensterZustand::bildZeichnen()
{
    ++bilder;
    // Nobody sees a picture without a canvas: only lay the vine out, which is what the
    // season step and the tools read afterwards.
    if (zeichenFlaeche == &leer) {
        if (stock)
            zweigLegen(*stock, 0.0, 295.0, 440.0);
        return;
    }
    leinwand& l = *zeichenFlaeche;
    const int breite = paintBreite;
    const int hoehe = paintHoehe;
    l.bildBeginnen(breite, hoehe);
    l.pinselFarbe = hintergrundFarbe;
    l.pinselKlar = false;
    l.fuellen(1, 1, breite - 1, hoehe - 1);
    drahtZeichnen();
    if (stock)
        zweigZeichnen(*stock, 0.0, 295.0, 440.0);
    l.stiftFarbe = rahmenFarbe;
    l.stiftBreite = 1;
    l.pinselKlar = true;
    l.rechteck(0, 0, breite, hoehe);
    l.bildBeenden();
}

void fensterZustand::drahtZeichnen()
{
    leinwand& l = *zeichenFlaeche;
    l.stiftFarbe = drahtFarbe;
    l.stiftBreite = 1;
    for (int k = 0; k < 3; ++k) {
        const int sy = bildschirmY(draht[k]);
        l.linie(1, sy, paintBreite - 2, sy);
        l.rechteck(1, sy, 17, abschneiden(static_cast<double>(sy) + 6));
    }
}

// The walk of zweigZeichnen without its drawing: the same branches reach the same places.
void fensterZustand::zweigLegen(zweig& z, double richtung, double x, double y)
{
    z.knotenLegen(richtung, x, y);
    z.basisRichtung = richtung;
    triebeAmAst(z, [&](int i, int j) {
        if (z.triebe[i])
            zweigLegen(*z.triebe[i], richtung + z.knotenWinkel[j] + pi, z.knotenX[j], z.knotenY[j]);
    });
}

void fensterZustand::zweigZeichnen(zweig& z, double richtung, double x, double y)
{
    leinwand& l = *zeichenFlaeche;
    z.knotenLegen(richtung, x, y);
    z.basisRichtung = richtung;
    int i = 0;
    double groesse = 0.0; // shared by the leaves and clusters of this branch
    const int n = std::min(z.laenge, knotenFelder - 1);
    for (int j = 0; j < n; ++j) {
        if (i < z.augenFelder && j == z.augenKnoten[i]) {
            if (z.triebe[i]) {
                zweigZeichnen(*z.triebe[i], richtung + z.knotenWinkel[j] + pi, z.knotenX[j],
                              z.knotenY[j]);
            } else {
                l.pinselFarbe = knospenFarbe;
                l.ellipse(bildschirmX(z.knotenX[j] - 1.5), bildschirmY(z.knotenY[j] - 1.5),
                          bildschirmX(z.knotenX[j] + 1.5), bildschirmY(z.knotenY[j] + 1.5));
                knospeZeichnen(z, i, j, richtung, groesse);
            }
            i = i + 1;
        }
        l.stiftFarbe = z.farbe;
        l.stiftBreite = abschneiden(massstab * z.dicken[j] * 1.3);
        if (j < n - 1)
            l.linie(bildschirmX(z.knotenX[j]), bildschirmY(z.knotenY[j]),
                    bildschirmX(z.knotenX[j + 1]), bildschirmY(z.knotenY[j + 1]));
    }
}

} // namespace taille
