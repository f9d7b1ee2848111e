#pragma once

#include <QPainter>

#include "draw/leinwand.h"

namespace taille {

// The canvas as shapes for any painter: an SVG drawing, a PDF page, a printer. It keeps the
// geometry of the paint box's canvas, but draws smooth shapes instead of its exact pixels.
class malerLeinwand final : public leinwand {
public:
    explicit malerLeinwand(QPainter& ziel);

    void bildBeginnen(int breite, int hoehe) override;
    // The painter clips to the picture: what lies wholly outside it is left out of the drawing,
    // which a canopy reaching far beyond the paint box would otherwise fill with hidden shapes.
    bool sichtbar(long long links, long long oben, long long rechts,
                  long long unten) const override;

    void fuellen(int links, int oben, int rechts, int unten) override;
    void linie(int x1, int y1, int x2, int y2) override;
    void rechteck(int links, int oben, int rechts, int unten) override;
    void ellipse(int links, int oben, int rechts, int unten) override;
    void polygon(const punkt* punkte, int anzahl) override;

private:
    void umrissUndFuellung();
    // The box of a shape with its pen's reach.
    bool mitStiftSichtbar(long long links, long long oben, long long rechts, long long unten) const;

    QPainter& maler;
    bool begrenzt = false;
    int bildBreite = 0;
    int bildHoehe = 0;
};

} // namespace taille
