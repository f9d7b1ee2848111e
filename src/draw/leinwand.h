#pragma once

#include <cstddef>
#include <cstdint>

#include "model/punkt.h"

namespace taille {

class teilbareLeinwand;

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
    // The picture begun could not be finished (the memory ran out): what it kept is let go.
    virtual void bildAbbrechen() {}
    // Bytes of pixels a picture of this size keeps beyond what the canvas holds already:
    // weighed before it is drawn. The shapes come on top, as many as the vine gives.
    virtual std::uint64_t bildSpeicher(int breite, int hoehe) const
    {
        (void)breite, (void)hoehe;
        return 0;
    }

    // The filled rectangle of the background: brush only.
    virtual void fuellen(int links, int oben, int rechts, int unten) = 0;
    virtual void linie(int x1, int y1, int x2, int y2) = 0;
    // Outline with the pen, filled with the brush unless the brush is clear.
    virtual void rechteck(int links, int oben, int rechts, int unten) = 0;
    virtual void ellipse(int links, int oben, int rechts, int unten) = 0;
    // Closed polygon through n points, outlined with the pen and filled with the brush.
    virtual void polygon(const punkt* punkte, int anzahl) = 0;

    // The walk marks the subtree of one branch, the one a bend drag holds: a canvas that keeps
    // its picture can then redraw that subtree alone while nothing else changes.
    virtual void teilbaumBeginnen() {}
    virtual void teilbaumBeenden() {}
    // After every picture: who drew it (the state) and its number.
    virtual void bildKennung(const void* wer, std::uint64_t nummer) { (void)wer, (void)nummer; }
    // Starts a picture of the marked subtree alone over the rest of the picture that wer drew
    // last as its picture nummer; bildBeenden finishes it. False when the canvas keeps no
    // such picture: then the whole picture must be drawn.
    virtual bool teilbildBeginnen(const void* wer, std::uint64_t nummer)
    {
        (void)wer, (void)nummer;
        return false;
    }

    // The walk marks where the ground of the picture ends (the background and the wires): a
    // wire drag moves only the ground, and a canvas that keeps its picture can then redraw the
    // ground alone under the rest.
    virtual void grundBeenden() {}
    // As teilbildBeginnen, for a picture of the ground alone under the rest of the picture.
    virtual bool grundbildBeginnen(const void* wer, std::uint64_t nummer)
    {
        (void)wer, (void)nummer;
        return false;
    }

    // The canvas as one that takes subtrees drawn at the same time, or null.
    virtual teilbareLeinwand* teilbar() { return nullptr; }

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

// A canvas that takes the shapes of subtrees drawn at the same time onto canvases of their own,
// in the picture's order. The walk hands a subtree over instead of drawing it (teilStelle), has
// each drawn onto teilLeinwand(k) on its own thread, and then lets teileEinfuegen put them in.
class teilbareLeinwand {
public:
    // The shapes of subtree k go here, after what the canvas has taken so far.
    virtual void teilStelle(std::size_t k) = 0;
    // The canvas of subtree k, its pen as the picture has it at its place.
    virtual leinwand& teilLeinwand(std::size_t k) = 0;
    // Subtrees 0 to anzahl - 1 are drawn: their shapes take their places, and the pen and brush
    // are what the whole walk would have left.
    virtual void teileEinfuegen(std::size_t anzahl) = 0;

protected:
    ~teilbareLeinwand() = default;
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
