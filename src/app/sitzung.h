#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/befehl.h"
#include "app/fensterZustand.h"
#include "app/lektionsAufnahme.h"
#include "app/verlauf.h"

namespace taille {

// The one way in for every command of the window and of the batch driver. It performs the
// command on the window's state (befehlAnwenden), writes it down for the lesson
// (lektionsAufnahme), and keeps the history of actions that "annuler" and "rétablir" walk
// (verlauf).
class sitzung {
public:
    explicit sitzung(fensterZustand& zustand);
    sitzung(const sitzung&) = delete;
    sitzung& operator=(const sitzung&) = delete;

    // Performs one command; empty text, or what the user must be told. png, trace, report, the
    // preview and lesson-save are the driver's own and do nothing here; a picture the driver
    // draws itself it reports with gemalt.
    std::string ausfuehren(const befehl& b);
    // Pointer moves that waited while the window was busy, done together.
    void zuegeAusfuehren(const std::vector<punkt>& zuege);
    // A picture the caller drew itself onto the paint box's canvas (png, trace).
    void gemalt();
    // The history starts again from the state now, as at the program's start (an exercise
    // begins there); the lesson keeps every command, so that it still replays to here.
    void verlaufAbHier();

    // What the history offers now.
    bool kannZurueck() const { return hist.kannZurueck(); }
    bool kannVor() const { return hist.kannVor(); }
    int position() const { return hist.position(); }
    int schritte() const { return hist.schritte(); }
    // "taille, hiver, année 2" for each action, oldest first.
    std::vector<std::string> schrittTexte() const { return hist.schrittTexte(); }
    // Steps dropped at the old end because the history reached its bound.
    int vergessen() const { return hist.vergessen(); }

    // Every command since the program started, in the form a lesson replays.
    const std::vector<befehl>& lektion() const { return aufnahme.befehle(); }
    // False once the memory ran out while a command was written down: the lesson has a gap.
    bool lektionGanz() const { return aufnahme.ganz(); }
    // Counts finished steps (actions and moves in the history), for the lesson player.
    std::uint64_t fertigeSchritte() const { return hist.fertigeSchritte(); }
    // The action before the current position, as the history lists it; empty at the start.
    std::string letzterSchritt() const { return hist.letzterSchritt(); }
    // What "annuler" and "rétablir" would do, named for their menu: "la coupe"; empty for none.
    std::string zurueckName() const { return hist.zurueckName(); }
    std::string vorName() const { return hist.vorName(); }

    // Bytes the history holds, and the most it may hold (grenze): by default a quarter of the
    // state's speicherGrenze, which is half the physical memory, or less where a cgroup or an
    // rlimit leaves less: so an eighth of the machine's memory at most.
    std::size_t belegt() const { return hist.belegt(); }

    fensterZustand& zustand;

private:
    int modus() const { return static_cast<int>(zustand.werkzeug.modus); }
    int gedrueckt() const { return zustand.werkzeug.zug.gedrueckt; }
    std::string ausfuehrenImVerlauf(const befehl& b, bool& versucht);
    void notieren(const befehl& b);
    bool beginntAktion(const befehl& b) const;
    std::string aktionText(const befehl& b) const;
    std::string aktionName(const befehl& b) const;
    std::string gehen(befehlArt art, int n);

    verlauf hist;
    lektionsAufnahme aufnahme;
    bool aktionVersucht = false; // an action's command is being done

public:
    std::size_t& grenze = hist.grenze;
};

} // namespace taille
