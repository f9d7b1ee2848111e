#include <algorithm>
#include <cmath>

#include "app/fensterZustand.h"

namespace taille {

void fensterZustand::schneidenClick()
{
    modus = 2;
    aktiv->faerben();
}

void fensterZustand::biegenClick()
{
    modus = 1;
    cursorNummer = cursorHand;
    gedrueckt = 0;
    aktiv->faerben();
}

std::string fensterZustand::paintBox1MouseDown(int x, int y)
{
    switch (modus) {
    case 1:
        biegenDruck(x, y);
        break;
    case 2:
        return schneidenDruck(x, y);
    case 3:
        return wachsenSchritt();
    default:
        break;
    }
    return {};
}

void fensterZustand::paintBox1MouseMove(int x, int y)
{
    if (modus == 1)
        biegenZug(x, y);
    else if (modus == 2)
        schneidenZeiger(x, y);
}

void fensterZustand::paintBox1MouseMoves(const std::vector<punkt>& zuege)
{
    if (zuege.empty())
        return;
    const punkt& letzter = zuege.back();
    if (modus == 1 && gedrueckt == 1) {
        // A drag reckons every move from the press alone. Only the picture may be older than
        // the last move, when that one does not draw: then it shows the last move that drew.
        if (!zugZeichnet(letzter)) {
            const auto zeichner =
                std::find_if(zuege.rbegin() + 1, zuege.rend(),
                             [this](const punkt& zug) { return zugZeichnet(zug); });
            if (zeichner != zuege.rend())
                biegenZug(zeichner->x, zeichner->y);
        }
        biegenZug(letzter.x, letzter.y);
    } else if (modus == 2) {
        // A hover that finds a node decides everything by itself; a miss keeps what the moves
        // before it found, so then they are all done in turn.
        zweig* vorherTreffer = treffer;
        const int vorherKnoten = trefferKnoten;
        const int vorherCursor = cursorNummer;
        if (schneidenZeiger(letzter.x, letzter.y) || zuege.size() == 1)
            return;
        treffer = vorherTreffer;
        trefferKnoten = vorherKnoten;
        cursorNummer = vorherCursor;
        for (const punkt& zug : zuege)
            schneidenZeiger(zug.x, zug.y);
    }
}

void fensterZustand::paintBox1MouseUp(int, int)
{
    if (modus != 1 || gedrueckt != 1)
        return;
    gedrueckt = 0;
    zugZiel = 4;
    aktiv->faerben();
    bildZeichnen();
}

punkt fensterZustand::weltPunkt(int x, int y) const
{
    punkt p;
    p.x = abschneiden((x - mitteX) / massstab - versatzX);
    p.y = abschneiden((y - mitteY) / massstab - versatzY);
    return p;
}

double fensterZustand::angeklickt(zweig& z, int x, int y, double radius)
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
            trefferKnoten = i;
            treffer = &z;
        }
    }
    const int knospen = std::min(z.augen, z.augenFelder);
    for (int j = 0; j < knospen; ++j) {
        if (z.augenKnoten[j] >= z.laenge)
            break;
        zweig* trieb = z.triebe[j].get();
        if (trieb && trieb->laenge > 0)
            radius = angeklickt(*trieb, x, y, radius);
    }
    return radius;
}

} // namespace taille
