/*
 * Checks the picture of a vine by drawing it onto a canvas that logs each operation as one line of
 * text, and compares those lines with expected coordinates, pens and colours. Drawing also writes
 * the places of the nodes into the branches, so a test draws first and reads knotenX, knotenY and
 * basisRichtung afterwards. The layout tests at the end wipe these places and draw without a
 * canvas, with one, or from the stored places, to show that the ways agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/fensterZustand.h"
#include "draw/protokollLeinwand.h"
#include "draw/speicherLeinwand.h"
#include "testHilfen.h"

using namespace taille;
using namespace taille::testHilfen;

namespace {

// getline drops the line ends, so a final newline in the log adds no empty entry, and an empty log
// gives an empty list.
std::vector<std::string> zeilen(const std::string& text)
{
    std::vector<std::string> aus;
    std::istringstream ein(text);
    for (std::string zeile; std::getline(ein, zeile);)
        aus.push_back(zeile);
    return aus;
}

struct bildFixture : ::testing::Test {
    fensterZustand f;
    protokollLeinwand protokoll;

    void SetUp() override
    {
        f.formCreate(697, 466);
        f.setzeLeinwand(&protokoll);
    }

    std::vector<std::string> bild()
    {
        // Emptied first, so that the lines returned belong to this picture alone; tests that draw
        // twice or index into the list rely on it.
        protokoll.text.clear();
        f.bildZeichnen();
        return zeilen(protokoll.text);
    }
};

} // namespace

TEST_F(bildFixture, startUpPictureIsBackgroundWiresYoungStockWithOneLeafAndFrame)
{
    // Identity view: world (x, y) is paint-box pixel (x, y). The stock's nodes lie at
    // (295, 440), (295, 438), (294.93, 434.0006), (294.83, 430.002); buds 0 and 1 sit on
    // nodes 1 and 2; bud 1 (side -1) carries the only leaf, of size 5/7 x 16/17.
    const std::vector<std::string> erwartet{
        "fill 1 1 601 449 brush=15134970",
        "line 1 0 600 0 pen=6579300/1",
        "rect 1 0 17 6 pen=6579300/1 brush=15134970",
        "line 1 4 600 4 pen=6579300/1",
        "rect 1 4 17 10 pen=6579300/1 brush=15134970",
        "line 1 8 600 8 pen=6579300/1",
        "rect 1 8 17 14 pen=6579300/1 brush=15134970",
        "line 295 440 295 438 pen=1362000/1",
        "ellipse 293 436 296 439 pen=1362000/1 brush=5267320",
        "line 295 438 294 434 pen=1362000/1",
        "ellipse 293 432 296 435 pen=1362000/1 brush=5267320",
        "line 294 434 296 433 pen=91649/1",
        "polygon pen=91649/1 brush=693770 296 433 295 435 296 435 296 435 297 435 298 435 298 "
        "434 299 433 298 433 298 431 297 431 296 432 296 431 295 432 296 433",
        "line 294 434 294 430 pen=1362000/1",
        "rect 0 0 602 450 pen=1336400/1 brush=clear",
    };
    // The order counts too: background, wires, stock from base to tip, frame last. Coordinates are
    // cut off, not rounded: node 2 at x 294.93 is logged as 294.
    EXPECT_EQ(bild(), erwartet);
}

TEST_F(bildFixture, pictureLaysOutTheStockFromItsBasePoint)
{
    bild();
    EXPECT_DOUBLE_EQ(f.rebe.stock->knotenX[0], 295.0);
    EXPECT_DOUBLE_EQ(f.rebe.stock->knotenY[0], 440.0);
    EXPECT_DOUBLE_EQ(f.rebe.stock->knotenY[1], 438.0);
    // Nodes 2 and 3 each lie 4 units from the node before, while the first segment is only 2 long:
    // node 2 is 0.06666 to the left of node 1 and 3.99944 above it.
    EXPECT_NEAR(f.rebe.stock->knotenX[2], 294.93334, 1e-5);
    EXPECT_NEAR(f.rebe.stock->knotenY[2], 434.00056, 1e-5);
    EXPECT_NEAR(f.rebe.stock->knotenX[3], 294.83032, 1e-5);
    EXPECT_NEAR(f.rebe.stock->knotenY[3], 430.00188, 1e-5);
    EXPECT_DOUBLE_EQ(f.rebe.stock->basisRichtung, 0.0);
}

TEST_F(bildFixture, budWithShootShowsNoDotOrLeafAndShootIsLaidOutFromTheBud)
{
    auto trieb = ueblicherTrieb(f.rebe.zufallsFolge, 1.5 * pi);
    trieb->laenge = 2;
    trieb->formen();
    f.rebe.stock->triebe[1] = std::move(trieb);
    const auto ops = bild();
    int ellipsen = 0, polygone = 0;
    for (const auto& op : ops) {
        // A search from position 0 can match only at the start of the line, so this tests the
        // prefix and adds 0 or 1.
        ellipsen += op.rfind("ellipse", 0) == 0;
        polygone += op.rfind("polygon", 0) == 0;
    }
    // Only bud 0 keeps its dot; the shoot's own buds lie at or beyond its two nodes but for bud 0.
    EXPECT_EQ(ellipsen, 2);
    // Bud 1 carried the only leaf of the start-up picture; with a shoot in its slot that leaf is
    // gone.
    EXPECT_EQ(polygone, 0);
    const zweig& t = *f.rebe.stock->triebe[1];
    EXPECT_DOUBLE_EQ(t.knotenX[0], f.rebe.stock->knotenX[2]);
    EXPECT_DOUBLE_EQ(t.knotenY[0], f.rebe.stock->knotenY[2]);
    EXPECT_DOUBLE_EQ(t.basisRichtung, f.rebe.stock->knotenWinkel[2] + pi);
}

TEST_F(bildFixture, branchOfLengthZeroOrOneDrawsNoSegmentButIsPlaced)
{
    for (int laenge : {0, 1}) {
        f.rebe.stock->laenge = laenge;
        // A wrong direction on purpose: reading 0.0 afterwards proves that the base was placed
        // although there was no segment to draw. Wires start at x 1, so a line from 295 could only
        // be the stock's.
        f.rebe.stock->basisRichtung = 7.0;
        const auto ops = bild();
        for (const auto& op : ops)
            EXPECT_NE(op.rfind("line 295", 0), 0u) << op;
        EXPECT_DOUBLE_EQ(f.rebe.stock->knotenX[0], 295.0);
        EXPECT_DOUBLE_EQ(f.rebe.stock->basisRichtung, 0.0);
    }
}

TEST_F(bildFixture, thinBranchAtSmallZoomGetsPenWidthZero)
{
    f.ansicht.massstab = 0.5; // pen 0.5 x 1.0 x 1.3 = 0.65; x = (295 - 301) x 0.5 + 301
    const auto ops = bild();
    // The heights follow the same way: (440 - 225) x 0.5 + 225 = 332.5 is cut to 332, and 331.5 to
    // 331.
    EXPECT_NE(std::find(ops.begin(), ops.end(), "line 298 332 298 331 pen=1362000/0"), ops.end())
        << protokoll.text;
}

TEST_F(bildFixture, wiresSpanThePaintBoxWhateverThePanAndZoom)
{
    f.ansicht.massstab = 3.0;
    f.ansicht.versatzX = 1234.5;
    f.ansicht.versatzY = 10.0;
    // Entry 0 is the background, entries 1 and 2 are wire 0, so wire 1 begins at entry 3.
    const auto ops = bild();
    // y = Trunc((10 + 4) x 3 + 225) = 267 for wire 1.
    EXPECT_EQ(ops[3], "line 1 267 600 267 pen=6579300/1");
    // The box at the wire's end is not zoomed: it stays 16 by 6 pixels, here from 267 to 273.
    EXPECT_EQ(ops[4], "rect 1 267 17 273 pen=6579300/1 brush=15134970");
}

TEST_F(bildFixture, budWalkNeverRunsPastTheBudSlots)
{
    // A foreign vine whose every bud slot names a node in order: the walk must stop at slot 18.
    f.rebe.stock->laenge = 30;
    // With 30 nodes the tip lies beyond the last slot's node, so only the bound on the slots can
    // end the walk.
    for (int i = 0; i < augenFelderMax; ++i)
        f.rebe.stock->augenKnoten[i] = i;
    f.rebe.stock->formen();
    const auto ops = bild();
    int ellipsen = 0;
    for (const auto& op : ops)
        ellipsen += op.rfind("ellipse", 0) == 0;
    EXPECT_EQ(ellipsen, augenFelderMax);
}

namespace {

// Goes through a branch before its shoots, in slot order, so two lists from the same vine compare
// entry by entry. Only the first laenge nodes are taken.
void lageSammeln(const zweig& z, std::vector<double>& lage)
{
    lage.push_back(z.basisRichtung);
    for (int i = 0; i < z.laenge; ++i) {
        lage.push_back(z.knotenX[i]);
        lage.push_back(z.knotenY[i]);
    }
    for (const auto& t : z.triebe)
        if (t)
            lageSammeln(*t, lage);
}

// Lengths and shoots stay; only the places go, so a later comparison cannot pass on values left
// from an earlier drawing.
void lageLoeschen(zweig& z)
{
    z.basisRichtung = -1;
    z.knotenX.fill(-1);
    z.knotenY.fill(-1);
    for (auto& t : z.triebe)
        if (t)
            lageLoeschen(*t);
}

} // namespace

TEST(bildLayout, layoutWithoutCanvasPlacesEveryBranchAsTheDrawnPictureDoes)
{
    fensterZustand f;
    f.formCreate(697, 466);
    f.bildZeichnen();
    for (int s = 0; s < 30; ++s)
        f.wachsenSchritt();
    // A shoot on a bud beyond its parent's tip is not reached by either walk.
    f.rebe.stock->triebe[7]->laenge = 9;
    f.bildZeichnen();

    lageLoeschen(*f.rebe.stock);
    // No canvas has been set yet, so this call only lays out.
    f.bildZeichnen();
    std::vector<double> ohneLeinwand;
    lageSammeln(*f.rebe.stock, ohneLeinwand);

    lageLoeschen(*f.rebe.stock);
    protokollLeinwand protokoll;
    f.setzeLeinwand(&protokoll);
    f.bildZeichnen();
    std::vector<double> gezeichnet;
    lageSammeln(*f.rebe.stock, gezeichnet);

    // Guards against two nearly empty lists agreeing.
    ASSERT_GT(gezeichnet.size(), 1000u);
    EXPECT_EQ(ohneLeinwand, gezeichnet);
    EXPECT_FALSE(protokoll.text.empty());
}

// The picture of a vine laid out already draws what the laying picture draws, trace and pixels
// (the pixels through subtrees drawn on several threads), and reads the vine without laying it
// out: places cleared beforehand stay cleared.
TEST(bildLayout, aPictureFromTheLayoutDrawsWhatTheLayingPictureDrawsAndWritesNothing)
{
    for (const int schritte : {0, 14, 30}) {
        SCOPED_TRACE(schritte);
        fensterZustand f;
        f.formCreate(697, 466);
        f.bildZeichnen();
        for (int s = 0; s < schritte; ++s)
            f.wachsenSchritt();
        // Growth changes the vine, so it is laid out again before any picture is read from the
        // layout.
        f.bildZeichnen();

        protokollLeinwand gelegt, gelesen;
        f.setzeLeinwand(&gelegt);
        f.bildZeichnen();
        f.setzeLeinwand(&gelesen);
        const std::uint64_t bilder = f.bilder;
        f.bildAusLageZeichnen();
        EXPECT_EQ(f.bilder, bilder + 1);
        EXPECT_EQ(gelesen.text, gelegt.text);
        EXPECT_FALSE(gelesen.text.empty());

        speicherLeinwand rasterGelegt, rasterGelesen;
        f.setzeLeinwand(&rasterGelegt);
        f.bildZeichnen();
        // The canvas is passed in here; the one set on the window is still rasterGelegt.
        ASSERT_TRUE(f.bildAusLageAuf(rasterGelesen, f.ansicht));
        EXPECT_EQ(rasterGelesen.pixel(), rasterGelegt.pixel());
        f.setzeLeinwand(nullptr);

        std::vector<double> vorher, nachher;
        // Every place is now -1. Had the next picture laid out the vine, the second list would
        // hold real coordinates and differ.
        lageLoeschen(*f.rebe.stock);
        lageSammeln(*f.rebe.stock, vorher);
        protokollLeinwand leer;
        ASSERT_TRUE(f.bildAusLageAuf(leer, f.ansicht));
        lageSammeln(*f.rebe.stock, nachher);
        EXPECT_EQ(nachher, vorher);
    }
}
