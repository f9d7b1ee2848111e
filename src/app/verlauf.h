#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/befehl.h"
#include "app/fensterZustand.h"
#include "app/verlaufWandel.h"
#include "app/zustandsTeile.h"
#include "tools/werkzeuge.h"

namespace taille {

// The history of actions that "annuler" and "rétablir" walk: every action (a season step, a
// cut, "  retour  ", a whole bend or wire drag, New, an open) is an entry with the state before
// and after it. Between two actions come commands that are no step of their own (tool choices,
// hover, view, saves); they are kept with the next entry, so that any state can be built again
// from an earlier one by replaying them.
//
// It keeps few copies, packed, so that it costs little beside the vine: the start, the state
// before the newest bud break (the step that multiplies the vine, so the copy is small against
// what follows), and what a replay could not give again. An open needs none, as its command
// holds the file's bytes. A cut press keeps what it takes away and the old undo copy instead of
// destroying them (right after another cut, only how that copy differs from the new one), and a
// drag of the bend tool the branch it bends as it was and as it is left, so that they are taken
// back and made again on the window's own trees; a state left by undo or redo is kept as it was,
// without a copy, until the next action. Everything else is replayed from the nearest copy. Past
// the bound, copies go first, evenly, and only when nothing else helps the oldest steps.
class verlauf {
public:
    struct abschnitt {
        ansichtStand ansicht;
        std::vector<befehl> befehle;
    };
    // A cut press on the window's trees: what it took, so that it can be put back. A drag of
    // the bend tool the same way: the branch bent (or coloured by the release of a wire) as it
    // was and as it is left; it leaves the undo copy as it is.
    struct schnittSpur {
        bool biegen = false;
        schnittRest rest;                        // while the trees are after the cut
        zweig astNachher;                        // the cut branch's fields after the cut
        std::unique_ptr<zweig> sicherungNachher; // while the trees are before the cut
        bool nachherLebt = true;
        // The old undo copy is the copy the cut before made, and is made again from that
        // cut's rest when it is wanted, instead of kept.
        bool sicherungAusVorigem = false;
        // Or it is the new undo copy turned into the old one in place, and back.
        std::unique_ptr<sicherungsWandel> wandel;
        std::uint64_t generation = 0; // of the trees it was made on
        // Bytes it holds while the trees are after the cut, and while they are before it.
        std::size_t umfang = 0;
        std::size_t umfangVorher = 0;
    };
    struct eintrag {
        std::vector<abschnitt> vorspann; // from the state after the previous entry
        abschnitt aktion;
        std::shared_ptr<const rebeStand> vorher;
        std::shared_ptr<const rebeStand> nachher;
        std::string text;
        std::string name;  // for the menu: "la coupe"
        bool fest = false; // its outcome is not what a replay would give: the copy after it stays
        // A bend of a branch: a press and its release without a move between them only choose
        // the branch, and make no step of their own.
        bool zweigBiegen = false;
        bool vorspannBaumtreu = true; // the commands before it left the trees as they were
        bool vorAustrieb = false;     // vorher is the copy before the newest bud break
        kleinStand vorherKlein, nachherKlein;
        std::unique_ptr<schnittSpur> schnitt;
    };

    // The vine's file at a state: its name (empty for a new vine), the vine as it was last saved
    // or opened (rebenStand), and the state at which that was.
    struct dateiStand {
        std::string datei;
        std::uint64_t gesichert = 0;
        long long gesichertBei = -1;
    };

    explicit verlauf(fensterZustand& z);
    verlauf(const verlauf&) = delete;
    verlauf& operator=(const verlauf&) = delete;

    bool kannZurueck() const;
    bool kannVor() const;
    int position() const { return pos; }
    int schritte() const { return static_cast<int>(eintraege.size()); }
    std::vector<std::string> schrittTexte() const;
    int vergessen() const { return vergesseneSchritte; }
    std::uint64_t fertigeSchritte() const { return schrittZaehler; }
    std::string letzterSchritt() const;
    // The names of the actions "annuler" and "rétablir" would take back or do again; empty
    // when there is none.
    std::string zurueckName() const;
    std::string vorName() const;
    std::size_t belegt() const;

    // The state's number, counting the steps forgotten at the old end: what the marks below
    // are kept by.
    long long stelle() const { return pos + vergesseneSchritte; }

    // What a front keeps with the states. A mark set at a state holds for the states after it
    // up to the next mark; a new action drops the marks of the steps it cuts off, and going back
    // and forth finds the mark of the state reached.
    const dateiStand& datei() const;
    // A file begins here: opened, New, a lesson.
    void dateiBeginnen(dateiStand d);
    // The file of this state was saved (under a new name, perhaps): it is so from where it began.
    void dateiGesichert(dateiStand d);
    // Whether the vine differs from how its file was last saved or opened.
    bool ungesichert() const;
    // The chart's years, as the front keeps them; none before the first.
    const std::any* jahre() const;
    void jahreSetzen(std::any werte);

    // No history until a copy of the state fits again.
    bool aus() const { return verlaufAus; }
    bool aktionOffen() const { return offeneAktion; }
    bool ziehenOffen() const { return offeneZiehen; }

    // The program starts again: no step before this one.
    void neustart() noexcept;
    // The history is dropped and starts again from the state now (when a copy of it fits).
    void verwerfen() noexcept;
    void neu() noexcept;
    // An action that failed half-way is gone with the steps before it.
    void schrittVergessen() { ++vergesseneSchritte; }

    // The entry an action about to be done opens, with the state before it; a cut press
    // (schnitt) keeps what it takes away in it, a press of the bend tool (biegen) what its
    // drag changes.
    eintrag eintragVorbereiten(std::string text, bool schnitt = false, bool austrieb = false,
                               bool biegen = false);
    // Where the command of the entry leaves what a cut takes away; none for other actions.
    static schnittRest* schnittAblage(eintrag& e) { return e.schnitt ? &e.schnitt->rest : nullptr; }
    // The action was done: its entry follows the current position; a drag stays open.
    void eintragAnfuegen(eintrag e, bool ziehen);
    // The open action's outcome is not what a replay would give.
    void festMachen();
    void aktionSchliessen();
    // A command done, kept with the open action or before the next one; baumGleich when it
    // left the trees as they were, though a command of its kind may change them.
    void notieren(const befehl& b, bool baumGleich = false);

    // To the state after n more or fewer steps, or after step n: false when the state stays
    // (meldung then says why, or nothing when there was nowhere to go).
    bool gehen(befehlArt art, int n, std::string& meldung);
    // The commands after a move through the history start from the state it reached.
    void offenNeu();
    // Branches the last move through the history added to the vine (less those it took
    // away), when it went by cuts and bends on the window's trees; none after any other way.
    std::optional<long long> zweigAenderung() const { return zweigeGeaendert; }

    std::size_t grenze;

private:
    std::shared_ptr<const rebeStand> standBei(int index);
    std::shared_ptr<const rebeStand>& gespeichert(int index);
    std::shared_ptr<const rebeStand> sichern() const;
    // Drops copies, then old steps, until the history and platz more fit the bound.
    void begrenzen(std::size_t platz);
    std::size_t umfangJetzt() const;
    // The window's trees were changed or replaced other than by a cut kept here: what the
    // history kept of its trees no longer fits them.
    void baumNeu();
    void parkenFrei();
    // Parks the window's trees as the state lebend, when it may.
    void parken();
    bool schnittZurueckGeht(int i) const;
    bool schnittVorGeht(int i) const;
    // False, with nothing changed, when the old undo copy found no memory.
    bool schnittZurueck(int i);
    void schnittVor(int i);
    // The trees of a cut's entry before the cut (farbe: the active branch coloured as the
    // press left it) and after it.
    static void baumVorSchnitt(schnittSpur& spur, bool wieGedrueckt);
    static void baumNachSchnitt(schnittSpur& spur);
    static void baumVorBiegen(schnittSpur& spur);
    static void baumNachBiegen(schnittSpur& spur);
    // The undo copy that cut i made, made again on its own trees.
    std::unique_ptr<zweig> sicherungNachbauen(int i);
    void spurFertig(eintrag& e);
    void bildNachSprung();

    fensterZustand& zustand;
    std::shared_ptr<const rebeStand> anfang;
    std::vector<eintrag> eintraege;
    int pos = 0;
    bool offeneAktion = false;
    bool offeneZiehen = false; // the open action is a drag, ended by its release
    bool durchZurueck = false; // arrived here by undoing the entry at pos
    std::vector<abschnitt> offen;
    int vergesseneSchritte = 0;
    bool verlaufAus = false;
    std::uint64_t schrittZaehler = 0;
    std::map<long long, dateiStand> dateiMarken;
    std::map<long long, std::any> jahresMarken;
    // The state whose trees the window holds (-1: none of them), the commands done since
    // only of the view, and the generation of the trees, counted up whenever they are changed
    // or replaced other than by a cut that the history can take back.
    int lebend = 0;
    bool seitherNurAnsicht = true;
    bool offenBaumtreu = true; // the commands since the last action left the trees as they were
    std::uint64_t generation = 0;
    std::optional<long long> zweigeGeaendert;
    // Counted up whenever the undo copy may have been made or replaced other than in place.
    std::uint64_t sicherungStand = 0;
};

} // namespace taille
