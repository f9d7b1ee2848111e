#pragma once

#include <QPainter>

#include "draw/leinwand.h"

namespace taille {

// The canvas as shapes for any painter: an SVG drawing, a PDF page, a printer. It keeps the
// geometry of the paint box's canvas, but draws smooth shapes instead of its exact pixels.
class malerLeinwand final : public leinwand {
public:
    explicit malerLeinwand(QPainter& ziel);

    void fuellen(int links, int oben, int rechts, int unten) override;
    void linie(int x1, int y1, int x2, int y2) override;
    void rechteck(int links, int oben, int rechts, int unten) override;
    void ellipse(int links, int oben, int rechts, int unten) override;
    void polygon(const punkt* punkte, int anzahl) override;

private:
    void umrissUndFuellung();

    QPainter& maler;
};

} // namespace taille
