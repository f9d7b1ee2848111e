#include <algorithm>
#include <cmath>

#include "tools/werkzeuge.h"

namespace taille {

void werkzeuge::schneidenClick(rebe& r)
{
    modus = werkzeugModus::schneiden;
    r.aktiv->faerben();
}

void werkzeuge::biegenClick(rebe& r)
{
    modus = werkzeugModus::biegen;
    cursorNummer = cursorHand;
    zug.gedrueckt = 0;
    r.aktiv->faerben();
}

std::string werkzeuge::mausDruck(const werkzeugBezug& b, int x, int y)
{
    if (modus == werkzeugModus::biegen)
        biegenDruck(b, x, y);
    else if (modus == werkzeugModus::schneiden)
        return schneidenDruck(b, x, y);
    return {};
}

void werkzeuge::mausZug(const werkzeugBezug& b, int x, int y)
{
    if (modus == werkzeugModus::biegen)
        biegenZug(b, x, y);
    else if (modus == werkzeugModus::schneiden)
        schneidenZeiger(b, x, y);
}

void werkzeuge::mausZuege(const werkzeugBezug& b, const std::vector<punkt>& zuege)
{
    if (zuege.empty())
        return;
    const punkt& letzter = zuege.back();
    if (biegeZugLaeuft()) {
        // A drag reckons every move from the press alone. Only the picture may be older than
        // the last move, when that one does not draw: then it shows the last move that drew.
        if (!zugZeichnet(b.sicht, letzter)) {
            const auto zeichner =
                std::find_if(zuege.rbegin() + 1, zuege.rend(),
                             [&](const punkt& p) { return zugZeichnet(b.sicht, p); });
            if (zeichner != zuege.rend())
                biegenZug(b, zeichner->x, zeichner->y);
        }
        biegenZug(b, letzter.x, letzter.y);
    } else if (modus == werkzeugModus::schneiden) {
        // A hover that finds a node decides everything by itself; a miss keeps what the moves
        // before it found, so then they are all done in turn.
        zweig* vorherTreffer = b.r.treffer;
        const int vorherKnoten = b.r.trefferKnoten;
        const int vorherCursor = cursorNummer;
        if (schneidenZeiger(b, letzter.x, letzter.y) || zuege.size() == 1)
            return;
        b.r.treffer = vorherTreffer;
        b.r.trefferKnoten = vorherKnoten;
        cursorNummer = vorherCursor;
        for (const punkt& p : zuege)
            schneidenZeiger(b, p.x, p.y);
    }
}

void werkzeuge::mausLos(const werkzeugBezug& b)
{
    if (!biegeZugLaeuft())
        return;
    zug.gedrueckt = 0;
    zug.zugZiel = zugZielZweig;
    b.r.aktiv->faerben();
    b.zeichnen();
}

double angeklickt(rebe& r, zweig& z, int x, int y, double radius)
{
    const int knoten = std::min(z.laenge, knotenFelder);
    for (int i = 0; i < knoten; ++i) {
        const double dx = z.knotenX[i] - x;
        const double dy = z.knotenY[i] - y;
        const double d2 = dx * dx + dy * dy;
        // The radius is carried as a root and squared again for every node. The rounding
        // sometimes lets a shoot's base beat its bud node on the parent; lessons rely on
        // the same press picking the same branch, so it stays this way.
        if (radius * radius > d2) {
            radius = std::sqrt(d2);
            r.trefferKnoten = i;
            r.treffer = &z;
        }
    }
    const int knospen = std::min(z.augen, z.augenFelder);
    for (int j = 0; j < knospen; ++j) {
        if (z.augenKnoten[j] >= z.laenge)
            break;
        zweig* trieb = z.triebe[j].get();
        if (trieb && trieb->laenge > 0)
            radius = angeklickt(r, *trieb, x, y, radius);
    }
    return radius;
}

} // namespace taille
