/*
 * Turns doubles into ints after rounding or cutting them; the range is checked before the cast,
 * which would be undefined outside int.
 */
#include "model/zahlen.h"

#include <cmath>
#include <limits>

namespace taille {

namespace {

int begrenzt(double wert)
{
    constexpr double unten = std::numeric_limits<int>::min();
    constexpr double oben = std::numeric_limits<int>::max();
    // NaN fails both comparisons below and would reach the cast.
    if (std::isnan(wert))
        return 0;
    if (wert <= unten)
        return std::numeric_limits<int>::min();
    if (wert >= oben)
        return std::numeric_limits<int>::max();
    return static_cast<int>(wert);
}

} // namespace

int runden(double wert)
{
    if (std::isnan(wert))
        return 0;
    // The default rounding mode sends halves to the even neighbour.
    return begrenzt(std::nearbyint(wert));
}

int abschneidenBegrenzt(double wert)
{
    return begrenzt(std::trunc(wert));
}

} // namespace taille
