/*
 * Holds two constant tables, one describing the commands and one the menu entries, and gives read
 * access to them. A script word, the argument form, the way a lesson writes a command and its
 * traits stand together in one row, so code such as befehlAnwenden asks the row instead of listing
 * commands itself. Lookup is by position: the enum value is the row number. That is why both
 * tables are checked for order while compiling, and why a new enum value and its row must go in at
 * the same place.
 */
#include "app/befehlsTafel.h"

#include <string>

#include "app/fensterZustand.h"

namespace taille {

namespace {

using A = argumentForm;
using L = lektionsForm;
using K = aktionsArt;

// Columns of traits, in the order of befehlsEintrag: view only, the driver's own, file,
// background, new vine, history move, from the window; then what a busy front says of it.
constexpr befehlsEintrag tafel[] = {
    // clang-format off
    {befehlArt::wachsen, "grow", "", A::anzahl, "grow [N]", L::mehrfach, K::immer,
     false, false, false, true, false, false, false, ""},
    {befehlArt::schneiden, "cut-tool", "", A::keine, "cut-tool", L::einfach, K::keine,
     false, false, false, false, false, false, false, ""},
    {befehlArt::biegen, "bend-tool", "", A::keine, "bend-tool", L::einfach, K::keine,
     false, false, false, false, false, false, false, ""},
    {befehlArt::druecken, "press", "", A::punkt, "press X Y", L::zahlen, K::bedingt,
     false, false, false, false, false, false, false, ""},
    {befehlArt::bewegen, "move", "", A::punkt, "move X Y", L::zahlen, K::keine,
     false, false, false, false, false, false, true, ""},
    {befehlArt::loslassen, "release", "", A::punkt, "release X Y", L::zahlen, K::keine,
     false, false, false, false, false, false, false, ""},
    {befehlArt::rueck, "undo", "", A::keine, "undo", L::einfach, K::bedingt,
     false, false, false, false, false, false, false, ""},
    {befehlArt::neu, "new", "", A::keine, "new", L::einfach, K::immer,
     false, false, false, false, true, false, false, ""},
    {befehlArt::hoch, "pan", "up", A::richtung, "pan up|down|left|right", L::einfach, K::keine,
     true, false, false, false, false, false, false, ""},
    {befehlArt::runter, "pan", "down", A::richtung, "pan up|down|left|right", L::einfach, K::keine,
     true, false, false, false, false, false, false, ""},
    {befehlArt::links, "pan", "left", A::richtung, "pan up|down|left|right", L::einfach, K::keine,
     true, false, false, false, false, false, false, ""},
    {befehlArt::rechts, "pan", "right", A::richtung, "pan up|down|left|right", L::einfach, K::keine,
     true, false, false, false, false, false, false, ""},
    {befehlArt::gross, "zoom", "in", A::zoom, "zoom in|out", L::einfach, K::keine,
     true, false, false, false, false, false, false, ""},
    {befehlArt::klein, "zoom", "out", A::zoom, "zoom in|out", L::einfach, K::keine,
     true, false, false, false, false, false, false, ""},
    // The session keeps it as the resize and the repaint it is.
    {befehlArt::groesse, "resize", "", A::groesse, "resize W H", L::keine, K::keine,
     false, false, false, false, false, false, false, ""},
    // The session keeps a save as what it does to the record buffer, an open with the bytes.
    {befehlArt::speichern, "save", "", A::datei, "save FILE", L::keine, K::keine,
     false, false, true, true, false, false, false, "Enregistrement de la vigne\xE2\x80\xA6"},
    {befehlArt::laden, "open", "", A::datei, "open FILE", L::keine, K::keine,
     false, false, true, true, true, false, false, "Ouverture de la vigne\xE2\x80\xA6"},
    {befehlArt::png, "png", "", A::datei, "png FILE", L::keine, K::keine,
     false, true, true, false, false, false, false, ""},
    {befehlArt::ppm, "ppm", "", A::datei, "ppm FILE", L::keine, K::keine,
     false, true, true, false, false, false, false, ""},
    {befehlArt::protokoll, "trace", "", A::datei, "trace FILE", L::keine, K::keine,
     false, true, true, false, false, false, false, ""},
    {befehlArt::vorschauPng, "preview-png", "", A::datei, "preview-png FILE", L::keine, K::keine,
     false, true, true, false, false, false, false, ""},
    {befehlArt::vorschauProtokoll, "preview-trace", "", A::datei, "preview-trace FILE", L::keine,
     K::keine, false, true, true, false, false, false, false, ""},
    {befehlArt::bericht, "report", "", A::datei, "report FILE", L::keine, K::keine,
     false, true, true, false, false, false, false, ""},
    {befehlArt::erziehungWahl, "system", "", A::wort,
     "system guyot-simple|guyot-double|royat|gobelet", L::keine, K::keine,
     false, true, false, false, false, false, false, ""},
    {befehlArt::horizontWahl, "horizon", "", A::wort, "horizon spring|harvest|year|two-years",
     L::keine, K::keine, false, true, false, false, false, false, false, ""},
    {befehlArt::start, "start", "", A::groesse, "start W H", L::zahlen, K::keine,
     false, false, false, false, true, false, false, ""},
    {befehlArt::malen, "paint", "", A::anzahl, "paint [N]", L::mehrfach, K::keine,
     true, false, false, false, false, false, true, ""},
    {befehlArt::groesseOhneMalen, "resize-only", "", A::groesse, "resize-only W H", L::groesse,
     K::keine, true, false, false, false, false, false, true, ""},
    {befehlArt::speichernOhneDatei, "save-nofile", "", A::keine, "save-nofile", L::einfach,
     K::keine, false, false, false, false, false, false, false, ""},
    {befehlArt::ladenAusText, "open-bytes", "", A::name, "open-bytes NAME", L::daten, K::immer,
     false, false, false, true, true, false, false, "Ouverture de la vigne\xE2\x80\xA6"},
    {befehlArt::datenTeil, "data", "", A::daten, "data BASE64", L::keine, K::keine,
     false, true, false, false, false, false, false, ""},
    {befehlArt::verlaufZurueck, "history-back", "", A::anzahl, "history-back [N]", L::zahl,
     K::keine, false, false, false, true, false, true, false, "Reconstitution de la vigne\xE2\x80\xA6"},
    {befehlArt::verlaufVor, "history-forward", "", A::anzahl, "history-forward [N]", L::zahl,
     K::keine, false, false, false, true, false, true, false, "Reconstitution de la vigne\xE2\x80\xA6"},
    {befehlArt::verlaufGehen, "history-go", "", A::stelle, "history-go N", L::zahl, K::keine,
     false, false, false, true, false, true, false, "Reconstitution de la vigne\xE2\x80\xA6"},
    {befehlArt::lektionSpeichern, "lesson-save", "", A::datei, "lesson-save FILE", L::keine,
     K::keine, false, true, true, false, false, false, false, ""},
    {befehlArt::einpassen, "fit", "", A::keine, "fit", L::einfach, K::keine,
     true, false, false, false, false, false, false, ""},
    {befehlArt::schnitteAnwenden, "apply-pruning", "", A::plan, "apply-pruning PLAN", L::plan,
     K::immer, false, false, false, true, false, false, false, "Taille de la vigne\xE2\x80\xA6"},
    // The figures of the check change no vine, but a lesson replays them.
    {befehlArt::regelSetzen, "rules", "", A::regel, "rules KEY VALUE", L::regel, K::keine,
     false, true, false, false, false, false, false, ""},
    {befehlArt::vorschlagDatei, "propose", "", A::datei, "propose FILE", L::keine, K::keine,
     false, true, true, false, false, false, false, ""},
    // The driver works the proposal out and hands the session its plan.
    {befehlArt::vorschlagAnwenden, "propose-apply", "", A::keine, "propose-apply", L::keine,
     K::keine, false, true, false, false, false, false, false, ""},
    // The driver sets the system and replays the exercise's lesson itself.
    {befehlArt::uebungStarten, "exercise", "", A::name, "exercise NAME", L::keine, K::keine,
     false, true, true, false, false, false, false, ""},
    {befehlArt::vergleichen, "compare", "", A::dreiDateien, "compare FILE1 FILE2 OUT", L::keine,
     K::keine, false, true, true, false, false, false, false, ""},
    // A teacher's notes change no vine, but a lesson keeps them at their step.
    {befehlArt::schrittName, "step-name", "", A::name, "step-name TEXT", L::text, K::keine,
     false, true, false, false, false, false, false, ""},
    {befehlArt::schrittKommentar, "step-comment", "", A::name, "step-comment TEXT", L::text,
     K::keine, false, true, false, false, false, false, false, ""},
    {befehlArt::schrittFrage, "step-question", "", A::name, "step-question TEXT", L::text,
     K::keine, false, true, false, false, false, false, false, ""},
    {befehlArt::sicherungVergessen, "forget-undo", "", A::keine, "forget-undo", L::einfach,
     K::keine, false, false, false, false, false, false, false, ""},
    // clang-format on
};

// Runs while compiling and proves that row k describes the command with value k, which befehlsInfo
// relies on. For example befehlArt::hoch has the value 8, so the row "pan up" must be the ninth.
// Rows that share a script word, like the four of "pan", are told apart by their art and their
// second word, so the word alone could not serve as the index.
constexpr bool inOrdnung()
{
    // A swapped, doubled or forgotten row shows up at the first place where value and position
    // part. The size comes from the rows themselves, so rows missing at the end pass this loop
    // unnoticed.
    for (std::size_t k = 0; k < std::size(tafel); ++k)
        if (static_cast<std::size_t>(tafel[k].art) != k)
            return false;
    // Closes that gap by tying the number of rows to the last command. Whoever appends a command
    // after sicherungVergessen must name the new last one here; a row added without that change
    // makes the sizes differ and stops the build.
    return static_cast<std::size_t>(befehlArt::sicherungVergessen) + 1 == std::size(tafel);
}
// This needs the table to stay constexpr: a row whose contents are only known at run time could
// not be checked here.
static_assert(inOrdnung(), "one row per command, in the order of befehlArt");

using M = menueArt;
using P = menuePunkt;

// The heads of the menus, in the order in which menueKoepfe hands them out; no check ties that
// order to menueArt. The ampersand stands before the mnemonic letter, as in Qt menu texts.
// Accented letters are written as UTF-8 bytes, and a hex escape swallows every hex digit that
// follows it: "\xC3\xA9&dition" is fine because the ampersand ends the escape, but before a letter
// from a to f the literal has to be split, as some texts in the next table are. Entries under
// M::keins have no head here.
constexpr menueKopf koepfe[] = {
    {M::datei, "Datei1", "&fich."},   {M::edition, "Edition1", "\xC3\xA9&dition"},
    {M::ansicht, "Ansicht1", "&vue"}, {M::klasse, "Klasse1", "e&xercices"},
    {M::bilan, "Bilan1", "&bilan"},   {M::hilfe, "Hilfe1", "&aide "},
};

// Columns after the keys: a separator before it, ticked on and off, a key of the whole window.
constexpr menueEintrag menues[] = {
    // clang-format off
    {P::oeffnen, "laden1", M::datei, "&ouvr.", "Ctrl+O", false, false, false},
    {P::enregistrer, "enregistrer1", M::datei, "e&nregistrer", "Ctrl+S", false, false, false},
    // Always asks for a name, as "save as" does elsewhere.
    {P::enregistrerSous, "speichern1", M::datei, "&enreg.   ", "Ctrl+Shift+S", false, false, false},
    {P::leconOuvrir, "leconOeffnen1", M::datei, "ouvrir une &le\xC3\xA7on\xE2\x80\xA6", "",
     true, false, false},
    {P::leconEnregistrer, "leconSpeichern1", M::datei,
     "enre&gistrer la le\xC3\xA7on\xE2\x80\xA6", "", false, false, false},
    {P::exporter, "exporter1", M::datei, "e&xporter l'image\xE2\x80\xA6", "", true, false, false},
    {P::imprimer, "imprimer1", M::datei, "&imprimer\xE2\x80\xA6", "Ctrl+P", false, false, false},
    {P::fin, "ende1", M::datei, "&fin ", "Ctrl+Q", true, false, false},
    {P::annuler, "annuler1", M::edition, "&annuler", "Ctrl+Z", false, false, true},
    {P::retablir, "retablir1", M::edition, "&r\xC3\xA9tablir", "Ctrl+Y; Ctrl+Shift+Z", false,
     false, true},
    {P::historique, "historique1", M::edition, "&historique\xE2\x80\xA6", "", true, false, false},
    {P::ajuster, "ajuster1", M::ansicht, "a&juster", "Ctrl+0", false, false, false},
    {P::agrandir, "agrandir1", M::ansicht, "a&grandir", "+; Num++; Ctrl++; =", true, false, false},
    {P::reduire, "reduire1", M::ansicht, "&r\xC3\xA9" "duire", "-; Num+-; Ctrl+-", false, false,
     false},
    {P::haut, "haut1", M::ansicht, "vers le &haut", "Up; Num+Up", true, false, false},
    {P::bas, "bas1", M::ansicht, "vers le &bas", "Down; Num+Down", false, false, false},
    {P::gauche, "gauche1", M::ansicht, "vers la g&auche", "Left; Num+Left", false, false, false},
    {P::droite, "droite1", M::ansicht, "vers la &droite", "Right; Num+Right", false, false, false},
    // In a browser, its own full screen (F11) and zoom are the presentation.
    {P::praesentation, "praesentationAktion", M::ansicht, "mode &pr\xC3\xA9sentation", "F11",
     true, true, true, true},
    {P::panneaux, "panneauxAktion", M::ansicht, "masquer ou montrer les pa&nneaux", "F9", false,
     false, true},
    // After the exercises of the program, which a front lists itself.
    {P::uebungOeffnen, "uebungOeffnen1", M::klasse, "&ouvrir un exercice\xE2\x80\xA6", "", true,
     false, false},
    {P::uebungSpeichern, "uebungSpeichern1", M::klasse,
     "&enregistrer comme exercice\xE2\x80\xA6", "", false, false, false},
    {P::aufgabe, "aufgabe1", M::klasse, "\xC3\xA9&nonc\xC3\xA9 de l'exercice", "", false, false,
     false},
    {P::fiche, "fiche1", M::klasse, "&fiche\xE2\x80\xA6", "", true, false, false},
    {P::ficheDrucken, "ficheDrucken1", M::klasse, "im&primer la fiche\xE2\x80\xA6", "", false,
     false, false},
    {P::vergleichen, "vergleichen1", M::klasse, "&comparer\xE2\x80\xA6", "", false, false, false},
    {P::vorschau, "vorschauAktion", M::bilan, "l'an &prochain", "", false, true, false},
    {P::bilan, "bilanAktion", M::bilan, "&bilan", "", false, true, false},
    {P::marken, "markenAktion", M::bilan, "&marquer la taille dans l'image", "", false, true,
     false},
    {P::vorschlag, "vorschlagAktion", M::bilan, "montrer la &taille propos\xC3\xA9" "e", "", true,
     true, false},
    {P::vorschlagAnwenden, "anwendenAktion", M::bilan, "&appliquer la taille propos\xC3\xA9" "e",
     "", false, false, false},
    {P::regeln, "regelnAktion", M::bilan, "&r\xC3\xA9glages de la taille\xE2\x80\xA6", "", false,
     false, false},
    {P::anleitung, "Anleitung1", M::hilfe, "&manual   ", "F1", false, false, false},
    // A browser opens a window of its own on Ctrl+N.
    {P::nouvelleVigne, "nouvelle1", M::keins, "nouvelle vigne", "Ctrl+N", false, false, true,
     false, "Alt+N"},
    {P::praesentationVerlassen, "verlassenAktion", M::keins,
     "quitter la pr\xC3\xA9sentation", "Esc", false, false, true, true},
    // clang-format on
};

// The same proof for the menu rows, on which menueInfo relies. The order follows menuePunkt and
// not the menus: an entry that belongs to no menu, such as the one for a new vine, still needs its
// row at its own number.
constexpr bool menueInOrdnung()
{
    // Moving an entry within its menu therefore means moving its enum value as well; changing the
    // row alone fails here.
    for (std::size_t k = 0; k < std::size(menues); ++k)
        if (static_cast<std::size_t>(menues[k].punkt) != k)
            return false;
    // The last entry has to be named here, since the loop only sees rows that exist. An entry
    // appended behind praesentationVerlassen takes over this place.
    return static_cast<std::size_t>(menuePunkt::praesentationVerlassen) + 1 == std::size(menues);
}
static_assert(menueInOrdnung(), "one row per menu entry, in the order of menuePunkt");

} // namespace

// The span looks at an array that lives as long as the program, so callers may keep it and have
// nothing to free.
std::span<const menueKopf> menueKoepfe()
{
    return koepfe;
}

// Position k in the span is the entry with the value k in menuePunkt. Entries under M::keins are
// included, so code that builds menus from the heads has to deal with them separately.
std::span<const menueEintrag> menueTafel()
{
    return menues;
}

const menueEintrag& menueInfo(menuePunkt punkt)
{
    // There is no range check: punkt must be one of the named values, for which the static_assert
    // above guarantees a row. The reference stays good for the whole run.
    return menues[static_cast<std::size_t>(punkt)];
}

// The way from a command to its traits. befehlAnwenden calls it before anything else and leaves at
// once for rows marked as the driver's own or as a history move; for rows not marked as view only,
// it drops the stored boxes. A wrong flag in a row thus changes what the command does, not merely
// how it is described.
const befehlsEintrag& befehlsInfo(befehlArt art)
{
    // A plain index without a range check, so a number read from elsewhere must be checked before
    // it is cast to befehlArt.
    return tafel[static_cast<std::size_t>(art)];
}

// For callers that go through the commands, for instance to find one by its script word. Several
// rows can share that word, so a search has to compare zusatz too.
std::span<const befehlsEintrag> befehlsTafel()
{
    return tafel;
}

// Builds the fixed part of a script line without its arguments: befehlArt::hoch gives "pan up",
// befehlArt::rueck gives "undo".
std::string befehlsName(befehlArt art)
{
    const befehlsEintrag& e = befehlsInfo(art);
    std::string name(e.wort);
    // Only rows with a second word get the blank, so the other names do not end in one.
    if (!e.zusatz.empty()) {
        name += ' ';
        name += e.zusatz;
    }
    return name;
}

// Tells whether a command asks for a season step, whether it comes as "grow" or as a press in the
// picture with the growing tool chosen. The tool is read from z at the time of the call, so z must
// be in the state in which the command is to be performed; after a change of tool, the same press
// can give another answer.
bool istSaisonSchritt(const befehl& b, const fensterZustand& z)
{
    // The count in b.a plays no part: "grow 3" answers true just as "grow 1" does. Commands that
    // bring back or load another vine, such as undo, open or a history move, answer false although
    // the vine's month may change with them.
    return b.art == befehlArt::wachsen ||
           (b.art == befehlArt::druecken && z.werkzeug.modus == werkzeugModus::wachsen);
}

} // namespace taille
