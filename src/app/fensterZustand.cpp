#include "app/fensterZustand.h"

#include <cmath>

#include "model/speicherGrenze.h"

namespace taille {

namespace {

constexpr std::array<int, 15> blattXTafel{0, -2, -3, -2, -3, -3, -1, 0, 1, 3, 3, 2, 3, 2, 0};
constexpr std::array<int, 15> blattYTafel{0, -1, 0, 1, 2, 3, 3, 5, 3, 3, 2, 1, 0, -1, 0};
constexpr std::array<int, 9> beereXTafel{-2, 0, 2, -2, 0, 2, -1, 1, 0};
constexpr std::array<int, 9> beereYTafel{0, 0, 0, 1, 1, 1, 2, 2, 3};

// Keeps zooming from running the scale into overflow or to zero.
constexpr double massstabMax = 1000.0;
constexpr double massstabMin = 0.001;

// The same branch in a copied tree: the path of shoot indices from the root, followed in the copy.
bool pfadZu(const zweig& z, const zweig* ziel, std::vector<int>& pfad)
{
    if (&z == ziel)
        return true;
    for (int i = 0; i < augenFelderMax; ++i) {
        if (!z.triebe[i])
            continue;
        pfad.push_back(i);
        if (pfadZu(*z.triebe[i], ziel, pfad))
            return true;
        pfad.pop_back();
    }
    return false;
}

zweig* entsprechung(const zweig* ziel, const zweig* original, zweig* kopie)
{
    if (!ziel || !original || !kopie)
        return nullptr;
    std::vector<int> pfad;
    if (!pfadZu(*original, ziel, pfad))
        return nullptr;
    zweig* z = kopie;
    for (int i : pfad)
        z = z->triebe[i].get();
    return z;
}

zweig* imKlon(const zweig* ziel, const fensterZustand& original, const fensterZustand& kopie)
{
    if (!ziel)
        return nullptr;
    if (zweig* z = entsprechung(ziel, original.stock.get(), kopie.stock.get()))
        return z;
    return entsprechung(ziel, original.sicherung.get(), kopie.sicherung.get());
}

} // namespace

fensterZustand::fensterZustand() : speicherGrenze(speicherGrenzeErmitteln())
{
}

fensterZustand::fensterZustand(const fensterZustand& o)
    : blattX(o.blattX), blattY(o.blattY), monatText(o.monatText), modusText(o.modusText),
      beereX(o.beereX), beereY(o.beereY), blattPunkte(o.blattPunkte), draht(o.draht),
      stock(o.stock ? o.stock->abbild() : nullptr),
      sicherung(o.sicherung ? o.sicherung->abbild() : nullptr), sicherungMonat(o.sicherungMonat),
      zugZiel(o.zugZiel), drahtStart(o.drahtStart), trefferKnoten(o.trefferKnoten), monat(o.monat),
      mausX(o.mausX), mausY(o.mausY), klickX(o.klickX), klickY(o.klickY), versatzX(o.versatzX),
      versatzY(o.versatzY), mitteX(o.mitteX), mitteY(o.mitteY), massstab(o.massstab),
      gedrueckt(o.gedrueckt), modus(o.modus), startKruemmung(o.startKruemmung),
      startDaempfung(o.startDaempfung), augeMaxY(o.augeMaxY), augeMinY(o.augeMinY),
      randLinks(o.randLinks), fensterBreite(o.fensterBreite), startBreite(o.startBreite),
      startHoehe(o.startHoehe), randOben(o.randOben), fensterHoehe(o.fensterHoehe), satz(o.satz),
      zufallsFolge(o.zufallsFolge), cursorNummer(o.cursorNummer), bilder(o.bilder),
      speicherGrenze(o.speicherGrenze), paintBreite(o.paintBreite), paintHoehe(o.paintHoehe),
      hoeheVorNull(o.hoeheVorNull)
{
    aktiv = imKlon(o.aktiv, o, *this);
    treffer = imKlon(o.treffer, o, *this);
}

std::unique_ptr<fensterZustand> fensterZustand::klonen() const
{
    return std::unique_ptr<fensterZustand>(new fensterZustand(*this));
}

std::unique_ptr<zweig> fensterZustand::neuerStock()
{
    auto neu = zweig::Create(zufallsFolge, 30, pi - 0.1, 4.0, 0.1, 17, 1.0, true);
    neu->laenge = 4;
    neu->generation = 0;
    neu->formen();
    return neu;
}

void fensterZustand::paintBoxGroesse()
{
    paintBreite = fensterBreite - randLinks;
    paintHoehe = fensterHoehe - randOben;
}

// The view of start-up for the client size as last measured: the identity at zoom 1, which
// opening a file starts from too.
void fensterZustand::ansichtWieBeimStart()
{
    randLinks = 95;
    randOben = 16;
    versatzX = (randLinks - fensterBreite) / 2.0;
    versatzY = (randOben - fensterHoehe) / 2.0;
    mitteX = -versatzX;
    mitteY = -versatzY;
    paintBoxGroesse();
}

void fensterZustand::formCreate(int clientBreite, int clientHoehe)
{
    blattX = blattXTafel;
    blattY = blattYTafel;
    monatText = {"",         "autom ",   "hiver ",       "hiver ",       "hiver ",       "print.  ",
                 "print.  ", "print.  ", " \xE9t\xE9  ", " \xE9t\xE9  ", " \xE9t\xE9  ", "autom ",
                 "autom "};
    modusText = {"aucun ", "courbe", "couper   ", "pousser"};
    beereX = beereXTafel;
    beereY = beereYTafel;

    for (int i = 0; i < 3; ++i)
        draht[i] = 4.0 * i;

    stock = neuerStock();
    sicherung.reset();
    aktiv = stock.get();
    treffer = stock.get();

    gedrueckt = 0;
    modus = 0;
    massstab = 1.0;
    zugZiel = 4;
    monat = 5;

    fensterHoehe = clientHoehe;
    fensterBreite = clientBreite;
    startHoehe = fensterHoehe;
    startBreite = fensterBreite;
    ansichtWieBeimStart();
    cursorNummer = cursorStandard;
}

void fensterZustand::formResize(int clientBreite, int clientHoehe)
{
    randLinks = 95;
    randOben = 16;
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

void fensterZustand::neuClick()
{
    stock.reset();
    stock = neuerStock();
    aktiv = stock.get();
    treffer = stock.get();
    gedrueckt = 0;
    modus = 0;

    randLinks = 95;
    randOben = 16;
    mitteX = (fensterBreite - randLinks) / 2.0;
    mitteY = (fensterHoehe - randOben) / 2.0;
    versatzX = (randLinks - startBreite) / 2.0;
    versatzY = (randOben - startHoehe) / 2.0;
    const double neuerMassstab = std::abs(2 * mitteY / (startHoehe - randOben));
    if (std::isfinite(neuerMassstab) && neuerMassstab > 0.0)
        massstab = neuerMassstab;
    paintBoxGroesse();

    monat = 5;
    bildZeichnen();
}

void fensterZustand::hochClick()
{
    versatzY = versatzY + 10 / massstab;
    bildZeichnen();
}

void fensterZustand::runterClick()
{
    versatzY = versatzY - 10 / massstab;
    bildZeichnen();
}

void fensterZustand::linksClick()
{
    versatzX = versatzX + 10 / massstab;
    bildZeichnen();
}

void fensterZustand::rechtsClick()
{
    versatzX = versatzX - 10 / massstab;
    bildZeichnen();
}

void fensterZustand::grossClick()
{
    if (massstab * 1.2 > massstabMax)
        return;
    massstab = massstab * 1.2;
    bildZeichnen();
}

void fensterZustand::kleinClick()
{
    if (massstab / 1.2 < massstabMin)
        return;
    massstab = massstab / 1.2;
    bildZeichnen();
}

void fensterZustand::paintBox1Paint()
{
    bildZeichnen();
}

} // namespace taille
