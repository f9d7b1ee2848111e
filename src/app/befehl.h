#pragma once

#include <memory>
#include <string>
#include <vector>

namespace taille {

// What the user can do to the window, as the batch driver and the lessons write it down.
enum class befehlArt {
    wachsen,
    schneiden,
    biegen,
    druecken,
    bewegen,
    loslassen,
    rueck,
    neu,
    hoch,
    runter,
    links,
    rechts,
    gross,
    klein,
    groesse,
    speichern,
    laden,
    png,
    ppm, // the paint box's pixels as a PPM image, the same as png's
    protokoll,
    vorschauPng,
    vorschauProtokoll,
    bericht,
    erziehungWahl,
    horizontWahl,
    // Added for the history and the lessons.
    start,              // the program starts with client a x b
    malen,              // the toolkit repaints the paint box
    groesseOhneMalen,   // a resize that no repaint followed
    speichernOhneDatei, // what a save does to the state, with no file written
    ladenAusText,       // opening the file whose bytes the command carries
    datenTeil,          // a piece of those bytes, for the open that follows in a script
    verlaufZurueck,     // "annuler" a times
    verlaufVor,         // "rétablir" a times
    verlaufGehen,       // "historique…": to the state after action a (0: the start)
    lektionSpeichern,   // writes the lesson so far to datei
    einpassen,          // "ajuster": the view fits the vine and the wires
    // Added for the proposed pruning.
    schnitteAnwenden,  // cuts and bends of a plan (datei), made as one action
    regelSetzen,       // a figure of the rule table: datei the key, a the value
    vorschlagDatei,    // writes the proposed pruning to datei
    vorschlagAnwenden, // works out the proposed pruning and makes it
    // Added for the class.
    uebungStarten, // the exercise named datei, as the menu starts it
    vergleichen,   // compares the files datei and weitere[0], writes to weitere[1]
    // What a teacher notes on the step a lesson has just made, for its player (datei the text).
    schrittName,
    schrittKommentar,
    schrittFrage,
    // The undo copy of "  retour  " is let go: an exercise starts with nothing to take back.
    sicherungVergessen,
};

// One user action of a script.
struct befehl {
    befehlArt art = befehlArt::wachsen;
    int a = 0;         // grow: how many presses; mouse: x; resize: width; history: steps
    int b = 0;         // mouse: y; resize: height
    std::string datei; // also the word of system and horizon
    // The bytes of a file opened from the lesson itself; shared, as history copies commands.
    std::shared_ptr<const std::string> daten;
    // Further files of a command that names more than one.
    std::vector<std::string> weitere;
};

inline befehl befehlMit(befehlArt art, int a = 0, int b = 0)
{
    befehl c;
    c.art = art;
    c.a = a;
    c.b = b;
    return c;
}

} // namespace taille
