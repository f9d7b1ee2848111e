/*
 * Drives the window's state through its click, press, move and release handlers, with no real
 * window, and checks cutting, undo, bending, wire dragging and the cursor. Most tests build a vine
 * with known node positions, choose a tool and then press at a pixel; the press picks the nearest
 * node and the tool acts on it. The hit, the drag and the tool stay in fensterZustand from one
 * handler to the next, so the order of calls is part of each test. A canvas that logs its
 * operations shows whether a handler drew, and the count of numbers drawn shows whether it copied
 * the tree. The last part checks that moves handed over together end in the same state as moves
 * done singly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/fensterZustand.h"
#include "draw/protokollLeinwand.h"

namespace taille {
namespace {

// The colour of the branch that the bend tool holds; the constant after it is the colour the
// branch goes back to.
constexpr int biegeFarbe = 9840680;
constexpr int jungesHolz = 1362000;

// A window of 800 x 600 at start: paint-box pixels and world units coincide there.
void fensterOeffnen(fensterZustand& f)
{
    f.formCreate(800, 600);
}

// A stock standing straight up from (295, 440): node 0 at y 440, node 1 at 438 and every
// further node 4 higher (node i at 442 - 4i). Each of its 17 buds carries a three-node shoot
// pointing right, nodes at x 295, 297, 301 on the height of its bud node. 18 branches.
void rebeAufbauen(fensterZustand& f, int laenge = 30)
{
    // The window comes first, since the stock changed below must already exist.
    fensterOeffnen(f);
    zweig& s = *f.rebe.stock;
    s.laenge = laenge;
    // Angles count from straight down, so pi points up and pi / 2 to the right. Without curvature
    // the stock stays in column 295, and the tests can write its pixels as plain numbers.
    s.winkel = pi;
    s.kruemmung = 0.0;
    s.formen();
    for (int j = 0; j < 17; ++j) {
        // Making the shoots is passed the vine's random sequence, so tests that count drawn
        // numbers take their starting count after this function.
        s.triebe[j] = zweig::Create(f.rebe.zufallsFolge, 3, pi / 2, 4.0, 0.0, 2, 1.0, false);
        s.triebe[j]->formen();
    }
    f.bildZeichnen();
}

int knotenHoehe(int knoten)
{
    // The first step is 2 units long and the others 4, so the formula holds from node 1 on: node 5
    // lies at 442 - 20 = 422, while node 0 would come out at 442 instead of 440.
    return knoten == 0 ? 440 : 442 - 4 * knoten;
}

void schneidenBei(fensterZustand& f, int knoten)
{
    // The cut tool must be chosen beforehand. A shoot's base may lie on the same point, but the
    // stock is searched first and an equal distance does not replace it, so the press hits the
    // stock.
    f.paintBox1MouseDown(295, knotenHoehe(knoten));
}

// Counts the shoots directly on z; shoots on those shoots are not counted.
int triebAnzahl(const zweig& z)
{
    int anzahl = 0;
    for (const auto& trieb : z.triebe)
        if (trieb)
            ++anzahl;
    return anzahl;
}

// --- cutting -------------------------------------------------------------------------------

TEST(schneiden, cutAtNodeKeepsOnlyTheBudsStrictlyBelowIt)
{
    struct fall {
        const char* name;
        int knoten;
        int augen;
    };
    // A cut at node n leaves the nodes 0 to n - 1, so n is also the new length. A bud stays if its
    // node is below n: of the buds on 1, 2, 4 and 6, a cut at 5 keeps three and a cut at 4 keeps
    // two.
    const fall faelle[] = {
        {"node 5 keeps the buds at nodes 1, 2 and 4", 5, 3},
        {"node 4 carries a bud and loses its shoot", 4, 2},
        {"node 1 keeps no bud", 1, 0},
        {"the stock's base leaves nothing", 0, 0},
        {"node 29 keeps all 17", 29, 17},
    };
    for (const fall& c : faelle) {
        SCOPED_TRACE(c.name);
        fensterZustand f;
        rebeAufbauen(f);
        // The table relies on these bud positions. The last bud sits on node 28, which is why a
        // cut at 29 loses none.
        ASSERT_EQ(f.rebe.stock->augenKnoten[2], 4);
        ASSERT_EQ(f.rebe.stock->augenKnoten[3], 6);
        ASSERT_EQ(f.rebe.stock->augenKnoten[16], 28);
        f.schneidenClick();
        // Set after the vine is built, so the log holds what the cut itself draws.
        protokollLeinwand protokoll;
        f.setzeLeinwand(&protokoll);
        schneidenBei(f, c.knoten);
        EXPECT_FALSE(protokoll.text.empty());
        const zweig& s = *f.rebe.stock;
        EXPECT_EQ(f.rebe.aktiv, f.rebe.stock.get());
        EXPECT_EQ(s.laenge, c.knoten);
        EXPECT_EQ(s.augen, c.augen);
        EXPECT_TRUE(s.geschnitten);
        EXPECT_EQ(s.laengeVorSchnitt, 30);
        // Runs over the slots beyond the old buds too: a slot is filled exactly when its bud was
        // kept, so no shoot is left hanging on a bud that is gone.
        for (int j = 0; j < augenFelderMax; ++j)
            EXPECT_EQ(s.triebe[j] != nullptr, j < c.augen) << "slot " << j;
        EXPECT_EQ(f.werkzeug.zug.gedrueckt, 1);
    }
}

TEST(schneiden, cutReshapesTheShortenedBranch)
{
    fensterZustand f;
    fensterOeffnen(f);
    zweig& s = *f.rebe.stock;
    s.laenge = 30;
    s.kruemmung = 0.2;
    s.daempfung = 20.0;
    s.formen();
    f.bildZeichnen();
    f.schneidenClick();
    // The stock is bent here, so its column is not known beforehand and the pixel is worked out
    // from the node.
    f.paintBox1MouseDown(f.bildschirmX(s.knotenX[5]), f.bildschirmY(s.knotenY[5]));
    ASSERT_EQ(s.laenge, 5);
    // The second step turns by kruemmung * n / (daempfung + n): 0.2 * 5 / 25 for the five
    // nodes left, where the thirty before gave 0.2 * 30 / 50.
    EXPECT_DOUBLE_EQ(s.knotenWinkel[2], s.winkel + 0.2 + 0.04);
}

TEST(schneiden, cutOfAShootLeavesTheStockWhole)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.schneidenClick();
    // Bud 2 sits on node 4, at height 442 - 16 = 426, and the shoot's nodes lie at x 295, 297 and
    // 301 on that height.
    f.paintBox1MouseDown(301, 426); // node 2 of the shoot on bud 2
    const zweig* trieb = f.rebe.stock->triebe[2].get();
    ASSERT_NE(trieb, nullptr);
    EXPECT_EQ(f.rebe.aktiv, trieb);
    EXPECT_EQ(trieb->laenge, 2);
    EXPECT_EQ(trieb->augen, 1); // its buds sit on nodes 1 and 2
    EXPECT_EQ(f.rebe.stock->laenge, 30);
    EXPECT_FALSE(f.rebe.stock->geschnitten);
    EXPECT_EQ(triebAnzahl(*f.rebe.stock), 17);
}

TEST(schneiden, secondCutKeepsTheLengthBeforeTheFirst)
{
    fensterZustand f;
    rebeAufbauen(f, 20);
    f.schneidenClick();
    // The first cut takes 20 nodes to 10 and notes the 20; the second takes 10 to 5 and must not
    // put 10 in its place.
    schneidenBei(f, 10);
    EXPECT_EQ(f.rebe.stock->laengeVorSchnitt, 20);
    schneidenBei(f, 5);
    EXPECT_EQ(f.rebe.stock->laenge, 5);
    EXPECT_EQ(f.rebe.stock->laengeVorSchnitt, 20);
}

TEST(schneiden, pressFarFromEveryNodeCutsTheLastHit)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.schneidenClick();
    // The hover stores node 5 as the hit. The press that follows lies too far from every node to
    // find a new one, so it works with this one.
    f.paintBox1MouseMove(295, knotenHoehe(5));
    f.paintBox1MouseDown(20000, 20000);
    EXPECT_EQ(f.rebe.stock->laenge, 5);
    EXPECT_EQ(f.rebe.stock->augen, 3);
    ASSERT_NE(f.rebe.sicherung, nullptr);
    EXPECT_EQ(f.rebe.sicherung->laenge, 30);
    // The hit is now the stock's old node 5, just beyond its tip: nothing left to cut there.
    f.paintBox1MouseDown(20000, 20000);
    EXPECT_EQ(f.rebe.stock->laenge, 5);
    // Had the second press made a copy, the backup would hold the cut vine of 5 nodes and undo
    // could no longer bring back the 30.
    EXPECT_EQ(f.rebe.sicherung->laenge, 30);
}

TEST(schneiden, cutCopiesTheWholeTreeDrawingSeventeenNumbersPerBranch)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.rebe.monat = 8;
    f.schneidenClick();
    const auto vorher = f.rebe.zufallsFolge.gezogen;
    schneidenBei(f, 5);
    // The tree has 18 branches, the stock and its 17 shoots, so a copy draws 17 * 18 = 306
    // numbers. The full count shows that the copy was made before the cut took shoots away.
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen - vorher, 17u * 18u);
    ASSERT_NE(f.rebe.sicherung, nullptr);
    EXPECT_EQ(f.rebe.sicherung->laenge, 30);
    EXPECT_FALSE(f.rebe.sicherung->geschnitten);
    EXPECT_EQ(triebAnzahl(*f.rebe.sicherung), 17);
    EXPECT_EQ(f.rebe.sicherungMonat, 8);
    EXPECT_TRUE(f.rueckAktiv());
}

TEST(schneiden, cutRecoloursTheBranchThatWasActive)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.biegenClick();
    f.paintBox1MouseDown(301, 426); // highlights the shoot on bud 2
    ASSERT_EQ(f.rebe.stock->triebe[2]->farbe, biegeFarbe);
    f.werkzeug.modus =
        werkzeugModus::schneiden; // straight to the cut, without the button that would recolour it
    // Node 29 lies above every bud, so the highlighted shoot survives the cut and its colour can
    // still be read.
    schneidenBei(f, 29);
    EXPECT_EQ(f.rebe.stock->triebe[2]->farbe, jungesHolz);
}

TEST(schneiden, pressWithAHitLeftFromAnOlderTreeDoesNothing)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.schneidenClick();
    schneidenBei(f, 10);
    f.neuClick(); // the young stock has 4 nodes; the hit still says node 10
    ASSERT_EQ(f.rebe.trefferKnoten, 10);
    f.schneidenClick();
    protokollLeinwand protokoll;
    f.setzeLeinwand(&protokoll);
    const auto vorher = f.rebe.zufallsFolge.gezogen;

    f.paintBox1MouseDown(20000, 20000);

    // The press point is noted even though the press is then refused; the checks below show that
    // nothing is cut, copied or drawn.
    EXPECT_EQ(f.werkzeug.zug.klickX, 20000);
    EXPECT_EQ(f.werkzeug.zug.klickY, 20000);
    EXPECT_EQ(f.rebe.stock->laenge, 4);
    EXPECT_FALSE(f.rebe.stock->geschnitten);
    ASSERT_NE(f.rebe.sicherung, nullptr);
    EXPECT_EQ(f.rebe.sicherung->laenge, 30); // still the copy from before the first cut
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen, vorher);
    EXPECT_TRUE(protokoll.text.empty());
    // The first cut had left a 1 here, so the refused press does not set it again.
    EXPECT_EQ(f.werkzeug.zug.gedrueckt, 0);
}

TEST(schneiden, pressOnAStockWithoutNodesDoesNothing)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.schneidenClick();
    schneidenBei(f, 0);
    ASSERT_EQ(f.rebe.stock->laenge, 0);
    // A month other than that of the first copy, so that a new copy would give itself away.
    f.rebe.monat = 9;
    const auto vorher = f.rebe.zufallsFolge.gezogen;
    f.paintBox1MouseDown(295, 440);
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen, vorher);
    EXPECT_EQ(f.rebe.sicherungMonat, 5); // the copy from before the first cut is kept
}

// --- undo ----------------------------------------------------------------------------------

TEST(rueck, undoRestoresTreeAndSeasonAndDisablesItself)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.schneidenClick();
    schneidenBei(f, 5);
    // What a few season steps after the cut might have done.
    f.rebe.monat = 9;
    f.rebe.stock->triebe[0]->laenge = 12;
    protokollLeinwand protokoll;
    f.setzeLeinwand(&protokoll);
    const auto vorher = f.rebe.zufallsFolge.gezogen;

    f.rueckClick();

    EXPECT_EQ(f.rebe.monat, 5);
    EXPECT_EQ(f.monatLabel(), "print.  ");
    EXPECT_EQ(f.rebe.stock->laenge, 30);
    EXPECT_EQ(f.rebe.stock->augen, 17);
    EXPECT_FALSE(f.rebe.stock->geschnitten);
    EXPECT_EQ(triebAnzahl(*f.rebe.stock), 17);
    EXPECT_EQ(f.rebe.stock->triebe[0]->laenge, 3);
    // Undo copies the backup and does not just move it into place, so it draws the same 306
    // numbers as the copy made by the cut.
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen - vorher, 17u * 18u);
    EXPECT_FALSE(f.rueckAktiv());
    // Both pointers led into the tree that was replaced. They must point at the new stock, or the
    // next press would follow a pointer to a branch that no longer exists.
    EXPECT_EQ(f.rebe.aktiv, f.rebe.stock.get());
    EXPECT_EQ(f.rebe.treffer, f.rebe.stock.get());
    EXPECT_FALSE(protokoll.text.empty());
    // The restored tree is laid out for the next pick.
    EXPECT_EQ(f.rebe.stock->triebe[2]->knotenX[2], 301.0);

    // A second undo finds the backup used up: it draws no picture and no random numbers, and
    // leaves the tree alone.
    protokoll.text.clear();
    const auto danach = f.rebe.zufallsFolge.gezogen;
    f.rueckClick();
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen, danach);
    EXPECT_TRUE(protokoll.text.empty());
    EXPECT_EQ(f.rebe.stock->laenge, 30);
}

TEST(rueck, undoAfterTwoCutsRestoresOnlyTheFirstCut)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.schneidenClick();
    schneidenBei(f, 10);
    schneidenBei(f, 5);
    f.rueckClick();
    // There is one backup, and the second cut replaced the first copy with the vine of 10 nodes.
    // The 30 nodes are out of reach for this undo.
    EXPECT_EQ(f.rebe.stock->laenge, 10);
    EXPECT_EQ(f.rebe.stock->augen, 6);
    EXPECT_TRUE(f.rebe.stock->geschnitten);
}

TEST(rueck, undoSurvivesNew)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.schneidenClick();
    schneidenBei(f, 5);
    f.neuClick();
    // The backup is kept apart from the stock, so a new vine does not discard it and undo can
    // bring back the one from before.
    EXPECT_TRUE(f.rueckAktiv());
    f.rueckClick();
    EXPECT_EQ(f.rebe.stock->laenge, 30);
    EXPECT_EQ(triebAnzahl(*f.rebe.stock), 17);
    EXPECT_EQ(f.rebe.aktiv, f.rebe.stock.get());
}

TEST(rueck, toolsWorkOnTheRestoredTree)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.schneidenClick();
    schneidenBei(f, 5);
    f.rueckClick();
    // Undo leaves the cut tool chosen, so this press cuts without another click. Below node 7 lie
    // the buds on 1, 2, 4 and 6.
    schneidenBei(f, 7);
    EXPECT_EQ(f.rebe.aktiv, f.rebe.stock.get());
    EXPECT_EQ(f.rebe.stock->laenge, 7);
    EXPECT_EQ(f.rebe.stock->augen, 4);
}

// --- hover cursor --------------------------------------------------------------------------

TEST(schnittCursor, followsTheDirectionOfTheBranchUnderThePointer)
{
    struct fall {
        const char* name;
        double richtung;
        int cursor; // 29 is the hand left by the bend tool: unchanged
    };
    // Small enough to stay beside a sector's edge and large enough not to vanish when it is added
    // to an angle of a few radians.
    const double e = 1e-9;
    // The circle falls into eight sectors of π/4, each centred on its direction, so down reaches
    // from -π/8 to π/8. Opposite directions share a cursor, except that up has 34 and down has 35.
    const fall faelle[] = {
        {"down", 0.0, 35},
        {"down after a full turn", 2 * pi, 35},
        {"up", pi, 34},
        {"right", pi / 2, 32},
        {"left", 3 * pi / 2, 32},
        {"down and right", pi / 4, 33},
        {"up and left", 5 * pi / 4, 33},
        {"up and right", 3 * pi / 4, 31},
        {"down and left", -pi / 4, 31},
        {"just below the lower edge of down", -pi / 8 - e, 31},
        {"just above the lower edge of down", -pi / 8 + e, 35},
        {"just below the upper edge of down", pi / 8 - e, 35},
        {"just above the upper edge of down", pi / 8 + e, 33},
        {"just below the upper edge of up and right", 7 * pi / 8 - e, 31},
        {"just above it, up", 7 * pi / 8 + e, 34},
        {"just below the upper edge of up", 9 * pi / 8 - e, 34},
        {"just above it, up and left", 9 * pi / 8 + e, 33},
        {"just below the upper edge of left", 13 * pi / 8 - e, 32},
        {"just above it, down and left", 13 * pi / 8 + e, 31},
        // Bent past 55.5π + π/8 the turned direction stays below 0.
        {"bent far round", 55.625 * pi + 1.0, 29},
        // These two lie on either side of the value whose reduction ends exactly on 2π.
        {"reduced exactly to 2π", 124.48560889849556, 29},
        {"reduced to just below 2π", 124.48560889849557, 31},
    };
    for (const fall& c : faelle) {
        SCOPED_TRACE(c.name);
        fensterZustand f;
        fensterOeffnen(f);
        f.rebe.stock->winkel = c.richtung;
        f.rebe.stock->kruemmung = 0.0;
        f.rebe.stock->formen();
        f.bildZeichnen();
        // The bend tool sets the hand, and choosing the cut leaves it there. A direction that
        // selects no cursor can thus be told from one that does.
        f.biegenClick();
        f.schneidenClick();
        ASSERT_EQ(f.werkzeug.cursorNummer, cursorHand);
        // The base stays at (295, 440) however the stock is turned, so one point serves every
        // case.
        f.paintBox1MouseMove(295, 440); // the stock's base, node 0
        ASSERT_EQ(f.rebe.trefferKnoten, 0);
        EXPECT_EQ(f.werkzeug.cursorNummer, c.cursor);
        EXPECT_EQ(f.werkzeug.zug.klickX, 295);
        EXPECT_EQ(f.werkzeug.zug.klickY, 440);
    }
}

TEST(schnittCursor, hoverOverAnAbsurdlyTurnedBranchEnds)
{
    // Turn by turn, such an angle would never change; the hover must still come back.
    for (double richtung : {1e300, -1e300, 1e15}) {
        fensterZustand f;
        fensterOeffnen(f);
        f.rebe.stock->winkel = richtung;
        f.rebe.stock->formen();
        f.bildZeichnen();
        f.schneidenClick();
        f.paintBox1MouseMove(295, 440);
        // Which cursor appears is left open. At 1e15 neighbouring doubles are 0.125 apart and at
        // 1e300 far more than a whole turn, so the direction left after reduction means little.
        EXPECT_TRUE(f.werkzeug.cursorNummer == cursorStandard ||
                    (f.werkzeug.cursorNummer >= 31 && f.werkzeug.cursorNummer <= 35))
            << richtung;
    }
}

TEST(schnittCursor, hoverFarFromEveryNodeUsesThePreviousHit)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.schneidenClick();
    f.paintBox1MouseMove(301, 426); // the shoot on bud 2, pointing right
    ASSERT_EQ(f.werkzeug.cursorNummer, 32);
    // Cleared so that the 32 below must come from the second hover and cannot be left over from
    // the first.
    f.werkzeug.cursorNummer = 0;
    f.paintBox1MouseMove(5000, 5000);
    EXPECT_EQ(f.rebe.treffer, f.rebe.stock->triebe[2].get());
    EXPECT_EQ(f.werkzeug.cursorNummer, 32);
}

TEST(schnittCursor, hoverChangesNothingButTheCursor)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.schneidenClick();
    protokollLeinwand protokoll;
    f.setzeLeinwand(&protokoll);
    const auto vorher = f.rebe.zufallsFolge.gezogen;
    f.paintBox1MouseMove(295, 422);
    EXPECT_TRUE(protokoll.text.empty());
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen, vorher);
    EXPECT_EQ(f.rebe.stock->laenge, 30);
    EXPECT_FALSE(f.rueckAktiv());
}

// --- mode buttons and dispatch -------------------------------------------------------------

TEST(werkzeugWahl, choosingCutKeepsCursorAndDragButRecoloursTheActiveBranch)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.biegenClick();
    f.paintBox1MouseDown(301, 426);
    ASSERT_EQ(f.rebe.aktiv->farbe, biegeFarbe);
    f.schneidenClick();
    EXPECT_EQ(f.werkzeug.modus, werkzeugModus::schneiden);
    EXPECT_EQ(f.modusLabel(), "couper   ");
    EXPECT_EQ(f.werkzeug.cursorNummer, cursorHand);
    // Choosing the cut does not end a drag, whereas choosing the bend does, as the next test
    // shows.
    EXPECT_EQ(f.werkzeug.zug.gedrueckt, 1);
    EXPECT_EQ(f.rebe.aktiv->farbe, jungesHolz);
}

TEST(werkzeugWahl, choosingBendShowsTheHandAndEndsTheDrag)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.biegenClick();
    f.paintBox1MouseDown(301, 426);
    f.biegenClick();
    EXPECT_EQ(f.werkzeug.modus, werkzeugModus::biegen);
    EXPECT_EQ(f.modusLabel(), "courbe");
    EXPECT_EQ(f.werkzeug.cursorNummer, cursorHand);
    // A press while gedrueckt is 1 is ignored by the bend tool, so without this reset the tool
    // could not start its next drag.
    EXPECT_EQ(f.werkzeug.zug.gedrueckt, 0);
    EXPECT_EQ(f.rebe.aktiv->farbe, jungesHolz);
}

TEST(werkzeugWahl, modeZeroIgnoresPressMoveAndRelease)
{
    fensterZustand f;
    rebeAufbauen(f);
    ASSERT_EQ(f.werkzeug.modus, werkzeugModus::keins);
    // Values that none of the events below would write, so any change to them means that a handler
    // did something.
    f.werkzeug.zug.klickX = -7;
    f.werkzeug.zug.mausX = -7;
    protokollLeinwand protokoll;
    f.setzeLeinwand(&protokoll);
    const auto vorher = f.rebe.zufallsFolge.gezogen;
    EXPECT_EQ(f.paintBox1MouseDown(295, 422), "");
    // This point lies in the wires' strip, 2 away from wire 1; with the bend tool a press here
    // would have taken that wire.
    f.paintBox1MouseMove(10, 6);
    f.paintBox1MouseUp(10, 6);
    EXPECT_EQ(f.werkzeug.zug.klickX, -7);
    EXPECT_EQ(f.werkzeug.zug.mausX, -7);
    EXPECT_EQ(f.werkzeug.zug.gedrueckt, 0);
    EXPECT_EQ(f.werkzeug.cursorNummer, cursorStandard);
    EXPECT_EQ(f.rebe.stock->laenge, 30);
    EXPECT_EQ(f.draht[1], 4.0);
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen, vorher);
    EXPECT_TRUE(protokoll.text.empty());
}

TEST(werkzeugWahl, releaseActsOnlyDuringABendDrag)
{
    fensterZustand f;
    rebeAufbauen(f);
    protokollLeinwand protokoll;
    f.setzeLeinwand(&protokoll);
    f.schneidenClick();
    schneidenBei(f, 20);
    ASSERT_EQ(f.werkzeug.zug.gedrueckt, 1);
    protokoll.text.clear();
    f.paintBox1MouseUp(295, 422);
    // A cut leaves gedrueckt at 1 and a release with the cut tool does not touch it. Choosing the
    // bend tool resets it, so the second release finds no drag and draws nothing.
    EXPECT_EQ(f.werkzeug.zug.gedrueckt, 1);
    EXPECT_TRUE(protokoll.text.empty());

    f.biegenClick();
    f.paintBox1MouseUp(295, 422);
    EXPECT_TRUE(protokoll.text.empty());
}

// --- world points and the hit test ---------------------------------------------------------

TEST(weltPunkt, truncatesTowardZero)
{
    struct fall {
        double massstab;
        double mitte;
        double versatz;
        int pixel;
        int welt;
    };
    // The world value is (pixel - mitte) / massstab - versatz, cut off toward zero. Pixel 75 gives
    // -12.5 + 10 = -2.5 and so -2, where rounding down would give -3.
    const fall faelle[] = {
        {1.0, 0.5, 0.0, 0, 0},        // -0.5
        {1.0, 0.5, 0.0, -1, -1},      // -1.5
        {1.0, 0.5, 0.0, 2, 1},        // 1.5
        {2.0, 100.0, -10.0, 105, 12}, // 2.5 + 10
        {2.0, 100.0, -10.0, 75, -2},  // -12.5 + 10
        {0.5, 0.0, 3.0, 7, 11},       // 14 - 3
    };
    for (const fall& c : faelle) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.pixel << " scale " << c.massstab);
        fensterZustand f;
        f.ansicht.massstab = c.massstab;
        f.ansicht.mitteX = c.mitte;
        f.ansicht.mitteY = c.mitte;
        f.ansicht.versatzX = c.versatz;
        f.ansicht.versatzY = c.versatz;
        const punkt p = f.weltPunkt(c.pixel, c.pixel);
        EXPECT_EQ(p.x, c.welt);
        EXPECT_EQ(p.y, c.welt);
    }
}

// Nodes placed by hand; the hit test reads only positions, lengths and buds.
std::unique_ptr<zweig> ast(std::initializer_list<punkt> knoten,
                           std::initializer_list<int> knospen = {})
{
    // Takes the coordinates as they are, without shaping and without random numbers. A bud may be
    // placed beyond the tip, which one of the tests needs; shoots are hung in by the caller.
    auto z = std::make_unique<zweig>();
    z->laenge = static_cast<int>(knoten.size());
    int i = 0;
    for (const punkt& p : knoten) {
        z->knotenX[i] = p.x;
        z->knotenY[i] = p.y;
        ++i;
    }
    z->augen = static_cast<int>(knospen.size());
    z->augenFelder = z->augen + 1;
    int j = 0;
    for (int k : knospen)
        z->augenKnoten[j++] = k;
    return z;
}

// P: nodes (0,0), (0,10), (0,20); shoot A on node 1 to (10,10), shoot B on node 2 to (10,20).
struct gabel {
    gabel()
    {
        p = ast({{0, 0}, {0, 10}, {0, 20}}, {1, 2});
        p->triebe[0] = ast({{0, 10}, {10, 10}});
        p->triebe[1] = ast({{0, 20}, {10, 20}});
    }
    zweig* a() const { return p->triebe[0].get(); }
    zweig* b() const { return p->triebe[1].get(); }
    std::unique_ptr<zweig> p;
};

TEST(angeklickt, equallyDistantNodesGoToTheFirstInSearchOrder)
{
    gabel g;
    struct fall {
        const char* name;
        int x, y;
        const zweig* treffer;
        int knoten;
    };
    const fall faelle[] = {
        {"own base before own next node", 0, 5, g.p.get(), 0},
        {"parent before its shoot", 5, 10, g.p.get(), 1},
        {"lower bud's shoot before the higher one's", 10, 15, g.a(), 1},
    };
    for (const fall& c : faelle) {
        SCOPED_TRACE(c.name);
        fensterZustand f;
        // In each case two nodes lie exactly 5 away: from (10, 15) these are the tips at (10, 10)
        // and (10, 20). The search replaces its hit for a smaller distance alone, so the first
        // found stays.
        EXPECT_DOUBLE_EQ(f.angeklickt(*g.p, c.x, c.y, 1000), 5.0);
        EXPECT_EQ(f.rebe.treffer, c.treffer);
        EXPECT_EQ(f.rebe.trefferKnoten, c.knoten);
    }
}

TEST(angeklickt, roundedRootCanLetAShootsBaseBeatItsBudNode)
{
    // The shoot's base lies on the parent's node 1. sqrt(2) and sqrt(5) round up, so their
    // squares exceed 2 and 5 and the shoot's equally distant base still counts; the roots of
    // 4 and 25 are exact.
    auto p = ast({{0, 0}, {0, 10}}, {1});
    p->triebe[0] = ast({{0, 10}, {40, 10}});
    struct fall {
        int x, y;
        bool triebGewinnt;
    };
    // From the shared point (0, 10) the squared distances are 2, 5, 4 and 25, in this order.
    const fall faelle[] = {{1, 11, true}, {2, 11, true}, {0, 12, false}, {4, 13, false}};
    for (const fall& c : faelle) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        fensterZustand f;
        f.angeklickt(*p, c.x, c.y, 1000);
        EXPECT_EQ(f.rebe.treffer, c.triebGewinnt ? p->triebe[0].get() : p.get());
        // Node 0 of the shoot and node 1 of the parent are the same place; the number tells which
        // branch was taken.
        EXPECT_EQ(f.rebe.trefferKnoten, c.triebGewinnt ? 0 : 1);
    }
}

TEST(angeklickt, nodeExactlyAtTheRadiusIsNoHit)
{
    struct fall {
        double abstand;
        bool getroffen;
    };
    const fall faelle[] = {{1000.0, false}, {999.9, true}, {1000.1, false}};
    for (const fall& c : faelle) {
        SCOPED_TRACE(c.abstand);
        auto z = std::make_unique<zweig>();
        z->laenge = 1;
        z->knotenX[0] = c.abstand;
        fensterZustand f;
        // Stands for a hit from before. When no node is nearer than the radius, both the branch
        // and the node number must stay as they were.
        zweig vorher;
        f.rebe.treffer = &vorher;
        f.rebe.trefferKnoten = 7;
        // The return value is the distance of the nearest node, or the given radius unchanged when
        // nothing was hit.
        const double radius = f.angeklickt(*z, 0, 0, 1000);
        EXPECT_EQ(f.rebe.treffer, c.getroffen ? z.get() : &vorher);
        EXPECT_EQ(f.rebe.trefferKnoten, c.getroffen ? 0 : 7);
        EXPECT_NEAR(radius, c.getroffen ? c.abstand : 1000.0, 1e-9);
    }
}

TEST(angeklickt, shootsFromTheFirstBudBeyondTheTipOnAreNotSearched)
{
    // Buds on nodes 1, 5 and 2 of a three-node branch: the bud on node 5 ends the search of
    // shoots, so the shoot on node 2 behind it is left out as well.
    auto p = ast({{0, 0}, {0, 10}, {0, 20}}, {1, 5, 2});
    p->triebe[0] = ast({{0, 10}, {50, 10}});
    p->triebe[1] = ast({{100, 0}});
    p->triebe[2] = ast({{0, 20}, {200, 0}});
    struct fall {
        int x, y;
        const zweig* treffer;
    };
    const fall faelle[] = {{50, 10, p->triebe[0].get()}, {100, 0, nullptr}, {200, 0, nullptr}};
    for (const fall& c : faelle) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        fensterZustand f;
        // A radius of 20 keeps the other nodes out: from (100, 0) the nearest one that is searched
        // is at (50, 10), about 51 away.
        f.angeklickt(*p, c.x, c.y, 20);
        EXPECT_EQ(f.rebe.treffer, c.treffer);
    }
}

TEST(angeklickt, branchWithoutNodesHasNothingToHit)
{
    auto z = ast({{0, 0}});
    // The coordinates still say (0, 0), exactly where the search looks, so a hit would show if the
    // length were not respected.
    z->laenge = 0;
    fensterZustand f;
    EXPECT_EQ(f.angeklickt(*z, 0, 0, 1000), 1000.0);
    EXPECT_EQ(f.rebe.treffer, nullptr);
}

// --- bending -------------------------------------------------------------------------------

TEST(biegen, pressPicksAndHighlightsTheNearestBranch)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.biegenClick();
    protokollLeinwand protokoll;
    f.setzeLeinwand(&protokoll);
    f.paintBox1MouseDown(300, 427); // nearest: node 2 of the shoot on bud 2 at (301, 426)
    zweig* trieb = f.rebe.stock->triebe[2].get();
    EXPECT_EQ(f.rebe.aktiv, trieb);
    EXPECT_EQ(trieb->farbe, biegeFarbe);
    // The wires are numbered 0 to 2; 4 says that the drag holds a branch.
    EXPECT_EQ(f.werkzeug.zug.zugZiel, 4);
    EXPECT_EQ(f.werkzeug.zug.gedrueckt, 1);
    EXPECT_EQ(f.werkzeug.zug.klickX, 300);
    EXPECT_EQ(f.werkzeug.zug.klickY, 427);
    EXPECT_FALSE(protokoll.text.empty());
}

TEST(biegen, dragSetsCurvatureAndDecayFromThePressPoint)
{
    // The curvature is its value at the press minus dx / 200, the decay its value at the press
    // minus dy / 3 and at least 0. Moving from (295, 440) to (255, 410) gives 0.1 + 40 / 200 = 0.3
    // and 20 + 30 / 3 = 30; 90 down would give -10 and gives 0.
    struct fall {
        const char* name;
        int x, y;
        double startDaempfung;
        double kruemmung;
        double daempfung;
    };
    // Press at (295, 440) on a stock with curvature 0.1.
    const fall faelle[] = {
        {"left and up", 255, 410, 20.0, 0.3, 30.0},
        {"one unit right and down", 296, 441, 20.0, 0.095, 20.0 - 1.0 / 3.0},
        {"far right", 695, 440, 20.0, -1.9, 20.0},
        {"far down clamps the decay", 295, 530, 20.0, 0.1, 0.0},
        {"negative decay from a file rises to 0", 295, 439, -5.0, 0.1, 0.0},
        {"back at the press point", 295, 440, 20.0, 0.1, 20.0},
    };
    for (const fall& c : faelle) {
        SCOPED_TRACE(c.name);
        fensterZustand f;
        fensterOeffnen(f);
        f.rebe.stock->kruemmung = 0.1;
        f.rebe.stock->daempfung = c.startDaempfung;
        f.bildZeichnen();
        f.biegenClick();
        f.paintBox1MouseDown(295, 440);
        ASSERT_EQ(f.rebe.aktiv, f.rebe.stock.get());
        f.paintBox1MouseMove(400, 300); // an earlier move does not add up
        f.paintBox1MouseMove(c.x, c.y);
        EXPECT_DOUBLE_EQ(f.rebe.stock->kruemmung, c.kruemmung);
        EXPECT_DOUBLE_EQ(f.rebe.stock->daempfung, c.daempfung);
        EXPECT_EQ(f.werkzeug.zug.mausX, c.x);
        EXPECT_EQ(f.werkzeug.zug.mausY, c.y);
        // Reshaped: the first step turns by the whole curvature.
        EXPECT_DOUBLE_EQ(f.rebe.stock->knotenWinkel[1], f.rebe.stock->winkel + c.kruemmung);
        EXPECT_EQ(f.draht[0], 0.0);
        EXPECT_EQ(f.draht[1], 4.0);
        EXPECT_EQ(f.draht[2], 8.0);
    }
}

TEST(biegen, moveBackToThePressPointDoesNotRedraw)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.biegenClick();
    protokollLeinwand protokoll;
    f.setzeLeinwand(&protokoll);
    f.paintBox1MouseDown(301, 426);
    protokoll.text.clear();
    f.paintBox1MouseMove(261, 396);
    EXPECT_FALSE(protokoll.text.empty());
    protokoll.text.clear();
    // Back at the press point the branch takes its old values again, but no picture is drawn.
    f.paintBox1MouseMove(301, 426);
    EXPECT_TRUE(protokoll.text.empty());
    EXPECT_EQ(f.rebe.aktiv->kruemmung, 0.0);
    EXPECT_EQ(f.rebe.aktiv->daempfung, 20.0);
    // One pixel in one direction is enough to draw again.
    f.paintBox1MouseMove(301, 425);
    EXPECT_FALSE(protokoll.text.empty());
}

TEST(biegen, pressDuringADragIsIgnored)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.biegenClick();
    f.paintBox1MouseDown(301, 426);
    protokollLeinwand protokoll;
    f.setzeLeinwand(&protokoll);
    // Without a drag this press would take wire 1 and the next one the stock. Both must leave the
    // target, the press point and the highlighted shoot alone.
    f.paintBox1MouseDown(10, 6);
    f.paintBox1MouseDown(295, 422);
    EXPECT_EQ(f.werkzeug.zug.zugZiel, 4);
    EXPECT_EQ(f.draht[1], 4.0);
    EXPECT_EQ(f.rebe.aktiv, f.rebe.stock->triebe[2].get());
    EXPECT_EQ(f.werkzeug.zug.klickX, 301);
    EXPECT_EQ(f.werkzeug.zug.klickY, 426);
    EXPECT_TRUE(protokoll.text.empty());
}

TEST(biegen, releaseEndsTheDragAndRestoresTheColour)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.biegenClick();
    f.paintBox1MouseDown(301, 426);
    // 301 - 280 = 21 pixels to the left, hence a curvature of 21 / 200; the height stays the same,
    // so the decay does too.
    f.paintBox1MouseMove(280, 426);
    protokollLeinwand protokoll;
    f.setzeLeinwand(&protokoll);
    f.paintBox1MouseUp(280, 426);
    EXPECT_EQ(f.werkzeug.zug.gedrueckt, 0);
    EXPECT_EQ(f.werkzeug.zug.zugZiel, 4);
    EXPECT_EQ(f.rebe.stock->triebe[2]->farbe, jungesHolz);
    EXPECT_DOUBLE_EQ(f.rebe.stock->triebe[2]->kruemmung, 21.0 / 200);
    EXPECT_FALSE(protokoll.text.empty());
    // Idle again: moves bend nothing.
    f.paintBox1MouseMove(200, 426);
    EXPECT_DOUBLE_EQ(f.rebe.stock->triebe[2]->kruemmung, 21.0 / 200);
}

// --- wires ---------------------------------------------------------------------------------

TEST(draht, pressInTheStripTakesTheNearestWire)
{
    struct fall {
        int y;
        int draht;
    };
    // Wires at 0, 4 and 8.
    const fall faelle[] = {
        {2, 0},     {6, 1}, {-3, 0}, {9, 2}, {10007, 2}, // 9999 from wire 2
        {10008, 1}, // 10000 from wire 2: no wire is nearer than 10000
        {20000, 1},
    };
    for (const fall& c : faelle) {
        SCOPED_TRACE(c.y);
        fensterZustand f;
        fensterOeffnen(f);
        f.bildZeichnen();
        f.biegenClick();
        f.paintBox1MouseDown(10, c.y);
        EXPECT_EQ(f.werkzeug.zug.zugZiel, c.draht);
        EXPECT_EQ(f.werkzeug.zug.drahtStart, c.y);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.draht[i], i == c.draht ? c.y : 4.0 * i) << "wire " << i;
        EXPECT_EQ(f.werkzeug.zug.gedrueckt, 1);
    }
}

TEST(draht, stripEndsAtColumnNineteenEvenOverABranch)
{
    struct fall {
        int x;
        bool drahtGenommen;
    };
    const fall faelle[] = {{19, true}, {20, false}};
    for (const fall& c : faelle) {
        SCOPED_TRACE(c.x);
        fensterZustand f;
        fensterOeffnen(f);
        f.ansicht.versatzX = -628.5; // the stock's base now lies at pixel (19, 440)
        f.bildZeichnen();
        f.biegenClick();
        f.paintBox1MouseDown(c.x, 440);
        // Both presses lie within a pixel of the stock's base, so the column decides and not the
        // nearer object. Wire 2 is taken from 432 units away.
        EXPECT_EQ(f.werkzeug.zug.zugZiel != 4, c.drahtGenommen);
        EXPECT_EQ(f.draht[2], c.drahtGenommen ? 440.0 : 8.0);
        EXPECT_EQ(f.rebe.stock->farbe, c.drahtGenommen ? jungesHolz : biegeFarbe);
    }
}

TEST(draht, dragMovesTheWireAndRedrawsOnlyAwayFromThePressHeight)
{
    fensterZustand f;
    fensterOeffnen(f);
    f.bildZeichnen();
    f.biegenClick();
    protokollLeinwand protokoll;
    f.setzeLeinwand(&protokoll);
    f.paintBox1MouseDown(10, 6);
    ASSERT_EQ(f.werkzeug.zug.zugZiel, 1);
    EXPECT_FALSE(protokoll.text.empty());
    const double kruemmung = f.rebe.stock->kruemmung;

    struct zug {
        int x, y;
        bool gezeichnet;
    };
    // The height is compared with that of the press, 6, and not with the last move: going from 50
    // back to 6 moves the wire but draws nothing. The column does not matter once the drag runs,
    // so x 300 still moves the wire.
    const zug zuege[] = {{10, 6, false}, {300, 6, false}, {10, 50, true}, {15, 6, false}};
    for (const zug& z : zuege) {
        SCOPED_TRACE(testing::Message() << z.x << "," << z.y);
        protokoll.text.clear();
        f.paintBox1MouseMove(z.x, z.y);
        EXPECT_EQ(f.draht[1], z.y);
        EXPECT_EQ(!protokoll.text.empty(), z.gezeichnet);
        EXPECT_EQ(f.werkzeug.zug.gedrueckt, 1);
    }
    EXPECT_EQ(f.rebe.stock->kruemmung, kruemmung);

    protokoll.text.clear();
    f.paintBox1MouseUp(15, 6);
    EXPECT_EQ(f.werkzeug.zug.zugZiel, 4);
    EXPECT_EQ(f.werkzeug.zug.gedrueckt, 0);
    EXPECT_FALSE(protokoll.text.empty());
}

TEST(draht, wireLandsOnAWholeWorldUnit)
{
    fensterZustand f;
    fensterOeffnen(f);
    f.ansicht.massstab = 2.0;
    f.bildZeichnen();
    f.biegenClick();
    // At this scale two pixels make one world unit, so a move by one pixel can leave the wire
    // where it was.
    f.paintBox1MouseDown(10, 300); // (300 - 292) / 2 + 292 = 296
    EXPECT_EQ(f.draht[2], 296.0);
    f.paintBox1MouseMove(10, 301); // 296.5 truncated
    EXPECT_EQ(f.draht[2], 296.0);
    f.paintBox1MouseMove(10, 284); // 288
    EXPECT_EQ(f.draht[2], 288.0);
}

// --- moves that waited ---------------------------------------------------------------------

// Keeps the operations of the last picture only: what the paint box shows.
class letztesBild final : public leinwand {
public:
    // Each picture throws away the one before, so text shows what is on screen and not how many
    // pictures led there.
    void bildBeginnen(int, int) override { text.clear(); }
    void fuellen(int l, int o, int r, int u) override { merken("fill", {l, o, r, u}); }
    void linie(int x1, int y1, int x2, int y2) override { merken("line", {x1, y1, x2, y2}); }
    void rechteck(int l, int o, int r, int u) override { merken("rect", {l, o, r, u}); }
    void ellipse(int l, int o, int r, int u) override { merken("ellipse", {l, o, r, u}); }
    void polygon(const punkt* p, int n) override
    {
        std::vector<int> werte;
        for (int k = 0; k < n; ++k) {
            werte.push_back(p[k].x);
            werte.push_back(p[k].y);
        }
        merken("polygon", werte);
    }

    std::string text;

private:
    // Each operation is written with its pen and brush, so a picture that differs in colour alone
    // still differs as text. With a clear brush its colour is left out.
    void merken(const char* art, const std::vector<int>& werte)
    {
        text += art;
        for (int w : werte)
            text += " " + std::to_string(w);
        text += " " + std::to_string(stiftFarbe) + "/" + std::to_string(stiftBreite) + " " +
                (pinselKlar ? std::string("clear") : std::to_string(pinselFarbe)) + "\n";
    }
};

// Writes a branch and then its shoots, numbered in that order. The hit is written as a number
// because two windows have different trees, whose addresses cannot be compared.
void baumText(const zweig& z, const zweig* treffer, std::string& text, int& nummer)
{
    if (&z == treffer)
        text += "hit " + std::to_string(nummer) + "\n";
    ++nummer;
    std::ostringstream zeile;
    // Seventeen digits tell any two different doubles apart, so a difference in the last bit
    // shows.
    zeile.precision(17);
    zeile << z.kruemmung << ' ' << z.daempfung << ' ' << z.basisRichtung << ' ' << z.farbe;
    // Covers all node fields, also those beyond the branch's length, so leftover values there must
    // agree as well.
    for (int i = 0; i < knotenFelder; ++i)
        zeile << ' ' << z.knotenWinkel[i] << ' ' << z.knotenX[i] << ' ' << z.knotenY[i];
    text += zeile.str() + "\n";
    for (const auto& t : z.triebe)
        if (t)
            baumText(*t, treffer, text, nummer);
}

// Everything the moves may change, and the picture on show.
std::string zustandText(const fensterZustand& f, const letztesBild& bild)
{
    std::string text;
    int nummer = 0;
    baumText(*f.rebe.stock, f.rebe.treffer, text, nummer);
    text += "node " + std::to_string(f.rebe.trefferKnoten) + " cursor " +
            std::to_string(f.werkzeug.cursorNummer) + " click " +
            std::to_string(f.werkzeug.zug.klickX) + " " + std::to_string(f.werkzeug.zug.klickY) +
            " mouse " + std::to_string(f.werkzeug.zug.mausX) + " " +
            std::to_string(f.werkzeug.zug.mausY) + " wires " + std::to_string(f.draht[0]) + " " +
            std::to_string(f.draht[1]) + " " + std::to_string(f.draht[2]) + "\n";
    return text + bild.text;
}

struct wartendeZuegeFall {
    const char* name;
    int werkzeug; // 1 bend, 2 cut
    int kleiner;  // zoom-out clicks
    bool amDraht;
    bool zurueck; // the last move returns to the press point
};

void PrintTo(const wartendeZuegeFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class wartendeZuege : public ::testing::TestWithParam<wartendeZuegeFall> {};

TEST_P(wartendeZuege, leaveTheStateOfEveryMoveDoneInTurn)
{
    const wartendeZuegeFall& fall = GetParam();
    // Two windows led through the same steps: one gets the moves singly, the other all at once.
    fensterZustand einzeln;
    fensterZustand gesammelt;
    letztesBild bildEinzeln;
    letztesBild bildGesammelt;
    std::vector<punkt> zuege;
    for (fensterZustand* f : {&einzeln, &gesammelt}) {
        f->formCreate(697, 466);
        for (int s = 0; s < 30; ++s)
            f->wachsenSchritt();
        for (int k = 0; k < fall.kleiner; ++k)
            f->kleinClick();
        f->setzeLeinwand(f == &einzeln ? &bildEinzeln : &bildGesammelt);
        f->bildZeichnen();
    }
    // Stays valid for the whole test, because the cut tool is used here for hovering alone and
    // removes no branch.
    const zweig& rute = *einzeln.rebe.stock->triebe[7];
    const punkt vigne{einzeln.bildschirmX(rute.knotenX[5]), einzeln.bildschirmY(rute.knotenY[5])};
    // Column 8 lies within the wires' strip, so this press takes a wire and not a branch.
    const punkt druck = fall.amDraht ? punkt{8, einzeln.bildschirmY(einzeln.draht[1])} : vigne;
    std::uint32_t zahl = 12345;
    for (int k = 0; k < 40; ++k) {
        // A small generator whose unsigned arithmetic wraps by definition, so the moves are the
        // same on each run. After the shifts the values fit an int and are not negative, and the
        // offsets lie between -30 and 30.
        zahl = zahl * 1103515245u + 12345u;
        const int dx = static_cast<int>(zahl >> 16) % 61 - 30;
        const int dy = static_cast<int>(zahl >> 8) % 61 - 30;
        // Zoomed far out, every other move lies near the vine and the others miss it.
        if (fall.kleiner > 0)
            zuege.push_back(k % 2 ? punkt{vigne.x + 200, vigne.y} : punkt{vigne.x, vigne.y});
        else
            zuege.push_back({druck.x + (fall.amDraht ? 0 : dx), druck.y + dy});
    }
    if (fall.zurueck)
        zuege.push_back(druck);

    for (fensterZustand* f : {&einzeln, &gesammelt}) {
        // The cut tool gets no press, since that would cut; its moves change the cursor and the
        // hit.
        if (fall.werkzeug == 1) {
            f->biegenClick();
            f->paintBox1MouseDown(druck.x, druck.y);
        } else {
            f->schneidenClick();
        }
    }
    // The windows must agree before the moves, or a difference afterwards would say nothing about
    // them.
    ASSERT_EQ(zustandText(einzeln, bildEinzeln), zustandText(gesammelt, bildGesammelt));
    for (const punkt& zug : zuege)
        einzeln.paintBox1MouseMove(zug.x, zug.y);
    const auto bilderVorher = gesammelt.bilder;
    gesammelt.paintBox1MouseMoves(zuege);
    // One picture is not always the last move's: a move back to the press point draws nothing, so
    // what stays on show is the picture of an earlier move, while the branch or wire is already
    // back.
    EXPECT_LE(gesammelt.bilder - bilderVorher, 2u);
    EXPECT_EQ(zustandText(einzeln, bildEinzeln), zustandText(gesammelt, bildGesammelt));
    if (fall.werkzeug == 1) {
        // Guards against an empty comparison: done singly, the moves must really have drawn. Both
        // windows had drawn equally often before, so the count taken from one serves for the
        // other.
        EXPECT_GT(einzeln.bilder - bilderVorher, 10u) << "the moves drew";
        einzeln.paintBox1MouseUp(zuege.back().x, zuege.back().y);
        gesammelt.paintBox1MouseUp(zuege.back().x, zuege.back().y);
        // The release must also find the same drag state in both windows, not just the same
        // picture.
        EXPECT_EQ(zustandText(einzeln, bildEinzeln), zustandText(gesammelt, bildGesammelt));
    }
}

INSTANTIATE_TEST_SUITE_P(
    werkzeuge, wartendeZuege,
    ::testing::Values(wartendeZuegeFall{"bendDrag", 1, 0, false, false},
                      wartendeZuegeFall{"bendDragBackToThePress", 1, 0, false, true},
                      wartendeZuegeFall{"wireDrag", 1, 0, true, false},
                      wartendeZuegeFall{"wireDragBackToThePress", 1, 0, true, true},
                      wartendeZuegeFall{"cutHover", 2, 0, false, false},
                      wartendeZuegeFall{"cutHoverFarOutEndingOnAMiss", 2, 40, false, false}),
    [](const auto& fall) { return std::string(fall.param.name); });

TEST(wartendeZuegeLeer, changeNothing)
{
    fensterZustand f;
    rebeAufbauen(f);
    f.biegenClick();
    // A drag is under way, so any move in the list would bend the shoot; the empty list must
    // neither bend nor draw.
    f.paintBox1MouseDown(301, 426);
    const auto bilder = f.bilder;
    const double kruemmung = f.rebe.aktiv->kruemmung;
    f.paintBox1MouseMoves({});
    EXPECT_EQ(f.bilder, bilder);
    EXPECT_EQ(f.rebe.aktiv->kruemmung, kruemmung);
}

} // namespace
} // namespace taille
