#include <cmath>

#include "app/fensterZustand.h"

namespace taille {

namespace {

constexpr int biegeFarbe = 9840680;
// Paint-box columns left of this hold the wire handles.
constexpr int drahtLeiste = 20;

} // namespace

void fensterZustand::biegenDruck(int x, int y)
{
    if (gedrueckt != 0)
        return;
    if (x >= drahtLeiste) {
        zugZiel = 4;
        const punkt welt = weltPunkt(x, y);
        klickX = welt.x;
        klickY = welt.y;
        angeklickt(*stock, klickX, klickY, 1000);
        aktiv->faerben();
        aktiv = treffer;
        startDaempfung = aktiv->daempfung;
        startKruemmung = aktiv->kruemmung;
        aktiv->farbe = biegeFarbe;
    } else {
        const punkt welt = weltPunkt(x, y);
        klickX = welt.x;
        klickY = welt.y;
        double bester = 10000;
        int index = 1;
        for (int i = 0; i < 3; ++i) {
            const double abstand = std::abs(draht[i] - klickY);
            if (abstand < bester) {
                bester = abstand;
                index = i;
            }
        }
        zugZiel = index;
        drahtStart = klickY;
        draht[index] = klickY;
    }
    bildZeichnen();
    gedrueckt = 1;
}

// Whether a move of the drag under way would draw the picture.
bool fensterZustand::zugZeichnet(const punkt& zug) const
{
    const punkt welt = weltPunkt(zug.x, zug.y);
    if (zugZiel != 4)
        return welt.y != drahtStart;
    return welt.x != klickX || welt.y != klickY;
}

void fensterZustand::biegenZug(int x, int y)
{
    if (gedrueckt != 1)
        return;
    const punkt welt = weltPunkt(x, y);
    mausX = welt.x;
    mausY = welt.y;
    if (zugZiel != 4) {
        draht[zugZiel] = mausY;
        if (mausY != drahtStart)
            bildZeichnen();
        gedrueckt = 1;
        return;
    }
    // Taken from the press values every time, so a drag back to the press point undoes itself.
    aktiv->kruemmung = (static_cast<double>(klickX) - mausX) / 200 + startKruemmung;
    double v = (static_cast<double>(klickY) - mausY) / 3 + startDaempfung;
    if (v < 0)
        v = 0;
    aktiv->daempfung = v;
    aktiv->formen();
    if (mausX != klickX || mausY != klickY)
        bildZeichnen();
}

} // namespace taille
