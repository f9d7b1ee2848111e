#pragma once

#include <span>
#include <string_view>

#include "app/befehl.h"

namespace taille {

class fensterZustand;

// What follows a command's word in a script line.
enum class argumentForm {
    keine,
    anzahl,      // [N], at least 1
    punkt,       // X Y
    groesse,     // W H, from 0 to clientMax
    datei,       // FILE, one word
    richtung,    // up|down|left|right: the word picks the command
    zoom,        // in|out: the word picks the command
    stelle,      // N, at least 0
    name,        // the rest of the line, blanks and all
    daten,       // BASE64
    wort,        // a word of the layers above: a training system, a horizon
    regel,       // KEY VALUE
    plan,        // the rest of the line
    dreiDateien, // FILE1 FILE2 OUT
};

// How a lesson writes the command down.
enum class lektionsForm {
    keine,    // never: the driver's own, or a file it reads or writes
    einfach,  // the word alone
    mehrfach, // a run of them as one line, "grow 3"
    zahlen,   // the word and a b
    zahl,     // the word and a
    groesse,  // "resize W H" with the repaint that follows it, else "resize-only W H"
    daten,    // the file's bytes as data lines, then "open-bytes NAME"
    regel,    // "rules KEY VALUE"
    plan,     // "apply-pruning PLAN"
    text,     // the word and the rest of the line: a note on the step before
};

// Whether the command is an action of the history, a step of its own.
enum class aktionsArt {
    keine,
    immer,
    bedingt, // "  retour  " while it can take back, a press that cuts, grows or starts a drag
};

// One command for every front, the session and the lessons: its name and arguments in a
// script, the form a lesson gives it, and what it is to the history and the window.
struct befehlsEintrag {
    befehlArt art;
    std::string_view wort;   // the script's first word
    std::string_view zusatz; // the second word that picks it: "up" of "pan up"
    argumentForm form;
    std::string_view gebrauch;
    lektionsForm lektion;
    aktionsArt aktion;
    bool nurAnsicht;   // changes nothing a later step reads but the picture
    bool nurTreiber;   // the driver's own (files, pictures, reports): the session keeps it out
    bool dateiZugriff; // reads or writes a file, which a lesson never does
    bool hintergrund;  // may take long: a front runs it off its user-interface thread
    bool neueRebe;     // begins another vine: its file and its chart start again
    bool verlaufsWeg;  // moves through the history: the file and the chart of that state return
    bool vomFenster;   // comes without the learner taking over: a repaint, a resize, a hover
    // What a front busy with it says, in UTF-8; empty: "La vigne pousse…".
    std::string_view arbeit;
};

// The menus of a front, in the order of its menu bar.
enum class menueArt { datei, edition, ansicht, klasse, bilan, hilfe, keins };

// Every entry of a front's menus and every key of its own, in the order the menus show them.
enum class menuePunkt {
    oeffnen,
    enregistrer,
    enregistrerSous,
    leconOuvrir,
    leconEnregistrer,
    exporter,
    imprimer,
    fin,
    annuler,
    retablir,
    historique,
    ajuster,
    agrandir,
    reduire,
    haut,
    bas,
    gauche,
    droite,
    praesentation,
    panneaux,
    uebungOeffnen,
    uebungSpeichern,
    aufgabe,
    fiche,
    ficheDrucken,
    vergleichen,
    vorschau,
    bilan,
    marken,
    vorschlag,
    vorschlagAnwenden,
    regeln,
    anleitung,
    nouvelleVigne,
    praesentationVerlassen,
};

// What a menu entry shows and which keys give it. The texts are UTF-8 with "&" before the
// letter a menu underlines; the keys in Qt's portable form, "; " between two.
struct menueEintrag {
    menuePunkt punkt;
    std::string_view name; // the entry's object name, by which tools and tests find it
    menueArt menue;        // keins: a key of the window alone, in no menu
    std::string_view text;
    std::string_view tasten;
    bool trennerDavor; // a separator stands before it in its menu
    bool umschaltbar;  // ticked on and off
    bool fensterTaste; // its keys work wherever the focus is, the menu closed
    // The browser page offers no such entry: the browser does it itself.
    bool ohneSeite = false;
    // Keys the page takes beside these, where a browser keeps those for itself.
    std::string_view seitenTasten = {};
};

struct menueKopf {
    menueArt menue;
    std::string_view name;
    std::string_view text;
};

// The menus and their entries, in order.
std::span<const menueKopf> menueKoepfe();
std::span<const menueEintrag> menueTafel();
const menueEintrag& menueInfo(menuePunkt punkt);

const befehlsEintrag& befehlsInfo(befehlArt art);
// Every command, in the order of befehlArt.
std::span<const befehlsEintrag> befehlsTafel();
// "grow", "pan up": as scripts and lessons name it.
std::string befehlsName(befehlArt art);

// The command is a season step: "pousser", or a press in grow mode.
bool istSaisonSchritt(const befehl& b, const fensterZustand& z);

} // namespace taille
