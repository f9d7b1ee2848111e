// Writes the constants of src/model/genauKonstanten.inc with MPFR, which rounds correctly:
//   g++ -O2 tools/matheKonstanten.cpp -lmpfr -lgmp -o /tmp/k && /tmp/k >
//   src/model/genauKonstanten.inc
// The test of the math checks every constant against MPFR again.
#include <cstdio>
#include <gmp.h>
#include <mpfr.h>

namespace {

constexpr int zweiDurchPiWorte = 36; // 2304 bits: windows up to 1088 bits behind the largest double
constexpr int piViertelWorte = 18;
constexpr int tabellenSchritte = 128; // sin and cos of j pi / 512, j = 0 .. 128
constexpr int gleitSchritte = 404;    // sin and cos of j / 512 up to just beyond pi/4

// The words of floor(wert * 2^(64 n)), most significant first (wert in [0, 1)).
void worte(const char* name, mpfr_t wert, int n, mpfr_rnd_t runden)
{
    mpfr_t x;
    mpfr_init2(x, 64 * n + 64);
    mpfr_mul_2si(x, wert, 64 * n, MPFR_RNDN);
    mpz_t z;
    mpz_init(z);
    mpfr_get_z(z, x, runden);
    std::printf("constexpr std::uint64_t %s[%d] = {\n", name, n);
    for (int i = n - 1; i >= 0; --i) {
        mpz_t w;
        mpz_init(w);
        mpz_tdiv_q_2exp(w, z, 64 * i);
        mpz_fdiv_r_2exp(w, w, 64);
        std::printf("    0x%016llxu,\n", static_cast<unsigned long long>(mpz_get_ui(w)));
        mpz_clear(w);
    }
    std::printf("};\n");
    mpz_clear(z);
    mpfr_clear(x);
}

// One word pair of round(wert * 2^128).
void paar(mpfr_t wert)
{
    mpfr_t x;
    mpfr_init2(x, 400);
    mpfr_mul_2si(x, wert, 128, MPFR_RNDN);
    mpz_t z, h, l;
    mpz_inits(z, h, l, nullptr);
    mpfr_get_z(z, x, MPFR_RNDN);
    mpz_tdiv_q_2exp(h, z, 64);
    mpz_fdiv_r_2exp(l, z, 64);
    std::printf("{0x%016llxu, 0x%016llxu}", static_cast<unsigned long long>(mpz_get_ui(h)),
                static_cast<unsigned long long>(mpz_get_ui(l)));
    mpz_clears(z, h, l, nullptr);
    mpfr_clear(x);
}

// v as a double and the double nearest the rest.
void doppelt(mpfr_t v)
{
    mpfr_t rest;
    mpfr_init2(rest, 400);
    const double hoch = mpfr_get_d(v, MPFR_RNDN);
    mpfr_sub_d(rest, v, hoch, MPFR_RNDN);
    std::printf("{%a, %a}", hoch, mpfr_get_d(rest, MPFR_RNDN));
    mpfr_clear(rest);
}

} // namespace

int main()
{
    mpfr_t pi, x, s, c;
    mpfr_inits2(3000, pi, x, s, c, nullptr);
    mpfr_const_pi(pi, MPFR_RNDN);
    std::printf("// Written by tools/matheKonstanten.cpp (MPFR); do not edit.\n\n");
    std::printf("// The bits of 2 / pi after the point, cut off.\n");
    mpfr_ui_div(x, 2, pi, MPFR_RNDN);
    worte("zweiDurchPi", x, zweiDurchPiWorte, MPFR_RNDZ);
    std::printf("\n// pi / 4, cut off.\n");
    mpfr_div_2ui(x, pi, 2, MPFR_RNDN);
    worte("piViertel", x, piViertelWorte, MPFR_RNDZ);
    std::printf("\n// sin and cos of j pi / 512 in units of 2^-128, rounded (cos 0 = 1 is not "
                "used).\nconstexpr wortPaar sinCosTabelle[%d][2] = {\n",
                tabellenSchritte + 1);
    for (int j = 0; j <= tabellenSchritte; ++j) {
        mpfr_mul_ui(x, pi, j, MPFR_RNDN);
        mpfr_div_ui(x, x, 512, MPFR_RNDN);
        mpfr_sin_cos(s, c, x, MPFR_RNDN);
        if (j == 0)
            mpfr_set_ui(c, 0, MPFR_RNDN);
        std::printf("    {");
        paar(s);
        std::printf(", ");
        paar(c);
        std::printf("},\n");
    }
    std::printf("};\n");

    // pi/2 in three parts: 33 bits, 33 bits and 53 bits.
    std::printf("\n// pi/2 = piHalbe1 + piHalbe2 + piHalbe3 within 2^-118; k piHalbe1 and "
                "k piHalbe2 are exact\n// for |k| < 2^20.\n");
    mpfr_t teil, rest;
    mpfr_init2(teil, 33);
    mpfr_init2(rest, 3000);
    mpfr_div_2ui(rest, pi, 1, MPFR_RNDN);
    const char* namen[3] = {"piHalbe1", "piHalbe2", "piHalbe3"};
    for (int i = 0; i < 3; ++i) {
        if (i == 2)
            mpfr_set_prec(teil, 53);
        mpfr_set(teil, rest, MPFR_RNDN);
        mpfr_sub(rest, rest, teil, MPFR_RNDN);
        std::printf("constexpr double %s = %a;\n", namen[i], mpfr_get_d(teil, MPFR_RNDN));
    }
    mpfr_clears(teil, rest, nullptr);

    std::printf("\n// sin and cos of j/512 for j = 0 .. %d as the double nearest and the double "
                "nearest the rest.\nconstexpr doppelPaar gleitTabelle[%d][2] = {\n",
                gleitSchritte, gleitSchritte + 1);
    for (int j = 0; j <= gleitSchritte; ++j) {
        mpfr_set_ui(x, j, MPFR_RNDN);
        mpfr_div_2ui(x, x, 9, MPFR_RNDN);
        mpfr_sin_cos(s, c, x, MPFR_RNDN);
        std::printf("    {");
        doppelt(s);
        std::printf(", ");
        doppelt(c);
        std::printf("},\n");
    }
    std::printf("};\n");
    mpfr_clears(pi, x, s, c, nullptr);
}
