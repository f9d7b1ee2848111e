#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <malloc.h>
#include <random>
#include <sstream>
#include <tuple>

#include "app/bedienung.h"
#include "app/befehlAnwenden.h"
#include "app/befehlsTafel.h"
#include "app/sitzung.h"
#include "app/verlaufPacken.h"
#include "app/zustandsTeile.h"
#include "draw/protokollLeinwand.h"
#include "model/zweigSpeicher.h"
#include "skript/skript.h"

using namespace taille;
namespace fs = std::filesystem;

namespace {

fs::path ordner()
{
    static const struct prozessOrdner {
        fs::path pfad =
            fs::temp_directory_path() / ("taille-sitzung-tests-" + std::to_string(getpid()));
        prozessOrdner() { fs::create_directories(pfad); }
        ~prozessOrdner()
        {
            std::error_code fehler;
            fs::remove_all(pfad, fehler);
        }
    } wurzel;
    return wurzel.pfad;
}

std::string dateiLesen(const fs::path& pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    return inhalt.str();
}

// The plain program: the commands straight to the window's state, as the window did before
// it had a history. Expected results come from here.
void schlicht(fensterZustand& f, const befehl& b)
{
    switch (b.art) {
    case befehlArt::wachsen:
        f.wachsenClick();
        break;
    case befehlArt::schneiden:
        f.schneidenClick();
        break;
    case befehlArt::biegen:
        f.biegenClick();
        break;
    case befehlArt::druecken:
        f.paintBox1MouseDown(b.a, b.b);
        break;
    case befehlArt::bewegen:
        f.paintBox1MouseMove(b.a, b.b);
        break;
    case befehlArt::loslassen:
        f.paintBox1MouseUp(b.a, b.b);
        break;
    case befehlArt::rueck:
        if (f.rueckAktiv())
            f.rueckClick();
        break;
    case befehlArt::neu:
        f.neuClick();
        break;
    case befehlArt::hoch:
        f.hochClick();
        break;
    case befehlArt::links:
        f.linksClick();
        break;
    case befehlArt::gross:
        f.grossClick();
        break;
    case befehlArt::klein:
        f.kleinClick();
        break;
    case befehlArt::einpassen:
        ansichtEinpassen(f);
        break;
    case befehlArt::groesse:
        f.formResize(b.a, b.b);
        f.paintBox1Paint();
        break;
    case befehlArt::speichern:
        f.speichern(b.datei);
        break;
    case befehlArt::laden:
        f.laden(b.datei);
        break;
    default:
        FAIL() << "the lessons here use no other command";
    }
}

// A state as the program starts, with the paint the window gets when it is shown.
std::unique_ptr<fensterZustand> programmStart()
{
    auto f = std::make_unique<fensterZustand>();
    f->formCreate(startClientBreite, startClientHoehe);
    f->paintBox1Paint();
    return f;
}

std::unique_ptr<fensterZustand> schlichterLauf(const std::vector<befehl>& befehle, std::size_t n)
{
    auto f = programmStart();
    for (std::size_t k = 0; k < n; ++k)
        schlicht(*f, befehle[k]);
    return f;
}

// A lesson of random actions, made by running the plain program alongside to aim at nodes.
struct zufallsLektion {
    std::vector<befehl> befehle;
    std::vector<std::size_t> anfang; // per action: its first command
    std::vector<std::size_t> ende;   // per action: one past its last command
};

std::vector<punkt> knotenPunkte(const fensterZustand& f)
{
    std::vector<punkt> punkte;
    const auto sammeln = [&](const auto& selbst, const zweig& z) -> void {
        for (int i = 1; i < std::min(z.laenge, knotenFelder); ++i) {
            const punkt p{f.bildschirmX(z.knotenX[i]), f.bildschirmY(z.knotenY[i])};
            if (p.x >= 20 && p.x < f.paintBoxBreite() && p.y >= 0 && p.y < f.paintBoxHoehe())
                punkte.push_back(p);
        }
        for (const auto& trieb : z.triebe)
            if (trieb)
                selbst(selbst, *trieb);
    };
    sammeln(sammeln, *f.rebe.stock);
    return punkte;
}

zufallsLektion lektionErfinden(unsigned saat, int aktionen, const std::string& vigneDatei)
{
    std::mt19937 wuerfel(saat);
    const auto zahl = [&wuerfel](int von, int bis) {
        return std::uniform_int_distribution<int>(von, bis)(wuerfel);
    };
    zufallsLektion l;
    auto f = programmStart();
    const auto tun = [&](befehl b) {
        schlicht(*f, b);
        l.befehle.push_back(std::move(b));
    };
    const auto speicherPfad = (ordner() / ("zwischen-" + std::to_string(saat) + ".kav")).string();
    while (static_cast<int>(l.anfang.size()) < aktionen) {
        // Now and then something that is no step of its own.
        switch (zahl(0, 9)) {
        case 0:
            tun(befehlMit(zahl(0, 1) ? befehlArt::hoch : befehlArt::links));
            break;
        case 1:
            tun(befehlMit(zahl(0, 2) == 0   ? befehlArt::einpassen
                          : zahl(0, 1) == 0 ? befehlArt::gross
                                            : befehlArt::klein));
            break;
        case 2:
            tun(befehlMit(befehlArt::groesse, zahl(500, 900), zahl(350, 700)));
            break;
        case 3: {
            befehl b = befehlMit(befehlArt::speichern);
            b.datei = speicherPfad;
            tun(b);
            break;
        }
        default:
            break;
        }
        const std::vector<punkt> knoten = knotenPunkte(*f);
        const auto knotenWahl = [&] {
            return knoten[zahl(0, static_cast<int>(knoten.size()) - 1)];
        };
        const int art = zahl(0, 19);
        const std::size_t vorher = l.befehle.size();
        std::size_t beginn = 0;
        if (art < 9) {
            beginn = l.befehle.size();
            tun(befehlMit(befehlArt::wachsen, 1));
        } else if (art < 12 && !knoten.empty()) {
            if (f->werkzeug.modus != werkzeugModus::schneiden)
                tun(befehlMit(befehlArt::schneiden));
            for (int k = zahl(0, 2); k > 0; --k) {
                const punkt p = knotenWahl();
                tun(befehlMit(befehlArt::bewegen, p.x + zahl(-3, 3), p.y + zahl(-3, 3)));
            }
            const punkt p = knotenWahl();
            beginn = l.befehle.size();
            tun(befehlMit(befehlArt::druecken, p.x, p.y));
        } else if (art < 16 && !knoten.empty()) {
            if (f->werkzeug.modus != werkzeugModus::biegen)
                tun(befehlMit(befehlArt::biegen));
            const bool draht = art == 15;
            const punkt p = draht ? punkt{zahl(0, 19), zahl(0, f->paintBoxHoehe())} : knotenWahl();
            beginn = l.befehle.size();
            tun(befehlMit(befehlArt::druecken, p.x, p.y));
            punkt q = p;
            for (int k = zahl(1, 3); k > 0; --k) {
                q = {p.x + zahl(-40, 40), p.y + zahl(-40, 40)};
                tun(befehlMit(befehlArt::bewegen, q.x, q.y));
            }
            tun(befehlMit(befehlArt::loslassen, q.x, q.y));
        } else if (art == 16) {
            beginn = l.befehle.size();
            tun(befehlMit(befehlArt::neu));
        } else if (art == 17) {
            befehl b = befehlMit(befehlArt::laden);
            b.datei = vigneDatei;
            beginn = l.befehle.size();
            tun(b);
        } else if (art == 18 && f->rueckAktiv()) {
            beginn = l.befehle.size();
            tun(befehlMit(befehlArt::rueck));
        }
        if (l.befehle.size() > vorher && beginn >= vorher &&
            l.befehle[beginn].art != befehlArt::bewegen &&
            (l.befehle[beginn].art != befehlArt::schneiden &&
             l.befehle[beginn].art != befehlArt::biegen)) {
            l.anfang.push_back(beginn);
            l.ende.push_back(l.befehle.size());
        }
    }
    return l;
}

std::string kavBytes(fensterZustand& f)
{
    const fs::path pfad = ordner() / "vergleich.kav";
    EXPECT_EQ(f.speichern(pfad.string()), "");
    return dateiLesen(pfad);
}

std::string bild(fensterZustand& f)
{
    protokollLeinwand leinwand;
    f.setzeLeinwand(&leinwand);
    f.bildZeichnen();
    f.setzeLeinwand(nullptr);
    return leinwand.text;
}

// Everything a later step or a file depends on, the view taken from the expected state.
void gleichBisAufAnsicht(const fensterZustand& ist, const fensterZustand& soll,
                         const std::string& wo)
{
    SCOPED_TRACE(wo);
    auto i = ist.klonen();
    auto s = soll.klonen();
    zustandsTeile::ansichtSetzen(*i, zustandsTeile::ansicht(*s));
    EXPECT_EQ(i->rebe.zufallsFolge.gezogen, s->rebe.zufallsFolge.gezogen);
    EXPECT_EQ(i->rebe.zufallsFolge.seed, s->rebe.zufallsFolge.seed);
    EXPECT_EQ(i->rueckAktiv(), s->rueckAktiv());
    EXPECT_EQ(i->rebe.trefferKnoten, s->rebe.trefferKnoten);
    EXPECT_EQ(i->werkzeug.zug.klickX, s->werkzeug.zug.klickX);
    EXPECT_EQ(i->werkzeug.zug.klickY, s->werkzeug.zug.klickY);
    EXPECT_TRUE(kavBytes(*i) == kavBytes(*s)) << "vine file bytes differ";
    EXPECT_TRUE(bild(*i) == bild(*s)) << "pictures differ";
    // The undo copy and what "  retour  " then draws from the random sequence.
    i->rueckClick();
    s->rueckClick();
    EXPECT_TRUE(kavBytes(*i) == kavBytes(*s)) << "undo copies differ";
    EXPECT_EQ(i->rebe.zufallsFolge.seed, s->rebe.zufallsFolge.seed);
}

fs::path vigneVorbereiten()
{
    const fs::path pfad = ordner() / "vigne.kav";
    if (!fs::exists(pfad)) {
        auto f = programmStart();
        for (int k = 0; k < 15; ++k)
            f->wachsenClick();
        f->draht = {-20.0, 10.0, 30.0};
        EXPECT_EQ(f->speichern(pfad.string()), "");
    }
    return pfad;
}

struct lektionFall {
    unsigned saat;
    int aktionen;
    std::size_t grenze; // 0: the default bound
};

std::string fallName(const lektionFall& fall)
{
    std::string name =
        "seed" + std::to_string(fall.saat) + "With" + std::to_string(fall.aktionen) + "Actions";
    if (fall.grenze != 0)
        name += "Bound" + std::to_string(fall.grenze);
    return name;
}

void PrintTo(const lektionFall& fall, std::ostream* os)
{
    *os << fallName(fall);
}

class zufallsLektionen : public ::testing::TestWithParam<lektionFall> {};

TEST_P(zufallsLektionen, undoRedoAndReplayMatchPlainRuns)
{
    const lektionFall fall = GetParam();
    const zufallsLektion l = lektionErfinden(fall.saat, fall.aktionen, vigneVorbereiten().string());
    const std::size_t n = l.anfang.size();

    skriptLauf lauf(startClientBreite, startClientHoehe);
    if (fall.grenze)
        lauf.sitz.grenze = fall.grenze;
    std::ostringstream meldungen;
    for (const befehl& b : l.befehle)
        lauf.ausfuehren(b, meldungen);
    ASSERT_EQ(static_cast<std::size_t>(lauf.sitz.schritte() + lauf.sitz.vergessen()), n);
    EXPECT_LE(lauf.sitz.belegt(), lauf.sitz.grenze);
    const auto voll = schlichterLauf(l.befehle, l.ende.back());
    gleichBisAufAnsicht(lauf.zustand, *schlichterLauf(l.befehle, l.befehle.size()), "session");

    const int schritte = lauf.sitz.position();
    for (int k = 1; k <= schritte; ++k) {
        const std::size_t global = lauf.sitz.vergessen() + lauf.sitz.position() - k;
        ASSERT_EQ(lauf.sitz.ausfuehren(befehlMit(befehlArt::verlaufZurueck, k)), "");
        gleichBisAufAnsicht(lauf.zustand, *schlichterLauf(l.befehle, l.anfang[global]),
                            "undo " + std::to_string(k));
        ASSERT_EQ(lauf.sitz.ausfuehren(befehlMit(befehlArt::verlaufVor, k)), "");
        gleichBisAufAnsicht(lauf.zustand, *voll, "redo " + std::to_string(k));
    }

    // Back, then another choice: the history goes on from there, and going back across the
    // point where it branched still finds the states of the first run.
    const int zurueck = schritte / 3 + 1;
    ASSERT_EQ(lauf.sitz.ausfuehren(befehlMit(befehlArt::verlaufZurueck, zurueck)), "");
    const std::size_t abzweig = lauf.sitz.vergessen() + lauf.sitz.position();
    auto soll = schlichterLauf(l.befehle, l.anfang[abzweig]);
    {
        // The view, the size and the tool stay as they were at the end.
        zustandsTeile::ansichtSetzen(*soll, zustandsTeile::ansicht(*voll));
        if (soll->werkzeug.modus == werkzeugModus::biegen)
            soll->werkzeug.zug.gedrueckt = 0;
    }
    std::vector<befehl> anders = {befehlMit(befehlArt::hoch), befehlMit(befehlArt::schneiden)};
    const std::vector<punkt> ziele = knotenPunkte(*soll);
    if (!ziele.empty())
        anders.push_back(befehlMit(befehlArt::bewegen, ziele.front().x, ziele.front().y));
    for (const befehl& b : anders)
        schlicht(*soll, b);
    auto vorDemAnderen = soll->klonen();
    const std::vector<befehl> aktionen = {befehlMit(befehlArt::wachsen, 1),
                                          befehlMit(befehlArt::druecken, 300, 200),
                                          befehlMit(befehlArt::wachsen, 1)};
    for (const befehl& b : aktionen)
        schlicht(*soll, b);
    for (const befehl& b : anders)
        lauf.ausfuehren(b, meldungen);
    for (const befehl& b : aktionen)
        lauf.ausfuehren(b, meldungen);
    gleichBisAufAnsicht(lauf.zustand, *soll, "another choice");
    ASSERT_EQ(lauf.sitz.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 3)), "");
    gleichBisAufAnsicht(lauf.zustand, *vorDemAnderen, "back to the branch point");
    if (abzweig > static_cast<std::size_t>(lauf.sitz.vergessen())) {
        ASSERT_EQ(lauf.sitz.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 1)), "");
        gleichBisAufAnsicht(lauf.zustand, *schlichterLauf(l.befehle, l.anfang[abzweig - 1]),
                            "back across the branch point");
        ASSERT_EQ(lauf.sitz.ausfuehren(befehlMit(befehlArt::verlaufVor, 4)), "");
        gleichBisAufAnsicht(lauf.zustand, *soll, "forward again");
    }
    EXPECT_FALSE(lauf.sitz.kannVor());

    // The lesson replayed by the batch driver gives the same file and trace.
    const fs::path stelle = ordner() / ("lecon-" + std::to_string(fall.saat));
    fs::create_directories(stelle);
    ASSERT_TRUE(lauf.ausfuehren(befehlMit(befehlArt::lektionSpeichern), meldungen) == false);
    befehl speichernLektion = befehlMit(befehlArt::lektionSpeichern);
    speichernLektion.datei = (stelle / "l.lecon").string();
    ASSERT_TRUE(lauf.ausfuehren(speichernLektion, meldungen)) << meldungen.str();
    befehl sitzungSpeichern = befehlMit(befehlArt::speichern);
    sitzungSpeichern.datei = (stelle / "sitzung.kav").string();
    befehl sitzungSpur = befehlMit(befehlArt::protokoll);
    sitzungSpur.datei = (stelle / "sitzung.trace").string();
    ASSERT_TRUE(lauf.ausfuehren(sitzungSpeichern, meldungen));
    ASSERT_TRUE(lauf.ausfuehren(sitzungSpur, meldungen));

    {
        std::ofstream nachher(stelle / "l.lecon", std::ios::app);
        nachher << "save wieder.kav\ntrace wieder.trace\n";
    }
    const std::string aufruf = "cd '" + stelle.string() + "' && '" TAILLE_BATCH "' l.lecon";
    ASSERT_EQ(std::system(aufruf.c_str()), 0);
    EXPECT_TRUE(dateiLesen(stelle / "wieder.kav") == dateiLesen(stelle / "sitzung.kav"));
    EXPECT_TRUE(dateiLesen(stelle / "wieder.trace") == dateiLesen(stelle / "sitzung.trace"));
}

INSTANTIATE_TEST_SUITE_P(lektionen, zufallsLektionen,
                         ::testing::Values(lektionFall{1, 40, 0}, lektionFall{2, 60, 0},
                                           lektionFall{3, 50, 0}, lektionFall{4, 60, 150000},
                                           lektionFall{5, 80, 2000000}, lektionFall{6, 50, 30000}),
                         [](const auto& fall) { return fallName(fall.param); });

// A vine file far longer than a script line may be goes into the lesson in pieces.
TEST(lektion, aBigVineOpenedInTheSessionReplaysWithoutItsFile)
{
    const fs::path stelle = ordner() / "grosse-rebe";
    fs::create_directories(stelle);
    std::ostringstream meldungen;
    {
        skriptLauf vorher(startClientBreite, startClientHoehe);
        vorher.ausfuehren(befehlMit(befehlArt::wachsen, 36), meldungen);
        befehl speichern = befehlMit(befehlArt::speichern);
        speichern.datei = (stelle / "gross.kav").string();
        ASSERT_TRUE(vorher.ausfuehren(speichern, meldungen)) << meldungen.str();
    }
    ASSERT_GT(fs::file_size(stelle / "gross.kav"), 65536u);
    skriptLauf lauf(startClientBreite, startClientHoehe);
    befehl oeffnen = befehlMit(befehlArt::laden);
    oeffnen.datei = (stelle / "gross.kav").string();
    ASSERT_TRUE(lauf.ausfuehren(oeffnen, meldungen)) << meldungen.str();
    fs::remove(stelle / "gross.kav");
    for (const befehl& b :
         {befehlMit(befehlArt::schneiden), befehlMit(befehlArt::bewegen, 300, 300),
          befehlMit(befehlArt::druecken, 300, 300)})
        lauf.ausfuehren(b, meldungen);
    befehl lektion = befehlMit(befehlArt::lektionSpeichern);
    lektion.datei = (stelle / "l.lecon").string();
    ASSERT_TRUE(lauf.ausfuehren(lektion, meldungen));
    befehl speichern = befehlMit(befehlArt::speichern);
    speichern.datei = (stelle / "sitzung.kav").string();
    ASSERT_TRUE(lauf.ausfuehren(speichern, meldungen));
    {
        std::ofstream nachher(stelle / "l.lecon", std::ios::app);
        nachher << "save wieder.kav\n";
    }
    const std::string aufruf = "cd '" + stelle.string() + "' && '" TAILLE_BATCH "' l.lecon";
    ASSERT_EQ(std::system(aufruf.c_str()), 0);
    EXPECT_TRUE(dateiLesen(stelle / "wieder.kav") == dateiLesen(stelle / "sitzung.kav"));
}

// An unpruned five-year vine, then many steps on it. The bound here is lower than the eighth of
// the memory that the program uses, so that it is reached in seconds.
TEST(verlaufSpeicher, manyStepsOnAFiveYearVineStayBelowTheBound)
{
    skriptLauf lauf(startClientBreite, startClientHoehe);
    EXPECT_EQ(lauf.sitz.grenze, lauf.zustand.speicherGrenze / 4); // half the memory, then a quarter
    const std::size_t rebeBytes = 31825 * sizeof(zweig);
    lauf.sitz.grenze = 6 * rebeBytes;
    // Branches alive, at their most: the history's copies, and beside them the vine, its undo
    // copy and one copy being taken or replayed.
    static std::uint64_t hoechstens = 0;
    hoechstens = 0;
    vorJedemZweig = [] { hoechstens = std::max(hoechstens, zweigSpeicherStand::jetzt().zweige); };
    const auto messen = [&] { EXPECT_LE(lauf.sitz.belegt(), lauf.sitz.grenze); };
    std::ostringstream meldungen;
    for (int k = 0; k < 60; ++k) {
        ASSERT_TRUE(lauf.ausfuehren(befehlMit(befehlArt::wachsen, 1), meldungen))
            << meldungen.str();
        messen();
    }
    ASSERT_EQ(lauf.zustand.rebe.stock->zweigAnzahl(), 31825);
    std::vector<befehl> danach = {befehlMit(befehlArt::schneiden)};
    std::mt19937 wuerfel(14);
    for (int k = 0; k < 24; ++k) {
        const std::vector<punkt> knoten = knotenPunkte(lauf.zustand);
        ASSERT_FALSE(knoten.empty());
        const punkt p = knoten[wuerfel() % knoten.size()];
        if (k % 6 == 5) {
            for (const befehl& b :
                 {befehlMit(befehlArt::biegen), befehlMit(befehlArt::druecken, p.x, p.y),
                  befehlMit(befehlArt::bewegen, p.x - 30, p.y - 10),
                  befehlMit(befehlArt::loslassen, p.x - 30, p.y - 10),
                  befehlMit(befehlArt::schneiden)})
                danach.push_back(b);
        } else {
            danach.push_back(befehlMit(befehlArt::druecken, p.x, p.y));
        }
        for (std::size_t i = danach.size() - (k % 6 == 5 ? 5 : 1) - (k == 0 ? 1 : 0);
             i < danach.size(); ++i)
            lauf.ausfuehren(danach[i], meldungen);
        messen();
    }
    vorJedemZweig = nullptr;
    EXPECT_LE(hoechstens * sizeof(zweig), lauf.sitz.grenze + 3 * rebeBytes);
    std::cout << "five-year vine: " << rebeBytes / 1000000 << " MB a copy, bound "
              << lauf.sitz.grenze / 1000000 << " MB, most branches alive "
              << hoechstens * sizeof(zweig) / 1000000 << " MB, copies kept for "
              << lauf.sitz.position() << " steps\n";
    EXPECT_GT(lauf.sitz.position(), 40); // the bound took copies, not steps

    // Far back, through copies that were dropped and are replayed, the state is exact.
    const int zurueck = std::min(lauf.sitz.position(), 20);
    ASSERT_GT(zurueck, 10);
    const int global = lauf.sitz.vergessen() + lauf.sitz.position() - zurueck;
    ASSERT_EQ(lauf.sitz.ausfuehren(befehlMit(befehlArt::verlaufZurueck, zurueck)), "");
    std::vector<befehl> schlichteBefehle(60, befehlMit(befehlArt::wachsen, 1));
    int aktionen = 60;
    for (const befehl& b : danach) {
        if (b.art == befehlArt::druecken && aktionen++ == global)
            break;
        schlichteBefehle.push_back(b);
    }
    gleichBisAufAnsicht(lauf.zustand, *schlichterLauf(schlichteBefehle, schlichteBefehle.size()),
                        "twenty steps back");
}

// The memory runs out once, at any branch the run makes: in a command, in a copy the history
// takes, in a replay. Whatever the history still offers then brings back exactly the states
// the session had.
std::uint64_t zweigeBisFehler = 0;
bool fehlerScharf = false;

void vielleichtFehler()
{
    if (fehlerScharf && zweigeBisFehler-- == 0) {
        fehlerScharf = false;
        throw std::bad_alloc();
    }
}

TEST(verlaufSpeicher, aStepThatRunsOutOfMemoryKeepsTheHistoryConsistent)
{
    const zufallsLektion l = lektionErfinden(21, 40, vigneVorbereiten().string());
    // How many branches the run makes, copies and replays of a tight history among them.
    std::uint64_t zweige = 0;
    {
        vorJedemZweig = [] { ++zweigeBisFehler; };
        zweigeBisFehler = 0;
        skriptLauf lauf(startClientBreite, startClientHoehe);
        lauf.sitz.grenze = 30000;
        std::ostringstream meldungen;
        for (const befehl& b : l.befehle)
            lauf.ausfuehren(b, meldungen);
        zweige = zweigeBisFehler;
    }
    ASSERT_GT(zweige, 100u);
    vorJedemZweig = vielleichtFehler;
    for (std::uint64_t fehler = 0; fehler < zweige; fehler += zweige / 150 + 1) {
        SCOPED_TRACE("memory runs out at branch " + std::to_string(fehler));
        skriptLauf lauf(startClientBreite, startClientHoehe);
        lauf.sitz.grenze = 30000;
        std::ostringstream meldungen;
        std::vector<std::unique_ptr<fensterZustand>> vorher, nachher;
        zweigeBisFehler = fehler;
        fehlerScharf = true;
        // The states before and after every action the session took, as it took them: a
        // command that failed may have left another state than the plain run.
        std::size_t aktion = 0;
        std::unique_ptr<fensterZustand> kandidat;
        std::uint64_t fertig = 0;
        const auto ohneFehler = [&](auto&& f) {
            const bool scharf = fehlerScharf;
            fehlerScharf = false;
            f();
            fehlerScharf = scharf;
        };
        for (std::size_t k = 0; k < l.befehle.size(); ++k) {
            if (aktion < l.anfang.size() && k == l.anfang[aktion]) {
                ohneFehler([&] { kandidat = lauf.zustand.klonen(); });
                fertig = lauf.sitz.fertigeSchritte();
            }
            lauf.ausfuehren(l.befehle[k], meldungen);
            if (aktion < l.anfang.size() && k + 1 == l.ende[aktion]) {
                if (lauf.sitz.fertigeSchritte() > fertig) {
                    vorher.push_back(std::move(kandidat));
                    ohneFehler([&] { nachher.push_back(lauf.zustand.klonen()); });
                }
                ++aktion;
            }
        }
        fehlerScharf = false;
        const int schritte = lauf.sitz.position();
        ASSERT_LE(static_cast<std::size_t>(schritte), vorher.size());
        if (lauf.sitz.vergessen() == 0) {
            EXPECT_EQ(static_cast<std::size_t>(schritte), vorher.size());
        }
        for (int k = 1; k <= schritte; ++k) {
            ASSERT_EQ(lauf.sitz.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 1)), "");
            gleichBisAufAnsicht(lauf.zustand, *vorher[vorher.size() - k],
                                "undo " + std::to_string(k));
        }
        if (schritte > 0) {
            ASSERT_EQ(lauf.sitz.ausfuehren(befehlMit(befehlArt::verlaufVor, schritte)), "");
            gleichBisAufAnsicht(lauf.zustand, *nachher.back(), "redo all");
        }
        if (::testing::Test::HasFailure())
            break;
    }
    vorJedemZweig = nullptr;
}

// However the state was reached, through the history, a script's start or straight on, a press
// must find the vine laid out as that state had it: the start state was never drawn once.
struct wegFall {
    const char* name;
    std::vector<befehl> weg;    // after the program start
    std::vector<befehl> direkt; // to the same state without going back
};

void PrintTo(const wegFall& f, std::ostream* aus)
{
    *aus << f.name;
}

class gleicherZustand : public ::testing::TestWithParam<wegFall> {};

// The front of the window: its state draws onto a canvas, and the session's pictures of a step
// in the history are drawn from a copy.
struct fensterFront {
    protokollLeinwand leinwand;
    fensterZustand zustand;
    sitzung sitz{zustand};
    fensterFront()
    {
        leinwand.aufzeichnen = false;
        zustand.setzeLeinwand(&leinwand);
        sitz.ausfuehren(befehlMit(befehlArt::start, startClientBreite, startClientHoehe));
        sitz.ausfuehren(befehlMit(befehlArt::malen));
    }
};

TEST_P(gleicherZustand, aCutThereCutsAsOnTheStateReachedDirectly)
{
    const wegFall& fall = GetParam();
    const std::vector<befehl> schnitt = {befehlMit(befehlArt::schneiden),
                                         befehlMit(befehlArt::druecken, 300, 300),
                                         befehlMit(befehlArt::wachsen, 1)};
    const auto danach = [&](const std::vector<befehl>& weg, auto& front, fensterZustand& z) {
        for (const befehl& b : weg)
            EXPECT_EQ(front(b), "");
        for (const befehl& b : schnitt)
            for (int k = 0; k < (b.art == befehlArt::wachsen ? 12 : 1); ++k)
                front(b);
        return std::pair{z.rebe.stock->zweigAnzahl(), kavBytes(z)};
    };
    for (const bool fenster : {false, true}) {
        SCOPED_TRACE(fenster ? "window" : "batch driver");
        std::pair<int, std::string> soll, ist;
        for (const bool direkt : {true, false}) {
            const std::vector<befehl>& weg = direkt ? fall.direkt : fall.weg;
            std::pair<int, std::string>& ergebnis = direkt ? soll : ist;
            if (fenster) {
                fensterFront f;
                auto front = [&](const befehl& b) { return f.sitz.ausfuehren(b); };
                ergebnis = danach(weg, front, f.zustand);
            } else {
                skriptLauf lauf(startClientBreite, startClientHoehe);
                std::ostringstream meldungen;
                auto front = [&](const befehl& b) {
                    lauf.ausfuehren(b, meldungen);
                    return meldungen.str();
                };
                ergebnis = danach(weg, front, lauf.zustand);
            }
        }
        EXPECT_EQ(ist.first, soll.first) << "branches after the cut and a year";
        EXPECT_TRUE(ist.second == soll.second) << "vine file bytes differ";
    }
}

INSTANTIATE_TEST_SUITE_P(
    wege, gleicherZustand,
    ::testing::Values(
        wegFall{"historyGoToTheStart",
                {befehlMit(befehlArt::wachsen, 3), befehlMit(befehlArt::verlaufGehen, 0)},
                {}},
        wegFall{"historyBackToTheStart",
                {befehlMit(befehlArt::wachsen, 1), befehlMit(befehlArt::verlaufZurueck, 1)},
                {}},
        wegFall{"backAcrossNewToTheStart",
                {befehlMit(befehlArt::neu), befehlMit(befehlArt::verlaufZurueck, 1)},
                {}},
        wegFall{"aScriptsOwnStart",
                {befehlMit(befehlArt::wachsen, 3),
                 befehlMit(befehlArt::start, startClientBreite, startClientHoehe)},
                {}},
        wegFall{"backAndForthToAGrownVine",
                {befehlMit(befehlArt::wachsen, 1), befehlMit(befehlArt::wachsen, 1),
                 befehlMit(befehlArt::wachsen, 1), befehlMit(befehlArt::verlaufZurueck, 3),
                 befehlMit(befehlArt::verlaufVor, 2)},
                {befehlMit(befehlArt::wachsen, 1), befehlMit(befehlArt::wachsen, 1)}}),
    [](const ::testing::TestParamInfo<wegFall>& fall) { return std::string(fall.param.name); });

// Every field of two trees, the places of the last layout and the entries past a branch's
// length among them, which no file or picture shows but a later step may read.
void baeumeGleich(const zweig* ist, const zweig* soll, const std::string& pfad)
{
    ASSERT_EQ(ist == nullptr, soll == nullptr) << "branch " << pfad;
    if (!ist)
        return;
    const auto felder = [](const zweig& z) {
        return std::tie(z.stamm, z.daempfung, z.geschnitten, z.kraft, z.alter, z.winkel,
                        z.basisRichtung, z.gliedLaenge, z.kruemmung, z.dicke, z.dicken, z.lebendig,
                        z.laenge, z.laengeVorSchnitt, z.augen, z.generation, z.knotenX, z.knotenY,
                        z.farbe, z.knotenWinkel, z.augenFelder, z.augenSeite, z.augenKnoten);
    };
    ASSERT_TRUE(felder(*ist) == felder(*soll)) << "branch " << pfad;
    for (std::size_t i = 0; i < ist->triebe.size(); ++i)
        baeumeGleich(ist->triebe[i].get(), soll->triebe[i].get(), pfad + "." + std::to_string(i));
}

// Where a reference of the vine points: "s.3.1" in the stock, "u.2" in the undo copy.
std::string verweisPfad(const rebe& r, const zweig* ziel)
{
    if (!ziel)
        return "none";
    std::string pfad;
    const auto suchen = [&](const auto& selbst, const zweig& z, const std::string& hier) -> bool {
        if (&z == ziel) {
            pfad = hier;
            return true;
        }
        for (std::size_t i = 0; i < z.triebe.size(); ++i)
            if (z.triebe[i] && selbst(selbst, *z.triebe[i], hier + "." + std::to_string(i)))
                return true;
        return false;
    };
    if ((r.stock && suchen(suchen, *r.stock, "s")) ||
        (r.sicherung && suchen(suchen, *r.sicherung, "u")))
        return pfad;
    return "lost";
}

// The whole state a later step or file depends on, field by field.
void genauGleich(const fensterZustand& ist, const fensterZustand& soll, const std::string& wo)
{
    SCOPED_TRACE(wo);
    baeumeGleich(ist.rebe.stock.get(), soll.rebe.stock.get(), "s");
    baeumeGleich(ist.rebe.sicherung.get(), soll.rebe.sicherung.get(), "u");
    EXPECT_EQ(verweisPfad(ist.rebe, ist.rebe.aktiv), verweisPfad(soll.rebe, soll.rebe.aktiv));
    EXPECT_EQ(verweisPfad(ist.rebe, ist.rebe.treffer), verweisPfad(soll.rebe, soll.rebe.treffer));
    EXPECT_EQ(ist.rebe.trefferKnoten, soll.rebe.trefferKnoten);
    EXPECT_EQ(ist.rebe.monat, soll.rebe.monat);
    EXPECT_EQ(ist.rebe.sicherungMonat, soll.rebe.sicherungMonat);
    EXPECT_EQ(ist.rebe.zufallsFolge.seed, soll.rebe.zufallsFolge.seed);
    EXPECT_EQ(ist.rebe.zufallsFolge.gezogen, soll.rebe.zufallsFolge.gezogen);
    EXPECT_EQ(ist.rebe.augeMaxY, soll.rebe.augeMaxY);
    EXPECT_EQ(ist.rebe.augeMinY, soll.rebe.augeMinY);
    EXPECT_EQ(ist.draht, soll.draht);
    const auto zug = [](const zugZustand& z) {
        return std::tie(z.zugZiel, z.drahtStart, z.klickX, z.klickY, z.mausX, z.mausY,
                        z.startKruemmung, z.startDaempfung);
    };
    EXPECT_TRUE(zug(ist.werkzeug.zug) == zug(soll.werkzeug.zug));
    EXPECT_TRUE(ist.datei.satz == soll.datei.satz);
}

// Undo and redo of actions: each state exactly as the session had it, and cuts taken back and
// made again on the trees themselves, with no branch made.
struct schrittFolgeFall {
    const char* name;
    bool leinwand; // the window's front, which draws every picture
    // Per action, the commands before it and the press, as nodes of the vine then: m a move
    // to node k, c the cut tool and a press on node k, b a bend drag from node k, w a drag of
    // wire k mod 3, r "  retour  ", g a season step, p a pan; k counts from the end of the list.
    std::vector<std::vector<std::pair<char, int>>> aktionen;
    bool ohneZweige; // redo makes no branch, undo no more than the old undo copy
};

void PrintTo(const schrittFolgeFall& f, std::ostream* aus)
{
    *aus << f.name;
}

class schrittFolgen : public ::testing::TestWithParam<schrittFolgeFall> {};

std::uint64_t gemachteZweige = 0;

TEST_P(schrittFolgen, undoAndRedoBringBackEveryFieldOfEveryState)
{
    const schrittFolgeFall& fall = GetParam();
    protokollLeinwand leinwand;
    leinwand.aufzeichnen = false;
    fensterZustand z;
    if (fall.leinwand)
        z.setzeLeinwand(&leinwand);
    sitzung s(z);
    s.ausfuehren(befehlMit(befehlArt::start, startClientBreite, startClientHoehe));
    s.ausfuehren(befehlMit(befehlArt::malen));
    // The fourth winter: a few hundred branches, canes to cut.
    for (int k = 0; k < 45; ++k)
        s.ausfuehren(befehlMit(befehlArt::wachsen, 1));
    std::vector<std::unique_ptr<fensterZustand>> vorher, nachher;
    for (const auto& aktion : fall.aktionen) {
        for (const auto& [was, k] : aktion) {
            const std::vector<punkt> knoten = knotenPunkte(z);
            ASSERT_FALSE(knoten.empty());
            const punkt p = knoten[knoten.size() - 1 - static_cast<std::size_t>(k) % knoten.size()];
            std::vector<befehl> befehle;
            if (was == 'm')
                befehle = {befehlMit(befehlArt::bewegen, p.x, p.y)};
            else if (was == 'c')
                befehle = {befehlMit(befehlArt::schneiden),
                           befehlMit(befehlArt::druecken, p.x, p.y)};
            else if (was == 'b')
                befehle = {befehlMit(befehlArt::biegen), befehlMit(befehlArt::druecken, p.x, p.y),
                           befehlMit(befehlArt::bewegen, p.x - 25, p.y - 10),
                           befehlMit(befehlArt::loslassen, p.x - 25, p.y - 10)};
            else if (was == 'w') {
                const int y = z.bildschirmY(z.draht[static_cast<std::size_t>(k % 3)]);
                befehle = {befehlMit(befehlArt::biegen), befehlMit(befehlArt::druecken, 5, y),
                           befehlMit(befehlArt::bewegen, 5, y - 12),
                           befehlMit(befehlArt::loslassen, 5, y - 12)};
            } else if (was == 'r')
                befehle = {befehlMit(befehlArt::rueck)};
            else if (was == 'g')
                befehle = {befehlMit(befehlArt::wachsen, 1)};
            else if (was == 'p')
                befehle = {befehlMit(befehlArt::hoch)};
            for (std::size_t n = 0; n < befehle.size(); ++n) {
                const bool letzte = &aktion.back().first == &was && n + 1 == befehle.size();
                // A drag's action starts with its press.
                const bool aktionBeginnt =
                    was == 'b' || was == 'w' ? &aktion.back().first == &was && n == 1 : letzte;
                if (aktionBeginnt)
                    vorher.push_back(z.klonen());
                EXPECT_EQ(s.ausfuehren(befehle[n]), "");
            }
        }
        nachher.push_back(z.klonen());
    }
    ASSERT_EQ(s.position(), static_cast<int>(45 + fall.aktionen.size()));
    // Branches made by each move through the history: cuts are taken back and made again on
    // the trees, and an old undo copy that a cut let go is made again at most.
    vorJedemZweig = [] { ++gemachteZweige; };
    const auto hoechstensSicherung = [&](const std::string& wo) {
        if (fall.ohneZweige) {
            EXPECT_LE(gemachteZweige, static_cast<std::uint64_t>(
                                          z.rebe.sicherung ? z.rebe.sicherung->zweigAnzahl() : 0))
                << wo;
        }
        gemachteZweige = 0;
    };
    const std::size_t n = fall.aktionen.size();
    // The session's count of the branches, as a front asks for it after every command: moved
    // on by what the history put back or took off, never other than a walk of the vine counts.
    const auto gezaehlt = [&](const std::string& wo) {
        EXPECT_EQ(s.zweigZahl(), z.rebe.stock->zweigAnzahl()) << wo;
    };
    gezaehlt("before undo");
    gemachteZweige = 0;
    for (std::size_t k = 1; k <= n; ++k) {
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 1)), "");
        hoechstensSicherung("undo " + std::to_string(k));
        genauGleich(z, *vorher[n - k], "undo " + std::to_string(k));
        gezaehlt("undo " + std::to_string(k));
        // Hover between the steps changes what the cut tool points at, never the trees.
        const std::vector<punkt> knoten = knotenPunkte(z);
        if (!knoten.empty() && k % 2 == 0)
            s.ausfuehren(befehlMit(befehlArt::bewegen, knoten.front().x, knoten.front().y));
    }
    for (std::size_t k = 1; k <= n; ++k) {
        gemachteZweige = 0;
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufVor, 1)), "");
        if (fall.ohneZweige) {
            EXPECT_EQ(gemachteZweige, 0u) << "redo " << k;
        }
        genauGleich(z, *nachher[k - 1], "redo " + std::to_string(k));
        gezaehlt("redo " + std::to_string(k));
    }
    ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, static_cast<int>(n))), "");
    genauGleich(z, *vorher.front(), "undo all at once");
    gezaehlt("undo all at once");
    ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufVor, static_cast<int>(n))), "");
    genauGleich(z, *nachher.back(), "redo all at once");
    gezaehlt("redo all at once");
    vorJedemZweig = nullptr;
    // What "  retour  " then makes of the undo copy, and the next cut, are as ever.
    auto soll = nachher.back()->klonen();
    soll->rueckClick();
    s.ausfuehren(befehlMit(befehlArt::rueck));
    genauGleich(z, *soll, "retour after the steps");
}

INSTANTIATE_TEST_SUITE_P(
    schnitte, schrittFolgen,
    ::testing::Values(
        schrittFolgeFall{"threeCutsWithHover",
                         false,
                         {{{'m', 3}, {'c', 3}}, {{'c', 40}}, {{'m', 9}, {'m', 2}, {'c', 9}}},
                         true},
        schrittFolgeFall{"threeCutsOnTheWindowsCanvas",
                         true,
                         {{{'m', 3}, {'c', 3}}, {{'c', 40}}, {{'p', 0}, {'c', 9}}},
                         true},
        schrittFolgeFall{
            "aCutAfterABendColouredItsShoot", false, {{{'b', 5}}, {{'c', 5}}, {{'c', 20}}}, false},
        schrittFolgeFall{"aCutNearTheStockThatTakesTheActiveShoot",
                         true,
                         {{{'b', 1}}, {{'c', 1}}, {{'c', 200}}},
                         false},
        schrittFolgeFall{"cutsBeforeAndAfterHalfAYear",
                         false,
                         {{{'c', 0}},
                          {{'g', 0}},
                          {{'g', 0}},
                          {{'g', 0}},
                          {{'g', 0}},
                          {{'g', 0}},
                          {{'g', 0}},
                          {{'c', 25}},
                          {{'c', 60}}},
                         false},
        schrittFolgeFall{
            "cutsAroundRetour", false, {{{'c', 4}}, {{'r', 0}}, {{'c', 30}}, {{'c', 12}}}, false},
        // Bends and wire drags are taken back and made again on the trees, as cuts are.
        schrittFolgeFall{"bendsAndWiresAmongCuts",
                         false,
                         {{{'b', 5}},
                          {{'w', 1}},
                          {{'c', 5}},
                          {{'b', 30}},
                          {{'b', 30}},
                          {{'c', 20}},
                          {{'w', 2}},
                          {{'m', 3}, {'b', 2}}},
                         true},
        schrittFolgeFall{"bendsOfTheStockAndItsShootOnTheWindowsCanvas",
                         true,
                         {{{'b', 1}}, {{'c', 1}}, {{'b', 200}}, {{'w', 0}}, {{'p', 0}, {'b', 1}}},
                         true},
        schrittFolgeFall{"cutsAroundASeasonStep",
                         true,
                         {{{'c', 4}}, {{'g', 0}}, {{'c', 30}}, {{'g', 0}}},
                         false}),
    [](const ::testing::TestParamInfo<schrittFolgeFall>& fall) {
        return std::string(fall.param.name);
    });

// The history keeps no copy of an opened vine nor of a vine cut: the file's bytes and what
// the cut took away are all it holds, and the cut makes no branch but its undo copy.
TEST(verlaufKosten, anOpenAndACutTakeNoCopyOfTheVine)
{
    const fs::path pfad = ordner() / "drei-jahre.kav";
    {
        auto f = programmStart();
        for (int k = 0; k < 45; ++k)
            f->wachsenClick();
        ASSERT_EQ(f->speichern(pfad.string()), "");
    }
    fensterZustand z;
    sitzung s(z);
    s.ausfuehren(befehlMit(befehlArt::start, startClientBreite, startClientHoehe));
    befehl oeffnen = befehlMit(befehlArt::laden);
    oeffnen.datei = pfad.string();
    ASSERT_EQ(s.ausfuehren(oeffnen), "");
    const std::size_t datei = fs::file_size(pfad);
    // The start state and the commands besides the bytes.
    const std::size_t wenig = 4 * sizeof(zweig);
    ASSERT_GT(z.rebe.stock->zweigAnzahl(), 100);
    EXPECT_LT(s.belegt(), datei + wenig);
    s.ausfuehren(befehlMit(befehlArt::schneiden));
    const std::vector<punkt> knoten = knotenPunkte(z);
    ASSERT_GT(knoten.size(), 40u);
    const punkt p = knoten[knoten.size() - 40];
    gemachteZweige = 0;
    vorJedemZweig = [] { ++gemachteZweige; };
    const long long vorher = z.rebe.stock->zweigAnzahl();
    ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::druecken, p.x, p.y)), "");
    vorJedemZweig = nullptr;
    ASSERT_NE(z.rebe.sicherung, nullptr);
    EXPECT_EQ(gemachteZweige, static_cast<std::uint64_t>(vorher)) << "only the undo copy";
    const long long weg = vorher - z.rebe.stock->zweigAnzahl();
    EXPECT_LT(s.belegt(), datei + wenig + sizeof(verlauf::schnittSpur) +
                              static_cast<std::size_t>(weg) * sizeof(zweig));
}

// A season step taken back is built again from an earlier copy; made again, it is the vine
// that was left, without a copy.
TEST(verlaufKosten, aSeasonStepMadeAgainAfterUndoTakesNoCopy)
{
    fensterZustand z;
    sitzung s(z);
    s.ausfuehren(befehlMit(befehlArt::start, startClientBreite, startClientHoehe));
    for (int k = 0; k < 30; ++k)
        s.ausfuehren(befehlMit(befehlArt::wachsen, 1));
    const auto nach = z.klonen();
    ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 2)), "");
    gemachteZweige = 0;
    vorJedemZweig = [] { ++gemachteZweige; };
    ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufVor, 2)), "");
    vorJedemZweig = nullptr;
    EXPECT_EQ(gemachteZweige, 0u);
    genauGleich(z, *nach, "redo");
}

// Undo and redo of bends and of a wire drag on an opened vine put back what the drag changed:
// no branch made, nothing opened again; also a bend that takes the highlight from a branch whose
// drag was cut short by undo and made again.
TEST(verlaufKosten, aBendAndAWireDragOnAnOpenedVineAreTakenBackWithoutOpeningItAgain)
{
    const fs::path pfad = ordner() / "vier-jahre.kav";
    {
        auto f = programmStart();
        for (int k = 0; k < 45; ++k)
            f->wachsenClick();
        ASSERT_EQ(f->speichern(pfad.string()), "");
    }
    fensterZustand z;
    sitzung s(z);
    s.ausfuehren(befehlMit(befehlArt::start, startClientBreite, startClientHoehe));
    befehl oeffnen = befehlMit(befehlArt::laden);
    oeffnen.datei = pfad.string();
    ASSERT_EQ(s.ausfuehren(oeffnen), "");
    s.ausfuehren(befehlMit(befehlArt::biegen));
    const auto geoeffnet = z.klonen();
    const auto biegen = [&](const zweig& ast, int knoten, bool los = true) {
        const punkt p{z.bildschirmX(ast.knotenX[knoten]), z.bildschirmY(ast.knotenY[knoten])};
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::druecken, p.x, p.y)), "");
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::bewegen, p.x + 30, p.y - 20)), "");
        if (los) {
            ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::loslassen, p.x + 30, p.y - 20)), "");
        }
    };
    // The tip of a shoot, then the first node of the stock, so that the whole vine moves.
    const zweig* trieb = nullptr;
    for (const auto& t : z.rebe.stock->triebe)
        if (t && !trieb && t->laenge > 3)
            trieb = t.get();
    ASSERT_NE(trieb, nullptr);
    biegen(*trieb, trieb->laenge - 1);
    ASSERT_NE(z.rebe.aktiv, z.rebe.stock.get());
    const auto triebGebogen = z.klonen();
    biegen(*z.rebe.stock, 1);
    const auto gebogen = z.klonen();
    const int y = z.bildschirmY(z.draht[1]);
    for (const befehl& b :
         {befehlMit(befehlArt::druecken, 5, y), befehlMit(befehlArt::bewegen, 5, y + 15),
          befehlMit(befehlArt::loslassen, 5, y + 15)})
        ASSERT_EQ(s.ausfuehren(b), "");
    const auto gezogen = z.klonen();
    ASSERT_NE(gezogen->draht, gebogen->draht);
    // A drag of the shoot cut short: the shoot keeps the highlight, which the next press
    // takes away.
    biegen(*trieb, 2, false);
    ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 1)), "");
    ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufVor, 1)), "");
    ASSERT_EQ(z.rebe.aktiv, trieb);
    const int hervorgehoben = trieb->farbe;
    const auto kurz = z.klonen();
    biegen(*z.rebe.stock, 2);
    ASSERT_NE(trieb->farbe, hervorgehoben);
    const auto zuletzt = z.klonen();
    gemachteZweige = 0;
    vorJedemZweig = [] { ++gemachteZweige; };
    const auto schritt = [&](befehlArt art, const fensterZustand& soll, const std::string& wo) {
        ASSERT_EQ(s.ausfuehren(befehlMit(art, 1)), "");
        EXPECT_EQ(gemachteZweige, 0u) << wo;
        genauGleich(z, soll, wo);
    };
    schritt(befehlArt::verlaufZurueck, *kurz, "undo of the bend after the short drag");
    schritt(befehlArt::verlaufVor, *zuletzt, "redo of the bend after the short drag");
    ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 2)), "");
    genauGleich(z, *gezogen, "undo of the short drag and the bend after it");
    schritt(befehlArt::verlaufZurueck, *gebogen, "undo of the wire");
    schritt(befehlArt::verlaufZurueck, *triebGebogen, "undo of the stock's bend");
    schritt(befehlArt::verlaufZurueck, *geoeffnet, "undo of the shoot's bend");
    schritt(befehlArt::verlaufVor, *triebGebogen, "redo of the shoot's bend");
    schritt(befehlArt::verlaufVor, *gebogen, "redo of the stock's bend");
    schritt(befehlArt::verlaufVor, *gezogen, "redo of the wire");
    vorJedemZweig = nullptr;
}

// Undo and redo of a cut near the stock lay out again nearly the whole vine, split over
// threads: every place as the state reached directly had it, for cuts along the stock and its
// first canes, alone and two in a row.
TEST(verlaufKosten, cutsNearTheStockTakenBackAndMadeAgainLieWhereTheyLay)
{
    fensterZustand z;
    sitzung s(z);
    s.ausfuehren(befehlMit(befehlArt::start, startClientBreite, startClientHoehe));
    // The fifth spring: thousands of branches above the stock.
    for (int k = 0; k < 49; ++k)
        s.ausfuehren(befehlMit(befehlArt::wachsen, 1));
    ASSERT_GT(z.rebe.stock->zweigAnzahl(), 3000);
    s.ausfuehren(befehlMit(befehlArt::schneiden));
    // Screen points of nodes of the stock and of the shoots on it, highest node first.
    std::vector<punkt> ziele;
    const auto knotenVon = [&](const zweig& ast, int von) {
        for (int k = std::min(ast.laenge, knotenFelder) - 1; k >= von; --k)
            ziele.push_back({z.bildschirmX(ast.knotenX[k]), z.bildschirmY(ast.knotenY[k])});
    };
    knotenVon(*z.rebe.stock, 1);
    for (const auto& trieb : z.rebe.stock->triebe)
        if (trieb)
            knotenVon(*trieb, 2);
    ASSERT_GT(ziele.size(), 20u);
    for (std::size_t k = 0; k < ziele.size(); k += 3) {
        const std::string wo = "cut " + std::to_string(k);
        const auto vorher = z.klonen();
        const long long zweige = z.rebe.stock->zweigAnzahl();
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::druecken, ziele[k].x, ziele[k].y)), "");
        const auto nachher = z.klonen();
        const long long zweigeNachher = z.rebe.stock->zweigAnzahl();
        // A second cut in a row, further out.
        const punkt weiter = ziele[(k + 7) % ziele.size()];
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::druecken, weiter.x, weiter.y)), "");
        const auto zweiter = z.klonen();
        const long long zweigeZweiter = z.rebe.stock->zweigAnzahl();
        // The session's count, as the window asks for it after every command.
        ASSERT_EQ(s.zweigZahl(), zweigeZweiter);
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 1)), "");
        genauGleich(z, *nachher, wo + ", undo of the second");
        EXPECT_EQ(s.zweigZahl(), zweigeNachher) << wo;
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 1)), "");
        genauGleich(z, *vorher, wo + ", undo");
        EXPECT_EQ(s.zweigZahl(), zweige) << wo;
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufVor, 2)), "");
        genauGleich(z, *zweiter, wo + ", redo of both");
        EXPECT_EQ(s.zweigZahl(), zweigeZweiter) << wo;
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 2)), "");
        genauGleich(z, *vorher, wo + ", undo of both");
        EXPECT_EQ(s.zweigZahl(), zweige) << wo;
        if (::testing::Test::HasFailure())
            return;
        ASSERT_EQ(z.rebe.stock->zweigAnzahl(), zweige);
    }
}

// States packed for the history, each made as a way of the program leaves it or with fields no
// step leaves so: unpacked, every field of every branch, the references and the rest are back.
struct packFall {
    const char* name;
    std::function<void(fensterZustand&)> machen;
};

void PrintTo(const packFall& f, std::ostream* aus)
{
    *aus << f.name;
}

class gepackterStand : public ::testing::TestWithParam<packFall> {};

zweig* tiefsterTrieb(zweig& z)
{
    for (auto& t : z.triebe)
        if (t)
            return tiefsterTrieb(*t);
    return &z;
}

TEST_P(gepackterStand, unpacksToEveryFieldOfTheState)
{
    auto z = programmStart();
    for (int k = 0; k < 45; ++k)
        z->wachsenClick();
    GetParam().machen(*z);
    const std::shared_ptr<const rebeStand> gepackt =
        verlaufPacken::packen(z->rebe, z->draht, z->werkzeug.zug, z->datei);
    ASSERT_TRUE(gepackt->gepackt);
    EXPECT_EQ(gepackt->rebe.stock, nullptr);
    auto aus = programmStart();
    zustandsTeile::rebeSetzen(*aus, verlaufPacken::auspacken(*gepackt));
    genauGleich(*aus, *z, GetParam().name);
    EXPECT_EQ(aus->rebe.grenzenPruefen, z->rebe.grenzenPruefen);
    // And packed again from a state as the history keeps it.
    zustandsTeile::rebeSetzen(
        *aus, verlaufPacken::auspacken(*verlaufPacken::packen(zustandsTeile::rebe(*z))));
    genauGleich(*aus, *z, std::string(GetParam().name) + ", from a copy");
}

INSTANTIATE_TEST_SUITE_P(
    staende, gepackterStand,
    ::testing::Values(
        packFall{"aGrownVine", [](fensterZustand&) {}},
        // Thousands of branches, whose subtrees are packed on several threads.
        packFall{"aFiveYearVine",
                 [](fensterZustand& z) {
                     for (int k = 0; k < 16; ++k)
                         z.wachsenClick();
                     ASSERT_GT(z.rebe.stock->zweigAnzahl(), 3000);
                 }},
        packFall{"twoCutsWithTheirUndoCopy",
                 [](fensterZustand& z) {
                     z.schneidenClick();
                     for (int k : {9, 30}) {
                         const std::vector<punkt> p = knotenPunkte(z);
                         ASSERT_GT(p.size(), 40u);
                         z.paintBox1MouseDown(p[p.size() - 1 - k].x, p[p.size() - 1 - k].y);
                         z.paintBox1MouseUp(0, 0);
                     }
                     ASSERT_NE(z.rebe.sicherung, nullptr);
                 }},
        packFall{"aBendAndAWire",
                 [](fensterZustand& z) {
                     z.biegenClick();
                     const std::vector<punkt> p = knotenPunkte(z);
                     ASSERT_GT(p.size(), 10u);
                     z.paintBox1MouseDown(p[p.size() - 5].x, p[p.size() - 5].y);
                     z.paintBox1MouseMove(p[p.size() - 5].x - 25, p[p.size() - 5].y - 10);
                     z.paintBox1MouseUp(0, 0);
                     const int y = z.bildschirmY(z.draht[1]);
                     z.paintBox1MouseDown(5, y);
                     z.paintBox1MouseMove(5, y - 12);
                     z.paintBox1MouseUp(0, 0);
                 }},
        // What a file or a later tool may leave: entries no shape or layout gives, a negative
        // zero past the length, bud entries beyond a byte, the references into the undo copy.
        packFall{"fieldsNoStepLeaves",
                 [](fensterZustand& z) {
                     z.schneidenClick();
                     const std::vector<punkt> p = knotenPunkte(z);
                     z.paintBox1MouseDown(p[p.size() - 20].x, p[p.size() - 20].y);
                     ASSERT_NE(z.rebe.sicherung, nullptr);
                     zweig& spitze = *tiefsterTrieb(*z.rebe.stock);
                     spitze.knotenX[2] += 0.5;
                     spitze.dicken[knotenFelder - 1] = -0.0;
                     spitze.augenKnoten[3] = 1000;
                     zweig& stock = *z.rebe.stock;
                     stock.knotenWinkel[1] = std::nextafter(stock.knotenWinkel[1], 10.0);
                     stock.knotenY[knotenFelder - 2] = -0.0;
                     zweig& kopie = *tiefsterTrieb(*z.rebe.sicherung);
                     kopie.laenge = -3;
                     kopie.knotenY[0] = 7.0;
                     z.rebe.aktiv = &kopie;
                     z.rebe.treffer = z.rebe.sicherung.get();
                     z.rebe.grenzenPruefen = true;
                 }}),
    [](const ::testing::TestParamInfo<packFall>& fall) { return std::string(fall.param.name); });

// The copy before the newest bud break, which every later step is replayed from, takes little
// beside the vine; undo back across the bud break gives every state as it was.
TEST(verlaufKosten, growthPastABudBreakKeepsLittleBesideTheVine)
{
    fensterZustand z;
    sitzung s(z);
    s.ausfuehren(befehlMit(befehlArt::start, startClientBreite, startClientHoehe));
    auto schlicht = programmStart();
    std::vector<std::unique_ptr<fensterZustand>> staende;
    for (int k = 0; k < 52; ++k) {
        staende.push_back(schlicht->klonen());
        schlicht->wachsenClick();
        s.ausfuehren(befehlMit(befehlArt::wachsen, 1));
    }
    const std::size_t zweige = static_cast<std::size_t>(z.rebe.stock->zweigAnzahl());
    ASSERT_GT(zweige, 3000u);
    // The vine before the bud break is about a ninth of the one after it.
    EXPECT_LT(s.belegt(), zweige * sizeof(zweig) / 40);
    for (int k = 1; k <= 8; ++k) {
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 1)), "");
        genauGleich(z, *staende[staende.size() - static_cast<std::size_t>(k)],
                    "undo " + std::to_string(k));
    }
    ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufVor, 8)), "");
    genauGleich(z, *schlicht, "redo");
}

// Three cuts in a row, near the stock and further out: undo and redo of the second and third
// make no branch (the older undo copy is the newer one turned back in place), and while they
// are taken back the history holds no copy of the vine beside the wood they cut off.
TEST(verlaufKosten, cutsInARowAreTakenBackAndMadeAgainWithoutACopy)
{
    // The fifth spring, with the cut tool: thousands of branches.
    const auto anfangen = [](fensterZustand& z, sitzung& s) {
        s.ausfuehren(befehlMit(befehlArt::start, startClientBreite, startClientHoehe));
        for (int k = 0; k < 49; ++k)
            s.ausfuehren(befehlMit(befehlArt::wachsen, 1));
        s.ausfuehren(befehlMit(befehlArt::schneiden));
        ASSERT_GT(z.rebe.stock->zweigAnzahl(), 3000);
    };
    std::vector<punkt> stock, aussen;
    {
        fensterZustand z;
        sitzung s(z);
        anfangen(z, s);
        for (int k = std::min(z.rebe.stock->laenge, knotenFelder) - 1; k >= 1; --k)
            stock.push_back(
                {z.bildschirmX(z.rebe.stock->knotenX[k]), z.bildschirmY(z.rebe.stock->knotenY[k])});
        aussen = knotenPunkte(z);
    }
    ASSERT_GT(stock.size(), 6u);
    ASSERT_GT(aussen.size(), 200u);
    // The first cut on the stock, the second further out or on the stock, the third out; and
    // three cuts of shoots, which leave most of the vine.
    const std::vector<std::array<punkt, 3>> folgen{
        {stock[1], aussen[aussen.size() - 30], aussen[aussen.size() - 90]},
        {stock[3], stock[1], aussen[aussen.size() - 10]},
        {aussen[aussen.size() - 120], stock[2], stock[0]},
        {aussen[aussen.size() - 150], aussen[aussen.size() - 60], aussen[aussen.size() - 5]},
    };
    for (std::size_t f = 0; f < folgen.size(); ++f) {
        const std::string wo = "row " + std::to_string(f);
        fensterZustand z;
        sitzung s(z);
        anfangen(z, s);
        std::vector<std::unique_ptr<fensterZustand>> staende;
        staende.push_back(z.klonen());
        for (const punkt& p : folgen[f]) {
            ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::druecken, p.x, p.y)), "");
            staende.push_back(z.klonen());
        }
        // The wood cut off, on the vine and in the undo copies, and the records of the rest.
        const std::size_t weg = static_cast<std::size_t>(staende[0]->rebe.stock->zweigAnzahl() -
                                                         z.rebe.stock->zweigAnzahl());
        const std::size_t wenig =
            2 * weg * sizeof(zweig) +
            static_cast<std::size_t>(staende[0]->rebe.stock->zweigAnzahl()) * sizeof(zweig) / 8;
        gemachteZweige = 0;
        vorJedemZweig = [] { ++gemachteZweige; };
        for (int k = 3; k >= 2; --k) {
            ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 1)), "");
            genauGleich(z, *staende[static_cast<std::size_t>(k - 1)],
                        wo + ", undo of cut " + std::to_string(k));
            EXPECT_EQ(gemachteZweige, 0u) << wo << ", undo of cut " << k;
            EXPECT_LT(s.belegt(), wenig) << wo << ", undo of cut " << k;
        }
        // Back and forth over the same cut, then over all of them, and again after that.
        const std::vector<std::pair<befehlArt, std::size_t>> wege{
            {befehlArt::verlaufVor, 2},     {befehlArt::verlaufZurueck, 1},
            {befehlArt::verlaufVor, 2},     {befehlArt::verlaufVor, 3},
            {befehlArt::verlaufZurueck, 2}, {befehlArt::verlaufVor, 3},
            {befehlArt::verlaufZurueck, 0}, {befehlArt::verlaufVor, 3},
            {befehlArt::verlaufZurueck, 2}, {befehlArt::verlaufZurueck, 1},
            {befehlArt::verlaufVor, 3}};
        std::size_t bei = 1;
        for (const auto& [art, ziel] : wege) {
            const int n = static_cast<int>(art == befehlArt::verlaufVor ? ziel - bei : bei - ziel);
            ASSERT_EQ(s.ausfuehren(befehlMit(art, n)), "");
            bei = ziel;
            genauGleich(z, *staende[bei], wo + ", to the state after cut " + std::to_string(bei));
            if (bei >= 1) {
                EXPECT_EQ(gemachteZweige, 0u) << wo << ", to the state after cut " << bei;
            }
            gemachteZweige = 0;
        }
        vorJedemZweig = nullptr;
        // Another third cut lets the second cut's copy go: that cut's undo finds the copy the
        // new cut turned back, not the branches it found before.
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 1)), "");
        const punkt anders = aussen[aussen.size() - 40];
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::druecken, anders.x, anders.y)), "");
        const auto anderer = z.klonen();
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 2)), "");
        genauGleich(z, *staende[1], wo + ", undo of another third cut and the second");
        ASSERT_EQ(s.ausfuehren(befehlMit(befehlArt::verlaufVor, 2)), "");
        genauGleich(z, *anderer, wo + ", redo of the second and another third cut");
        // What "  retour  " makes of the undo copy is as ever.
        auto soll = anderer->klonen();
        soll->rueckClick();
        s.ausfuehren(befehlMit(befehlArt::rueck));
        genauGleich(z, *soll, wo + ", retour");
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace

namespace {

// A command of each row of the command table as a script writes it, with arguments that fit.
std::string zeileFuer(const befehlsEintrag& e)
{
    std::string zeile = befehlsName(e.art);
    switch (e.form) {
    case argumentForm::keine:
    case argumentForm::richtung:
    case argumentForm::zoom:
        break;
    case argumentForm::anzahl:
        zeile += e.lektion == lektionsForm::mehrfach ? "" : " 2";
        break;
    case argumentForm::punkt:
        zeile += " 130 -7";
        break;
    case argumentForm::groesse:
        zeile += " 640 420";
        break;
    case argumentForm::datei:
        zeile += " datei.out";
        break;
    case argumentForm::stelle:
        zeile += " 1";
        break;
    case argumentForm::name:
        zeile += " une vigne.kav";
        break;
    case argumentForm::daten:
        zeile += " AAEC/w==";
        break;
    case argumentForm::wort:
        zeile += e.art == befehlArt::erziehungWahl ? " royat" : " harvest";
        break;
    case argumentForm::regel:
        zeile += " guyot-simple.charge-max 14";
        break;
    case argumentForm::plan:
        zeile += " c:s.3:9 b:s.3:-42:36";
        break;
    case argumentForm::dreiDateien:
        zeile += " erste.kav seconde.lecon vergleich.txt";
        break;
    }
    return zeile;
}

std::string befehlsText(const befehl& b)
{
    return befehlsName(b.art) + " " + std::to_string(b.a) + " " + std::to_string(b.b) + " [" +
           b.datei + "] " + (b.daten ? "[" + *b.daten + "]" : "-");
}

} // namespace

TEST(befehlsTafel, everyCommandIsReadByItsScriptWordAndALessonTakesItUnlessItTouchesAFile)
{
    for (const befehlsEintrag& e : befehlsTafel()) {
        const std::string zeile = zeileFuer(e);
        SCOPED_TRACE(zeile);
        const skriptZeile gelesen = zeileLesen(zeile);
        ASSERT_EQ(gelesen.fehler, "");
        ASSERT_TRUE(gelesen.aktion);
        EXPECT_EQ(gelesen.aktion->art, e.art);
        std::istringstream lektion("start 640 420\n" + zeile + "\n");
        const lektionGelesen l = lektionLesen(lektion);
        if (e.dateiZugriff) {
            EXPECT_EQ(l.fehlerZeile, 2);
            EXPECT_EQ(l.fehler, "reads or writes a file, which a lesson never does");
        } else {
            EXPECT_EQ(l.fehler, "");
        }
    }
}

TEST(befehlsTafel, whatALessonWritesOfACommandIsReadBackAsTheSameCommand)
{
    for (const befehlsEintrag& e : befehlsTafel()) {
        if (e.lektion == lektionsForm::keine)
            continue;
        // The session keeps an open with its bytes, which the data lines before it carry.
        befehl b = *zeileLesen(zeileFuer(e)).aktion;
        if (e.art == befehlArt::ladenAusText)
            b.daten = std::make_shared<const std::string>(std::string("\0\x01\xff vigne", 9));
        const std::string text = lektionText({befehlMit(befehlArt::start, 640, 420), b});
        SCOPED_TRACE(text);
        std::istringstream ein(text);
        const lektionGelesen l = lektionLesen(ein);
        ASSERT_EQ(l.fehler, "");
        ASSERT_EQ(l.befehle.size(), 2u);
        EXPECT_EQ(befehlsText(l.befehle[1]), befehlsText(b));
    }
}

TEST(befehlsTafel, theDriversOwnCommandsLeaveTheVineAndTheHistoryAndOnlyWhatReplaysIsInTheLesson)
{
    for (const befehlsEintrag& e : befehlsTafel()) {
        if (!e.nurTreiber)
            continue;
        const std::string zeile = zeileFuer(e);
        SCOPED_TRACE(zeile);
        skriptLauf lauf(startClientBreite, startClientHoehe);
        std::ostringstream meldungen;
        ASSERT_TRUE(lauf.ausfuehren(befehlMit(befehlArt::wachsen, 3), meldungen));
        const std::uint64_t vorher = rebenStand(lauf.zustand);
        const std::size_t notiert = lauf.sitz.lektion().size();
        const int schritte = lauf.sitz.schritte();
        // Straight to the session: what it makes of the command, not what the driver does.
        EXPECT_EQ(lauf.sitz.ausfuehren(*zeileLesen(zeile).aktion), "");
        EXPECT_EQ(rebenStand(lauf.zustand), vorher);
        EXPECT_EQ(lauf.sitz.schritte(), schritte);
        EXPECT_EQ(lauf.sitz.lektion().size(),
                  notiert + (e.lektion == lektionsForm::keine ? 0u : 1u));
    }
}

// The history takes the copy before a run of view commands for the state after them: so each
// of them must leave everything a later step, a file or undo reads.
TEST(befehlsTafel, aViewOnlyCommandChangesNothingALaterStepReads)
{
    for (const befehlsEintrag& e : befehlsTafel()) {
        if (!e.nurAnsicht)
            continue;
        const std::string zeile = zeileFuer(e);
        SCOPED_TRACE(zeile);
        std::unique_ptr<fensterZustand> mit = programmStart();
        for (int k = 0; k < 14; ++k)
            mit->wachsenClick();
        mit->schneidenClick();
        std::unique_ptr<fensterZustand> ohne = mit->klonen();
        befehlAnwenden(*mit, *zeileLesen(zeile).aktion);
        gleichBisAufAnsicht(*mit, *ohne, "right after it");
        for (int k = 0; k < 12; ++k) {
            mit->wachsenClick();
            ohne->wachsenClick();
        }
        gleichBisAufAnsicht(*mit, *ohne, "a year later");
    }
}

// The window's file name and the chart's years are kept by the history's states: going back
// and forth finds them, a new action drops those of the steps it cuts off.
TEST(verlaufMarken, theFileAndTheYearsFollowTheStatesOfTheHistory)
{
    skriptLauf lauf(startClientBreite, startClientHoehe);
    verlauf& h = lauf.sitz.historie();
    const auto tun = [&](const std::string& zeile) {
        std::istringstream ein(zeile + "\n");
        std::ostringstream meldungen;
        ASSERT_EQ(skriptAbarbeiten(ein, lauf, meldungen), 0) << meldungen.str();
    };
    const auto merken = [&](const std::string& datei) {
        h.dateiBeginnen({datei, rebenStand(lauf.zustand), h.stelle()});
    };
    const auto jahr = [&] { return h.jahre() ? std::any_cast<int>(*h.jahre()) : 0; };
    merken("");
    tun("grow 2");
    merken("a.kav");
    h.jahreSetzen(2);
    tun("grow");
    EXPECT_EQ(h.datei().datei, "a.kav");
    EXPECT_TRUE(h.ungesichert());
    h.dateiGesichert({"b.kav", rebenStand(lauf.zustand), h.stelle()});
    EXPECT_FALSE(h.ungesichert());
    EXPECT_EQ(jahr(), 2);

    tun("history-back 2");
    EXPECT_EQ(h.datei().datei, "");
    EXPECT_EQ(jahr(), 0);
    tun("history-forward");
    // Saved under its new name from where it began, but not in this state.
    EXPECT_EQ(h.datei().datei, "b.kav");
    EXPECT_TRUE(h.ungesichert());
    tun("history-forward");
    EXPECT_FALSE(h.ungesichert());

    merken("c.kav");
    h.jahreSetzen(3);
    tun("history-back");
    tun("grow");
    // The step that began c.kav was cut off with what redo had left.
    EXPECT_EQ(h.datei().datei, "b.kav");
    EXPECT_EQ(jahr(), 2);
    tun("history-back");
    tun("history-forward");
    EXPECT_EQ(h.datei().datei, "b.kav");
}

TEST(verlaufMarken, unsavedChangesAreTheVinesNotTheHistorysSteps)
{
    skriptLauf lauf(startClientBreite, startClientHoehe);
    verlauf& h = lauf.sitz.historie();
    std::ostringstream meldungen;
    const auto tun = [&](const std::string& zeile) {
        std::istringstream ein(zeile + "\n");
        ASSERT_EQ(skriptAbarbeiten(ein, lauf, meldungen), 0) << meldungen.str();
    };
    tun("grow 14");
    h.dateiBeginnen({"a.kav", rebenStand(lauf.zustand), h.stelle()});
    EXPECT_FALSE(h.ungesichert());
    // A wire drag under way changes the vine before its step is done.
    tun("bend-tool\npress 10 4\nmove 10 100");
    EXPECT_TRUE(h.ungesichert());
    tun("move 10 4\nrelease 10 4");
    // Dragged back where it was: a step more, but the vine as saved.
    EXPECT_FALSE(h.ungesichert());
    tun("pan up\nzoom in");
    EXPECT_FALSE(h.ungesichert());
}

// What a front redraws and recounts follows these counters; a counter that stood still when
// its part changed would leave a stale count or picture, one that moved for nothing costs a
// walk of a big vine at every pointer move.
TEST(sitzungStand, eachCounterMovesWithWhatChangedItAndWithNothingElse)
{
    // The shape may change with the wood: growth makes a branch the active one.
    constexpr int egal = 2;
    struct fall {
        const char* skript;
        int holz, form, ansicht;
    };
    const fall tafel[] = {
        {"grow", true, egal, false},
        {"cut-tool\nmove 300 300\nmove 301 299", false, false, false},
        {"cut-tool\npress 306 365", true, false, false},
        {"cut-tool\npress 306 365\nundo", true, false, false},
        {"bend-tool\npress 10 4\nmove 10 60", false, true, false},
        {"zoom out\nnew", true, egal, true},
        {"bend-tool", false, false, false},
        {"pan up\nzoom in", false, false, true},
        {"resize 800 600", false, false, true},
        {"fit", false, false, true},
        {"new", true, egal, false},
        {"grow\nhistory-back", true, egal, false},
        {"paint", false, false, false},
    };
    for (const fall& f : tafel) {
        SCOPED_TRACE(f.skript);
        skriptLauf lauf(startClientBreite, startClientHoehe);
        std::ostringstream meldungen;
        std::istringstream vorher("grow 14\n");
        ASSERT_EQ(skriptAbarbeiten(vorher, lauf, meldungen), 0);
        const sitzung::revision davor = lauf.sitz.stand();
        std::istringstream ein(std::string(f.skript) + "\n");
        ASSERT_EQ(skriptAbarbeiten(ein, lauf, meldungen), 0) << meldungen.str();
        const sitzung::revision danach = lauf.sitz.stand();
        EXPECT_EQ(danach.holz != davor.holz, f.holz == 1);
        if (f.form != egal) {
            EXPECT_EQ(danach.form != davor.form, f.form == 1);
        }
        EXPECT_EQ(danach.ansicht != davor.ansicht, f.ansicht == 1);
    }
}
