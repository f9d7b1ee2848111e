#pragma once

#include <cstdint>
#include <vector>

#include "draw/leinwand.h"
#include "draw/pixelRegeln.h"

namespace taille {

// The canvas that every picture a user sees goes through: the pixel rules of referenzLeinwand,
// written straight into an image in memory. Between bildBeginnen and bildBeenden it keeps the
// shapes that reach the image in a compact list and draws them at the end, the image split into
// bands drawn on several cores; outside a picture each shape is drawn at once.
class rasterLeinwand : public leinwand {
public:
    rasterLeinwand();
    ~rasterLeinwand() override;
    rasterLeinwand(const rasterLeinwand&) = delete;
    rasterLeinwand& operator=(const rasterLeinwand&) = delete;

    void bildBeginnen(int breite, int hoehe) override;
    void bildBeenden() override;

    void fuellen(int links, int oben, int rechts, int unten) override;
    void linie(int x1, int y1, int x2, int y2) override;
    void rechteck(int links, int oben, int rechts, int unten) override;
    void ellipse(int links, int oben, int rechts, int unten) override;
    void polygon(const punkt* punkte, int anzahl) override;
    bool sichtbar(long long links, long long oben, long long rechts,
                  long long unten) const override;

    // Where the pixels go; set by the owner of the image, at the latest in bildBeginnen.
    void zielSetzen(const pixelBild& bild) { ziel = bild; }
    const pixelBild& zielBild() const { return ziel; }

    // Bands drawn at the same time; 0 picks by the machine and the picture's size.
    int baender = 0;
    // Shapes kept by the last picture, for measurements and tests.
    std::size_t formAnzahl() const { return formen.size(); }

    // One shape with the pen and brush it was drawn with, and the pixel rows it can reach.
    struct form {
        enum art : std::uint8_t { fuellen, linie, rechteck, ellipse, polygon };
        art typ;
        bool pinselKlar;
        std::int32_t stiftBreite;
        std::uint32_t stift, pinsel;
        std::int32_t a, b, c, d; // corners or end points; a polygon: first point, count
        std::int32_t vonY, bisY; // rows reached inside the image, both included
    };

private:
    void aufnehmen(const form& f);
    void zeichnenIn(const form& f, long long vonY, long long bisY);
    void listeZeichnen(long long vonY, long long bisY);

    pixelBild ziel;
    bool sammeln = false;
    std::vector<form> formen;
    std::vector<punkt> punkte;
};

} // namespace taille
