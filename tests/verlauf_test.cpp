#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/fensterZustand.h"
#include "draw/protokollLeinwand.h"
#include "testHilfen.h"

using namespace taille;
using namespace taille::testHilfen;
namespace fs = std::filesystem;

namespace {

std::uint64_t fingerabdruck(const std::string& daten)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : daten) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(std::uint64_t wert)
{
    char puffer[17];
    std::snprintf(puffer, sizeof puffer, "%016llx", static_cast<unsigned long long>(wert));
    return puffer;
}

// A long lesson on one vine: years of growth, cuts, an undo, bending, a wire drag, a file
// saved and opened again. At each stop it notes the picture's operations, the saved bytes and
// the random sequence, so that any change to what the program computes shows up here.
class sitzung {
public:
    explicit sitzung(bool gezeichnet) : sitzung(gezeichnet, nullptr, "") {}

    // Goes on from a copy of another lesson's state, in a folder of its own.
    sitzung(bool gezeichnet, std::unique_ptr<fensterZustand> fortsetzung, const std::string& name)
        : mitLeinwand(gezeichnet),
          eigen(fortsetzung ? std::move(fortsetzung) : std::make_unique<fensterZustand>()),
          f(*eigen),
          ordner(fs::temp_directory_path() / ("taille-verlauf-" + std::to_string(getpid()) +
                                              (gezeichnet ? "-bild" : "-lage") + name))
    {
        protokoll.aufzeichnen = false;
        const bool neu = f.rebe.stock == nullptr;
        f.setzeLeinwand(gezeichnet ? &protokoll : nullptr);
        if (neu) {
            f.formCreate(697, 466);
            f.paintBox1Paint();
        }
    }

    ~sitzung()
    {
        std::error_code fehler;
        fs::remove_all(ordner, fehler);
    }

    std::string ablaufen()
    {
        const std::string erste = ersteHaelfte();
        return erste + zweiteHaelfte();
    }

    // Up to a cane held bent: a drag under way, a highlighted branch, an undo copy used up.
    std::string ersteHaelfte()
    {
        befunde.clear();
        f.wachsenClick();
        wachsen(46);
        halt("before the fourth bud break");

        f.schneidenClick();
        zeigen(*f.rebe.stock->triebe[6], 3);
        zeigen(*f.rebe.stock, 20);
        halt("cut tool over the vine");
        for (int i = 0; i < augenFelderMax; ++i)
            if (f.rebe.stock->triebe[i] && f.rebe.stock->triebe[i]->laenge > 6)
                drauf(*f.rebe.stock->triebe[i], 4);
        halt("canes cut back");
        f.rueckClick();
        halt("last cut undone");

        f.biegenClick();
        zweig* rute = nullptr;
        for (auto& t : f.rebe.stock->triebe)
            if (t && t->laenge > 8)
                rute = t.get();
        x = f.bildschirmX(rute->knotenX[8]);
        y = f.bildschirmY(rute->knotenY[8]);
        f.paintBox1MouseDown(x, y);
        for (int k = 1; k <= 12; ++k)
            f.paintBox1MouseMove(x + 3 * k, y - 2 * k);
        halt("cane held bent");
        return befunde;
    }

    std::string zweiteHaelfte()
    {
        befunde.clear();
        f.paintBox1MouseUp(x + 36, y - 24);
        f.paintBox1MouseDown(10, f.bildschirmY(f.draht[1]));
        f.paintBox1MouseMove(10, f.bildschirmY(f.draht[1]) - 30);
        f.paintBox1MouseUp(10, f.bildschirmY(f.draht[1]) - 30);
        halt("cane bent and wire raised");

        wachsen(1);
        halt("fourth bud break");
        wachsen(3);
        halt("summer after it");

        speichern("a.kav");
        f.neuClick();
        halt("new vine");
        EXPECT_EQ(f.laden((ordner / "a.kav").string()), "");
        halt("vine opened again");
        wachsen(9);
        halt("fifth bud break");

        f.schneidenClick();
        for (int i = 0; i < augenFelderMax; ++i)
            if (f.rebe.stock->triebe[i] && f.rebe.stock->triebe[i]->laenge > 10)
                drauf(*f.rebe.stock->triebe[i], 10);
        halt("big vine cut");
        f.rueckClick();
        halt("big vine cut undone");
        speichern("b.kav");
        return befunde;
    }

    // Another way on from the first half: the cane bent elsewhere, a cut, a year, New.
    std::string andererRest()
    {
        befunde.clear();
        f.paintBox1MouseMove(x - 40, y + 10);
        f.paintBox1MouseUp(x - 40, y + 10);
        halt("cane bent the other way");
        f.schneidenClick();
        drauf(*f.rebe.stock, 3);
        halt("stock cut low");
        wachsen(13);
        speichern("a.kav");
        f.neuClick();
        halt("new vine");
        return befunde;
    }

    std::unique_ptr<fensterZustand> klonen() const { return f.klonen(); }

private:
    void wachsen(int schritte)
    {
        for (int s = 0; s < schritte; ++s)
            f.wachsenSchritt();
    }

    void zeigen(const zweig& z, int knoten)
    {
        f.paintBox1MouseMove(f.bildschirmX(z.knotenX[knoten]), f.bildschirmY(z.knotenY[knoten]));
    }

    void drauf(const zweig& z, int knoten)
    {
        f.paintBox1MouseDown(f.bildschirmX(z.knotenX[knoten]), f.bildschirmY(z.knotenY[knoten]));
    }

    void speichern(const std::string& name)
    {
        fs::create_directories(ordner);
        EXPECT_EQ(f.speichern((ordner / name).string()), "");
        befunde += name + " " + hex(fingerabdruck(dateiLesen(ordner / name))) + "\n";
    }

    void halt(const std::string& name)
    {
        protokollLeinwand spur;
        f.setzeLeinwand(&spur);
        f.bildZeichnen();
        f.setzeLeinwand(mitLeinwand ? &protokoll : nullptr);
        befunde += name + ": trace " + hex(fingerabdruck(spur.text)) + ", branches " +
                   std::to_string(f.rebe.stock->zweigAnzahl()) + ", draws " +
                   std::to_string(f.rebe.zufallsFolge.gezogen) + ", seed " +
                   std::to_string(f.rebe.zufallsFolge.seed) + ", month " +
                   std::to_string(f.rebe.monat) + ", cursor " +
                   std::to_string(f.werkzeug.cursorNummer) + "\n";
    }

    bool mitLeinwand;
    protokollLeinwand protokoll;
    std::unique_ptr<fensterZustand> eigen;
    fensterZustand& f;
    fs::path ordner;
    std::string befunde;
    int x = 0; // where the cane was pressed to bend it
    int y = 0;
};

// Taken from the program before its walks were made faster; nothing of it may change.
const std::string erwartet =
    R"(before the fourth bud break: trace eb0acb439651cf12, branches 359, draws 14547, seed 1336517263, month 4, cursor 30
cut tool over the vine: trace eb0acb439651cf12, branches 359, draws 14547, seed 1336517263, month 4, cursor 33
canes cut back: trace b1ea357280e84ed6, branches 4, draws 27229, seed 103000149, month 4, cursor 33
last cut undone: trace 998c556d84fc4e5b, branches 133, draws 29490, seed 3254477910, month 4, cursor 33
cane held bent: trace 816713d0d75ea26a, branches 133, draws 29490, seed 3254477910, month 4, cursor 29
cane bent and wire raised: trace 35fa0b3d41807e19, branches 133, draws 29490, seed 3254477910, month 4, cursor 29
fourth bud break: trace d220aac349b7bee2, branches 1228, draws 49333, seed 3167762077, month 5, cursor 29
summer after it: trace ea5a4008ad602061, branches 1228, draws 56302, seed 3450728858, month 8, cursor 29
a.kav ed1b9037ec3ef997
new vine: trace 0b4628afa5a0dba6, branches 1, draws 56319, seed 2949622579, month 5, cursor 29
vine opened again: trace ea5a4008ad602061, branches 1228, draws 77195, seed 1393502263, month 8, cursor 29
fifth bud break: trace 5f42faa035124798, branches 9199, draws 238328, seed 2521575560, month 5, cursor 29
big vine cut: trace 3b1e7535a1e9ab84, branches 125, draws 394711, seed 4238032571, month 5, cursor 29
big vine cut undone: trace 5f42faa035124798, branches 9199, draws 551094, seed 775691538, month 5, cursor 29
b.kav 353d9aa4d18f2569
)";

} // namespace

TEST(verlauf, lessonOnADrawnVineGivesTheRecordedPicturesFilesAndDraws)
{
    EXPECT_EQ(sitzung(true).ablaufen(), erwartet);
}

TEST(verlauf, lessonWithoutAPictureLaysTheVineOutTheSame)
{
    EXPECT_EQ(sitzung(false).ablaufen(), erwartet);
}

// Cloned halfway through the lesson, while a cane is held bent: the clone and the original go
// the same way to the same pictures, files and draws, with a canvas or without.
TEST(klonen, aCloneInTheMiddleOfTheLessonGoesOnExactlyAsTheOriginal)
{
    for (const bool mitLeinwand : {true, false}) {
        SCOPED_TRACE(mitLeinwand ? "drawn" : "laid out");
        sitzung original(mitLeinwand);
        const std::string erste = original.ersteHaelfte();
        sitzung klon(mitLeinwand, original.klonen(), "-klon");
        const std::string zweite = original.zweiteHaelfte();
        EXPECT_EQ(erste + zweite, erwartet);
        EXPECT_EQ(klon.zweiteHaelfte(), zweite);
    }
}

// The clone owns everything it changes: another rest on it leaves the original's lesson whole.
TEST(klonen, anotherRestOnTheCloneLeavesTheOriginalUntouched)
{
    sitzung original(true);
    const std::string erste = original.ersteHaelfte();
    sitzung klon(true, original.klonen(), "-anders");
    const std::string anders = klon.andererRest();
    EXPECT_NE(anders.find("new vine"), std::string::npos);
    EXPECT_EQ(erste + original.zweiteHaelfte(), erwartet);
}

// The record buffer goes with the clone: the next save carries the same bytes from the records
// before into the header, which holds no field of its own there.
TEST(klonen, aCloneCarriesTheRecordBufferIntoItsNextSave)
{
    const fs::path ordner =
        fs::temp_directory_path() / ("taille-verlauf-" + std::to_string(getpid()) + "-satz");
    fs::create_directories(ordner);
    fensterZustand f;
    f.formCreate(697, 466);
    for (int s = 0; s < 14; ++s)
        f.wachsenSchritt();
    ASSERT_EQ(f.speichern((ordner / "vorher.kav").string()), "");
    auto klon = f.klonen();
    ASSERT_EQ(f.speichern((ordner / "original.kav").string()), "");
    ASSERT_EQ(klon->speichern((ordner / "klon.kav").string()), "");
    const std::string original = dateiLesen(ordner / "original.kav");
    EXPECT_EQ(dateiLesen(ordner / "klon.kav"), original);
    const std::string getragen = original.substr(72, 24); // the last branch's length to colour
    EXPECT_NE(getragen, std::string(24, '\0'));
    fs::remove_all(ordner);
}
