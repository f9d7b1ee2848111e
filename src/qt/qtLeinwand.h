#pragma once

#include <QImage>
#include <string>

#include "draw/rasterLeinwand.h"
#include "model/draht.h"
#include "model/rebe.h"
#include "view/ansicht.h"

namespace taille {

// The canvas onto an off-screen image of the paint box's size, with the pixel rules of the old
// Windows canvas. The picture walk draws into it; the window only copies the image to the screen.
class qtLeinwand final : public rasterLeinwand {
public:
    // Gives the image the paint box's size and starts the picture; the picture covers it whole.
    void bildBeginnen(int breite, int hoehe) override;
    bool teilbildBeginnen(const void* wer, std::uint64_t nummer) override;
    bool grundbildBeginnen(const void* wer, std::uint64_t nummer) override;
    std::uint64_t bildSpeicher(int breite, int hoehe) const override;

    const QImage& bild() const { return bildPuffer; }
    // Empty text on success, else a French message naming the file.
    std::string alsPngSpeichern(const std::string& pfad) const;

private:
    // The image's own memory, unshared, as the place the pixels go.
    void zielAnDasBild();

    QImage bildPuffer;
};

// The picture of a vine in a view, as the window shows it, drawn by the canvas into its image
// of the view's paint box, which is returned. Like every picture it lays the vine out; the canvas
// is kept by the caller, so that its image and memory serve the next picture too.
const QImage& bildMalen(qtLeinwand& leinwand, rebe& vigne, const drahtHoehen& draht,
                        const ansicht& sicht);

} // namespace taille
