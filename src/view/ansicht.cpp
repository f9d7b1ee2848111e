#include "view/ansicht.h"

#include <cmath>

namespace taille {

namespace {

// Keeps zooming from running the scale into overflow or to zero.
constexpr double massstabMax = 1000.0;
constexpr double massstabMin = 0.001;

constexpr int linkerRand = 95; // the buttons left of the paint box
constexpr int obererRand = 16; // the menu above it

} // namespace

void ansicht::paintBoxGroesse()
{
    paintBreite = fensterBreite - randLinks;
    paintHoehe = fensterHoehe - randOben;
}

void ansicht::wieBeimStart()
{
    randLinks = linkerRand;
    randOben = obererRand;
    versatzX = (randLinks - fensterBreite) / 2.0;
    versatzY = (randOben - fensterHoehe) / 2.0;
    mitteX = -versatzX;
    mitteY = -versatzY;
    paintBoxGroesse();
}

void ansicht::beimStart(int clientBreite, int clientHoehe)
{
    massstab = 1.0;
    fensterHoehe = clientHoehe;
    fensterBreite = clientBreite;
    startHoehe = fensterHoehe;
    startBreite = fensterBreite;
    wieBeimStart();
}

void ansicht::groesseAendern(int clientBreite, int clientHoehe)
{
    randLinks = linkerRand;
    randOben = obererRand;
    fensterHoehe = clientHoehe;
    fensterBreite = clientBreite;
    // A paint box without height has no scale to follow: it keeps the last one, and the next
    // height is compared with the one before. Keeping it and then following from the zero
    // height would multiply the scale with every pass, up to infinity.
    const double altMitteY = mitteY != 0.0 ? mitteY : hoeheVorNull;
    mitteX = (fensterBreite - randLinks) / 2.0;
    mitteY = (fensterHoehe - randOben) / 2.0;
    const double faktor = std::abs(mitteY / altMitteY);
    if (std::isfinite(faktor) && faktor > 0.0)
        massstab = massstab * faktor;
    if (mitteY == 0.0)
        hoeheVorNull = altMitteY;
    paintBoxGroesse();
}

void ansicht::neu()
{
    randLinks = linkerRand;
    randOben = obererRand;
    mitteX = (fensterBreite - randLinks) / 2.0;
    mitteY = (fensterHoehe - randOben) / 2.0;
    versatzX = (randLinks - startBreite) / 2.0;
    versatzY = (randOben - startHoehe) / 2.0;
    const double neuerMassstab = std::abs(2 * mitteY / (startHoehe - randOben));
    if (std::isfinite(neuerMassstab) && neuerMassstab > 0.0)
        massstab = neuerMassstab;
    paintBoxGroesse();
}

bool ansicht::groesser()
{
    if (massstab * 1.2 > massstabMax)
        return false;
    massstab = massstab * 1.2;
    return true;
}

bool ansicht::kleiner()
{
    if (massstab / 1.2 < massstabMin)
        return false;
    massstab = massstab / 1.2;
    return true;
}

} // namespace taille
