#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/befehl.h"
#include "app/fensterZustand.h"
#include "app/zustandsTeile.h"

namespace taille {

// The one way in for every command of the window and of the batch driver. It performs the
// command on the window's state, writes it down for the lesson, and keeps the history of
// actions that "annuler" and "rétablir" walk.
//
// History: every action (a season step, a cut, "  retour  ", a whole bend or wire drag, New,
// an open) is an entry with the state before and after it. Between two actions come commands
// that are no step of their own (tool choices, hover, view, saves); they are kept with the
// next entry, so that any state can be built again from an earlier one by replaying them.
// Whole copies are kept while they fit the bound; past it, copies are dropped evenly and
// rebuilt by replay when needed, and only when nothing else helps are the oldest steps lost.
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

    // What the history offers now.
    bool kannZurueck() const;
    bool kannVor() const;
    int position() const { return pos; }
    int schritte() const { return static_cast<int>(eintraege.size()); }
    // "taille, hiver, année 2" for each action, oldest first.
    std::vector<std::string> schrittTexte() const;
    // Steps dropped at the old end because the history reached its bound.
    int vergessen() const { return vergesseneSchritte; }

    // Every command since the program started, in the form a lesson replays.
    const std::vector<befehl>& lektion() const { return aufnahme; }
    // False once the memory ran out while a command was written down: the lesson has a gap.
    bool lektionGanz() const { return !lektionLuecke; }
    // Counts finished steps (actions and moves in the history), for the lesson player.
    std::uint64_t fertigeSchritte() const { return schrittZaehler; }
    // The action before the current position, as the history lists it; empty at the start.
    std::string letzterSchritt() const;

    // Bytes the history holds, and the most it may hold: by default a quarter of the state's
    // speicherGrenze, which is half the physical memory, or less where a cgroup or an rlimit
    // leaves less: so an eighth of the machine's memory at most.
    std::size_t belegt() const;
    std::size_t grenze;

    fensterZustand& zustand;

private:
    struct abschnitt {
        ansichtStand ansicht;
        std::vector<befehl> befehle;
    };
    struct eintrag {
        std::vector<abschnitt> vorspann; // from the state after the previous entry
        abschnitt aktion;
        std::shared_ptr<const rebeStand> vorher;
        std::shared_ptr<const rebeStand> nachher;
        std::string text;
        bool fest = false; // its outcome is not what a replay would give: the copy after it stays
    };

    static std::string anwenden(fensterZustand& z, const befehl& b);
    int modus() const { return static_cast<int>(zustand.werkzeug.modus); }
    int gedrueckt() const { return zustand.werkzeug.zug.gedrueckt; }
    std::string ausfuehrenImVerlauf(const befehl& b, bool& versucht);
    void notieren(const befehl& b);
    void lektionNotieren(const befehl& b);
    // The history is dropped and starts again from the state now (when a copy of it fits).
    void verlaufVerwerfen() noexcept;
    void verlaufNeu() noexcept;
    bool beginntAktion(const befehl& b) const;
    void aktionSchliessen();
    std::string aktionText(const befehl& b) const;
    std::shared_ptr<const rebeStand> standBei(int index);
    std::shared_ptr<const rebeStand>& gespeichert(int index);
    std::shared_ptr<const rebeStand> sichern() const;
    // Drops copies, then old steps, until the history and platz more fit the bound.
    void begrenzen(std::size_t platz);
    std::size_t umfangJetzt() const;
    std::string gehen(befehlArt art, int n);

    std::shared_ptr<const rebeStand> anfang;
    std::vector<eintrag> eintraege;
    int pos = 0;
    bool offeneAktion = false;
    bool offeneZiehen = false; // the open action is a drag, ended by its release
    bool durchZurueck = false; // arrived here by undoing the entry at pos
    std::vector<abschnitt> offen;
    std::vector<befehl> aufnahme;
    int vergesseneSchritte = 0;
    bool verlaufAus = false; // no history until a copy of the state fits again
    bool lektionLuecke = false;
    bool aktionVersucht = false; // an action's command is being done
    std::uint64_t schrittZaehler = 0;
};

// The steps of a lesson for its player: after which command each one ends, and what it was.
// Position 0 is the lesson's start, before its first step.
struct lektionsSchritt {
    std::size_t ende = 0;
    std::string text;
};
// Replays the lesson aside, without a canvas; the first command must be start. weiter, when
// given, is asked before each command with the number of commands done (from any thread the
// replay runs on); when it says no, the replay stops and gives no steps at all.
std::vector<lektionsSchritt>
lektionsSchritte(const std::vector<befehl>& befehle,
                 const std::function<bool(std::size_t)>& weiter = nullptr);

} // namespace taille
