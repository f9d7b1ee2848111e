#include <array>
#include <new>

#include "app/fensterZustand.h"
#include "model/winkel.h"

namespace taille {

namespace {

const char* const meldungKeinSpeicher =
    "M\xC3\xA9moire insuffisante : la coupe n'a pas eu lieu. Enregistrez la vigne et taillez-la.";

// Secateurs by the sector of the turned direction, a quarter of π wide each.
constexpr std::array<int, 8> schnittCursor{32, 33, 34, 31, 32, 33, 35, 31};

} // namespace

std::string fensterZustand::schneidenDruck(int x, int y)
{
    const punkt welt = weltPunkt(x, y);
    klickX = welt.x;
    klickY = welt.y;
    angeklickt(*stock, klickX, klickY, 10000);
    // New, open and undo point treffer at the stock but keep the old node. When the
    // press found nothing closer, that node may lie beyond the new stock's tip, and
    // "cutting" there would lengthen it.
    if (trefferKnoten < 0 || trefferKnoten >= treffer->laenge)
        return {};

    // The undo copy takes as much again as the vine; the old copy goes first. Refused before
    // anything changes, where the kernel would otherwise end the program without a word.
    const std::uint64_t frei =
        zweigeFrei() + static_cast<std::uint64_t>(sicherung ? sicherung->zweigAnzahl() : 0);
    if (static_cast<std::uint64_t>(stock->zweigAnzahl()) > frei)
        return meldungKeinSpeicher;

    aktiv->faerben();
    aktiv = treffer;
    // The old undo copy goes first, as it always has, so the copy needs no more memory than
    // before; but a copy that fails half-way must never become the undo copy.
    sicherung.reset();
    std::unique_ptr<zweig> kopie;
    try {
        stock->kopieren(zufallsFolge, kopie);
    } catch (const std::bad_alloc&) {
        return meldungKeinSpeicher;
    }
    sicherung = std::move(kopie);
    sicherungMonat = monat;

    zweig& z = *aktiv;
    const int k = trefferKnoten;
    int bleibend = 0;
    for (int i = 0; i < k && bleibend < z.augenFelder; ++i)
        if (i == z.augenKnoten[bleibend])
            ++bleibend;
    for (int j = bleibend; j < z.augenFelder; ++j)
        z.triebe[j].reset();
    z.augen = bleibend;
    if (!z.geschnitten)
        z.laengeVorSchnitt = z.laenge;
    z.laenge = k;
    z.geschnitten = true;
    z.formen();
    bildZeichnen();
    gedrueckt = 1;
    return {};
}

bool fensterZustand::schneidenZeiger(int x, int y)
{
    const punkt welt = weltPunkt(x, y);
    klickX = welt.x;
    klickY = welt.y;
    // Far from every node the last hit stays; the search only writes a hit it finds.
    zweig* letzterTreffer = treffer;
    const int letzterKnoten = trefferKnoten;
    treffer = nullptr;
    angeklickt(*stock, klickX, klickY, 1000);
    const bool getroffen = treffer != nullptr;
    if (!getroffen) {
        treffer = letzterTreffer;
        trefferKnoten = letzterKnoten;
    }
    const double d = treffer->basisRichtung + treffer->knotenWinkel[trefferKnoten];
    double a = 174.35839227423352 - d + 0.39269908169872414;
    a = umlaeufeAbziehen(a);
    // Below 0 only past 55.5π + π/8, after extreme bending; that and exactly 2π keep the cursor.
    if (!(a >= 0.0 && a < 2 * pi))
        return false;
    for (int sektor = 7; sektor >= 0; --sektor) {
        if (a >= sektor * pi / 4) {
            cursorNummer = schnittCursor[sektor];
            break;
        }
    }
    return getroffen;
}

void fensterZustand::rueckClick()
{
    if (!sicherung)
        return;
    aktiv = nullptr;
    treffer = nullptr;
    // No room for a copy: the undo copy itself becomes the vine; it is used up anyway.
    const std::uint64_t frei = zweigeFrei() + static_cast<std::uint64_t>(stock->zweigAnzahl());
    if (static_cast<std::uint64_t>(sicherung->zweigAnzahl()) > frei) {
        stock = std::move(sicherung);
    } else {
        try {
            sicherung->kopieren(zufallsFolge, stock);
        } catch (const std::bad_alloc&) {
            stock = std::move(sicherung);
        }
    }
    monat = sicherungMonat;
    sicherung.reset();
    aktiv = stock.get();
    treffer = stock.get();
    bildZeichnen();
}

} // namespace taille
