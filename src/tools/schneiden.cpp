#include <array>
#include <new>

#include "model/speicherGrenze.h"
#include "model/zahlen.h"
#include "tools/werkzeuge.h"

namespace taille {

namespace {

const char* const meldungKeinSpeicher =
    "M\xC3\xA9moire insuffisante : la coupe n'a pas eu lieu. Enregistrez la vigne et taillez-la.";

// Secateurs by the sector of the turned direction, a quarter of π wide each.
constexpr std::array<int, 8> schnittCursor{32, 33, 34, 31, 32, 33, 35, 31};

} // namespace

std::string werkzeuge::schneidenDruck(const werkzeugBezug& b, int x, int y)
{
    const punkt welt = b.sicht.weltPunkt(x, y);
    zug.klickX = welt.x;
    zug.klickY = welt.y;
    angeklickt(b.r, *b.r.stock, zug.klickX, zug.klickY, 10000);
    // New, open and undo point treffer at the stock but keep the old node. When the
    // press found nothing closer, that node may lie beyond the new stock's tip, and
    // "cutting" there would lengthen it.
    if (b.r.trefferKnoten < 0 || b.r.trefferKnoten >= b.r.treffer->laenge)
        return {};
    std::string meldung = schneidenAm(b, *b.r.treffer, b.r.trefferKnoten);
    if (meldung.empty())
        zug.gedrueckt = 1;
    return meldung;
}

std::string werkzeuge::schneidenAm(const werkzeugBezug& b, zweig& ziel, int knoten, bool sichern)
{
    if (knoten < 0 || knoten >= ziel.laenge)
        return {};
    b.r.treffer = &ziel;
    b.r.trefferKnoten = knoten;
    if (!sichern) {
        b.r.aktiv->faerben();
        b.r.aktiv = b.r.treffer;
        return schnittMachen(b, ziel, knoten, false);
    }
    // The undo copy takes as much again as the vine; the old copy goes first. Refused before
    // anything changes, where the kernel would otherwise end the program without a word.
    const auto plaetze = zweigPlaetze(b.speicherGrenze);
    const auto frei =
        plaetze + static_cast<std::uint64_t>(b.r.sicherung ? b.r.sicherung->zweigAnzahl() : 0);
    const auto zweige = static_cast<std::uint64_t>(b.r.stock->zweigAnzahl());
    if (zweige > frei)
        return meldungKeinSpeicher;

    if (b.rest) {
        b.rest->ast = &ziel;
        b.rest->knoten = knoten;
        b.rest->astVorher.felderUebernehmen(ziel);
        b.rest->kopierteZweige = static_cast<long long>(zweige);
        b.rest->altAktiv = b.r.aktiv;
        b.rest->altFarbe = b.r.aktiv->farbe;
    }
    b.r.aktiv->faerben();
    if (b.rest)
        b.rest->neuFarbe = b.r.aktiv->farbe;
    b.r.aktiv = b.r.treffer;
    // The old undo copy goes first, as it always has, so the copy needs no more memory than
    // before; but a copy that fails half-way must never become the undo copy. Kept aside only
    // where the copy has room beside it all the same.
    if (b.rest && b.rest->sicherungAufheben && zweige <= plaetze) {
        b.rest->alteSicherung = std::move(b.r.sicherung);
        b.rest->sicherungBehalten = true;
    }
    if (b.rest && b.rest->sicherungLassen && b.r.sicherung)
        b.rest->sicherungLassen(std::move(b.r.sicherung));
    b.r.sicherung.reset();
    std::unique_ptr<zweig> kopie;
    try {
        b.r.stock->kopieren(b.r.zufallsFolge, kopie);
    } catch (const std::bad_alloc&) {
        return meldungKeinSpeicher;
    }
    b.r.sicherung = std::move(kopie);
    b.r.sicherungMonat = b.r.monat;
    if (b.rest) {
        // The shoots of the removed part are kept rather than destroyed.
        zweig& z = *b.r.aktiv;
        int bleibend = 0;
        for (int i = 0; i < b.r.trefferKnoten && bleibend < z.augenFelder; ++i)
            if (i == z.augenKnoten[bleibend])
                ++bleibend;
        for (int j = bleibend; j < z.augenFelder; ++j)
            b.rest->triebe[j] = std::move(z.triebe[j]);
    }
    return schnittMachen(b, *b.r.aktiv, b.r.trefferKnoten, true);
}

std::string werkzeuge::schnittMachen(const werkzeugBezug& b, zweig& z, int k, bool zeichnen)
{
    int bleibend = 0;
    for (int i = 0; i < k && bleibend < z.augenFelder; ++i)
        if (i == z.augenKnoten[bleibend])
            ++bleibend;
    b.r.rahmenVergessen();
    for (int j = bleibend; j < z.augenFelder; ++j)
        z.triebe[j].reset();
    z.augen = bleibend;
    if (!z.geschnitten)
        z.laengeVorSchnitt = z.laenge;
    z.laenge = k;
    z.geschnitten = true;
    z.formen();
    if (zeichnen)
        b.zeichnen();
    return {};
}

bool werkzeuge::schneidenZeiger(const werkzeugBezug& b, int x, int y)
{
    const punkt welt = b.sicht.weltPunkt(x, y);
    zug.klickX = welt.x;
    zug.klickY = welt.y;
    // Far from every node the last hit stays; the search only writes a hit it finds.
    zweig* letzterTreffer = b.r.treffer;
    const int letzterKnoten = b.r.trefferKnoten;
    b.r.treffer = nullptr;
    angeklickt(b.r, *b.r.stock, zug.klickX, zug.klickY, 1000);
    const bool getroffen = b.r.treffer != nullptr;
    if (!getroffen) {
        b.r.treffer = letzterTreffer;
        b.r.trefferKnoten = letzterKnoten;
    }
    const double d = b.r.treffer->basisRichtung + b.r.treffer->knotenWinkel[b.r.trefferKnoten];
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

void sicherungVergessen(rebe& r)
{
    // As a cut lets the older copy go: nothing points into it.
    r.sicherung.reset();
}

void rueckgaengig(rebe& r, std::uint64_t speicherGrenze)
{
    if (!r.sicherung)
        return;
    r.aktiv = nullptr;
    r.treffer = nullptr;
    r.rahmenVergessen();
    // No room for a copy: the undo copy itself becomes the vine; it is used up anyway. The copy
    // replaces the vine, whose room it may take.
    const auto frei =
        zweigPlaetze(speicherGrenze) + static_cast<std::uint64_t>(r.stock->zweigAnzahl());
    if (static_cast<std::uint64_t>(r.sicherung->zweigAnzahl()) > frei) {
        r.stock = std::move(r.sicherung);
    } else {
        try {
            r.sicherung->kopieren(r.zufallsFolge, r.stock);
        } catch (const std::bad_alloc&) {
            r.stock = std::move(r.sicherung);
        }
    }
    r.monat = r.sicherungMonat;
    r.sicherung.reset();
    r.aktiv = r.stock.get();
    r.treffer = r.stock.get();
}

} // namespace taille
