// The history as a desktop program's: its actions named for the menu, and a press of the bend
// tool that only chooses a branch is no step of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bedienung.h"
#include "app/sitzung.h"

using namespace taille;

namespace {

struct gewohnheit : ::testing::Test {
    fensterZustand z;
    sitzung s{z};

    void SetUp() override
    {
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::start, 697, 466)), "");
        for (int k = 0; k < 14; ++k)
            ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::wachsen, 1)), "");
    }
    void tun(befehlArt art, int a = 0, int b = 0)
    {
        ASSERT_EQ(s.ausfuehren(befehlMit(art, a, b)), "");
    }
    // A node of the stock's first shoot, on the screen.
    punkt knoten(int k) const
    {
        for (const auto& t : z.rebe.stock->triebe)
            if (t)
                return {z.bildschirmX(t->knotenX[k]), z.bildschirmY(t->knotenY[k])};
        ADD_FAILURE() << "no shoot";
        return {};
    }
};

// What a vine file keeps, the random numbers drawn and the branch the bend tool chose.
struct stand {
    std::uint64_t rebe = 0;
    std::uint64_t gezogen = 0;
    int aktivFarbe = 0;
    bool operator==(const stand&) const = default;
};
stand standVon(const fensterZustand& z)
{
    return {rebenStand(z), z.rebe.zufallsFolge.gezogen,
            z.rebe.aktiv ? static_cast<int>(z.rebe.aktiv->farbe) : -1};
}

// The state as a replay of every command the session wrote down builds it.
stand nachgespielt(const std::vector<befehl>& lektion)
{
    fensterZustand frisch;
    sitzung wieder(frisch);
    for (const befehl& b : lektion)
        wieder.ausfuehren(b);
    return standVon(frisch);
}

} // namespace

TEST_F(gewohnheit, aBendPressWithoutAMoveOnlyChoosesTheBranch)
{
    const int schritte = s.schritte();
    const std::string zuletzt = s.letzterSchritt();
    const stand nachPousse = standVon(z);
    tun(befehlArt::biegen);
    const punkt p = knoten(3);
    tun(befehlArt::druecken, p.x, p.y);
    tun(befehlArt::loslassen, p.x, p.y);
    EXPECT_EQ(s.schritte(), schritte);
    EXPECT_EQ(s.letzterSchritt(), zuletzt);
    EXPECT_EQ(s.zurueckName(), "la pousse");
    // A replay still chooses the branch, as the session did.
    EXPECT_TRUE(nachgespielt(s.lektion()) == standVon(z));

    EXPECT_FALSE(standVon(z) == nachPousse);
    // "annuler" takes back the season step before it; "rétablir" gives the step back, and the
    // choice went with the undo, as a tool's does.
    tun(befehlArt::verlaufZurueck, 1);
    EXPECT_EQ(s.schritte(), schritte);
    EXPECT_EQ(s.position(), schritte - 1);
    tun(befehlArt::verlaufVor, 1);
    EXPECT_TRUE(standVon(z) == nachPousse);

    // With a move between press and release it is a step, "courbure".
    const punkt q = knoten(5);
    tun(befehlArt::druecken, q.x, q.y);
    tun(befehlArt::bewegen, q.x + 30, q.y - 20);
    tun(befehlArt::loslassen, q.x + 30, q.y - 20);
    EXPECT_EQ(s.schritte(), schritte + 1);
    EXPECT_EQ(s.letzterSchritt().rfind("courbure", 0), 0u) << s.letzterSchritt();
    EXPECT_TRUE(nachgespielt(s.lektion()) == standVon(z));
    // Undone, the bend goes with the choice of its press.
    tun(befehlArt::verlaufZurueck, 1);
    EXPECT_TRUE(standVon(z) == nachPousse);

    // A press on the wires moves the wire there: a step, even without a move.
    tun(befehlArt::druecken, 5, 200);
    tun(befehlArt::loslassen, 5, 200);
    EXPECT_EQ(s.position(), schritte + 1);
    EXPECT_EQ(s.zurueckName(), "le d\xC3\xA9placement du fil");
}

TEST_F(gewohnheit, undoAndRedoNameTheActionTheyWouldTake)
{
    struct fall {
        const char* name;
        std::vector<befehl> befehle;
    };
    const punkt p = knoten(4);
    const punkt q = knoten(6);
    const std::vector<fall> faelle = {
        {"la pousse", {befehlMit(befehlArt::wachsen, 1)}},
        {"la coupe", {befehlMit(befehlArt::schneiden), befehlMit(befehlArt::druecken, p.x, p.y)}},
        {"le retour", {befehlMit(befehlArt::rueck)}},
        {"la courbure",
         {befehlMit(befehlArt::biegen), befehlMit(befehlArt::druecken, q.x, q.y),
          befehlMit(befehlArt::bewegen, q.x + 20, q.y), befehlMit(befehlArt::loslassen, q.x, q.y)}},
        {"le d\xC3\xA9placement du fil",
         {befehlMit(befehlArt::druecken, 5, 150), befehlMit(befehlArt::bewegen, 5, 170),
          befehlMit(befehlArt::loslassen, 5, 170)}},
        {"la nouvelle vigne", {befehlMit(befehlArt::neu)}},
    };
    std::string vorher = s.zurueckName();
    for (const fall& f : faelle) {
        SCOPED_TRACE(f.name);
        for (const befehl& b : f.befehle)
            ASSERT_EQ(s.ausfuehren(b), "");
        EXPECT_EQ(s.zurueckName(), f.name);
        EXPECT_EQ(s.vorName(), "");
        tun(befehlArt::verlaufZurueck, 1);
        EXPECT_EQ(s.vorName(), f.name);
        EXPECT_EQ(s.zurueckName(), vorher);
        tun(befehlArt::verlaufVor, 1);
        vorher = f.name;
    }
    // While a drag lasts, "annuler" would take back the drag.
    tun(befehlArt::biegen);
    tun(befehlArt::druecken, 5, 150);
    tun(befehlArt::bewegen, 5, 160);
    EXPECT_EQ(s.zurueckName(), "le d\xC3\xA9placement du fil");
    EXPECT_EQ(s.vorName(), "");
}
