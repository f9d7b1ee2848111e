#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "bilan/bilanz.h"
#include "bilan/vorschlag.h"
#include "model/speicherGrenze.h"
#include "model/zweigSpeicher.h"
#include "season/saison.h"
#include "skript/skript.h"
#include "testHilfen.h"

using namespace taille;
namespace fs = std::filesystem;

namespace {

using testHilfen::dateiLesen;

// A vine as the window starts it, then n presses of "pousser".
void gewachsen(fensterZustand& f, int n)
{
    f.formCreate(697, 466);
    f.bildZeichnen();
    for (int k = 0; k < n; ++k)
        ASSERT_EQ(f.wachsenClick(), "");
}

// A scratch folder of the test's own, removed with it.
struct testOrdner {
    fs::path pfad = testHilfen::neuerOrdner("bilan");
    testOrdner() { EXPECT_FALSE(pfad.empty()); }
    ~testOrdner()
    {
        std::error_code fehler;
        fs::remove_all(pfad, fehler);
    }
    testOrdner(const testOrdner&) = delete;
    testOrdner& operator=(const testOrdner&) = delete;
};

// Runs the script with its files in the folder; the messages of refused lines come back.
std::string laufen(skriptLauf& lauf, const fs::path& ordner, const std::string& skript)
{
    const fs::path alt = fs::current_path();
    fs::current_path(ordner);
    std::istringstream ein(skript);
    std::ostringstream meldungen;
    const int status = skriptAbarbeiten(ein, lauf, meldungen);
    fs::current_path(alt);
    EXPECT_NE(status, 2) << meldungen.str();
    return meldungen.str();
}

std::map<std::string, std::vector<std::string>> berichtLesen(const std::string& text)
{
    std::map<std::string, std::vector<std::string>> felder;
    std::istringstream ein(text);
    std::string zeile;
    while (std::getline(ein, zeile)) {
        const auto trenner = zeile.find(": ");
        if (trenner != std::string::npos)
            felder[zeile.substr(0, trenner)].push_back(zeile.substr(trenner + 2));
    }
    return felder;
}

long long feldZahl(const std::map<std::string, std::vector<std::string>>& felder,
                   const std::string& name)
{
    const auto gefunden = felder.find(name);
    if (gefunden == felder.end() || gefunden->second.empty()) {
        ADD_FAILURE() << "no field " << name;
        return -1;
    }
    return std::stoll(gefunden->second.front());
}

// What a trace shows, counted from its lines alone: a leaf is the only polygon of the
// picture, a cluster nine ellipses in a cluster colour.
struct protokollZaehlung {
    long long blaetter = 0;
    long long beeren = 0;
    double beerenBreite = 0.0; // the first berry of every cluster, in pixels
};

protokollZaehlung protokollZaehlen(const std::string& protokoll)
{
    protokollZaehlung z;
    std::istringstream ein(protokoll);
    std::string zeile;
    long long beere = 0;
    while (std::getline(ein, zeile)) {
        if (zeile.rfind("polygon ", 0) == 0)
            ++z.blaetter;
        if (zeile.rfind("ellipse ", 0) == 0 && (zeile.find("brush=1362000") != std::string::npos ||
                                                zeile.find("brush=9840680") != std::string::npos)) {
            if (beere++ % 9 == 0) {
                std::istringstream w(zeile.substr(8));
                long long links = 0, oben = 0, rechts = 0;
                w >> links >> oben >> rechts;
                z.beerenBreite += static_cast<double>(rechts - links);
            }
            ++z.beeren;
        }
    }
    return z;
}

// The branches of a vine file: a header, then one record of 264 bytes per branch.
long long zweigeInDatei(const std::string& kav)
{
    return static_cast<long long>(kav.size() / 264) - 1;
}

// Branches aged 0 in a vine file: the shoots of the bud break just done.
long long neueInDatei(const std::string& kav)
{
    long long anzahl = 0;
    for (std::size_t satz = 264; satz + 264 <= kav.size(); satz += 264) {
        std::uint32_t alter = 0;
        for (int k = 0; k < 4; ++k)
            alter |= static_cast<std::uint32_t>(static_cast<unsigned char>(kav[satz + 88 + k]))
                     << (8 * k);
        if (alter == 0)
            ++anzahl;
    }
    return anzahl;
}

struct vigne {
    const char* name;
    const char* skript;
    bool gross; // its look ahead is done once only
};

// Named in the test's output by its case, not by its bytes.
void PrintTo(const vigne& fall, std::ostream* os)
{
    *os << fall.name;
}

// Young, pruned, bent, with a moved wire and view, and never pruned for four years.
const vigne vignes[] = {
    {"youngStock", "", false},
    {"fourSteps", "grow 4\n", false},
    {"thirdShootCut", "grow 12\ncut-tool\npress 296 318\n", false},
    {"prunedInWinter", "grow 21\ncut-tool\npress 296 318\npress 290 300\n", false},
    {"bentShoot", "grow 14\nbend-tool\npress 296 318\nmove 250 300\nrelease 250 300\n", false},
    {"wireAndView",
     "bend-tool\npress 10 4\nmove 10 100\nrelease 10 100\ngrow 16\nzoom out\npan left\n", false},
    {"unprunedFiveYears", "grow 48\n", true},
};

struct vorschauFixture : ::testing::TestWithParam<vigne> {};

} // namespace

// Three runs of the same lesson: with the look ahead and its report along the way, with 12
// presses of "pousser" in its place, and without either.
TEST_P(vorschauFixture, lookAheadIsTheVineTwelvePressesLaterAndLeavesTheVineAsItWas)
{
    const vigne& v = GetParam();
    const testOrdner scratch;
    const fs::path& ordner = scratch.pfad;
    const std::string weiter = "save f1.kav\ngrow 3\ncut-tool\npress 300 300\ngrow 2\nsave f2.kav\n"
                               "trace rest.trace\n";

    skriptLauf mit(startClientBreite, startClientHoehe);
    laufen(mit, ordner,
           std::string(v.skript) + "preview-trace vorschau.trace\n" +
               (v.gross ? "" : "report bilan.txt\npreview-png vorschau.png\n"));
    const std::uint64_t gezogen = mit.zustand.rebe.zufallsFolge.gezogen;
    fs::create_directories(ordner / "mit");
    laufen(mit, ordner / "mit", weiter);

    skriptLauf gewachsen(startClientBreite, startClientHoehe);
    laufen(gewachsen, ordner, std::string(v.skript) + "grow 12\ntrace gewachsen.trace\n");
    const std::string vorschau = dateiLesen(ordner / "vorschau.trace");
    ASSERT_FALSE(vorschau.empty());
    EXPECT_TRUE(vorschau == dateiLesen(ordner / "gewachsen.trace"));

    skriptLauf ohne(startClientBreite, startClientHoehe);
    laufen(ohne, ordner, v.skript);
    EXPECT_EQ(gezogen, ohne.zustand.rebe.zufallsFolge.gezogen);
    fs::create_directories(ordner / "ohne");
    laufen(ohne, ordner / "ohne", weiter);
    for (const char* datei : {"f1.kav", "f2.kav", "rest.trace"}) {
        const std::string a = dateiLesen(ordner / "mit" / datei);
        EXPECT_FALSE(a.empty()) << datei;
        EXPECT_TRUE(a == dateiLesen(ordner / "ohne" / datei)) << datei;
    }
    if (!v.gross) {
        EXPECT_TRUE(fs::file_size(ordner / "vorschau.png") > 0);
    }
}

INSTANTIATE_TEST_SUITE_P(vignes, vorschauFixture, ::testing::ValuesIn(vignes),
                         [](const auto& fall) { return std::string(fall.param.name); });

namespace {

struct zaehlFall {
    const char* name;
    const char* skript;
};

// Named in the test's output by its case, not by its bytes.
void PrintTo(const zaehlFall& fall, std::ostream* os)
{
    *os << fall.name;
}

// Summer with green clusters, the harvest, autumn, winter, a cut vine, a zoomed view.
const zaehlFall zaehlFaelle[] = {
    {"startUp", ""},
    {"firstSummer", "grow 3\n"},
    {"secondSummer", "grow 16\n"},
    {"secondHarvest", "grow 17\n"},
    {"secondAutumn", "grow 19\n"},
    {"secondWinter", "grow 21\n"},
    {"thirdSummerCut", "grow 29\ncut-tool\npress 296 318\npress 330 250\n"},
    {"thirdHarvestZoomed", "grow 29\nzoom in\nzoom in\npan up\n"},
};

struct zaehlFixture : ::testing::TestWithParam<zaehlFall> {};

} // namespace

TEST_P(zaehlFixture, reportCountsWhatTheTraceAndTheFileShow)
{
    const testOrdner scratch;
    const fs::path& ordner = scratch.pfad;
    skriptLauf lauf(startClientBreite, startClientHoehe);
    laufen(lauf, ordner,
           std::string(GetParam().skript) + "trace a.trace\nsave a.kav\nreport a.txt\n");
    const auto felder = berichtLesen(dateiLesen(ordner / "a.txt"));
    const protokollZaehlung jetzt = protokollZaehlen(dateiLesen(ordner / "a.trace"));
    EXPECT_EQ(feldZahl(felder, "blaetter"), jetzt.blaetter);
    EXPECT_EQ(feldZahl(felder, "trauben") * 9, jetzt.beeren);
    EXPECT_EQ(feldZahl(felder, "zweige"), zweigeInDatei(dateiLesen(ordner / "a.kav")));
    EXPECT_EQ(feldZahl(felder, "monat"), lauf.zustand.rebe.monat);

    // The next bud break and the next harvest, grown in runs of their own.
    const int monat = lauf.zustand.rebe.monat;
    const int bisAustrieb = (4 - monat + 12) % 12 + 1;
    const int bisErnte = (9 - monat + 12) % 12 + 1;
    skriptLauf austrieb(startClientBreite, startClientHoehe);
    laufen(austrieb, ordner,
           std::string(GetParam().skript) + "grow " + std::to_string(bisAustrieb) +
               "\nsave b.kav\n");
    EXPECT_EQ(austrieb.zustand.rebe.monat, 5);
    EXPECT_EQ(feldZahl(felder, "austrieb"), neueInDatei(dateiLesen(ordner / "b.kav")));

    // Zoomed far in, a berry's width in pixels tells its size to a thousandth.
    skriptLauf ernte(startClientBreite, startClientHoehe);
    std::string zoom;
    for (int k = 0; k < 37; ++k)
        zoom += "zoom in\n";
    laufen(ernte, ordner,
           std::string(GetParam().skript) + "grow " + std::to_string(bisErnte) +
               "\ntrace c.trace\n" + zoom + "trace d.trace\n");
    EXPECT_EQ(ernte.zustand.rebe.monat, 10);
    const protokollZaehlung reif = protokollZaehlen(dateiLesen(ordner / "c.trace"));
    EXPECT_EQ(feldZahl(felder, "ernte_trauben") * 9, reif.beeren);
    const protokollZaehlung nah = protokollZaehlen(dateiLesen(ordner / "d.trace"));
    ASSERT_EQ(nah.beeren, reif.beeren);
    const double groesse = std::stod(felder.at("ernte_groesse").front());
    const double trauben = static_cast<double>(reif.beeren / 9);
    EXPECT_NEAR(groesse, nah.beerenBreite / ernte.zustand.ansicht.massstab,
                0.005 + trauben / ernte.zustand.ansicht.massstab);
}

INSTANTIATE_TEST_SUITE_P(faelle, zaehlFixture, ::testing::ValuesIn(zaehlFaelle),
                         [](const auto& fall) { return std::string(fall.param.name); });

TEST(bilanz, firstYearsOfTheWorkedExample)
{
    // Figures of the worked example of the season step: 3 shoots a year on, 48 the year after.
    fensterZustand f;
    gewachsen(f, 0);
    bilanz b = bilanzZiehen(f, regelFuer(erziehung::guyotSimple));
    EXPECT_EQ(b.annee, 1);
    EXPECT_EQ(b.monat, 5);
    EXPECT_EQ(b.bild.zweige, 1);
    EXPECT_EQ(b.bild.blaetter, 1);
    EXPECT_FALSE(b.schnitt.winter);

    chronik c;
    std::vector<std::optional<austriebZahl>> austriebe;
    for (int k = 0; k < 24; ++k) {
        c.vorSchritt(f);
        ASSERT_EQ(f.wachsenClick(), "");
        c.nachSchritt(f);
        austriebe.push_back(austriebImSchritt(f));
        if (k == 10) {
            EXPECT_EQ(f.rebe.monat, 4);
            EXPECT_EQ(bilanzZiehen(f, regelFuer(erziehung::guyotSimple)).annee, 1);
        }
        if (k == 11) {
            EXPECT_EQ(bilanzZiehen(f, regelFuer(erziehung::guyotSimple)).annee, 2);
        }
    }
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(austriebe[k].has_value(), k == 11 || k == 23);
    }
    EXPECT_EQ(austriebe[11]->triebe, 3);
    EXPECT_FALSE(austriebe[11]->ersteRute);
    EXPECT_EQ(austriebe[23]->triebe, 48);
    // A year from April to March: its harvest, then the pruning and the bud break that end it. The
    // first harvest has nothing; the stock's three upper buds kept give three shoots, whose six
    // clusters are the second harvest.
    EXPECT_EQ(c.csv(), "annee,grappes,pousses,yeux\n1,0,3,3\n2,6,48,48\n");
}

// The report names the month as the status bar does, and its year with it: the winter from
// December to March closes the vine's year that began in April, and is the time of pruning.
TEST(bilanz, reportNamesTheMonthAndKeepsTheYearOverTheWinter)
{
    struct fall {
        int schritte; // presses of "pousser" since planting
        const char* mois;
        const char* annee;
        const char* hiver;
    };
    const fall faelle[] = {
        {0, "avril", "1", "non"},    {6, "octobre", "1", "non"},
        {7, "novembre", "1", "non"}, {8, "d\303\251cembre", "1", "oui"},
        {9, "janvier", "1", "oui"},  {11, "mars", "1", "oui"},
        {12, "avril", "2", "non"},   {20, "d\303\251cembre", "2", "oui"},
    };
    fensterZustand f;
    gewachsen(f, 0);
    int gewachseneSchritte = 0;
    for (const fall& c : faelle) {
        SCOPED_TRACE(c.schritte);
        for (; gewachseneSchritte < c.schritte; ++gewachseneSchritte)
            ASSERT_EQ(f.wachsenClick(), "");
        const auto felder =
            berichtLesen(berichtZeilen(bilanzZiehen(f, regelFuer(erziehung::guyotSimple))));
        EXPECT_EQ(felder.at("mois"), std::vector<std::string>{c.mois});
        EXPECT_EQ(felder.at("annee"), std::vector<std::string>{c.annee});
        EXPECT_EQ(felder.at("hiver"), std::vector<std::string>{c.hiver});
        if (felder.at("hiver").front() == "non") {
            EXPECT_EQ(vorschlagMachen(f, regelFuer(erziehung::guyotSimple)).hinweis,
                      "la taille se propose en hiver, de d\303\251cembre \303\240 mars, avant le "
                      "d\303\251bourrement");
        }
    }
}

TEST(bilanz, horizonsCountTheStepsFromEveryMonth)
{
    for (int monat = 1; monat <= 12; ++monat) {
        SCOPED_TRACE(monat);
        const int fruehling = horizontSchritte(horizont::fruehling, monat);
        const int ernte = horizontSchritte(horizont::ernte, monat);
        EXPECT_GE(fruehling, 1);
        EXPECT_LE(fruehling, 12);
        EXPECT_EQ((monat - 1 + fruehling - 1) % 12 + 1, 4); // the last step is done with monat 4
        EXPECT_GE(ernte, 1);
        EXPECT_LE(ernte, 12);
        EXPECT_EQ((monat - 1 + ernte) % 12 + 1, 10);
        EXPECT_EQ(horizontSchritte(horizont::einJahr, monat), 12);
        EXPECT_EQ(horizontSchritte(horizont::zweiJahre, monat), 24);
    }
    EXPECT_EQ(horizontSchritte(horizont::fruehling, 4), 1);
    EXPECT_EQ(horizontSchritte(horizont::ernte, 10), 12);
}

TEST(bilanz, firstCaneIsCountedApart)
{
    // Every shoot of the stock cut back to its first node after the first bud break: the stock
    // is found dead and gets a first cane at the next one.
    fensterZustand f;
    gewachsen(f, 12);
    f.schneidenClick();
    for (int i = 0; i < augenFelderMax; ++i) {
        if (!f.rebe.stock->triebe[i])
            continue;
        const zweig& t = *f.rebe.stock->triebe[i];
        f.paintBox1MouseDown(f.bildschirmX(t.knotenX[1]), f.bildschirmY(t.knotenY[1]));
        f.paintBox1MouseUp(f.bildschirmX(t.knotenX[1]), f.bildschirmY(t.knotenY[1]));
    }
    for (int i = 0; i < augenFelderMax; ++i) {
        if (f.rebe.stock->triebe[i]) {
            EXPECT_EQ(f.rebe.stock->triebe[i]->laenge, 1);
        }
    }
    vorschauLauf lauf(f.klonen());
    for (int k = 0; k < 12; ++k)
        ASSERT_EQ(lauf.schritt(), "");
    ASSERT_TRUE(lauf.austrieb);
    EXPECT_TRUE(lauf.austrieb->ersteRute);
    EXPECT_EQ(lauf.austrieb->triebe, 0);
    const zweig* rute = lauf.zustand().rebe.stock->triebe[0].get();
    ASSERT_NE(rute, nullptr);
    EXPECT_EQ(rute->generation, 0);
}

TEST(bilanz, lookAheadGrowsBesideAVineThatChanges)
{
    // The copy grows on a thread of its own while the vine is grown and cut, as in the window.
    fensterZustand f;
    gewachsen(f, 36);
    fensterZustand allein;
    gewachsen(allein, 36);

    std::unique_ptr<fensterZustand> kopie = f.klonen();
    std::string meldung;
    long long austrieb = -1;
    {
        const zweigSpeicherGeteilt geteilt;
        std::thread neben([&] {
            vorschauLauf lauf(std::move(kopie));
            for (int k = 0; k < 12 && meldung.empty(); ++k)
                meldung = lauf.schritt();
            austrieb = lauf.austrieb ? lauf.austrieb->triebe : -1;
        });
        for (int k = 0; k < 14; ++k) {
            ASSERT_EQ(f.wachsenClick(), "");
            f.schneidenClick();
            f.paintBox1MouseDown(300, 200 + k);
            f.paintBox1MouseUp(300, 200 + k);
            f.rueckClick();
        }
        neben.join();
    }
    EXPECT_EQ(meldung, "");
    vorschauLauf einzeln(allein.klonen());
    for (int k = 0; k < 12; ++k)
        ASSERT_EQ(einzeln.schritt(), "");
    ASSERT_TRUE(einzeln.austrieb);
    EXPECT_EQ(austrieb, einzeln.austrieb->triebe);
}

TEST(bilanz, lookAheadThatWouldNotFitIsRefused)
{
    const testOrdner scratch;
    const fs::path& ordner = scratch.pfad;
    skriptLauf lauf(startClientBreite, startClientHoehe);
    laufen(lauf, ordner, "grow 36\n");
    const std::uint64_t gezogen = lauf.zustand.rebe.zufallsFolge.gezogen;
    const long long zweige = lauf.zustand.rebe.stock->zweigAnzahl();
    // Room for the vine and its copy, not for the copy's bud break.
    lauf.zustand.speicherGrenze =
        static_cast<std::uint64_t>(2 * zweige + 10) * (sizeof(zweig) + 64);
    const std::string meldungen = laufen(lauf, ordner, "preview-trace v.trace\nreport r.txt\n");
    EXPECT_NE(meldungen.find("La suite ne peut pas"), std::string::npos) << meldungen;
    EXPECT_NE(meldungen.find("trop grande"), std::string::npos) << meldungen;
    EXPECT_FALSE(fs::exists(ordner / "v.trace"));
    const auto felder = berichtLesen(dateiLesen(ordner / "r.txt"));
    EXPECT_EQ(felder.count("austrieb"), 0u);
    EXPECT_EQ(felder.count("ernte_trauben"), 0u);
    ASSERT_EQ(felder.count("vorschau"), 1u);
    EXPECT_EQ(feldZahl(felder, "zweige"), zweige);
    EXPECT_EQ(lauf.zustand.rebe.zufallsFolge.gezogen, gezogen);
    EXPECT_EQ(lauf.zustand.rebe.stock->zweigAnzahl(), zweige);
}

// A look ahead whose bud break the memory guard is sure to refuse is refused before the vine is
// copied: no branch is made. What it refuses up front, the bud break step of its copy refuses
// too, whatever the guard's limit, for vines of one to four years from every month.
TEST(bilanz, aLookAheadIsRefusedUpFrontOnlyWhereItsBudBreakWouldBeRefused)
{
    int vorab = 0;
    for (const int jahre : {1, 2, 4}) {
        fensterZustand f;
        gewachsen(f, 12 * jahre - 3);
        for (int monat = 0; monat < 12; ++monat, f.wachsenClick()) {
            SCOPED_TRACE(testing::Message() << jahre << " years, month " << f.rebe.monat);
            std::unique_ptr<fensterZustand> kopie = f.klonen();
            const int bis = horizontSchritte(horizont::fruehling, f.rebe.monat);
            for (int k = 1; k < bis; ++k)
                ASSERT_EQ(kopie->wachsenClick(), "");
            ASSERT_EQ(kopie->rebe.monat, 4);
            const auto zweige = static_cast<std::uint64_t>(f.rebe.stock->zweigAnzahl());
            for (std::uint64_t plaetze = zweige; plaetze < 60 * zweige;
                 plaetze += plaetze / 8 + 1) {
                const std::uint64_t grenze = plaetze * bytesJeZweig;
                const bool abgelehnt = !austriebVorausAbgelehnt(f.rebe, bis, grenze).empty();
                if (abgelehnt) {
                    ++vorab;
                    EXPECT_NE(schrittAbgelehnt(kopie->rebe, grenze), "") << plaetze;
                }
                // Not before the bud break is on the way.
                EXPECT_EQ(austriebVorausAbgelehnt(f.rebe, bis - 1, grenze), "");
            }
        }
    }
    EXPECT_GT(vorab, 100);

    // In December, with room for the vine and its copy but not for the coming bud break.
    fensterZustand f;
    gewachsen(f, 36 + 8);
    ASSERT_EQ(f.rebe.monat, 1);
    f.speicherGrenze = static_cast<std::uint64_t>(3 * f.rebe.stock->zweigAnzahl()) * bytesJeZweig;
    const std::uint64_t vorher = zweigSpeicherStand::jetzt().zweige;
    std::string meldung;
    EXPECT_FALSE(vorschauBeginnen(f, 12, meldung));
    EXPECT_NE(meldung.find("trop grande"), std::string::npos) << meldung;
    EXPECT_EQ(zweigSpeicherStand::jetzt().zweige, vorher);
    // From May, when the summer decides, the copy grows until the vine tells, then stops.
    fensterZustand mai;
    gewachsen(mai, 36);
    mai.speicherGrenze = f.speicherGrenze;
    const std::unique_ptr<vorschauLauf> lauf = vorschauBeginnen(mai, 12, meldung);
    ASSERT_TRUE(lauf);
    vorschauAuftrag auftrag;
    auftrag.ziel = 12;
    EXPECT_TRUE(lauf->wachsenBis(auftrag));
    EXPECT_LT(lauf->schritte(), 11);
    EXPECT_NE(lauf->fund(12).meldung.find("trop grande"), std::string::npos);
    EXPECT_FALSE(lauf->fund(12).austrieb);
}

TEST(bilanz, horizonAndSystemOfTheBatchDriver)
{
    const testOrdner scratch;
    const fs::path& ordner = scratch.pfad;
    // From June, the next spring is 10 presses away and the next harvest 3.
    for (const auto& [wort, schritte] : std::vector<std::pair<std::string, int>>{
             {"spring", 10}, {"harvest", 3}, {"two-years", 24}}) {
        SCOPED_TRACE(wort);
        skriptLauf vorschau(startClientBreite, startClientHoehe);
        laufen(vorschau, ordner, "grow 14\nhorizon " + wort + "\npreview-trace v.trace\n");
        skriptLauf gewachsen(startClientBreite, startClientHoehe);
        laufen(gewachsen, ordner, "grow " + std::to_string(14 + schritte) + "\ntrace g.trace\n");
        EXPECT_TRUE(dateiLesen(ordner / "v.trace") == dateiLesen(ordner / "g.trace"));
    }
    skriptLauf lauf(startClientBreite, startClientHoehe);
    laufen(lauf, ordner, "grow 21\nsystem gobelet\nreport r.txt\n");
    const auto felder = berichtLesen(dateiLesen(ordner / "r.txt"));
    EXPECT_EQ(felder.at("systeme").front(), "gobelet");
    EXPECT_EQ(felder.at("controle").front(), "non conforme");
    // Three uncut shoots: one line says the vine was not pruned, none judges them one by one.
    ASSERT_EQ(felder.at("piece").size(), 1u);
    EXPECT_EQ(felder.at("piece").front(), "3 sarments non taill\xC3\xA9s (48 yeux)");
    ASSERT_EQ(felder.at("controle_ecart").size(), 1u);
    EXPECT_EQ(felder.count("controle_ok"), 0u);

    for (const char* falsch : {"system guyot", "horizon autumn", "report", "preview-png a b"}) {
        SCOPED_TRACE(falsch);
        EXPECT_FALSE(zeileLesen(falsch).fehler.empty());
        EXPECT_FALSE(zeileLesen(falsch).aktion);
    }
    std::ostringstream hilfe;
    std::istringstream nichts;
    std::ostringstream meldungen;
    EXPECT_EQ(batchProgramm({"--help"}, nichts, hilfe, meldungen), 0);
    for (const char* wort : {"preview-trace FILE", "preview-png FILE", "report FILE", "system ",
                             "horizon ", "ernte_groesse", "controle_ecart", "propose FILE",
                             "propose-apply", "rules KEY VALUE", "apply-pruning PLAN", "formation"})
        EXPECT_NE(hilfe.str().find(wort), std::string::npos) << wort;
    // Every figure of the rule table is named where rules is explained.
    for (const std::string& schluessel : regelTafel::schluessel())
        EXPECT_NE(hilfe.str().find(" " + schluessel), std::string::npos) << schluessel;
}
