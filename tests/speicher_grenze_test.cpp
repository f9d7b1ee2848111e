// The memory guard's limit: the lowest of half the physical memory, the cgroups' room and the
// rlimits' room, read from /proc and /sys roots that each case builds for itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/fensterZustand.h"
#include "model/speicherGrenze.h"
#include "model/zweig.h"
#include "model/zweigSpeicher.h"

namespace taille {
namespace {

namespace fs = std::filesystem;

// The 64-bit type carries over into the products below; 16 * gib would not fit into 32 bits.
constexpr std::uint64_t mib = 1024 * 1024;
constexpr std::uint64_t gib = 1024 * mib;

// One made-up machine: the files to lay out, the two rlimits and the resulting limit in bytes. An
// optional without a value means that this rlimit sets no bound, and a file that is not listed
// does not exist.
struct grenzFall {
    const char* name;
    std::vector<std::pair<std::string, std::string>> dateien; // path below the root, content
    std::optional<std::uint64_t> adressRaum;
    std::optional<std::uint64_t> datenRaum;
    std::uint64_t erwartet;
};

void PrintTo(const grenzFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class speicherGrenzeTest : public ::testing::TestWithParam<grenzFall> {};

// Builds the case's files in a fresh folder and points both roots into it, so the machine running
// the test has no influence. With 16 GiB of physical memory, half of it, 8 GiB, is the result when
// no other source is lower.
TEST_P(speicherGrenzeTest, isTheLowestRoomOfEverySource)
{
    std::string muster = (fs::temp_directory_path() / "speichergrenze-XXXXXX").string();
    ASSERT_NE(::mkdtemp(muster.data()), nullptr);
    const fs::path wurzel = muster;
    for (const auto& [pfad, inhalt] : GetParam().dateien) {
        // The listed paths lie several folders deep, and the stream below does not create folders.
        fs::create_directories((wurzel / pfad).parent_path());
        std::ofstream(wurzel / pfad) << inhalt;
    }
    speicherQuellen quellen;
    quellen.procWurzel = (wurzel / "proc").string();
    quellen.sysWurzel = (wurzel / "sys").string();
    quellen.physisch = 16 * gib;
    quellen.adressRaum = GetParam().adressRaum;
    quellen.datenRaum = GetParam().datenRaum;
    // Goes with the rlimits given above: the expected values must not depend on those of the
    // process that runs the test.
    quellen.grenzenFragen = false;
    EXPECT_EQ(speicherGrenzeErmitteln(quellen), GetParam().erwartet);
    fs::remove_all(wurzel);
}

// The group path from the v1 line of proc/self/cgroup, placed below the memory controller's
// folder.
const std::string v1Gruppe = "sys/fs/cgroup/memory/process_api/e4a3/";
// VmSize is 524288 kB, so 512 MiB, and VmData 262144 kB, so 256 MiB. VmPeak stands before them
// with another value, which would show in the result if it were taken for VmSize.
const std::string status = "Name:\ttaille\nVmPeak:\t  900000 kB\nVmSize:\t  524288 kB\n"
                           "VmData:\t  262144 kB\n";

// Each source counts with its limit less what is in use. For lowestOfAllSources, the cgroup gives
// 4 GiB as no usage is listed, the address space 3 GiB - 512 MiB, the data segment 4 GiB - 256
// MiB, and half the memory 8 GiB, so the address space wins. A parent group can be the tighter
// one, as where the child says "max". Usage above the limit gives 0, where an unsigned subtraction
// would wrap round to a huge room.
INSTANTIATE_TEST_SUITE_P(
    alle, speicherGrenzeTest,
    ::testing::Values(grenzFall{"noCgroupNoRlimitGivesHalfThePhysicalMemory", {}, {}, {}, 8 * gib},
                      grenzFall{"cgroupV2LimitLessWhatTheGroupUses",
                                {{"proc/self/cgroup", "0::/kurs/schueler\n"},
                                 {"sys/fs/cgroup/kurs/schueler/memory.max", "1073741824\n"},
                                 {"sys/fs/cgroup/kurs/schueler/memory.current", "104857600\n"}},
                                {},
                                {},
                                gib - 100 * mib},
                      grenzFall{"cgroupV2ParentBelowTheChild",
                                {{"proc/self/cgroup", "0::/kurs/schueler\n"},
                                 {"sys/fs/cgroup/kurs/schueler/memory.max", "max\n"},
                                 {"sys/fs/cgroup/kurs/memory.max", "536870912\n"},
                                 {"sys/fs/cgroup/kurs/memory.current", "0\n"}},
                                {},
                                {},
                                512 * mib},
                      grenzFall{"cgroupV2PathOfTheHostAboveTheMountedPart",
                                {{"proc/self/cgroup", "0::/system.slice/docker-1234.scope\n"},
                                 {"sys/fs/cgroup/memory.max", "2147483648\n"},
                                 {"sys/fs/cgroup/memory.current", "1073741824\n"}},
                                {},
                                {},
                                gib},
                      grenzFall{
                          "cgroupV1MemoryController",
                          {{"proc/self/cgroup",
                            "5:devices:/\n4:memory:/process_api/e4a3\n3:cpuset:/\n0::/\n"},
                           {v1Gruppe + "memory.limit_in_bytes", "3221225472\n"},
                           {v1Gruppe + "memory.usage_in_bytes", "1073741824\n"},
                           {"sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"}},
                          {},
                          {},
                          2 * gib},
                      grenzFall{"cgroupV1MemoryAmongOtherControllers",
                                {{"proc/self/cgroup", "3:cpu,memory:/a\n"},
                                 {"sys/fs/cgroup/memory/a/memory.limit_in_bytes", "1073741824\n"}},
                                {},
                                {},
                                gib},
                      grenzFall{"cgroupV2BesideV1UnderUnified",
                                {{"proc/self/cgroup", "4:memory:/\n0::/a\n"},
                                 {"sys/fs/cgroup/unified/a/memory.max", "805306368\n"}},
                                {},
                                {},
                                768 * mib},
                      grenzFall{"cgroupOverItsLimitLeavesNoRoom",
                                {{"proc/self/cgroup", "0::/\n"},
                                 {"sys/fs/cgroup/memory.max", "1000\n"},
                                 {"sys/fs/cgroup/memory.current", "2000\n"}},
                                {},
                                {},
                                0},
                      grenzFall{"addressSpaceLimitLessWhatIsMapped",
                                {{"proc/self/status", status}},
                                2 * gib,
                                {},
                                2 * gib - 512 * mib},
                      grenzFall{"dataLimitLessTheDataSegment",
                                {{"proc/self/status", status}},
                                {},
                                gib,
                                gib - 256 * mib},
                      grenzFall{"lowestOfAllSources",
                                {{"proc/self/status", status},
                                 {"proc/self/cgroup", "0::/\n"},
                                 {"sys/fs/cgroup/memory.max", "4294967296\n"}},
                                3 * gib,
                                4 * gib,
                                3 * gib - 512 * mib},
                      grenzFall{"unreadableLimitsAreNoLimit",
                                {{"proc/self/cgroup", "0::/a\ngarbage\n"},
                                 {"sys/fs/cgroup/a/memory.max", "viel\n"}},
                                {},
                                {},
                                8 * gib}),
    [](const auto& fall) { return std::string(fall.param.name); });

// A "Name:   1234 kB" line of the process's status.
std::uint64_t statusKb(const std::string& name)
{
    // The colon is part of the search, so a longer name with the same beginning does not match.
    // stoull skips the blanks before the number and stops at " kB".
    std::ifstream datei("/proc/self/status");
    for (std::string zeile; std::getline(datei, zeile);)
        if (zeile.rfind(name + ":", 0) == 0)
            return std::stoull(zeile.substr(name.size() + 1));
    // No such line; the callers take 0 as a failure.
    return 0;
}

// Runs the check in a child, where lowering the limit harms nobody.
int imKind(const std::function<bool()>& pruefung)
{
    // _exit leaves out the exit handlers and the flushing of buffers inherited from the parent,
    // which would otherwise run or be written twice.
    const pid_t kind = ::fork();
    if (kind == 0)
        ::_exit(pruefung() ? 0 : 1);
    int ausgang = 0;
    ::waitpid(kind, &ausgang, 0);
    // -1 marks a child ended by a signal, so a crash differs from a check that returned false,
    // which gives 1.
    return WIFEXITED(ausgang) ? WEXITSTATUS(ausgang) : -1;
}

// The limit is set 1200 MiB above what is mapped, so at most that much room can be found. The
// lower bound leaves 200 MiB for what gets mapped in between, and takes for granted that the other
// sources allow more than 1000 MiB.
TEST(speicherWaechter, followsALoweredAddressSpaceLimitOfTheRealProcess)
{
    EXPECT_EQ(imKind([] {
                  // Beyond what is mapped already: a sanitizer maps terabytes of shadow.
                  const std::uint64_t jetzt = statusKb("VmSize") * 1024;
                  const rlimit grenze{jetzt + 1200 * mib, jetzt + 1200 * mib};
                  if (jetzt == 0 || ::setrlimit(RLIMIT_AS, &grenze) != 0)
                      return false;
                  // Created after setrlimit, as its speicherGrenze is read straight after
                  // construction.
                  fensterZustand f;
                  return f.speicherGrenze <= 1200 * mib && f.speicherGrenze > 1000 * mib;
              }),
              0);
}

// The same check by way of the data segment: 900 MiB above VmData, with 200 MiB allowed for
// growth. The address space stays unlimited by this test, so that the data limit is what brings
// the result down.
TEST(speicherWaechter, followsALoweredDataLimitOfTheRealProcess)
{
    EXPECT_EQ(imKind([] {
                  const std::uint64_t jetzt = statusKb("VmData") * 1024;
                  const rlimit grenze{jetzt + 900 * mib, jetzt + 900 * mib};
                  if (jetzt == 0 || ::setrlimit(RLIMIT_DATA, &grenze) != 0)
                      return false;
                  fensterZustand f;
                  return f.speicherGrenze <= 900 * mib && f.speicherGrenze > 700 * mib;
              }),
              0);
}

// A vine of two and a half years, cut once, so that there is an undo copy to keep.
class waechterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.formCreate(697, 466);
        for (int s = 0; s < 30; ++s)
            f.wachsenClick();
        // Chooses the cutting tool; the press below then cuts and leaves the undo copy that the
        // tests start from.
        f.schneidenClick();
        ASSERT_EQ(f.paintBox1MouseDown(300, 300), "");
        ASSERT_TRUE(f.rueckAktiv());
    }

    // Room for this many more branches than the program holds now.
    void nurNoch(std::uint64_t zweige)
    {
        // Expressed as a total, since the branches already alive count too: with 100 alive and
        // room for 10, the limit is that of 110. It holds for the moment of the call, so it has to
        // come right before the command under test.
        f.speicherGrenze = (zweigSpeicherStand::jetzt().zweige + zweige) * (sizeof(zweig) + 64);
    }

    // The vine and its undo copy, branch by branch, and the random draws.
    static void baum(const zweig& z, std::string& aus)
    {
        // Writes a branch before its shoots and closes it with a bracket, so the same branches
        // hung differently give a different text.
        aus += std::to_string(z.laenge) + "," + std::to_string(z.alter) + ";";
        for (const auto& t : z.triebe)
            if (t)
                baum(*t, aus);
        aus += ")";
    }
    std::string zustand() const
    {
        // The number of random draws belongs to the state: a refused command that had drawn would
        // make later growth differ. The active branch is noted as being the root or not, because
        // addresses would change with a copy.
        std::string aus;
        baum(*f.rebe.stock, aus);
        aus += "|";
        if (f.rebe.sicherung)
            baum(*f.rebe.sicherung, aus);
        return aus + "|" + std::to_string(f.rebe.zufallsFolge.gezogen) + "|" +
               std::to_string(f.rebe.monat) + "|" +
               std::to_string(f.rebe.aktiv == f.rebe.stock.get());
    }

    fensterZustand f;
};

TEST_F(waechterFixture, aCutWithoutRoomForTheUndoCopyIsRefusedAndKeepsTheOldCopy)
{
    // The vine grows past its undo copy, which a new copy would replace.
    for (int s = 0; s < 12; ++s)
        f.wachsenClick();
    f.schneidenClick();
    // The differences below are turned into unsigned numbers, so the vine must be larger than its
    // copy.
    ASSERT_GT(f.rebe.stock->zweigAnzahl(), f.rebe.sicherung->zweigAnzahl());
    const std::string vorher = zustand();
    // A new copy replaces the old one, so the extra need is the difference between the two. With a
    // vine of 80 and a copy of 52 that is 28: room for 14 is refused, room for 29 suffices.
    nurNoch(
        static_cast<std::uint64_t>(f.rebe.stock->zweigAnzahl() - f.rebe.sicherung->zweigAnzahl()) /
        2);
    const std::string meldung = f.paintBox1MouseDown(320, 250);
    EXPECT_NE(meldung.find("moire insuffisante"), std::string::npos) << meldung;
    // Covers the undo copy too, which must not be given up before it is certain that the new one
    // fits.
    EXPECT_EQ(zustand(), vorher);
    // Room for the copy once the old one is gone: the cut goes through.
    nurNoch(
        static_cast<std::uint64_t>(f.rebe.stock->zweigAnzahl() - f.rebe.sicherung->zweigAnzahl()) +
        1);
    EXPECT_EQ(f.paintBox1MouseDown(320, 250), "");
    EXPECT_NE(zustand(), vorher);
}

TEST_F(waechterFixture, anUndoWithoutRoomForACopyGivesBackTheUndoCopyItself)
{
    // This cut replaces the undo copy with the whole vine of this moment and leaves a small stock,
    // so the two can be told apart by their size.
    ASSERT_EQ(f.paintBox1MouseDown(295, 425), ""); // at the foot of the stock
    ASSERT_GT(f.rebe.sicherung->zweigAnzahl(), f.rebe.stock->zweigAnzahl());
    // The address is kept, because a copy would have the same branches and just the pointer shows
    // that the object itself was handed over.
    const zweig* kopie = f.rebe.sicherung.get();
    const long long zweige = kopie->zweigAnzahl();
    const auto gezogen = f.rebe.zufallsFolge.gezogen;
    nurNoch(0);
    f.rueckClick();
    EXPECT_EQ(f.rebe.stock.get(), kopie);
    EXPECT_EQ(f.rebe.stock->zweigAnzahl(), zweige);
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen, gezogen);
    // The copy has become the vine, so there is nothing left to undo.
    EXPECT_FALSE(f.rueckAktiv());
}

TEST_F(waechterFixture, anOpenWithoutRoomForTheVineIsRefusedBeforeItIsRead)
{
    // The process id keeps test runs at the same time from using one another's file.
    const std::string pfad =
        ::testing::TempDir() + "waechter_" + std::to_string(::getpid()) + ".kav";
    ASSERT_EQ(f.speichern(pfad), "");
    const long long zweige = f.rebe.stock->zweigAnzahl();
    // The grown vine is replaced before the state is taken, so a load that went through would be
    // visible in it.
    f.neuClick();
    const std::string vorher = zustand();
    // One branch short of what the file holds, on top of the vine that is still kept. Below, one
    // more than needed lets the same file load, so the limit was the reason for the refusal.
    nurNoch(static_cast<std::uint64_t>(zweige) - 1);
    const std::string meldung = f.laden(pfad);
    EXPECT_NE(meldung.find("moire ne suffit pas"), std::string::npos) << meldung;
    EXPECT_EQ(zustand(), vorher);
    nurNoch(static_cast<std::uint64_t>(zweige) + 1);
    EXPECT_EQ(f.laden(pfad), "");
    EXPECT_EQ(f.rebe.stock->zweigAnzahl(), zweige);
    std::remove(pfad.c_str());
}

} // namespace
} // namespace taille
