// Allocation failures in the middle of a command: the command reports them and the vine stays
// whole. This binary replaces operator new, and hooks the branches' own allocator, so a test can
// make the n-th allocation fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/fensterZustand.h"
#include "model/zweigSpeicher.h"

namespace {

long long bisZumFehler = -1; // allocations left before one fails; -1: never

void* holen(std::size_t groesse)
{
    if (bisZumFehler == 0) {
        bisZumFehler = -1;
        throw std::bad_alloc();
    }
    if (bisZumFehler > 0)
        --bisZumFehler;
    if (void* p = std::malloc(groesse ? groesse : 1))
        return p;
    throw std::bad_alloc();
}

void zweigHolen()
{
    if (bisZumFehler == 0) {
        bisZumFehler = -1;
        throw std::bad_alloc();
    }
    if (bisZumFehler > 0)
        --bisZumFehler;
}

const bool angemeldet = (taille::vorJedemZweig = zweigHolen, true);

} // namespace

void* operator new(std::size_t groesse)
{
    return holen(groesse);
}

void* operator new[](std::size_t groesse)
{
    return holen(groesse);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace taille;

namespace {

// Every shoot hangs under exactly one bud, and the tools' references point into the tree.
bool imBaum(const zweig& z, const zweig* gesucht)
{
    if (&z == gesucht)
        return true;
    for (const auto& t : z.triebe)
        if (t && imBaum(*t, gesucht))
            return true;
    return false;
}

struct speicherFixture : ::testing::Test {
    fensterZustand f;
    void SetUp() override
    {
        f.formCreate(697, 466);
        f.bildZeichnen();
        for (int s = 0; s < 30; ++s)
            f.wachsenSchritt();
    }
    void TearDown() override { bisZumFehler = -1; }

    void gueltig()
    {
        ASSERT_NE(f.rebe.stock, nullptr);
        EXPECT_TRUE(imBaum(*f.rebe.stock, f.rebe.aktiv));
        EXPECT_TRUE(imBaum(*f.rebe.stock, f.rebe.treffer));
        f.bildZeichnen();
    }
};

} // namespace

TEST_F(speicherFixture, seasonStepThatRunsOutOfMemoryReportsItAndLeavesAValidVine)
{
    for (long long n : {0, 5, 40}) {
        bisZumFehler = n;
        // A bud-break step allocates the most; the one with monat 4 comes within a year.
        std::string meldung;
        for (int s = 0; s < 12 && meldung.empty(); ++s)
            meldung = f.wachsenSchritt();
        bisZumFehler = -1;
        EXPECT_NE(meldung.find("moire insuffisante"), std::string::npos) << n;
        gueltig();
    }
}

TEST_F(speicherFixture, cutThatCannotCopyTheVineCutsNothingAndKeepsNoHalfCopy)
{
    const long long vorher = f.rebe.stock->zweigAnzahl();
    f.schneidenClick();
    bisZumFehler = 10; // part of the way through the copy of 52 branches
    const std::string meldung = f.paintBox1MouseDown(300, 300);
    bisZumFehler = -1;
    EXPECT_NE(meldung.find("moire insuffisante"), std::string::npos);
    EXPECT_EQ(f.rebe.stock->zweigAnzahl(), vorher);
    EXPECT_EQ(f.rebe.sicherung, nullptr);
    EXPECT_FALSE(f.rueckAktiv());
    gueltig();
    // With memory back, the same press cuts.
    EXPECT_EQ(f.paintBox1MouseDown(300, 300), "");
    EXPECT_TRUE(f.rueckAktiv());
}

TEST_F(speicherFixture, undoWithoutRoomForACopyStillBringsBackTheVine)
{
    f.schneidenClick();
    const long long vorher = f.rebe.stock->zweigAnzahl();
    ASSERT_EQ(f.paintBox1MouseDown(300, 300), "");
    const int monat = f.rebe.sicherungMonat;
    bisZumFehler = 3;
    f.rueckClick();
    bisZumFehler = -1;
    EXPECT_EQ(f.rebe.stock->zweigAnzahl(), vorher);
    EXPECT_EQ(f.rebe.monat, monat);
    EXPECT_FALSE(f.rueckAktiv());
    EXPECT_EQ(f.rebe.aktiv, f.rebe.stock.get());
    gueltig();
}

TEST_F(speicherFixture, openingAVineTooBigForTheMemoryKeepsTheOldVine)
{
    const std::string pfad = ::testing::TempDir() + "speicher_test_" +
                             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                             ".kav";
    ASSERT_EQ(f.speichern(pfad), "");
    f.neuClick();
    f.hochClick();
    const zweig* alt = f.rebe.stock.get();
    const auto seed = f.rebe.zufallsFolge.seed;
    const auto satz = f.datei.satz;
    const double versatzY = f.ansicht.versatzY;
    bisZumFehler = 20; // part of the way through the 52 branches of the file
    const std::string meldung = f.laden(pfad);
    bisZumFehler = -1;
    EXPECT_NE(meldung.find("moire ne suffit pas"), std::string::npos) << meldung;
    EXPECT_EQ(f.rebe.stock.get(), alt);
    EXPECT_EQ(f.rebe.stock->zweigAnzahl(), 1);
    EXPECT_EQ(f.rebe.zufallsFolge.seed, seed);
    EXPECT_EQ(f.datei.satz, satz);
    EXPECT_DOUBLE_EQ(f.ansicht.versatzY, versatzY);
    gueltig();
    EXPECT_EQ(f.laden(pfad), "");
    EXPECT_EQ(f.rebe.stock->zweigAnzahl(), 52);
    std::remove(pfad.c_str());
}

TEST_F(speicherFixture, saveWithoutMemoryForItsRecordsKeepsTheOldFile)
{
    const std::string pfad = ::testing::TempDir() + "speicher_save_test.kav";
    fensterZustand jung;
    jung.formCreate(697, 466);
    ASSERT_EQ(jung.speichern(pfad), "");
    bisZumFehler = 0; // the buffer of the 52 records
    const std::string meldung = f.speichern(pfad);
    bisZumFehler = -1;
    EXPECT_NE(meldung.find("moire ne suffit pas"), std::string::npos) << meldung;
    std::FILE* datei = std::fopen(pfad.c_str(), "rb");
    ASSERT_NE(datei, nullptr);
    std::fseek(datei, 0, SEEK_END);
    EXPECT_EQ(std::ftell(datei), 528);
    std::fclose(datei);
    std::remove(pfad.c_str());
}
