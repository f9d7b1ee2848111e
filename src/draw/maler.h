#pragma once

#include <vector>

#include "draw/leinwand.h"
#include "model/draht.h"
#include "model/zweig.h"
#include "view/ansicht.h"

namespace taille {

// One picture under way: the canvas, the view and the season it is drawn in. The view is copied:
// every point of the picture reads it, and a copy of its own is one load away.
class maler {
public:
    // The subtree of markiert (may be null) is marked on the canvas. With legen the walk lays
    // every branch it reaches out as it draws it (the tree handed to it is then written);
    // without, it draws the places the last layout left and writes nothing.
    maler(leinwand& l, const ansicht& a, int m, const zweig* markierterZweig = nullptr,
          bool legenAuch = true)
        : flaeche(l), sicht(a), monat(m), markiert(markierterZweig), legen(legenAuch)
    {
    }

    // A subtree handed over to be drawn on a thread of its own: where the walk would lay it.
    struct teilArbeit {
        const zweig* z;
        double richtung, x, y;
    };
    // From now on the subtrees this deep (the stock 0) are handed over to the canvas's
    // teilStelle and collected in arbeiten instead of being drawn.
    void aufteilen(teilbareLeinwand& t, std::vector<teilArbeit>& arbeiten, int abTiefe)
    {
        teilung = &t;
        teile = &arbeiten;
        teilTiefe = abTiefe;
    }

    // The background and the wires: everything a wire drag changes.
    void grundZeichnen(const drahtHoehen& draht);
    void drahtZeichnen(const drahtHoehen& draht);
    void zweigZeichnen(const zweig& z, double richtung, double x, double y);
    void knospeZeichnen(const zweig& z, int i, int j, double richtung, double& groesse);
    void blattZeichnen(double d, double s, double x, double y);
    void traubeZeichnen(double d, double s, double x, double y);
    bool knospeSichtbar(double s, double x, double y) const;

private:
    // The branch with its buds and shoots, the mark aside.
    void astZeichnen(const zweig& z, double richtung, double x, double y);

    leinwand& flaeche;
    const ansicht sicht;
    const int monat;
    const zweig* const markiert;
    const bool legen;
    teilbareLeinwand* teilung = nullptr;
    std::vector<teilArbeit>* teile = nullptr;
    int teilTiefe = 0;
    int tiefe = 0;
};

} // namespace taille
