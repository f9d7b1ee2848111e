#pragma once

#include <array>

namespace taille {

// The heights of the three trellis wires, in world units, top to bottom as first strung.
using drahtHoehen = std::array<double, 3>;

constexpr drahtHoehen drahtAnfang{0.0, 4.0, 8.0};

} // namespace taille
