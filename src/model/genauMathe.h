#pragma once

namespace taille {

// Sine and cosine as the core uses them: correctly rounded (the double nearest the exact value),
// so that the same clicks grow the same vine with every compiler and C library. Built with
// TAILLE_SYSTEM_MATHE they are the C library's instead, which the expected files of old were
// written with.
double genauSin(double x);
double genauCos(double x);
// Both at once, as a direction's step needs them: the same values for half the work.
void genauSinCos(double x, double& sinus, double& kosinus);

namespace mathe {

// The correctly rounded functions themselves, whatever the build uses. NaN for infinities and NaN.
double sinus(double x);
double kosinus(double x);
void sinusKosinus(double x, double& s, double& c);

// The three ways to them, for the tests and the measurements; each wants a finite x with
// |x| >= 2^-27. The quickest, in double-double arithmetic for |x| < 2^19, and the fast one, in
// 128-bit fixed point, give false where their error bounds do not decide the rounding; the slow
// one, in multi-word fixed point of growing length, decides every case.
bool gleit(double x, bool cosinus, double& ergebnis);
bool schnell(double x, bool cosinus, double& ergebnis);
double langsam(double x, bool cosinus);

// The quickest way's value hi + lo before the rounding, within gleitFehler of the exact one.
bool gleitNaeherung(double x, bool cosinus, double& hi, double& lo);
constexpr double gleitFehler = 0x1p-71;
// The fast way's bound on the error of the reduced sine or cosine in [0, 1], in units of 2^-128.
constexpr unsigned schnellFehler = 16;

} // namespace mathe

} // namespace taille
