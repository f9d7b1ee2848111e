/*
 * Bends a branch or moves a wire while the mouse button is held. A press chooses the target by
 * where it falls and stores the press point and start values in zug; each move reckons from them,
 * and mausLos ends the drag. gedrueckt ties the steps together: a press counts only at 0, a move
 * only at 1.
 */
#include <cmath>

#include "model/farben.h"
#include "tools/werkzeuge.h"

namespace taille {

void werkzeuge::biegenDruck(const werkzeugBezug& b, int x, int y)
{
    if (zug.gedrueckt != 0)
        return;
    if (x >= drahtLeiste) {
        zug.zugZiel = zugZielZweig;
        const punkt welt = b.sicht.weltPunkt(x, y);
        zug.klickX = welt.x;
        zug.klickY = welt.y;
        // angeklickt writes only a hit it finds, so a press 1000 or more from every node it tests
        // bends the branch hit last.
        angeklickt(b.r, *b.r.stock, zug.klickX, zug.klickY, 1000);
        if (b.rest) {
            b.rest->ast = b.r.treffer;
            b.rest->astVorher.felderUebernehmen(*b.r.treffer);
            b.rest->altAktiv = b.r.aktiv;
            b.rest->altFarbe = b.r.aktiv->farbe;
        }
        // altFarbe is read before this colouring and neuFarbe after it; biegeFarbe goes on last,
        // since the branch hit may already be the active one.
        b.r.aktiv->faerben();
        if (b.rest)
            b.rest->neuFarbe = b.r.aktiv->farbe;
        b.r.aktiv = b.r.treffer;
        zug.startDaempfung = b.r.aktiv->daempfung;
        zug.startKruemmung = b.r.aktiv->kruemmung;
        b.r.aktiv->farbe = biegeFarbe;
    } else {
        const punkt welt = b.sicht.weltPunkt(x, y);
        zug.klickX = welt.x;
        zug.klickY = welt.y;
        // The nearest wire wins, on a tie the lower index. With wires at 100, 200 and 300, a press
        // at 180 lies 80, 20 and 120 away, which gives index 1.
        double bester = 10000;
        int index = 1;
        for (int i = 0; i < 3; ++i) {
            const double abstand = std::abs(b.draht[i] - zug.klickY);
            if (abstand < bester) {
                bester = abstand;
                index = i;
            }
        }
        zug.zugZiel = index;
        zug.drahtStart = zug.klickY;
        // The release colours the active branch by its age.
        if (b.rest) {
            b.rest->ast = b.r.aktiv;
            b.rest->astVorher.felderUebernehmen(*b.r.aktiv);
            b.rest->altAktiv = b.r.aktiv;
            b.rest->altFarbe = b.rest->neuFarbe = b.r.aktiv->farbe;
        }
        b.draht[index] = zug.klickY;
    }
    b.zeichnen();
    zug.gedrueckt = 1;
}

// Whether a move of the drag under way would draw the picture.
bool werkzeuge::zugZeichnet(const ansicht& sicht, const punkt& p) const
{
    const punkt welt = sicht.weltPunkt(p.x, p.y);
    if (zug.zugZiel != zugZielZweig)
        return welt.y != zug.drahtStart;
    return welt.x != zug.klickX || welt.y != zug.klickY;
}

void werkzeuge::biegenZug(const werkzeugBezug& b, int x, int y)
{
    if (zug.gedrueckt != 1)
        return;
    const punkt welt = b.sicht.weltPunkt(x, y);
    zug.mausX = welt.x;
    zug.mausY = welt.y;
    if (zug.zugZiel != zugZielZweig) {
        b.draht[zug.zugZiel] = zug.mausY;
        if (zug.mausY != zug.drahtStart)
            b.zeichnen();
        zug.gedrueckt = 1;
        return;
    }
    b.r.rahmenVergessen();
    // Taken from the press values every time, so a drag back to the press point undoes itself.
    b.r.aktiv->kruemmung = (static_cast<double>(zug.klickX) - zug.mausX) / 200 + zug.startKruemmung;
    // With mausY 30 larger than klickY and a startDaempfung of 4, this is -30 / 3 + 4 = -6, which
    // is held at 0.
    double v = (static_cast<double>(zug.klickY) - zug.mausY) / 3 + zug.startDaempfung;
    if (v < 0)
        v = 0;
    b.r.aktiv->daempfung = v;
    b.r.aktiv->formen();
    // zugZeichnet must keep to this same test, as mausZuege picks by it the moves it may skip.
    if (zug.mausX != zug.klickX || zug.mausY != zug.klickY)
        b.zeichnen();
}

} // namespace taille
