/*
 * Turns an exercise into text and back, and collects the exercises of a folder. The text is a
 * block of keyword lines closed by "lecon"; what follows that line is the lesson, which is carried
 * along unparsed. Reading goes line by line and stops at the first fault with its line number. The
 * folder listing picks files by extension, reads each through the same parser and sorts them by
 * name and then by rank, so one bad file does not stop the others.
 */
#include "klasse/uebung.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "system/systemDatei.h"

namespace taille {

namespace {

// It begins with '#', so uebungLesen passes over it as a comment; the line "exercice" is what
// identifies the file.
const char* const kopfZeile = "# Exercice de taille";

// An exercise is a few lines and a lesson of a few years: anything far bigger is no exercise.
constexpr std::uint64_t uebungGroesseMax = 64ull * 1024 * 1024;

// Trailing blanks go as well as the CR of a Windows line end, so "lecon \r" still equals "lecon".
std::string_view ohneZeilenende(std::string_view zeile)
{
    while (!zeile.empty() && (zeile.back() == '\r' || zeile.back() == ' ' || zeile.back() == '\t'))
        zeile.remove_suffix(1);
    return zeile;
}

bool hatSteuerzeichen(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, a signed char would make the bytes of "é" negative, hence below 0x20,
        // and accented text would be refused. A tab counts as a control character too.
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

} // namespace

// u.system must not be null, and titel must be a single line, since a line break in it would start
// a new keyword line.
std::string uebungText(const uebung& u)
{
    std::string text = std::string(kopfZeile) + " : " + u.titel + "\nexercice\ntitre " + u.titel +
                       "\nsysteme " + u.system->kennung + "\n";
    // Rank 0 is left out because uebungLesen accepts only 1 to uebungRangMax; without the line,
    // rang keeps its default of 0.
    if (u.rang > 0)
        text += "rang " + std::to_string(u.rang) + "\n";
    std::string_view rest = u.aufgabe;
    // Each line of the statement gets its own keyword: "A\nB" becomes "enonce A" and "enonce B".
    // An empty statement writes none.
    while (!rest.empty()) {
        const std::size_t ende = rest.find('\n');
        text += "enonce ";
        text += rest.substr(0, ende);
        text += '\n';
        rest = ende == std::string_view::npos ? std::string_view() : rest.substr(ende + 1);
    }
    text += "lecon\n";
    text += u.lektion;
    return text;
}

uebungGelesen uebungLesen(std::string_view text, std::string name)
{
    uebungGelesen g;
    g.u.name = std::move(name);
    // The default system is cleared so that a file without a "systeme" line can be told from one
    // that names it.
    g.u.system = nullptr;
    // Returns a copy of g as filled so far. Its u may be half read, with a null system, so callers
    // must look at fehler before using it.
    const auto fehler = [&g](long long zeile, std::string was) {
        g.fehlerZeile = zeile;
        g.fehler = std::move(was);
        return g;
    };
    // A byte order mark, as editors on Windows write it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    long long nummer = 0;
    bool kopf = false;
    bool titel = false;
    while (!text.empty()) {
        const std::size_t ende = text.find('\n');
        const std::string_view zeile = ohneZeilenende(text.substr(0, ende));
        // text moves past the line before the line is handled; when "lecon" is met it therefore
        // already holds exactly the lesson.
        text = ende == std::string_view::npos ? std::string_view() : text.substr(ende + 1);
        // Blank lines and comments count too, so the number matches what an editor shows.
        ++nummer;
        if (zeile.empty() || zeile.front() == '#')
            continue;
        // Only the first space separates: "titre Guyot simple" gives "titre" and "Guyot simple".
        const std::size_t luecke = zeile.find(' ');
        const std::string_view wort = zeile.substr(0, luecke);
        const std::string_view wert =
            luecke == std::string_view::npos ? std::string_view() : zeile.substr(luecke + 1);
        if (!kopf) {
            if (zeile != "exercice")
                return fehler(nummer, "ce n'est pas un exercice (il commence par « exercice »)");
            kopf = true;
            continue;
        }
        if (hatSteuerzeichen(wert))
            return fehler(nummer, "caractère de contrôle dans le texte");
        if (wort == "titre") {
            if (wert.empty())
                return fehler(nummer, "le titre est vide");
            g.u.titel = wert;
            titel = true;
        } else if (wort == "systeme") {
            g.u.system = regelMitKennung(wert);
            if (!g.u.system)
                return fehler(nummer,
                              "système de conduite inconnu : « " + std::string(wert) + " »");
        } else if (wort == "rang") {
            // from_chars reports overflow in ec and stops at the first foreign character, so ptr
            // must reach the end: "12a", "+5" and an empty value are refused, as are 0 and 1000.
            const auto r = std::from_chars(wert.data(), wert.data() + wert.size(), g.u.rang);
            if (r.ec != std::errc() || r.ptr != wert.data() + wert.size() || g.u.rang < 1 ||
                g.u.rang > uebungRangMax)
                return fehler(nummer, "le rang doit être un nombre de 1 à " +
                                          std::to_string(uebungRangMax) + " : « " +
                                          std::string(wert) + " »");
        } else if (wort == "enonce") {
            // The separator comes only once there is text: "A", an empty line and "B" join to
            // "A\n\nB".
            if (!g.u.aufgabe.empty())
                g.u.aufgabe += '\n';
            g.u.aufgabe += wert;
        } else if (zeile == "lecon") {
            // Header lines may come in any order, so whether the required ones were there can only
            // be checked here.
            if (!titel)
                return fehler(nummer, "l'exercice n'a pas de titre");
            if (!g.u.system)
                return fehler(nummer, "l'exercice ne dit pas son système de conduite");
            g.u.lektion = text;
            return g;
        } else {
            return fehler(nummer, "ligne inconnue : « " + std::string(wort) + " »");
        }
    }
    return fehler(nummer + 1, kopf ? "l'exercice n'a pas de leçon (ligne « lecon »)"
                                   : "ce n'est pas un exercice (il commence par « exercice »)");
}

std::string uebungsName(const std::string& pfad)
{
    // extension includes the dot: "guyot.exercice" gives "guyot". A file called just ".exercice"
    // has no extension by the rules of std::filesystem and gives an empty name.
    const std::filesystem::path p(pfad);
    if (p.extension() != "." + std::string(uebungEndung))
        return {};
    return p.stem().string();
}

std::vector<uebung> uebungenImOrdner(const std::string& ordner, std::string* fehler)
{
    std::vector<std::string> pfade;
    std::error_code ec;
    // With ec the iterator does not throw; a folder that cannot be opened gives an empty list.
    for (std::filesystem::directory_iterator it(ordner, ec), ende; !ec && it != ende;
         it.increment(ec)) {
        const std::string pfad = it->path().string();
        if (!uebungsName(pfad).empty())
            pfade.push_back(pfad);
    }
    // A directory is listed in no fixed order. The stable sort by rank below relies on this order
    // for equal ranks.
    std::sort(pfade.begin(), pfade.end());
    std::vector<uebung> liste;
    for (const std::string& pfad : pfade) {
        std::uint64_t groesse = 0;
        std::string bytes;
        // Stands unless a regular file is found; a folder with the right extension is thus
        // reported, not read.
        int nummer = keineDatei;
        if (regulaereDateiGroesse(pfad, groesse))
            nummer = groesse > uebungGroesseMax ? EFBIG : ganzeDateiLesen(pfad, bytes);
        if (nummer != keinFehler) {
            if (fehler)
                *fehler += "Impossible de lire l'exercice " + inAnfuehrung(pfad) + " : " +
                           systemFehler(nummer, false) + ".\n";
            continue;
        }
        uebungGelesen g = uebungLesen(bytes, uebungsName(pfad));
        if (!g.fehler.empty()) {
            if (fehler)
                *fehler += "L'exercice " + inAnfuehrung(pfad) + " est illisible, ligne " +
                           std::to_string(g.fehlerZeile) + " : " + g.fehler + ".\n";
            continue;
        }
        liste.push_back(std::move(g.u));
    }
    // Those without a rank keep the order of their names, after the ranked ones.
    std::stable_sort(liste.begin(), liste.end(), [](const uebung& a, const uebung& b) {
        // Without a rank the value is 1000, one beyond the largest allowed, so those exercises go
        // last.
        const int ra = a.rang > 0 ? a.rang : uebungRangMax + 1;
        const int rb = b.rang > 0 ? b.rang : uebungRangMax + 1;
        return ra < rb;
    });
    return liste;
}

} // namespace taille
