#pragma once

#include <memory>
#include <vector>

#include "model/zufall.h"
#include "model/zweig.h"

namespace taille {

// The shoot indices from z down to ziel, appended to pfad; false (pfad as it was) when ziel is
// not in z's tree.
bool pfadZu(const zweig& z, const zweig* ziel, std::vector<int>& pfad);

// The vine: the tree, its undo copy with the season it was taken in, the season about to be
// performed, the shared random sequence and the two references into the tree that do not own.
// A value: a copy is an exact structural copy that draws no random number, with aktiv and
// treffer pointing at the same branches of the copied tree.
class rebe {
public:
    rebe() = default;
    rebe(const rebe& original);
    rebe& operator=(const rebe& original);
    rebe(rebe&&) noexcept = default;
    rebe& operator=(rebe&&) noexcept = default;

    // A young stock from the shared sequence (17 draws), laid out as made, not yet placed.
    static std::unique_ptr<zweig> neuerStock(zufall& zufallsFolge);

    // The stock replaced, by a new one or another tree: aktiv and treffer follow it.
    void stockSetzen(std::unique_ptr<zweig> neu);
    // Removes a shoot of the tree; a reference into it falls back to the stock.
    void triebEntfernen(std::unique_ptr<zweig>& trieb);
    // The tree's boxes (zweig::rahmenGueltig) no longer hold its nodes and shoots: for what
    // moves or adds branches without a picture that lays the whole vine out.
    void rahmenVergessen()
    {
        if (stock)
            stock->rahmenGueltig = false;
    }

    std::unique_ptr<zweig> stock;
    std::unique_ptr<zweig> sicherung;
    int sicherungMonat = 0;
    int monat = 0;
    zufall zufallsFolge;
    // Only the vine's owner keeps these valid: they point into stock (or sicherung) or are null.
    zweig* aktiv = nullptr;
    zweig* treffer = nullptr;
    int trefferKnoten = 0;
    // The height range of the shoot-bearing buds, as the last inspection measured it.
    double augeMaxY = 0.0;
    double augeMinY = 0.0;
    // The tree (or its undo copy) came from a file and may lie near the bounds of one: the season
    // step looks before it grows, until it finds the vine well within them. The program's own
    // growth and tools never get there.
    bool grenzenPruefen = false;
};

} // namespace taille
