#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/befehl.h"

namespace taille {

// Every command since the program started, in the form a lesson replays.
class lektionsAufnahme {
public:
    const std::vector<befehl>& befehle() const { return aufnahme; }
    // False once the memory ran out while a command was written down: the lesson has a gap.
    bool ganz() const { return !luecke; }

    void notieren(const befehl& b);
    // Room for one more, so that only the command itself can fail after it.
    void reservieren() { aufnahme.reserve(aufnahme.size() + 1); }
    // The program starts again with this command.
    void neu(const befehl& start);

private:
    std::vector<befehl> aufnahme;
    bool luecke = false;
};

// The steps of a lesson for its player: after which command each one ends, and what it was.
// Position 0 is the lesson's start, before its first step.
struct lektionsSchritt {
    std::size_t ende = 0;
    std::string text;
    // What the teacher noted on it (step-name, step-comment, step-question after it).
    std::string name, kommentar, frage;
    // Where the history stood after it, and whether it only walked the history.
    int stelle = 0;
    bool verlaufWeg = false;
};
// The steps worth showing: none that a later action replaced (a branch undone and left), and
// of a run of the same history move only its last; indices into schritte, 0 first.
std::vector<std::size_t> lektionsSchritteGefiltert(const std::vector<lektionsSchritt>& schritte);
// Replays the lesson aside, without a canvas; the first command must be start. weiter, when
// given, is asked before each command with the number of commands done (from any thread the
// replay runs on); when it says no, the replay stops and gives no steps at all.
std::vector<lektionsSchritt>
lektionsSchritte(const std::vector<befehl>& befehle,
                 const std::function<bool(std::size_t)>& weiter = nullptr);

} // namespace taille
