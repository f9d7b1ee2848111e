#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

    // What changed, as counters that move on with every command that changed it: the wood (the
    // season, growth, cuts, a vine replaced), the shape (a bend, the wires) and the view with the
    // window's size. A front redraws and recounts what moved on since it last looked.
    struct revision {
        std::uint64_t holz = 0;
        std::uint64_t form = 0;
        std::uint64_t ansicht = 0;
        bool operator==(const revision&) const = default;
    };
    const revision& stand() const { return rev; }
    // Branches of the vine, the stock included: counted again only when the wood changed other
    // than by undo and redo of cuts, whose history knows what it put back or took off.
    long long zweigZahl();

    // The history with what fronts keep by its states: the vine's file, the chart's years.
    verlauf& historie() { return hist; }
    const verlauf& historie() const { return hist; }

    fensterZustand& zustand;

private:
    werkzeugModus modus() const { return zustand.werkzeug.modus; }
    int gedrueckt() const { return zustand.werkzeug.zug.gedrueckt; }
    std::string ausfuehrenGeschuetzt(const befehl& b);
    std::string ausfuehrenImVerlauf(const befehl& b, bool& versucht);
    void notieren(const befehl& b, bool baumGleich = false);
    bool beginntAktion(const befehl& b) const;
    std::string aktionText(const befehl& b) const;
    std::string aktionName(const befehl& b) const;
    std::string gehen(befehlArt art, int n);

    // What the counters compare, taken after every command.
    struct merkmal {
        int monat = 0;
        std::uint64_t gezogen = 0;
        const void* stock = nullptr;
        const void* aktiv = nullptr;
        double kruemmung = 0.0, daempfung = 0.0;
        drahtHoehen draht{};
        double versatzX = 0.0, versatzY = 0.0, mitteX = 0.0, mitteY = 0.0, massstab = 0.0;
        int fensterBreite = 0, fensterHoehe = 0;
    };
    merkmal merkmalJetzt() const;
    void standFolgen();

    verlauf hist;
    lektionsAufnahme aufnahme;
    merkmal zuletzt;
    revision rev;
    long long gezaehlteZweige = -1;
    std::uint64_t gezaehltBeiHolz = 0;
    std::optional<long long> zweigeDazu; // what the move through the history now changed
    bool aktionVersucht = false;         // an action's command is being done

public:
    std::size_t& grenze = hist.grenze;
};

} // namespace taille
