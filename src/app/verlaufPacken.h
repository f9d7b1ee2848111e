#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/zustandsTeile.h"

namespace taille {

// A state the history keeps for long, in about a tenth of the memory of its trees: each
// branch's fields without the node entries that follow from its other fields (the angles and
// thicknesses its shape gives, the places its layout gives), which are worked out again when it
// is unpacked, bit for bit, as the same code works them out. Nothing is drawn from the random
// sequence either way.
struct verlaufPacken {
    // The trees and the references into them as bytes; everything else of the state as it is.
    static std::shared_ptr<const rebeStand> packen(const rebe& r, const drahtHoehen& draht,
                                                   const zugZustand& zug, const rebenDatei& datei);
    static std::shared_ptr<const rebeStand> packen(const rebeStand& s);
    // The state with its trees made again, branch by branch in the order a copy makes them.
    static rebeStand auspacken(const rebeStand& s);
};

} // namespace taille
