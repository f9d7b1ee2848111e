#pragma once

#include <cmath>

#include "model/punkt.h"
#include "model/zahlen.h"

namespace taille {

// The view of the paint box: the transform between world and paint box (offset, scale, centre),
// the margins of the controls around the paint box, the window's client size and the size it
// started with. A value; the picture, the tools and the vine file read it.
struct ansicht {
    // The view of start-up for a client of this size: zoom 1, the identity offset.
    void beimStart(int clientBreite, int clientHoehe);
    // The view of start-up for the client size as last measured, which opening a file starts from.
    void wieBeimStart();
    // The scale follows the paint box's height.
    void groesseAendern(int clientBreite, int clientHoehe);
    // New: the start-up offset, the scale of the current height.
    void neu();
    void hoch() { schieben(versatzY, 10 / massstab); }
    void runter() { schieben(versatzY, -(10 / massstab)); }
    void links() { schieben(versatzX, 10 / massstab); }
    void rechts() { schieben(versatzX, -(10 / massstab)); }
    // False, and nothing changes, when the scale would leave its range.
    bool groesser();
    bool kleiner();

    int bildschirmX(double x) const { return abschneiden((versatzX + x) * massstab + mitteX); }
    int bildschirmY(double y) const { return abschneiden((versatzY + y) * massstab + mitteY); }
    // The world point under a paint-box pixel, in whole units.
    punkt weltPunkt(int x, int y) const
    {
        return punkt{abschneiden((x - mitteX) / massstab - versatzX),
                     abschneiden((y - mitteY) / massstab - versatzY)};
    }

    double versatzX = 0.0;
    double versatzY = 0.0;
    double mitteX = 0.0;
    double mitteY = 0.0;
    double massstab = 0.0;
    int randLinks = 0;
    int randOben = 0;
    int fensterBreite = 0;
    int fensterHoehe = 0;
    int startBreite = 0;
    int startHoehe = 0;
    int paintBreite = 0;
    int paintHoehe = 0;
    double hoeheVorNull = 0.0; // mitteY before the paint box lost its height

private:
    // A pan that would run the offset out of the finite numbers (a foreign file's scale near
    // zero) does nothing: the view must stay one that a file can hold.
    static void schieben(double& versatz, double weg)
    {
        if (std::isfinite(versatz + weg))
            versatz = versatz + weg;
    }
    void paintBoxGroesse();
};

} // namespace taille
