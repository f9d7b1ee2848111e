#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/zweig.h"

namespace taille {

// A cut right after another lets the other's undo copy go and copies the vine again. The two
// copies differ only where the first cut changed the vine: the branch it cut, the colours, the
// directions of the shoots it moved, and the shoots it cut off, which only the older copy has.
// So the older copy is kept as that difference from the newer one, the shoots cut off as they
// lay in it and the other branches' differing fields, and the newer copy is turned into the
// older one and back in place: no branch made, nothing drawn.
class sicherungsWandel {
public:
    // Notes how alt (the older copy, let go now) differs from what zweig::kopieren makes of
    // stock, and keeps of alt the subtrees that copy will not have. False, with nothing kept,
    // where it differs otherwise (a shoot the copy has and alt has not).
    bool aufnehmen(std::unique_ptr<zweig> alt, const zweig& stock);
    // The newer copy turned into the older (zurueck), or the older back into the newer. stand
    // tells the copy's branches apart from any made since the last call: while it is the same,
    // the branches found then are used again without a walk of the copy.
    void anwenden(zweig& sicherung, bool zurueck, std::uint64_t stand);
    // Branches the copy of the stock has: what the newer copy must have for anwenden to fit it.
    std::uint64_t bildZweige() const { return zweige; }
    // Bytes held while the newer copy is the undo copy (the older's own subtrees kept here) and
    // while the older is.
    std::size_t umfang(bool neuere) const;

    // Subtrees this many branches below the root are compared on several threads, when there
    // are at least teileMindestens of them.
    static constexpr int teilTiefe = 3;
    static constexpr std::size_t teileMindestens = 32;

private:
    struct feldSatz {
        std::uint32_t stelle = 0; // in the newer copy's preorder
        zweig felder;             // the older copy's fields, or the newer's while the older is
    };
    std::vector<std::pair<std::uint32_t, double>> richtungen; // basisRichtung alone differs
    std::vector<feldSatz> felder;
    // Where the older copy's own subtrees hang: the branch's place and the bud.
    std::vector<std::pair<std::uint32_t, int>> stellen;
    std::vector<std::unique_ptr<zweig>> teile;
    std::uint64_t zweige = 0;
    std::size_t teilZweige = 0;
    // The branches of the newer copy the records belong to, in their order, as last found.
    std::vector<zweig*> orte;
    std::uint64_t orteStand = 0;
    const zweig* orteWurzel = nullptr;

    struct stueckListe {
        std::vector<sicherungsWandel> erste; // the subtrees compared on their own, in preorder
        std::size_t naechstes = 0;
    };
    bool stimmt = true; // of a subtree compared on its own
    bool vergleichen(zweig& alt, const zweig& neu, int tiefe, stueckListe* stuecke);
    bool gleichzeitigVergleichen(zweig& alt, const zweig& neu);
    bool anhaengen(sicherungsWandel& stueck);
    struct lauf;
};

} // namespace taille
