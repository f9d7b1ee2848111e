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
// The same for n arguments, each as genauSinCos gives it; quicker by taking two at once.
void genauSinCosFeld(const double* x, double* sinus, double* kosinus, int n);

namespace mathe {

// The correctly rounded functions themselves, whatever the build uses. NaN for infinities and NaN.
double sinus(double x);
double kosinus(double x);
void sinusKosinus(double x, double& s, double& c);
void sinusKosinusFeld(const double* x, double* s, double* c, int n);

// The three ways to them, for the tests and the measurements; each wants a finite x with
// |x| >= 2^-27. The quickest, in double-double arithmetic for |x| < 2^19, and the fast one, in
// 128-bit fixed point, give false where their error bounds do not decide the rounding; the slow
// one, in multi-word fixed point of growing length, decides every case.
bool gleit(double x, bool cosinus, double& ergebnis);
bool schnell(double x, bool cosinus, double& ergebnis);
double langsam(double x, bool cosinus);

// sinusKosinusFeld two lanes at a time, as every processor takes it, and four at a time, as it is
// taken where the processor has AVX2 (false elsewhere, with nothing done).
void sinusKosinusPaarweise(const double* x, double* s, double* c, int n);
bool sinusKosinusVierweise(const double* x, double* s, double* c, int n);

// The quickest way's value hi + lo before the rounding, within gleitFehler of the exact one.
bool gleitNaeherung(double x, bool cosinus, double& hi, double& lo);
constexpr double gleitFehler = 0x1p-71;
// The double that every value within gleitFehler of hi + lo rounds to, or 0 when they do not all
// round to the same one (|lo| at most half a unit of hi), as the quickest way decides.
double gleitGerundet(double hi, double lo);
// The fast way's bound on the error of the reduced sine or cosine in [0, 1], in units of 2^-128.
constexpr unsigned schnellFehler = 16;

} // namespace mathe

} // namespace taille
