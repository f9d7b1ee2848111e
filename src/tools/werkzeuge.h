#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/draht.h"
#include "model/punkt.h"
#include "model/rebe.h"
#include "view/ansicht.h"

namespace taille {

// Cursor numbers of the paint box; 0 is the default arrow.
constexpr int cursorStandard = 0;
constexpr int cursorHand = 29;
constexpr int cursorWachsen = 30;

// The tool of the paint box; the numbers are those of the mode label.
enum class werkzeugModus { keins = 0, biegen = 1, schneiden = 2, wachsen = 3 };

// A press and drag of the paint box: what was pressed and where, and what the drag started from.
struct zugZustand {
    int gedrueckt = 0; // 1 while a press of the bend or cut tool lasts
    int zugZiel = 0;   // the wire dragged, or zugZielZweig
    double drahtStart = 0.0;
    int klickX = 0; // world point of the press
    int klickY = 0;
    int mausX = 0; // world point of the last move
    int mausY = 0;
    double startKruemmung = 0.0;
    double startDaempfung = 0.0;
};

// What a cut with its undo copy took away, kept for whoever wants to put it back (the history)
// instead of destroyed: the branch cut as it was, the shoots cut off by bud, the old undo copy.
// A press of the bend tool notes the same of the branch it bends (for a wire: the active
// branch, which the release colours), and takes nothing away.
struct schnittRest {
    zweig* ast = nullptr; // null while no cut was made
    int knoten = 0;
    zweig astVorher;
    // The branch that was active, which the press coloured again.
    zweig* altAktiv = nullptr;
    int altFarbe = 0;
    int neuFarbe = 0;
    std::array<std::unique_ptr<zweig>, augenFelderMax> triebe{};
    std::unique_ptr<zweig> alteSicherung;
    // Whether the old undo copy is wanted; false when whoever keeps the rest can make it again.
    bool sicherungAufheben = true;
    bool sicherungBehalten = false; // false: the old undo copy went, as it had no room beside
    // Where the old undo copy goes when it is let go, at the moment it goes: whoever keeps the
    // rest may keep a part of it and lets the rest go at once.
    std::function<void(std::unique_ptr<zweig>)> sicherungLassen;
    long long kopierteZweige = 0; // of the new undo copy
};

// What the tools act on. zeichnen draws the picture, which is also the layout the tools read.
struct werkzeugBezug {
    rebe& r;
    drahtHoehen& draht;
    const ansicht& sicht;
    const std::function<void()>& zeichnen;
    // The memory guard's limit in bytes; an undo copy that would not fit is refused.
    std::uint64_t speicherGrenze = UINT64_MAX;
    // Where a cut with its undo copy leaves what it takes away, and a bend press what it
    // changes; none: destroyed.
    schnittRest* rest = nullptr;
};

// The tool mode, the drag under way and the paint box's cursor, with the mouse handlers.
struct werkzeuge {
    void schneidenClick(rebe& r);
    void biegenClick(rebe& r);
    // The paint box's handlers for the bend and cut tools. The press returns an empty text, or
    // what the user must be told.
    std::string mausDruck(const werkzeugBezug& b, int x, int y);
    void mausZug(const werkzeugBezug& b, int x, int y);
    // Moves that waited while the picture was busy, oldest first: the state afterwards is
    // exactly that of mausZug for each of them, but at most two of them are done.
    void mausZuege(const werkzeugBezug& b, const std::vector<punkt>& zuege);
    void mausLos(const werkzeugBezug& b);
    // The cut a press on node knoten of ziel makes, for cuts that are not aimed with the mouse
    // (the proposed pruning): the same undo copy, draws and picture as that press.
    // Without sichern no undo copy is taken and nothing is laid out: the cut of a plan worked out
    // on a copy of the vine, whose shape alone counts (the copy draws random numbers, the cut's
    // shape none), laid out by the planner when it reads the vine again.
    std::string schneidenAm(const werkzeugBezug& b, zweig& ziel, int knoten, bool sichern = true);

    // A press of the bend tool lasts: a wire or a branch is being dragged.
    bool biegeZugLaeuft() const { return modus == werkzeugModus::biegen && zug.gedrueckt == 1; }

    werkzeugModus modus = werkzeugModus::keins;
    zugZustand zug;
    int cursorNummer = cursorStandard;

private:
    std::string schneidenDruck(const werkzeugBezug& b, int x, int y);
    // The cut itself: z shortened to end before node k, the shoots beyond it gone.
    std::string schnittMachen(const werkzeugBezug& b, zweig& z, int k, bool zeichnen);
    // True when this move alone decided the hit and the cursor, whatever moves came before.
    bool schneidenZeiger(const werkzeugBezug& b, int x, int y);
    void biegenDruck(const werkzeugBezug& b, int x, int y);
    void biegenZug(const werkzeugBezug& b, int x, int y);
    bool zugZeichnet(const ansicht& sicht, const punkt& zug) const;
};

// The nearest node of z and its shoots to the world point (x, y) closer than radius: it becomes
// r.treffer and r.trefferKnoten. Returns the radius left.
double angeklickt(rebe& r, zweig& z, int x, int y, double radius);

// Takes back the last cut: the undo copy becomes the vine again, in its season.
void rueckgaengig(rebe& r, std::uint64_t speicherGrenze = UINT64_MAX);
// "  retour  " has nothing to take back afterwards.
void sicherungVergessen(rebe& r);

} // namespace taille
