#pragma once

#include <cmath>

namespace taille {

constexpr double pi = 3.141592653589793;
constexpr double zweiPi = 2 * 3.141592653589793;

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

// Brings an angle into [-2 pi, 2 pi] by whole turns, one turn at a time as the vine always has:
// each subtraction rounds, and the vine's curvature and leaves follow those roundings. A single
// bend drag at the farthest zoom already turns shoots by thousands of turns, so the loop runs up
// to a million turns (a few milliseconds). Only beyond is the angle first cut down with fmod;
// turn by turn, a huge angle would never change and the loop would never end.
inline double umlaeufeAbziehen(double a)
{
    if (std::abs(a) > 1e6 * zweiPi)
        a = std::fmod(a, zweiPi);
    while (a > zweiPi)
        a = a - zweiPi;
    while (a < -zweiPi)
        a = a + zweiPi;
    return a;
}

} // namespace taille
