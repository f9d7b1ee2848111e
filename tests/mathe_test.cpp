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
