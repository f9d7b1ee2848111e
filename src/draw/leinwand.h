#pragma once

#include "model/punkt.h"

namespace taille {

// The paint box's canvas as the picture sees it: a current pen and brush that
// carry over from one operation to the next, and five shapes in whole pixels.
// Boxes are given by two corners; the right and bottom edges lie just outside
// the shape, a line leaves out its end point, pen width 0 draws one pixel wide.
class leinwand {
public:
    virtual ~leinwand() = default;

    // A picture is about to be drawn onto a paint box of this size, or is finished.
    virtual void bildBeginnen(int breite, int hoehe) { (void)breite, (void)hoehe; }
    virtual void bildBeenden() {}

    // The filled rectangle of the background: brush only.
    virtual void fuellen(int links, int oben, int rechts, int unten) = 0;
    virtual void linie(int x1, int y1, int x2, int y2) = 0;
    // Outline with the pen, filled with the brush unless the brush is clear.
    virtual void rechteck(int links, int oben, int rechts, int unten) = 0;
    virtual void ellipse(int links, int oben, int rechts, int unten) = 0;
    // Closed polygon through n points, outlined with the pen and filled with the brush.
    virtual void polygon(const punkt* punkte, int anzahl) = 0;

    int stiftFarbe = 0;
    int stiftBreite = 1;
    int pinselFarbe = 16777215;
    bool pinselKlar = false;
};

// Keeps the pen and brush and draws nothing: the picture walk as a pure layout pass.
class leerLeinwand final : public leinwand {
public:
    void fuellen(int, int, int, int) override {}
    void linie(int, int, int, int) override {}
    void rechteck(int, int, int, int) override {}
    void ellipse(int, int, int, int) override {}
    void polygon(const punkt*, int) override {}
};

} // namespace taille
