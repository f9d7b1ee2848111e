#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/fensterZustand.h"

namespace taille {

// Everything that a later step or a saved file depends on: what undo and redo bring back.
struct rebeStand {
    ::taille::rebe rebe;
    drahtHoehen draht{};
    zugZustand zug;
    rebenDatei datei;

    // Bytes this copy holds, roughly: what the history counts against its bound. Set when
    // the copy is taken, as counting a big vine takes a walk of its own.
    std::size_t umfang = 0;
    // The window's own trees, moved here when the history left this state: they go back
    // without a copy, and are the first to go when room is short.
    bool geparkt = false;
    // The trees and aktiv and treffer packed into bytes (verlaufPacken), the trees of rebe
    // left empty: the history's long-kept copies.
    bool gepackt = false;
    std::vector<std::uint8_t> baeume{};
};

// A rebeStand without its two trees: what a state differs by from a neighbour whose trees are
// the same. aktiv and treffer point into those trees, so it holds only on the very same ones.
struct kleinStand {
    int sicherungMonat = 0;
    int monat = 0;
    zufall zufallsFolge;
    zweig* aktiv = nullptr;
    zweig* treffer = nullptr;
    int trefferKnoten = 0;
    double augeMaxY = 0.0;
    double augeMinY = 0.0;
    drahtHoehen draht{};
    zugZustand zug;
    rebenDatei datei;
};

// What stays as it is when the user goes back and forth in the history: the view with the
// window's size, the tool mode with its cursor, and whether a press lasts.
struct ansichtStand {
    ::taille::ansicht ansicht;
    werkzeugModus modus = werkzeugModus::keins;
    int cursorNummer = cursorStandard;
    int gedrueckt = 0;
};

// Copies the two parts out of the window's state and back; none of them draws a random number.
struct zustandsTeile {
    static rebeStand rebe(const fensterZustand& z);
    // The same without copying, from a state that is thrown away afterwards.
    static rebeStand rebeHeraus(fensterZustand& z);
    // The parts are copied before anything is replaced, so a copy that fails changes nothing.
    static void rebeSetzen(fensterZustand& z, const rebeStand& r);
    static void rebeSetzen(fensterZustand& z, rebeStand&& r);
    static kleinStand klein(const fensterZustand& z);
    // The small parts back onto the very trees of the state they were taken from.
    static void kleinSetzen(fensterZustand& z, const kleinStand& k);
    static ansichtStand ansicht(const fensterZustand& z);
    static void ansichtSetzen(fensterZustand& z, const ansichtStand& a);
    // The state exactly as the program starts with this client size, laid out as its first
    // paint leaves it: the random sequence and the record buffer from their beginning too.
    static void neustart(fensterZustand& z, int clientBreite, int clientHoehe);
};

} // namespace taille
