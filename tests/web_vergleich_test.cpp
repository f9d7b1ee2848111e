/*
 * Writes a script into two sibling folders, runs it through each program by way of the shell, and
 * compares what the two runs leave behind. starten does one run and gathers its exit status,
 * standard error and files into a lauf; unterschied turns two of these into an empty string or the
 * first difference. vergleichen joins the two and hands back the native lauf, so that a test can
 * feed its vine or its lesson into a second comparison. The scripts come from a fixed table or
 * from zufallsSitzung, which builds them from a seed. Where webDa finds no web program or no node,
 * the tests skip before they create a folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "testHilfen.h"

// The core in WebAssembly under node (preset web) against the native taille-batch: a table of
// scripts and random sessions must give the same vine files, traces, reports, lessons, PPM
// pictures, messages and exit status, byte for byte.

using namespace taille::testHilfen;

namespace {

// The random sessions keep their vines within these presses of "pousser", looks ahead included:
// a vine doubles in about a year, and at year 5 its file holds 8 MB.
constexpr int kurzSchritteMax = 36;
// A long session opens with 30 to 48 presses, so at the start there is still room for a look ahead
// of 12: 48 + 12 = 60 passes the check in zufallsSitzung.
constexpr int langSchritteMax = 60;

// What one run left behind. The status stays at -1 unless the shell ended by a normal exit, and -1
// lies outside the exit statuses of 0 to 255.
struct lauf {
    int status = -1;
    // Standard error as text; its file lies outside the run's folder, so it does not show up in
    // dateien as well.
    std::string meldungen;
    std::map<std::string, std::string> dateien; // what the folder holds afterwards
};

bool webDa()
{
    // A static local is set once per process, so hundreds of tests start node a single time for
    // this question. The file is looked for first, and without it node is not started at all.
    static const bool da =
        fs::exists(TAILLE_WEB) && std::system("node --version >/dev/null 2>&1") == 0;
    return da;
}

// Runs the program inside ordner, so that scripts can use bare file names and messages name files
// alike in both folders. The shell opens the message file after the cd and this process reads it
// from its own directory, so the path must be absolute.
lauf starten(const fs::path& ordner, const std::string& programm, const fs::path& meldungen)
{
    const std::string befehl = "cd '" + ordner.string() + "' && " + programm +
                               " skript.txt > /dev/null 2> '" + meldungen.string() + "'";
    // std::system returns a wait status, not the exit status: on Linux an exit with 1 arrives as
    // 256. The macros below take it apart.
    const int wartestatus = std::system(befehl.c_str());
    lauf l;
    if (WIFEXITED(wartestatus))
        l.status = WEXITSTATUS(wartestatus);
    l.meldungen = dateiLesen(meldungen);
    // The folder's own level is read, without subfolders. The script and the files given
    // beforehand are gathered too, so a run that altered one of its inputs would show as a
    // difference.
    for (const auto& eintrag : fs::directory_iterator(ordner))
        if (eintrag.is_regular_file())
            l.dateien[eintrag.path().filename().string()] = dateiLesen(eintrag.path());
    return l;
}

// Empty when both runs agree, else what differs first.
std::string unterschied(const lauf& nativ, const lauf& web)
{
    // The status is compared first because a run that stopped early also lacks files, and the
    // missing file alone would hide the reason.
    if (nativ.status != web.status)
        return "exit status " + std::to_string(nativ.status) + " native, " +
               std::to_string(web.status) + " in WebAssembly";
    if (nativ.meldungen != web.meldungen)
        return "messages \"" + nativ.meldungen + "\" native, \"" + web.meldungen +
               "\" in WebAssembly";
    // The map is ordered by name, so the file reported first does not depend on the order in which
    // the folder was listed.
    for (const auto& [name, bytes] : nativ.dateien) {
        const auto ort = web.dateien.find(name);
        if (ort == web.dateien.end())
            return name + " written natively only";
        // With both ends given, mismatch stops at the end of the shorter file and does not read
        // past it.
        const auto [a, b] =
            std::mismatch(bytes.begin(), bytes.end(), ort->second.begin(), ort->second.end());
        // Both ends are tested because one file may be the beginning of the other. With 10 bytes
        // native and the same 10 plus 2 more on the other side, a is at its end and b is not, and
        // the text says byte 10.
        if (a != bytes.end() || b != ort->second.end())
            return name + " differs from byte " + std::to_string(a - bytes.begin()) + " (" +
                   std::to_string(bytes.size()) + " bytes native, " +
                   std::to_string(ort->second.size()) + " in WebAssembly)";
    }
    // Names present on both sides were compared above; this pass finds the ones the native run
    // lacks.
    for (const auto& [name, bytes] : web.dateien)
        if (!nativ.dateien.contains(name))
            return name + " written in WebAssembly only";
    return {};
}

// Runs the script in a folder for each build, with the files given beside it; returns what the
// native run left, so that a further script can go on from it.
lauf vergleichen(const fs::path& wurzel, const std::string& name, const std::string& skript,
                 const std::map<std::string, std::string>& dateien = {})
{
    const fs::path nativ = wurzel / (name + "-nativ");
    const fs::path web = wurzel / (name + "-web");
    // Both folders are filled before either program starts. The script is written last, so it wins
    // over a given file that is also called skript.txt.
    for (const fs::path& ordner : {nativ, web}) {
        fs::create_directories(ordner);
        for (const auto& [datei, bytes] : dateien)
            dateiSchreiben(ordner / datei, bytes);
        dateiSchreiben(ordner / "skript.txt", skript);
    }
    // The message files lie beside the run folders. Inside, they would be gathered as output under
    // two different names and no pair of runs would agree.
    const lauf a = starten(nativ, "'" TAILLE_BATCH "'", wurzel / (name + "-nativ.meldungen"));
    const lauf b =
        starten(web, "node '" TAILLE_WEB "' --dir .", wurzel / (name + "-web.meldungen"));
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has a lauf
    // to return. The caller therefore goes on after a difference.
    EXPECT_EQ(unterschied(a, b), "") << "script:\n" << skript;
    return a;
}

fs::path testOrdner()
{
    // This is null outside a running test, so the function may be called from a test body but not
    // from static initialisation.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests carry slashes, as in webVergleich/skripte and the case's name after
    // another slash. As dots they make one folder name instead of nested folders.
    std::replace(name.begin(), name.end(), '/', '.');
    const fs::path ordner = neuerOrdner("taille-web-" + name);
    return ordner;
}

// Removes the test's folder at the end of its scope, but leaves it in place after a failure, so
// that the differing files can be looked at.
struct aufraeumen {
    fs::path ordner;
    ~aufraeumen()
    {
        // Destructors are noexcept by default, so an exception from remove_all would end the whole
        // test program; this overload reports through the error code instead.
        std::error_code fehler;
        if (!::testing::Test::HasFailure())
            fs::remove_all(ordner, fehler);
    }
};

struct skriptFall {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    const char* skript;
};

// Named in the test's output by its case, not by its bytes.
void PrintTo(const skriptFall& fall, std::ostream* os)
{
    *os << fall.name;
}

// A step shows in the comparison through a file written later, a message or the exit status, so a
// new case needs an output after the step it is about. A script that writes l.lecon gets its
// lesson replayed as a second comparison; the first case writes a.lecon and is not replayed.
const skriptFall skriptTafel[] = {
    {"growthAndEveryOutput",
     "grow 12\nsave a.kav\ntrace a.trace\nreport a.txt\nppm a.ppm\nlesson-save a.lecon\n"},
    {"twoYears", "grow 24\nsave a.kav\ntrace a.trace\nppm a.ppm\n"},
    {"fiveYearsInViewAndPruned",
     "grow 48\nreport a.txt\ngrow 12\nsave a.kav\nppm a.ppm\nzoom out\npan up\nfit\nppm b.ppm\n"
     "trace b.trace\ncut-tool\npress 300 300\npress 320 250\nsave b.kav\n"},
    {"cutAndUndone",
     "grow 12\ncut-tool\nmove 296 318\npress 296 318\ntrace a.trace\nsave a.kav\nundo\n"
     "trace b.trace\nsave b.kav\n"},
    {"stockBent", "bend-tool\npress 295 434\nmove 195 404\ntrace a.trace\nrelease 195 404\n"
                  "trace b.trace\nsave a.kav\n"},
    {"wireDragged",
     "grow 6\nbend-tool\npress 10 4\nmove 10 60\nmove 10 100\nrelease 10 100\ntrace a.trace\n"
     "ppm a.ppm\nsave a.kav\n"},
    {"viewsAndSizes", "grow 20\nzoom out\npan up\npan left\nfit\nresize 900 700\nppm a.ppm\n"
                      "trace a.trace\nzoom in\nzoom in\npan down\nppm b.ppm\nresize 300 200\n"
                      "ppm c.ppm\nsave a.kav\n"},
    {"paintedThenTraced", "grow 10\npaint 3\ntrace a.trace\nppm a.ppm\n"},
    {"previewsAndHorizons",
     "grow 8\npreview-trace a.trace\nhorizon spring\npreview-trace b.trace\nhorizon harvest\n"
     "preview-trace c.trace\nreport r.txt\n"},
    {"winterReportsForEverySystem",
     "grow 9\nreport a.txt\nsystem guyot-double\nreport b.txt\nsystem royat\nreport c.txt\n"
     "system gobelet\nreport d.txt\n"},
    {"historyBackForwardAndGo",
     "grow 5\ncut-tool\npress 300 400\ngrow 3\nhistory-back 2\nsave a.kav\nhistory-forward\n"
     "save b.kav\nhistory-go 1\nsave c.kav\nhistory-go 0\ntrace a.trace\nlesson-save l.lecon\n"},
    {"savedOpenedAndGrownOn",
     "grow 10\nsave a.kav\nnew\ntrace a.trace\nopen a.kav\ngrow 2\nsave b.kav\n"
     "lesson-save l.lecon\n"},
    {"lessonOfItsOwnBytes",
     "start 697 466\npaint\ngrow 3\nsave-nofile\ndata AAAA\nopen-bytes kaputt.kav\ngrow 2\n"
     "save a.kav\n"},
    {"proposedPruningApplied", "grow 21\npropose p.txt\npropose-apply\nsave a.kav\nreport r.txt\n"
                               "trace a.trace\ngrow 12\nsave b.kav\n"},
    {"rulesAndProposalOnAnOldVine",
     "grow 45\nsystem royat\nrules courson-yeux-max 3\nrules charge-max 40\npropose p.txt\n"
     "propose-apply\nreport r.txt\nsave a.kav\nlesson-save l.lecon\n"},
    {"failedOperationsGoOn",
     "open fehlt.kav\ngrow 2\nsave a.kav\nhistory-back 9\nundo\nsave b.kav\n"},
    {"unknownCommandStops", "grow 2\nsave a.kav\nfrobnicate\nsave b.kav\n"},
    {"badBase64Stops", "grow 2\ndata Q===\nsave a.kav\n"},
    {"windowsLineEnds", "\xEF\xBB\xBFgrow 4\r\nsave a.kav\r\ntrace a.trace\r\n"},
    {"emptyPaintBox", "resize 95 16\nppm a.ppm\ntrace a.trace\nresize 697 466\nsave a.kav\n"},
};

class skripte : public ::testing::TestWithParam<skriptFall> {};

TEST_P(skripte, giveTheSameBytesNativeAndInWebAssembly)
{
    if (!webDa())
        GTEST_SKIP() << "no " TAILLE_WEB " or no node (tools/einrichten.sh with TAILLE_PRESET=web)";
    // Declared before the results, and after the skip, which returns from the test: a skipped test
    // has no folder to clear away.
    const aufraeumen weg{testOrdner()};
    const lauf nativ = vergleichen(weg.ordner, "a", GetParam().skript);
    // A lesson it wrote replays to the same state in both.
    if (const auto ort = nativ.dateien.find("l.lecon"); ort != nativ.dateien.end())
        vergleichen(weg.ordner, "b", ort->second + "save wieder.kav\ntrace wieder.trace\n");
}

INSTANTIATE_TEST_SUITE_P(webVergleich, skripte, ::testing::ValuesIn(skriptTafel),
                         [](const auto& fall) { return std::string(fall.param.name); });

// Without a folder, the files come in on standard input and go out on standard output, each as
// "file SIZE NAME", its bytes and a line break.
TEST(webBuendel, bringsTheFilesInAndTheWrittenOnesOutAsTheFolderDoes)
{
    if (!webDa())
        GTEST_SKIP() << "no " TAILLE_WEB " or no node (tools/einrichten.sh with TAILLE_PRESET=web)";
    const aufraeumen weg{testOrdner()};
    // The first comparison makes the vine file that the second one and the bundle below both start
    // from, so all the runs of skript open the same bytes.
    const lauf vorher = vergleichen(weg.ordner, "a", "grow 5\nsave v.kav\n");
    const std::string skript = "open v.kav\ngrow 2\nsave w.kav\ntrace w.trace\nopen fehlt.kav\n";
    const lauf nativ =
        vergleichen(weg.ordner, "b", skript, {{"v.kav", vorher.dateien.at("v.kav")}});

    const std::string& vine = vorher.dateien.at("v.kav");
    // The size counts the vine's bytes alone and not the line break after them. It is what marks
    // the end of the file, since the vine is binary and may hold line breaks itself.
    dateiSchreiben(weg.ordner / "ein", "file " + std::to_string(vine.size()) + " v.kav\n" + vine +
                                           "\nscript\n" + skript);
    const std::string befehl = "node '" TAILLE_WEB "' < '" + (weg.ordner / "ein").string() +
                               "' > '" + (weg.ordner / "aus").string() + "' 2> '" +
                               (weg.ordner / "meldungen").string() + "'";
    const int wartestatus = std::system(befehl.c_str());
    ASSERT_TRUE(WIFEXITED(wartestatus));
    // The script's last line opens a file that does not exist, so the status and message of a
    // failed command are compared along with the files.
    EXPECT_EQ(WEXITSTATUS(wartestatus), nativ.status);
    EXPECT_EQ(dateiLesen(weg.ordner / "meldungen"), nativ.meldungen);
    std::string erwartet;
    // The script and v.kav came in and were not written by the run, so they are not expected back.
    // The order here is both that of the script and that of the alphabet.
    for (const char* name : {"w.kav", "w.trace"}) {
        const std::string& bytes = nativ.dateien.at(name);
        erwartet += "file " + std::to_string(bytes.size()) + " " + name + "\n" + bytes + "\n";
    }
    // Compared as a truth value, because EXPECT_EQ would print both binary bundles into the log on
    // a difference.
    EXPECT_TRUE(dateiLesen(weg.ordner / "aus") == erwartet);
}

// Without Qt there is no PNG: png and preview-png fail with a message and the run goes on.
TEST(webPng, isRefusedWithAMessageAndTheRunGoesOn)
{
    if (!webDa())
        GTEST_SKIP() << "no " TAILLE_WEB " or no node (tools/einrichten.sh with TAILLE_PRESET=web)";
    const aufraeumen weg{testOrdner()};
    const fs::path ordner = weg.ordner / "web";
    fs::create_directories(ordner);
    // The failing commands stand first, so that a.kav at the end proves the run went past both of
    // them, while the exit status of 1 still remembers the failures.
    dateiSchreiben(ordner / "skript.txt", "png a.png\npreview-png b.png\ngrow\nsave a.kav\n");
    const lauf l = starten(ordner, "node '" TAILLE_WEB "' --dir .", weg.ordner / "meldungen");
    EXPECT_EQ(l.status, 1);
    const std::string grund =
        " » : cette version ne sait pas écrire de PNG (ppm écrit les mêmes pixels).\n";
    EXPECT_EQ(l.meldungen, "Impossible d'écrire l'image « a.png" + grund +
                               "Impossible d'écrire l'image « b.png" + grund);
    EXPECT_FALSE(l.dateien.contains("a.png"));
    EXPECT_FALSE(l.dateien.contains("b.png"));
    EXPECT_TRUE(l.dateien.contains("a.kav"));
}

// The memory guard of the WebAssembly build weighs a vine file against what the heap may still
// grow to: with a heap of 128 MB at most, a file of 200,000 records (a branch each) is refused
// before it is read, one of 20,000 is read (and found unsound: it is all zeros).
TEST(webSpeicher, aVineFileIsWeighedAgainstTheHeapsLimit)
{
    // The build with the small heap is looked for beside the normal one; without it the test skips
    // just as it does without node.
    const std::string klein = (fs::path(TAILLE_WEB).parent_path() / "taille-web-klein.js").string();
    if (!webDa() || !fs::exists(klein))
        GTEST_SKIP() << "no " TAILLE_WEB " or no node (tools/einrichten.sh with TAILLE_PRESET=web)";
    const aufraeumen weg{testOrdner()};
    constexpr std::size_t satz = 264;
    // At 264 bytes a record the files hold 5,280,000 and 52,800,000 bytes. The message for the
    // larger one speaks of 199999 branches, one fewer than its records.
    for (const auto& [saetze, meldung] :
         {std::pair<std::size_t, std::string>{20'000, "en-tête, échelle nulle ou négative."},
          {200'000, "la mémoire ne suffit pas pour cette vigne (199999 branches au plus)."}}) {
        const fs::path ordner = weg.ordner / std::to_string(saetze);
        fs::create_directories(ordner);
        dateiSchreiben(ordner / "v.kav", std::string(saetze * satz, '\0'));
        dateiSchreiben(ordner / "skript.txt", "open v.kav\n");
        const lauf l = starten(ordner, "node '" + klein + "' --dir .", weg.ordner / "meldungen");
        EXPECT_EQ(l.status, 1);
        EXPECT_EQ(l.meldungen, "Impossible d'ouvrir « v.kav » : " + meldung + "\n");
        // The build with the full heap reads either.
        const lauf gross =
            starten(ordner, "node '" TAILLE_WEB "' --dir .", weg.ordner / "meldungen");
        // Here both sizes get as far as the header's error, which shows that the refusal above
        // came from the heap's limit and not from the file. The shell empties the message file at
        // each start, so the two runs do not mix.
        EXPECT_EQ(gross.meldungen, "Impossible d'ouvrir « v.kav » : en-tête, échelle nulle ou "
                                   "négative.\n");
    }
}

// A session of random actions, the same for every run: growth, cut presses, bends, wire drags,
// undo and the history, saves and opens, the view, and what the driver writes. Looks ahead come
// only while the vine stays within schritteMax presses. A long session starts with years of
// growth.
std::string zufallsSitzung(unsigned nummer, int schritteMax, bool lang)
{
    // The two kinds start from different seeds, so a long session is not a short one of the same
    // number with growth put in front.
    std::mt19937 zufall((lang ? 7000u : 20261225u) + nummer);
    // Both ends are included: zahl(0, 13) takes the remainder by 14. The standard fixes the
    // numbers of mt19937 but not those of its distributions, so the remainder is taken by hand;
    // bis must not lie below von.
    const auto zahl = [&zufall](int von, int bis) {
        return von + static_cast<int>(zufall() % static_cast<unsigned>(bis - von + 1));
    };
    const auto punkt = [&](int xVon, int xBis, int yVon, int yBis) {
        return std::to_string(zahl(xVon, xBis)) + " " + std::to_string(zahl(yVon, yBis));
    };
    std::string s;
    int alter = 0; // presses at most behind the vine now
    if (lang) {
        alter = zahl(30, 48);
        s += "grow " + std::to_string(alter) + "\n";
    }
    // One counter for traces, pictures, reports and previews, so that no later output overwrites
    // an earlier one and hides a difference in it.
    int dateien = 0;
    std::vector<std::string> gespeichert;
    const int schritte = zahl(8, 30);
    for (int k = 0; k < schritte; ++k) {
        // Cases that share a body weigh more: of 14 values growth gets three and cutting two.
        switch (zahl(0, 13)) {
        case 0:
        case 1:
        case 2: {
            // alter is not lowered by undo, new or open, so it may overstate the vine's age but
            // not understate it. At the limit the minimum is 0 and the step adds no line.
            const int n = std::min(zahl(1, 6), schritteMax - alter);
            if (n > 0) {
                s += "grow " + std::to_string(n) + "\n";
                alter += n;
            }
            break;
        }
        case 3:
        case 4:
            s += "cut-tool\n";
            if (zahl(0, 1) == 0)
                s += "move " + punkt(180, 420, 100, 445) + "\n";
            s += "press " + punkt(180, 420, 100, 445) + "\n";
            break;
        case 5: {
            s += "bend-tool\npress " + punkt(200, 400, 150, 445) + "\n";
            for (int m = zahl(0, 3); m > 0; --m)
                s += "move " + punkt(100, 500, 50, 445) + "\n";
            s += "release " + punkt(100, 500, 50, 445) + "\n";
            break;
        }
        case 6: {
            // One column serves press, move and release, which makes the drag vertical. The range
            // 0 to 40 reaches past the wires' strip, so some of these drags take a wire and others
            // a branch.
            const std::string x = std::to_string(zahl(0, 40));
            s += "bend-tool\npress " + x + " " + std::to_string(zahl(0, 200)) + "\n";
            const std::string y = std::to_string(zahl(0, 440));
            s += "move " + x + " " + y + "\nrelease " + x + " " + y + "\n";
            break;
        }
        case 7: {
            const char* const wege[] = {"undo", "history-back", "history-forward", "history-go"};
            const int weg = zahl(0, 3);
            s += wege[weg];
            // undo takes no number. The others get 1 to 4, and history-go may also get 0.
            if (weg > 0)
                s += " " + std::to_string(zahl(weg == 3 ? 0 : 1, 4));
            s += "\n";
            break;
        }
        case 8:
            gespeichert.push_back("s" + std::to_string(gespeichert.size()) + ".kav");
            s += "save " + gespeichert.back() + "\n";
            break;
        case 9:
            // With nothing saved yet there is nothing to open, so the vine starts afresh;
            // otherwise that happens once in five.
            if (gespeichert.empty() || zahl(0, 4) == 0)
                s += "new\n";
            else
                s += "open " + gespeichert[zufall() % gespeichert.size()] + "\n";
            break;
        case 10: {
            const char* const sichten[] = {"zoom in",  "zoom out",  "pan up", "pan down",
                                           "pan left", "pan right", "fit"};
            s += sichten[zahl(0, 6)];
            s += "\n";
            break;
        }
        case 11:
            s += "resize " + punkt(300, 1000, 200, 800) + "\n";
            break;
        case 12: {
            // The number is used up even when "paint 2" is chosen, which names no file, so the
            // numbering may have gaps.
            const std::string n = std::to_string(dateien++);
            const char* const ausgaben[] = {"trace t", "ppm p", "paint 2"};
            const int art = zahl(0, 2);
            s += std::string(ausgaben[art]) + (art == 2 ? "" : n + (art == 0 ? ".trace" : ".ppm"));
            s += "\n";
            break;
        }
        case 13:
            // A report or preview looks up to 12 presses ahead, so those count against the limit
            // as well: at 36, an age of 25 adds nothing.
            if (alter + 12 <= schritteMax) {
                const std::string n = std::to_string(dateien++);
                s += zahl(0, 1) == 0 ? "report r" + n + ".txt\n"
                                     : "preview-trace v" + n + ".trace\n";
            }
            break;
        }
    }
    // Whatever the random steps did ends up in files here, and the lesson is what the short
    // sessions replay.
    s += "save ende.kav\ntrace ende.trace\nppm ende.ppm\nlesson-save l.lecon\n";
    if (alter + 12 <= schritteMax)
        s += "report ende.txt\n";
    return s;
}

class zufallsSitzungen : public ::testing::TestWithParam<unsigned> {};

TEST_P(zufallsSitzungen, giveTheSameBytesNativeAndInWebAssembly)
{
    if (!webDa())
        GTEST_SKIP() << "no " TAILLE_WEB " or no node (tools/einrichten.sh with TAILLE_PRESET=web)";
    const aufraeumen weg{testOrdner()};
    const lauf nativ =
        vergleichen(weg.ordner, "a", zufallsSitzung(GetParam(), kurzSchritteMax, false));
    // Its lesson, with the bytes of every file it opened, replays alike too.
    if (const auto ort = nativ.dateien.find("l.lecon"); ort != nativ.dateien.end())
        vergleichen(weg.ordner, "b", ort->second + "save wieder.kav\ntrace wieder.trace\n");
}

// The range leaves out its end, so the seeds are 0 to 299. The number in a failed test's name
// brings the same session back.
INSTANTIATE_TEST_SUITE_P(webVergleich, zufallsSitzungen, ::testing::Range(0u, 300u));

class langeSitzungen : public ::testing::TestWithParam<unsigned> {};

TEST_P(langeSitzungen, giveTheSameBytesNativeAndInWebAssembly)
{
    if (!webDa())
        GTEST_SKIP() << "no " TAILLE_WEB " or no node (tools/einrichten.sh with TAILLE_PRESET=web)";
    const aufraeumen weg{testOrdner()};
    // The lesson is compared as a file like the others but not replayed here, so the years of
    // growth run once in each build.
    vergleichen(weg.ordner, "a", zufallsSitzung(GetParam(), langSchritteMax, true));
}

INSTANTIATE_TEST_SUITE_P(webVergleich, langeSitzungen, ::testing::Range(0u, 16u));

} // namespace
