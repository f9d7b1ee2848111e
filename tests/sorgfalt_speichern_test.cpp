// Saving over what a path names, as careful editors do, and the temporary files of a folder that
// several machines share.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "app/fensterZustand.h"
#include "system/sicherSchreiben.h"
#include "testHilfen.h"

namespace taille {
namespace {

namespace fs = std::filesystem;

using testHilfen::dateiLesen;
using testHilfen::imKind;

// Fills a file with known bytes, creating it or emptying it first. An existing file keeps its
// inode and mode, so a mode set earlier survives. The stream is a temporary, closed when the
// statement ends, so the bytes are in the file before the next step looks at it.
void schreiben(const fs::path& pfad, const std::string& daten)
{
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << daten;
}

// Gives the bare names directly in the folder, without going into subfolders. Names that begin
// with a dot are included, so a leftover such as ".kav-12-0.tmp" makes a comparison fail. A set
// makes the result independent of the order in which the folder is read.
std::set<std::string> inhalt(const fs::path& ordner)
{
    std::set<std::string> namen;
    for (const auto& eintrag : fs::directory_iterator(ordner))
        namen.insert(eintrag.path().filename().string());
    return namen;
}

// Gives each test an empty folder of its own and a grown vine whose saved bytes are already known,
// so a test can tell from the bytes whether a save got through.
class sorgfalt : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X in place, hence a string of our own and not
        // a constant.
        std::string muster = (fs::temp_directory_path() / "sorgfalt-XXXXXX").string();
        ASSERT_NE(::mkdtemp(muster.data()), nullptr);
        ordner = muster;
        f.formCreate(697, 466);
        // Three years, some 100 KB; from the second save on a save writes the same bytes.
        for (int s = 0; s < 36; ++s)
            f.wachsenClick();
        ASSERT_EQ(f.speichern((ordner / "muster.kav").string()), "");
        ASSERT_EQ(f.speichern((ordner / "muster.kav").string()), "");
        // Taken after the second save, because the first one may still differ from those that
        // follow.
        vigne = dateiLesen(ordner / "muster.kav");
        // The folder must be empty again: the tests compare its complete list of names.
        fs::remove(ordner / "muster.kav");
    }
    void TearDown() override { fs::remove_all(ordner); }

    fs::path ordner;
    fensterZustand f;
    std::string vigne; // what a save of f writes
};

// One thing that cannot be saved to. An empty path from machen means that it could not be created
// here, and the test is skipped. The name becomes part of the test's name, so it may hold no
// spaces or hyphens. The problem is a piece of the expected message, not all of it.
struct keinZiel {
    const char* name;
    std::function<std::string(const fs::path&)> machen; // returns the path to save to
    const char* problem;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; otherwise it would print the raw bytes of a case.
void PrintTo(const keinZiel& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class keinZielTest : public sorgfalt, public ::testing::WithParamInterface<keinZiel> {};

// What the path names stays as it was, and nothing is left beside it.
TEST_P(keinZielTest, isRefusedWithAMessageAndLeftAsItWas)
{
    const std::string pfad = GetParam().machen(ordner);
    if (pfad.empty())
        GTEST_SKIP() << "cannot make it here";
    struct stat vorher {};
    // lstat looks at a link itself and not at what it leads to, so a link replaced by a file would
    // be noticed.
    const bool da = ::lstat(pfad.c_str(), &vorher) == 0;
    const std::set<std::string> namen = inhalt(ordner);
    const std::string meldung = f.speichern(pfad);
    EXPECT_NE(meldung.find(GetParam().problem), std::string::npos) << meldung;
    // A temporary file left behind by the refused save would show up as an extra name.
    EXPECT_EQ(inhalt(ordner), namen);
    struct stat nachher {};
    if (da) {
        ASSERT_EQ(::lstat(pfad.c_str(), &nachher), 0);
        EXPECT_EQ(nachher.st_mode, vorher.st_mode);
        // The same inode shows that no new file was renamed over the old one, which mode and size
        // alone could not prove.
        EXPECT_EQ(nachher.st_ino, vorher.st_ino);
        EXPECT_EQ(nachher.st_size, vorher.st_size);
    }
}

INSTANTIATE_TEST_SUITE_P(
    alle, keinZielTest,
    ::testing::Values(
        keinZiel{"fifo",
                 [](const fs::path& o) {
                     // Opening a FIFO for writing normally blocks until a reader comes, so a save
                     // that opened it before checking its type would hang here.
                     const fs::path p = o / "rohr.kav";
                     return ::mkfifo(p.c_str(), 0644) == 0 ? p.string() : "";
                 },
                 "pas un fichier ordinaire"},
        keinZiel{"deviceNode",
                 [](const fs::path& o) {
                     const fs::path p = o / "null.kav";
                     // Creating a device node needs privileges; without them mknod fails and the
                     // empty path skips the case.
                     return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? p.string()
                                                                                   : "";
                 },
                 "pas un fichier ordinaire"},
        keinZiel{"socket",
                 [](const fs::path& o) {
                     const fs::path p = o / "sock.kav";
                     sockaddr_un adresse{};
                     adresse.sun_family = AF_UNIX;
                     std::snprintf(adresse.sun_path, sizeof adresse.sun_path, "%s", p.c_str());
                     const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
                     const bool gut =
                         ::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
                     ::close(s);
                     // The socket's name stays in the folder after the descriptor is closed, so
                     // the save still finds it there.
                     return gut ? p.string() : "";
                 },
                 "pas un fichier ordinaire"},
        keinZiel{"folder",
                 [](const fs::path& o) {
                     fs::create_directory(o / "dossier");
                     return (o / "dossier").string();
                 },
                 "c'est un dossier"},
        keinZiel{"linkToAFolder",
                 [](const fs::path& o) {
                     fs::create_directory(o / "dossier");
                     // The target is relative and is looked up from the folder that holds the
                     // link, so it means the folder created just above.
                     fs::create_directory_symlink("dossier", o / "lien");
                     return (o / "lien").string();
                 },
                 "c'est un dossier"},
        keinZiel{"dot", [](const fs::path& o) { return (o / ".").string(); }, "d'un dossier"},
        keinZiel{"slashAtTheEnd",
                 [](const fs::path& o) {
                     // The folder exists, but the trailing slash leaves the path without a file
                     // name, and another piece of message is expected than for the plain folder.
                     fs::create_directory(o / "dossier");
                     return (o / "dossier").string() + "/";
                 },
                 "d'un dossier"},
        keinZiel{"linkLoop",
                 [](const fs::path& o) {
                     // A link may be created before its target exists, which lets the two name
                     // each other. Following either one never reaches a file.
                     fs::create_symlink("b.kav", o / "a.kav");
                     fs::create_symlink("a.kav", o / "b.kav");
                     return (o / "a.kav").string();
                 },
                 "liens symboliques"},
        keinZiel{"nulInTheName",
                 [](const fs::path& o) {
                     // C functions stop at the NUL, so a system call given the path below would
                     // reach "vigne". This file stands there to be hit: the test's own lstat also
                     // ends at it and would notice a replacement by its inode or its size of 3
                     // bytes.
                     schreiben(o / "vigne", "alt");
                     return (o / "vigne").string() + std::string(1, '\0') + ".kav";
                 },
                 "caractère nul"},
        // Root may write it, but the user said it must not change.
        keinZiel{"writeProtectedFile",
                 [](const fs::path& o) {
                     schreiben(o / "fige.kav", "alt");
                     fs::permissions(o / "fige.kav", fs::perms::owner_read | fs::perms::group_read |
                                                         fs::perms::others_read);
                     return (o / "fige.kav").string();
                 },
                 "protégé en écriture"}),
    [](const auto& fall) { return std::string(fall.param.name); });

// Adds the contents to what the parameterised case checks, and shows that the refusal goes by the
// mode at the time of the save: the same object saves to the same path once the mode is 0644.
TEST_F(sorgfalt, aWriteProtectedFileKeepsItsContents)
{
    const fs::path pfad = ordner / "fige.kav";
    schreiben(pfad, "alt");
    ::chmod(pfad.c_str(), 0444);
    EXPECT_NE(f.speichern(pfad.string()).find("protégé en écriture"), std::string::npos);
    EXPECT_EQ(dateiLesen(pfad), "alt");
    // Writable again, it is replaced.
    ::chmod(pfad.c_str(), 0644);
    EXPECT_EQ(f.speichern(pfad.string()), "");
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both long byte strings on a
    // failure.
    EXPECT_TRUE(dateiLesen(pfad) == vigne);
}

// A link stays a link; the file it leads to gets the vine, also in another folder and through a
// chain of links, and a link to nothing yet creates its target.
TEST_F(sorgfalt, aSymbolicLinkIsFollowedAndItsTargetReplaced)
{
    fs::create_directory(ordner / "ailleurs");
    schreiben(ordner / "ailleurs" / "cible.kav", "alt");
    fs::create_symlink("ailleurs/cible.kav", ordner / "lien.kav");
    // An absolute link to the first link makes a chain of two steps: lien2.kav, lien.kav, then
    // ailleurs/cible.kav.
    fs::create_symlink(ordner / "lien.kav", ordner / "lien2.kav");
    // Relative to the link's own folder, so the new file belongs in ailleurs and not in the folder
    // above it.
    fs::create_symlink("nouvelle.kav", ordner / "ailleurs" / "vers-rien.kav");
    for (const char* name : {"lien.kav", "lien2.kav"}) {
        // Put back in each round; otherwise the second link would pass on the bytes that the first
        // one had saved.
        schreiben(ordner / "ailleurs" / "cible.kav", "alt");
        ASSERT_EQ(f.speichern((ordner / name).string()), "") << name;
        EXPECT_TRUE(fs::is_symlink(ordner / name)) << name;
        EXPECT_TRUE(dateiLesen(ordner / "ailleurs" / "cible.kav") == vigne) << name;
    }
    ASSERT_EQ(f.speichern((ordner / "ailleurs" / "vers-rien.kav").string()), "");
    EXPECT_TRUE(fs::is_symlink(ordner / "ailleurs" / "vers-rien.kav"));
    EXPECT_TRUE(dateiLesen(ordner / "ailleurs" / "nouvelle.kav") == vigne);
    // Both folders are listed, because a temporary file could be left beside the link or beside
    // its target.
    EXPECT_EQ(inhalt(ordner), (std::set<std::string>{"ailleurs", "lien.kav", "lien2.kav"}));
    EXPECT_EQ(inhalt(ordner / "ailleurs"),
              (std::set<std::string>{"cible.kav", "nouvelle.kav", "vers-rien.kav"}));
}

// A save puts a new file under the name, which would by itself get the creator's owner and a mode
// cut by the umask. The modes include ones wider and narrower than common defaults, and 0604 gives
// others a right that the group lacks.
TEST_F(sorgfalt, theReplacedFileKeepsItsModeAndOwner)
{
    for (const mode_t modus : {0600, 0640, 0664, 0604}) {
        const fs::path pfad = ordner / "vigne.kav";
        schreiben(pfad, "alt");
        // Set explicitly, because the umask takes part in the mode of a file that schreiben
        // creates.
        ASSERT_EQ(::chmod(pfad.c_str(), modus), 0);
        const bool root = ::geteuid() == 0;
        // Giving a file to another owner needs root, so other users check the mode and contents
        // alone.
        if (root) {
            ASSERT_EQ(::chown(pfad.c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(f.speichern(pfad.string()), "");
        struct stat info {};
        ASSERT_EQ(::stat(pfad.c_str(), &info), 0);
        // The mask drops the file type bits and keeps the permissions together with the setuid,
        // setgid and sticky bits.
        EXPECT_EQ(info.st_mode & 07777, modus);
        if (root) {
            EXPECT_EQ(info.st_uid, 65534u);
            EXPECT_EQ(info.st_gid, 65534u);
        }
        EXPECT_TRUE(dateiLesen(pfad) == vigne);
    }
}

// The save puts a new file under the name: another name of the old file keeps the old contents.
TEST_F(sorgfalt, aHardLinkToTheOldFileKeepsTheOldContents)
{
    schreiben(ordner / "vigne.kav", "alt");
    fs::create_hard_link(ordner / "vigne.kav", ordner / "autre-nom.kav");
    ASSERT_EQ(f.speichern((ordner / "vigne.kav").string()), "");
    EXPECT_TRUE(dateiLesen(ordner / "vigne.kav") == vigne);
    EXPECT_EQ(dateiLesen(ordner / "autre-nom.kav"), "alt");
}

// --- Temporary files in a folder that other programs and machines write into too.

std::string hostImNamen()
{
    // One byte less than the buffer is offered, so a terminating zero remains even if a long name
    // is cut off.
    char roh[256] = {};
    ::gethostname(roh, sizeof roh - 1);
    // Must give the same text as the host part in the names that a save recognises, or the
    // thisMachine cases would count as another machine's. Letters and digits stay and the rest
    // becomes an underscore, up to 64 characters: "poste-3.local" gives "poste_3_local". This also
    // keeps hyphens, which separate the parts of the name, out of it.
    std::string aus;
    for (const char* c = roh; *c && aus.size() < 64; ++c)
        aus += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return aus.empty() ? "_" : aus;
}

// A process id that no process has now.
pid_t beendeterProzess()
{
    // The child ends at once and is then waited for. Without the wait it would remain as a zombie,
    // whose id still counts as an existing process.
    const pid_t kind = ::fork();
    if (kind == 0)
        ::_exit(0);
    ::waitpid(kind, nullptr, 0);
    return kind;
}

// One temporary file found beside the target of a save. The name function is offered the id of an
// ended and of a living process and takes the one its case needs; the flags then set the lock, the
// age and the expected outcome.
struct fremderTemp {
    const char* name;
    std::function<std::string(pid_t tot, pid_t lebend)> dateiName;
    bool gesperrt; // held locked, as while it is written
    bool alt;      // last written two hours ago
    bool bleibt;   // a save must leave it
};

void PrintTo(const fremderTemp& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class fremderTempTest : public sorgfalt, public ::testing::WithParamInterface<fremderTemp> {};

// A leftover goes when it is unlocked and either old or made by an ended process of this machine.
// A lock or a living process keeps it, and so does a name of another form. A process id from
// elsewhere proves nothing, so for those files age has to decide.
TEST_P(fremderTempTest, isRemovedOnlyWhenNoOneCanStillBeWritingIt)
{
    // Started before the ended process is made: in the other order, the freed id could be handed
    // to this child and both ids would be the same.
    const pid_t lebend = ::fork();
    if (lebend == 0) {
        ::pause();
        ::_exit(0);
    }
    const fs::path temp = ordner / GetParam().dateiName(beendeterProzess(), lebend);
    schreiben(temp, "halb geschrieben");
    // Stays open until the saves are done, since a flock lasts as long as its open file. The lock
    // belongs to this opening and not to the process, so it also holds against a save that opens
    // the file anew in the same process.
    const int fd = ::open(temp.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    if (GetParam().gesperrt) {
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    }
    if (GetParam().alt) {
        // 7200 seconds back, and set after the writing, which would bring the time back to now.
        const auto vorher =
            std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - 2 * 3600;
        const utimbuf zeiten{vorher, vorher};
        ASSERT_EQ(::utime(temp.c_str(), &zeiten), 0);
    }
    // Repeated, so that a file which must stay also outlasts later saves, when vigne.kav already
    // exists.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(f.speichern((ordner / "vigne.kav").string()), "");
    EXPECT_EQ(fs::exists(temp), GetParam().bleibt);
    if (GetParam().bleibt) {
        // Still being there is not enough: the other writer's bytes must not have been touched
        // either.
        EXPECT_EQ(dateiLesen(temp), "halb geschrieben");
    }
    ::close(fd);
    ::kill(lebend, SIGKILL);
    ::waitpid(lebend, nullptr, 0);
}

const std::string hier = hostImNamen();

// The three flags of a case are locked, old and kept, so "false, true, false" is an unlocked old
// file that must go. The last case has one number where the recognised names have two, and stays
// although it is old and unlocked.
INSTANTIATE_TEST_SUITE_P(
    alle, fremderTempTest,
    ::testing::Values(
        // The form of the older program, which had no machine in it: its pid means nothing here.
        fremderTemp{"olderProgramOnAnotherMachineWhileItWrites",
                    [](pid_t tot, pid_t) { return ".kav-" + std::to_string(tot) + "-0.tmp"; },
                    false, false, true},
        fremderTemp{"olderProgramLongAgo",
                    [](pid_t tot, pid_t) { return ".kav-" + std::to_string(tot) + "-0.tmp"; },
                    false, true, false},
        fremderTemp{
            "anotherMachineWhileItWrites",
            [](pid_t tot, pid_t) { return ".kav-autreposte-" + std::to_string(tot) + "-3.tmp"; },
            true, false, true},
        fremderTemp{
            "anotherMachineLongAgoButStillLocked",
            [](pid_t tot, pid_t) { return ".kav-autreposte-" + std::to_string(tot) + "-3.tmp"; },
            true, true, true},
        fremderTemp{
            "anotherMachineLongAgo",
            [](pid_t tot, pid_t) { return ".kav-autreposte-" + std::to_string(tot) + "-3.tmp"; },
            false, true, false},
        fremderTemp{
            "thisMachineEndedProcess",
            [](pid_t tot, pid_t) { return ".kav-" + hier + "-" + std::to_string(tot) + "-0.tmp"; },
            false, false, false},
        fremderTemp{
            "thisMachineEndedProcessYetLocked",
            [](pid_t tot, pid_t) { return ".kav-" + hier + "-" + std::to_string(tot) + "-0.tmp"; },
            true, false, true},
        fremderTemp{"thisMachineLiveProcess",
                    [](pid_t, pid_t lebend) {
                        // Fresh and unlocked like the file of the ended process, which is removed;
                        // the living process alone makes the difference.
                        return ".kav-" + hier + "-" + std::to_string(lebend) + "-0.tmp";
                    },
                    false, false, true},
        fremderTemp{"notATemporaryOfOurs",
                    [](pid_t tot, pid_t) { return ".kav-" + std::to_string(tot) + ".tmp"; }, false,
                    true, true}),
    [](const auto& fall) { return std::string(fall.param.name); });

// --- A full disk: the old file stays whole, nothing is left beside it, the vine is unchanged.

TEST_F(sorgfalt, aSaveBeyondTheFileSizeLimitKeepsTheOldFileAndLeavesNothing)
{
    const fs::path pfad = ordner / "vigne.kav";
    // A young vine gives the old file contents that differ from vigne, so a replacement cannot go
    // unnoticed.
    fensterZustand jung;
    jung.formCreate(697, 466);
    ASSERT_EQ(jung.speichern(pfad.string()), "");
    const std::string alt = dateiLesen(pfad);
    // The limit below must be smaller than the vine, or the save would succeed and test nothing.
    ASSERT_GT(vigne.size(), 4096u);
    for (const bool benannt : {false, true}) {
        // Done in a child because a lowered hard limit cannot be raised again without privileges.
        // SIGXFSZ is ignored there, since by default it ends the process; ignored, it lets the
        // write fail with an error that the save can report.
        const std::string ergebnis = imKind([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit grenze{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &grenze);
            // Set in the child, so the parent's value stays as it was. Both settings must end with
            // the same message and the same folder.
            ohneUnbenannteDatei = benannt;
            return f.speichern(pfad.string());
        });
        EXPECT_NE(ergebnis.find("dépasse la taille permise"), std::string::npos) << ergebnis;
        EXPECT_EQ(dateiLesen(pfad), alt);
        EXPECT_EQ(inhalt(ordner), std::set<std::string>{"vigne.kav"});
    }
}

// A small file system of its own, mounted in a mount namespace of a child; root only.
TEST_F(sorgfalt, aSaveOntoAFullDiskKeepsTheOldFileAndTheVine)
{
    const fs::path platte = ordner / "platte";
    fs::create_directory(platte);
    // The child reports by a string, as a skip or failed expectation inside it would not reach the
    // parent's test. Making the mounts private keeps the tmpfs from spreading to the outer
    // namespace. It disappears with the child's namespace, so TearDown finds an ordinary folder.
    // 64 KB hold the young vine but not the grown one.
    const std::string ergebnis = imKind([&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", platte.c_str(), "tmpfs", 0, "size=64k") != 0)
            return "skip";
        const fs::path pfad = platte / "vigne.kav";
        fensterZustand jung;
        jung.formCreate(697, 466);
        if (jung.speichern(pfad.string()) != "")
            return "the small save failed";
        const std::string alt = dateiLesen(pfad);
        std::string aus;
        for (const bool benannt : {false, true}) {
            ohneUnbenannteDatei = benannt;
            const long long zweige = f.rebe.stock->zweigAnzahl();
            const int monat = f.rebe.monat;
            aus += f.speichern(pfad.string()) + "|";
            // Three digits per round: the old bytes are unchanged, the disk holds this many files,
            // and the vine has the same branches and month. "111" is the good outcome.
            aus += std::to_string(dateiLesen(pfad) == alt) + std::to_string(inhalt(platte).size()) +
                   std::to_string(f.rebe.stock->zweigAnzahl() == zweige && f.rebe.monat == monat) +
                   "|";
        }
        // Nothing was left taking room: a small save still fits.
        aus += jung.speichern(pfad.string()) + std::to_string(inhalt(platte).size());
        return aus;
    });
    if (ergebnis == "skip")
        GTEST_SKIP() << "no mount namespace for a small file system here";
    const std::string plein = "Impossible d'enregistrer « " + (platte / "vigne.kav").string() +
                              " » : le disque est plein.";
    // Each round gives the message and "|111|". The last small save adds an empty message and the
    // count of files, hence the single 1 at the end.
    EXPECT_EQ(ergebnis, plein + "|111|" + plein + "|111|1");
}

} // namespace
} // namespace taille
