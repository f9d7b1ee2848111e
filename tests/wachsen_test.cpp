#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "app/fensterZustand.h"
#include "draw/protokollLeinwand.h"
#include "model/jahreslauf.h"
#include "season/kraft.h"
#include "season/saison.h"
#include "testHilfen.h"

using namespace taille;
using namespace taille::testHilfen;

namespace {

struct saisonFixture : ::testing::Test {
    fensterZustand f;
    void SetUp() override
    {
        f.formCreate(697, 466);
        f.paintBox1Paint(); // as the window does when it is first shown
    }

    std::uint64_t schritt()
    {
        const auto vorher = f.rebe.zufallsFolge.gezogen;
        EXPECT_EQ(f.wachsenSchritt(), "");
        return f.rebe.zufallsFolge.gezogen - vorher;
    }

    std::unique_ptr<zweig> neuerTrieb(int laenge, int alter)
    {
        auto t = ueblicherTrieb(f.rebe.zufallsFolge, 1.5 * pi);
        t->laenge = laenge;
        t->alter = alter;
        t->formen();
        return t;
    }
};

int triebeMitGeneration(const zweig& z, int generation)
{
    int anzahl = z.generation == generation && !z.stamm;
    for (const auto& t : z.triebe)
        if (t)
            anzahl += triebeMitGeneration(*t, generation);
    return anzahl;
}

} // namespace

TEST_F(saisonFixture, workedExampleOfTheFirstTwoYears)
{
    const int stockLaengen[] = {6, 8, 10, 12, 14, 16};
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(schritt(), 2u) << "step " << s;
        EXPECT_EQ(f.rebe.stock->laenge, stockLaengen[s - 1]);
        if (s == 1) {
            EXPECT_NEAR(f.rebe.stock->kruemmung, 0.06126, 1e-5);
        }
    }
    EXPECT_NEAR(f.rebe.stock->gliedLaenge, 9.4, 1e-12);
    EXPECT_NEAR(f.rebe.stock->dicke, 1.6, 1e-12);
    EXPECT_EQ(schritt(), 2u); // step 7, monat 11: the stock is 7 steps old now
    for (int s = 8; s <= 11; ++s)
        EXPECT_EQ(schritt(), 1u) << "step " << s;
    EXPECT_EQ(f.rebe.stock->laenge, 16);
    EXPECT_NEAR(f.rebe.stock->dicke, 1.6, 1e-12);
    EXPECT_EQ(f.rebe.monat, 4);

    // Step 12, bud break: buds 6, 7, 8 (nodes 11, 13, 14) with vigour 1.5.
    EXPECT_EQ(schritt(), 55u);
    for (int i = 0; i < augenFelderMax; ++i)
        EXPECT_EQ(f.rebe.stock->triebe[i] != nullptr, i >= 6 && i <= 8) << i;
    const double winkel[] = {-1.5 * pi, 1.5 * pi, -1.5 * pi};
    for (int i = 6; i <= 8; ++i) {
        const zweig& t = *f.rebe.stock->triebe[i];
        EXPECT_EQ(t.laenge, 4);
        EXPECT_DOUBLE_EQ(t.kraft, 1.9);
        EXPECT_EQ(t.generation, 1);
        EXPECT_DOUBLE_EQ(t.winkel, winkel[i - 6]);
    }

    const int triebLaengen[] = {8, 12, 16, 20, 24, 28};
    for (int s = 13; s <= 18; ++s) {
        EXPECT_EQ(schritt(), 7u) << "step " << s;
        for (int i = 6; i <= 8; ++i) {
            EXPECT_DOUBLE_EQ(f.rebe.stock->triebe[i]->kraft, 1.9);
            EXPECT_EQ(f.rebe.stock->triebe[i]->laenge, triebLaengen[s - 13]);
        }
    }
    for (int i = 6; i <= 8; ++i) {
        EXPECT_NEAR(f.rebe.stock->triebe[i]->gliedLaenge, 14.26, 1e-12);
        EXPECT_NEAR(f.rebe.stock->triebe[i]->dicke, 1.6, 1e-12);
    }
    EXPECT_NEAR(f.rebe.stock->dicke, 3.4, 1e-12);

    for (int s = 19; s <= 23; ++s) {
        schritt();
        for (int i = 6; i <= 8; ++i)
            EXPECT_DOUBLE_EQ(f.rebe.stock->triebe[i]->kraft, 0.0) << "step " << s;
    }
    EXPECT_EQ(f.rebe.monat, 4);
    EXPECT_EQ(schritt(), 868u); // 1 + 3 x (1 + 16 x 18)
    EXPECT_EQ(triebeMitGeneration(*f.rebe.stock, 2), 48);
    EXPECT_EQ(f.rebe.stock->zweigAnzahl(), 52);
    for (int i = 6; i <= 8; ++i)
        for (int j = 0; j < 16; ++j) {
            ASSERT_NE(f.rebe.stock->triebe[i]->triebe[j], nullptr);
            EXPECT_DOUBLE_EQ(f.rebe.stock->triebe[i]->triebe[j]->kraft, 1.9);
        }
    EXPECT_EQ(f.monatLabel(), "print.  ");
}

TEST_F(saisonFixture, unprunedVineMultipliesEveryYear)
{
    const long long anzahl[] = {4, 52, 379, 3503, 31825};
    for (int jahr = 1; jahr <= 5; ++jahr) {
        for (int s = 0; s < 12; ++s)
            f.wachsenSchritt();
        EXPECT_EQ(f.rebe.stock->zweigAnzahl(), anzahl[jahr - 1]) << "year " << jahr;
    }
}

TEST_F(saisonFixture, inspectionRemovesStubsAndOldWeakShootsWithTheirSubtrees)
{
    struct fall {
        int laenge, alter;
        bool geschnitten, bleibt;
    };
    const fall faelle[] = {
        {0, 0, false, false}, {1, 0, true, false}, {1, 30, false, false}, {5, 7, false, false},
        {5, 6, false, true},  {6, 7, false, true}, {2, 9, true, true},    {5, 20, true, true},
    };
    for (const auto& c : faelle) {
        f.rebe.stock->laenge = 16;
        f.rebe.stock->formen();
        f.bildZeichnen();
        f.rebe.stock->triebe[3] = neuerTrieb(c.laenge, c.alter);
        f.rebe.stock->triebe[3]->geschnitten = c.geschnitten;
        f.rebe.stock->triebe[3]->triebe[0] = neuerTrieb(8, 0);
        f.rebe.aktiv = f.rebe.stock->triebe[3]->triebe[0].get();
        f.rebe.treffer = f.rebe.stock->triebe[3].get();
        f.stockPruefen();
        EXPECT_EQ(f.rebe.stock->triebe[3] != nullptr, c.bleibt) << c.laenge << " " << c.alter;
        if (!c.bleibt) {
            // The tools' references are moved to the stock instead of dangling.
            EXPECT_EQ(f.rebe.aktiv, f.rebe.stock.get());
            EXPECT_EQ(f.rebe.treffer, f.rebe.stock.get());
        }
    }
}

TEST_F(saisonFixture, stockIsNeverRemovedAndAlivenessRunsUpFromLivingShoots)
{
    f.rebe.stock->laenge = 0;
    f.rebe.stock->alter = 40;
    f.stockPruefen();
    EXPECT_NE(f.rebe.stock, nullptr);
    EXPECT_FALSE(f.rebe.stock->lebendig);

    f.rebe.stock->laenge = 16;
    f.rebe.stock->formen();
    f.bildZeichnen();
    for (int alter : {11, 12}) {
        f.rebe.stock->alter = alter;
        EXPECT_EQ(f.zweigPruefen(f.rebe.stock.get()), alter == 11) << alter;
    }
    f.rebe.stock->triebe[2] = neuerTrieb(8, 12); // old and without shoots: dead
    EXPECT_FALSE(f.zweigPruefen(f.rebe.stock.get()));
    f.rebe.stock->triebe[2]->triebe[1] = neuerTrieb(8, 3); // young: alive, and so are its parents
    EXPECT_TRUE(f.zweigPruefen(f.rebe.stock.get()));
    EXPECT_TRUE(f.rebe.stock->triebe[2]->lebendig);
    EXPECT_TRUE(f.rebe.stock->lebendig);
}

TEST_F(saisonFixture, budHeightRangeCoversOnlyShootBearingBudsBelowTheTip)
{
    f.rebe.stock->laenge = 16; // buds 0..8 on nodes 1..14, bud 9 on node 16 = the tip
    f.rebe.stock->alter = 12;
    f.rebe.stock->formen();
    f.bildZeichnen();
    f.stockPruefen();
    EXPECT_DOUBLE_EQ(f.rebe.augeMaxY, -10000.0);
    EXPECT_DOUBLE_EQ(f.rebe.augeMinY, 10000.0);

    f.rebe.stock->triebe[4] = neuerTrieb(8, 0);
    f.stockPruefen();
    EXPECT_DOUBLE_EQ(f.rebe.augeMaxY, f.rebe.stock->knotenY[7]);
    EXPECT_DOUBLE_EQ(f.rebe.augeMinY, f.rebe.stock->knotenY[7]);

    // The shoot at the first bud at the tip is inspected (it keeps the stock alive) but not
    // measured; one at a later bud is neither.
    f.rebe.stock->triebe[4].reset();
    f.rebe.stock->triebe[9] = neuerTrieb(8, 0);
    f.rebe.stock->triebe[10] = neuerTrieb(1, 0);
    f.stockPruefen();
    EXPECT_DOUBLE_EQ(f.rebe.augeMaxY, -10000.0);
    EXPECT_TRUE(f.rebe.stock->lebendig);
    EXPECT_NE(f.rebe.stock->triebe[10], nullptr); // a stub behind the tip is not even looked at
}

struct kraftFall {
    const char* name;
    int monat;
    int j;
    double abwaerts; // knotenY[n] - knotenY[n - 1]
    double hi, lo, y;
    double augeMaxY, augeMinY;
    double erwartet;
};

TEST(knospenKraft, followsSeasonSlopeShareAndHeight)
{
    // Branch of 10 nodes of 10 units: nominal length 100; u = (hi - lo) / 100.
    const double ohne = -10000.0, ohneMin = 10000.0;
    const kraftFall faelle[] = {
        {"winter", 3, 2, 1, 400, 300, 350, ohne, ohneMin, 0.0},
        {"late autumn", 11, 2, 1, 400, 300, 350, ohne, ohneMin, 0.0},
        {"bud 0", 5, 0, 1, 400, 300, 350, ohne, ohneMin, 1.5},
        {"rising branch", 5, 2, -1, 400, 300, 350, ohne, ohneMin, 1.5},
        {"level segment", 5, 2, 0, 400, 300, 350, ohne, ohneMin, 1.5},
        {"small height share", 5, 2, 1, 320, 300, 310, ohne, ohneMin, 1.5},
        // u = 1, h = 0: (1 - 0.25) x 4 x (1 x -0.8 + 0.4) = -1.2
        {"lowest bud of a falling branch", 5, 2, 1, 400, 300, 400, ohne, ohneMin, -1.2},
        // u = 0.5, h = 1: 0.875 x 4 x (0.5 x 0.2 + 0.4) = 1.75
        {"highest bud of a falling branch", 5, 2, 1, 350, 300, 300, ohne, ohneMin, 1.75},
        // -1.2 x 0.8 x (300 - 400) / 300 = 0.32
        {"below the lowest shoot", 5, 2, 1, 400, 300, 400, 300, 0, 0.32},
        {"spread of exactly 200", 5, 2, -1, 400, 300, 350, 300, 100, 1.5},
        // 1.5 x 0.8 x (500 - 350) / 300 = 0.6
        {"height factor", 5, 2, -1, 400, 300, 350, 500, 200, 0.6},
    };
    for (const auto& c : faelle) {
        zweig z;
        z.laenge = 10;
        z.gliedLaenge = 10.0;
        z.augen = 3;
        z.augenFelder = 18;
        z.augenKnoten[c.j] = 5;
        z.knotenY[5] = c.y;
        z.knotenY[4] = c.y - c.abwaerts;
        double hi = c.hi;
        EXPECT_NEAR(knospenKraft(z, c.j, hi, c.lo, c.monat, c.augeMaxY, c.augeMinY), c.erwartet,
                    1e-12)
            << c.name;
    }
}

TEST(knospenKraft, singleBudBranchRaisesHiAboveLo)
{
    zweig z;
    z.laenge = 10;
    z.gliedLaenge = 0.001; // u = 1 / 0.01 = 100 once hi is lo + 1
    z.augenKnoten[1] = 5;
    z.knotenY[4] = 299;
    z.knotenY[5] = 300;
    double hi = 300, lo = 300;
    const double l = knospenKraft(z, 1, hi, lo, 6, -10000, 10000);
    EXPECT_DOUBLE_EQ(hi, 301.0);
    const double u = 1.0 / (10 * 0.001), h = 1.0;
    EXPECT_NEAR(l, (1 - 0.25 * u) * 4 * (u * (h - 0.8) + 0.4), 1e-9);
}

TEST_F(saisonFixture, firstCaneGoesToTheFirstFreeBudBelowTheTip)
{
    struct fall {
        std::vector<int> belegt;
        int augen;
        int laenge;
        int erwartet; // -1: no cane
    };
    const fall faelle[] = {
        {{}, 17, 16, 0},
        {{0, 1}, 17, 16, 2},
        {{}, 0, 16, -1},        // cut back to no bud
        {{0, 1, 2}, 17, 4, -1}, // bud 3 sits on node 6, beyond the tip at 4
    };
    for (const auto& c : faelle) {
        f.neuClick();
        f.rebe.monat = 4;
        f.rebe.stock->lebendig = false;
        f.rebe.stock->alter = 30;
        f.rebe.stock->laenge = c.laenge;
        f.rebe.stock->augen = c.augen;
        f.rebe.stock->formen();
        f.bildZeichnen();
        for (int i : c.belegt)
            f.rebe.stock->triebe[i] = neuerTrieb(8, 3);
        f.wachsenSchritt();
        for (int i = 0; i < augenFelderMax; ++i) {
            const bool rute = f.rebe.stock->triebe[i] && f.rebe.stock->triebe[i]->generation == 0 &&
                              std::find(c.belegt.begin(), c.belegt.end(), i) == c.belegt.end();
            EXPECT_EQ(rute, i == c.erwartet) << "bud " << i;
        }
        if (c.erwartet >= 0) {
            const zweig& r = *f.rebe.stock->triebe[c.erwartet];
            EXPECT_DOUBLE_EQ(r.winkel, (0.5 - c.erwartet / 2) * (3 * pi));
            EXPECT_FALSE(r.stamm);
        }
    }
}

TEST_F(saisonFixture, stockPrunedToStubsGetsAFirstCaneNextSpring)
{
    for (int s = 0; s < 12; ++s)
        f.wachsenSchritt();
    // Prune the three shoots to one node each, as the cut tool would.
    for (int i = 6; i <= 8; ++i) {
        zweig& t = *f.rebe.stock->triebe[i];
        t.geschnitten = true;
        t.laenge = 1;
        t.augen = 0;
        t.formen();
    }
    f.bildZeichnen();
    for (int s = 13; s <= 23; ++s)
        f.wachsenSchritt();
    EXPECT_FALSE(f.rebe.stock->lebendig);
    const auto vorher = f.rebe.zufallsFolge.gezogen;
    f.wachsenSchritt(); // step 24, monat 4
    ASSERT_NE(f.rebe.stock->triebe[0], nullptr);
    const zweig& rute = *f.rebe.stock->triebe[0];
    EXPECT_DOUBLE_EQ(rute.winkel, 1.5 * pi);
    EXPECT_EQ(rute.generation, 0);
    EXPECT_DOUBLE_EQ(rute.kraft, 1.9);
    EXPECT_EQ(rute.laenge, 8);
    EXPECT_EQ(rute.alter, 1);
    // Cane 17 + 1, then the stock's visit (side) and the cane's visit (alignment, side).
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen - vorher, 18u + 1u + 2u);
}

TEST_F(saisonFixture, stockCutToFiveNodesBreaksAllItsThreeBuds)
{
    f.rebe.stock->laenge = 5;
    f.rebe.stock->augen = 3;
    f.rebe.stock->geschnitten = true;
    f.rebe.stock->formen();
    f.bildZeichnen();
    for (int s = 0; s < 12; ++s)
        f.wachsenSchritt();
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(f.rebe.stock->triebe[i], nullptr) << i;
    EXPECT_EQ(f.rebe.stock->zweigAnzahl(), 4);
}

TEST_F(saisonFixture, noBudBreaksOutsideTheSpringStep)
{
    for (int s = 0; s < 11; ++s)
        f.wachsenSchritt();
    f.rebe.stock->alter = 11; // old enough, but the step is not performed with monat 4
    f.rebe.monat = 3;
    f.wachsenSchritt();
    EXPECT_EQ(f.rebe.stock->zweigAnzahl(), 1);
}

TEST_F(saisonFixture, growButtonChoosesTheGrowToolAndAdvancesTheSeason)
{
    EXPECT_EQ(f.wachsenClick(), "");
    EXPECT_EQ(f.werkzeug.modus, werkzeugModus::wachsen);
    EXPECT_EQ(f.modusLabel(), "pousser");
    EXPECT_EQ(f.werkzeug.cursorNummer, cursorWachsen);
    EXPECT_EQ(f.rebe.monat, 6);
    f.rebe.monat = 12;
    f.wachsenSchritt();
    EXPECT_EQ(f.rebe.monat, 1);
    EXPECT_EQ(f.monatLabel(), "autom ");
}

TEST_F(saisonFixture, budBreakThatWouldNotFitInMemoryIsRefusedAndChangesNothing)
{
    for (int s = 0; s < 11; ++s)
        f.wachsenSchritt();
    f.speicherGrenze = 3 * (sizeof(zweig) + 64); // room for the stock and two more
    const auto gezogen = f.rebe.zufallsFolge.gezogen;
    const double dicke = f.rebe.stock->dicke;
    EXPECT_NE(f.wachsenClick(), "");
    EXPECT_EQ(f.rebe.monat, 4);
    EXPECT_EQ(f.werkzeug.modus, werkzeugModus::keins);
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen, gezogen);
    EXPECT_EQ(f.rebe.stock->zweigAnzahl(), 1);
    EXPECT_EQ(f.rebe.stock->alter, 11);
    EXPECT_DOUBLE_EQ(f.rebe.stock->dicke, dicke);
    f.speicherGrenze = 1ull << 30;
    EXPECT_EQ(f.wachsenClick(), "");
    EXPECT_EQ(f.rebe.stock->zweigAnzahl(), 4);
}

namespace {

void baumText(const zweig& z, std::ostringstream& text)
{
    text << z.laenge << ' ' << z.alter << ' ' << z.kraft << ' ' << z.kruemmung << ' ' << z.dicke
         << ' ' << z.gliedLaenge << ' ' << z.basisRichtung << ' ' << z.lebendig;
    for (int i = 0; i < knotenFelder; ++i)
        text << ' ' << z.knotenWinkel[i] << ' ' << z.knotenX[i] << ' ' << z.knotenY[i] << ' '
             << z.dicken[i];
    text << '\n';
    for (const auto& t : z.triebe) {
        text << (t ? "[\n" : "-\n");
        if (t)
            baumText(*t, text);
    }
}

// Odd vines a file may hold: each walk must still treat every branch as it always did.
void sonderbar(fensterZustand& f)
{
    f.formCreate(697, 466);
    for (int s = 0; s < 34; ++s)
        f.wachsenSchritt();
    zweig& s = *f.rebe.stock;
    // A shoot on a bud beyond its parent's tip: the picture passes it by, the growth too.
    s.triebe[7]->laenge = 9;
    // Bud nodes out of order: the picture stops at the first one it has passed.
    std::swap(s.triebe[6]->augenKnoten[7], s.triebe[6]->augenKnoten[8]);
    // Shoots past the buds in use: the picture reaches them, the growth does not.
    s.triebe[8]->augen = 6;
    // A stub of a single node and a bent cane.
    s.triebe[6]->triebe[12]->laenge = 1;
    s.triebe[8]->daempfung = 7.5;
    f.bildZeichnen();
}

} // namespace

TEST(saisonLayout, aStepNobodySeesLeavesTheVineAsAStepThatIsDrawn)
{
    fensterZustand gezeichnet;
    fensterZustand gelegt;
    protokollLeinwand protokoll;
    protokoll.aufzeichnen = false;
    sonderbar(gezeichnet);
    sonderbar(gelegt);
    gezeichnet.setzeLeinwand(&protokoll);
    // On into the summer after the next bud break.
    for (int s = 0; s < 16; ++s) {
        SCOPED_TRACE(s);
        gezeichnet.wachsenSchritt();
        gelegt.wachsenSchritt();
        std::ostringstream a;
        std::ostringstream b;
        a.precision(17);
        b.precision(17);
        baumText(*gezeichnet.rebe.stock, a);
        baumText(*gelegt.rebe.stock, b);
        ASSERT_EQ(a.str(), b.str());
        ASSERT_EQ(gezeichnet.rebe.zufallsFolge.gezogen, gelegt.rebe.zufallsFolge.gezogen);
    }
    EXPECT_GT(gelegt.rebe.stock->zweigAnzahl(), 300);
}

namespace {

// The worst case the memory guard reckons with: every branch of the vine and of its undo copy,
// one more for each bud that may break, and one.
std::uint64_t schlimmstenfalls(const zweig& z, bool knospenZaehlen)
{
    std::uint64_t anzahl = 1;
    if (knospenZaehlen && z.alter + 1 >= 11 && z.alter + 1 <= 20)
        for (int j = 0; j < std::min(z.augen, z.augenFelder) && z.augenKnoten[j] < z.laenge; ++j)
            ++anzahl;
    for (const auto& t : z.triebe)
        if (t)
            anzahl += schlimmstenfalls(*t, knospenZaehlen);
    return anzahl;
}

} // namespace

TEST_F(saisonFixture, budBreakIsRefusedExactlyWhenItsWorstCaseNoLongerFits)
{
    for (int s = 0; s < 35; ++s)
        f.wachsenSchritt();
    f.rebe.stock->kopieren(f.rebe.zufallsFolge, f.rebe.sicherung);
    const std::uint64_t bedarf =
        schlimmstenfalls(*f.rebe.stock, true) + schlimmstenfalls(*f.rebe.sicherung, false) + 1;
    ASSERT_GT(bedarf, 3u * static_cast<std::uint64_t>(f.rebe.stock->zweigAnzahl()))
        << "buds to break";
    constexpr std::uint64_t jeZweig = sizeof(zweig) + 64;
    f.speicherGrenze = bedarf * jeZweig - 1;
    EXPECT_NE(f.wachsenClick(), "");
    EXPECT_EQ(f.rebe.monat, 4);
    f.speicherGrenze = bedarf * jeZweig;
    EXPECT_EQ(f.wachsenClick(), "");
    EXPECT_EQ(f.rebe.monat, 5);
}

TEST_F(saisonFixture, aStepCalledOffStopsWithinItAndOneAskedButNotCalledOffGrowsAsEver)
{
    for (int s = 0; s < 48; ++s)
        f.wachsenSchritt();
    ASSERT_GT(f.rebe.stock->zweigAnzahl(), 3000);
    const fs::path ordner = neuerOrdner("schrittAbbruch");
    const auto datei = [&](fensterZustand& z, const char* name) {
        EXPECT_EQ(z.speichern((ordner / name).string()), "");
        return dateiLesen(ordner / name);
    };
    auto ohne = f.klonen();
    ohne->wachsenClick();
    auto gefragt = f.klonen();
    int fragen = 0;
    {
        const schrittAbbruch nie([&] {
            ++fragen;
            return false;
        });
        gefragt->wachsenClick();
    }
    EXPECT_GT(fragen, 0);
    EXPECT_EQ(gefragt->rebe.zufallsFolge.gezogen, ohne->rebe.zufallsFolge.gezogen);
    EXPECT_EQ(datei(*gefragt, "gefragt.kav"), datei(*ohne, "ohne.kav"));

    auto abgebrochen = f.klonen();
    int bisHalt = 0;
    {
        const schrittAbbruch bald([&] { return ++bisHalt == 2; });
        EXPECT_THROW(abgebrochen->wachsenClick(), schrittAbgebrochen);
    }
    EXPECT_EQ(bisHalt, 2);
    // Left whole: the copy still counts and frees its branches.
    EXPECT_GT(abgebrochen->rebe.stock->zweigAnzahl(), 0);
    abgebrochen.reset();
    // Once the question is gone, this thread's steps ask nobody.
    f.wachsenClick();
    EXPECT_EQ(bisHalt, 2);
}

namespace {

// Branches made by this step's bud break: the only ones it did not age.
long long neugeboren(const zweig& z)
{
    long long n = z.alter == 0 && !z.stamm;
    for (const auto& t : z.triebe)
        if (t)
            n += neugeboren(*t);
    return n;
}

} // namespace

// The step tells what it did: every shoot its bud break made, the first cane apart, and the
// harvest; a refused step tells nothing. Checked against the tree over three years, unpruned and
// with the stock's shoots cut back to stubs (which brings a first cane in the second spring).
TEST_F(saisonFixture, theStepReportsItsShootsItsFirstCaneAndTheHarvest)
{
    struct fall {
        const char* name;
        bool stummel; // the first shoots cut back to one node after the first bud break
    };
    for (const fall c : {fall{"unpruned", false}, fall{"stubs", true}}) {
        SCOPED_TRACE(c.name);
        f.neuClick();
        long long triebeGesamt = 0;
        int ersteRuten = 0;
        for (int s = 1; s <= 36; ++s) {
            SCOPED_TRACE(s);
            const int monat = f.rebe.monat;
            const bool lebte = f.rebe.stock->lebendig;
            const std::uint64_t getan = f.schritteGetan;
            ASSERT_EQ(f.wachsenSchritt(), "");
            const schrittBericht& b = f.letzterSchritt;
            EXPECT_EQ(b.monat, monat);
            EXPECT_EQ(f.schritteGetan, getan + 1);
            EXPECT_EQ(b.ernte, f.rebe.monat == ernteMonat);
            if (monat == austriebMonat) {
                // A first cane is grown in the step that makes it; the other new shoots are not.
                EXPECT_EQ(b.neueTriebe, neugeboren(*f.rebe.stock));
                EXPECT_EQ(b.ersteRute, !lebte);
            } else {
                EXPECT_EQ(b.neueTriebe, 0);
                EXPECT_FALSE(b.ersteRute);
            }
            triebeGesamt += b.neueTriebe;
            ersteRuten += b.ersteRute;
            if (c.stummel && s == 12) {
                for (auto& t : f.rebe.stock->triebe)
                    if (t) {
                        t->geschnitten = true;
                        t->laenge = 1;
                        t->augen = 0;
                        t->formen();
                    }
                f.bildZeichnen();
            }
        }
        EXPECT_EQ(ersteRuten, c.stummel ? 1 : 0);
        EXPECT_GT(triebeGesamt, 3);
    }
    // A refused step: nothing done, nothing told.
    f.rebe.monat = austriebMonat;
    const std::uint64_t getan = f.schritteGetan;
    const std::uint64_t grenze = f.speicherGrenze;
    f.speicherGrenze = 1;
    EXPECT_NE(f.wachsenSchritt(), "");
    f.speicherGrenze = grenze;
    EXPECT_EQ(f.letzterSchritt.monat, 0);
    EXPECT_EQ(f.schritteGetan, getan);
}
