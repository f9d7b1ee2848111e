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

// a + b = s + e exactly.
inline void zweiSumme(double a, double b, double& s, double& e)
{
    s = a + b;
    const double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// The double nearest a + l + d for every |d| <= gleitFehler, or 0 when they are not all the
// same double. a > 0, and |l| is at most half a unit of a.
inline double gleitRunden(double a, double l)
{
    u64 bits;
    std::memcpy(&bits, &a, sizeof bits);
    const u64 exponent = bits >> 52;
    if (exponent < 60) // results this small are not near the fast way's cases
        return 0;
    // Half a unit above a, and below it (half that at a power of 2).
    const u64 halbBits = (exponent - 53) << 52;
    double halbOben;
    std::memcpy(&halbOben, &halbBits, sizeof halbOben);
    const double halbUnten = (bits & ((u64{1} << 52) - 1)) == 0 ? halbOben / 2 : halbOben;
    // 2 gleitFehler leaves room for the rounding of the differences.
    if (l < halbOben - 2 * gleitFehler && l > 2 * gleitFehler - halbUnten)
        return a;
    return 0;
}

// a + b = s + e exactly when a is 0 or |a| >= |b| (Dekker).
inline void schnelleSumme(double a, double b, double& s, double& e)
{
    s = a + b;
    e = b - (s - a);
}

// a = ah + al with ah of 26 bits and al of 27 (Veltkamp), for |a| < 2^995.
constexpr void teilen(double a, double& ah, double& al)
{
    const double c = 134217729.0 * a; // 2^27 + 1
    ah = c - (c - a);
    al = a - ah;
}

// sin(j/512) = s + sl with s = s1 + s2 (26 and 27 bits), cos(j/512) = c + cl likewise.
struct gleitEintrag {
    double s, sl, s1, s2, c, cl, c1, c2;
};

constexpr std::array<gleitEintrag, std::size(gleitTabelle)> gleitEintraege = [] {
    std::array<gleitEintrag, std::size(gleitTabelle)> e{};
    for (std::size_t j = 0; j < e.size(); ++j) {
        gleitEintrag& g = e[j];
        g.s = gleitTabelle[j][0].h;
        g.sl = gleitTabelle[j][0].l;
        g.c = gleitTabelle[j][1].h;
        g.cl = gleitTabelle[j][1].l;
        teilen(g.s, g.s1, g.s2);
        teilen(g.c, g.c1, g.c2);
    }
    return e;
}();

// sin x and cos x as hi + lo each, within gleitFehler; false when r is too near 0 for it.
[[gnu::always_inline]] inline bool gleitWerte(double x, doppelPaar& sinX, doppelPaar& cosX)
{
    constexpr double zweiDurchPiD = 0x1.45f306dc9c883p-1;
    constexpr double runder = 0x1.8p52;
    const double kd = (x * zweiDurchPiD + runder) - runder;
    // x - k p1 is exact (Sterbenz: for k != 0 both lie within a factor 2), so are k p1, k p2.
    const double a = x - kd * piHalbe1;
    const double b = kd * piHalbe2;
    double s, e;
    zweiSumme(a, -b, s, e);
    if (winzig(s, 0x1p-40))
        return false;
    const double c = kd * piHalbe3; // within 2^-98
    double rh, rl;
    schnelleSumme(s, e - c, rh, rl); // |e - c| < 2^-43
    const bool rNegativ = rh < 0;
    if (rNegativ) {
        rh = -rh;
        rl = -rl;
    }
    // r = j/512 + t, |t| <= 2^-10; r - j/512 is exact (Sterbenz again).
    const double jd = (rh * 512 + runder) - runder;
    const gleitEintrag& g = gleitEintraege[static_cast<std::size_t>(jd)];
    const double th = rh - jd * 0x1p-9, tl = rl;
    double t1, t2;
    teilen(th, t1, t2);
    // sin t = t + sinLo: t - t^3/6 + t^5/120, the next term below 2^-82.
    const double tt = th * th;
    const double sinLo = tl + th * (tt * (-1.0 / 6 + tt * (1.0 / 120)));
    // 1 - cos t = t^2/2 - t^4/24 + t^6/720 = w + wLo, with t^2 = t1^2 + t2 (2 t1 + t2) + 2 th tl
    // and t1^2 exact.
    const double w = t1 * t1 * 0.5;
    const double wLo = (t2 * (t1 + 0.5 * t2) + th * tl) - tt * tt * (1.0 / 24 - tt * (1.0 / 720));
    // sin(a + t) = S + C sin t - S (1 - cos t), cos(a + t) = C - S sin t - C (1 - cos t). With
    // C t = c1 t1 + (c1 t2 + c2 th + cl th) and c1 t1 exact (26 bits each); the leading sums are
    // exact too: S >= sin(1/512) > |C t| unless S = 0, and C > 0.7 > |S t|. The small terms come
    // first and the largest of them, S w and C w near 2^-21, last: three roundings of at most
    // 2^-74 and the far smaller ones stay below 2^-71.
    const double p = g.c1 * t1, q = g.s1 * t1;
    const double kleinSin =
        (g.sl + (g.c1 * t2 + g.c2 * th) + g.c * sinLo + g.cl * th - (g.s * wLo + g.sl * w)) -
        g.s * w;
    const double kleinCos =
        (g.cl - (g.s1 * t2 + g.s2 * th) - g.s * sinLo - g.sl * th - (g.c * wLo + g.cl * w)) -
        g.c * w;
    doppelPaar sinR, cosR;
    schnelleSumme(g.s, p, s, e);
    schnelleSumme(s, e + kleinSin, sinR.h, sinR.l);
    schnelleSumme(g.c, -q, s, e);
    schnelleSumme(s, e + kleinCos, cosR.h, cosR.l);
    if (rNegativ)
        sinR = {-sinR.h, -sinR.l};
    // x = k pi/2 + r.
    const doppelPaar minusSin{-sinR.h, -sinR.l}, minusCos{-cosR.h, -cosR.l};
    switch (static_cast<std::int64_t>(kd) & 3) {
    case 0:
        sinX = sinR, cosX = cosR;
        break;
    case 1:
        sinX = cosR, cosX = minusSin;
        break;
    case 2:
        sinX = minusSin, cosX = minusCos;
        break;
    default:
        sinX = minusCos, cosX = sinR;
        break;
    }
    return true;
}

// The double of hi + lo if it is certain, else 0.
inline double gleitRunden(doppelPaar v)
{
    return v.h < 0 ? -gleitRunden(-v.h, -v.l) : gleitRunden(v.h, v.l);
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

double sinus(double x)
{
    return eins(x, false);
}

double kosinus(double x)
{
    return eins(x, true);
}

} // namespace taille::mathe
