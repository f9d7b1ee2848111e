#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "draw/leinwand.h"

namespace taille {

// An image in memory: 32-bit pixels 0xffRRGGBB (Qt's RGB32), rows zeile pixels apart.
struct pixelBild {
    std::uint32_t* pixel = nullptr;
    int breite = 0;
    int hoehe = 0;
    std::ptrdiff_t zeile = 0;

    bool leer() const { return !pixel || breite <= 0 || hoehe <= 0; }
    std::uint32_t* zeileBei(long long y) const
    {
        return pixel + static_cast<std::ptrdiff_t>(y) * zeile;
    }
};

// A canvas colour (red + 256 green + 65536 blue) as a pixel.
inline std::uint32_t pixelFarbe(int farbe)
{
    const auto f = static_cast<std::uint32_t>(farbe);
    return 0xff000000u | ((f & 0xffu) << 16) | (f & 0xff00u) | ((f >> 16) & 0xffu);
}

// A box with its corners in any order, as the canvas takes it: right and bottom outside.
struct kasten {
    long long links, oben, rechts, unten;

    kasten(long long l, long long o, long long r, long long u);
    bool leer() const { return rechts <= links || unten <= oben; }
};

// The boxes a pen covers around the one-pixel outline of a box: it lies centred on the outline,
// so a wide pen grows the box outward by half its width and inward by the rest.
struct stiftRing {
    long long breite;
    kasten aussen;
    kasten innen;

    stiftRing(const kasten& k, int stiftBreite);
    bool innenLeer() const { return innen.leer(); }
};

// Row y of the ellipse drawn in a box: the pixels from links to rechts (both included) that
// it covers, and inside them the brush's pixels from pinselVon to pinselBis (none when
// pinselVon > pinselBis). Every other pixel of the row between links and rechts is the pen's.
struct ellipsenZeile {
    long long links, rechts;
    long long pinselVon, pinselBis;
};
// The box is the pen's outer box; y lies inside it.
ellipsenZeile zeileDerEllipse(const stiftRing& ring, long long y);

// Pixel (x, y) lies within half the pen width w of the segment (x1, y1)-(x2, y2): the pixel
// centre less than w / 2 from the segment between the end pixels' centres, reckoned exactly.
bool inKapsel(long long x, long long y, long long x1, long long y1, long long x2, long long y2,
              long long w);

// The minor coordinate of step i of a one-pixel line of n steps whose minor axis moves by db:
// the pixel nearest the line, a tie going to the larger coordinate.
long long linienSchritt(long long i, long long db, long long n);

// Pixel (x, y) lies inside the polygon by the even-odd rule at pixel centres: an odd number of
// edges crosses row y at or left of x, where an edge holds the rows from its upper corner up to
// but without its lower one.
bool imPolygon(const punkt* punkte, int anzahl, long long x, long long y);

// The pixel rules of the canvas, written plainly: every shape is drawn by itself, in order,
// each pixel of its box tested on its own. The fast canvases must give exactly its image.
class referenzLeinwand final : public leinwand {
public:
    // Gives the image the paint box's size; a new size starts white.
    void bildBeginnen(int breite, int hoehe) override;

    void fuellen(int links, int oben, int rechts, int unten) override;
    void linie(int x1, int y1, int x2, int y2) override;
    void rechteck(int links, int oben, int rechts, int unten) override;
    void ellipse(int links, int oben, int rechts, int unten) override;
    void polygon(const punkt* punkte, int anzahl) override;

    int breite() const { return b; }
    int hoehe() const { return h; }
    const std::vector<std::uint32_t>& pixel() const { return bild; }

private:
    void setzen(long long x, long long y, std::uint32_t farbe);
    void kapsel(long long x1, long long y1, long long x2, long long y2, int w);
    void duenn(long long x1, long long y1, long long x2, long long y2);
    void strich(long long x1, long long y1, long long x2, long long y2);

    int b = 0;
    int h = 0;
    std::vector<std::uint32_t> bild;
};

} // namespace taille
