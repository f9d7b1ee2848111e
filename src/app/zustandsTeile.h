#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "app/fensterZustand.h"

namespace taille {

// Where a non-owning reference pointed: into the vine or into its undo copy, by the path
// of bud slots from the root. A reference found in neither comes back as the stock.
struct zweigOrt {
    bool inSicherung = false;
    std::vector<signed char> pfad;
};

// Everything that a later step or a saved file depends on: what undo and redo bring back.
struct rebeStand {
    std::unique_ptr<zweig> stock;
    std::unique_ptr<zweig> sicherung;
    int sicherungMonat = 0;
    int monat = 0;
    std::array<double, 3> draht{};
    zufall zufallsFolge;
    zweigOrt aktiv;
    zweigOrt treffer;
    int trefferKnoten = 0;
    int zugZiel = 0;
    double drahtStart = 0.0;
    int mausX = 0;
    int mausY = 0;
    int klickX = 0;
    int klickY = 0;
    double startKruemmung = 0.0;
    double startDaempfung = 0.0;
    double augeMaxY = 0.0;
    double augeMinY = 0.0;
    zweigSatz satz{};

    // Bytes this copy holds, roughly: what the history counts against its bound. Set when
    // the copy is taken, as counting a big vine takes a walk of its own.
    std::size_t umfang = 0;
};

// What stays as it is when the user goes back and forth in the history: the view, the
// window's size, the tool mode with its cursor and press state.
struct ansichtStand {
    double versatzX = 0.0;
    double versatzY = 0.0;
    double mitteX = 0.0;
    double mitteY = 0.0;
    double massstab = 0.0;
    int randLinks = 0;
    int randOben = 0;
    int fensterBreite = 0;
    int fensterHoehe = 0;
    int startBreite = 0;
    int startHoehe = 0;
    int paintBreite = 0;
    int paintHoehe = 0;
    double hoeheVorNull = 0.0;
    int modus = 0;
    int gedrueckt = 0;
    int cursorNummer = 0;
};

// Copies the two parts out of the window's state and back; none of them draws a random number.
struct zustandsTeile {
    static rebeStand rebe(const fensterZustand& z);
    static void rebeSetzen(fensterZustand& z, const rebeStand& r);
    static ansichtStand ansicht(const fensterZustand& z);
    static void ansichtSetzen(fensterZustand& z, const ansichtStand& a);
    // The state exactly as the program starts with this client size, before its first paint:
    // the random sequence and the record buffer from their beginning too.
    static void neustart(fensterZustand& z, int clientBreite, int clientHoehe);
};

} // namespace taille
