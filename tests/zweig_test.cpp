/*
 * Checks the random sequence, the rounding helpers, the branch model and the angle reduction
 * against exact or hand-derived results. Most tests start a fresh zufall, whose sequence is fixed,
 * so draw counts and drawn values can be predicted. They then set the public fields of a zweig
 * directly, run one step such as formen, altern or ausrichten, and compare the fields it changed.
 * Order matters: a draw added anywhere shifts the later numbers, and formen reads laenge, so the
 * length has to be set before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/zahlen.h"
#include "model/zweig.h"
#include "testHilfen.h"

using namespace taille;
using namespace taille::testHilfen;

namespace {

// Building the stock takes the first 17 numbers of z, so a caller's next draw is the 18th.
std::unique_ptr<zweig> ersterStock(zufall& z)
{
    auto stock = zweig::Create(z, 30, pi - 0.1, 4.0, 0.1, 17, 1.0, true);
    // Must precede formen, whose steps depend on the length: with 4 nodes and damping 20, node i
    // bends by the curvature times 4 / (20 i + 4).
    stock->laenge = 4;
    stock->formen();
    return stock;
}

// The weight sum with which formen spreads the curvature over the nodes.
double gewichte(int laenge, double daempfung)
{
    double s = 0;
    // The weights fall from 1 at the base toward the tip: for 6 nodes and damping 20 they are 6/6,
    // 6/26, 6/46 and so on. A length of 0 gives the sum 0, which cannot serve as a divisor.
    for (int i = 0; i < laenge; ++i)
        s += static_cast<double>(laenge) / (i * daempfung + laenge);
    return s;
}

} // namespace

TEST(zufall, sequenceStartsAtSeedZeroWithTheLinearCongruence)
{
    // The state starts at 0 and steps by x * 134775813 + 1 modulo 2^32, giving 1 and then
    // 134775814. Dividing by 2^32 keeps the results in [0, 1).
    zufall z;
    EXPECT_DOUBLE_EQ(z.naechste(), 1.0 / 4294967296.0);
    EXPECT_DOUBLE_EQ(z.naechste(), 134775814.0 / 4294967296.0);
    EXPECT_EQ(z.gezogen, 2u);
}

TEST(zufall, roundSendsHalvesToEvenAndTruncCutsTowardZero)
{
    EXPECT_EQ(runden(2.5), 2);
    EXPECT_EQ(runden(3.5), 4);
    EXPECT_EQ(runden(-2.5), -2);
    EXPECT_EQ(runden(7.8), 8);
    EXPECT_EQ(abschneiden(-0.7), 0);
    EXPECT_EQ(abschneiden(1.9), 1);
    // Converting a double outside the int range is undefined in C++, so such values saturate and
    // NaN gives 0.
    EXPECT_EQ(abschneiden(1e300), 2147483647);
    EXPECT_EQ(abschneiden(-1e300), -2147483647 - 1);
    EXPECT_EQ(abschneiden(std::nan("")), 0);
    EXPECT_EQ(runden(1e300), 2147483647);
}

TEST(zufall, truncHoldsAtTheEdgesOfTheIntRange)
{
    // The fraction is cut before the range matters: this value still fits, while 2147483648.0 is
    // the first that has to saturate.
    EXPECT_EQ(abschneiden(2147483647.9), 2147483647);
    EXPECT_EQ(abschneiden(2147483648.0), 2147483647);
    // The negative side reaches one further: -2147483648.9 cuts to the smallest int itself, and
    // only from -2147483649.0 on is saturation needed.
    EXPECT_EQ(abschneiden(-2147483648.9), -2147483647 - 1);
    EXPECT_EQ(abschneiden(-2147483649.0), -2147483647 - 1);
    EXPECT_EQ(abschneiden(-2147483647.5), -2147483647);
    EXPECT_EQ(abschneiden(std::numeric_limits<double>::infinity()), 2147483647);
    EXPECT_EQ(abschneiden(-std::numeric_limits<double>::infinity()), -2147483647 - 1);
    EXPECT_EQ(abschneiden(-0.0), 0);
}

TEST(zweig, firstStockGetsItsBudSidesAndNodesFromSeventeenDraws)
{
    zufall z;
    auto stock = ersterStock(z);
    // The signs alternate from bud to bud and the nodes rise strictly. Only 17 of the 18 fields
    // are filled; the last stays 0 in both arrays.
    const std::array<int, 18> seiten{1, -1, 1, -2, 1, -2, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, 0};
    const std::array<int, 18> knoten{1,  2,  4,  6,  7,  9,  11, 13, 14,
                                     16, 18, 19, 21, 23, 25, 26, 28, 0};
    EXPECT_EQ(stock->augenSeite, seiten);
    EXPECT_EQ(stock->augenKnoten, knoten);
    EXPECT_EQ(z.gezogen, 17u);
    EXPECT_EQ(stock->augenFelder, 18);
    EXPECT_EQ(stock->triebe[17], nullptr);
    EXPECT_TRUE(stock->lebendig);
    EXPECT_DOUBLE_EQ(stock->daempfung, 20.0);
    EXPECT_DOUBLE_EQ(stock->kraft, 1.0);
    EXPECT_EQ(stock->laengeVorSchnitt, 30);
    EXPECT_EQ(stock->farbe, 1362000);
}

TEST(zweig, formenOfTheYoungStockGivesItsAnglesAndFullThickness)
{
    zufall z;
    auto stock = ersterStock(z);
    // The first node keeps the starting angle. Each later one adds the curvature 0.1 times the
    // previous node's weight: 0.1 * 4/4 = 0.1, then 0.1 * 4/24 = 1/60, then 0.1 * 4/44 = 1/110.
    EXPECT_DOUBLE_EQ(stock->knotenWinkel[0], pi - 0.1);
    EXPECT_DOUBLE_EQ(stock->knotenWinkel[1], pi);
    EXPECT_NEAR(stock->knotenWinkel[2], pi + 1.0 / 60, 1e-15);
    EXPECT_NEAR(stock->knotenWinkel[3], pi + 1.0 / 60 + 1.0 / 110, 1e-15);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(stock->dicken[i], 1.0);
}

TEST(zweig, formenTapersTheLastFifthOfALongBranch)
{
    zufall z;
    auto b = ueblicherTrieb(z, 0.0);
    b->formen();
    // Node 24 is where the taper would begin, and (30 - 24) / 6 is exactly 1, so the thickness has
    // no jump there.
    for (int i = 0; i <= 24; ++i)
        EXPECT_DOUBLE_EQ(b->dicken[i], 1.0) << i;
    for (int i = 25; i < 30; ++i)
        EXPECT_NEAR(b->dicken[i], (30 - i) / 6.0, 1e-15) << i;
}

TEST(zweig, knotenLegenStartsWithAHalfSegment)
{
    zufall z;
    auto stock = ersterStock(z);
    // A segment is 4 long and the angle pi points toward smaller y. The first step is 2, from 440
    // to 438; the next is a full 4 at pi + 1/60, which moves x by about -4/60 and y by almost -4.
    stock->knotenLegen(0, 295, 440);
    EXPECT_DOUBLE_EQ(stock->knotenX[1], 295.0);
    EXPECT_DOUBLE_EQ(stock->knotenY[1], 438.0);
    EXPECT_NEAR(stock->knotenX[2], 294.93334, 1e-5);
    EXPECT_NEAR(stock->knotenY[2], 434.00056, 1e-5);
    EXPECT_NEAR(stock->knotenX[3], 294.83032, 1e-5);
    EXPECT_NEAR(stock->knotenY[3], 430.00188, 1e-5);
}

TEST(zweig, faerbenFollowsTheAge)
{
    // The pairs sit on both sides of each colour change: 5 to 6 and 18 to 19.
    const std::pair<int, int> faelle[] = {{0, 1362000},  {5, 1362000},  {6, 1336400},
                                          {18, 1336400}, {19, 5267320}, {40, 5267320}};
    zweig b;
    for (auto [alter, farbe] : faelle) {
        b.alter = alter;
        b.faerben();
        EXPECT_EQ(b.farbe, farbe) << alter;
    }
}

struct alternFall {
    int laenge;
    double kraft;
    bool geschnitten;
    int erwarteteLaenge;
};

// The sum laenge + 2 * kraft is rounded as a whole, not the growth alone: 5 + 2.5 gives 8, whereas
// 5 + Round(2.5) would give 7. The result is capped at 30, but thickness and segment length grow
// even at the cap.
TEST(zweig, alternLengthensAYoungBranchByRoundedVigour)
{
    const alternFall faelle[] = {
        {4, 1.9, false, 8},                      // Round(7.8)
        {4, 1.25, false, 6},                     // Round(6.5): halves to even
        {5, 1.25, false, 8},                     // Round(7.5)
        {28, 1.9, false, 30},                    // capped
        {4, 0.0, false, 4},   {4, 1.9, true, 4}, // a cut branch keeps its length
        {30, 1.9, false, 30},
    };
    for (const auto& f : faelle) {
        zweig b;
        b.laenge = f.laenge;
        b.kraft = f.kraft;
        b.geschnitten = f.geschnitten;
        b.gliedLaenge = 4.0;
        b.dicke = 1.0;
        b.altern(5);
        EXPECT_EQ(b.laenge, f.erwarteteLaenge) << f.laenge << " " << f.kraft;
        EXPECT_EQ(b.alter, 1);
        if (f.geschnitten) {
            EXPECT_DOUBLE_EQ(b.dicke, 1.0);
            EXPECT_DOUBLE_EQ(b.gliedLaenge, 4.0);
        } else {
            EXPECT_DOUBLE_EQ(b.dicke, 1.1);
            EXPECT_DOUBLE_EQ(b.gliedLaenge, 4.0 + 0.9 * f.kraft);
        }
    }
}

// Six steps from age 0 add 0.1 each, 1.0 to 1.6. The seventh starts at age 6 and adds 0.3 under
// the old wood rule, which is why the branch has to be alive and longer than 1 here.
TEST(zweig, sixthAgeingIsStillYoungAndTheSeventhIsOldWood)
{
    zweig b;
    b.laenge = 4;
    b.kraft = 0.0;
    b.dicke = 1.0;
    b.lebendig = true;
    for (int i = 0; i < 6; ++i)
        b.altern(5);
    EXPECT_NEAR(b.dicke, 1.6, 1e-12);
    b.altern(5);
    EXPECT_NEAR(b.dicke, 1.9, 1e-12);
    EXPECT_EQ(b.alter, 7);
    EXPECT_EQ(b.farbe, 1336400);
}

struct altholzFall {
    int monat;
    double dicke;
    bool lebendig;
    int laenge;
    double erwartet;
};

// The thickness is tested before the 0.3 is added, so 9.0 still grows to 9.3 while 9.1 stays.
// Months 5 and 10 both count as growing, and a length of 2 is enough.
TEST(zweig, oldWoodThickensOnlyWhileAliveLongAndThinInTheGrowingMonths)
{
    const altholzFall faelle[] = {
        {5, 2.0, true, 10, 2.3},  {10, 2.0, true, 10, 2.3}, {4, 2.0, true, 10, 2.0},
        {11, 2.0, true, 10, 2.0}, {7, 9.0, true, 10, 9.3},  {7, 9.1, true, 10, 9.1},
        {7, 2.0, false, 10, 2.0}, {7, 2.0, true, 1, 2.0},   {7, 2.0, true, 2, 2.3},
    };
    for (const auto& f : faelle) {
        zweig b;
        b.alter = 6;
        b.dicke = f.dicke;
        b.lebendig = f.lebendig;
        b.laenge = f.laenge;
        b.altern(f.monat);
        EXPECT_NEAR(b.dicke, f.erwartet, 1e-12) << f.monat << " " << f.dicke;
    }
}

// erwartetesB is the negated sum of winkel and basisRichtung, reduced by whole turns and then, if
// above pi, replaced by 2 pi minus itself. Negative values are not reflected: -1.5 pi stays.
struct ausrichtenFall {
    double winkel;
    double basisRichtung;
    double erwartetesB;
};

// The bend still needed is the target pi plus erwartetesB. A draw r scales it by (r + 3.5) / 4,
// from 0.875 to just under 1.125, and the weight sum divides it so that the bends of all nodes
// together add up to that total.
TEST(zweig, ausrichtenTurnsTheTipTowardTheTargetWithARandomSpread)
{
    const ausrichtenFall faelle[] = {
        {1.5 * pi, 0.0, -1.5 * pi},
        {-1.5 * pi, 0.0, 0.5 * pi}, // 1.5 pi reflected
        {-1.5 * pi, 2 * pi - 0.01, -0.5 * pi + 0.01},
        {-pi, 0.0, pi},      // exactly pi is not reflected
        {-2 * pi, 0.0, 0.0}, // exactly 2 pi stays and is reflected to 0
        {pi - 0.1, 0.0, -(pi - 0.1)},
        {-5 * pi, 0.0, pi}, // 5 pi is reduced twice by 2 pi
    };
    for (const auto& f : faelle) {
        zufall z;
        // Copied before ausrichten draws, so the copy yields the very number the branch used.
        zufall kopie = z;
        zweig b;
        b.laenge = 6;
        b.daempfung = 20.0;
        b.winkel = f.winkel;
        b.basisRichtung = f.basisRichtung;
        b.ausrichten(z, pi);
        const double r = kopie.naechste();
        EXPECT_NEAR(b.kruemmung, (r + 3.5) * 0.25 * (pi + f.erwartetesB) / gewichte(6, 20.0), 1e-12)
            << f.winkel << " " << f.basisRichtung;
        EXPECT_EQ(z.gezogen, 1u);
    }
}

TEST(zweig, ausrichtenOfTheFirstStockAfterOneStep)
{
    zufall z;
    auto stock = ersterStock(z);
    stock->laenge = 6;
    stock->ausrichten(z, pi);
    // The 18th number of the sequence; the weight sum for 6 nodes is about 1.5785.
    zufall nachschlag;
    for (int i = 0; i < 17; ++i)
        nachschlag.naechste();
    const double r = nachschlag.naechste();
    EXPECT_NEAR(gewichte(6, 20.0), 1.5785, 1e-4);
    EXPECT_NEAR(stock->kruemmung, (r + 3.5) * 0.25 * 0.1 / gewichte(6, 20.0), 1e-15);
    EXPECT_NEAR(stock->kruemmung, 0.06126, 1e-5);
}

// With no nodes the weight sum is 0, so the curvature must not be divided by it. The number is
// drawn all the same, which keeps the sequence independent of the length.
TEST(zweig, ausrichtenWithoutNodesDrawsItsNumberAndKeepsTheCurvature)
{
    zufall z;
    zweig b;
    b.laenge = 0;
    b.kruemmung = 0.25;
    b.daempfung = 20.0;
    b.ausrichten(z, pi);
    EXPECT_EQ(z.gezogen, 1u);
    EXPECT_DOUBLE_EQ(b.kruemmung, 0.25);
}

// The tree has four branches: the stock, its shoots 6 and 8, and one shoot on number 8. Copying
// therefore takes 4 * 17 = 68 draws, even though the buds end up equal to the source's.
TEST(zweig, kopierenCopiesTheWholeTreeWithSeventeenDrawsPerBranch)
{
    zufall z;
    auto stock = ersterStock(z);
    stock->laenge = 16;
    stock->alter = 12;
    stock->augen = 9;
    stock->geschnitten = true;
    stock->basisRichtung = 0.3;
    stock->formen();
    for (int i : {6, 8}) {
        stock->triebe[i] = ueblicherTrieb(z, 1.5 * pi);
        stock->triebe[i]->laenge = 4;
        stock->triebe[i]->generation = 1;
        stock->triebe[i]->kraft = 1.9;
    }
    stock->triebe[8]->triebe[2] = ueblicherTrieb(z, 0.0);
    stock->knotenLegen(0, 295, 440);
    ASSERT_EQ(stock->zweigAnzahl(), 4);

    // The target already holds a branch, which the copy has to replace completely.
    std::unique_ptr<zweig> kopie = ueblicherTrieb(z, 0.0);
    const auto vorher = z.gezogen;
    stock->kopieren(z, kopie);
    EXPECT_EQ(z.gezogen - vorher, 4u * 17u);
    EXPECT_EQ(kopie->zweigAnzahl(), 4);
    EXPECT_TRUE(kopie->stamm);
    EXPECT_TRUE(kopie->geschnitten);
    EXPECT_EQ(kopie->laenge, 16);
    EXPECT_EQ(kopie->augen, 9);
    EXPECT_EQ(kopie->alter, 12);
    EXPECT_DOUBLE_EQ(kopie->basisRichtung, 0.3);
    EXPECT_EQ(kopie->augenSeite, stock->augenSeite);
    EXPECT_EQ(kopie->augenKnoten, stock->augenKnoten);
    EXPECT_EQ(kopie->knotenWinkel, stock->knotenWinkel);
    // Node angles are copied but positions are not: the source was laid out above, yet the copy
    // still has 0 here and needs its own knotenLegen before its coordinates are used.
    EXPECT_DOUBLE_EQ(kopie->knotenX[5], 0.0);
    for (int i = 0; i < augenFelderMax; ++i)
        EXPECT_EQ(kopie->triebe[i] != nullptr, stock->triebe[i] != nullptr) << i;
    EXPECT_FALSE(kopie->triebe[6]->stamm);
    EXPECT_DOUBLE_EQ(kopie->triebe[6]->kraft, 1.9);
    EXPECT_DOUBLE_EQ(kopie->triebe[6]->winkel, 1.5 * pi);
    EXPECT_NE(kopie->triebe[8]->triebe[2], nullptr);
    // The copy owns its own shoots, so changing one tree leaves the other alone.
    EXPECT_NE(kopie->triebe[8].get(), stock->triebe[8].get());
}

TEST(zweig, kopierenIntoAnEmptyVariableDestroysNothing)
{
    zufall z;
    auto stock = ersterStock(z);
    std::unique_ptr<zweig> leer;
    stock->kopieren(z, leer);
    ASSERT_NE(leer, nullptr);
    EXPECT_EQ(leer->laenge, 4);
    EXPECT_EQ(z.gezogen, 34u);
}

// Adding 1 to the largest int is undefined, so the age stops there.
TEST(zweig, alternOfTheOldestPossibleBranchDoesNotOverflowItsAge)
{
    zweig b;
    b.alter = std::numeric_limits<int>::max();
    b.altern(5);
    EXPECT_EQ(b.alter, std::numeric_limits<int>::max());
    EXPECT_EQ(b.farbe, 5267320);
}

TEST(zweig, ausrichtenOfAnAbsurdlyTurnedBranchEnds)
{
    // Near 1e300 subtracting 2 pi leaves a double unchanged, so a plain turn-by-turn loop would
    // never end; 1e12 would need over a hundred billion steps.
    for (double basis : {1e300, -1e300, 1e12}) {
        zufall z;
        zweig b;
        b.laenge = 6;
        b.daempfung = 20.0;
        b.basisRichtung = basis;
        b.ausrichten(z, pi);
        EXPECT_TRUE(std::isfinite(b.kruemmung)) << basis;
    }
}

namespace {

// The reduction the vine's rules prescribe: one whole turn at a time.
double turnByTurn(double a)
{
    const double turn = 2 * 3.141592653589793;
    // Strict comparisons leave an angle of exactly one turn as it is. Each subtraction rounds, so
    // a single remainder operation could differ in the last bits.
    while (a > turn)
        a = a - turn;
    while (a < -turn)
        a = a + turn;
    return a;
}

} // namespace

// A bend drag at the farthest zoom gives base directions of tens of thousands of radians; their
// curvature must be the one of the turn-by-turn reduction, bit for bit, up to a million turns.
TEST(zweig, ausrichtenReducesByWholeTurnsUpToAMillionTurns)
{
    for (double basis : {40000.123, -52000.5, 8000 * 2 * pi + 0.3, 999999.0 * 2 * pi + 1.1}) {
        zufall z;
        zweig b;
        b.laenge = 6;
        b.daempfung = 20.0;
        b.basisRichtung = basis;
        b.ausrichten(z, pi);
        double r = turnByTurn(-basis);
        if (r > pi)
            r = 2 * pi - r;
        // A new generator repeats the first draw of z. The comparison is exact, so reordering the
        // factors here could change the last bit and fail the test.
        const double erwartet = (zufall().naechste() + 3.5) * 0.25 * (pi + r) / gewichte(6, 20.0);
        EXPECT_EQ(b.kruemmung, erwartet) << basis;
        EXPECT_EQ(umlaeufeAbziehen(basis), turnByTurn(basis)) << basis;
    }
    // Beyond, the angle is cut down first and stays within two turns of zero.
    for (double basis : {1.5e6 * 2 * pi, -3e7, 1e300}) {
        // Past a million turns only the range is checked, not the exact value; the cases cover
        // both signs and a size at which single turns are lost to rounding.
        const double a = umlaeufeAbziehen(basis);
        EXPECT_LE(std::abs(a), 2 * pi) << basis;
    }
}
