// Correctly rounded sine and cosine. No C library is correctly rounded for these, and the ones
// that come close disagree in the last bit, which the vine then spreads.
//
// Three ways, each with a bound on its error; each rounds only when every value within the bound
// rounds to the same double, and hands on what it cannot decide (Ziv's strategy). sin x is
// transcendental for every double x other than 0, so it is never a midpoint, and a longer
// computation always decides in the end.
// - The quickest, for |x| < 2^19 (the vine's directions stay within 64): double-double
//   arithmetic, below.
// - The fast and the slow one, in integers only, reduce |x| by multiples of pi/2 the same way:
//   x = m 2^e (m the 53-bit significand) times the bits of 2/pi from just before the binary point
//   of the product, which leaves the quadrant and the fraction g exactly up to the window's length
//   (Payne and Hanek), then r = g pi/2 with |g| <= 1/2. The fast way takes the sine and cosine of
//   r from a table at steps of pi/512 and short Taylor polynomials of the rest t
//   (|t| <= pi/1024), all in 128-bit fixed point; the slow way sums the Taylor series of r itself
//   in fixed point of 256, 512 or 1024 bits.
#include "model/genauMathe.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

namespace taille::mathe {

namespace {

using u64 = std::uint64_t;

struct wortPaar {
    u64 h;
    u64 l;
};

struct doppelPaar {
    double h;
    double l;
};

#include "model/genauKonstanten.inc"

// The full product of two words.
inline void mal64(u64 a, u64 b, u64& hoch, u64& tief)
{
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 u128;
    const u128 p = static_cast<u128>(a) * b;
    hoch = static_cast<u64>(p >> 64);
    tief = static_cast<u64>(p);
#else
    const u64 a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const u64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u64 mitte = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    tief = (mitte << 32) | (p00 & 0xffffffffu);
    hoch = p11 + (p01 >> 32) + (p10 >> 32) + (mitte >> 32);
#endif
}

// ---- 128-bit fixed point: a value (h 2^64 + l) 2^-128 in [0, 1) ----

using z2 = wortPaar;

constexpr z2 plus(z2 a, z2 b)
{
    const u64 l = a.l + b.l;
    return {a.h + b.h + (l < a.l), l};
}

inline z2 minus(z2 a, z2 b)
{
    return {a.h - b.h - (a.l < b.l), a.l - b.l};
}

inline bool kleiner(z2 a, z2 b)
{
    return a.h < b.h || (a.h == b.h && a.l < b.l);
}

// floor(a b 2^-128): below the exact product by less than one unit.
inline z2 mal(z2 a, z2 b)
{
    u64 h1, l1, h2, l2, h3, l3, h4, l4;
    mal64(a.h, b.h, h1, l1);
    mal64(a.h, b.l, h2, l2);
    mal64(a.l, b.h, h3, l3);
    mal64(a.l, b.l, h4, l4);
    u64 s = h4 + l2;
    u64 c1 = s < l2;
    s += l3;
    c1 += s < l3;
    u64 t = l1 + h2;
    u64 c2 = t < h2;
    t += h3;
    c2 += t < h3;
    t += c1;
    c2 += t < c1;
    return {h1 + c2, t};
}

inline z2 links(z2 a, int n) // 0 < n < 64
{
    return {(a.h << n) | (a.l >> (64 - n)), a.l << n};
}

inline z2 rechts(z2 a, int n) // 0 < n < 64
{
    return {a.h >> n, (a.l >> n) | (a.h << (64 - n))};
}

// round(2^128 / n) for 2 <= n < 2^32, to within half a unit.
constexpr z2 kehrwert(u64 n)
{
    u64 rest = 1;
    u64 stellen[4] = {};
    for (u64& s : stellen) {
        const u64 jetzt = rest << 32;
        s = jetzt / n;
        rest = jetzt % n;
    }
    z2 q{(stellen[0] << 32) | stellen[1], (stellen[2] << 32) | stellen[3]};
    if (2 * rest >= n)
        q = plus(q, z2{0, 1});
    return q;
}

constexpr u64 fakultaet(int n)
{
    u64 f = 1;
    for (int i = 2; i <= n; ++i)
        f *= static_cast<u64>(i);
    return f;
}

// 1/3!, 1/5!, ... 1/11! and 1/2!, 1/4!, ... 1/10!.
constexpr std::array<z2, 5> sinKoeffizienten{kehrwert(fakultaet(3)), kehrwert(fakultaet(5)),
                                             kehrwert(fakultaet(7)), kehrwert(fakultaet(9)),
                                             kehrwert(fakultaet(11))};
constexpr std::array<z2, 5> cosKoeffizienten{kehrwert(fakultaet(2)), kehrwert(fakultaet(4)),
                                             kehrwert(fakultaet(6)), kehrwert(fakultaet(8)),
                                             kehrwert(fakultaet(10))};

// c0 - u (c1 - u (c2 - ...)), every partial result in (0, 1): each coefficient is more than 30
// times the next, and u < 2^-16.
inline z2 horner(const std::array<z2, 5>& c, z2 u)
{
    z2 p = c[4];
    for (int k = 3; k >= 0; --k)
        p = minus(c[static_cast<std::size_t>(k)], mal(u, p));
    return p;
}

// ---- Multi-word fixed point, the least significant word first ----

constexpr int maxWorte = 16;
using zahl = std::array<u64, maxWorte + 8>;

// The upper n words of the 2n-word product: below the exact value by less than one unit.
void mal(const zahl& a, const zahl& b, int n, zahl& ergebnis)
{
    std::array<u64, 2 * maxWorte + 2> p{};
    for (int i = 0; i < n; ++i) {
        u64 uebertrag = 0;
        for (int j = 0; j < n; ++j) {
            u64 hoch, tief;
            mal64(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(j)], hoch, tief);
            u64& ziel = p[static_cast<std::size_t>(i + j)];
            tief += uebertrag;
            hoch += tief < uebertrag;
            ziel += tief;
            hoch += ziel < tief;
            uebertrag = hoch;
        }
        p[static_cast<std::size_t>(i + n)] = uebertrag;
    }
    ergebnis.fill(0);
    for (int i = 0; i < n; ++i)
        ergebnis[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i + n)];
}

// floor(a / d) for 0 < d < 2^32, by half words.
void teilen(zahl& a, int n, u64 d)
{
    u64 rest = 0;
    for (int i = n - 1; i >= 0; --i) {
        u64& w = a[static_cast<std::size_t>(i)];
        const u64 oben = (rest << 32) | (w >> 32);
        const u64 q1 = oben / d;
        rest = oben % d;
        const u64 unten = (rest << 32) | (w & 0xffffffffu);
        const u64 q0 = unten / d;
        rest = unten % d;
        w = (q1 << 32) | q0;
    }
}

void addieren(zahl& a, const zahl& b, int n)
{
    u64 uebertrag = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const u64 s = a[k] + uebertrag;
        const u64 c = s < uebertrag;
        a[k] = s + b[k];
        uebertrag = c + (a[k] < s);
    }
}

void abziehen(zahl& a, const zahl& b, int n)
{
    u64 borgen = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const u64 s = a[k] - borgen;
        const u64 c = a[k] < borgen;
        borgen = c + (s < b[k]);
        a[k] = s - b[k];
    }
}

bool istNull(const zahl& a, int n)
{
    for (int i = 0; i < n; ++i)
        if (a[static_cast<std::size_t>(i)] != 0)
            return false;
    return true;
}

// a < b
bool kleiner(const zahl& a, const zahl& b, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (a[k] != b[k])
            return a[k] < b[k];
    }
    return false;
}

zahl klein(u64 wert)
{
    zahl z{};
    z[0] = wert;
    return z;
}

// The 64 bits of p from bit b on.
u64 bitsAb(const u64* p, int b)
{
    const int i = b / 64, o = b % 64;
    if (o == 0)
        return p[i];
    return (p[i] >> o) | (p[i + 1] << (64 - o));
}

// ---- Rounding ----

// The double nearest v 2^(-64 n), ties to even (v > 0), or 0 when v is below the normal range.
double zuDouble(const zahl& v, int n)
{
    int oben = n - 1;
    while (oben > 0 && v[static_cast<std::size_t>(oben)] == 0)
        --oben;
    const u64 w = v[static_cast<std::size_t>(oben)];
    int laenge = 64 * oben;
    for (u64 t = w; t != 0; t >>= 1)
        ++laenge;
    // The 53 leading bits, and what follows them compared with half a unit.
    u64 m = 0;
    int vergleich = 0; // of the rest with half a unit: -1, 0, 1
    if (laenge <= 53) {
        m = bitsAb(v.data(), 0) << (53 - laenge);
    } else {
        const int schnitt = laenge - 53;
        m = bitsAb(v.data(), schnitt) & ((u64{1} << 53) - 1);
        const int halbBit = schnitt - 1;
        const bool halb = (v[static_cast<std::size_t>(halbBit / 64)] >> (halbBit % 64)) & 1;
        bool darunter = false;
        for (int i = 0; i < halbBit / 64 && !darunter; ++i)
            darunter = v[static_cast<std::size_t>(i)] != 0;
        if (halbBit % 64 != 0)
            darunter = darunter || (v[static_cast<std::size_t>(halbBit / 64)] &
                                    ((u64{1} << (halbBit % 64)) - 1)) != 0;
        vergleich = !halb ? -1 : (darunter ? 1 : 0);
    }
    if (vergleich > 0 || (vergleich == 0 && (m & 1)))
        ++m;
    int exponent = laenge - 1 - 64 * n; // of the leading bit
    if (m == (u64{1} << 53)) {
        m >>= 1;
        ++exponent;
    }
    if (exponent < -1022)
        return 0;
    const u64 bits = (static_cast<u64>(exponent + 1023) << 52) | (m & ((u64{1} << 52) - 1));
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The double of v 2^(-64 n) if every value within f units of it rounds to it; 0 otherwise.
double sicherRunden(const zahl& v, int n, u64 f)
{
    const zahl fehler = klein(f);
    if (!kleiner(fehler, v, n))
        return 0;
    zahl unten = v, oben = v;
    abziehen(unten, fehler, n);
    addieren(oben, fehler, n);
    if (kleiner(oben, v, n)) // beyond 1
        return 0;
    const double a = zuDouble(unten, n);
    return a != 0 && a == zuDouble(oben, n) ? a : 0;
}

// 1 - w for w = v 2^(-64 n) known within f units, as sicherRunden.
double einsMinusRunden(const zahl& w, int n, u64 f)
{
    // Below half a unit of the largest double under 1: the result is 1.
    zahl schwelle{};
    schwelle[static_cast<std::size_t>(n - 1)] = u64{1} << 10; // 2^-54
    zahl oben = w;
    addieren(oben, klein(f), n);
    if (kleiner(oben, schwelle, n))
        return 1;
    zahl v{};
    abziehen(v, w, n); // 2^(64 n) - w
    if (kleiner(v, klein(f), n) || istNull(w, n))
        return 0;
    return sicherRunden(v, n, f);
}

// ---- Reduction ----

struct zerlegt {
    u64 m;    // significand
    int e;    // x = m 2^e
    bool neg; // x < 0
};

zerlegt zerlegen(double x)
{
    u64 bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int roh = static_cast<int>((bits >> 52) & 0x7ff);
    return {(bits & ((u64{1} << 52) - 1)) | (u64{1} << 52), roh - 1075, (bits >> 63) != 0};
}

// |x| 2/pi modulo 4 with f fraction bits (f = 64 n): the quadrant and the fraction, cut off by
// less than 1.01 units. The window of 2/pi starts where the product stops being a multiple of 4
// and runs 64 bits beyond the fraction, so its cut-off tail weighs less than 2^-9 units.
void reduzieren(const zerlegt& z, int n, int& quadrant, zahl& bruch)
{
    const int anfang = z.e - 1 > 1 ? z.e - 1 : 1; // first bit of 2/pi used, counted from 1
    const int worte = n + 1;
    const int index = (anfang - 1) / 64, versatz = (anfang - 1) % 64;
    // The window, least significant word first, times m.
    std::array<u64, maxWorte + 8> p{};
    u64 uebertrag = 0;
    for (int k = worte - 1; k >= 0; --k) {
        const std::size_t i = static_cast<std::size_t>(index + k);
        u64 w = zweiDurchPi[i] << versatz;
        if (versatz != 0)
            w |= zweiDurchPi[i + 1] >> (64 - versatz);
        u64 hoch, tief;
        mal64(w, z.m, hoch, tief);
        tief += uebertrag;
        hoch += tief < uebertrag;
        p[static_cast<std::size_t>(worte - 1 - k)] = tief;
        uebertrag = hoch;
    }
    p[static_cast<std::size_t>(worte)] = uebertrag;
    // The product's unit is 2^(e - anfang - 64 worte + 1); the fraction's is 2^(-64 n).
    const int schieben = anfang + 63 - z.e;
    bruch.fill(0);
    for (int i = 0; i < n; ++i)
        bruch[static_cast<std::size_t>(i)] = bitsAb(p.data(), schieben + 64 * i);
    quadrant = static_cast<int>(bitsAb(p.data(), schieben + 64 * n) & 3);
}

// ---- The fast way ----

[[gnu::noinline]] double allgemeinRunden(z2 v)
{
    zahl w{};
    w[0] = v.l;
    w[1] = v.h;
    return sicherRunden(w, 2, schnellFehler);
}

// The double nearest v 2^-128 if every value within the fast way's error of it rounds to it; 0
// otherwise. The common case in a few word operations, the rest by the general rounding.
double sicherRunden(z2 v)
{
    constexpr u64 f = schnellFehler;
    const int laenge = v.h != 0 ? 128 - std::countl_zero(v.h) : 64 - std::countl_zero(v.l);
    const int schnitt = laenge - 53; // bits below the last one kept
    if (schnitt < 64)
        return allgemeinRunden(v);
    // The rest below the last kept bit, against half a unit of it; both are below 2^75.
    const int s = schnitt - 64;
    const u64 restHoch = v.h & ((u64{1} << s) - 1);
    const z2 rest{restHoch, v.l};
    const z2 halb = s == 0 ? z2{0, u64{1} << 63} : z2{u64{1} << (s - 1), 0};
    const bool drueber = kleiner(halb, rest);
    const z2 abstand = drueber ? minus(rest, halb) : minus(halb, rest);
    // Within the error of the middle between two doubles, or of a power of 2 (where the units of
    // the doubles change): the general way decides.
    const z2 einheit = s == 0 ? z2{1, 0} : z2{u64{1} << s, 0};
    const z2 bisOben = minus(einheit, rest);
    if ((abstand.h == 0 && abstand.l <= f) || (rest.h == 0 && rest.l <= f) ||
        (bisOben.h == 0 && bisOben.l <= f))
        return allgemeinRunden(v);
    u64 m = v.h >> s;
    if (drueber)
        ++m;
    int exponent = laenge - 1 - 128;
    if (m == (u64{1} << 53)) {
        m >>= 1;
        ++exponent;
    }
    const u64 bits = (static_cast<u64>(exponent + 1023) << 52) | (m & ((u64{1} << 52) - 1));
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// |x| reduced, with the sine of t and 1 - its cosine.
struct reduziert {
    int quadrant;
    bool gNegativ; // the fraction was taken from the next multiple of pi/2
    bool dNegativ; // r = r_j - t
    bool xNegativ;
    u64 j;
    z2 sinT;
    z2 einsMinusCosT;
};

reduziert schnellReduzieren(double x)
{
    const zerlegt z = zerlegen(x);
    reduziert a{};
    a.xNegativ = z.neg;
    // The bits of 2/pi in a window of three words that starts where the product stops being a
    // multiple of 4, times m: the product's unit is 2^(e - anfang - 191).
    const int anfang = z.e - 1 > 1 ? z.e - 1 : 1;
    const int index = (anfang - 1) / 64, versatz = (anfang - 1) % 64;
    u64 w[3];
    for (int k = 0; k < 3; ++k) {
        const std::size_t i = static_cast<std::size_t>(index + k);
        w[k] = zweiDurchPi[i] << versatz;
        if (versatz != 0)
            w[k] |= zweiDurchPi[i + 1] >> (64 - versatz);
    }
    u64 p[6] = {};
    u64 h0, l0, h1, l1, h2, l2;
    mal64(w[2], z.m, h0, l0);
    mal64(w[1], z.m, h1, l1);
    mal64(w[0], z.m, h2, l2);
    p[0] = l0;
    p[1] = l1 + h0;
    const u64 c1 = p[1] < h0;
    p[2] = l2 + h1;
    u64 c2 = p[2] < h1;
    p[2] += c1;
    c2 += p[2] < c1;
    p[3] = h2 + c2;
    const int schieben = anfang + 63 - z.e;
    z2 g{bitsAb(p, schieben + 64), bitsAb(p, schieben)};
    a.quadrant = static_cast<int>(bitsAb(p, schieben + 128) & 3);
    // From the nearer multiple of pi/2: |g| <= 1/2.
    a.gNegativ = (g.h >> 63) != 0;
    if (a.gNegativ) {
        g = minus(z2{0, 0}, g);
        ++a.quadrant;
    }
    // g = j/256 + d, |d| <= 1/512.
    a.j = (g.h + (u64{1} << 55)) >> 56;
    const z2 stelle{a.j << 56, 0};
    a.dNegativ = kleiner(g, stelle);
    const z2 d = a.dNegativ ? minus(stelle, g) : minus(g, stelle);
    // |t| = |d| pi/2 <= pi/1024 within 2.7 units, and its square.
    const z2 piV{piViertel[0], piViertel[1]};
    const z2 t = rechts(mal(links(d, 8), piV), 7);
    const z2 u = mal(t, t);
    a.sinT = minus(t, mal(t, mal(u, horner(sinKoeffizienten, u)))); // within 3.7 units
    a.einsMinusCosT = mal(u, horner(cosKoeffizienten, u));          // within 2.1 units
    return a;
}

// sin x or cos x from the reduction, or 0 when the rounding is not certain. With the table's
// half unit and the products' units, the error stays below 9 units (schnellFehler = 16).
double schnellFertig(const reduziert& a, bool cosinus)
{
    // +-sin(r) or +-cos(r), r = g pi/2 >= 0, by the quadrant.
    const int k = (a.quadrant + (cosinus ? 1 : 0)) & 3;
    const bool wirdCos = (k & 1) != 0;
    bool negativ = k >= 2;
    if (!wirdCos && a.gNegativ)
        negativ = !negativ;
    if (!cosinus && a.xNegativ)
        negativ = !negativ;
    double betrag;
    if (a.j == 0) {
        if (wirdCos) {
            // 1 - w: 1 below half a unit of the double under 1, else rounded as it is.
            const z2 w = a.einsMinusCosT;
            if (w.h < (u64{1} << 10) - 1)
                betrag = 1;
            else
                betrag = sicherRunden(minus(z2{0, 0}, w));
        } else {
            betrag = sicherRunden(a.sinT);
        }
    } else {
        // sin(r_j +- t) = S (1 - w) +- C sin t, cos(r_j +- t) = C (1 - w) -+ S sin t.
        const z2 s = sinCosTabelle[a.j][0], c = sinCosTabelle[a.j][1];
        z2 r;
        if (wirdCos) {
            r = minus(c, mal(c, a.einsMinusCosT));
            r = a.dNegativ ? plus(r, mal(s, a.sinT)) : minus(r, mal(s, a.sinT));
        } else {
            r = minus(s, mal(s, a.einsMinusCosT));
            r = a.dNegativ ? minus(r, mal(c, a.sinT)) : plus(r, mal(c, a.sinT));
        }
        betrag = sicherRunden(r);
    }
    return negativ ? -betrag : betrag;
}

bool schnellWeg(double x, bool cosinus, double& ergebnis)
{
    const double wert = schnellFertig(schnellReduzieren(x), cosinus);
    if (wert == 0)
        return false;
    ergebnis = wert;
    return true;
}

// ---- The quickest way, in double-double arithmetic ----
//
// IEEE 754 doubles rounded to nearest in every operation, as on every machine the program is
// built for (no x87, no fused operations: -ffp-contract=off), give the same bits everywhere, and
// the sums and products below are exact where the comments say so. For |x| < 2^19 the reduction
// x = k pi/2 + r is Cody and Waite's with pi/2 in three parts, r = rh + rl within 2^-96; then
// r = j/512 + t with |t| <= 2^-10 and sin(r), cos(r) from the table and short polynomials of t.
// The terms of the result that are not exact are below 2^-20 and are each rounded once, which
// keeps the error below 2^-71 (gleitFehler); a value that this does not round with certainty goes
// on to the 128-bit way.

static_assert(FLT_EVAL_METHOD == 0, "the quickest way needs doubles rounded to double");

constexpr double gleitGrenze = 524288; // 2^19

bool winzig(double x, double grenze)
{
    return x < grenze && x > -grenze;
}

// Several arguments at once: the same operations on each lane of a vector of doubles, which the
// processor does side by side where it can (two lanes with SSE2 on every x86-64, four with AVX)
// and the compiler splits into single operations elsewhere; either way every lane gets the bits
// of the single operations.
using paar = double __attribute__((vector_size(16)));
using vierer = double __attribute__((vector_size(32)));

// Four lanes are returned from inlined functions only, never across a call of another build.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// The lanes of a comparison: all bits set where it holds.
template <typename V> using maskeVon = decltype(V{} < V{});

template <typename V>
[[gnu::always_inline]] inline V waehlen(const maskeVon<V>& m, const V& ja, const V& nein)
{
    using M = maskeVon<V>;
    return reinterpret_cast<V>((reinterpret_cast<M>(ja) & m) | (reinterpret_cast<M>(nein) & ~m));
}

// v with its sign turned where the sign bit of vorzeichen is set (no other bit may be).
template <typename V>
[[gnu::always_inline]] inline V negiertWo(const maskeVon<V>& vorzeichen, const V& v)
{
    using M = maskeVon<V>;
    return reinterpret_cast<V>(reinterpret_cast<M>(v) ^ vorzeichen);
}

// sin x and cos x as hi + lo each, within gleitFehler, for every lane of x (|x| < 2^19); the
// lanes of gut say where r is far enough from 0 for it.
template <typename V> struct gleitErgebnis {
    V sinH, sinL, cosH, cosL;
    maskeVon<V> gut;
};

template <typename V> [[gnu::always_inline]] inline gleitErgebnis<V> gleitWerte(const V& x)
{
    using M = maskeVon<V>;
    constexpr int n = sizeof(V) / sizeof(double);
    constexpr double zweiDurchPiD = 0x1.45f306dc9c883p-1;
    constexpr double runder = 0x1.8p52;
    // The low bits of x 2/pi + 1.5 2^52 are k in two's complement.
    const V kRoh = x * zweiDurchPiD + runder;
    const V kd = kRoh - runder;
    // x - k p1 is exact (Sterbenz: for k != 0 both lie within a factor 2), so are k p1, k p2.
    const V a = x - kd * piHalbe1;
    const V b = kd * piHalbe2;
    // a - b = s + e exactly.
    const V s = a - b;
    const V bb = s - a;
    const V e = (a - (s - bb)) + (-b - bb);
    gleitErgebnis<V> erg;
    erg.gut = (s >= 0x1p-40) | (s <= -0x1p-40);
    const V c = kd * piHalbe3; // within 2^-98
    // s + (e - c) = rh + rl exactly, as |e - c| < 2^-43 <= |s| (Dekker) in the lanes of gut.
    const V ec = e - c;
    V rh = s + ec;
    V rl = ec - (rh - s);
    const M rNegativ = reinterpret_cast<M>(rh) & INT64_MIN;
    rh = negiertWo(rNegativ, rh);
    rl = negiertWo(rNegativ, rl);
    // r = j/512 + t, |t| <= 2^-10; r - j/512 is exact (Sterbenz again).
    const V jRoh = rh * 512 + runder;
    const V jd = jRoh - runder;
    const M j = reinterpret_cast<M>(jRoh) & 511;
    // sin(j/512) = S + sl and cos(j/512) = C + cl; 32 bytes a step keep the table small beside
    // the vine in the cache.
    V gs, gsl, gc, gcl;
    for (int i = 0; i < n; ++i) {
        const doppelPaar* g = gleitTabelle[static_cast<std::size_t>(j[i])];
        gs[i] = g[0].h;
        gsl[i] = g[0].l;
        gc[i] = g[1].h;
        gcl[i] = g[1].l;
    }
    // S = s1 + s2 and C = c1 + c2, 26 and 27 bits (Veltkamp).
    const V sSpalt = 134217729.0 * gs, cSpalt = 134217729.0 * gc;
    const V gs1 = sSpalt - (sSpalt - gs), gc1 = cSpalt - (cSpalt - gc);
    const V gs2 = gs - gs1, gc2 = gc - gc1;
    const V th = rh - jd * 0x1p-9, tl = rl;
    // th = t1 + t2, 26 and 27 bits (Veltkamp).
    const V spalt = 134217729.0 * th; // 2^27 + 1
    const V t1 = spalt - (spalt - th);
    const V t2 = th - t1;
    // sin t = t + sinLo: t - t^3/6 + t^5/120, the next term below 2^-82.
    const V tt = th * th;
    const V sinLo = tl + th * (tt * (-1.0 / 6 + tt * (1.0 / 120)));
    // 1 - cos t = t^2/2 - t^4/24 + t^6/720 = w + wLo, with t^2 = t1^2 + t2 (2 t1 + t2) + 2 th tl
    // and t1^2 exact.
    const V w = t1 * t1 * 0.5;
    const V wLo = (t2 * (t1 + 0.5 * t2) + th * tl) - tt * tt * (1.0 / 24 - tt * (1.0 / 720));
    // sin(a + t) = S + C sin t - S (1 - cos t), cos(a + t) = C - S sin t - C (1 - cos t). With
    // C t = c1 t1 + (c1 t2 + c2 th + cl th) and c1 t1 exact (26 bits each); the leading sums are
    // exact too: S >= sin(1/512) > |C t| unless S = 0, and C > 0.7 > |S t|. The small terms come
    // first and the largest of them, S w and C w near 2^-21, last: three roundings of at most
    // 2^-74 and the far smaller ones stay below 2^-71.
    const V p = gc1 * t1, q = gs1 * t1;
    const V kleinSin =
        (gsl + (gc1 * t2 + gc2 * th) + gc * sinLo + gcl * th - (gs * wLo + gsl * w)) - gs * w;
    const V kleinCos =
        (gcl - (gs1 * t2 + gs2 * th) - gs * sinLo - gsl * th - (gc * wLo + gcl * w)) - gc * w;
    V sinRH, sinRL, cosRH, cosRL;
    {
        const V s1 = gs + p;
        const V e1 = p - (s1 - gs);
        const V k = e1 + kleinSin;
        sinRH = s1 + k;
        sinRL = k - (sinRH - s1);
    }
    {
        const V s1 = gc - q;
        const V e1 = -q - (s1 - gc);
        const V k = e1 + kleinCos;
        cosRH = s1 + k;
        cosRL = k - (cosRH - s1);
    }
    sinRH = negiertWo(rNegativ, sinRH);
    sinRL = negiertWo(rNegativ, sinRL);
    // x = k pi/2 + r: the quadrant swaps sine and cosine and turns their signs.
    const M k = reinterpret_cast<M>(kRoh);
    const M tauschen = -(k & 1);
    const M sinNegativ = (k & 2) << 62;
    const M cosNegativ = ((k + 1) & 2) << 62;
    erg.sinH = negiertWo(sinNegativ, waehlen(tauschen, cosRH, sinRH));
    erg.sinL = negiertWo(sinNegativ, waehlen(tauschen, cosRL, sinRL));
    erg.cosH = negiertWo(cosNegativ, waehlen(tauschen, sinRH, cosRH));
    erg.cosL = negiertWo(cosNegativ, waehlen(tauschen, sinRL, cosRL));
    return erg;
}

// One argument in both lanes.
inline bool gleitWerte(double x, doppelPaar& sinX, doppelPaar& cosX)
{
    const gleitErgebnis<paar> g = gleitWerte(paar{x, x});
    sinX = {g.sinH[0], g.sinL[0]};
    cosX = {g.cosH[0], g.cosL[0]};
    return g.gut[0] != 0;
}

// For every lane, the double of hi + lo if every value within gleitFehler of it rounds to it,
// else 0; |hi| <= 1 and |lo| at most half a unit of hi. hi + z rounds to hi only if z lies within
// half a unit of hi on its side (the unit below a power of 2 is half the one above, which the
// addition knows); a tie at the middle may round to hi, but the exact value is never a middle.
// z = lo +- 2 gleitFehler, rounded, is within 2^-105 of the exact sum, far less than the
// gleitFehler of room, so both sums rounding to hi put every value within gleitFehler strictly
// between the middles around hi. Results whose unit is near the error (below 2^-15) fail and go
// on.
constexpr double gleitRaum = 2 * gleitFehler;

template <typename V> [[gnu::always_inline]] inline V gleitRunden(const V& h, const V& l)
{
    using M = maskeVon<V>;
    const V oben = h + (l + gleitRaum), unten = h + (l - gleitRaum);
    return reinterpret_cast<V>(reinterpret_cast<M>(h) & ((oben == h) & (unten == h)));
}

inline double gleitRunden(doppelPaar v)
{
    return gleitRunden(paar{v.h, v.h}, paar{v.l, v.l})[0];
}

// ---- The slow way ----

// sin or cos x in fixed point of n words; 0 when the error bound does not decide the rounding.
double langsamWeg(const zerlegt& z, bool cosinus, int n, bool& entschieden)
{
    int quadrant;
    zahl g;
    reduzieren(z, n, quadrant, g);
    const bool gNegativ = (g[static_cast<std::size_t>(n - 1)] >> 63) != 0;
    if (gNegativ) {
        zahl null{};
        abziehen(null, g, n);
        g = null;
        ++quadrant;
    }
    // r = g pi/2 within 2.7 units: the product with pi/4 of n + 1 words, doubled.
    std::array<u64, 2 * maxWorte + 4> p{};
    for (int i = 0; i < n; ++i) {
        u64 uebertrag = 0;
        for (int k = 0; k <= n; ++k) {
            u64 hoch, tief;
            mal64(g[static_cast<std::size_t>(i)], piViertel[static_cast<std::size_t>(n - k)], hoch,
                  tief);
            u64& ziel = p[static_cast<std::size_t>(i + k)];
            tief += uebertrag;
            hoch += tief < uebertrag;
            ziel += tief;
            hoch += ziel < tief;
            uebertrag = hoch;
        }
        p[static_cast<std::size_t>(i + n + 1)] = uebertrag;
    }
    zahl r{};
    for (int i = 0; i < n; ++i)
        r[static_cast<std::size_t>(i)] = bitsAb(p.data(), 64 * (n + 1) - 1 + 64 * i);
    zahl u;
    mal(r, r, n, u);

    const int k = (quadrant + (cosinus ? 1 : 0)) & 3;
    const bool wirdCos = (k & 1) != 0;
    bool negativ = k >= 2;
    if (!wirdCos && gNegativ)
        negativ = !negativ;
    if (!cosinus && z.neg)
        negativ = !negativ;

    // The alternating series r - r^3/3! + ... or u/2! - u^2/4! + ... (= 1 - cos r), its terms
    // summed while they last. Each term is within 3.7 units and the first one left out is below
    // that, so 4 units a term and 16 for r and u bound the error.
    zahl plusSumme{}, minusSumme{};
    zahl glied = r;
    int teiler = 1;
    if (wirdCos) {
        glied = u;
        teiler = 2;
        teilen(glied, n, 2);
    }
    int glieder = 0;
    for (bool positiv = true; !istNull(glied, n); positiv = !positiv) {
        addieren(positiv ? plusSumme : minusSumme, glied, n);
        ++glieder;
        zahl naechstes;
        mal(glied, u, n, naechstes);
        teilen(naechstes, n, static_cast<u64>((teiler + 1) * (teiler + 2)));
        teiler += 2;
        glied = naechstes;
    }
    abziehen(plusSumme, minusSumme, n);
    const u64 fehler = 16 + 4 * static_cast<u64>(glieder);
    const double betrag =
        wirdCos ? einsMinusRunden(plusSumme, n, fehler) : sicherRunden(plusSumme, n, fehler);
    entschieden = betrag != 0;
    return negativ ? -betrag : betrag;
}

constexpr double zweiHochMinus27 = 0x1p-27;

// The 128-bit way, then the slow one.
double weiter(double x, bool cosinus)
{
    double ergebnis;
    if (schnellWeg(x, cosinus, ergebnis))
        return ergebnis;
    return langsam(x, cosinus);
}

double eins(double x, bool cosinus)
{
    // sin x = x - x^3/6 + ... rounds to x and cos x = 1 - x^2/2 + ... to 1 when x^2 < 2^-54.
    if (winzig(x, zweiHochMinus27))
        return cosinus ? 1 : x;
    if (x - x != 0) // infinite or NaN
        return std::numeric_limits<double>::quiet_NaN();
    double wert;
    if (winzig(x, gleitGrenze) && gleit(x, cosinus, wert))
        return wert;
    return weiter(x, cosinus);
}

} // namespace

bool gleit(double x, bool cosinus, double& ergebnis)
{
    doppelPaar s, c;
    if (!gleitWerte(x, s, c))
        return false;
    ergebnis = gleitRunden(cosinus ? c : s);
    return ergebnis != 0;
}

bool gleitNaeherung(double x, bool cosinus, double& hi, double& lo)
{
    doppelPaar s, c;
    if (!gleitWerte(x, s, c))
        return false;
    hi = cosinus ? c.h : s.h;
    lo = cosinus ? c.l : s.l;
    return true;
}

double gleitGerundet(double hi, double lo)
{
    return gleitRunden(doppelPaar{hi, lo});
}

bool schnell(double x, bool cosinus, double& ergebnis)
{
    return schnellWeg(x, cosinus, ergebnis);
}

double langsam(double x, bool cosinus)
{
    const zerlegt z = zerlegen(x);
    double ergebnis = 0;
    for (int n = 4; n <= maxWorte; n *= 2) {
        bool entschieden = false;
        ergebnis = langsamWeg(z, cosinus, n, entschieden);
        if (entschieden)
            return ergebnis;
    }
    // Not reached: the hardest doubles are decided with well under 256 bits.
    return ergebnis;
}

void sinusKosinus(double x, double& s, double& c)
{
    if (winzig(x, gleitGrenze) && !winzig(x, zweiHochMinus27)) {
        doppelPaar sinX, cosX;
        s = c = 0;
        if (gleitWerte(x, sinX, cosX)) {
            s = gleitRunden(sinX);
            c = gleitRunden(cosX);
        }
        if (s == 0)
            s = weiter(x, false);
        if (c == 0)
            c = weiter(x, true);
        return;
    }
    s = eins(x, false);
    c = eins(x, true);
}

namespace {

// Up to as many arguments as V has lanes (the lanes left over get 1); a lane the quickest way
// cannot round goes the single way.
template <typename V>
[[gnu::always_inline]] inline void spurenRechnen(const double* x, double* s, double* c, int n)
{
    using M = maskeVon<V>;
    constexpr int spuren = sizeof(V) / sizeof(double);
    V v = V{} + 1;
    for (int k = 0; k < spuren && k < n; ++k)
        v[k] = x[k];
    // NaN compares false: it goes the single way.
    const M imBereich =
        (v < gleitGrenze) & (v > -gleitGrenze) & ((v >= zweiHochMinus27) | (v <= -zweiHochMinus27));
    const gleitErgebnis<V> g = gleitWerte(waehlen(imBereich, v, V{} + 1));
    const V sinR = gleitRunden(g.sinH, g.sinL), cosR = gleitRunden(g.cosH, g.cosL);
    const M fertig = imBereich & g.gut & (sinR != 0) & (cosR != 0);
    for (int k = 0; k < spuren && k < n; ++k) {
        if (fertig[k]) {
            s[k] = sinR[k];
            c[k] = cosR[k];
        } else {
            sinusKosinus(v[k], s[k], c[k]);
        }
    }
}

template <typename V>
[[gnu::always_inline]] inline void feldMit(const double* x, double* s, double* c, int n)
{
    constexpr int spuren = sizeof(V) / sizeof(double);
    int i = 0;
    for (; i + spuren <= n; i += spuren)
        spurenRechnen<V>(x + i, s + i, c + i, spuren);
    if (n - i > spuren / 2)
        spurenRechnen<V>(x + i, s + i, c + i, n - i);
    else if (i < n)
        spurenRechnen<paar>(x + i, s + i, c + i, n - i);
}

void feldSchmal(const double* x, double* s, double* c, int n)
{
    feldMit<paar>(x, s, c, n);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TAILLE_AVX_FELD 1
// The same operations four lanes wide where the processor has AVX2, chosen when the program
// runs; the lanes still give the bits of the single operations (nothing is fused).
[[gnu::target("avx2")]] void feldBreit(const double* x, double* s, double* c, int n)
{
    feldMit<vierer>(x, s, c, n);
}

bool breitMoeglich()
{
    static const bool moeglich = __builtin_cpu_supports("avx2");
    return moeglich;
}
#endif

} // namespace

void sinusKosinusFeld(const double* x, double* s, double* c, int n)
{
    if (!sinusKosinusVierweise(x, s, c, n))
        feldSchmal(x, s, c, n);
}

void sinusKosinusPaarweise(const double* x, double* s, double* c, int n)
{
    feldSchmal(x, s, c, n);
}

bool sinusKosinusVierweise(const double* x, double* s, double* c, int n)
{
#ifdef TAILLE_AVX_FELD
    if (breitMoeglich()) {
        feldBreit(x, s, c, n);
        return true;
    }
#endif
    (void)x, (void)s, (void)c, (void)n;
    return false;
}

double sinus(double x)
{
    return eins(x, false);
}

double kosinus(double x)
{
    return eins(x, true);
}

} // namespace taille::mathe
