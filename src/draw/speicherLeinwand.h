#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/rasterLeinwand.h"

namespace taille {

// The raster canvas onto an image of the paint box's size that it keeps in memory itself, one
// pixel 0xffRRGGBB in a 32-bit word: the picture a build without a toolkit draws, pixel for
// pixel the one the window shows.
class speicherLeinwand final : public rasterLeinwand {
public:
    // Gives the image the paint box's size and starts the picture; the picture covers it whole.
    void bildBeginnen(int breite, int hoehe) override;
    std::uint64_t bildSpeicher(int breite, int hoehe) const override;

    int breite() const { return bildBreite; }
    int hoehe() const { return bildHoehe; }
    const std::vector<std::uint32_t>& pixel() const { return bildPixel; }

private:
    int bildBreite = 0;
    int bildHoehe = 0;
    std::vector<std::uint32_t> bildPixel;
};

// The image as a binary PPM (P6: "P6\nW H\n255\n", then red, green and blue of each pixel, row
// by row from the top); empty for an image without pixels, which that format cannot hold.
std::string ppmDaten(int breite, int hoehe, const std::vector<std::uint32_t>& pixel);

} // namespace taille
