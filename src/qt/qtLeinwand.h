#pragma once

#include <QImage>
#include <string>

#include "draw/rasterLeinwand.h"

namespace taille {

// The canvas onto an off-screen image of the paint box's size, with the pixel rules of the old
// Windows canvas. The picture walk draws into it; the window only copies the image to the screen.
class qtLeinwand final : public rasterLeinwand {
public:
    // Gives the image the paint box's size and starts the picture; the picture covers it whole.
    void bildBeginnen(int breite, int hoehe) override;
    bool teilbildBeginnen(const void* wer, std::uint64_t nummer) override;

    const QImage& bild() const { return bildPuffer; }
    // Empty text on success, else a French message naming the file.
    std::string alsPngSpeichern(const std::string& pfad) const;

private:
    // The image's own memory, unshared, as the place the pixels go.
    void zielAnDasBild();

    QImage bildPuffer;
};

} // namespace taille
