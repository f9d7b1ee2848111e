/*
 * Paints with qtLeinwand and compares the result with expected pixel sets, so a shape that is off
 * by a single pixel fails. The fixture's anlegen starts a white picture with a red pen and a blue
 * brush. The test then changes what it needs and draws, and pixelIn or bemalt ends the picture and
 * collects the coordinates of one colour or of everything not white. Expected sets come from box
 * arithmetic, from referenzLinie or from hand-written tables. Many tests also use corners at the
 * int limits or empty shapes, where the canvas must clip or draw nothing. The program has its own
 * main because a Qt application object has to exist while the tests run.
 */
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qt/qtLeinwand.h"

namespace {

using taille::punkt;
using taille::qtLeinwand;

// Colours are ints with red in the lowest byte: 65280 is 255 * 256 and 16711680 is 255 * 65536.
// farbeBei packs a read pixel the same way, so the two compare directly.
constexpr int weiss = 16777215;
constexpr int rot = 255;
constexpr int gruen = 65280;
constexpr int blau = 16711680;
// 100 in each channel: 100 + 100 * 256 + 100 * 65536.
constexpr int grau = 6579300;

using pixelMenge = std::set<std::pair<int, int>>;

// Pixels of the half-open box, corners in order.
pixelMenge kastenPixel(int l, int o, int r, int u)
{
    // With l >= r or o >= u the loops do not run and the set is empty. Callers rely on this for
    // the inside of boxes one or two pixels wide.
    pixelMenge menge;
    for (int y = o; y < u; ++y)
        for (int x = l; x < r; ++x)
            menge.insert({x, y});
    return menge;
}

// Set difference. Erasing an absent pixel does nothing, so weg may reach beyond menge; menge is
// taken by value, so the caller's set stays whole.
pixelMenge ohne(pixelMenge menge, const pixelMenge& weg)
{
    for (const auto& p : weg)
        menge.erase(p);
    return menge;
}

// Division rounding towards minus infinity, for a positive nenner. C++ truncates towards zero, so
// -2 / 8 gives 0 and has to be lowered to -1; without that, ties and roundings on falling lines
// would differ from those on rising ones.
long long abgerundet(long long zaehler, long long nenner)
{
    const long long q = zaehler / nenner;
    return (zaehler % nenner != 0 && zaehler < 0) ? q - 1 : q;
}

// The line rule written straight from its definition: each of the n steps along the longer
// axis lights the pixel nearest the line, a tie going to the larger coordinate; the end point
// is left out. Only the pixels inside a breite x hoehe image are kept.
pixelMenge referenzLinie(int x1, int y1, int x2, int y2, long long breite = LLONG_MAX,
                         long long hoehe = LLONG_MAX)
{
    pixelMenge menge;
    // Pixels are filtered only after their position is computed from the whole line, so cutting at
    // the image edge cannot shift the rest. The default limits still drop negative coordinates.
    auto setzen = [&](long long x, long long y) {
        if (x >= 0 && x < breite && y >= 0 && y < hoehe)
            menge.insert({static_cast<int>(x), static_cast<int>(y)});
    };
    // Widened before subtracting: the difference of two ints can need 33 bits.
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    // An exact diagonal takes this branch. So does a line from a point to itself, where n is 0:
    // the loop does not run and nothing is divided by zero.
    if (std::llabs(dx) >= std::llabs(dy)) {
        const long long n = std::llabs(dx);
        // (2 * i * dy + n) / (2 * n), rounded down, is i * dy / n + 1/2 rounded down, that is,
        // nearest with ties upward. From 0,0 to 4,1 step 1 gives 6 / 8, so y 0, and step 2 gives 8
        // / 8, so y 1. The work grows with the length, and near the int limits the product would
        // leave long long, so tests there use sets built by hand.
        for (long long i = 0; i < n; ++i)
            setzen(x1 + (dx > 0 ? i : -i), y1 + abgerundet(2 * i * dy + n, 2 * n));
    } else {
        const long long n = std::llabs(dy);
        for (long long i = 0; i < n; ++i)
            setzen(x1 + abgerundet(2 * i * dx + n, 2 * n), y1 + (dy > 0 ? i : -i));
    }
    return menge;
}

// Holds one canvas per test. The aliases below only give the tests their group names; all share
// this setup.
class leinwandTest : public ::testing::Test {
protected:
    // A white picture of the given size with a red one-pixel pen and a solid blue brush.
    void anlegen(int breite, int hoehe)
    {
        // A new picture for every call, so loops can call this once per case without leftovers.
        // The background is painted with the canvas's own brush, which must be opaque at that
        // moment: a clear brush fills nothing. Width and clearness are reset too, as an earlier
        // case may have changed them.
        l.bildBeginnen(breite, hoehe);
        l.pinselFarbe = weiss;
        l.pinselKlar = false;
        l.fuellen(0, 0, breite, hoehe);
        l.stiftFarbe = rot;
        l.stiftBreite = 1;
        l.pinselFarbe = blau;
    }

    // Reads the image as it stands; a test calling this directly has to end the picture first,
    // through bildBeenden, pixelIn or bemalt.
    int farbeBei(int x, int y) const
    {
        const QRgb p = l.bild().pixel(x, y);
        return qRed(p) + 256 * qGreen(p) + 65536 * qBlue(p);
    }

    // Not const, because it ends the picture before reading. Tests call it several times in a row,
    // so bildBeenden must bear being repeated.
    pixelMenge pixelIn(int farbe)
    {
        l.bildBeenden();
        pixelMenge menge;
        for (int y = 0; y < l.bild().height(); ++y)
            for (int x = 0; x < l.bild().width(); ++x)
                if (farbeBei(x, y) == farbe)
                    menge.insert({x, y});
        return menge;
    }

    // Everything that is not white, whatever its colour. Compared with the set of one colour, it
    // shows that no other colour was left anywhere.
    pixelMenge bemalt() { return ohne(kastenPixel(0, 0, breite(), hoehe()), pixelIn(weiss)); }

    int breite() const { return l.bild().width(); }
    int hoehe() const { return l.bild().height(); }

    qtLeinwand l;
};

using Fuellen = leinwandTest;
using Rechteck = leinwandTest;
using Ellipse = leinwandTest;
using Linie = leinwandTest;
using Polygon = leinwandTest;
using Leinwand = leinwandTest;
using PngDatei = leinwandTest;

// Two opposite corners in any order; after sorting, the right and bottom ones are exclusive.
struct kastenFall {
    int l, o, r, u;
};

TEST_F(Fuellen, CoversTheLeftAndTopEdgesButNotTheRightAndBottomOnes)
{
    // Corners in order and swapped on one or both axes, boxes partly outside, the exact image, and
    // the whole int range, whose width does not fit an int.
    const kastenFall faelle[] = {
        {2, 3, 7, 9},       {7, 9, 2, 3},     {7, 3, 2, 9},   {4, 4, 5, 5},
        {-3, -4, 5, 2},     {30, 20, 45, 33}, {0, 0, 40, 30}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MAX, 5, 10, 8}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.l << ' ' << f.o << ' ' << f.r << ' ' << f.u);
        anlegen(40, 30);
        // A pen colour unlike the brush, so that an outline drawn by mistake would show up in
        // bemalt.
        l.stiftFarbe = gruen;
        l.pinselFarbe = rot;
        l.fuellen(f.l, f.o, f.r, f.u);
        // Sort the corners, then clip to 40 x 30. For INT_MAX, 5, 10, 8 this leaves x 10 to 39 and
        // y 5 to 7.
        const long long l0 = std::max(std::min(f.l, f.r), 0);
        const long long o0 = std::max(std::min(f.o, f.u), 0);
        const long long r0 = std::min(std::max(f.l, f.r), 40);
        const long long u0 = std::min(std::max(f.o, f.u), 30);
        pixelMenge erwartet;
        for (long long y = o0; y < u0; ++y)
            for (long long x = l0; x < r0; ++x)
                erwartet.insert({static_cast<int>(x), static_cast<int>(y)});
        EXPECT_EQ(pixelIn(rot), erwartet);
        EXPECT_EQ(bemalt(), erwartet);
    }
}

TEST_F(Fuellen, OfAnEmptyBoxOrWithAClearBrushPaintsNothing)
{
    // Three boxes without area and one with area that lies wholly outside the image.
    const kastenFall leer[] = {{5, 5, 5, 9}, {5, 5, 9, 5}, {5, 5, 5, 5}, {-9, -9, -2, -2}};
    for (const auto& f : leer) {
        anlegen(20, 20);
        l.fuellen(f.l, f.o, f.r, f.u);
        EXPECT_TRUE(bemalt().empty()) << f.l << ' ' << f.o << ' ' << f.r << ' ' << f.u;
    }
    anlegen(20, 20);
    l.pinselKlar = true;
    l.fuellen(2, 2, 10, 10);
    EXPECT_TRUE(bemalt().empty());
}

TEST_F(Rechteck, OutlinesTheBoxWithThePenAndFillsItsInsideWithTheBrush)
{
    // The last box is two pixels wide, so its inside is empty and all of it must be pen.
    const kastenFall faelle[] = {{3, 4, 12, 10}, {12, 10, 3, 4}, {3, 10, 12, 4}, {6, 6, 8, 9}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.l << ' ' << f.o << ' ' << f.r << ' ' << f.u);
        anlegen(20, 20);
        l.rechteck(f.l, f.o, f.r, f.u);
        const int l0 = std::min(f.l, f.r), r0 = std::max(f.l, f.r);
        const int o0 = std::min(f.o, f.u), u0 = std::max(f.o, f.u);
        // The outline takes one pixel on each side of the half-open box: for 3, 4, 12, 10 the
        // brush gets x 4 to 10 and y 5 to 8.
        const pixelMenge innen = kastenPixel(l0 + 1, o0 + 1, r0 - 1, u0 - 1);
        EXPECT_EQ(pixelIn(rot), ohne(kastenPixel(l0, o0, r0, u0), innen));
        EXPECT_EQ(pixelIn(blau), innen);
    }
}

TEST_F(Rechteck, OneOrTwoPixelsWideIsAllOutlineAndAnEmptyBoxDrawsNothing)
{
    // One pixel wide, both vertical edges fall on the same column; at two by two, the four pixels
    // are all edge.
    anlegen(20, 20);
    l.rechteck(5, 3, 6, 9);
    EXPECT_EQ(pixelIn(rot), kastenPixel(5, 3, 6, 9));
    anlegen(20, 20);
    l.rechteck(5, 3, 7, 5);
    EXPECT_EQ(pixelIn(rot), kastenPixel(5, 3, 7, 5));
    const kastenFall leer[] = {{5, 3, 5, 9}, {5, 3, 9, 3}, {4, 4, 4, 4}};
    for (const auto& f : leer) {
        anlegen(20, 20);
        l.rechteck(f.l, f.o, f.r, f.u);
        EXPECT_TRUE(bemalt().empty()) << f.l << ' ' << f.o << ' ' << f.r << ' ' << f.u;
    }
}

TEST_F(Rechteck, WithAClearBrushLeavesTheInsideAsItWas)
{
    anlegen(20, 20);
    // A green ground under the box: if the clear brush painted white or blue inside, the green set
    // at the end would have a hole.
    l.pinselFarbe = gruen;
    l.fuellen(0, 0, 20, 20);
    l.pinselFarbe = blau;
    l.pinselKlar = true;
    l.rechteck(2, 2, 15, 12);
    const pixelMenge innen = kastenPixel(3, 3, 14, 11);
    EXPECT_EQ(pixelIn(rot), ohne(kastenPixel(2, 2, 15, 12), innen));
    EXPECT_EQ(pixelIn(gruen), ohne(kastenPixel(0, 0, 20, 20), pixelIn(rot)));
}

TEST_F(Rechteck, WithAThickPenCentresThePenOnTheOutline)
{
    anlegen(30, 30);
    l.stiftBreite = 3;
    l.rechteck(10, 10, 20, 16);
    // The one-pixel outline runs along x 10 and 19, y 10 and 15; the pen reaches one further.
    const pixelMenge innen = kastenPixel(12, 12, 18, 14);
    // 10 - 1 to 19 + 1 gives the outer box 9 to 20, and the inner edge of the left band is 11, so
    // the brush starts at 12.
    EXPECT_EQ(pixelIn(rot), ohne(kastenPixel(9, 9, 21, 17), innen));
    EXPECT_EQ(pixelIn(blau), innen);
}

TEST_F(Rechteck, FarOutsideTheImageCostsNothingAndAroundItLeavesOnlyTheBrush)
{
    anlegen(30, 20);
    // All four edges lie outside, so only brush is seen. Width and height are 4294967295 here,
    // more than an int holds.
    l.rechteck(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(pixelIn(blau), kastenPixel(0, 0, 30, 20));
    anlegen(30, 20);
    // Half of this pen reaches far past the image from any edge of the box, so the outline hides
    // the brush everywhere.
    l.stiftBreite = INT_MAX;
    l.rechteck(INT_MIN, 5, INT_MAX, 8);
    EXPECT_EQ(pixelIn(rot), kastenPixel(0, 0, 30, 20));
    anlegen(30, 20);
    l.rechteck(INT_MIN, INT_MIN, -5, INT_MAX);
    EXPECT_TRUE(bemalt().empty());
}

// The pixels of one row of the picture that are not background, as one run, or -1 -1.
std::pair<int, int> lauf(const pixelMenge& menge, int y)
{
    // Returns the first and last x of the row, both inclusive. Gaps between them are not noticed,
    // so callers that need an unbroken row count or test the pixels themselves. INT_MAX left in
    // von marks a row without pixels.
    int von = INT_MAX, bis = -1;
    for (const auto& [px, py] : menge)
        if (py == y)
            von = std::min(von, px), bis = std::max(bis, px);
    return von == INT_MAX ? std::pair{-1, -1} : std::pair{von, bis};
}

TEST_F(Ellipse, TouchesEveryEdgeOfItsBoxAndNothingOutsideIt)
{
    // Every size up to 24 x 24 covers all mixes of odd and even sides; the added ones are very
    // thin or large. All fit the 100 x 80 picture at offset 5, 6, so clipping plays no part.
    std::vector<std::pair<int, int>> groessen;
    for (int b = 1; b <= 24; ++b)
        for (int h = 1; h <= 24; ++h)
            groessen.push_back({b, h});
    groessen.insert(groessen.end(), {{90, 3}, {90, 4}, {3, 70}, {4, 70}, {91, 70}, {70, 70}});
    for (const auto& [b, h] : groessen) {
        SCOPED_TRACE(testing::Message() << b << " x " << h);
        anlegen(100, 80);
        l.ellipse(5, 6, 5 + b, 6 + h);
        const pixelMenge stift = pixelIn(rot);
        const pixelMenge alle = bemalt();
        // Stops the test here, since the limits below would keep their start values and give
        // misleading messages.
        ASSERT_FALSE(stift.empty());
        int minX = INT_MAX, maxX = -1, minY = INT_MAX, maxY = -1;
        for (const auto& [x, y] : stift) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        EXPECT_EQ(minX, 5);
        // The right side is exclusive: a box from 5 to 5 + b has its last column at 4 + b.
        EXPECT_EQ(maxX, 4 + b);
        EXPECT_EQ(minY, 6);
        EXPECT_EQ(maxY, 5 + h);
        EXPECT_TRUE(ohne(alle, kastenPixel(5, 6, 5 + b, 6 + h)).empty());
    }
}

TEST_F(Ellipse, IsMirrorSymmetricAndItsBrushNeverTouchesTheBackground)
{
    const std::pair<int, int> groessen[] = {{3, 3},  {4, 4},   {7, 5},   {8, 5},  {5, 8},
                                            {12, 7}, {31, 31}, {40, 14}, {2, 30}, {61, 20}};
    for (const auto& [b, h] : groessen) {
        SCOPED_TRACE(testing::Message() << b << " x " << h);
        anlegen(80, 50);
        l.ellipse(4, 3, 4 + b, 3 + h);
        // farbeBei is used directly below, so the picture has to be ended by hand.
        l.bildBeenden();
        for (int y = 3; y < 3 + h; ++y)
            for (int x = 4; x < 4 + b; ++x) {
                const int c = farbeBei(x, y);
                // The mirror of x within the box: for b = 7, column 4 pairs with column 10.
                EXPECT_EQ(c, farbeBei(4 + b - 1 - (x - 4), y)) << x << ' ' << y;
                EXPECT_EQ(c, farbeBei(x, 3 + h - 1 - (y - 3))) << x << ' ' << y;
                if (c != blau)
                    continue;
                // A brush pixel may touch only pen or brush on its four sides; diagonal contact
                // with the background is allowed, as the outline may step diagonally.
                for (const auto& [nx, ny] :
                     {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, std::pair{x, y + 1}})
                    EXPECT_NE(farbeBei(nx, ny), weiss) << x << ' ' << y;
            }
        // Every row is one run, and the runs widen towards the middle.
        const pixelMenge alle = bemalt();
        // Compares each row with the next one down to the middle: for h = 5 the pairs are 3 with 4
        // and 4 with 5. The lower half follows from the mirror check above.
        for (int y = 3; y + 1 < 3 + (h + 1) / 2; ++y) {
            const auto [von, bis] = lauf(alle, y);
            const auto [naechsterVon, naechsterBis] = lauf(alle, y + 1);
            int anzahl = 0;
            for (int x = von; x <= bis; ++x)
                anzahl += alle.count({x, y}) ? 1 : 0;
            EXPECT_EQ(anzahl, bis - von + 1) << y;
            EXPECT_LE(naechsterVon, von) << y;
            EXPECT_GE(naechsterBis, bis) << y;
        }
    }
}

TEST_F(Ellipse, SmallOnesHaveTheShapesOfTheOldCanvas)
{
    struct fall {
        int groesse;
        std::vector<std::string> zeilen; // o pen, x brush, . background
    };
    // Each drawing needs groesse strings of groesse characters, since it is indexed by y and x
    // without a check. At size 3 the corners stay free and one brush pixel remains.
    const fall faelle[] = {
        {1, {"o"}},
        {2, {"oo", "oo"}},
        {3, {".o.", "oxo", ".o."}},
        {5, {".ooo.", "oxxxo", "oxxxo", "oxxxo", ".ooo."}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.groesse);
        anlegen(10, 10);
        l.ellipse(2, 3, 2 + f.groesse, 3 + f.groesse);
        l.bildBeenden();
        for (int y = 0; y < f.groesse; ++y)
            for (int x = 0; x < f.groesse; ++x) {
                const char z = f.zeilen[y][x];
                EXPECT_EQ(farbeBei(2 + x, 3 + y), z == 'o'   ? rot
                                                  : z == 'x' ? blau
                                                             : weiss)
                    << x << ' ' << y;
            }
    }
}

TEST_F(Ellipse, WithSwappedCornersIsTheSameAndAnEmptyBoxDrawsNothing)
{
    anlegen(30, 30);
    l.ellipse(3, 4, 20, 13);
    const pixelMenge stift = pixelIn(rot), pinsel = pixelIn(blau);
    // The same box by its other three pairs of corners; each must give the same pen and brush
    // pixels as the ordered one.
    const kastenFall vertauscht[] = {{20, 13, 3, 4}, {20, 4, 3, 13}, {3, 13, 20, 4}};
    for (const auto& f : vertauscht) {
        anlegen(30, 30);
        l.ellipse(f.l, f.o, f.r, f.u);
        EXPECT_EQ(pixelIn(rot), stift);
        EXPECT_EQ(pixelIn(blau), pinsel);
    }
    const kastenFall leer[] = {{5, 5, 5, 12}, {5, 5, 12, 5}, {7, 7, 7, 7}};
    for (const auto& f : leer) {
        anlegen(30, 30);
        l.ellipse(f.l, f.o, f.r, f.u);
        EXPECT_TRUE(bemalt().empty()) << f.l << ' ' << f.o << ' ' << f.r << ' ' << f.u;
    }
}

TEST_F(Ellipse, WithAClearBrushOnlyOutlines)
{
    anlegen(30, 30);
    l.ellipse(2, 2, 25, 19);
    const pixelMenge stift = pixelIn(rot);
    anlegen(30, 30);
    l.pinselKlar = true;
    l.ellipse(2, 2, 25, 19);
    EXPECT_EQ(pixelIn(rot), stift);
    // Nothing but the pen was painted, and the line before shows that the pen's pixels do not
    // depend on the brush.
    EXPECT_EQ(bemalt(), stift);
}

TEST_F(Ellipse, WithAThickPenGrowsByHalfThePenAndRingsTheBrush)
{
    anlegen(40, 40);
    l.stiftBreite = 3;
    // The box covers pixels 10 to 20. A pen of 3 reaches one further on each side, so the shape
    // spans 9 to 21 and the middle row is y 15, with three pen pixels at either end.
    l.ellipse(10, 10, 21, 21);
    const pixelMenge stift = pixelIn(rot);
    const pixelMenge alle = bemalt();
    EXPECT_TRUE(ohne(alle, kastenPixel(9, 9, 22, 22)).empty());
    EXPECT_EQ(lauf(alle, 15), std::pair(9, 21));
    // The topmost row belongs to the pen alone, so both runs are equal.
    EXPECT_EQ(lauf(alle, 9), lauf(stift, 9));
    for (int x = 9; x <= 21; ++x)
        EXPECT_EQ(farbeBei(x, 15), (x <= 11 || x >= 19) ? rot : blau) << x;
}

TEST_F(Ellipse, HugeOnesAreDrawnOnlyWhereTheImageIs)
{
    anlegen(40, 30);
    l.ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(pixelIn(blau), kastenPixel(0, 0, 40, 30));

    // So wide that its top runs flat through the whole image.
    anlegen(40, 30);
    // Half axes of 2000000000 and 1000000000 around x 0: at x 39 the top has dropped by only about
    // 0.0000002 pixel. Row 10 is therefore pen throughout and all below is brush, provided the
    // arithmetic keeps enough precision.
    l.ellipse(-2000000000, 10, 2000000000, 2000000010);
    EXPECT_EQ(pixelIn(rot), kastenPixel(0, 10, 40, 11));
    EXPECT_EQ(pixelIn(blau), kastenPixel(0, 11, 40, 30));

    anlegen(40, 30);
    // Half of the pen is over a thousand million pixels, so it covers the image although the
    // ellipse ends at -100.
    l.stiftBreite = INT_MAX;
    l.ellipse(INT_MIN, INT_MIN, -100, -100);
    EXPECT_EQ(bemalt(), kastenPixel(0, 0, 40, 30));

    anlegen(40, 30);
    // anlegen has set the width back to 1, so this ellipse just left of the image must leave no
    // trace.
    l.ellipse(INT_MIN, INT_MIN, -1, INT_MAX);
    EXPECT_TRUE(bemalt().empty());
}

struct linienFall {
    int x1, y1, x2, y2;
};

TEST_F(Linie, LightsThePixelNearestTheLineAtEveryStepAndLeavesOutTheEndPoint)
{
    struct handFall {
        linienFall linie;
        pixelMenge pixel;
    };
    // Ties are the telling cases. From 0,0 to 4,1 the line is at y 0.5 when x is 2, and the larger
    // y, 1, is lit; the way back lights the same 2,1. From 0,5 to 6,2 the ties at x 1, 3 and 5
    // give y 5, 4 and 3.
    const handFall vonHand[] = {
        {{0, 0, 4, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {{4, 1, 0, 0}, {{4, 1}, {3, 1}, {2, 1}, {1, 0}}},
        {{0, 0, 1, 3}, {{0, 0}, {0, 1}, {1, 2}}},
        {{2, 2, 2, 5}, {{2, 2}, {2, 3}, {2, 4}}},
        {{5, 5, 2, 2}, {{5, 5}, {4, 4}, {3, 3}}},
        {{1, 1, 2, 1}, {{1, 1}}},
        {{3, 0, 0, 3}, {{3, 0}, {2, 1}, {1, 2}}},
        {{0, 5, 6, 2}, {{0, 5}, {1, 5}, {2, 4}, {3, 4}, {4, 3}, {5, 3}}},
    };
    for (const auto& f : vonHand) {
        const auto& li = f.linie;
        SCOPED_TRACE(testing::Message() << li.x1 << ' ' << li.y1 << ' ' << li.x2 << ' ' << li.y2);
        anlegen(10, 10);
        l.linie(li.x1, li.y1, li.x2, li.y2);
        EXPECT_EQ(bemalt(), f.pixel);
        // Checks the reference against the same table, since the following tests take their
        // expectation from it.
        EXPECT_EQ(referenzLinie(li.x1, li.y1, li.x2, li.y2), f.pixel);
    }
}

TEST_F(Linie, MatchesTheReferenceInEveryOctant)
{
    std::vector<linienFall> faelle;
    const int mx = 32, my = 24;
    // Every offset up to 13 across and 11 down, the zero one included. All lines stay inside the
    // picture, so the reference needs no size.
    for (int dx = -13; dx <= 13; ++dx)
        for (int dy = -11; dy <= 11; ++dy)
            faelle.push_back({mx, my, mx + dx, my + dy});
    const linienFall lang[] = {{0, 0, 63, 47}, {63, 0, 0, 47}, {0, 47, 63, 0},  {5, 46, 58, 1},
                               {1, 2, 62, 9},  {62, 9, 1, 2},  {30, 0, 33, 47}, {33, 47, 30, 0}};
    faelle.insert(faelle.end(), std::begin(lang), std::end(lang));
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.x1 << ' ' << f.y1 << ' ' << f.x2 << ' ' << f.y2);
        anlegen(64, 48);
        l.linie(f.x1, f.y1, f.x2, f.y2);
        EXPECT_EQ(pixelIn(rot), referenzLinie(f.x1, f.y1, f.x2, f.y2));
    }
}

TEST_F(Linie, MatchesTheReferenceForEveryShortLineAcrossTheImageEdges)
{
    // Every line between two points of a ring around a small image, so that every way of
    // entering and leaving it, ties included, is met.
    for (int x1 = -4; x1 <= 11; ++x1)
        for (int y1 = -4; y1 <= 11; ++y1)
            for (int x2 = -4; x2 <= 11; ++x2)
                for (int y2 = -4; y2 <= 11; ++y2) {
                    // 16 to the fourth power, 65536 lines, each on a clean 8 x 8 picture; the ends
                    // reach four pixels beyond it on every side.
                    anlegen(8, 8);
                    l.linie(x1, y1, x2, y2);
                    const pixelMenge erwartet = referenzLinie(x1, y1, x2, y2, 8, 8);
                    // A line that enters from outside must light what the unclipped one would:
                    // clipping may not move its start and recompute the slope from there.
                    if (pixelIn(rot) != erwartet)
                        ADD_FAILURE() << x1 << ' ' << y1 << ' ' << x2 << ' ' << y2;
                }
}

TEST_F(Linie, AndItsReverseShareAllPixelsButTheirEndPoints)
{
    // A fixed seed, so a failure comes back on the next run.
    std::mt19937 zufall(7);
    std::uniform_int_distribution<int> x(0, 63), y(0, 47);
    for (int k = 0; k < 300; ++k) {
        const int x1 = x(zufall), y1 = y(zufall), x2 = x(zufall), y2 = y(zufall);
        SCOPED_TRACE(testing::Message() << x1 << ' ' << y1 << ' ' << x2 << ' ' << y2);
        anlegen(64, 48);
        l.linie(x1, y1, x2, y2);
        pixelMenge hin = pixelIn(rot);
        anlegen(64, 48);
        l.linie(x2, y2, x1, y1);
        pixelMenge zurueck = pixelIn(rot);
        // Each direction leaves out its own end point. Once both are added the sets must agree,
        // which works only because ties go to the larger coordinate and not to a side relative to
        // the direction. From 0,0 to 4,1 both ways end with the same five pixels.
        if (x1 != x2 || y1 != y2) {
            EXPECT_EQ(hin.count({x2, y2}), 0u);
            EXPECT_EQ(zurueck.count({x1, y1}), 0u);
            hin.insert({x2, y2});
            zurueck.insert({x1, y1});
        }
        EXPECT_EQ(hin, zurueck);
    }
}

TEST_F(Linie, FromAPointToItselfDrawsNothingWithAThinPen)
{
    // A line without steps lights nothing, and width 0 counts as a thin pen as well.
    for (const int breite : {0, 1}) {
        anlegen(10, 10);
        l.stiftBreite = breite;
        l.linie(4, 4, 4, 4);
        EXPECT_TRUE(bemalt().empty()) << breite;
    }
}

TEST_F(Linie, FarOutsideTheImagePlotsExactlyTheUnclippedPixelsInside)
{
    std::mt19937 zufall(11);
    std::uniform_int_distribution<int> innen(-5, 70), richtung(-300000, 300000);
    std::uniform_real_distribution<double> anteil(0.0, 1.0);
    for (int k = 0; k < 200; ++k) {
        // Through a point near the image, with ends far out on both sides.
        const int px = innen(zufall), py = innen(zufall);
        // Up to 300000 in each direction; dividing by 1, 2 or 3 in turn also gives flatter lines.
        const int rx = richtung(zufall), ry = richtung(zufall) / (k % 3 + 1);
        const double s = anteil(zufall);
        // s splits the length between the two sides of the point, so the line passes near the
        // image wherever its ends lie. The casts cut off fractions, so it may miss the point
        // itself slightly.
        const int x1 = px - static_cast<int>(rx * s), y1 = py - static_cast<int>(ry * s);
        const int x2 = px + static_cast<int>(rx * (1 - s)),
                  y2 = py + static_cast<int>(ry * (1 - s));
        SCOPED_TRACE(testing::Message() << x1 << ' ' << y1 << ' ' << x2 << ' ' << y2);
        anlegen(64, 48);
        l.linie(x1, y1, x2, y2);
        EXPECT_EQ(pixelIn(rot), referenzLinie(x1, y1, x2, y2, 64, 48));
    }
}

TEST_F(Linie, WithEndsNearTheIntegerLimitsIsExactAndCheap)
{
    struct fall {
        linienFall linie;
        pixelMenge pixel;
    };
    // Expected pixels by formula, not from referenzLinie, which would walk more than four thousand
    // million steps for a line across the int range.
    pixelMenge zeile, diagonale, halbeSteigung, spalte;
    for (int x = 0; x < 40; ++x) {
        zeile.insert({x, 7});
        if (x < 30)
            diagonale.insert({x, x});
        // Slope 1/2 through the origin with ties upward: x 1 is at 0.5 and gives y 1, x 2 gives 1,
        // x 3 gives 2.
        if ((x + 1) / 2 < 30)
            halbeSteigung.insert({x, (x + 1) / 2});
    }
    for (int y = 0; y < 30; ++y)
        spalte.insert({4, y});
    // The steep line from x 3 to x 5 is at 4 when y is 0 and moves by far less than half a pixel
    // over 30 rows, so it is one column. The last line falls almost diagonally and crosses x 0 at
    // about y 499, below the image.
    const fall faelle[] = {
        {{INT_MIN, 7, INT_MAX, 7}, zeile},
        {{INT_MAX, 7, INT_MIN, 7}, zeile},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, diagonale},
        {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, diagonale},
        {{-2000000000, -2000000000, 2000000000, 2000000000}, diagonale},
        {{-2000000000, -1000000000, 2000000000, 1000000000}, halbeSteigung},
        {{3, -2000000000, 5, 2000000000}, spalte},
        {{INT_MIN, -5, INT_MAX, -5}, {}},
        {{INT_MIN, INT_MAX, INT_MAX, INT_MIN + 1000}, {}},
    };
    for (const auto& f : faelle) {
        const auto& li = f.linie;
        SCOPED_TRACE(testing::Message() << li.x1 << ' ' << li.y1 << ' ' << li.x2 << ' ' << li.y2);
        anlegen(40, 30);
        l.linie(li.x1, li.y1, li.x2, li.y2);
        EXPECT_EQ(bemalt(), f.pixel);
    }
}

TEST_F(Linie, WithAThickPenHasRoundEndsAroundItsEndPoints)
{
    anlegen(40, 40);
    l.stiftBreite = 5;
    l.linie(10, 20, 30, 20);
    const pixelMenge alle = bemalt();
    // A pen of 5 reaches two pixels past both ends, so the run goes from 10 - 2 to 30 + 2. Unlike
    // with a thin pen, the end point is covered too.
    EXPECT_EQ(lauf(alle, 20), std::pair(8, 32));
    for (int y = 18; y <= 22; ++y)
        for (int x = 10; x <= 30; ++x)
            EXPECT_EQ(farbeBei(x, y), rot) << x << ' ' << y;
    EXPECT_TRUE(ohne(alle, kastenPixel(8, 18, 33, 23)).empty());
    // Round, not square: the corners of the pen's box stay free.
    for (const auto& p : {std::pair{8, 18}, {32, 18}, {8, 22}, std::pair{32, 22}})
        EXPECT_EQ(alle.count(p), 0u) << p.first << ' ' << p.second;
}

TEST_F(Linie, WithAThickPenFarOutsideTheImageDrawsOnlyTheBandInside)
{
    anlegen(40, 30);
    l.stiftBreite = 5;
    // The round ends are far outside, and what remains is the band from 12 - 2 to 12 + 2.
    l.linie(INT_MIN, 12, INT_MAX, 12);
    EXPECT_EQ(bemalt(), kastenPixel(0, 10, 40, 15));
    anlegen(40, 30);
    l.stiftBreite = 5;
    // The band covers rows -5 to -1 and stops just above the image.
    l.linie(INT_MIN, -3, INT_MAX, -3);
    EXPECT_TRUE(bemalt().empty());
    anlegen(40, 30);
    l.stiftBreite = INT_MAX;
    // Half of the pen is 1073741823, more than the distance of 1000000000, so the band covers the
    // whole image.
    l.linie(INT_MIN, -1000000000, INT_MAX, -1000000000);
    EXPECT_EQ(bemalt(), kastenPixel(0, 0, 40, 30));
}

TEST_F(Polygon, FillsByPixelCentresAndItsOutlineCoversEveryCorner)
{
    const punkt quadrat[] = {{2, 2}, {8, 2}, {8, 6}, {2, 6}};
    anlegen(12, 10);
    l.polygon(quadrat, 4);
    // The far corners belong to the outline: it runs through x 8 and y 6, where rechteck with the
    // same numbers would stop at 7 and 5.
    const pixelMenge innen = kastenPixel(3, 3, 8, 6);
    EXPECT_EQ(pixelIn(rot), ohne(kastenPixel(2, 2, 9, 7), innen));
    EXPECT_EQ(pixelIn(blau), innen);

    const punkt dreieck[] = {{3, 2}, {40, 10}, {10, 28}};
    anlegen(50, 30);
    l.polygon(dreieck, 3);
    // The union of the three edges. Each leaves out its end point, but the next edge starts there,
    // so every corner is in the set.
    pixelMenge rand;
    for (int k = 0; k < 3; ++k) {
        const punkt& p = dreieck[k];
        const punkt& q = dreieck[(k + 1) % 3];
        rand.merge(referenzLinie(p.x, p.y, q.x, q.y));
    }
    EXPECT_EQ(pixelIn(rot), rand);
    // A corner names a pixel, as a line's end does: every brush pixel lies inside.
    for (const auto& [x, y] : pixelIn(blau)) {
        // The cross product is positive for a point on the inner side of an edge and 0 on it. The
        // sign depends on the order of the corners; listed the other way round, every inside point
        // would give a negative value.
        for (int k = 0; k < 3; ++k) {
            const punkt& p = dreieck[k];
            const punkt& q = dreieck[(k + 1) % 3];
            EXPECT_GE((q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x), 0) << x << ' ' << y;
        }
    }
    // Without this the loop above would also pass for a polygon with no fill at all.
    EXPECT_FALSE(pixelIn(blau).empty());
}

TEST_F(Polygon, LeavesNoGapBetweenItsFillAndItsOutline)
{
    std::mt19937 zufall(3);
    std::uniform_real_distribution<double> winkel(0.0, 6.283185307179586);
    std::uniform_int_distribution<int> radius(3, 28);
    for (int k = 0; k < 200; ++k) {
        // A convex polygon: corners on a circle in order of their angle.
        std::vector<double> winkelListe(3 + k % 9);
        for (double& w : winkelListe)
            w = winkel(zufall);
        // Sorted angles keep the edges from crossing each other. With a radius of at most 28
        // around 32,32 the corners lie between 4 and 60, inside the picture.
        std::sort(winkelListe.begin(), winkelListe.end());
        const int r = radius(zufall);
        std::vector<punkt> ecken;
        for (const double w : winkelListe)
            ecken.push_back({32 + static_cast<int>(std::lround(r * std::cos(w))),
                             32 + static_cast<int>(std::lround(r * std::sin(w)))});
        anlegen(64, 64);
        l.polygon(ecken.data(), static_cast<int>(ecken.size()));
        const pixelMenge alle = bemalt();
        for (int y = 0; y < 64; ++y) {
            const auto [von, bis] = lauf(alle, y);
            // lauf gives -1 for an empty row, and x >= 0 then skips it. In the other rows each
            // pixel between the first and last must be painted, whether by pen or brush.
            for (int x = von; x >= 0 && x <= bis; ++x)
                if (!alle.count({x, y}))
                    ADD_FAILURE() << "gap at " << x << ' ' << y << " in polygon " << k;
        }
    }
}

TEST_F(Polygon, WithAClearBrushOnlyOutlines)
{
    const punkt quadrat[] = {{2, 2}, {8, 2}, {8, 6}, {2, 6}};
    anlegen(12, 10);
    l.pinselKlar = true;
    l.polygon(quadrat, 4);
    // The outline is that of the filled square, and the inside keeps its white.
    EXPECT_EQ(bemalt(), ohne(kastenPixel(2, 2, 9, 7), kastenPixel(3, 3, 8, 6)));
}

TEST_F(Polygon, WithAThickPenRoundsItsCornersAndCoversItsEdges)
{
    const punkt quadrat[] = {{5, 5}, {20, 5}, {20, 15}, {5, 15}};
    anlegen(30, 25);
    l.stiftBreite = 3;
    l.polygon(quadrat, 4);
    const pixelMenge alle = bemalt();
    EXPECT_TRUE(ohne(alle, kastenPixel(4, 4, 22, 17)).empty());
    // The edges at x 5 and 20 widen by one pixel to each side, so the row runs from 4 to 21. The
    // left band is 4 to 6, and the brush starts at 7.
    EXPECT_EQ(lauf(alle, 10), std::pair(4, 21));
    EXPECT_EQ(farbeBei(12, 10), blau);
    EXPECT_EQ(farbeBei(6, 10), rot);
    EXPECT_EQ(farbeBei(7, 10), blau);
}

TEST_F(Polygon, OfHugeCoordinatesOrFewPointsDoesNotBreak)
{
    // The triangle surrounds the image with its edges far away, so only brush is seen; differences
    // between its corners exceed an int.
    const punkt riesig[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN + 5}, {20, INT_MAX}};
    anlegen(40, 30);
    l.polygon(riesig, 3);
    EXPECT_EQ(pixelIn(blau), kastenPixel(0, 0, 40, 30));

    const punkt weitWeg[] = {{INT_MIN, INT_MIN}, {INT_MIN + 9, INT_MIN}, {INT_MIN, -50}};
    anlegen(40, 30);
    l.polygon(weitWeg, 3);
    EXPECT_TRUE(bemalt().empty());

    const punkt zwei[] = {{3, 3}, {9, 6}};
    anlegen(40, 30);
    // Two points give the edge there and the edge back. Together they light both ends, which is
    // why the expected set joins both directions.
    l.polygon(zwei, 2);
    pixelMenge strecke = referenzLinie(3, 3, 9, 6);
    strecke.merge(referenzLinie(9, 6, 3, 3));
    EXPECT_EQ(bemalt(), strecke);

    anlegen(40, 30);
    // One point, no point, or a null pointer with a positive count must all return without
    // drawing.
    l.polygon(zwei, 1);
    l.polygon(zwei, 0);
    l.polygon(nullptr, 5);
    EXPECT_TRUE(bemalt().empty());
}

TEST_F(Leinwand, PenWidthZeroDrawsLikeWidthOne)
{
    // Each kind of shape is drawn once per width, and the whole images are compared.
    const punkt blatt[] = {{5, 30}, {12, 3}, {25, 8}, {33, 27}, {18, 22}};
    QImage bilder[2];
    for (const int breite : {0, 1}) {
        anlegen(40, 40);
        l.stiftBreite = breite;
        l.linie(1, 1, 38, 17);
        l.linie(30, 39, 2, 0);
        l.rechteck(4, 4, 30, 20);
        l.ellipse(8, 15, 36, 38);
        l.polygon(blatt, 5);
        l.bildBeenden();
        // copy gives the result its own pixels, independent of the canvas that draws the next
        // round. The width, 0 or 1, is also the index.
        bilder[breite] = l.bild().copy();
    }
    EXPECT_EQ(bilder[0], bilder[1]);
}

TEST_F(Leinwand, PenAndBrushCarryOverAndEveryChangeTakesEffect)
{
    // Each step changes one setting or draws a shape that needs both pen and brush, so a setting
    // applied too late or left over from the shape before shows up in the colours read at the end.
    anlegen(30, 30);
    l.linie(0, 0, 30, 0);
    l.linie(0, 1, 30, 1); // the red pen is still current
    l.stiftFarbe = gruen;
    l.linie(0, 2, 30, 2);
    l.stiftBreite = 3;
    // Width 3 covers rows 4 to 6, so rows 3 and 7 must stay white.
    l.linie(0, 5, 30, 5);
    l.stiftBreite = 1;
    l.linie(0, 8, 30, 8);
    const punkt dreieck[] = {{0, 10}, {29, 10}, {0, 20}};
    l.pinselFarbe = grau;
    l.polygon(dreieck, 3);
    // 0 is black, a colour like the others; it must not be taken for "no brush" or "nothing
    // changed". The pen gets the same check below.
    l.pinselFarbe = 0;
    const punkt zweitesDreieck[] = {{29, 11}, {29, 20}, {20, 20}};
    l.polygon(zweitesDreieck, 3);
    l.linie(0, 22, 30, 22); // after the polygon's fill the pen is back
    l.stiftFarbe = 0;
    l.linie(0, 23, 30, 23);
    l.stiftFarbe = gruen;
    l.rechteck(0, 24, 5, 29);
    l.stiftFarbe = rot;
    l.pinselFarbe = blau;
    // In a 5 x 5 ellipse the middle row starts with a pen pixel at x 10 and has brush at x 12, the
    // points read below.
    l.ellipse(10, 24, 15, 29);
    l.linie(20, 27, 30, 27);
    l.bildBeenden();
    EXPECT_EQ(farbeBei(15, 0), rot);
    EXPECT_EQ(farbeBei(15, 1), rot);
    EXPECT_EQ(farbeBei(15, 2), gruen);
    EXPECT_EQ(farbeBei(15, 3), weiss);
    EXPECT_EQ(farbeBei(15, 4), gruen);
    EXPECT_EQ(farbeBei(15, 6), gruen);
    EXPECT_EQ(farbeBei(15, 7), weiss);
    EXPECT_EQ(farbeBei(15, 8), gruen);
    EXPECT_EQ(farbeBei(15, 9), weiss);
    EXPECT_EQ(farbeBei(15, 10), gruen);
    EXPECT_EQ(farbeBei(3, 13), grau);
    EXPECT_EQ(farbeBei(27, 18), 0);
    EXPECT_EQ(farbeBei(15, 22), gruen);
    EXPECT_EQ(farbeBei(15, 23), 0);
    EXPECT_EQ(farbeBei(0, 26), gruen);
    EXPECT_EQ(farbeBei(2, 26), 0);
    EXPECT_EQ(farbeBei(10, 26), rot);
    EXPECT_EQ(farbeBei(12, 26), blau);
    EXPECT_EQ(farbeBei(25, 27), rot);

    // A new picture starts a fresh painter; the canvas must set its pen again.
    l.bildBeginnen(30, 30);
    l.linie(0, 29, 30, 29);
    l.bildBeenden();
    EXPECT_EQ(farbeBei(15, 29), rot);
}

TEST_F(Leinwand, DrawsOutsideABeginEndPairToo)
{
    anlegen(20, 20);
    // Ending the picture keeps its image: a later shape still draws on it, and ending again makes
    // the result readable. The repeated call further down has nothing left to finish and must do
    // no harm.
    l.bildBeenden();
    l.linie(0, 3, 20, 3);
    l.bildBeenden();
    EXPECT_EQ(farbeBei(10, 3), rot);
    l.bildBeenden();
    l.rechteck(2, 5, 8, 9);
    l.bildBeenden();
    EXPECT_EQ(farbeBei(2, 5), rot);
    EXPECT_EQ(farbeBei(4, 7), blau);
}

TEST_F(Leinwand, TakesThePaintBoxSizeAndAZeroOrNegativeSizeGivesNoImage)
{
    l.bildBeginnen(30, 20);
    EXPECT_EQ(l.bild().size(), QSize(30, 20));
    // A second picture takes its own size, not the larger of the two.
    l.bildBeginnen(17, 45);
    EXPECT_EQ(l.bild().size(), QSize(17, 45));
    const std::pair<int, int> groessen[] = {{0, 10}, {10, 0}, {0, 0},
                                            {-5, 7}, {7, -5}, {INT_MIN, INT_MIN}};
    const punkt dreieck[] = {{0, 0}, {5, 0}, {0, 5}};
    for (const auto& [b, h] : groessen) {
        // The earlier valid picture must be gone as well, not kept when the new size is unusable.
        l.bildBeginnen(b, h);
        EXPECT_TRUE(l.bild().isNull()) << b << ' ' << h;
        // Widths 1 and 4 call the line both thin and thick, as each must cope with a missing
        // image.
        l.stiftBreite = 1;
        l.fuellen(0, 0, 5, 5);
        l.linie(0, 0, 5, 5);
        l.stiftBreite = 4;
        l.linie(0, 0, 5, 5);
        l.rechteck(0, 0, 5, 5);
        l.ellipse(0, 0, 5, 5);
        l.polygon(dreieck, 3);
        l.bildBeenden();
        EXPECT_TRUE(l.bild().isNull());
    }
}

TEST_F(Leinwand, DrawsNothingBeforeItsFirstPicture)
{
    // No anlegen here: the canvas is as constructed, with its initial pen and brush and no image.
    const punkt dreieck[] = {{0, 0}, {5, 0}, {0, 5}};
    l.fuellen(0, 0, 5, 5);
    l.linie(0, 0, 5, 5);
    l.rechteck(0, 0, 5, 5);
    l.ellipse(0, 0, 5, 5);
    l.polygon(dreieck, 3);
    l.bildBeenden();
    EXPECT_TRUE(l.bild().isNull());
}

TEST_F(PngDatei, KeepsEveryPixel)
{
    anlegen(23, 17);
    // Red 250, green 240, blue 230. This colour and the two below have three different channel
    // values, so red and blue swapped on the way to the file would be noticed.
    l.pinselFarbe = 15134970;
    l.fuellen(1, 1, 22, 16);
    l.stiftFarbe = 1336400;
    l.ellipse(3, 3, 12, 10);
    l.stiftFarbe = 5267320;
    l.linie(0, 16, 22, 0);
    l.bildBeenden();
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const std::string pfad = ordner.filePath("bild.png").toStdString();
    // An empty string means success; any other is the message for the user.
    EXPECT_EQ(l.alsPngSpeichern(pfad), "");
    QImage gelesen(QString::fromStdString(pfad));
    ASSERT_FALSE(gelesen.isNull());
    // QImage's comparison also looks at the format, and a loaded PNG may have another one, so it
    // is converted first. This works only while the canvas's image is Format_RGB32.
    EXPECT_EQ(gelesen.convertToFormat(QImage::Format_RGB32), l.bild());
}

TEST_F(PngDatei, ThatCannotBeWrittenIsNamedInTheMessageWithWhy)
{
    anlegen(10, 10);
    l.bildBeenden();
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    // The folder fehlt is not created, so this path fails for its missing folder; the second call
    // passes an existing folder as the file. Both messages are compared whole, so a change of
    // wording has to be made here too.
    const std::string pfad = ordner.filePath("fehlt/bild.png").toStdString();
    EXPECT_EQ(l.alsPngSpeichern(pfad),
              "Impossible d'écrire l'image « " + pfad + " » : le dossier n'existe pas.");
    EXPECT_EQ(l.alsPngSpeichern(ordner.path().toStdString()), "Impossible d'écrire l'image « " +
                                                                  ordner.path().toStdString() +
                                                                  " » : c'est un dossier.");
}

} // namespace

// The platform has to be chosen before the application object is made, as its constructor loads
// the platform plugin; offscreen needs no display. A value already set in the environment is kept.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until the tests have finished, because it is declared in main before they run.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
