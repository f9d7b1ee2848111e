// The core's sine and cosine against MPFR, which rounds correctly: random arguments of the ranges
// the vine reaches and beyond, arguments next to hard cases, and each of the three ways alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mpfr.h>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "model/genauMathe.h"

using namespace taille;

namespace {

// sin or cos of x rounded to the nearest double by MPFR.
double referenz(double x, bool cosinus)
{
    mpfr_t a;
    mpfr_init2(a, 53);
    mpfr_set_d(a, x, MPFR_RNDN);
    if (cosinus)
        mpfr_cos(a, a, MPFR_RNDN);
    else
        mpfr_sin(a, a, MPFR_RNDN);
    const double r = mpfr_get_d(a, MPFR_RNDN);
    mpfr_clear(a);
    return r;
}

// |hi + lo - sin or cos x|, exactly enough.
double abweichung(double x, bool cosinus, double hi, double lo)
{
    mpfr_t a, y, n;
    mpfr_inits2(300, a, y, n, nullptr);
    mpfr_set_d(a, x, MPFR_RNDN);
    if (cosinus)
        mpfr_cos(y, a, MPFR_RNDN);
    else
        mpfr_sin(y, a, MPFR_RNDN);
    mpfr_set_d(n, hi, MPFR_RNDN);
    mpfr_add_d(n, n, lo, MPFR_RNDN);
    mpfr_sub(n, n, y, MPFR_RNDN);
    const double d = std::fabs(mpfr_get_d(n, MPFR_RNDN));
    mpfr_clears(a, y, n, nullptr);
    return d;
}

std::string hex(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

bool gleich(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What differs for one argument, in every way that applies; empty when all agree with MPFR.
std::string pruefen(double x, bool alleWege)
{
    std::string fehler;
    const double s = referenz(x, false), c = referenz(x, true);
    const auto vergleichen = [&](const char* was, double ist, double soll) {
        if (!gleich(ist, soll))
            fehler +=
                std::string(was) + "(" + hex(x) + ") = " + hex(ist) + ", not " + hex(soll) + "\n";
    };
    vergleichen("sin", mathe::sinus(x), s);
    vergleichen("cos", mathe::kosinus(x), c);
    double sc, cc;
    mathe::sinusKosinus(x, sc, cc);
    vergleichen("sincos.sin", sc, s);
    vergleichen("sincos.cos", cc, c);
    if (!alleWege || !(std::fabs(x) >= 0x1p-27) || !std::isfinite(x))
        return fehler;
    for (const bool cosinus : {false, true}) {
        const double soll = cosinus ? c : s;
        double wert;
        if (std::fabs(x) < 524288 && mathe::gleit(x, cosinus, wert))
            vergleichen(cosinus ? "quickest cos" : "quickest sin", wert, soll);
        if (mathe::schnell(x, cosinus, wert))
            vergleichen(cosinus ? "fast cos" : "fast sin", wert, soll);
        vergleichen(cosinus ? "slow cos" : "slow sin", mathe::langsam(x, cosinus), soll);
    }
    return fehler;
}

struct bereich {
    const char* name;
    double unten; // |x| from
    double oben;  // to
    bool logarithmisch;
    int anzahl;
    int jedesWievielte; // argument that also goes each way alone
};

void PrintTo(const bereich& b, std::ostream* aus)
{
    *aus << b.name;
}

class zufallsArgumente : public ::testing::TestWithParam<bereich> {};

TEST_P(zufallsArgumente, agreeWithMpfrInEveryWay)
{
    const bereich& b = GetParam();
    std::mt19937_64 zufall(12345);
    std::uniform_real_distribution<double> gleichmaessig(b.unten, b.oben);
    std::uniform_real_distribution<double> exponent(std::log2(b.unten), std::log2(b.oben));
    std::string fehler;
    int falsch = 0;
    for (int i = 0; i < b.anzahl && falsch < 20; ++i) {
        double x = b.logarithmisch ? std::exp2(exponent(zufall)) : gleichmaessig(zufall);
        if (zufall() & 1)
            x = -x;
        const std::string f = pruefen(x, i % b.jedesWievielte == 0);
        if (!f.empty()) {
            fehler += f;
            ++falsch;
        }
    }
    EXPECT_EQ(fehler, "");
}

// The directions of growing vines lie within 64 (measured: 0.18 to 55 over eight years); a bend
// drag turns a shoot by up to a million turns before it is brought back.
INSTANTIATE_TEST_SUITE_P(
    mathe, zufallsArgumente,
    ::testing::Values(bereich{"growth", 0, 64, false, 1000000, 50},
                      bereich{"firstTurn", 0, 0.8, false, 200000, 50},
                      bereich{"bend", 64, 0x1p23, false, 300000, 50},
                      bereich{"small", 0x1p-60, 1, true, 100000, 20},
                      bereich{"beyondTheQuickestWay", 0x1p19, 0x1p60, true, 100000, 20},
                      bereich{"huge", 0x1p60, 0x1.fffffffffffffp1023, true, 50000, 10}),
    [](const auto& fall) { return std::string(fall.param.name); });

TEST(mathe, theQuickestWayStaysWithinItsErrorBound)
{
    std::mt19937_64 zufall(777);
    std::uniform_real_distribution<double> gleichmaessig(-100, 100);
    double groesste = 0;
    for (int i = 0; i < 200000; ++i) {
        const double x = gleichmaessig(zufall);
        for (const bool cosinus : {false, true}) {
            double hi, lo;
            if (mathe::gleitNaeherung(x, cosinus, hi, lo))
                groesste = std::max(groesste, abweichung(x, cosinus, hi, lo));
        }
    }
    EXPECT_GT(groesste, 0);
    EXPECT_LT(groesste, mathe::gleitFehler);
}

// Values within 2^-22 units of the middle between two doubles, found among 1.6 10^8 random
// arguments of the growth and bend ranges; the quickest way cannot round most of them and hands
// them on.
const std::vector<std::pair<double, bool>> nahAnDerMitte{
    {0x1.94e526c65d3fcp+21, true},  {-0x1.7dd87f3ee8314p+22, true},
    {-0x1.9317378c759cp+4, false},  {-0x1.e0ff8116d57d9p+5, true},
    {0x1.7eb6a8e03febp+22, true},   {-0x1.9b9d09af85cc8p+3, true},
    {0x1.a7deff0d1337p+2, true},    {0x1.7089fcb43dc6p+5, true},
    {0x1.d0f8e889946ap+1, false},   {0x1.59e4b71416bf4p+4, false},
    {-0x1.0d5b1c206f2dbp+5, true},  {-0x1.aa3ee8854f094p+4, false},
    {-0x1.ebfa5b8dcde1p+22, true},  {-0x1.ad203b5dc3a48p+5, true},
    {0x1.45b587b2a68p-5, true},     {0x1.02793ded20362p+5, false},
    {0x1.1659d41342b6p+1, false},   {-0x1.1905d53a696fap+4, true},
    {0x1.79a18a74b24a8p+5, false},  {0x1.4fa61f2d280e2p+5, true},
    {0x1.3327cf6a9782p+3, true},    {-0x1.fb03b60835ap+2, true},
    {0x1.4e33deac316cp+2, true},    {0x1.b9048fa789914p+21, false},
    {-0x1.eebc6f52d9e22p+5, false}, {-0x1.8bd3075128a38p+4, false},
    {0x1.5860a9951dc08p+5, true},   {0x1.adafcd2a4b714p+5, false},
    {-0x1.8e81e4ca4389ep+4, false}, {0x1.45ea8b4f5fe8ap+5, false},
    {0x1.26d4266e4840ap+22, false}, {-0x1.c173e5803ep+2, true},
    {-0x1.766e1f2025135p+5, true},  {-0x1.ee7fc7c4e129cp+21, true},
    {0x1.0725972543386p+5, true},   {-0x1.60995cbeca89ap+5, false},
    {-0x1.33a7501ea794p+3, false},  {-0x1.30cbaef2faea4p+21, false},
    {-0x1.8691248e1f3d2p+21, true}, {0x1.0aa5adee88a6cp+22, true},
    {-0x1.5a788acebe23p+2, false},  {-0x1.dfa69de060d6ap+4, true},
    {0x1.6761bb66757dp+5, false},   {0x1.21dbbd835e008p+4, true},
    {0x1.3213c75cae1f4p+4, true},   {-0x1.1adbaa7155269p+22, false},
    {0x1.0774a079418bp+5, true},    {0x1.a253564b396dcp+4, true},
};

TEST(mathe, valuesNextToTheMiddleBetweenTwoDoublesAreRoundedCorrectly)
{
    std::string fehler;
    int weitergegeben = 0;
    for (const auto& [x, cosinus] : nahAnDerMitte) {
        const double soll = referenz(x, cosinus);
        const double ist = cosinus ? mathe::kosinus(x) : mathe::sinus(x);
        if (!gleich(ist, soll))
            fehler += hex(x) + ": " + hex(ist) + ", not " + hex(soll) + "\n";
        double wert;
        if (!mathe::gleit(x, cosinus, wert))
            ++weitergegeben;
        fehler += pruefen(x, true);
    }
    EXPECT_EQ(fehler, "");
    EXPECT_GT(weitergegeben, 0);
}

// The doubles nearest multiples of pi/2, where the reduction cancels, and their neighbours;
// 6381956970095103 2^797 is the double nearest a multiple of pi/2 relative to its size.
TEST(mathe, argumentsNextToMultiplesOfHalfPiAreRoundedCorrectly)
{
    std::vector<double> argumente{6381956970095103.0 * std::exp2(797), 0x1p19,
                                  0x1p19 * (1 - 0x1p-53)};
    mpfr_t pi, k;
    mpfr_inits2(3000, pi, k, nullptr);
    mpfr_const_pi(pi, MPFR_RNDN);
    for (double faktor : {1.0, 2.0, 3.0, 4.0, 5.0, 10.0, 100.0, 1000.0, 333333.0, 1e6, 1e9, 1e15,
                          1e30, 1e100, 1e300}) {
        for (int d = 0; d < 40; ++d) {
            mpfr_mul_d(k, pi, std::nearbyint(faktor + d), MPFR_RNDN);
            mpfr_div_2ui(k, k, 1, MPFR_RNDN);
            const double x = mpfr_get_d(k, MPFR_RNDN);
            if (!std::isfinite(x))
                continue;
            argumente.push_back(x);
            argumente.push_back(std::nextafter(x, 0.0));
            argumente.push_back(std::nextafter(x, INFINITY));
        }
    }
    mpfr_clears(pi, k, nullptr);
    std::string fehler;
    for (double x : argumente) {
        fehler += pruefen(x, true);
        fehler += pruefen(-x, true);
    }
    EXPECT_EQ(fehler, "");
}

TEST(mathe, edgesOfTheRangesAndSpecialValues)
{
    const double kleinste = std::numeric_limits<double>::denorm_min();
    const double groesste = std::numeric_limits<double>::max();
    std::string fehler;
    for (double x : {0.0,
                     kleinste,
                     0x1p-1022,
                     0x1p-30,
                     0x1p-27,
                     std::nextafter(0x1p-27, 0.0),
                     0x1.8p-27,
                     0x1p-26,
                     0x1p-10,
                     1.0 / 512,
                     1.0 / 1024,
                     0.5,
                     0.785,
                     0.7853981633974483,
                     1.0,
                     1.5707963267948966,
                     2.0,
                     3.141592653589793,
                     6.283185307179586,
                     1e22,
                     groesste,
                     0x1p1023}) {
        fehler += pruefen(x, true);
        fehler += pruefen(-x, true);
    }
    EXPECT_EQ(fehler, "");
    // The sign of zero stays with the sine.
    EXPECT_TRUE(std::signbit(mathe::sinus(-0.0)));
    EXPECT_EQ(mathe::kosinus(-0.0), 1.0);
    for (double x : {INFINITY, -INFINITY, NAN}) {
        EXPECT_TRUE(std::isnan(mathe::sinus(x)));
        EXPECT_TRUE(std::isnan(mathe::kosinus(x)));
        double s, c;
        mathe::sinusKosinus(x, s, c);
        EXPECT_TRUE(std::isnan(s) && std::isnan(c));
    }
}

// ---- The rounding test of the quickest way ----

// Whether every value within gleitFehler of hi + lo rounds to r (MPFR, exactly).
bool alleRundenZu(double hi, double lo, double r)
{
    mpfr_t v, rand;
    mpfr_inits2(400, v, rand, nullptr);
    mpfr_set_d(v, hi, MPFR_RNDN);
    mpfr_add_d(v, v, lo, MPFR_RNDN);
    bool alle = true;
    for (const double seite : {-mathe::gleitFehler, mathe::gleitFehler}) {
        mpfr_add_d(rand, v, seite, MPFR_RNDN);
        alle = alle && gleich(mpfr_get_d(rand, MPFR_RNDN), r);
    }
    mpfr_clears(v, rand, nullptr);
    return alle;
}

// hi + lo next to the middles between doubles, above and below hi, at powers of 2 (where the
// unit below is half the one above) and elsewhere, of both signs: a result given must be the one
// every value within the error rounds to, and a value far enough from the middles gets one.
TEST(mathe, theQuickestWaysRoundingIsSureAndDecidesWhereItCan)
{
    std::mt19937_64 zufall(4242);
    std::uniform_real_distribution<double> versatz(-8, 8); // in units of gleitFehler
    std::string fehler;
    int entschieden = 0, entscheidbar = 0;
    for (const double hi : {0.5, 0.25, 1.0, 0x1p-10, 0.7, 0.5 + 0x1p-53, 0.9999999999999999,
                            0x1.6a09e667f3bcdp-1, 0x1.0000000000001p-1, 0x1p-17}) {
        const double einheitOben = std::nextafter(hi, 2.0) - hi;
        const double einheitUnten = hi - std::nextafter(hi, 0.0);
        for (int i = 0; i < 4000; ++i) {
            // The middle above, the one below, or hi itself.
            const double mitte =
                i % 3 == 0 ? einheitOben / 2 : (i % 3 == 1 ? -einheitUnten / 2 : 0);
            const double lo = mitte + versatz(zufall) * mathe::gleitFehler;
            for (const double vorzeichen : {1.0, -1.0}) {
                const double h = vorzeichen * hi, l = vorzeichen * lo;
                const double r = mathe::gleitGerundet(h, l);
                if (r != 0) {
                    ++entschieden;
                    if (!alleRundenZu(h, l, r))
                        fehler += hex(h) + " + " + hex(l) + " gave " + hex(r) + "\n";
                }
                // Beyond three errors from every middle, the values cannot round apart.
                const bool weit =
                    std::fabs(l - vorzeichen * einheitOben / 2) > 3 * mathe::gleitFehler &&
                    std::fabs(l + vorzeichen * einheitUnten / 2) > 3 * mathe::gleitFehler;
                if (weit && std::fabs(l) < einheitUnten / 2 &&
                    einheitUnten > 8 * mathe::gleitFehler) {
                    ++entscheidbar;
                    if (r == 0)
                        fehler += hex(h) + " + " + hex(l) + " not decided\n";
                }
            }
        }
    }
    EXPECT_EQ(fehler, "");
    EXPECT_GT(entscheidbar, 0);
    EXPECT_GT(entschieden, entscheidbar / 2);
}

// Arguments whose sine or cosine lies next to a power of 2, where the units of the doubles change.
TEST(mathe, resultsNextToPowersOfTwoAreRoundedCorrectly)
{
    std::vector<double> argumente;
    mpfr_t y, x;
    mpfr_inits2(200, y, x, nullptr);
    for (int k = 1; k <= 40; ++k) {
        mpfr_set_ui_2exp(y, 1, -k, MPFR_RNDN);
        for (const bool cosinus : {false, true}) {
            if (cosinus)
                mpfr_acos(x, y, MPFR_RNDN);
            else
                mpfr_asin(x, y, MPFR_RNDN);
            double a = mpfr_get_d(x, MPFR_RNDN);
            for (int d = 0; d < 8; ++d)
                a = std::nextafter(a, 0.0);
            for (int d = 0; d < 17; ++d, a = std::nextafter(a, 4.0))
                for (const double versatz : {0.0, 3.141592653589793, 20 * 3.141592653589793})
                    argumente.push_back(a + versatz);
        }
    }
    mpfr_clears(y, x, nullptr);
    std::string fehler;
    for (const double a : argumente) {
        fehler += pruefen(a, true);
        fehler += pruefen(-a, true);
    }
    EXPECT_EQ(fehler, "");
}

// ---- Several arguments at once ----

bool gleichOderNaN(double a, double b)
{
    return gleich(a, b) || (std::isnan(a) && std::isnan(b));
}

// A list of arguments of the growth range with, here and there, ones that the quickest way does
// not take or cannot round: tiny, zero, beyond its range, not finite, next to a middle, next to a
// multiple of pi/2.
std::vector<double> gemischteArgumente(std::mt19937_64& zufall, int n)
{
    static const std::vector<double> besondere{0.0,
                                               -0.0,
                                               1e-30,
                                               0x1p-27,
                                               524288.0,
                                               -3e7,
                                               1e300,
                                               INFINITY,
                                               -INFINITY,
                                               NAN,
                                               0x1.94e526c65d3fcp+21,
                                               -0x1.9317378c759cp+4,
                                               0x1.a7deff0d1337p+2,
                                               0x1.921fb54442d18p+0,
                                               0x1.921fb54442d18p+3,
                                               -0x1.2d97c7f3321d2p+2};
    std::uniform_real_distribution<double> wachstum(-64, 64);
    std::vector<double> x(static_cast<std::size_t>(n));
    for (double& a : x)
        a = zufall() % 5 == 0 ? besondere[zufall() % besondere.size()] : wachstum(zufall);
    return x;
}

struct feldWeg {
    const char* name;
    // false when this processor cannot take this way
    bool (*rechnen)(const double* x, double* s, double* c, int n);
};

void PrintTo(const feldWeg& w, std::ostream* aus)
{
    *aus << w.name;
}

class mehrereArgumente : public ::testing::TestWithParam<feldWeg> {};

// Every length up to a few vectors, at every offset in memory, each result the single one and
// MPFR's; what lies beside the results stays untouched.
TEST_P(mehrereArgumente, giveTheSingleResults)
{
    const feldWeg& weg = GetParam();
    std::mt19937_64 zufall(99);
    std::string fehler;
    for (int runde = 0; runde < 300 && fehler.size() < 2000; ++runde) {
        const int n = runde % 41;
        const int vorne = runde % 3;
        const std::vector<double> x = gemischteArgumente(zufall, n);
        std::vector<double> feld(x.size() + 6, 7.5);
        std::vector<double> s(x.size() + 6, 7.5), c(x.size() + 6, 7.5);
        std::copy(x.begin(), x.end(), feld.begin() + vorne);
        if (!weg.rechnen(feld.data() + vorne, s.data() + vorne, c.data() + vorne, n))
            GTEST_SKIP() << "this processor has no " << weg.name;
        for (int i = 0; i < static_cast<int>(s.size()); ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (i < vorne || i >= vorne + n) {
                if (s[k] != 7.5 || c[k] != 7.5)
                    fehler += "length " + std::to_string(n) + ": written beside at " +
                              std::to_string(i - vorne) + "\n";
                continue;
            }
            const double a = x[static_cast<std::size_t>(i - vorne)];
            double einzelnS, einzelnC;
            mathe::sinusKosinus(a, einzelnS, einzelnC);
            if (!gleichOderNaN(s[k], einzelnS) || !gleichOderNaN(c[k], einzelnC) ||
                !gleichOderNaN(s[k], referenz(a, false)) || !gleichOderNaN(c[k], referenz(a, true)))
                fehler += "length " + std::to_string(n) + ", " + hex(a) + ": " + hex(s[k]) + ", " +
                          hex(c[k]) + "\n";
        }
    }
    EXPECT_EQ(fehler, "");
}

// Many random arguments of the growth and bend ranges, as the layout hands them over.
TEST_P(mehrereArgumente, agreeWithMpfrOnManyArguments)
{
    const feldWeg& weg = GetParam();
    std::mt19937_64 zufall(2024);
    std::uniform_real_distribution<double> wachstum(-64, 64), biegen(-1e6, 1e6);
    std::vector<double> x(29), s(29), c(29);
    std::string fehler;
    for (int runde = 0; runde < 8000 && fehler.size() < 2000; ++runde) {
        for (double& a : x)
            a = runde % 8 == 0 ? biegen(zufall) : wachstum(zufall);
        const int n = 1 + runde % 29;
        if (!weg.rechnen(x.data(), s.data(), c.data(), n))
            GTEST_SKIP() << "this processor has no " << weg.name;
        for (int i = 0; i < n; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (!gleich(s[k], referenz(x[k], false)) || !gleich(c[k], referenz(x[k], true)))
                fehler += hex(x[k]) + ": " + hex(s[k]) + ", " + hex(c[k]) + "\n";
        }
    }
    EXPECT_EQ(fehler, "");
}

INSTANTIATE_TEST_SUITE_P(
    mathe, mehrereArgumente,
    ::testing::Values(feldWeg{"twoLanes",
                              [](const double* x, double* s, double* c, int n) {
                                  mathe::sinusKosinusPaarweise(x, s, c, n);
                                  return true;
                              }},
                      feldWeg{"fourLanes", mathe::sinusKosinusVierweise},
                      feldWeg{"chosenAtRunTime",
                              [](const double* x, double* s, double* c, int n) {
                                  mathe::sinusKosinusFeld(x, s, c, n);
                                  return true;
                              }}),
    [](const auto& fall) { return std::string(fall.param.name); });

// ---- What the core's libraries import ----

std::string ausfuehren(const std::string& befehl)
{
    std::string ausgabe;
    FILE* rohr = popen(befehl.c_str(), "r");
    if (!rohr)
        return ausgabe;
    char puffer[4096];
    while (std::fgets(puffer, sizeof puffer, rohr))
        ausgabe += puffer;
    pclose(rohr);
    return ausgabe;
}

// The C library's sine, cosine and hypot, whose last bits differ between libraries.
std::vector<std::string> transzendenteImporte(const std::string& bibliothek)
{
    static const std::regex name(R"(^\s*U\s+_*(sin|cos|sincos|hypot)(f|l)?(_finite)?(@.*)?$)");
    std::vector<std::string> gefunden;
    std::istringstream zeilen(ausfuehren("nm -g '" + bibliothek + "' 2>&1"));
    std::string zeile;
    while (std::getline(zeilen, zeile))
        if (std::regex_search(zeile, name))
            gefunden.push_back(zeile);
    return gefunden;
}

TEST(mathe, theCoresLibrariesImportNoSineCosineOrHypotFromTheCLibrary)
{
    std::string liste;
    int bibliotheken = 0;
    for (const std::string bibliothek : {TAILLE_KERN_BIBLIOTHEKEN}) {
        ASSERT_TRUE(std::filesystem::exists(bibliothek)) << bibliothek;
        ASSERT_NE(ausfuehren("nm -g '" + bibliothek + "' 2>&1").find(" T "), std::string::npos)
            << bibliothek;
        for (const std::string& z : transzendenteImporte(bibliothek))
            liste += std::filesystem::path(bibliothek).filename().string() + ": " + z + "\n";
        ++bibliotheken;
    }
    EXPECT_EQ(bibliotheken, 10);
#ifdef TAILLE_SYSTEM_MATHE
    // Built with the C library's functions, the model imports them: the check sees them.
    EXPECT_NE(liste.find("libtaille_model.a"), std::string::npos) << liste;
#else
    EXPECT_EQ(liste, "");
#endif
}

TEST(mathe, theCoreHasNoLongDouble)
{
    std::string liste;
    for (const char* ordner :
         {"system", "model", "view", "draw", "season", "tools", "files", "help", "app", "bilan"}) {
        for (const auto& eintrag :
             std::filesystem::directory_iterator(std::filesystem::path(TAILLE_QUELLE) / ordner)) {
            std::ifstream text(eintrag.path());
            std::string zeile;
            for (int n = 1; std::getline(text, zeile); ++n)
                if (zeile.find("long double") != std::string::npos)
                    liste += eintrag.path().filename().string() + ":" + std::to_string(n) + "\n";
        }
    }
    EXPECT_EQ(liste, "");
}

} // namespace
