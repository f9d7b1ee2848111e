#pragma once

#include <cstdint>

namespace taille {

// The one pseudo-random sequence of the program. Its order decides the vine,
// so only the vine model draws from it.
class zufall {
public:
    double naechste()
    {
        seed = seed * 134775813u + 1u;
        ++gezogen;
        return seed / 4294967296.0;
    }

    std::uint32_t seed = 0;
    std::uint64_t gezogen = 0; // how many numbers have been drawn, for tests
};

} // namespace taille
