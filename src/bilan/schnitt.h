#pragma once

#include <array>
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

// What a piece grows on, between it and the trunk.
enum class traegerArt {
    stamm,   // the trunk itself
    zapfen,  // short old wood: last year's spur
    altholz, // long old wood: an old cane or an arm
};

// Which side of the trunk a piece points to.
enum class seite { mitte, links, rechts };

// One piece of one-year-old wood kept at the pruning: the buds that will break at the bud break.
struct holzStueck {
    const zweig* ast = nullptr;       // valid until the vine next changes
    std::vector<knotenOrt> weg;       // its nodes, as laid out
    std::vector<knotenOrt> augenOrte; // where its buds that will break sit
    bool stock = false;               // the young stock itself, in its first winter
    bool tronc = false;               // in the second winter: a shoot that may become the trunk
    bool geschnitten = false;         // pruned by the learner
    int augen = 0;                    // buds that will break, the basal one included
    holzArt art = holzArt::courson;
    drahtBezug lage;
    seite richtung = seite::mitte;     // where its tip points, seen from its base
    seite stelle = seite::mitte;       // where its base stands beside the trunk
    bool nachOben = true;              // its tip stands higher than its base
    double basisX = 0.0, basisY = 0.0; // world point of its base
    double spitzeX = 0.0, spitzeY = 0.0;
    double abstandKopf = 0.0;       // from where it leaves the trunk to the head of the stock
    const zweig* traeger = nullptr; // the branch it grows on, none for the stock
    drahtBezug armLage;             // where its arm lies
    traegerArt auf = traegerArt::stamm;
    const zweig* arm =
        nullptr;       // the branch of the trunk's crown it belongs to (itself if on the trunk)
    std::string marke; // "B1", "C2", "T": the same in the picture and in the texts
};

struct schnittBild {
    bool winter = false; // leaves fallen, bud break to come: months 1 to 4
    int formJahr = 0;    // the vine's year in this winter: 1 and 2 form the stock, then production
    std::vector<holzStueck> stuecke;
    int charge = 0; // all the buds kept
    int baguettes = 0;
    int coursons = 0;
    bool ungeschnitten = false; // no one-year wood was cut: the vine was not pruned this winter
    // The head of the stock: the top of the trunk the learner has formed.
    double kopfX = 0.0, kopfY = 0.0;
    double bodenY = 0.0;             // the foot of the stock
    const zweig* stamm = nullptr;    // the top branch of the trunk
    std::vector<knotenOrt> stammWeg; // the trunk, foot to head
    double erstesDraht = 0.0;        // height of the first (lowest) wire
};

// Reads the pruning from the tree as the last picture laid it out.
schnittBild schnittLesen(const fensterZustand& z);

// Where z lies beside the wires at the heights drahtY.
drahtBezug lageLesen(const zweig& z, const std::array<double, 3>& drahtY);

// Buds that will break on z at the next bud break, if the vine has the vigour.
int freieAugen(const zweig& z);

// "baguette de 8 yeux", "courson de 2 yeux", "cep de 3 yeux".
std::string stueckName(const holzStueck& s);
// "B1, baguette de gauche, 8 yeux": the label of the picture first, then what it is.
std::string stueckTitel(const holzStueck& s);
// "B1, baguette de gauche, 8 yeux, couchée le long du 1er fil".
std::string stueckBeschreibung(const holzStueck& s);
// "1er", "2e", "3e" fil.
std::string drahtName(int draht);
std::string augenText(int n);

} // namespace taille
