#pragma once

#include <array>

namespace taille {

// The heights of the three trellis wires, in world units, top to bottom as first strung.
using drahtHoehen = std::array<double, 3>;

constexpr drahtHoehen drahtAnfang{0.0, 4.0, 8.0};

// The target of a drag (zugZiel, kept in the vine file): a wire 0 to 2, or this for a branch.
constexpr int zugZielZweig = 4;

// Paint-box columns left of this hold the wire handles: a press of the bend tool there takes a
// wire. A handle's box runs from column 1 to drahtGriffRechts, and drahtGriffHoehe down from
// its wire.
constexpr int drahtLeiste = 20;
constexpr int drahtGriffRechts = 17;
constexpr int drahtGriffHoehe = 6;

} // namespace taille
