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

    // Whether a shape inside this box of pixels (all four edges included) could leave a mark.
    // The picture may skip working out a shape that cannot; a canvas that keeps every
    // operation (a trace) says yes to every box.
    virtual bool sichtbar(long long links, long long oben, long long rechts, long long unten) const
    {
        (void)links, (void)oben, (void)rechts, (void)unten;
        return true;
    }

    // The pen and brush of another canvas, to go on from where its picture left them.
    void stiftUndPinselVon(const leinwand& quelle)
    {
        stiftFarbe = quelle.stiftFarbe;
        stiftBreite = quelle.stiftBreite;
        pinselFarbe = quelle.pinselFarbe;
        pinselKlar = quelle.pinselKlar;
    }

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
