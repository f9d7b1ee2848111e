#include "draw/bild.h"

#include <algorithm>
#include <cmath>

#include "draw/maler.h"
#include "model/farben.h"
#include "model/legen.h"

namespace taille {

namespace {

constexpr int hintergrundFarbe = 15134970;
constexpr int rahmenFarbe = mittleresHolz;
constexpr int drahtFarbe = 6579300;
constexpr int knospenFarbe = altesHolz;

} // namespace

void bildZeichnen(zweig* stock, int monat, const drahtHoehen& draht, const ansicht& sicht,
                  leinwand& l)
{
    maler m(l, sicht, monat);
    const int breite = sicht.paintBreite;
    const int hoehe = sicht.paintHoehe;
    l.bildBeginnen(breite, hoehe);
    l.pinselFarbe = hintergrundFarbe;
    l.pinselKlar = false;
    l.fuellen(1, 1, breite - 1, hoehe - 1);
    m.drahtZeichnen(draht);
    if (stock)
        m.zweigZeichnen(*stock, stockLage.richtung, stockLage.x, stockLage.y);
    l.stiftFarbe = rahmenFarbe;
    l.stiftBreite = 1;
    l.pinselKlar = true;
    l.rechteck(0, 0, breite, hoehe);
    l.bildBeenden();
}

void maler::drahtZeichnen(const drahtHoehen& draht)
{
    l.stiftFarbe = drahtFarbe;
    l.stiftBreite = 1;
    for (int k = 0; k < 3; ++k) {
        const int sy = sicht.bildschirmY(draht[k]);
        l.linie(1, sy, sicht.paintBreite - 2, sy);
        l.rechteck(1, sy, 17, abschneiden(static_cast<double>(sy) + 6));
    }
}

void maler::zweigZeichnen(zweig& z, double richtung, double x, double y)
{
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
                l.ellipse(
                    sicht.bildschirmX(z.knotenX[j] - 1.5), sicht.bildschirmY(z.knotenY[j] - 1.5),
                    sicht.bildschirmX(z.knotenX[j] + 1.5), sicht.bildschirmY(z.knotenY[j] + 1.5));
                knospeZeichnen(z, i, j, richtung, groesse);
            }
            i = i + 1;
        }
        l.stiftFarbe = z.farbe;
        l.stiftBreite = abschneiden(sicht.massstab * z.dicken[j] * 1.3);
        if (j < n - 1)
            l.linie(sicht.bildschirmX(z.knotenX[j]), sicht.bildschirmY(z.knotenY[j]),
                    sicht.bildschirmX(z.knotenX[j + 1]), sicht.bildschirmY(z.knotenY[j + 1]));
    }
}

} // namespace taille
