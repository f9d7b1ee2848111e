#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPolygonF>
#include <vector>

#include "draw/leinwand.h"

namespace taille {

// The picture path before the pictures were drawn straight into memory: QPainter for thick
// lines and polygon fills. Kept for the benchmark only, to measure the new path beside it.
class alteLeinwand final : public leinwand {
public:
    alteLeinwand();
    ~alteLeinwand() override;

    // Gives the image the paint box's size and starts painting; the picture covers it whole.
    void bildBeginnen(int breite, int hoehe) override;
    void bildBeenden() override;

    void fuellen(int links, int oben, int rechts, int unten) override;
    void linie(int x1, int y1, int x2, int y2) override;
    void rechteck(int links, int oben, int rechts, int unten) override;
    void ellipse(int links, int oben, int rechts, int unten) override;
    void polygon(const punkt* punkte, int anzahl) override;

    const QImage& bild() const { return bildPuffer; }

private:
    bool malerBereit();
    // Width 0 is the one-pixel pen, -1 no pen at all.
    void stiftSetzen(int farbe, int breite);
    void pinselSetzen(int farbe);
    std::size_t liniePunkte(int x1, int y1, int x2, int y2, std::size_t belegt);
    void punkteZeichnen(std::size_t anzahl);
    void dickeLinie(int x1, int y1, int x2, int y2, int breite);
    // Half-open box in image pixels, clipped here.
    void flaeche(long long links, long long oben, long long rechts, long long unten, QRgb farbe);
    void zeilenStueck(long long von, long long bis, long long y, QRgb farbe);

    QImage bildPuffer;
    QPainter maler;
    std::vector<QPoint> linienPunkte;
    QPolygonF eckPunkte;
    // What the painter holds now, so that it is told only of changes.
    bool malerStiftBekannt = false;
    int malerStiftFarbe = 0;
    int malerStiftBreite = 0;
    bool malerPinselBekannt = false;
    int malerPinselFarbe = 0;
};

} // namespace taille
