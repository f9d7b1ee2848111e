#include <gtest/gtest.h>

#include <algorithm>

#include "app/fensterZustand.h"
#include "bilan/erziehung.h"
#include "bilan/vorschlag.h"
#include "skript/skript.h"

#include <sstream>

using namespace taille;

namespace {

enum class richtung { aufrecht, rechts, links };

// One piece of one-year wood, pruned by hand: the bud of its carrier, the buds kept, its bend.
struct stueckPlan {
    int knospe;
    int augen;
    richtung lage;
};

// The stock's fourth winter: an old trunk of 16 nodes, the kept pieces on its upper buds, the
// first wire where the pieces start.
void handVigne(fensterZustand& f, const std::vector<stueckPlan>& plan, zweig** trager = nullptr)
{
    f.formCreate(697, 466);
    zweig& stock = *f.rebe.stock;
    stock.laenge = 16;
    stock.alter = 40;
    stock.gliedLaenge = 5.0;
    stock.formen();
    f.rebe.monat = 2;
    zweig* traeger = &stock;
    if (trager) {
        // A cordon: an old arm on the stock's top bud, lying along the wire to the right.
        auto arm = zweig::Create(f.rebe.zufallsFolge, 30, 1.5 * pi, 8.0, 0.0, 17, 2.0, false);
        arm->alter = 30;
        arm->generation = 1;
        arm->laenge = 24;
        arm->formen();
        traeger = arm.get();
        stock.triebe[8] = std::move(arm);
        *trager = traeger;
    }
    std::vector<zweig*> stuecke;
    for (const stueckPlan& p : plan) {
        auto t = zweig::Create(f.rebe.zufallsFolge, 30, 1.5 * pi, 6.0, 0.05, 17, 1.0, false);
        t->alter = 10;
        t->generation = 2;
        t->geschnitten = true;
        t->laenge = t->augenKnoten[p.augen];
        t->augen = p.augen;
        t->formen();
        stuecke.push_back(t.get());
        traeger->triebe[p.knospe] = std::move(t);
    }
    f.bildZeichnen();
    // Straighten every piece, flat along the wire or upright, now that the base directions are
    // known.
    const auto flach = [](zweig& z, double ziel) {
        z.winkel = ziel - z.basisRichtung;
        z.kruemmung = 0.0;
        z.formen();
    };
    if (trager) {
        flach(*traeger, pi / 2);
        // The pieces' base directions follow the arm's new shape.
        f.bildZeichnen();
    }
    const auto ziel = [](richtung r) {
        return r == richtung::aufrecht ? pi : r == richtung::rechts ? pi / 2 : -pi / 2;
    };
    for (std::size_t k = 0; k < plan.size(); ++k)
        flach(*stuecke[k], ziel(plan[k].lage));
    f.bildZeichnen();
    const double drahtY = trager ? (*trager)->knotenY[0] : stock.knotenY[14];
    f.draht = {drahtY - 80, drahtY - 40, drahtY};
}

struct pruefFall {
    const char* name;
    erziehung system;
    std::vector<stueckPlan> plan;
    bool cordon;
    bool passt;
    std::vector<std::string> abweichungen; // findings that depart, word for word
    std::vector<std::string> treffer;      // findings that match
};

// Named in the test's output by its case, not by its bytes.
void PrintTo(const pruefFall& fall, std::ostream* os)
{
    *os << fall.name;
}

const pruefFall pruefFaelle[] = {
    {"cleanGuyotSimple",
     erziehung::guyotSimple,
     {{8, 8, richtung::rechts}, {7, 2, richtung::aufrecht}},
     false,
     true,
     {},
     {"1 baguette pour un Guyot simple",
      "B1, baguette de droite (8 yeux) : bonne longueur (6 \xC3\xA0 10 yeux)",
      "B1, baguette de droite (8 yeux) : pli\xC3\xA9"
      "e le long du 1er fil",
      "C1 : courson de rappel sous B1", "charge de 10 yeux : convenable (12 yeux au plus)"}},
    {"caneTooLong",
     erziehung::guyotSimple,
     {{8, 14, richtung::rechts}, {7, 2, richtung::aufrecht}},
     false,
     false,
     {"B1, baguette de droite (14 yeux) : trop longue pour un Guyot simple (6 \xC3\xA0 10 yeux), "
      "coupez-la \xC3\xA0 10 yeux au plus",
      "charge de 16 yeux : trop forte (12 yeux au plus)"},
     {"C1 : courson de rappel sous B1"}},
    {"noSpur",
     erziehung::guyotSimple,
     {{8, 8, richtung::rechts}},
     false,
     false,
     {"pas de courson : un Guyot simple en garde un",
      "pas de courson de rappel sous B1 : gardez un courson de 2 yeux au-dessous d'elle"},
     {"charge de 8 yeux : convenable (12 yeux au plus)"}},
    {"spurAboveTheCane",
     erziehung::guyotSimple,
     {{7, 8, richtung::rechts}, {8, 2, richtung::aufrecht}},
     false,
     false,
     {"C1 : courson au-dessus de la baguette B1, gardez le sarment le plus bas comme courson et "
      "le plus haut comme baguette"},
     {}},
    {"overloaded",
     erziehung::guyotSimple,
     {{8, 10, richtung::rechts}, {6, 2, richtung::aufrecht}, {7, 10, richtung::links}},
     false,
     false,
     {"2 baguettes (B2, B1) : un Guyot simple en garde une, gardez la mieux plac\xC3\xA9"
      "e et enlevez les autres",
      "charge de 22 yeux : trop forte (12 yeux au plus)"},
     {}},
    {"caneLeftStanding",
     erziehung::guyotSimple,
     {{8, 8, richtung::aufrecht}, {7, 2, richtung::aufrecht}},
     false,
     false,
     {"B1, baguette (8 yeux), dress\xC3\xA9"
      "e, traverse les 1er et 2e fils : pliez-la (arcure) et attachez-la sur le fil porteur, le "
      "1er fil, avec \xC2\xAB courbe \xC2\xBB"},
     {"C1 : courson de rappel sous B1"}},
    {"cleanGuyotDouble",
     erziehung::guyotDouble,
     {{8, 8, richtung::rechts},
      {7, 8, richtung::links},
      {6, 2, richtung::aufrecht},
      {5, 2, richtung::aufrecht}},
     false,
     true,
     {},
     {"2 baguettes pour un Guyot double", "une baguette de chaque c\xC3\xB4t\xC3\xA9 du tronc",
      "charge de 20 yeux : convenable (24 yeux au plus)"}},
    {"guyotDoubleBothCanesLeft",
     erziehung::guyotDouble,
     {{8, 8, richtung::links},
      {7, 8, richtung::links},
      {6, 2, richtung::aufrecht},
      {5, 2, richtung::aufrecht}},
     false,
     false,
     {"B2 et B1 ne partent pas chacune d'un c\xC3\xB4t\xC3\xA9 : pliez l'une vers la gauche "
      "et l'autre vers la droite"},
     {}},
    {"cordonSpurAtEveryBud",
     erziehung::royat,
     {{1, 2, richtung::aufrecht},
      {2, 2, richtung::aufrecht},
      {3, 2, richtung::aufrecht},
      {4, 2, richtung::aufrecht}},
     true,
     false,
     {},
     {"coursons sur un bras couch\xC3\xA9 le long du 1er fil"}},
    {"guyotSimpleAsDouble",
     erziehung::guyotDouble,
     {{8, 8, richtung::rechts}, {7, 2, richtung::aufrecht}},
     false,
     false,
     {"1 baguette (B1) : un Guyot double en garde deux",
      "1 courson (C1) : un Guyot double en garde deux"},
     {}},
    {"cleanCordon",
     erziehung::royat,
     {{1, 2, richtung::aufrecht},
      {5, 2, richtung::aufrecht},
      {9, 1, richtung::aufrecht},
      {13, 2, richtung::aufrecht}},
     true,
     true,
     {},
     {"coursons espac\xC3\xA9s d'au moins 30 px le long du bras",
      "coursons sur un bras couch\xC3\xA9 le long du 1er fil"}},
    {"cordonWithACane",
     erziehung::royat,
     {{1, 2, richtung::aufrecht}, {7, 8, richtung::aufrecht}},
     true,
     false,
     {"B1, baguette (8 yeux) : un cordon de Royat ne garde que des coursons, taillez-la en "
      "courson de 1 \xC3\xA0 2 yeux"},
     {}},
    {"cleanGobelet",
     erziehung::gobelet,
     {{5, 2, richtung::aufrecht},
      {6, 2, richtung::aufrecht},
      {7, 2, richtung::aufrecht},
      {8, 2, richtung::aufrecht}},
     false,
     true,
     {},
     {"4 coursons pour un gobelet", "4 bras pour un gobelet",
      "charge de 8 yeux : convenable (12 yeux au plus)"}},
    {"gobeletOnAWire",
     erziehung::gobelet,
     {{5, 2, richtung::aufrecht},
      {6, 2, richtung::aufrecht},
      {7, 2, richtung::aufrecht},
      {8, 8, richtung::rechts}},
     false,
     false,
     {"B1, baguette de droite (8 yeux) : un gobelet ne garde que des coursons, taillez-la en "
      "courson de 2 yeux"},
     {}},
};

struct pruefFixture : ::testing::TestWithParam<pruefFall> {};

bool enthaelt(const pruefung& p, const std::string& text, bool passt)
{
    return std::any_of(p.punkte.begin(), p.punkte.end(),
                       [&](const pruefPunkt& q) { return q.text == text && q.passt == passt; });
}

std::string auflisten(const pruefung& p)
{
    std::string t;
    for (const pruefPunkt& q : p.punkte)
        t += (q.passt ? "  + " : "  - ") + q.text + "\n";
    return t;
}

} // namespace

TEST_P(pruefFixture, handPrunedVine)
{
    const pruefFall& fall = GetParam();
    zweig* arm = nullptr;
    fensterZustand f;
    handVigne(f, fall.plan, fall.cordon ? &arm : nullptr);
    const schnittBild bild = schnittLesen(f);
    ASSERT_TRUE(bild.winter);
    ASSERT_EQ(bild.stuecke.size(), fall.plan.size());
    int charge = 0;
    for (const stueckPlan& p : fall.plan)
        charge += p.augen;
    EXPECT_EQ(bild.charge, charge);
    for (const holzStueck& s : bild.stuecke) {
        EXPECT_EQ(s.art, s.augen <= 3 ? holzArt::courson : holzArt::baguette);
        const auto plan = std::find_if(fall.plan.begin(), fall.plan.end(),
                                       [&](const stueckPlan& p) { return p.augen == s.augen; });
        ASSERT_NE(plan, fall.plan.end());
        if (plan->lage != richtung::aufrecht && !fall.cordon) {
            EXPECT_EQ(s.lage.draht, 1);
            EXPECT_EQ(s.lage.text, "couch\xC3\xA9"
                                   "e le long du 1er fil");
        } else {
            EXPECT_EQ(s.lage.draht, 0) << s.lage.text;
        }
    }

    const pruefung p = schnittPruefen(bild, regelFuer(fall.system));
    EXPECT_EQ(p.passt(), fall.passt) << auflisten(p);
    for (const std::string& text : fall.abweichungen)
        EXPECT_TRUE(enthaelt(p, text, false)) << text << "\n" << auflisten(p);
    for (const std::string& text : fall.treffer)
        EXPECT_TRUE(enthaelt(p, text, true)) << text << "\n" << auflisten(p);
    // Every departing piece is marked in the picture as departing.
    const std::vector<int> urteil = p.stueckUrteil(bild.stuecke.size());
    for (const pruefPunkt& q : p.punkte) {
        for (int k : q.stuecke) {
            if (!q.passt) {
                EXPECT_EQ(urteil[static_cast<std::size_t>(k)], -1) << q.text;
            }
        }
    }
    if (fall.passt) {
        for (int u : urteil) {
            EXPECT_EQ(u, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(faelle, pruefFixture, ::testing::ValuesIn(pruefFaelle),
                         [](const auto& fall) { return std::string(fall.param.name); });

TEST(erziehung, nothingToCheckOutsideWinterAndAYoungStockIsToBeFormed)
{
    fensterZustand f;
    f.formCreate(697, 466);
    f.bildZeichnen();
    EXPECT_FALSE(schnittPruefen(schnittLesen(f), regelFuer(erziehung::guyotSimple)).winter);
    for (int k = 0; k < 9; ++k)
        ASSERT_EQ(f.wachsenClick(), "");
    ASSERT_EQ(f.rebe.monat, 2);
    const schnittBild bild = schnittLesen(f);
    ASSERT_EQ(bild.stuecke.size(), 1u);
    EXPECT_TRUE(bild.stuecke[0].stock);
    EXPECT_EQ(bild.stuecke[0].augen, 3);
    EXPECT_EQ(stueckName(bild.stuecke[0]), "cep de 3 yeux");
    const pruefung p = schnittPruefen(bild, regelFuer(erziehung::guyotSimple));
    EXPECT_FALSE(p.passt());
    EXPECT_EQ(p.stueckUrteil(1), std::vector<int>{-1});
}

TEST(erziehung, systemsAreFoundByTheirNames)
{
    for (const erziehungsRegel& r : erziehungsRegeln()) {
        EXPECT_EQ(regelMitKennung(r.kennung), &r);
        EXPECT_EQ(&regelFuer(r.art), &r);
    }
    EXPECT_EQ(regelMitKennung("guyot"), nullptr);
}

namespace {

// The wires where the help puts them: the first a third of the way up, the others above it.
const char* const drahtSkript = "bend-tool\npress 5 8\nmove 5 300\nrelease 5 300\npress 5 4\n"
                                "move 5 250\nrelease 5 250\npress 5 0\nmove 5 200\nrelease 5 200\n";

void skript(skriptLauf& lauf, const std::string& text)
{
    std::istringstream ein(text);
    std::ostringstream meldungen;
    ASSERT_EQ(skriptAbarbeiten(ein, lauf, meldungen), 0) << meldungen.str();
}

struct vorschlagFall {
    const char* name;
    erziehung system;
    int ungeschnitten; // winters the vine was left unpruned before the first proposal
    int ab;            // from this winter of proposals on, the check must pass
    int winter;        // the winters of proposals
};

// Named in the test's output by its case, not by its bytes.
void PrintTo(const vorschlagFall& fall, std::ostream* os)
{
    *os << fall.name;
}

struct vorschlagFixture : ::testing::TestWithParam<vorschlagFall> {};

} // namespace

TEST_P(vorschlagFixture, theProposedPruningPassesTheCheckWinterAfterWinter)
{
    const vorschlagFall& fall = GetParam();
    skriptLauf lauf(697, 466);
    skript(lauf, std::string(drahtSkript) + "system " + regelFuer(fall.system).kennung + "\ngrow " +
                     std::to_string(9 + 12 * fall.ungeschnitten) + "\n");
    for (int jahr = 1; jahr <= fall.winter; ++jahr) {
        SCOPED_TRACE("winter " + std::to_string(jahr));
        const schnittBild vorher = schnittLesen(lauf.zustand);
        ASSERT_EQ(vorher.formJahr, jahr + fall.ungeschnitten);
        // Untouched by the learner from the second winter on: nobody pruned it yet.
        if (vorher.formJahr >= 2) {
            EXPECT_TRUE(vorher.ungeschnitten);
            EXPECT_FALSE(schnittPruefen(vorher, regelFuer(fall.system)).passt());
        }
        skript(lauf, "propose-apply\n");
        const schnittBild nachher = schnittLesen(lauf.zustand);
        // Whatever it can do, the proposal never leaves a vine that will not break its buds.
        EXPECT_GT(nachher.charge, 0);
        if (jahr >= fall.ab) {
            const pruefung p = schnittPruefen(nachher, regelFuer(fall.system));
            EXPECT_TRUE(p.passt()) << auflisten(p);
            // The proposal of a vine pruned as proposed has nothing left to cut.
            EXPECT_TRUE(vorschlagMachen(lauf.zustand, regelFuer(fall.system)).schritte.empty());
        }
        skript(lauf, "grow 12\n");
    }
}

// Formed by the proposal from the first winter, and brought back after two winters unpruned: a
// Guyot as soon as its canes can reach the first wire; a cordon and a gobelet cannot be brought
// back, as old wood never breaks again (its trunk stays too high), but keep a vine that grows.
INSTANTIATE_TEST_SUITE_P(
    systeme, vorschlagFixture,
    ::testing::Values(vorschlagFall{"guyotSimple", erziehung::guyotSimple, 0, 1, 5},
                      vorschlagFall{"guyotDouble", erziehung::guyotDouble, 0, 1, 5},
                      vorschlagFall{"royat", erziehung::royat, 0, 1, 5},
                      vorschlagFall{"gobelet", erziehung::gobelet, 0, 1, 5},
                      vorschlagFall{"guyotSimpleUnpruned", erziehung::guyotSimple, 2, 2, 4},
                      vorschlagFall{"guyotDoubleUnpruned", erziehung::guyotDouble, 2, 3, 4},
                      vorschlagFall{"royatUnpruned", erziehung::royat, 2, 99, 3},
                      vorschlagFall{"gobeletUnpruned", erziehung::gobelet, 2, 99, 3}),
    [](const auto& fall) { return std::string(fall.param.name); });

TEST(vorschlag, isOneActionThatUndoTakesBackAndALessonReplays)
{
    skriptLauf lauf(697, 466);
    skript(lauf, std::string(drahtSkript) + "grow 21\n");
    const std::string vorher =
        lauf.zustand.rebe.stock ? std::to_string(lauf.zustand.rebe.stock->zweigAnzahl()) : "";
    const schnittBild bild = schnittLesen(lauf.zustand);
    const auto gezogen = lauf.zustand.rebe.zufallsFolge.gezogen;
    // Working out the proposal leaves the vine and its random sequence as they are.
    const vorschlag v = vorschlagMachen(lauf.zustand, regelFuer(erziehung::guyotSimple));
    ASSERT_FALSE(v.schritte.empty());
    EXPECT_EQ(lauf.zustand.rebe.zufallsFolge.gezogen, gezogen);
    EXPECT_EQ(schnittLesen(lauf.zustand).charge, bild.charge);

    const int schritte = lauf.sitz.schritte();
    skript(lauf, "propose-apply\n");
    EXPECT_EQ(lauf.sitz.schritte(), schritte + 1);
    EXPECT_EQ(lauf.sitz.schrittTexte().back().rfind("taille propos\xC3\xA9"
                                                    "e",
                                                    0),
              0u);
    EXPECT_NE(schnittLesen(lauf.zustand).charge, bild.charge);
    const int charge = schnittLesen(lauf.zustand).charge;
    skript(lauf, "history-back\n");
    EXPECT_EQ(schnittLesen(lauf.zustand).charge, bild.charge);
    skript(lauf, "history-forward\n");
    EXPECT_EQ(schnittLesen(lauf.zustand).charge, charge);

    // The lesson holds the plan itself, so it replays without the proposal's rules.
    const std::string lektion = lektionText(lauf.sitz.lektion());
    EXPECT_NE(lektion.find("apply-pruning c:s."), std::string::npos);
    skriptLauf nochmal(697, 466);
    skript(nochmal, lektion);
    EXPECT_EQ(schnittLesen(nochmal.zustand).charge, charge);
    EXPECT_EQ(nochmal.zustand.rebe.zufallsFolge.gezogen, lauf.zustand.rebe.zufallsFolge.gezogen);
    EXPECT_EQ(vorher.empty(), false);
}

TEST(vorschlag, theRuleTableChangesTheCheckAndTheProposalAndTheLessonKeepsIt)
{
    regelTafel tafel;
    EXPECT_EQ(tafel.setzen("guyot-simple.charge-max", "9"), "");
    EXPECT_EQ(tafel.fuer(erziehung::guyotSimple).chargeMax, 9);
    EXPECT_EQ(tafel.geaendert(), std::vector<std::string>{"guyot-simple.charge-max 9"});
    for (const auto& [schluessel, wert] : std::vector<std::pair<std::string, std::string>>{
             {"guyot.charge-max", "9"},
             {"guyot-simple.charge", "9"},
             {"guyot-simple.charge-max", "0"},
             {"guyot-simple.charge-max", "9x"},
             {"guyot-simple.baguette-yeux-min", "12"}}) {
        SCOPED_TRACE(schluessel + " " + wert);
        regelTafel t;
        EXPECT_NE(t.setzen(schluessel, wert), "");
        EXPECT_TRUE(t.geaendert().empty());
    }

    skriptLauf lauf(697, 466);
    skript(lauf, std::string(drahtSkript) + "grow 9\npropose-apply\ngrow 12\npropose-apply\n"
                                            "grow 12\nrules guyot-simple.charge-max 9\n"
                                            "propose-apply\n");
    const schnittBild bild = schnittLesen(lauf.zustand);
    EXPECT_EQ(bild.charge, 9);
    const pruefung p = schnittPruefen(bild, lauf.regeln.fuer(erziehung::guyotSimple));
    EXPECT_TRUE(p.passt()) << auflisten(p);
    EXPECT_TRUE(enthaelt(p, "charge de 9 yeux : convenable (9 yeux au plus)", true));
    EXPECT_NE(lektionText(lauf.sitz.lektion()).find("rules guyot-simple.charge-max 9\n"),
              std::string::npos);
    EXPECT_FALSE(zeileLesen("rules guyot-simple.charge-max 0").fehler.empty());
}

TEST(vorschlag, namesEachPieceByTheLabelThePictureMarksItWith)
{
    for (const int winter : {2, 4}) {
        SCOPED_TRACE("winter " + std::to_string(winter));
        skriptLauf lauf(697, 466);
        std::string text = std::string(drahtSkript) + "grow 9\n";
        for (int k = 1; k < winter; ++k)
            text += "propose-apply\ngrow 12\n";
        skript(lauf, text);
        const schnittBild bild = schnittLesen(lauf.zustand);
        const vorschlag v = vorschlagMachen(lauf.zustand, regelFuer(erziehung::guyotSimple));
        int benannt = 0;
        for (const vorschlagSchritt& s : v.schritte) {
            const zweig* z = lauf.zustand.rebe.stock.get();
            for (int j : s.pfad)
                z = z->triebe[static_cast<std::size_t>(j)].get();
            const auto stueck = std::find_if(bild.stuecke.begin(), bild.stuecke.end(),
                                             [&](const holzStueck& h) { return h.ast == z; });
            if (stueck == bild.stuecke.end())
                continue;
            ++benannt;
            EXPECT_EQ(s.stueck, stueckTitel(*stueck));
        }
        EXPECT_GE(benannt, 2);
    }
}

namespace {

// A learner who follows the help text's method of forming a vine (section 6) word for word.
struct hilfeMethode {
    fensterZustand f;
    erziehung system;

    explicit hilfeMethode(erziehung s) : system(s)
    {
        f.formCreate(697, 466);
        f.paintBox1Paint();
        // The first wire where the trunk is to end, the others above it.
        f.draht = {200.0, 250.0, 300.0};
        f.bildZeichnen();
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(f.wachsenClick(), "");
    }

    std::vector<holzStueck> stuecke() { return schnittLesen(f).stuecke; }
    void schneiden(const zweig* z, int knoten)
    {
        EXPECT_EQ(f.schneidenAm(const_cast<zweig&>(*z), knoten), "");
    }
    // "Pour garder deux yeux, cliquez sur le troisième."
    void behalten(const holzStueck& s, int augen)
    {
        schneiden(s.ast, s.ast->augenKnoten[static_cast<std::size_t>(augen)]);
    }
    // "Avec « courbe », pliez-le le long du premier fil": the learner drags from the cane's tip
    // sideways, and up for the bend to come near its base, until it lies along the wire.
    void anlegen(const zweig* z, bool links)
    {
        f.biegenClick();
        const int spitze = z->laenge - 1;
        const int x = f.bildschirmX(z->knotenX[static_cast<std::size_t>(spitze)]);
        const int y = f.bildschirmY(z->knotenY[static_cast<std::size_t>(spitze)]);
        f.paintBox1MouseDown(x, y);
        ASSERT_EQ(f.rebe.aktiv, z);
        bool liegt = false;
        for (int hoch = 0; hoch <= 300 && !liegt; hoch += 10)
            for (int seite = 0; seite <= 800 && !liegt; seite += 5) {
                // "Un rameau dressé penche du côté où vous tirez."
                f.paintBox1MouseMove(links ? x - seite : x + seite, y - hoch);
                const std::array<double, 3> d = f.draht;
                const int n = z->laenge - 1;
                const double dx = z->knotenX[static_cast<std::size_t>(n)] - z->knotenX[0];
                liegt = lageLesen(*z, d).draht == 1 && (links ? dx < 0 : dx > 0);
            }
        f.paintBox1MouseUp(x, y);
        EXPECT_TRUE(liegt);
    }
    void wachsen()
    {
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(f.wachsenClick(), "");
    }
};

} // namespace

TEST(hilfeMethode, theHelpsWayOfFormingAGuyotPassesTheCheckEveryWinter)
{
    for (const erziehung system : {erziehung::guyotSimple, erziehung::guyotDouble}) {
        SCOPED_TRACE(regelFuer(system).name);
        hilfeMethode m(system);
        const auto pruefen = [&](int jahr) {
            SCOPED_TRACE("winter " + std::to_string(jahr));
            const pruefung p = schnittPruefen(schnittLesen(m.f), regelFuer(system));
            EXPECT_TRUE(p.passt()) << auflisten(p);
        };
        // First year: cut back to three eyes, on the fourth from the ground.
        m.behalten(m.stuecke().at(0), 3);
        pruefen(1);
        m.wachsen();
        // Second year: the straightest shoot kept, cut just below the first wire.
        std::vector<holzStueck> s = m.stuecke();
        const auto gerade =
            std::min_element(s.begin(), s.end(), [](const holzStueck& a, const holzStueck& b) {
                return std::atan2(std::abs(a.spitzeX - a.basisX), a.basisY - a.spitzeY) <
                       std::atan2(std::abs(b.spitzeX - b.basisX), b.basisY - b.spitzeY);
            });
        const zweig* stamm = gerade->ast;
        for (const holzStueck& t : s)
            if (t.ast != stamm)
                m.schneiden(t.ast, 1);
        int knoten = 1;
        while (knoten < stamm->laenge && stamm->knotenY[static_cast<std::size_t>(knoten)] > 300.0)
            ++knoten;
        m.schneiden(stamm, knoten);
        pruefen(2);
        m.wachsen();
        // Third year: near the top of the trunk the higher shoots become canes, bent along the
        // wire, the lower ones spurs of two eyes; the rest goes.
        const int paare = system == erziehung::guyotDouble ? 2 : 1;
        s = m.stuecke();
        std::sort(s.begin(), s.end(),
                  [](const holzStueck& a, const holzStueck& b) { return a.basisY < b.basisY; });
        ASSERT_GE(s.size(), static_cast<std::size_t>(2 * paare));
        for (std::size_t k = 2 * paare; k < s.size(); ++k)
            m.schneiden(s[k].ast, 1);
        std::vector<const zweig*> coursons;
        for (int k = 0; k < paare; ++k)
            coursons.push_back(s[static_cast<std::size_t>(paare + k)].ast);
        for (int k = 0; k < paare; ++k)
            m.behalten(s[static_cast<std::size_t>(paare + k)], 2);
        std::vector<const zweig*> baguettes;
        for (int k = 0; k < paare; ++k) {
            baguettes.push_back(s[static_cast<std::size_t>(k)].ast);
            m.behalten(s[static_cast<std::size_t>(k)], 8);
        }
        // In a double the cane further left goes to the left.
        const bool ersteLinks = paare == 1 ? baguettes[0]->knotenX[5] < baguettes[0]->knotenX[0]
                                           : baguettes[0]->knotenX[0] <= baguettes[1]->knotenX[0];
        m.anlegen(baguettes[0], ersteLinks);
        if (paare == 2)
            m.anlegen(baguettes[1], !ersteLinks);
        pruefen(3);
        m.wachsen();
        // Fourth year: the old canes go on their first node; on each spur the higher shoot is
        // the new cane, the lower the new spur.
        for (const zweig* b : baguettes)
            m.schneiden(b, 1);
        s = m.stuecke();
        std::vector<std::pair<const zweig*, const zweig*>> neu;
        std::vector<seite> seiten;
        for (const zweig* c : coursons) {
            std::vector<holzStueck> darauf;
            for (const holzStueck& t : s)
                if (t.traeger == c)
                    darauf.push_back(t);
            ASSERT_EQ(darauf.size(), 2u);
            std::sort(darauf.begin(), darauf.end(),
                      [](const holzStueck& a, const holzStueck& b) { return a.basisY < b.basisY; });
            m.behalten(darauf[1], 2);
            m.behalten(darauf[0], 8);
            neu.emplace_back(darauf[0].ast, darauf[1].ast);
            seiten.push_back(darauf[1].stelle);
        }
        // Each new cane goes to the side of the trunk its spur stands on.
        const bool neuLinks = paare == 1 ? neu[0].first->knotenX[5] < neu[0].first->knotenX[0]
                              : seiten[0] != seite::mitte ? seiten[0] == seite::links
                                                          : seiten[1] == seite::rechts;
        m.anlegen(neu[0].first, neuLinks);
        if (paare == 2)
            m.anlegen(neu[1].first, !neuLinks);
        pruefen(4);
    }
}

TEST(vorschlag, setsRightAVinePrunedBadly)
{
    for (const erziehung system :
         {erziehung::guyotSimple, erziehung::guyotDouble, erziehung::royat, erziehung::gobelet}) {
        SCOPED_TRACE(regelFuer(system).name);
        skriptLauf lauf(697, 466);
        skript(lauf, std::string(drahtSkript) + "system " + regelFuer(system).kennung +
                         "\ngrow 9\npropose-apply\ngrow 12\npropose-apply\ngrow 12\n");
        // The third winter pruned as a beginner would: every shoot kept, each cut to 12 eyes,
        // none bent. Wood left over the proposal can still take; wood cut away it cannot bring
        // back, and the check would rightly still find it missing.
        const std::vector<holzStueck> s = schnittLesen(lauf.zustand).stuecke;
        ASSERT_GE(s.size(), 3u);
        for (const holzStueck& h : s) {
            if (h.augen > 12) {
                EXPECT_EQ(
                    lauf.zustand.schneidenAm(const_cast<zweig&>(*h.ast), h.ast->augenKnoten[12]),
                    "");
            }
        }
        const pruefung schlecht = schnittPruefen(schnittLesen(lauf.zustand), regelFuer(system));
        EXPECT_FALSE(schlecht.passt());
        skript(lauf, "propose-apply\n");
        const pruefung p = schnittPruefen(schnittLesen(lauf.zustand), regelFuer(system));
        EXPECT_TRUE(p.passt()) << auflisten(p);
    }
}
