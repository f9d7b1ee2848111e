#pragma once

#include <string>
#include <vector>

#include "app/fensterZustand.h"

namespace taille {

// A spur keeps 1 to 3 buds, a cane more.
constexpr int coursonAugenMax = 3;

enum class holzArt { courson, baguette };

// Where a piece lies beside the wires. Wires are counted from the lowest up: 1 is the first wire.
struct drahtBezug {
    bool liegend = false; // more across than up
    int draht = 0;        // the wire it lies along, 0 for none
    std::string text;     // "couchée le long du 1er fil", "dressée, traverse le 1er fil"...
};

struct knotenOrt {
    double x = 0.0, y = 0.0;
};

// One piece of one-year-old wood kept at the pruning: the buds that will break at the bud break.
struct holzStueck {
    const zweig* ast = nullptr; // valid until the vine next changes
    std::vector<knotenOrt> weg; // its nodes, as laid out
    bool stock = false;         // the young stock itself, in its first winter
    int augen = 0;
    holzArt art = holzArt::courson;
    drahtBezug lage;
    double basisX = 0.0, basisY = 0.0; // world point of its base
    double abstandKopf = 0.0;          // from its base to the head of the stock (its tip)
    const zweig* traeger = nullptr;    // the branch it grows on, none for the stock
    drahtBezug traegerLage;            // where that branch lies
};

struct schnittBild {
    bool winter = false; // leaves fallen, bud break to come: months 1 to 4
    std::vector<holzStueck> stuecke;
    int charge = 0; // all the buds kept
    int baguettes = 0;
    int coursons = 0;
};

// Reads the pruning from the tree as the last picture laid it out.
schnittBild schnittLesen(const fensterZustand& z);

// "baguette de 8 yeux", "courson de 2 yeux", "cep de 3 yeux".
std::string stueckName(const holzStueck& s);
// "baguette de 8 yeux, couchée le long du 1er fil", "courson de 2 yeux, dressé sous le 1er fil".
std::string stueckBeschreibung(const holzStueck& s);
// "1er", "2e", "3e" fil.
std::string drahtName(int draht);

} // namespace taille
