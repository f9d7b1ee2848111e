#pragma once

#include <array>

namespace taille {

// The heights of the three trellis wires, in world units, top to bottom as first strung.
using drahtHoehen = std::array<double, 3>;

constexpr drahtHoehen drahtAnfang{0.0, 4.0, 8.0};

// The target of a drag (zugZiel, kept in the vine file): a wire 0 to 2, or this for a branch.
constexpr int zugZielZweig = 4;

} // namespace taille
