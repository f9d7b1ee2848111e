// Exercises and the sides of a comparison read from their files.
#include "klasse/klassenDateien.h"

#include <algorithm>
#include <sstream>

#include "app/sitzung.h"
#include "bilan/woerter.h"
#include "system/systemDatei.h"

namespace taille {

namespace {

// A lesson begins, after blank lines and comments, with its start; a vine file has records.
bool istLektion(const std::string& bytes)
{
    // A UTF-8 byte order mark is skipped. compare accepts fewer than three bytes, so an empty file
    // just falls through the loop.
    std::size_t k = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (k < bytes.size()) {
        // The last line may lack its '\n': min turns npos into the size, and k = ende + 1 then
        // ends the loop.
        const std::size_t ende = std::min(bytes.find('\n', k), bytes.size());
        const std::string_view zeile(bytes.data() + k, ende - k);
        const std::size_t anfang = zeile.find_first_not_of(" \t\r");
        // The first line with content decides. A bare "start" or a word like "starten" does not
        // count, and seiteLaden then opens the file as a vine.
        if (anfang != std::string_view::npos && zeile[anfang] != '#')
            return zeile.substr(anfang, 6) == "start " || zeile.substr(anfang, 6) == "start\t";
        k = ende + 1;
    }
    return false;
}

} // namespace

std::string dateiHolen(const std::string& pfad, std::uint64_t grenze, const char* was,
                       std::string& bytes)
{
    // The size is checked first, so a file that is too big is never read into memory. When no size
    // can be had, ganzeDateiLesen decides and gives the error number.
    std::uint64_t groesse = 0;
    if (regulaereDateiGroesse(pfad, groesse) && groesse > grenze)
        return std::string("Le fichier ") + inAnfuehrung(pfad) + " est trop grand pour " + was +
               ".";
    if (const int nummer = ganzeDateiLesen(pfad, bytes); nummer != keinFehler)
        return std::string("Impossible de lire ") + was + " " + inAnfuehrung(pfad) + " : " +
               systemFehler(nummer, false) + ".";
    return {};
}

std::vector<befehl> uebungsBefehle(const uebung& u, std::string& fehler)
{
    std::istringstream text(u.lektion);
    lektionGelesen lektion = lektionLesen(text);
    if (!lektion.fehler.empty()) {
        fehler = "La leçon de l'exercice « " + u.name + " » est illisible, ligne " +
                 std::to_string(lektion.fehlerZeile) + " : " +
                 lektionsFehlerFranzoesisch(lektion.fehler) + ".";
        return {};
    }
    // A member of a local is not moved by a plain return; without std::move the whole list would
    // be copied.
    return std::move(lektion.befehle);
}

uebungGefunden uebungDateiLesen(const std::string& pfad, std::uint64_t speicherGrenze)
{
    uebungGefunden g;
    std::string bytes;
    // bytes and the copy of the lesson that uebungLesen makes are in memory together; a file may
    // take a third of the limit, the same share as in seiteLaden.
    g.fehler = dateiHolen(pfad, speicherGrenze / 3, "l'exercice", bytes);
    if (!g.fehler.empty())
        return g;
    std::string name = uebungsName(pfad);
    // Another extension gives no exercise name, so the last part of the path serves whole:
    // "a/b.txt" becomes "b.txt".
    if (name.empty()) {
        const std::size_t schnitt = pfad.find_last_of('/');
        name = schnitt == std::string::npos ? pfad : pfad.substr(schnitt + 1);
    }
    uebungGelesen gelesen = uebungLesen(bytes, std::move(name));
    if (!gelesen.fehler.empty()) {
        g.fehler = "L'exercice " + inAnfuehrung(pfad) + " est illisible, ligne " +
                   std::to_string(gelesen.fehlerZeile) + " : " + gelesen.fehler + ".";
        return g;
    }
    g.u = std::move(gelesen.u);
    return g;
}

geladeneSeite seiteLaden(const std::string& pfad, int breite, int hoehe)
{
    geladeneSeite seite;
    auto zustand = std::make_unique<fensterZustand>();
    // sitz works on the object behind zustand, so the state must be started before its
    // speicherGrenze is used below and stays owned here until the end.
    sitzung sitz(*zustand);
    sitz.ausfuehren(befehlMit(befehlArt::start, breite, hoehe));
    sitz.ausfuehren(befehlMit(befehlArt::malen));
    std::string bytes;
    seite.fehler = dateiHolen(pfad, zustand->speicherGrenze / 3, "la vigne", bytes);
    if (!seite.fehler.empty())
        return seite;
    if (!istLektion(bytes)) {
        // bytes only served to tell the two kinds apart; the command gets the path.
        befehl oeffnen = befehlMit(befehlArt::laden);
        oeffnen.datei = pfad;
        seite.fehler = sitz.ausfuehren(oeffnen);
    } else {
        std::istringstream text(bytes);
        lektionGelesen lektion = lektionLesen(text);
        if (!lektion.fehler.empty()) {
            seite.fehler = "La leçon " + inAnfuehrung(pfad) + " est illisible, ligne " +
                           std::to_string(lektion.fehlerZeile) + " : " +
                           lektionsFehlerFranzoesisch(lektion.fehler) + ".";
            return seite;
        }
        // Every command runs, even after one has failed, but only the first message is kept.
        for (const befehl& b : lektion.befehle)
            if (std::string t = sitz.ausfuehren(b); seite.fehler.empty())
                seite.fehler = std::move(t);
    }
    // The state is handed over only without a message, so callers find either zustand or fehler
    // set.
    if (seite.fehler.empty())
        seite.zustand = std::move(zustand);
    return seite;
}

} // namespace taille
