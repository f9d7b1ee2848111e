#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <string>

#include "draw/leinwand.h"

namespace taille {

// The canvas onto an off-screen image with the pixel rules of the old Windows canvas.
// The picture walk draws into it; the window only copies the image to the screen.
class qtLeinwand final : public leinwand {
public:
    qtLeinwand();
    ~qtLeinwand() override;

    // Gives the image the paint box's size and starts painting; the picture covers it whole.
    void bildBeginnen(int breite, int hoehe) override;
    void bildBeenden() override;

    void fuellen(int links, int oben, int rechts, int unten) override;
    void linie(int x1, int y1, int x2, int y2) override;
    void rechteck(int links, int oben, int rechts, int unten) override;
    void ellipse(int links, int oben, int rechts, int unten) override;
    void polygon(const punkt* punkte, int anzahl) override;

    const QImage& bild() const { return bildPuffer; }
    // Empty text on success, else a French message naming the file.
    std::string alsPngSpeichern(const std::string& pfad) const;

private:
    QImage bildPuffer;
    QPainter maler;
};

}  // namespace taille
