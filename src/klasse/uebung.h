#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bilan/erziehung.h"

namespace taille {

// An exercise: a statement for the learner and the lesson that leads to its vine. The lesson
// starts the program afresh, so every learner gets the same vine, the same random sequence and
// so the same future, which a vine file alone does not hold.
struct uebung {
    std::string name;    // the file's name without its extension: what the menu and batch use
    std::string titel;   // UTF-8, one line
    std::string aufgabe; // UTF-8, its lines joined by '\n'
    const erziehungsRegel* system = &regelFuer(erziehung::guyotSimple);
    std::string lektion; // the lesson's text, as a lesson file holds it
    // Where the menu lists it among the program's own, in teaching order; 0: after those, by
    // name (a teacher's exercise).
    int rang = 0;
};

inline constexpr int uebungRangMax = 999;

// File extension of exercises, without the dot.
inline constexpr std::string_view uebungEndung = "exercice";

// The exercise as a file: its header lines, then "lecon" and the lesson.
std::string uebungText(const uebung& u);

struct uebungGelesen {
    uebung u;
    long long fehlerZeile = 0; // 0: read
    std::string fehler;        // French
};
uebungGelesen uebungLesen(std::string_view text, std::string name);

// The exercises of a folder, by rank, then by name; files that cannot be read
// are left out (the message of each goes to fehler, one line each).
std::vector<uebung> uebungenImOrdner(const std::string& ordner, std::string* fehler = nullptr);
// The file name's last part without the exercise extension; empty when it has another one.
std::string uebungsName(const std::string& pfad);

} // namespace taille
