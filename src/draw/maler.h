#pragma once

#include <vector>

#include "draw/leinwand.h"
#include "model/draht.h"
#include "model/zweig.h"
#include "view/ansicht.h"

namespace taille {

// One picture under way: the canvas, the view and the season it is drawn in. The view is copied:
// every point of the picture reads it, and a copy of its own is one load away.
// What a picture does with the subtrees' boxes (draw/rahmen.h): nothing, make them as it draws
// (it then writes them into the tree it was handed), or leave out the subtrees whose box
// misses the paint box.
enum class rahmenArt { keiner, machen, nutzen };

class maler {
public:
    // The subtree of markiert (may be null) is marked on the canvas. With legen the walk lays
    // every branch it reaches out as it draws it and makes its box (the tree handed to it is
    // then written); without, it draws the places the last layout left and writes nothing
    // but, when told, the boxes.
    maler(leinwand& l, const ansicht& a, int m, const zweig* markierterZweig = nullptr,
          bool legenAuch = true, rahmenArt rahmenWahl = rahmenArt::keiner);

    // A subtree handed over to be drawn on a thread of its own: where the walk would lay it,
    // and the thickness of the pen it reaches it with.
    struct teilArbeit {
        const zweig* z;
        double richtung, x, y, stiftDicke;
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
    void zweigZeichnen(const zweig& z, double richtung, double x, double y,
                       double stiftDicke = 0.0);
    // The canvas's brush as if the subtrees left out since it was last set had been drawn: due
    // before anything reads it (a subtree handed over, the mark, the end of the walk).
    void pinselNachholen();
    // The boxes of the branches above the subtrees handed over, once those are drawn.
    void rahmenUeberTeilen(zweig& z, double stiftDicke, int zTiefe) const;
    void knospeZeichnen(const zweig& z, int i, int j, double richtung, double& groesse);
    void blattZeichnen(double d, double s, double x, double y);
    void traubeZeichnen(double d, double s, double x, double y);
    bool knospeSichtbar(double s, double x, double y) const;

private:
    // The branch with its buds and shoots, the mark aside.
    void astZeichnen(const zweig& z, double richtung, double x, double y, double stiftDicke);
    // Whether the subtree's box reaches the paint box.
    bool rahmenSichtbar(const zweig& z) const;

    leinwand& flaeche;
    const ansicht sicht;
    const int monat;
    const zweig* const markiert;
    const bool legen;
    const bool rahmenMachen;
    const bool rahmenNutzen;
    // What a leaf or cluster reaches beyond a box, in world units, and the screen's margin in
    // pixels.
    const double blattWeite;
    const long long randPixel;
    teilbareLeinwand* teilung = nullptr;
    std::vector<teilArbeit>* teile = nullptr;
    int teilTiefe = 0;
    int tiefe = 0;
    // The subtrees left out since the walk last set the brush, in order.
    std::vector<const zweig*> ausgelassen;
};

} // namespace taille
