/*
 * Owns the pixel memory that the inherited raster drawing writes into, and turns such pixels into
 * PPM bytes. Each picture start fits the buffer to the size, points the base class at it and only
 * then lets the base begin.
 */
#include "draw/speicherLeinwand.h"

namespace taille {

void speicherLeinwand::bildBeginnen(int breite, int hoehe)
{
    if (breite <= 0 || hoehe <= 0) {
        bildBreite = bildHoehe = 0;
        bildPixel.clear();
    } else if (breite != bildBreite || hoehe != bildHoehe) {
        // A fresh image starts white, as the window's does. Its size is kept only once its
        // pixels are there: an image that found no memory is made again by the next picture.
        bildPixel.assign(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe),
                         0xffffffffu);
        bildBreite = breite;
        bildHoehe = hoehe;
    }
    // Built anew for each picture, since resizing may have moved the pixels; without pixels the
    // target stays as default-constructed.
    pixelBild neuesZiel;
    if (!bildPixel.empty()) {
        neuesZiel.pixel = bildPixel.data();
        neuesZiel.breite = bildBreite;
        neuesZiel.hoehe = bildHoehe;
        neuesZiel.zeile = bildBreite;
    }
    zielSetzen(neuesZiel);
    rasterLeinwand::bildBeginnen(breite, hoehe);
}

std::uint64_t speicherLeinwand::bildSpeicher(int breite, int hoehe) const
{
    // An unchanged size reuses the buffer and adds nothing; a new 800 by 600 image adds 4 * 800 *
    // 600 = 1,920,000 bytes to the base's figure.
    const bool neu = breite > 0 && hoehe > 0 && (breite != bildBreite || hoehe != bildHoehe);
    const std::uint64_t bild =
        neu ? 4 * static_cast<std::uint64_t>(breite) * static_cast<std::uint64_t>(hoehe) : 0;
    return bild + rasterLeinwand::bildSpeicher(breite, hoehe);
}

std::string ppmDaten(int breite, int hoehe, const std::vector<std::uint32_t>& pixel)
{
    if (breite <= 0 || hoehe <= 0 ||
        pixel.size() != static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe))
        return {};
    std::string daten = "P6\n" + std::to_string(breite) + " " + std::to_string(hoehe) + "\n255\n";
    const std::size_t kopf = daten.size();
    // Sized once, so the pointer below stays valid: 2 by 1 pixels give 11 header bytes plus 6, the
    // top byte of each word dropped.
    daten.resize(kopf + pixel.size() * 3);
    char* ziel = daten.data() + kopf;
    for (const std::uint32_t p : pixel) {
        *ziel++ = static_cast<char>((p >> 16) & 0xFF);
        *ziel++ = static_cast<char>((p >> 8) & 0xFF);
        *ziel++ = static_cast<char>(p & 0xFF);
    }
    return daten;
}

} // namespace taille
