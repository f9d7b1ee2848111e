/*
 * Checks the vine's script driver at three depths: single lines through zeileLesen, whole scripts
 * run inside the test process through skriptAbarbeiten and batchProgramm, and the built program
 * started by a shell. The helpers at the top bring the last two to one form, a laufErgebnis of
 * exit status and messages, in which 0 means done, 1 a command that failed while the run went on,
 * and 2 a line or call that was refused. A skriptLauf keeps its state from one skriptLaufen to the
 * next, so a test can prepare a vine, run more lines on it and then look into zustand. Files go to
 * a folder that testOrdner empties on each call. What was drawn or saved is measured against Qt,
 * against referenzBild, against a second window state driven by hand, or against the expected
 * files under tests/batch.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>

#include "app/base64.h"
#include "app/zeilen.h"
#include "draw/faeden.h"
#include "qt/qtLeinwand.h"
#include "referenzBild.h"
#include "skript/skript.h"
#include "system/systemDatei.h"
#include "testHilfen.h"

using namespace taille;
using namespace taille::testHilfen;
namespace fs = std::filesystem;

namespace {

// A fresh folder of this test's own, so that tests can run side by side, also two suites at once.
fs::path testOrdner()
{
    // There is no current test outside a running one, so testOrdner has to be called from a test
    // body or from something it calls. Parameterised tests carry slashes in both their suite name
    // and their own name; turned into dots they give one folder directly under the root instead of
    // a nested path.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '.';
    // Removed again when the test program ends.
    static const struct prozessOrdner {
        // The static root is made at the first call and shared by the later ones in this process.
        // The process number in its name is what keeps two suites running at once apart; the test
        // name below it does the same for tests within one suite.
        fs::path pfad =
            fs::temp_directory_path() / ("taille-batch-tests-" + std::to_string(getpid()));
        ~prozessOrdner()
        {
            // With the error code remove_all reports a failure instead of throwing, since an
            // exception leaving a destructor would end the program.
            std::error_code fehler;
            fs::remove_all(pfad, fehler);
        }
    } wurzel;
    const fs::path ordner = wurzel.pfad / name;
    // The folder is emptied first, so a second call in the same test starts clean too. A path kept
    // from an earlier call stays usable, but the files under it are gone.
    fs::remove_all(ordner);
    fs::create_directories(ordner);
    return ordner;
}

struct laufErgebnis {
    // Stays -1 when there is no exit status to report, as when a process was ended by a signal, so
    // it cannot be mistaken for one of the driver's own 0, 1 or 2.
    int status = -1;
    std::string meldungen;
};

QImage alsBild(int breite, int hoehe, const std::uint32_t* pixel)
{
    // The QImage built here only refers to the caller's pixels, with rows of breite * 4 bytes and
    // no gap between them. The copy gives the result memory of its own, so it stays valid after
    // the canvas draws again or goes away.
    return QImage(reinterpret_cast<const uchar*>(pixel), breite, hoehe, breite * 4,
                  QImage::Format_RGB32)
        .copy();
}

// Works on the caller's lauf instead of making one, so several calls continue the same session and
// the caller can inspect or change its state in between.
laufErgebnis skriptLaufen(skriptLauf& lauf, const std::string& skript)
{
    std::istringstream ein(skript);
    std::ostringstream meldungen;
    laufErgebnis ergebnis;
    ergebnis.status = skriptAbarbeiten(ein, lauf, meldungen);
    ergebnis.meldungen = meldungen.str();
    return ergebnis;
}

laufErgebnis programmLaufen(const std::vector<std::string>& argumente, const std::string& ein = "",
                            std::string* ausgabe = nullptr)
{
    // The streams stand in for standard input, output and error, so the command line can be tested
    // without starting a process. The text for standard output is handed over only if the caller
    // gave a string for it.
    std::istringstream eingabe(ein);
    std::ostringstream aus;
    std::ostringstream meldungen;
    laufErgebnis ergebnis;
    ergebnis.status = batchProgramm(argumente, eingabe, aus, meldungen);
    ergebnis.meldungen = meldungen.str();
    if (ausgabe)
        *ausgabe = aus.str();
    return ergebnis;
}

// Runs the real program in ordner with the script given as its argument (or on standard input).
laufErgebnis batchStarten(const fs::path& ordner, const std::string& skript,
                          const std::string& optionen = "", bool vonEingabe = false)
{
    // The script goes into a file in both modes; vonEingabe only decides whether the program gets
    // its name as an argument or the file redirected to its standard input.
    dateiSchreiben(ordner / "skript.txt", skript);
    // The change of folder comes first so that relative file names in a script land in the test's
    // own folder. TAILLE_BATCH is a string literal joined to its neighbours at compile time.
    // Output and messages go to separate files, of which only the messages are read back.
    const std::string befehl = "cd '" + ordner.string() + "' && '" TAILLE_BATCH "' " + optionen +
                               (vonEingabe ? " < skript.txt" : " skript.txt") +
                               " > ausgabe.txt 2> meldungen.txt";
    // std::system gives a wait status, not the exit code, so the code has to be taken out with the
    // macros: on Linux an exit with 2 arrives as 512. If the shell did not exit normally, status
    // keeps its -1.
    const int wartestatus = std::system(befehl.c_str());
    laufErgebnis ergebnis;
    if (WIFEXITED(wartestatus))
        ergebnis.status = WEXITSTATUS(wartestatus);
    ergebnis.meldungen = dateiLesen(ordner / "meldungen.txt");
    return ergebnis;
}

// Empty when both files are equal, else the first byte where they part.
std::string erstesAbweichenBinaer(const std::string& erwartet, const std::string& ist)
{
    // The form with four iterators stops at the end of the shorter text, so files of different
    // length can be compared. Equality needs both iterators at their ends; if one text is the
    // beginning of the other, just one of them is.
    const auto [a, b] = std::mismatch(erwartet.begin(), erwartet.end(), ist.begin(), ist.end());
    if (a == erwartet.end() && b == ist.end())
        return "";
    // The place is an offset counted from 0. For "abc" expected and "abcd" written the message
    // reads "byte 3 of 3 expected, 4 written", which shows that the written file merely goes on.
    return "byte " + std::to_string(a - erwartet.begin()) + " of " +
           std::to_string(erwartet.size()) + " expected, " + std::to_string(ist.size()) +
           " written";
}

// Empty when both texts are equal, else the first line where they part.
std::string erstesAbweichen(const std::string& erwartet, const std::string& ist)
{
    std::istringstream a(erwartet);
    std::istringstream b(ist);
    std::string zeileA;
    std::string zeileB;
    for (int nummer = 1;; ++nummer) {
        // Both texts are read before anything is compared, so they stay in step and a text that
        // ends early is noticed in the same round.
        const bool hatA = static_cast<bool>(std::getline(a, zeileA));
        const bool hatB = static_cast<bool>(std::getline(b, zeileB));
        // getline drops the line end, so "a" and "a\n" give the same lines and reach this point
        // together. The comparison of the whole texts still tells them apart.
        if (!hatA && !hatB)
            return erwartet == ist ? "" : "the texts differ in their line ends";
        if (hatA != hatB || zeileA != zeileB)
            return "line " + std::to_string(nummer) + ": expected \"" + (hatA ? zeileA : "<end>") +
                   "\", got \"" + (hatB ? zeileB : "<end>") + "\"";
    }
}

// Parameter names from the text of a case: letters and digits, the rest as '_'.
std::string fallName(std::size_t nummer, std::string_view text)
{
    // The number keeps the names unique, as googletest demands, even if two texts become equal
    // once their signs are replaced. The thirteenth reader case, "pan up", becomes "n12_pan_up".
    std::string name = "n" + std::to_string(nummer) + "_";
    for (const char c : text)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

} // namespace

// ---- Memory: the driver's pictures, traces and files must find it or say so, and keep the vine.

namespace {

// Looks through the words of the status file for the one before the size of the mapped address
// space, the quantity that RLIMIT_AS bounds. The figure is in units of 1024 bytes, so 2048 gives
// 2097152. If the entry is not found the result is 0.
std::uint64_t adressraumJetzt()
{
    std::ifstream status("/proc/self/status");
    for (std::string wort; status >> wort;)
        if (wort == "VmSize:") {
            std::uint64_t kb = 0;
            status >> kb;
            return kb * 1024;
        }
    return 0;
}

// Runs the lines of skript in a child; at the line "limit" its address space is limited to what
// it maps then and frei bytes more (a first "limit" comes before the driver's state is made),
// at "unlimit" the limit goes. Gives the child's exit status (-1: it died of a signal) and what
// it reported.
laufErgebnis unterGrenze(const fs::path& ordner, const std::vector<std::string>& skript,
                         std::uint64_t frei)
{
    // The child has a copy of the parent's memory, so nothing it collects there reaches the
    // parent. Its messages travel through this file and its status through the exit code.
    const fs::path bericht = ordner / "kind.txt";
    const pid_t kind = ::fork();
    if (kind == 0) {
        // Just the soft limit is lowered while the hard one stays infinite; otherwise "unlimit"
        // could not raise it again. A limit that cannot be set ends the child with 9, a status the
        // driver itself does not use here, so the test fails instead of running unlimited.
        const auto grenze = [](std::uint64_t bytes) {
            const rlimit g{bytes, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_AS, &g) != 0)
                ::_exit(9);
        };
        // A leading "limit" has to take effect before skriptLauf is built, so that the driver's
        // own state counts against the allowance. The loop below passes over that first entry,
        // because measuring again there would move the limit up by what the state has taken.
        if (!skript.empty() && skript.front() == "limit")
            grenze(adressraumJetzt() + frei);
        // Whatever happens, the child never returns into the test program.
        try {
            skriptLauf lauf(697, 466);
            std::ostringstream meldungen;
            // The worst status of the lines is kept, so a save that succeeds after a refused
            // picture does not cover the 1. Unlike a script in one piece, the loop also goes on
            // after a line with status 2.
            int status = 0;
            for (std::size_t k = 0; k < skript.size(); ++k) {
                if (skript[k] == "limit") {
                    if (k > 0)
                        grenze(adressraumJetzt() + frei);
                } else if (skript[k] == "unlimit") {
                    grenze(RLIM_INFINITY);
                } else {
                    // Every ordinary entry runs as a script of one line on the same lauf, which
                    // allows the limit to be changed between two commands while the vine stays
                    // loaded.
                    std::istringstream zeile(skript[k] + "\n");
                    status = std::max(status, skriptAbarbeiten(zeile, lauf, meldungen));
                }
            }
            // The temporary stream is closed, and so written out, at the end of this statement.
            // That has to happen before _exit, which flushes no streams. _exit also skips the
            // static destructors; with a normal exit the child would delete the folder tree the
            // parent still uses.
            std::ofstream(bericht) << meldungen.str();
            ::_exit(status);
        } catch (...) {
            ::_exit(8);
        }
    }
    int warte = 0;
    ::waitpid(kind, &warte, 0);
    laufErgebnis ergebnis;
    // An exit code of 8 means that an exception got out of the driver, 9 that the limit could not
    // be set, and -1 that the child died of a signal.
    ergebnis.status = WIFEXITED(warte) ? WEXITSTATUS(warte) : -1;
    ergebnis.meldungen = dateiLesen(bericht);
    return ergebnis;
}

} // namespace

// First a run with memory to spare gives the expected file; then each drawing command runs with no
// room beyond what is mapped after opening and fitting. It has to fail with one message, leave no
// file behind, and leave the vine so intact that saving it gives the expected bytes.
TEST(speicher, aPictureOrTraceWithoutMemoryIsRefusedWithAMessageAndTheVineStays)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Skipped and not weakened: under a sanitizer the limit itself would end the child, and the
    // result would say nothing about the driver.
    GTEST_SKIP() << "the sanitizer maps memory of its own and ends the process under the limit";
#endif
    const fs::path ordner = testOrdner();
    skriptLauf vorher(697, 466);
    ASSERT_EQ(skriptLaufen(vorher, "grow 60\nsave " + (ordner / "rebe.kav").string() + "\n").status,
              0);
    // What the vine opened and saved again gives, with memory to spare.
    const std::string oeffnen = "open " + (ordner / "rebe.kav").string();
    const std::string speichern = "save " + (ordner / "nachher.kav").string();
    // The expected file is made by the same open, fit and save as in the limited runs, not taken
    // from rebe.kav. A first save and a save after opening may differ in header bytes that belong
    // to no field, which would look like a changed vine here.
    ASSERT_EQ(unterGrenze(ordner, {oeffnen, "fit", speichern}, 0).status, 0);
    const std::string soll = dateiLesen(ordner / "nachher.kav");
    ASSERT_FALSE(soll.empty());
    for (const std::string& befehl :
         {"trace " + (ordner / "bild.trace").string(), "png " + (ordner / "bild.png").string(),
          std::string("paint")}) {
        SCOPED_TRACE(befehl);
        // Without this the file of the round before would still lie there, and a child that failed
        // to save would pass the comparison.
        fs::remove(ordner / "nachher.kav");
        // The whole of a five-year vine in view: some ten megabytes of shapes, its trace more.
        const laufErgebnis ergebnis =
            unterGrenze(ordner, {oeffnen, "fit", "limit", befehl, "unlimit", speichern}, 0);
        EXPECT_EQ(ergebnis.status, 1) << ergebnis.meldungen;
        EXPECT_TRUE(ergebnis.meldungen.starts_with("M\xC3\xA9moire insuffisante pour dessiner"))
            << ergebnis.meldungen;
        // Counting the line ends shows that a single message was given, so neither the drawing nor
        // the later save added a complaint of its own.
        EXPECT_EQ(std::count(ergebnis.meldungen.begin(), ergebnis.meldungen.end(), '\n'), 1);
        EXPECT_FALSE(fs::exists(ordner / "bild.trace"));
        EXPECT_FALSE(fs::exists(ordner / "bild.png"));
        // Compared inside EXPECT_TRUE, so that a difference does not print two binary files into
        // the test output.
        EXPECT_TRUE(dateiLesen(ordner / "nachher.kav") == soll) << "the vine changed";
    }
}

// A client area of 32767 x 32767 wants 4 GB for the image and as much again while drawing:
// weighed before it is taken, as the memory guard weighs a season step.
TEST(speicher, aPictureTooBigForTheMemoryGuardIsRefusedBeforeItIsDrawn)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer maps memory of its own and ends the process under the limit";
#endif
    // The allowance of 3 GiB is more than the driver needs and less than the image does. The paint
    // box is the client area less 95 and 16 pixels, so 32672 x 32751 pixels of 4 bytes take about
    // 4.28 thousand million bytes against the 3221225472 allowed.
    const fs::path ordner = testOrdner();
    for (const std::string& befehl : {std::string("paint"), "png " + (ordner / "b.png").string()}) {
        SCOPED_TRACE(befehl);
        const auto start = std::chrono::steady_clock::now();
        const laufErgebnis ergebnis = unterGrenze(
            ordner, {"limit", "start 32767 32767", befehl, "save " + (ordner / "r.kav").string()},
            std::uint64_t{3} << 30);
        // The time is part of the proof: a picture this large that was really drawn, or filled
        // page by page until memory ran out, would take far longer than a refusal made beforehand.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(ergebnis.status, 1);
        EXPECT_TRUE(ergebnis.meldungen.starts_with("M\xC3\xA9moire insuffisante pour dessiner"))
            << ergebnis.meldungen;
        EXPECT_EQ(std::count(ergebnis.meldungen.begin(), ergebnis.meldungen.end(), '\n'), 1);
        EXPECT_FALSE(fs::exists(ordner / "b.png"));
        // The limit is still in force here, so the save shows that the refused picture took
        // nothing away that the driver needs for going on.
        EXPECT_TRUE(fs::exists(ordner / "r.kav"));
    }
}

// A thread of a picture that finds no memory hands the failure to the thread that waits.
TEST(speicher, whatADrawingThreadThrowsReachesTheThreadThatWaits)
{
    // The statement runs in a process of its own, because an exception that leaves a thread
    // uncaught calls std::terminate. That would then fail this one test instead of ending the
    // whole suite.
    EXPECT_EXIT(
        {
            std::atomic<int> runde{0};
            bool gefangen = false;
            try {
                // The atomic counter gives each call its own number, so exactly the third one to
                // arrive throws, whichever thread runs it. The child exits with 0 only if the
                // exception came out of gleichzeitig as std::bad_alloc.
                gleichzeitig(4, [&] {
                    if (runde++ == 2)
                        throw std::bad_alloc();
                });
            } catch (const std::bad_alloc&) {
                gefangen = true;
            }
            std::exit(gefangen ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- The reader ----

struct gelesenFall {
    // One script line and the command expected from it. Fields a line does not set are expected as
    // 0 or an empty name, while commands with an optional count carry the default 1 in a.
    const char* zeile;
    befehlArt art;
    int a;
    int b;
    const char* datei;
};

// googletest finds this by the argument's type and uses it when it names a parameter; without it
// the struct would be shown as raw bytes.
void PrintTo(const gelesenFall& fall, std::ostream* aus)
{
    *aus << '"' << fall.zeile << '"';
}

class gelesen : public ::testing::TestWithParam<gelesenFall> {};

TEST_P(gelesen, lineGivesItsCommandWithItsArguments)
{
    const gelesenFall& fall = GetParam();
    const skriptZeile zeile = zeileLesen(fall.zeile);
    EXPECT_EQ(zeile.fehler, "");
    // Has to be an ASSERT, since the lines below look into the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(zeile.aktion.has_value());
    EXPECT_EQ(zeile.aktion->art, fall.art);
    EXPECT_EQ(zeile.aktion->a, fall.a);
    EXPECT_EQ(zeile.aktion->b, fall.b);
    EXPECT_EQ(zeile.aktion->datei, fall.datei);
}

// Besides each command's plain form the cases fix the edges of the reading. "007" is decimal 7,
// both ends of the int range are taken, and tabs and spaces around the words do not count. A '#'
// inside a file name belongs to the name, open-bytes keeps the blank within its name but drops
// those around it, and compare shows just its first file in datei.
INSTANTIATE_TEST_SUITE_P(
    reader, gelesen,
    ::testing::Values(
        gelesenFall{"grow", befehlArt::wachsen, 1, 0, ""},
        gelesenFall{"grow 24", befehlArt::wachsen, 24, 0, ""},
        gelesenFall{"grow 007", befehlArt::wachsen, 7, 0, ""},
        gelesenFall{"cut-tool", befehlArt::schneiden, 0, 0, ""},
        gelesenFall{"bend-tool", befehlArt::biegen, 0, 0, ""},
        gelesenFall{"press -12 -2147483648", befehlArt::druecken, -12, -2147483648, ""},
        gelesenFall{"\t move  2147483647\t3 ", befehlArt::bewegen, 2147483647, 3, ""},
        gelesenFall{"release 0 -0", befehlArt::loslassen, 0, 0, ""},
        gelesenFall{"undo", befehlArt::rueck, 0, 0, ""},
        gelesenFall{"exercise guyot-simple", befehlArt::uebungStarten, 0, 0, "guyot-simple"},
        gelesenFall{"compare a.lecon b.kav c.txt", befehlArt::vergleichen, 0, 0, "a.lecon"},
        gelesenFall{"new", befehlArt::neu, 0, 0, ""},
        gelesenFall{"pan up", befehlArt::hoch, 0, 0, ""},
        gelesenFall{"pan down", befehlArt::runter, 0, 0, ""},
        gelesenFall{"pan left", befehlArt::links, 0, 0, ""},
        gelesenFall{"pan right", befehlArt::rechts, 0, 0, ""},
        gelesenFall{"zoom in", befehlArt::gross, 0, 0, ""},
        gelesenFall{"zoom out", befehlArt::klein, 0, 0, ""},
        gelesenFall{"resize 800 600", befehlArt::groesse, 800, 600, ""},
        gelesenFall{"resize 0 32767", befehlArt::groesse, 0, 32767, ""},
        gelesenFall{"save vigne.kav", befehlArt::speichern, 0, 0, "vigne.kav"},
        gelesenFall{"open ../a/b#c.kav", befehlArt::laden, 0, 0, "../a/b#c.kav"},
        gelesenFall{"png bild.png", befehlArt::png, 0, 0, "bild.png"},
        gelesenFall{"trace bild.trace", befehlArt::protokoll, 0, 0, "bild.trace"},
        gelesenFall{"paint", befehlArt::malen, 1, 0, ""},
        gelesenFall{"paint 250", befehlArt::malen, 250, 0, ""},
        gelesenFall{"history-back", befehlArt::verlaufZurueck, 1, 0, ""},
        gelesenFall{"history-back 12", befehlArt::verlaufZurueck, 12, 0, ""},
        gelesenFall{"history-forward", befehlArt::verlaufVor, 1, 0, ""},
        gelesenFall{"history-forward 3", befehlArt::verlaufVor, 3, 0, ""},
        gelesenFall{"history-go 0", befehlArt::verlaufGehen, 0, 0, ""},
        gelesenFall{"lesson-save l.lecon", befehlArt::lektionSpeichern, 0, 0, "l.lecon"},
        gelesenFall{"start 697 466", befehlArt::start, 697, 466, ""},
        gelesenFall{"resize-only 10 0", befehlArt::groesseOhneMalen, 10, 0, ""},
        gelesenFall{"save-nofile", befehlArt::speichernOhneDatei, 0, 0, ""},
        gelesenFall{"open-bytes  ma vigne.kav ", befehlArt::ladenAusText, 0, 0, "ma vigne.kav"},
        gelesenFall{"data AAEC/w==", befehlArt::datenTeil, 0, 0, ""},
        gelesenFall{"fit", befehlArt::einpassen, 0, 0, ""}),
    [](const auto& fall) { return fallName(fall.index, fall.param.zeile); });

TEST(reader, dataCarriesTheBytesOfAFile)
{
    const skriptZeile zeile = zeileLesen("data AAEC/w==");
    ASSERT_TRUE(zeile.aktion && zeile.aktion->daten);
    // The length is given because the bytes begin with a zero: built from the literal alone the
    // string would end there and be empty. "AAEC" stands for the bytes 0, 1, 2 and "/w==" for the
    // single byte 255.
    EXPECT_EQ(*zeile.aktion->daten, std::string("\x00\x01\x02\xff", 4));
}

TEST(reader, blankAndCommentLinesAreSkipped)
{
    // A skipped line has neither a command nor an error, the third outcome beside the accepted and
    // the refused line. A caller therefore has to look at fehler and not take a missing command
    // for a mistake.
    for (const char* zeile : {"", "   ", "\t \t", "#", "# grow 3", "  \t# indented comment"}) {
        const skriptZeile gelesen = zeileLesen(zeile);
        EXPECT_FALSE(gelesen.aktion.has_value()) << zeile;
        EXPECT_EQ(gelesen.fehler, "") << zeile;
    }
}

TEST(lektionLesen, holdsAtMostAMillionCommandsEachPressCounted)
{
    struct fall {
        const char* text;
        std::size_t befehle; // 0: refused
        long long zeile;
    };
    const fall faelle[] = {
        {"start 697 466\ngrow 999999\n", 1'000'000, 0},
        {"start 697 466\ngrow 999999\npaint\n", 0, 3},
        {"start 697 466\npaint 500000\ngrow 500000\n", 0, 3},
        {"start 697 466\ngrow 2147483647\n", 0, 2},
    };
    for (const fall& f : faelle) {
        SCOPED_TRACE(f.text);
        std::istringstream text(f.text);
        const lektionGelesen lektion = lektionLesen(text);
        // A refused lesson hands over no commands at all, not the part before the bad line, hence
        // the 0 in the cases. The line number is 0 exactly for the lesson that was taken.
        EXPECT_EQ(lektion.befehle.size(), f.befehle);
        EXPECT_EQ(lektion.fehlerZeile, f.zeile);
        EXPECT_EQ(lektion.fehler.empty(), f.befehle > 0) << lektion.fehler;
    }
}

// The window reads a lesson with lektionLesen, taille-batch runs it as a script: both must take
// the same lessons, refuse the same ones at the same line, and take them to the same vine.
TEST(lektionLesen, readsEveryLessonAsTheBatchDriverRunsIt)
{
    // Each text goes through lektionLesen and through the driver. If it is refused, both have to
    // name the same line and reason, the driver with "line N: " in front. If it is taken, the
    // commands from lektionLesen are carried out on a second skriptLauf, and both vines must save
    // to the same bytes.
    const std::string lektion = "start 697 466\ngrow 14\ncut-tool\nmove 385 200\npress 385 200\n";
    std::string windows;
    for (const char c : lektion)
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct fall {
        std::string name;
        std::string text;
        long long fehlerZeile; // 0: taken
        std::string fehler;
    };
    // The two comment cases lie on both sides of the limit: '#' and zeileMax - 1 letters make a
    // line of exactly 65536 bytes, which is taken, while 70002 bytes are refused although it is a
    // mere comment. One or five base64 characters leave a single one over; its 6 bits cannot fill
    // a byte.
    const fall faelle[] = {
        {"unix", lektion, 0, ""},
        {"windows line ends and byte order mark", "\xEF\xBB\xBF" + windows, 0, ""},
        {"windows line ends without the mark", windows, 0, ""},
        {"comment line too long", "start 697 466\n# " + std::string(70'000, 'x') + "\ngrow\n", 2,
         "longer than 65536 bytes"},
        {"comment line of just 64 KB",
         "start 697 466\n#" + std::string(zeileMax - 1, 'x') + "\ngrow\n", 0, ""},
        {"one base64 character", "start 697 466\ndata A\nopen-bytes x.kav\n", 2,
         "not base64 data, one character left over at its end: \"A\""},
        {"five base64 characters", "start 697 466\ndata QUJDQ\nopen-bytes x.kav\n", 2,
         "not base64 data, one character left over at its end: \"QUJDQ\""},
    };
    std::string sollVigne;
    for (const fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::istringstream text(f.text);
        const lektionGelesen gelesen = lektionLesen(text);
        EXPECT_EQ(gelesen.fehlerZeile, f.fehlerZeile);
        EXPECT_EQ(gelesen.fehler, f.fehler);

        skriptLauf lauf(697, 466);
        const laufErgebnis ergebnis = skriptLaufen(lauf, f.text);
        if (f.fehlerZeile != 0) {
            EXPECT_EQ(ergebnis.status, 2);
            EXPECT_EQ(ergebnis.meldungen,
                      "line " + std::to_string(f.fehlerZeile) + ": " + f.fehler + "\n");
            continue;
        }
        EXPECT_EQ(ergebnis.status, 0) << ergebnis.meldungen;
        // The commands the window takes lead where the driver's run led.
        skriptLauf fenster(697, 466);
        // The commands are carried out one by one without the script reader, as a reader of
        // lektionsGelesen.befehle would, so a difference can only come from what lektionLesen made
        // of the text.
        std::ostringstream meldungen;
        for (const befehl& b : gelesen.befehle)
            fenster.ausfuehren(b, meldungen);
        const fs::path ordner = testOrdner();
        // The save is not part of the lesson but added to both runs in the same way, as the first
        // save of each, so the headers are comparable too.
        befehl speichern = befehlMit(befehlArt::speichern);
        speichern.datei = (ordner / "fenster.kav").string();
        ASSERT_TRUE(fenster.ausfuehren(speichern, meldungen)) << meldungen.str();
        speichern.datei = (ordner / "batch.kav").string();
        ASSERT_TRUE(lauf.ausfuehren(speichern, meldungen)) << meldungen.str();
        const std::string vigne = dateiLesen(ordner / "fenster.kav");
        EXPECT_TRUE(vigne == dateiLesen(ordner / "batch.kav"));
        // The Unix form has to stay first in the table, because it sets the vine the Windows forms
        // are measured against. The search for "grow 14" leaves out the lesson with the long
        // comment, which grows one step and so ends in another vine.
        if (f.name == "unix") {
            sollVigne = vigne;
        } else if (f.text.find("grow 14") != std::string::npos) {
            EXPECT_TRUE(vigne == sollVigne) << "not the vine of the lesson in Unix form";
        }
    }
}

TEST(lektionLesen, namesWhatIsWrongInFrenchShowingControlCharacters)
{
    // A null meldung marks the case whose line is made too long below, since a literal of that
    // length would be unreadable. In the second case the grapes and the escape sequence stand in
    // comments and must pass; the error comes from the last line alone.
    struct fall {
        const char* text;
        const char* meldung;
    };
    const fall faelle[] = {
        {"start 697 466\npress 3\r0 200\n",
         "ce n'est pas un nombre entier : \xC2\xAB 3\\x0d0 \xC2\xBB"},
        {"start 697 466\n# "
         "\xF0\x9F\x8D\x87"
         "\n#x\x1b[2J\nflap\x07\n",
         "commande inconnue \xC2\xAB flap\\x07 \xC2\xBB"},
        {"start 697 466\ndata A\n", "ce ne sont pas des donn\xC3\xA9"
                                    "es en base 64, un caract\xC3\xA8re reste seul \xC3\xA0 "
                                    "la fin : \xC2\xAB A \xC2\xBB"},
        {"start 697 466\ngrow\n#xxxxxxxx\n", nullptr},
    };
    for (const fall& f : faelle) {
        SCOPED_TRACE(f.text);
        std::string text = f.text;
        // The letters go in before the final line end, so they lengthen the comment line itself: 9
        // bytes and 65536 more are over the limit. Added at the end they would form a line of
        // their own.
        if (!f.meldung)
            text.insert(text.size() - 1, zeileMax, 'x');
        std::istringstream ein(text);
        const lektionGelesen gelesen = lektionLesen(ein);
        ASSERT_FALSE(gelesen.fehler.empty());
        const std::string meldung = lektionsFehlerFranzoesisch(gelesen.fehler);
        EXPECT_EQ(meldung, f.meldung ? f.meldung : "la ligne d\xC3\xA9passe 65536 octets");
    }
}

// A line and the exact message for it. The message names the offending word or repeats the
// command's form, and these texts also reach the user, so a change of wording shows up here.
struct abgelehntFall {
    const char* zeile;
    const char* fehler;
};

void PrintTo(const abgelehntFall& fall, std::ostream* aus)
{
    *aus << '"' << fall.zeile << '"';
}

class abgelehnt : public ::testing::TestWithParam<abgelehntFall> {};

// A refused line must give no command beside its error; otherwise a caller that looks at aktion
// first would carry it out.
TEST_P(abgelehnt, lineIsRefusedWithWhatIsWrong)
{
    const skriptZeile zeile = zeileLesen(GetParam().zeile);
    EXPECT_FALSE(zeile.aktion.has_value());
    EXPECT_EQ(zeile.fehler, GetParam().fehler);
}

// The cases also fix the order of the checks. "99999999999x" is reported as not an integer and not
// as out of range, so the form is judged before the size. Commands are case sensitive, a '#' after
// a command is an extra argument and not a comment, and history-go takes 0 while history-back
// starts at 1.
INSTANTIATE_TEST_SUITE_P(
    reader, abgelehnt,
    ::testing::Values(
        abgelehntFall{"jump", "unknown command \"jump\""},
        abgelehntFall{"exercise", "missing argument: exercise NAME"},
        abgelehntFall{"compare a.kav b.kav", "missing argument: compare FILE1 FILE2 OUT"},
        abgelehntFall{"compare a b c d", "extra argument \"d\": compare FILE1 FILE2 OUT"},
        abgelehntFall{"Grow", "unknown command \"Grow\""},
        abgelehntFall{"grow#", "unknown command \"grow#\""},
        abgelehntFall{"grow 12x", "not an integer: \"12x\""},
        abgelehntFall{"grow 1.5", "not an integer: \"1.5\""},
        abgelehntFall{"grow +2", "not an integer: \"+2\""},
        abgelehntFall{"grow 0", "grow needs N of at least 1: \"0\""},
        abgelehntFall{"grow -3", "grow needs N of at least 1: \"-3\""},
        abgelehntFall{"grow 2147483648", "integer out of range: \"2147483648\""},
        abgelehntFall{"grow 1 2", "extra argument \"2\": grow [N]"},
        abgelehntFall{"paint 0", "paint needs N of at least 1: \"0\""},
        abgelehntFall{"paint x", "not an integer: \"x\""},
        abgelehntFall{"press 4", "missing argument: press X Y"},
        abgelehntFall{"press", "missing argument: press X Y"},
        abgelehntFall{"move 1 2 3", "extra argument \"3\": move X Y"},
        abgelehntFall{"release - 2", "not an integer: \"-\""},
        abgelehntFall{"release 2 -2147483649", "integer out of range: \"-2147483649\""},
        abgelehntFall{"press 99999999999x 0", "not an integer: \"99999999999x\""},
        abgelehntFall{"undo now", "extra argument \"now\": undo"},
        abgelehntFall{"cut-tool # cut", "extra argument \"#\": cut-tool"},
        abgelehntFall{"pan", "missing argument: pan up|down|left|right"},
        abgelehntFall{"pan sideways", "unknown word \"sideways\": pan up|down|left|right"},
        abgelehntFall{"pan up up", "extra argument \"up\": pan up|down|left|right"},
        abgelehntFall{"zoom In", "unknown word \"In\": zoom in|out"},
        abgelehntFall{"resize 800", "missing argument: resize W H"},
        abgelehntFall{"resize -1 466", "resize needs W and H from 0 to 32767"},
        abgelehntFall{"resize 697 32768", "resize needs W and H from 0 to 32767"},
        abgelehntFall{"save", "missing argument: save FILE"},
        abgelehntFall{"open a b", "extra argument \"b\": open FILE"},
        abgelehntFall{"trace", "missing argument: trace FILE"},
        abgelehntFall{"history-back 0", "history-back needs N of at least 1: \"0\""},
        abgelehntFall{"history-go -1", "history-go needs N of at least 0: \"-1\""},
        abgelehntFall{"history-go", "missing argument: history-go N"},
        abgelehntFall{"start 697", "missing argument: start W H"},
        abgelehntFall{"start 697 40000", "start needs W and H from 0 to 32767"},
        abgelehntFall{"open-bytes", "missing argument: open-bytes NAME"},
        abgelehntFall{"data AA!C", "not base64 data: \"AA!C\""},
        abgelehntFall{"data AAEC x.kav", "extra argument \"x.kav\": data BASE64"},
        abgelehntFall{"lesson-save", "missing argument: lesson-save FILE"}),
    [](const auto& fall) { return fallName(fall.index, fall.param.zeile); });

// ---- Running a script ----

TEST(skriptLauf, startsAsTheWindowDoesAndPaintsOnce)
{
    // The paint box is the client area less 95 in width and 16 in height, so 697 x 466 gives 602 x
    // 450. Other tests in this file rely on the same two differences.
    skriptLauf lauf(697, 466);
    EXPECT_EQ(lauf.zustand.paintBoxBreite(), 602);
    EXPECT_EQ(lauf.zustand.paintBoxHoehe(), 450);
    // Nobody sees the picture: it is only laid out.
    EXPECT_NE(dynamic_cast<leerLeinwand*>(&lauf.zustand.aktuelleLeinwand()), nullptr);
    // The paint laid the stock out from its base and left the frame's pen and clear brush.
    EXPECT_EQ(lauf.zustand.rebe.stock->knotenX[0], 295.0);
    EXPECT_EQ(lauf.zustand.rebe.stock->knotenY[0], 440.0);
    EXPECT_EQ(lauf.paintBoxLeinwand.stiftFarbe, 1336400);
    EXPECT_TRUE(lauf.paintBoxLeinwand.pinselKlar);
    // The first paint must not be recorded, or its text would stand in front of the first trace.
    EXPECT_FALSE(lauf.paintBoxLeinwand.aufzeichnen);
    EXPECT_EQ(lauf.paintBoxLeinwand.text, "");
}

// The three steps are the press and the two presses of "grow 2"; choosing the tool does not count.
// So going back by 3 must equal the run that ended after cut-tool, and going forward again the run
// that did it all. Saving once more after an undo also compares what the undo would bring back,
// which the first file does not show.
TEST(skriptLauf, historyBackGivesTheFileAndTraceOfTheShorterRunAndForwardThoseOfTheWholeOne)
{
    const fs::path ordner = testOrdner();
    struct lauf {
        const char* skript;
        const char* name;
    };
    // Views and tools between the actions stay out of the comparison: they stay as they are.
    const lauf laeufe[] = {
        {"grow 14\ncut-tool\npress 300 330\ngrow 2\nhistory-back 3\n", "zurueck"},
        {"grow 14\ncut-tool\n", "kurz"},
        {"grow 14\ncut-tool\npress 300 330\ngrow 2\nhistory-back 3\nhistory-forward 3\n", "vor"},
        {"grow 14\ncut-tool\npress 300 330\ngrow 2\n", "ganz"},
    };
    for (const lauf& l : laeufe) {
        const std::string skript = std::string(l.skript) + "save " + l.name + ".kav\ntrace " +
                                   l.name + ".trace\nundo\nsave " + l.name + "-rueck.kav\n";
        EXPECT_EQ(batchStarten(ordner, skript).status, 0) << l.name;
    }
    // Vine, picture and vine after the undo are compared in turn, each pair by whole content.
    for (const char* endung : {".kav", ".trace", "-rueck.kav"}) {
        EXPECT_TRUE(dateiLesen(ordner / (std::string("zurueck") + endung)) ==
                    dateiLesen(ordner / (std::string("kurz") + endung)))
            << endung;
        EXPECT_TRUE(dateiLesen(ordner / (std::string("vor") + endung)) ==
                    dateiLesen(ordner / (std::string("ganz") + endung)))
            << endung;
    }
}

TEST(skriptLauf, badLineStopsTheRunWithItsNumberCountingSkippedLines)
{
    // The bad line is the fourth of the text, counting the empty line and the comment before it.
    // One zoom gives the scale 1.2, so the value also shows that the last line was not carried
    // out.
    skriptLauf lauf(697, 466);
    const laufErgebnis ergebnis =
        skriptLaufen(lauf, "zoom in\n\n# two lines skipped\nzoom in again\nzoom in\n");
    EXPECT_EQ(ergebnis.status, 2);
    EXPECT_EQ(ergebnis.meldungen, "line 4: extra argument \"again\": zoom in|out\n");
    // The first line ran; nothing of the bad line nor after it did.
    EXPECT_DOUBLE_EQ(lauf.zustand.ansicht.massstab, 1.2);
}

TEST(skriptLauf, failedFileOperationReportsAndTheRunGoesOnToStatusOne)
{
    const fs::path ordner = testOrdner();
    skriptLauf lauf(697, 466);
    const std::string fehlt = (ordner / "fehlt.kav").string();
    const std::string keinOrdner = (ordner / "kein" / "bild.trace").string();
    // Two file commands fail in different ways and a zoom follows. The scale proves that the run
    // went on, and the final status 1 that the success at the end did not hide the failures.
    const laufErgebnis ergebnis =
        skriptLaufen(lauf, "open " + fehlt + "\ntrace " + keinOrdner + "\nzoom in\n");
    EXPECT_EQ(ergebnis.status, 1);
    EXPECT_DOUBLE_EQ(lauf.zustand.ansicht.massstab, 1.2);
    // One message line for each failure, the trace's naming its file.
    const auto zeilenEnde = ergebnis.meldungen.find('\n');
    // The search for the trace's path starts at the end of the first message, so it has to stand
    // in the second one. Without this ASSERT a missing line end would pass npos on as the starting
    // place.
    ASSERT_NE(zeilenEnde, std::string::npos);
    EXPECT_NE(ergebnis.meldungen.find(keinOrdner, zeilenEnde), std::string::npos);
    EXPECT_EQ(std::count(ergebnis.meldungen.begin(), ergebnis.meldungen.end(), '\n'), 2);
}

// Refused once, every further press would be refused the same way: a million of them took days.
TEST(skriptLauf, aRefusedPressOfGrowEndsTheGrowWithOneMessage)
{
    skriptLauf lauf(697, 466);
    lauf.zustand.speicherGrenze = 0; // no bud break fits
    // From step 5 the eleventh press reaches step 4; the twelfth is refused there.
    const auto start = std::chrono::steady_clock::now();
    // A refusal ends just the grow it happened in. The second grow is tried on its own and refused
    // again, which is why the same message is expected twice.
    const laufErgebnis ergebnis = skriptLaufen(lauf, "grow 1000000000\ngrow 2\n");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(ergebnis.status, 1);
    // The steps run in a circle of twelve: 5 + 11 = 16, less 12, is 4. Both refused presses left
    // the month where it was.
    EXPECT_EQ(lauf.zustand.rebe.monat, 4);
    const std::string meldung = "La vigne est trop grande pour pousser encore : taillez-la.\n";
    EXPECT_EQ(ergebnis.meldungen, meldung + meldung);
}

TEST(skriptLauf, resizePaintsTheNewPaintBoxOnce)
{
    skriptLauf lauf(697, 466);
    // A wrong base height serves as a probe. The picture's layout sets it to 440 again, so finding
    // that value afterwards proves that the resize painted. The 440 holds although the paint box
    // is now 897 - 95 = 802 wide and 916 - 16 = 900 high.
    lauf.zustand.rebe.stock->knotenY[0] = 0.0;
    const laufErgebnis ergebnis = skriptLaufen(lauf, "resize 897 916\n");
    EXPECT_EQ(ergebnis.status, 0);
    EXPECT_EQ(lauf.zustand.paintBoxBreite(), 802);
    EXPECT_EQ(lauf.zustand.paintBoxHoehe(), 900);
    EXPECT_EQ(lauf.zustand.rebe.stock->knotenY[0], 440.0);
}

TEST(skriptLauf, pngLeavesItsPenAndBrushOnThePaintBoxCanvas)
{
    const fs::path ordner = testOrdner();
    skriptLauf lauf(697, 466);
    // Values no picture ends with are put in first, so the checks below cannot pass on what an
    // earlier paint had left.
    lauf.paintBoxLeinwand.stiftFarbe = 1;
    lauf.paintBoxLeinwand.stiftBreite = 9;
    lauf.paintBoxLeinwand.pinselKlar = false;
    const laufErgebnis ergebnis = skriptLaufen(lauf, "png " + (ordner / "a.png").string() + "\n");
    EXPECT_EQ(ergebnis.status, 0) << ergebnis.meldungen;
    // The picture ends with the frame: its pen, a clear brush.
    EXPECT_EQ(lauf.paintBoxLeinwand.stiftFarbe, 1336400);
    EXPECT_EQ(lauf.paintBoxLeinwand.stiftBreite, 1);
    EXPECT_TRUE(lauf.paintBoxLeinwand.pinselKlar);
    // png draws onto a canvas of its own; afterwards the state has to point to the empty one
    // again, or later commands would go on drawing.
    EXPECT_NE(dynamic_cast<leerLeinwand*>(&lauf.zustand.aktuelleLeinwand()), nullptr);
}

TEST(skriptLauf, pngAndPaintDrawThePictureOfThePixelRules)
{
    const fs::path ordner = testOrdner();
    skriptLauf lauf(697, 466);
    ASSERT_EQ(skriptLaufen(lauf, "grow 40\nzoom out\npan up\npan up\n").status, 0);
    // The count is taken after the vine is prepared, since those commands paint as well. "paint 3"
    // then has to add exactly three pictures.
    const std::uint64_t bilder = lauf.zustand.bilder;
    const laufErgebnis ergebnis = skriptLaufen(lauf, "paint 3\n");
    EXPECT_EQ(ergebnis.status, 0) << ergebnis.meldungen;
    EXPECT_EQ(lauf.zustand.bilder, bilder + 3);
    EXPECT_TRUE(fs::is_empty(ordner));
    // The reference is worked out from the same state, and it has to be taken before anything
    // moves the view. It serves both the buffer left by paint and the file written by png.
    const QImage erwartet = referenzBild(lauf.zustand);
    const speicherLeinwand& bild = lauf.paintBoxBild;
    EXPECT_EQ(alsBild(bild.breite(), bild.hoehe(), bild.pixel().data()), erwartet);
    // Like png, paint leaves the picture's pen and brush on the paint box's canvas.
    EXPECT_EQ(lauf.paintBoxLeinwand.stiftFarbe, 1336400);
    EXPECT_TRUE(lauf.paintBoxLeinwand.pinselKlar);
    EXPECT_NE(dynamic_cast<leerLeinwand*>(&lauf.zustand.aktuelleLeinwand()), nullptr);

    ASSERT_EQ(skriptLaufen(lauf, "png " + (ordner / "a.png").string() + "\n").status, 0);
    // The file may be loaded in another pixel format, and two QImages of different formats do not
    // compare as equal, so it is converted first.
    const QImage gelesen(QString::fromStdString((ordner / "a.png").string()));
    EXPECT_EQ(gelesen.convertToFormat(QImage::Format_RGB32), erwartet);
}

TEST(skriptLauf, ppmHoldsThePixelsOfThePngAndLeavesThePenAndBrushAsPngDoes)
{
    const fs::path ordner = testOrdner();
    skriptLauf lauf(697, 466);
    ASSERT_EQ(skriptLaufen(lauf, "grow 40\nzoom out\npan up\n").status, 0);
    // Pen and brush are spoiled on purpose: the frame's values can be there afterwards only
    // because the ppm command carried them over.
    lauf.paintBoxLeinwand.stiftFarbe = 1;
    lauf.paintBoxLeinwand.pinselKlar = false;
    const std::uint64_t bilder = lauf.zustand.bilder;
    const laufErgebnis ergebnis = skriptLaufen(lauf, "ppm " + (ordner / "a.ppm").string() + "\n");
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.meldungen;
    EXPECT_EQ(lauf.zustand.bilder, bilder + 1);
    EXPECT_EQ(lauf.paintBoxLeinwand.stiftFarbe, 1336400);
    EXPECT_TRUE(lauf.paintBoxLeinwand.pinselKlar);
    ASSERT_EQ(skriptLaufen(lauf, "png " + (ordner / "a.png").string() + "\n").status, 0);

    std::string ppm;
    ASSERT_EQ(ganzeDateiLesen((ordner / "a.ppm").string(), ppm), keinFehler);
    // The header gives the form, the size 602 x 450 and the largest colour value, and the pixels
    // follow directly with 3 bytes each. That makes 602 * 450 * 3 = 812700 bytes after it, so the
    // exact size also rules out padding or a line end after the last row.
    const std::string kopf = "P6\n602 450\n255\n";
    ASSERT_EQ(ppm.substr(0, kopf.size()), kopf);
    ASSERT_EQ(ppm.size(), kopf.size() + 602 * 450 * 3);
    const QImage png = QImage(QString::fromStdString((ordner / "a.png").string()))
                           .convertToFormat(QImage::Format_RGB888);
    // Has to hold before the loop, because memcmp reads 602 * 3 bytes from each row of the image.
    ASSERT_EQ(png.width(), 602);
    // Compared row by row, since QImage pads its rows to multiples of 4 bytes: 1806 bytes of
    // pixels occupy 1808 there, while the rows of the ppm file follow without a gap.
    for (int y = 0; y < png.height(); ++y)
        ASSERT_EQ(
            std::memcmp(png.constScanLine(y), ppm.data() + kopf.size() + y * 602 * 3, 602 * 3), 0)
            << "row " << y;
    EXPECT_EQ(png, referenzBild(lauf.zustand).convertToFormat(QImage::Format_RGB888));
}

TEST(skriptLauf, ppmOfAPaintBoxWithoutPixelsFailsAsPngDoes)
{
    const fs::path ordner = testOrdner();
    // A client area of 95 x 16 less the same 95 and 16 leaves a paint box of 0 x 0. Both formats
    // must report that nothing could be encoded, with the same wording, and leave no empty file
    // behind.
    skriptLauf lauf(95, 16);
    const std::string ziel = (ordner / "leer").string();
    const laufErgebnis ppm = skriptLaufen(lauf, "ppm " + ziel + ".ppm\n");
    const laufErgebnis png = skriptLaufen(lauf, "png " + ziel + ".png\n");
    EXPECT_EQ(ppm.status, 1);
    EXPECT_EQ(ppm.meldungen, "Impossible d'écrire l'image « " + ziel +
                                 ".ppm » : l'image n'a pas pu être codée.\n");
    EXPECT_EQ(png.status, 1);
    EXPECT_EQ(png.meldungen, "Impossible d'écrire l'image « " + ziel +
                                 ".png » : l'image n'a pas pu être codée.\n");
    EXPECT_TRUE(fs::is_empty(ordner));
}

// The script language decodes its data lines without Qt now; lessons written before must read
// as Qt read them, and the lessons written now as Qt wrote them.
TEST(base64, decodesAndEncodesAsQtDoes)
{
    // Qt's strict decoding is the measure. A refusal becomes nullopt, so that it can be compared
    // directly with the result of base64Dekodieren and is not confused with the empty text, which
    // decodes to nothing without an error.
    const auto qtGelesen = [](const std::string& text) -> std::optional<std::string> {
        const auto r = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!r)
            return std::nullopt;
        return r.decoded.toStdString();
    };
    // Written out by hand are the forms where decoders tend to part: missing, short and surplus
    // padding, padding in the middle, blanks and line ends, and the alphabet with '-' and '_'.
    // What is right for each is left to Qt, so no expected values stand here.
    std::vector<std::string> faelle = {
        "",      "QQ",     "QQ=",  "QQ==", "QUI=",     "QUJD",   "Q",        "QQ===",   "Q===",
        "=",     "==",     "====", "QU=D", "QUJD====", "QUJDRA", "QUJDRA==", "QUJDRA=", "Q U",
        "QUJ\n", "QUJD\r", "-_-_", "+/+/", "QUJ=QUJ=", "A=B=",   "////",     "QUJDR==="};
    // The fixed seed gives the same sequence in every run, so a failing text can be reproduced.
    std::mt19937 zufall(23);
    const std::string zeichen = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int k = 0; k < 20000; ++k) {
        std::string text;
        // Lengths from 0 to 12 cover up to three groups of four characters together with every
        // possible remainder.
        const int laenge = static_cast<int>(zufall() % 13);
        for (int i = 0; i < laenge; ++i)
            text += zeichen[zufall() % zeichen.size()];
        // Padding and stray characters now and then, anywhere.
        if (zufall() % 2 == 0 && !text.empty())
            text[zufall() % text.size()] = '=';
        if (zufall() % 3 == 0)
            text += std::string(zufall() % 3, '=');
        if (zufall() % 7 == 0 && !text.empty())
            text[zufall() % text.size()] = static_cast<char>(zufall() % 256);
        faelle.push_back(text);
    }
    // Stops at the first difference, since one fault would otherwise be reported thousands of
    // times. The text is masked because it may contain arbitrary bytes.
    for (const std::string& text : faelle)
        ASSERT_EQ(base64Dekodieren(text), qtGelesen(text)) << "\"" << maskiert(text) << "\"";

    // Lengths from 0 to 199 take in each remainder by 3, and with it each amount of padding. The
    // text has to be Qt's, and decoding it has to give the bytes back.
    for (int laenge = 0; laenge < 200; ++laenge) {
        std::string bytes;
        for (int i = 0; i < laenge; ++i)
            bytes += static_cast<char>(zufall() % 256);
        const std::string text = base64Kodieren(bytes);
        ASSERT_EQ(text, QByteArray::fromStdString(bytes).toBase64().toStdString());
        ASSERT_EQ(base64Dekodieren(text), bytes);
    }
}

TEST(skriptLauf, theWindowsPicturePathDrawsAVineInAViewLikeThePixelRules)
{
    skriptLauf lauf(697, 466);
    ASSERT_EQ(skriptLaufen(lauf, "grow 30\nzoom out\npan up\n").status, 0);
    const QImage erwartet = referenzBild(lauf.zustand);
    fensterZustand& z = lauf.zustand;
    // The same canvas is used for two pictures. The second has to equal the reference as well, so
    // nothing the first one left in the canvas may show in it.
    qtLeinwand leinwand;
    EXPECT_EQ(bildMalen(leinwand, z.rebe, z.draht, z.ansicht), erwartet);
    EXPECT_EQ(bildMalen(leinwand, z.rebe, z.draht, z.ansicht), erwartet);
}

TEST(skriptLauf, traceRecordsOnlyItsOwnPicture)
{
    const fs::path ordner = testOrdner();
    skriptLauf lauf(697, 466);
    const laufErgebnis ergebnis =
        skriptLaufen(lauf, "trace " + (ordner / "a.trace").string() + "\npan up\ntrace " +
                               (ordner / "b.trace").string() + "\nzoom in\n");
    EXPECT_EQ(ergebnis.status, 0) << ergebnis.meldungen;
    const std::string a = dateiLesen(ordner / "a.trace");
    const std::string b = dateiLesen(ordner / "b.trace");
    // A picture's record begins with its one background fill. With the fill at the very start and
    // no other after it, each file holds one picture; the ones painted by "pan up" and "zoom in"
    // did not get in.
    EXPECT_EQ(a.rfind("fill ", 0), 0u);
    EXPECT_EQ(a.find("fill ", 1), std::string::npos);
    EXPECT_EQ(b.rfind("fill ", 0), 0u);
    EXPECT_EQ(b.find("fill ", 1), std::string::npos);
    EXPECT_NE(a, b);
    // Recording ends with its command and the text is emptied, otherwise every later picture would
    // be appended to it.
    EXPECT_FALSE(lauf.paintBoxLeinwand.aufzeichnen);
    EXPECT_EQ(lauf.paintBoxLeinwand.text, "");
}

// Pictures nobody sees are only laid out, yet the paint box's canvas must hold the pen and brush
// the last picture would have left, as when every picture was drawn: the next trace or png
// starts from them. The window's state drawing every picture onto a canvas of its own is the
// measure; the scene makes the last picture end on a bud dot, on the leaves of each season and
// on the background alone.
class stiftVergleich : public ::testing::Test {
protected:
    stiftVergleich()
    {
        // The canvas has to be in place before formCreate and the first paint, so that the
        // window's first picture already leaves its pen and brush there, as in the freshly made
        // skriptLauf beside it.
        fenster.setzeLeinwand(&paintBox);
        fenster.formCreate(697, 466);
        fenster.paintBox1Paint();
    }

    // Takes both sides one step further: zeile through the driver, wieDasFenster as the same
    // action on the window's state. Then the four values a following picture would start from are
    // compared. The callback must do what the line does, or the two vines drift apart and later
    // steps compare nothing useful.
    void schritt(const std::string& zeile,
                 const std::function<void(fensterZustand&)>& wieDasFenster)
    {
        const skriptZeile gelesen = zeileLesen(zeile);
        ASSERT_TRUE(gelesen.aktion) << zeile;
        std::ostringstream meldungen;
        EXPECT_TRUE(lauf.ausfuehren(*gelesen.aktion, meldungen))
            << zeile << ": " << meldungen.str();
        wieDasFenster(fenster);
        const leinwand& l = lauf.paintBoxLeinwand;
        EXPECT_EQ(l.stiftFarbe, paintBox.stiftFarbe) << "after " << zeile;
        EXPECT_EQ(l.stiftBreite, paintBox.stiftBreite) << "after " << zeile;
        EXPECT_EQ(l.pinselFarbe, paintBox.pinselFarbe) << "after " << zeile;
        EXPECT_EQ(l.pinselKlar, paintBox.pinselKlar) << "after " << zeile;
        // Collects the brushes the pictures ended with, for the check at the end that the scene
        // covered the interesting ones.
        pinsel.insert(paintBox.pinselFarbe);
    }

    // A press, move or release at the screen place of a node of a branch.
    std::string amKnoten(const std::string& befehl, const zweig& z, int knoten, int dx = 0)
    {
        // The place is worked out from the window's view at the time of the call, so z has to be a
        // branch of fenster, and a text made before a zoom, pan or resize no longer points at the
        // node. dx moves the place sideways in screen pixels.
        return befehl + " " + std::to_string(fenster.bildschirmX(z.knotenX[knoten]) + dx) + " " +
               std::to_string(fenster.bildschirmY(z.knotenY[knoten]));
    }

    // A cut: press and release at the node.
    void schneiden(const zweig& z, int knoten)
    {
        const std::string druck = amKnoten("press", z, knoten);
        // The line is read back into numbers so that the window gets exactly the integers the
        // driver gets.
        const befehl b = *zeileLesen(druck).aktion;
        schritt(druck, [&](fensterZustand& f) { f.paintBox1MouseDown(b.a, b.b); });
        schritt(amKnoten("release", z, knoten),
                [&](fensterZustand& f) { f.paintBox1MouseUp(b.a, b.b); });
    }

    skriptLauf lauf{697, 466};
    fensterZustand fenster;
    leerLeinwand paintBox;
    std::set<int> pinsel;
};

TEST_F(stiftVergleich, theCanvasHoldsThePenAndBrushOfTheLastPictureAfterEveryCommand)
{
    const fs::path ordner = testOrdner();
    const std::string datei = (ordner / "vigne.kav").string();
    // 26 steps are two whole years and two steps more, which leaves a vine with shoots. As each
    // step is painted and compared, the pictures pass through every season on the way.
    for (int k = 0; k < 26; ++k)
        schritt("grow", [](fensterZustand& f) { f.wachsenClick(); });
    schritt("zoom in", [](fensterZustand& f) { f.grossClick(); });
    schritt("pan left", [](fensterZustand& f) { f.linksClick(); });
    // One resize line stands for two calls on the window's side, since the driver also paints
    // after a change of size.
    schritt("resize 800 600", [](fensterZustand& f) {
        f.formResize(800, 600);
        f.paintBox1Paint();
    });
    schritt("trace " + (ordner / "a.trace").string(), [](fensterZustand& f) { f.bildZeichnen(); });
    schritt("png " + (ordner / "a.png").string(), [](fensterZustand& f) { f.bildZeichnen(); });
    schritt("paint 2", [](fensterZustand& f) {
        f.bildZeichnen();
        f.bildZeichnen();
    });
    // Each side saves its own vine to its own file, so that the later open does not let one side
    // take over the other's state.
    schritt("save " + datei, [&](fensterZustand& f) { f.speichern((ordner / "b.kav").string()); });

    schritt("bend-tool", [](fensterZustand& f) { f.biegenClick(); });
    // The press takes hold of node 12 of the stock, and the move and release lie 30 pixels to its
    // right. The numbers for the window are read before the step, from the same state the text is
    // made from.
    const befehl druck = *zeileLesen(amKnoten("press", *fenster.rebe.stock, 12)).aktion;
    schritt(amKnoten("press", *fenster.rebe.stock, 12),
            [&](fensterZustand& f) { f.paintBox1MouseDown(druck.a, druck.b); });
    const befehl zug = *zeileLesen(amKnoten("move", *fenster.rebe.stock, 12, 30)).aktion;
    schritt(amKnoten("move", *fenster.rebe.stock, 12, 30),
            [&](fensterZustand& f) { f.paintBox1MouseMove(zug.a, zug.b); });
    schritt(amKnoten("release", *fenster.rebe.stock, 12, 30),
            [&](fensterZustand& f) { f.paintBox1MouseUp(zug.a, zug.b); });

    // The stock's last bud leads to a shoot; cut back to its base it draws no bud, and the
    // picture ends in the shoot of the bud before.
    schritt("cut-tool", [](fensterZustand& f) { f.schneidenClick(); });
    // Checked before the dereference below; with another number of growth steps there might be no
    // shoot at this place.
    ASSERT_TRUE(fenster.rebe.stock->triebe[8]);
    schneiden(*fenster.rebe.stock->triebe[8], 1);
    // The length tells whether the click hit the node at all. A miss would leave the pen and brush
    // in agreement too, and the scene would quietly lose its special case.
    EXPECT_EQ(fenster.rebe.stock->triebe[8]->laenge, 1) << "the cut missed the shoot's first node";
    schritt("undo", [](fensterZustand& f) { f.rueckClick(); });
    // Cut before node 1 of the stock: no bud is left to draw, the background's brush stays.
    schneiden(*fenster.rebe.stock, 1);
    EXPECT_EQ(fenster.rebe.stock->laenge, 1) << "the cut missed the stock's first node";
    schritt("new", [](fensterZustand& f) { f.neuClick(); });
    // Only bud 0 is left, which never shows a leaf.
    schritt("cut-tool", [](fensterZustand& f) { f.schneidenClick(); });
    schneiden(*fenster.rebe.stock, 2);
    EXPECT_EQ(fenster.rebe.stock->laenge, 2) << "the cut missed the stock's second node";
    // Both files hold the vine as it was after the 26 steps, so the bend and the cuts are gone on
    // both sides and the last steps grow a full vine again.
    schritt("open " + datei, [&](fensterZustand& f) { f.laden((ordner / "b.kav").string()); });
    for (int k = 0; k < 3; ++k)
        schritt("grow", [](fensterZustand& f) { f.wachsenClick(); });

    // The scene reached every brush a picture can end with.
    for (const int farbe : {5267320, 693770, 3973300, 15134970})
        EXPECT_EQ(pinsel.count(farbe), 1u) << "no picture ended with the brush " << farbe;
}

// ---- The command line ----

TEST(commandLine, helpPrintsTheUsageAndSucceeds)
{
    std::string ausgabe;
    const laufErgebnis ergebnis = programmLaufen({"--help"}, "", &ausgabe);
    EXPECT_EQ(ergebnis.status, 0);
    // The whole text is compared with the constant, and the words searched for below make sure
    // that the constant itself still names these commands.
    EXPECT_EQ(ausgabe, batchGebrauch);
    // rfind with position 0 can only match at the very beginning, so this asks whether the text
    // starts with the line, without searching the rest.
    EXPECT_EQ(ausgabe.rfind("Usage: taille-batch [--client WIDTHxHEIGHT] [SCRIPT]\n", 0), 0u);
    for (const char* befehl :
         {"grow [N]", "cut-tool", "bend-tool", "press X Y", "move X Y", "release X Y", "undo",
          "new", "pan up|down|left|right", "zoom in|out", "resize W H", "save FILE", "open FILE",
          "png FILE", "trace FILE", "paint [N]", "N at least 1"})
        EXPECT_NE(ausgabe.find(befehl), std::string::npos) << befehl;
    for (const char* klasse :
         {"exercise NAME", "compare FILE1 FILE2 OUT", "--exercises", "--make-exercise SOURCE OUT"})
        EXPECT_NE(ausgabe.find(klasse), std::string::npos) << klasse;
}

struct aufrufFall {
    std::vector<std::string> argumente;
    const char* meldung;
};

std::string aufrufText(const aufrufFall& fall)
{
    // Joins the arguments with blanks, which gives the test its name and its display. The program
    // itself gets them separately, so an argument with a blank inside would look like two here.
    std::string text;
    for (const std::string& argument : fall.argumente)
        text += (text.empty() ? "" : " ") + argument;
    return text;
}

void PrintTo(const aufrufFall& fall, std::ostream* aus)
{
    *aus << '"' << aufrufText(fall) << '"';
}

class falscherAufruf : public ::testing::TestWithParam<aufrufFall> {};

TEST_P(falscherAufruf, commandLineIsRefusedWithStatusTwo)
{
    // A valid script is offered on standard input. The exact message shows that the call was
    // refused for its arguments, before anything could be said about the script.
    const laufErgebnis ergebnis = programmLaufen(GetParam().argumente, "grow\n");
    EXPECT_EQ(ergebnis.status, 2);
    EXPECT_EQ(ergebnis.meldungen, std::string("taille-batch: ") + GetParam().meldung +
                                      "\nTry 'taille-batch --help'.\n");
}

// The size must be two plain numbers joined by a small 'x', each up to 32767: a sign, a capital
// 'X', a missing half and a third number are refused alike. An option joined to its value by '='
// counts as unknown, and a second script is named in its message.
INSTANTIATE_TEST_SUITE_P(
    commandLine, falscherAufruf,
    ::testing::Values(aufrufFall{{"-v"}, "unknown option \"-v\""},
                      aufrufFall{{"--make-exercise", "a.exercice.in"},
                                 "--make-exercise needs SOURCE and OUT"},
                      aufrufFall{{"--client=800x600"}, "unknown option \"--client=800x600\""},
                      aufrufFall{{"a.txt", "b.txt"}, "only one SCRIPT can be given: \"b.txt\""},
                      aufrufFall{{"--client"}, "--client needs WIDTHxHEIGHT"},
                      aufrufFall{{"--client", "800"},
                                 "--client needs WIDTHxHEIGHT, each from 0 to 32767: \"800\""},
                      aufrufFall{{"--client", "800x"},
                                 "--client needs WIDTHxHEIGHT, each from 0 to 32767: "
                                 "\"800x\""},
                      aufrufFall{{"--client", "-800x600"},
                                 "--client needs WIDTHxHEIGHT, each from 0 to "
                                 "32767: \"-800x600\""},
                      aufrufFall{{"--client", "800x600x2"},
                                 "--client needs WIDTHxHEIGHT, each from 0 to "
                                 "32767: \"800x600x2\""},
                      aufrufFall{{"--client", "40000x600"},
                                 "--client needs WIDTHxHEIGHT, each from 0 to "
                                 "32767: \"40000x600\""},
                      aufrufFall{{"--client", "800X600"},
                                 "--client needs WIDTHxHEIGHT, each from 0 to "
                                 "32767: \"800X600\""}),
    [](const auto& fall) { return fallName(fall.index, aufrufText(fall.param)); });

TEST(commandLine, missingScriptFileIsReportedWithStatusTwo)
{
    const fs::path fehlt = testOrdner() / "fehlt.txt";
    const laufErgebnis ergebnis = programmLaufen({fehlt.string()});
    EXPECT_EQ(ergebnis.status, 2);
    // Only the beginning is compared, because the reason after the colon is text whose wording
    // depends on the system.
    EXPECT_EQ(ergebnis.meldungen.rfind(
                  "taille-batch: cannot open the script \"" + fehlt.string() + "\": ", 0),
              0u);
}

TEST(commandLine, scriptThatCannotBeReadStopsWithStatusTwo)
{
    const laufErgebnis ergebnis = programmLaufen({testOrdner().string()});
    EXPECT_EQ(ergebnis.status, 2);
    EXPECT_EQ(ergebnis.meldungen, "taille-batch: reading the script failed after line 0\n");
}

TEST(commandLine, clientOptionSizesThePaintBox)
{
    const fs::path bild = testOrdner() / "bild.trace";
    // 200 - 95 = 105 and 100 - 16 = 84 give the paint box. The frame runs around it from 0 0 to
    // 105 84, and the background fills what lies inside, from 1 1 to 104 83.
    const laufErgebnis ergebnis =
        programmLaufen({"--client", "200x100"}, "trace " + bild.string() + "\n");
    EXPECT_EQ(ergebnis.status, 0) << ergebnis.meldungen;
    const std::string text = dateiLesen(bild);
    EXPECT_EQ(text.rfind("fill 1 1 104 83 brush=15134970\n", 0), 0u);
    EXPECT_NE(text.find("\nrect 0 0 105 84 pen=1336400/1 brush=clear\n"), std::string::npos);
}

// ---- The real program ----

TEST(program, readsTheScriptFromStandardInputWhenNoneIsGiven)
{
    const fs::path ordner = testOrdner();
    // The relative name lands in the test's folder because the shell changes there before it
    // starts the program.
    const laufErgebnis ergebnis = batchStarten(ordner, "zoom in\ntrace b.trace\n", "", true);
    EXPECT_EQ(ergebnis.status, 0) << ergebnis.meldungen;
    EXPECT_TRUE(fs::exists(ordner / "b.trace"));
}

TEST(program, badLineStopsTheRunWithStatusTwo)
{
    const fs::path ordner = testOrdner();
    // Trace commands on both sides of the bad line show by their files what ran: the first exists,
    // the second was not reached. The comment and the empty line count towards the 4.
    const laufErgebnis ergebnis =
        batchStarten(ordner, "trace a.trace\n# comment\n\nprune 3 4\ntrace b.trace\n");
    EXPECT_EQ(ergebnis.status, 2);
    EXPECT_EQ(ergebnis.meldungen, "line 4: unknown command \"prune\"\n");
    EXPECT_TRUE(fs::exists(ordner / "a.trace"));
    EXPECT_FALSE(fs::exists(ordner / "b.trace"));
}

TEST(program, pngIsThePaintBoxPicture)
{
    const fs::path ordner = testOrdner();
    const laufErgebnis ergebnis = batchStarten(ordner, "png bild.png\n");
    EXPECT_EQ(ergebnis.status, 0) << ergebnis.meldungen;
    const QImage bild(QString::fromStdString((ordner / "bild.png").string()));
    ASSERT_FALSE(bild.isNull());
    EXPECT_EQ(bild.width(), 602);
    EXPECT_EQ(bild.height(), 450);
    // The frame (1336400), the background (15134970) and the wire at y 4 (6579300).
    EXPECT_EQ(bild.pixel(0, 200) & 0xFFFFFF, 0x506414u);
    // The colour numbers keep red in their lowest byte, while QImage has it in the highest of the
    // three. 15134970 is E6F0FA in hexadecimal, read from back to front FAF0E6. The mask removes
    // the alpha byte.
    EXPECT_EQ(bild.pixel(100, 200) & 0xFFFFFF, 0xFAF0E6u);
    EXPECT_EQ(bild.pixel(300, 4) & 0xFFFFFF, 0x646464u);
}

// ---- Whole runs against expected files ----

struct erwarteteDatei {
    const char* geschrieben; // by the script, in its folder
    const char* erwartet;    // under tests/batch
};

struct goldenFall {
    const char* name;
    const char* skript;
    std::vector<erwarteteDatei> dateien;
    // Left out in the cases that succeed; a case whose script contains a failing command has to
    // give it.
    int status = 0;
};

void PrintTo(const goldenFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class goldenLauf : public ::testing::TestWithParam<goldenFall> {};

// Runs the script with the real program and compares every listed file. The status is checked
// first but does not stop the test, so the file differences are reported as well.
TEST_P(goldenLauf, scriptWritesTheExpectedFiles)
{
    const goldenFall& fall = GetParam();
    const fs::path ordner = testOrdner();
    const laufErgebnis ergebnis = batchStarten(ordner, fall.skript);
    EXPECT_EQ(ergebnis.status, fall.status) << ergebnis.meldungen;
    for (const erwarteteDatei& datei : fall.dateien) {
        // Stops here, because the comparison after it would otherwise complain about the content
        // of a file that was not written.
        ASSERT_TRUE(fs::exists(ordner / datei.geschrieben)) << datei.geschrieben;
        const std::string erwartet = dateiLesen(fs::path(TAILLE_ERWARTET) / datei.erwartet);
        const std::string ist = dateiLesen(ordner / datei.geschrieben);
        // Vines are binary and are compared by byte, with the offset of the first difference.
        // Traces are text, where a line number and both lines say more.
        const bool binaer = fs::path(datei.erwartet).extension() == ".kav";
        EXPECT_EQ(binaer ? erstesAbweichenBinaer(erwartet, ist) : erstesAbweichen(erwartet, ist),
                  "")
            << datei.geschrieben << " against " << datei.erwartet;
    }
}

// startUp.trace serves several cases on purpose. Undoing the first cut, starting anew after a
// year, opening a saved young stock and a refused open all have to lead back to exactly the
// start-up picture.
INSTANTIATE_TEST_SUITE_P(
    program, goldenLauf,
    ::testing::Values(
        goldenFall{"startUpPicture", "trace a.trace\n", {{"a.trace", "startUp.trace"}}},
        goldenFall{"aYearOfGrowth", "grow 12\ntrace a.trace\n", {{"a.trace", "oneYear.trace"}}},
        goldenFall{"youngStockCutAndUndone",
                   "cut-tool\npress 295 434\ntrace a.trace\nundo\ntrace b.trace\n",
                   {{"a.trace", "youngStockCutAtNodeTwo.trace"}, {"b.trace", "startUp.trace"}}},
        // The press lies nearest to node 2 of the third shoot: it keeps one segment and a bud.
        goldenFall{"grownVineCutAndUndone",
                   "grow 12\ncut-tool\npress 296 318\ntrace a.trace\nundo\ntrace b.trace\n",
                   {{"a.trace", "oneYearThirdShootCut.trace"}, {"b.trace", "oneYear.trace"}}},
        goldenFall{"stockBentWhileHeldAndReleased",
                   "bend-tool\npress 295 434\nmove 195 404\ntrace a.trace\nrelease 195 404\n"
                   "trace b.trace\n",
                   {{"a.trace", "bendingStock.trace"}, {"b.trace", "bentStock.trace"}}},
        goldenFall{"middleWireDraggedDown",
                   "bend-tool\npress 10 4\nmove 10 100\nrelease 10 100\ntrace a.trace\n",
                   {{"a.trace", "wireDragged.trace"}}},
        goldenFall{"newAfterAYearShowsTheStartUpPicture",
                   "grow 12\nnew\ntrace a.trace\n",
                   {{"a.trace", "startUp.trace"}}},
        goldenFall{"resizeToTwiceTheHeight",
                   "resize 797 916\ntrace a.trace\n",
                   {{"a.trace", "resizedToTwiceTheHeight.trace"}}},
        goldenFall{"panUpThenZoomIn",
                   "pan up\nzoom in\ntrace a.trace\n",
                   {{"a.trace", "panUpZoomIn.trace"}}},
        // The first save after start-up has zeros where the header has no field; later
        // headers repeat the record last handled, so from then on open and save keep the bytes.
        goldenFall{"youngStockSavedOpenedAndSavedAgain",
                   "save a.kav\nopen a.kav\nsave b.kav\nopen b.kav\nsave c.kav\ntrace a.trace\n",
                   {{"a.kav", "youngStockFirstSave.kav"},
                    {"b.kav", "youngStockLaterSave.kav"},
                    {"c.kav", "youngStockLaterSave.kav"},
                    {"a.trace", "startUp.trace"}}},
        goldenFall{"refusedOpenChangesNothing",
                   "open fehlt.kav\ntrace a.trace\n",
                   {{"a.trace", "startUp.trace"}},
                   1}),
    [](const auto& fall) { return std::string(fall.param.name); });

TEST(program, grownVineComesBackFromItsFileAsItWasDrawn)
{
    const fs::path ordner = testOrdner();
    // The vine is saved, opened and saved twice over. The traces compare what is seen before and
    // after opening; the files show that from the second save on nothing changes any more.
    const laufErgebnis ergebnis =
        batchStarten(ordner, "grow 12\ntrace vorher.trace\nsave a.kav\nopen a.kav\n"
                             "trace nachher.trace\nsave b.kav\nopen b.kav\nsave c.kav\n");
    EXPECT_EQ(ergebnis.status, 0) << ergebnis.meldungen;
    const std::string vorher = dateiLesen(ordner / "vorher.trace");
    EXPECT_EQ(erstesAbweichen(vorher, dateiLesen(ordner / "nachher.trace")), "");
    const std::string a = dateiLesen(ordner / "a.kav");
    const std::string b = dateiLesen(ordner / "b.kav");
    EXPECT_EQ(erstesAbweichenBinaer(b, dateiLesen(ordner / "c.kav")), "");
    // a and b differ only where the header has no field of its own.
    ASSERT_EQ(a.size(), b.size());
    // A file consists of records of 264 bytes. More than two of them means that there is something
    // beyond the header and the stock, without which the comparison would prove little.
    EXPECT_GT(a.size(), 528u) << "the vine has shoots of its own";
    EXPECT_EQ(a.size() % 264, 0u);
    for (std::size_t k = 0; k < a.size(); ++k) {
        // Within the first 264 bytes, the header, just the ranges 8 to 71 and 96 to 103 are
        // compared. Everything after the header has to be the same in both files.
        const bool headerOhneFeld = k < 8 || (k >= 72 && k < 96) || (k >= 104 && k < 264);
        if (!headerOhneFeld) {
            EXPECT_EQ(a[k], b[k]) << "byte " << k;
        }
    }
}

namespace {

// --- Scripts from other systems and hostile ones: line ends, length, names, terminal output.

// A script in Windows form runs as the same script in Unix form: the same files, byte for byte.
TEST(fremdeSkripte, windowsLineEndsAndAByteOrderMarkAreNotPartOfTheCommands)
{
    const fs::path ordner = testOrdner();
    const std::string unix = "grow 14\ncut-tool\npress 385 200\nsave vigne.kav\ntrace bild.trace\n";
    ASSERT_EQ(batchStarten(ordner, unix).status, 0);
    const std::string vigne = dateiLesen(ordner / "vigne.kav");
    const std::string bild = dateiLesen(ordner / "bild.trace");
    std::string windows = "\xEF\xBB\xBF";
    for (const char c : unix)
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The files of the first run are removed, so that the comparison cannot succeed on them if the
    // Windows form writes nothing.
    fs::remove(ordner / "vigne.kav");
    fs::remove(ordner / "bild.trace");
    const laufErgebnis ergebnis = batchStarten(ordner, windows);
    EXPECT_EQ(ergebnis.status, 0) << ergebnis.meldungen;
    EXPECT_TRUE(dateiLesen(ordner / "vigne.kav") == vigne);
    EXPECT_TRUE(dateiLesen(ordner / "bild.trace") == bild);
    // A mark anywhere but at the start stays part of the line.
    skriptLauf lauf(697, 466);
    // Here the mark stands before the second line, where it makes the word an unknown command, so
    // status 2 is expected.
    EXPECT_EQ(skriptLaufen(lauf, "grow\n\xEF\xBB\xBFgrow\n").status, 2);
}

TEST(fremdeSkripte, aLineLongerThanSixtyFourKilobytesStopsTheRunWithStatusTwo)
{
    skriptLauf lauf(697, 466);
    // With "# " in front the line has 65532 bytes and stays just below the limit. The grow after
    // it takes the month from 5 to 6, which shows that the long comment was read to its end and no
    // further.
    const std::string gerade(zeileMax - 6, 'x');
    EXPECT_EQ(skriptLaufen(lauf, "# " + gerade + "\ngrow\n").status, 0);
    EXPECT_EQ(lauf.zustand.rebe.monat, 6);
    // The second line has 4194304 bytes and no line end, so the reader has to give up by length
    // and not wait for the end. The first line had already run, hence the month 7.
    const laufErgebnis ergebnis = skriptLaufen(lauf, "grow\n" + std::string(1 << 22, 'g'));
    EXPECT_EQ(ergebnis.status, 2);
    EXPECT_EQ(ergebnis.meldungen, "line 2: longer than 65536 bytes\n");
    EXPECT_EQ(lauf.zustand.rebe.monat, 7);
}

// An endless device as the script: refused at its first line instead of filling the memory.
TEST(fremdeSkripte, anEndlessDeviceAsTheScriptIsRefusedAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    // The device gives zero bytes without end and no line end among them, so the limit on the
    // line's length is what stops the reading. The time bound turns an endless run that is merely
    // slow to fail into a failure.
    const laufErgebnis ergebnis = programmLaufen({"/dev/zero"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(ergebnis.status, 2);
    EXPECT_EQ(ergebnis.meldungen, "line 1: longer than 65536 bytes\n");
}

struct meldungFall {
    const char* name;
    // A std::string and not a pointer, because one of the scripts contains a zero byte, at which a
    // plain literal would be cut off.
    std::string skript;
    int status;
    std::string meldung; // a part of the messages
};

void PrintTo(const meldungFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class meldungTest : public ::testing::TestWithParam<meldungFall> {};

TEST_P(meldungTest, saysWhatIsWrongWithNoRawControlCharacter)
{
    const fs::path ordner = testOrdner();
    std::string skript = GetParam().skript;
    // "DIR" stands for the test's folder, which is not known when the cases are written. The loop
    // searches from the start until none is left, so no case name may contain "DIR": it would be
    // part of the folder's path and be replaced for ever.
    for (std::size_t k; (k = skript.find("DIR")) != std::string::npos;)
        skript.replace(k, 3, ordner.string());
    skriptLauf lauf(697, 466);
    const laufErgebnis ergebnis = skriptLaufen(lauf, skript);
    EXPECT_EQ(ergebnis.status, GetParam().status) << ergebnis.meldungen;
    std::string erwartet = GetParam().meldung;
    for (std::size_t k; (k = erwartet.find("DIR")) != std::string::npos;)
        erwartet.replace(k, 3, ordner.string());
    EXPECT_NE(ergebnis.meldungen.find(erwartet), std::string::npos) << ergebnis.meldungen;
    // The cast matters for the accented letters: where char is signed their bytes are negative and
    // would count as control characters. The line end is the one control character allowed.
    for (const char c : ergebnis.meldungen)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << ergebnis.meldungen;
    // A default-made iterator is the end, so equality means that the folder is empty. No case here
    // may leave a file, not even one with a changed name.
    EXPECT_EQ(fs::directory_iterator(ordner), fs::directory_iterator()) << "a file was made";
}

// Status 1 belongs to file commands that were understood and failed, 2 to lines that were refused
// as text, among them a name with a zero byte. The length 20 counts that byte and the line end.
// Some literals are split after a hex escape, because a following digit would be taken as part of
// it.
INSTANTIATE_TEST_SUITE_P(
    alle, meldungTest,
    ::testing::Values(
        meldungFall{"escapeSequenceInAFileName", "open DIR/\x1b[2J\x1b[Hvigne.kav\n", 1,
                    "« DIR/\\x1b[2J\\x1b[Hvigne.kav » : le fichier n'existe pas."},
        meldungFall{"escapeSequenceAsACommand", "\x1b[31mgrow\n", 2,
                    "line 1: unknown command \"\\x1b[31mgrow\""},
        meldungFall{"carriageReturnInsideAWord", "open DIR/a\rb.kav\n", 1, "DIR/a\\x0db.kav"},
        meldungFall{"c1ControlAndBrokenUtf8",
                    "open DIR/\xC2\x9B"
                    "1m\xFF.kav\n",
                    1, "DIR/\\xc2\\x9b1m\\xff.kav"},
        meldungFall{"accentsStayReadable", "open DIR/vigne-été.kav\n", 1, "DIR/vigne-été.kav"},
        meldungFall{"saveToTheFolderItself", "save DIR/.\n", 1,
                    "« DIR/. » : le nom est celui d'un dossier."},
        meldungFall{"saveToANameEndingInASlash", "save DIR/vignes/\n", 1,
                    "« DIR/vignes/ » : le nom est celui d'un dossier."},
        meldungFall{"pngIntoAMissingFolder", "png DIR/kein/bild.png\n", 1,
                    "Impossible d'écrire l'image « DIR/kein/bild.png » : le dossier n'existe pas."},
        meldungFall{"pngOntoAFolder", "png DIR\n", 1, "» : c'est un dossier."},
        meldungFall{"traceIntoAMissingFolder", "trace DIR/kein/bild.trace\n", 1,
                    "« DIR/kein/bild.trace » : le dossier n'existe pas."},
        meldungFall{"nulInAFileName", std::string("save DIR/vigne\0.kav\n", 20), 2,
                    "line 1: a file name cannot hold a NUL byte: \"DIR/vigne\\x00.kav\""}),
    [](const auto& fall) { return std::string(fall.param.name); });

} // namespace

namespace {

// The driver keeps the bytes of what it opens, for its lessons: they are weighed before they are
// read, as the open weighs them. A sparse file costs no disk.
TEST(fremdeSkripte, aFileTooBigForTheMemoryIsRefusedBeforeItIsRead)
{
    const fs::path ordner = testOrdner();
    const fs::path riesig = ordner / "riesig.kav";
    {
        // The temporary stream is closed at the end of the statement, so the single byte is in the
        // file before truncate extends it.
        std::ofstream(riesig) << "x";
    }
    // Extends the file to 32 GiB. The added part is a hole without blocks of its own, but the
    // file's size tells the driver how much it would have to read.
    ASSERT_EQ(::truncate(riesig.c_str(), 32ll << 30), 0);
    skriptLauf lauf(697, 466);
    const auto start = std::chrono::steady_clock::now();
    const laufErgebnis ergebnis = skriptLaufen(lauf, "open " + riesig.string() + "\ngrow\n");
    // Reading that much would take well over two seconds, so the bound shows that the refusal came
    // from the size alone.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(ergebnis.status, 1);
    // The search begins after the accented letter of the word, which leaves the comparison free of
    // its encoding.
    EXPECT_NE(ergebnis.meldungen.find("moire ne suffit pas"), std::string::npos)
        << ergebnis.meldungen;
    // The grow after the refused open still ran, on the vine that was there before: one step from
    // 5 to 6.
    EXPECT_EQ(lauf.zustand.rebe.monat, 6);
}

} // namespace
