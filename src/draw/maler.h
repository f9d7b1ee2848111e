#pragma once

#include "draw/leinwand.h"
#include "model/draht.h"
#include "model/zweig.h"
#include "view/ansicht.h"

namespace taille {

// One picture under way: the canvas, the view and the season it is drawn in.
class maler {
public:
    maler(leinwand& l, const ansicht& sicht, int monat) : l(l), sicht(sicht), monat(monat) {}

    void drahtZeichnen(const drahtHoehen& draht);
    void zweigZeichnen(zweig& z, double richtung, double x, double y);
    void knospeZeichnen(zweig& z, int i, int j, double richtung, double& groesse);
    void blattZeichnen(double d, double s, double x, double y);
    void traubeZeichnen(double d, double s, double x, double y);

private:
    leinwand& l;
    const ansicht& sicht;
    const int monat;
};

} // namespace taille
