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
// "seconde:" each name a file and head its report's lines, then "differences:" counts the
// "difference:" lines that follow, one each.
std::string vergleichZeilen(const vergleichsSeite& erste, const vergleichsSeite& zweite);

// The report in sentences for the class (handouts, the comparison): the time, the pieces kept,
// the load, the check and its findings, what the look ahead found. UTF-8.
struct berichtSatz {
    enum class art { titel, text, passt, weicht } was = art::text;
    std::string text;
};
std::vector<berichtSatz> berichtSaetze(const bilanz& b);

} // namespace taille
