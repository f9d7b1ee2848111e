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

// Rounds to the nearest integer, halves to the even neighbour; clamped to the int range.
int runden(double wert);
// abschneiden for values beyond the int range and NaN.
int abschneidenBegrenzt(double wert);

// Cuts toward zero; clamped to the int range, NaN gives 0.
inline int abschneiden(double wert)
{
    // Every screen coordinate passes here: inside the range the conversion already cuts.
    if (wert > -2147483649.0 && wert < 2147483648.0)
        return static_cast<int>(wert);
    return abschneidenBegrenzt(wert);
}

} // namespace taille
