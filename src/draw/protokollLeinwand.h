#pragma once

#include <string>

#include "draw/leinwand.h"

namespace taille {

// Writes one text line per canvas operation, with the pen and brush then current:
//   fill L T R B brush=C
//   line X1 Y1 X2 Y2 pen=C/W
//   rect L T R B pen=C/W brush=C|clear
//   ellipse L T R B pen=C/W brush=C|clear
//   polygon pen=C/W brush=C|clear X0 Y0 ... Xn-1 Yn-1
class protokollLeinwand final : public leinwand {
public:
    void fuellen(int links, int oben, int rechts, int unten) override;
    void linie(int x1, int y1, int x2, int y2) override;
    void rechteck(int links, int oben, int rechts, int unten) override;
    void ellipse(int links, int oben, int rechts, int unten) override;
    void polygon(const punkt* punkte, int anzahl) override;

    // While false the operations only keep the pen and brush, as on a paint box nobody records.
    bool aufzeichnen = true;
    std::string text;

private:
    void stift();
    void pinsel();
    void zahl(long long wert);
};

} // namespace taille
