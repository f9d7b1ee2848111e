#pragma once

#include <string>
#include <vector>

#include "bilan/bilanz.h"

namespace taille {

// One side of a comparison: the report of the vine with its look ahead to the next bud break
// and harvest, and where each of its pieces stands in the tree.
struct vergleichsSeite {
    std::string name; // the file it comes from, as the texts name it
    bilanz bericht;
    // For each piece of bericht.schnitt: the buds that lead to it from the stock. The same
    // exercise grows the same tree, so the same path is the same wood in both vines.
    std::vector<std::vector<int>> pfade;
};

// Reads the side from z (the look ahead runs on a copy; z stays as it is).
vergleichsSeite seiteLesen(const fensterZustand& z, const erziehungsRegel& regel,
                           const regelTafel& regeln = regelTafel());

// What the second pruning does otherwise than the first, one French sentence each:
// "B1, baguette de gauche : 2 yeux de plus (10 au lieu de 8)", "courson manquant : C2 …".
// Empty when the two are alike in all that the report reads.
std::vector<std::string> unterschiede(const vergleichsSeite& erste, const vergleichsSeite& zweite);

// Both reports and their differences, as the batch driver writes them: "premiere:" and
// "seconde:" name the files, each report's lines follow with "1." or "2." before their name,
// then one "difference:" line each.
std::string vergleichZeilen(const vergleichsSeite& erste, const vergleichsSeite& zweite);

} // namespace taille
