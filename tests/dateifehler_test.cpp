#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/fensterZustand.h"
#include "system/sicherSchreiben.h"
#include "testHilfen.h"

namespace taille {
namespace {

namespace fs = std::filesystem;
using namespace testHilfen;

constexpr int clientBreite = 697;
constexpr int clientHoehe = 466;

std::set<std::string> ordnerInhalt(const fs::path& ordner)
{
    std::set<std::string> namen;
    for (const auto& eintrag : fs::directory_iterator(ordner))
        namen.insert(eintrag.path().filename().string());
    return namen;
}

// A valid vine of anzahl branches, each carrying up to 18 shoots: branch k carries 18 k + 1 to
// 18 k + 18, so the tree is only a few levels deep. Made from the records of a young stock.
std::string grosseDatei(long long anzahl, const fs::path& ordner)
{
    fensterZustand quelle;
    quelle.formCreate(clientBreite, clientHoehe);
    const fs::path vorlage = ordner / "vorlage.kav";
    EXPECT_EQ(quelle.speichern(vorlage.string()), "");
    const std::string jung = dateiLesen(vorlage);
    fs::remove(vorlage);
    std::string satz = jung.substr(satzGroesse, satzGroesse);
    satz[72] = 30; // every bud on the branch
    std::string daten = jung.substr(0, satzGroesse);
    daten.reserve(satzGroesse * static_cast<std::size_t>(anzahl + 1));
    const std::function<void(long long)> anhaengen = [&](long long k) {
        std::string r = satz;
        for (int i = 0; i < 18; ++i)
            r[240 + i] = 18 * k + 1 + i < anzahl ? 1 : 0;
        daten += r;
        for (int i = 0; i < 18; ++i)
            if (18 * k + 1 + i < anzahl)
                anhaengen(18 * k + 1 + i);
    };
    anhaengen(0);
    return daten;
}

// What a refused open must leave alone: the vine, the view, the season, the buffer, the draws.
std::string abdruck(fensterZustand& f, const fs::path& ordner)
{
    const zweigSatz puffer = f.datei.satz;
    const fs::path pfad = ordner / "abdruck.kav";
    const std::string meldung = f.speichern(pfad.string());
    f.datei.satz = puffer;
    std::ostringstream aus;
    aus << meldung << dateiLesen(pfad) << std::string(puffer.begin(), puffer.end()) << '|'
        << f.rebe.zufallsFolge.gezogen << ' ' << static_cast<int>(f.werkzeug.modus) << ' '
        << f.rueckAktiv() << ' ' << (f.rebe.aktiv == f.rebe.stock.get()) << ' '
        << f.rebe.stock.get();
    fs::remove(pfad);
    return aus.str();
}

class dateiFehler : public ::testing::Test {
protected:
    void SetUp() override
    {
        ordner = neuerOrdner("dateifehler");
        ASSERT_FALSE(ordner.empty());
        f.formCreate(clientBreite, clientHoehe);
    }
    void TearDown() override
    {
        for (const auto& eintrag : fs::recursive_directory_iterator(ordner))
            if (eintrag.is_directory())
                fs::permissions(eintrag.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(ordner);
    }

    fs::path ordner;
    fensterZustand f;
};

TEST_F(dateiFehler, aSaveBelowARegularFileFailsWithAMessageAndCreatesNothing)
{
    dateiSchreiben(ordner / "datei", "kein Ordner");
    const std::set<std::string> vorher = ordnerInhalt(ordner);
    const std::string ziel = (ordner / "datei" / "vigne.kav").string();
    const std::string meldung = f.speichern(ziel);
    EXPECT_NE(meldung.find(ziel), std::string::npos) << meldung;
    EXPECT_NE(meldung.find("n'est pas un dossier"), std::string::npos) << meldung;
    EXPECT_EQ(ordnerInhalt(ordner), vorher);
    EXPECT_EQ(dateiLesen(ordner / "datei"), "kein Ordner");
}

// Root may write anywhere, so the save runs in a child that gives up root first.
TEST_F(dateiFehler, aSaveIntoAFolderWithoutWriteAccessFailsAndKeepsTheOldFile)
{
    fs::permissions(ordner, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const fs::path nurLesen = ordner / "nurLesen";
    fs::create_directory(nurLesen);
    const fs::path alt = nurLesen / "alt.kav";
    ASSERT_EQ(f.speichern(alt.string()), "");
    const std::string altInhalt = dateiLesen(alt);
    fs::permissions(nurLesen, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    f.wachsenClick();

    const std::string meldung = imKind(
        [&] {
            constexpr uid_t niemand = 65534;
            if (::geteuid() == 0 && (::setgid(niemand) != 0 || ::setuid(niemand) != 0))
                return std::string("cannot give up root");
            return f.speichern(alt.string());
        },
        10);
    EXPECT_NE(meldung.find(alt.string()), std::string::npos) << meldung;
    EXPECT_NE(meldung.find("accès refusé"), std::string::npos) << meldung;
    EXPECT_EQ(dateiLesen(alt), altInhalt);
    EXPECT_EQ(ordnerInhalt(nurLesen), std::set<std::string>{"alt.kav"});
}

// The machine's name as the temporary files carry it.
std::string hostImNamen()
{
    char roh[256] = {};
    ::gethostname(roh, sizeof roh - 1);
    std::string aus;
    for (const char* c = roh; *c && aus.size() < 64; ++c)
        aus += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return aus.empty() ? "_" : aus;
}

// Without unnamed temporary files, as on network folders and FAT drives, and with them.
class getoeteteSicherung : public dateiFehler, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        dateiFehler::SetUp();
        ohneUnbenannteDatei = GetParam();
    }
    void TearDown() override
    {
        ohneUnbenannteDatei = false;
        dateiFehler::TearDown();
    }
};

// The child saves a big vine over a small one again and again until it is killed, at a random
// moment within a few saves. A kill between naming the finished file and renaming it over the
// target cannot be prevented, nor one while a named temporary is written: right after the kill
// the folder holds at most the killed save's own temporary, and the next save removes it.
TEST_P(getoeteteSicherung, leavesTheOldOrTheNewFileWholeAndAtMostItsOwnTemporary)
{
    const fs::path ziel = ordner / "vigne.kav";
    const auto altSpeichern = [&] {
        fensterZustand alt; // a fresh state always writes the same bytes
        alt.formCreate(clientBreite, clientHoehe);
        return alt.speichern(ziel.string());
    };
    ASSERT_EQ(altSpeichern(), "");
    const std::string altInhalt = dateiLesen(ziel);

    fensterZustand neu;
    neu.formCreate(clientBreite, clientHoehe);
    ASSERT_EQ(neu.ladenAusDaten("neu.kav", grosseDatei(2000, ordner)), "");
    const fs::path probe = ordner / "probe" / "neu.kav";
    fs::create_directory(probe.parent_path());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(neu.speichern(probe.string()), "");
    const std::chrono::duration<double> dauer = std::chrono::steady_clock::now() - start;
    // From the second save on, every save of this state writes the same bytes.
    ASSERT_EQ(neu.speichern(probe.string()), "");
    const std::string neuInhalt = dateiLesen(probe);
    fs::remove_all(probe.parent_path());
    ASSERT_NE(altInhalt, neuInhalt);

    std::random_device quelle;
    const unsigned keim = quelle();
    SCOPED_TRACE("seed " + std::to_string(keim) + ", one save " +
                 std::to_string(dauer.count() * 1000) + " ms");
    std::mt19937 zufall(keim);
    std::uniform_int_distribution<long> verzug(0, static_cast<long>(3e6 * dauer.count()) + 100);
    int altGesehen = 0;
    int neuGesehen = 0;
    int reste = 0;
    const std::string host = hostImNamen();
    for (int lauf = 0; lauf < 100; ++lauf) {
        ASSERT_EQ(altSpeichern(), "");
        ASSERT_EQ(ordnerInhalt(ordner), std::set<std::string>{"vigne.kav"}) << "run " << lauf;
        const pid_t kind = ::fork();
        if (kind == 0)
            for (;;)
                neu.speichern(ziel.string());
        std::this_thread::sleep_for(std::chrono::microseconds(verzug(zufall)));
        ::kill(kind, SIGKILL);
        ::waitpid(kind, nullptr, 0);

        const std::string inhalt = dateiLesen(ziel);
        ASSERT_TRUE(inhalt == altInhalt || inhalt == neuInhalt) << "run " << lauf;
        (inhalt == altInhalt ? altGesehen : neuGesehen) += 1;
        // Before any later save may clean up.
        for (const std::string& name : ordnerInhalt(ordner)) {
            if (name == "vigne.kav")
                continue;
            const std::string eigen = ".kav-" + host + "-" + std::to_string(kind) + "-";
            ASSERT_EQ(name.rfind(eigen, 0), 0u) << "run " << lauf << " left " << name;
            const std::string rest = dateiLesen(ordner / name);
            ASSERT_EQ(neuInhalt.compare(0, rest.size(), rest), 0) << "run " << lauf;
            ++reste;
        }
    }
    RecordProperty("leftTemporaries", reste);
    ASSERT_EQ(altSpeichern(), "");
    EXPECT_EQ(ordnerInhalt(ordner), std::set<std::string>{"vigne.kav"});
    // Whole means readable: both contents open.
    for (const std::string* inhalt : {&altInhalt, &neuInhalt}) {
        fensterZustand leser;
        leser.formCreate(clientBreite, clientHoehe);
        EXPECT_EQ(leser.ladenAusDaten("vigne.kav", *inhalt), "");
    }
    // Kills came both before the first save was through and after.
    EXPECT_GT(altGesehen, 0);
    EXPECT_GT(neuGesehen, 0);
}

INSTANTIATE_TEST_SUITE_P(beide, getoeteteSicherung, ::testing::Bool(), [](const auto& fall) {
    return std::string(fall.param ? "namedTemporary" : "unnamedTemporary");
});

TEST_F(dateiFehler, aFileReplacedOrRemovedBetweenTwoOpensIsTakenAsItIsAtTheOpen)
{
    const fs::path pfad = ordner / "vigne.kav";
    ASSERT_EQ(f.speichern(pfad.string()), "");
    for (int i = 0; i < 12; ++i)
        f.wachsenClick();
    const fs::path anderer = ordner / "anderer.kav";
    ASSERT_EQ(f.speichern(anderer.string()), "");

    fensterZustand leser;
    leser.formCreate(clientBreite, clientHoehe);
    ASSERT_EQ(leser.laden(pfad.string()), "");
    EXPECT_EQ(leser.rebe.stock->zweigAnzahl(), 1);
    fs::rename(anderer, pfad);
    ASSERT_EQ(leser.laden(pfad.string()), "");
    EXPECT_EQ(leser.rebe.stock->zweigAnzahl(), f.rebe.stock->zweigAnzahl());
    EXPECT_GT(leser.rebe.stock->zweigAnzahl(), 1);

    fs::remove(pfad);
    const std::string vorher = abdruck(leser, ordner);
    const std::string meldung = leser.laden(pfad.string());
    EXPECT_NE(meldung.find("n'existe pas"), std::string::npos) << meldung;
    EXPECT_EQ(abdruck(leser, ordner), vorher);
}

struct keineDatei {
    const char* name;
    std::function<std::string(const fs::path& ordner)> machen; // returns the path
};

void PrintTo(const keineDatei& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class keineDateiTest : public dateiFehler, public ::testing::WithParamInterface<keineDatei> {};

// A pipe without a writer would hold the open forever and a device may never end.
TEST_P(keineDateiTest, isRefusedAtOnceWithAMessageAndChangesNothing)
{
    const std::string pfad = GetParam().machen(ordner);
    const std::string vorher = abdruck(f, ordner);
    const std::string meldung = imKind([&] { return f.laden(pfad) + "|" + abdruck(f, ordner); }, 5);
    const std::size_t strich = meldung.find('|');
    ASSERT_NE(strich, std::string::npos) << meldung;
    EXPECT_NE(meldung.substr(0, strich).find("pas un fichier ordinaire"), std::string::npos)
        << meldung.substr(0, strich);
    EXPECT_EQ(meldung.substr(strich + 1), vorher);
}

INSTANTIATE_TEST_SUITE_P(alle, keineDateiTest,
                         ::testing::Values(keineDatei{"fifoWithoutWriter",
                                                      [](const fs::path& ordner) {
                                                          const fs::path pfad = ordner / "rohr.kav";
                                                          EXPECT_EQ(::mkfifo(pfad.c_str(), 0600),
                                                                    0);
                                                          return pfad.string();
                                                      }},
                                           keineDatei{"endlessDevice",
                                                      [](const fs::path&) { return "/dev/zero"; }}),
                         [](const auto& fall) { return std::string(fall.param.name); });

// Another process cuts the file short and writes it again while it is opened, over and over.
// An open sees one moment of it: the vine as far as it was there, or a refusal.
TEST_F(dateiFehler, aFileCutShortWhileItIsOpenedOpensAsFarAsItWasReadOrIsRefused)
{
    constexpr long long anzahl = 8000;
    const std::string voll = grosseDatei(anzahl, ordner);
    const fs::path pfad = ordner / "vigne.kav";
    dateiSchreiben(pfad, voll);
    const pid_t kind = ::fork();
    if (kind == 0) {
        for (std::size_t schnitt = satzGroesse + 100;;
             schnitt = (schnitt * 7 + satzGroesse + 100) % voll.size()) {
            const int fd = ::open(pfad.c_str(), O_WRONLY);
            if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(schnitt)) != 0 ||
                ::pwrite(fd, voll.data(), voll.size(), 0) != static_cast<ssize_t>(voll.size()))
                ::_exit(1);
            ::close(fd);
            // A moment whole, so that some opens find it so.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    for (int lauf = 0; lauf < 20; ++lauf) {
        const std::string vorher = abdruck(f, ordner);
        const std::string meldung = f.laden(pfad.string());
        if (meldung.empty()) {
            ASSERT_LE(f.rebe.stock->zweigAnzahl(), anzahl);
        } else {
            ASSERT_NE(meldung.find(pfad.string()), std::string::npos) << meldung;
            ASSERT_EQ(abdruck(f, ordner), vorher);
        }
    }
    ::kill(kind, SIGKILL);
    int status = 0;
    ::waitpid(kind, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped early";
}

// The shortest of a few opens, the one least disturbed by other work on the machine.
double ladeZeit(const std::string& pfad, long long anzahl, int versuche)
{
    double beste = 1e9;
    for (int versuch = 0; versuch < versuche; ++versuch) {
        fensterZustand f;
        f.formCreate(clientBreite, clientHoehe);
        const auto start = std::chrono::steady_clock::now();
        const std::string meldung = f.laden(pfad);
        const std::chrono::duration<double> dauer = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(meldung, "");
        EXPECT_EQ(f.rebe.stock->zweigAnzahl(), anzahl);
        beste = std::min(beste, dauer.count());
    }
    return beste;
}

TEST_F(dateiFehler, aHundredThousandBranchFileOpensInTimeProportionalToItsSize)
{
    const fs::path klein = ordner / "klein.kav";
    const fs::path gross = ordner / "gross.kav";
    dateiSchreiben(klein, grosseDatei(10000, ordner));
    dateiSchreiben(gross, grosseDatei(100000, ordner));
    const double kleinZeit = ladeZeit(klein.string(), 10000, 3);
    const double grossZeit = ladeZeit(gross.string(), 100000, 3);
    EXPECT_LT(grossZeit, 20 * kleinZeit) << kleinZeit << " s against " << grossZeit << " s";
}

} // namespace
} // namespace taille

namespace taille {
namespace {

// A file far bigger than the memory guard allows is refused from its size, before it is read:
// a sparse file costs no disk. Run in a child, as reading it whole would end the process.
TEST_F(dateiFehler, aFileTooBigForTheMemoryIsRefusedFromItsSizeWithoutReadingIt)
{
    const fs::path pfad = ordner / "riesig.kav";
    dateiSchreiben(pfad, grosseDatei(3, ordner));
    ASSERT_EQ(::truncate(pfad.c_str(), 32ll << 30), 0);
    const std::string vorher = abdruck(f, ordner);
    const std::string ergebnis = imKind(
        [&] {
            const auto start = std::chrono::steady_clock::now();
            const std::string meldung = f.laden(pfad.string());
            const std::chrono::duration<double> dauer = std::chrono::steady_clock::now() - start;
            return meldung + "|" + std::to_string(dauer.count() < 0.5) + "|" + abdruck(f, ordner);
        },
        20);
    EXPECT_NE(ergebnis.find("moire ne suffit pas"), std::string::npos) << ergebnis.substr(0, 300);
    EXPECT_NE(ergebnis.find("|1|"), std::string::npos) << "took half a second or more";
    EXPECT_EQ(ergebnis.substr(ergebnis.find("|1|") + 3), vorher);
}

// Under an address-space limit the guard sees the limit: a 2 GB file is refused at once, a vine
// that fits opens, and one that does not is refused with the old vine kept.
TEST_F(dateiFehler, underALoweredAddressSpaceLimitAnOpenIsRefusedWithAMessageNeverAborted)
{
    const fs::path riesig = ordner / "riesig.kav";
    dateiSchreiben(riesig, grosseDatei(3, ordner));
    ASSERT_EQ(::truncate(riesig.c_str(), 2ll << 30), 0);
    const fs::path mittel = ordner / "mittel.kav";
    dateiSchreiben(mittel, grosseDatei(20000, ordner));
    const fs::path gross = ordner / "gross.kav";
    dateiSchreiben(gross, grosseDatei(400000, ordner));
    const std::string ergebnis = imKind(
        [&] {
            // Room for some 150,000 branches beyond what the process maps now.
            std::ifstream status("/proc/self/status");
            std::string zeile;
            unsigned long long kb = 0;
            while (std::getline(status, zeile))
                if (zeile.rfind("VmSize:", 0) == 0)
                    kb = std::stoull(zeile.substr(7));
            const rlimit grenze{kb * 1024 + (200ull << 20), kb * 1024 + (200ull << 20)};
            if (kb == 0 || ::setrlimit(RLIMIT_AS, &grenze) != 0)
                return std::string("cannot lower the limit");
            fensterZustand g;
            g.formCreate(clientBreite, clientHoehe);
            std::string aus;
            for (const fs::path* pfad : {&riesig, &mittel, &gross}) {
                aus += g.laden(pfad->string());
                aus += "|" + std::to_string(g.rebe.stock->zweigAnzahl()) + "|";
            }
            return aus;
        },
        60);
    std::vector<std::string> teile;
    for (std::size_t k = 0; k <= ergebnis.size();) {
        const std::size_t strich = std::min(ergebnis.find('|', k), ergebnis.size());
        teile.push_back(ergebnis.substr(k, strich - k));
        k = strich + 1;
    }
    ASSERT_EQ(teile.size(), 7u) << ergebnis;
    EXPECT_NE(teile[0].find("moire ne suffit pas"), std::string::npos) << teile[0];
    EXPECT_EQ(teile[1], "1");
    EXPECT_EQ(teile[2], "");
    EXPECT_EQ(teile[3], "20000");
    EXPECT_NE(teile[4].find("moire ne suffit pas"), std::string::npos) << teile[4];
    EXPECT_EQ(teile[5], "20000");
}

} // namespace
} // namespace taille
