// The class work through the batch driver: the exercises shipped with the program, their file,
// and two prunings compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "app/lektionsAufnahme.h"
#include "bilan/woerter.h"
#include "klasse/uebung.h"
#include "testHilfen.h"

using namespace taille;
using namespace taille::testHilfen;
namespace fs = std::filesystem;

namespace {

// What one run of the batch driver left behind: exit code, standard output and standard error. The
// tests read the messages apart from the output, so a French complaint can't be mistaken for a
// result.
struct lauf {
    // Stays -1 when the program did not exit by itself, for example after a signal. An exit code
    // is 0 or more, so no expected status matches it.
    int status = -1;
    std::string ausgabe;
    std::string meldungen;
};

// The real program, freshly started in ordner, with the script on standard input.
lauf batch(const fs::path& ordner, const std::string& skript, const std::string& optionen = "")
{
    // The script goes through a file and a shell redirection. Each call starts a new process, so
    // vine, history and random sequence begin anew, and only files left in ordner pass from one
    // run to the next.
    dateiSchreiben(ordner / "skript.txt", skript);
    // The folder is quoted for the shell, so its path may hold blanks. The driver runs inside it,
    // which is why scripts can use bare file names. Both result files are overwritten by each run,
    // and their content is therefore copied into the returned value.
    const std::string befehl = "cd '" + ordner.string() + "' && '" TAILLE_BATCH "' " + optionen +
                               " < skript.txt > ausgabe.txt 2> meldungen.txt";
    const int wartestatus = std::system(befehl.c_str());
    lauf l;
    // std::system gives a wait status and not the exit code: a driver that ends with 2 yields 2
    // only through WEXITSTATUS. If the change of folder fails, the driver is not started and the
    // shell's own code arrives here.
    if (WIFEXITED(wartestatus))
        l.status = WEXITSTATUS(wartestatus);
    l.ausgabe = dateiLesen(ordner / "ausgabe.txt");
    l.meldungen = dateiLesen(ordner / "meldungen.txt");
    return l;
}

fs::path ordnerFuer(const std::string& name)
{
    const fs::path o = neuerOrdner("taille-klasse-" + name);
    // EXPECT, since a function with a return value cannot hold a fatal assertion. An empty path
    // means that the folder could not be made.
    EXPECT_FALSE(o.empty());
    return o;
}

// Returns what follows anfang on each line that begins with it, in the order of the text: "annee:
// 4" asked for "annee: " gives "4". The prefixes are passed with colon and blank, so "difference:
// " does not also catch the line "differences: 3".
std::vector<std::string> zeilenMit(const std::string& text, const std::string& anfang)
{
    std::vector<std::string> aus;
    std::istringstream ein(text);
    // Searching backwards from position 0 can match only at the start of the line, so a prefix
    // found further along does not count.
    for (std::string zeile; std::getline(ein, zeile);)
        if (zeile.rfind(anfang, 0) == 0)
            aus.push_back(zeile.substr(anfang.size()));
    return aus;
}

// GoogleTest accepts only letters, digits and underscores in the name of a parameterised case.
// "formation-1" becomes "formation_1". The names in one table must still differ after this, as the
// framework refuses duplicates.
std::string alsName(std::string_view text)
{
    std::string name;
    // std::isalnum is undefined for negative values, which the bytes of an accented letter have
    // where char is signed. The cast keeps them in range.
    for (const char c : text)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// One shipped exercise and what its report must say. A new shipped exercise needs a row in the
// table below and its name in the list test.
struct uebungFall {
    std::string name;
    std::string system; // the report's systeme line
    // The word the command "system" takes. It can differ from the wording of the report: royat
    // here, cordon de Royat there.
    std::string kennung;
    // The year of the vine in which the exercise's winter falls.
    int annee;
};

// GoogleTest finds this by argument lookup, so it stands in the namespace of its type. Without it
// a failing case would be shown as raw bytes.
void PrintTo(const uebungFall& f, std::ostream* aus)
{
    *aus << f.name;
}

class uebungen : public ::testing::TestWithParam<uebungFall> {};

} // namespace

// ---- The exercises shipped with the program.

TEST(uebungsListe, theProgramListsEveryShippedExerciseInTeachingOrder)
{
    const fs::path o = ordnerFuer("liste");
    // The option alone prints the names, and the script stays empty. The comparison is of the
    // whole output, so a name added, lost or moved makes it fail.
    const lauf l = batch(o, "", "--exercises");
    ASSERT_EQ(l.status, 0) << l.meldungen;
    EXPECT_EQ(l.ausgabe, "formation-1\nformation-2\nguyot-simple\nguyot-double\nroyat\ngobelet\n"
                         "reprise\n");
    // Reached only if no ASSERT ended the test earlier. After a fatal failure the folder stays,
    // with the script and the messages of the last run.
    fs::remove_all(o);
}

TEST(uebungsListe, ranksComeFirstThenTheNamesOfExercisesWithoutOne)
{
    const fs::path o = ordnerFuer("rang");
    // rang is the whole line with its line break, or empty for an exercise without one.
    const auto ablegen = [&o](const std::string& name, const std::string& rang) {
        dateiSchreiben(o / (name + ".exercice"),
                       "exercice\ntitre " + name + "\n" + rang + "systeme royat\nlecon\ngrow 9\n");
    };
    // Laid down in mixed order, so the result can't be the order of creation. The ranks 3 and 20
    // show that numbers are compared: as text, 20 would come before 3. The names a-lehrer and
    // b-lehrer come last although they sort before both ranked ones.
    ablegen("b-lehrer", "");
    ablegen("z-zweite", "rang 20\n");
    ablegen("a-lehrer", "");
    ablegen("y-erste", "rang 3\n");
    std::vector<std::string> namen;
    for (const uebung& u : uebungenImOrdner(o.string()))
        namen.push_back(u.name);
    EXPECT_EQ(namen, (std::vector<std::string>{"y-erste", "z-zweite", "a-lehrer", "b-lehrer"}));
    fs::remove_all(o);
}

TEST(uebungsListe, anUnknownExerciseIsSaidAndChangesNothing)
{
    const fs::path o = ordnerFuer("unbekannt");
    // The script goes on after the command that failed: a.kav is still written, and the failure
    // shows in the exit code 1 and the message.
    const lauf l = batch(o, "grow 3\nexercise guyot\nsave a.kav\n");
    EXPECT_EQ(l.status, 1);
    EXPECT_NE(l.meldungen.find("Il n'y a pas d'exercice « guyot »"), std::string::npos)
        << l.meldungen;
    // The same months without the failed command. Equal bytes show that it left the vine alone.
    ASSERT_EQ(batch(o, "grow 3\nsave b.kav\n").status, 0);
    EXPECT_TRUE(dateiLesen(o / "a.kav") == dateiLesen(o / "b.kav"));
    fs::remove_all(o);
}

// Every learner who opens the exercise gets the same vine and the same future: in fresh
// programs, and in a program that grew and cut another vine before, whose random sequence had
// moved on. Its winter, its system, a history that starts there, and a lesson that replays it.
TEST_P(uebungen, opensToTheSameStateAndFutureInEveryProgram)
{
    const uebungFall& f = GetParam();
    const fs::path o = ordnerFuer(f.name);
    // Appended to each script below, so all the runs are judged by the same three files: the vine
    // now, the look ahead to harvest, which depends on the random sequence, and the report.
    const std::string ende = "save vigne.kav\nhorizon harvest\npreview-trace suite.trace\n"
                             "report bilan.txt\n";
    // The lesson is saved before the commands in ende, so it holds the exercise and nothing of
    // this test's own output.
    ASSERT_EQ(batch(o, "exercise " + f.name + "\nlesson-save lecon.lecon\n" + ende).status, 0);
    // Read at once, because the later runs write files of the same names.
    const std::string vigne = dateiLesen(o / "vigne.kav");
    const std::string suite = dateiLesen(o / "suite.trace");
    const std::string bilan = dateiLesen(o / "bilan.txt");
    // Fatal, because an empty reference would be matched by another empty file and the comparisons
    // would prove nothing.
    ASSERT_FALSE(vigne.empty());
    ASSERT_FALSE(suite.empty());

    // Comparing with a list of one also demands that the report has exactly one such line.
    EXPECT_EQ(zeilenMit(bilan, "hiver: "), std::vector<std::string>{"oui"});
    EXPECT_EQ(zeilenMit(bilan, "systeme: "), std::vector<std::string>{f.system});
    EXPECT_EQ(zeilenMit(bilan, "annee: "), std::vector<std::string>{std::to_string(f.annee)});

    // Compares the files of the latest run with those of the first; wie says in a failure which
    // run it was. It has to be called before the next run overwrites them.
    const auto gleich = [&](const std::string& wie) {
        EXPECT_TRUE(dateiLesen(o / "vigne.kav") == vigne) << wie;
        EXPECT_TRUE(dateiLesen(o / "suite.trace") == suite) << wie;
        EXPECT_EQ(dateiLesen(o / "bilan.txt"), bilan) << wie;
    };
    ASSERT_EQ(batch(o, "exercise " + f.name + "\n" + ende).status, 0);
    gleich("a second fresh program");
    // Fourteen months, a cut and another system first. All three would show in the files if the
    // exercise took over any of the state it finds.
    ASSERT_EQ(
        batch(o, "grow 14\ncut-tool\npress 300 300\nsystem royat\nexercise " + f.name + "\n" + ende)
            .status,
        0);
    gleich("after another vine");
    // Nothing of the exercise's making is a step the learner takes back.
    ASSERT_EQ(batch(o, "exercise " + f.name + "\nhistory-back 3\n" + ende).status, 0);
    gleich("after history-back");
    // Nor is the last cut of its making one that "  retour  " takes back.
    ASSERT_EQ(batch(o, "exercise " + f.name + "\nundo\n" + ende).status, 0);
    gleich("after undo");
    // The learner's lesson holds the exercise: it replays to the learner's vine. The system
    // checked against is the driver's choice, which no lesson holds.
    ASSERT_EQ(batch(o, dateiLesen(o / "lecon.lecon") + "system " + f.kennung + "\n" + ende).status,
              0);
    gleich("the lesson replayed");
    fs::remove_all(o);
}

// Each row gives the name, the system as reported, the system as a command, and the year. reprise
// stands a year later than the other grown vines. The hyphens in the names are why alsName is
// needed here.
INSTANTIATE_TEST_SUITE_P(
    shipped, uebungen,
    ::testing::Values(uebungFall{"formation-1", "Guyot simple", "guyot-simple", 1},
                      uebungFall{"formation-2", "Guyot simple", "guyot-simple", 2},
                      uebungFall{"guyot-simple", "Guyot simple", "guyot-simple", 4},
                      uebungFall{"guyot-double", "Guyot double", "guyot-double", 4},
                      uebungFall{"royat", "cordon de Royat", "royat", 4},
                      uebungFall{"gobelet", "gobelet", "gobelet", 4},
                      uebungFall{"reprise", "Guyot simple", "guyot-simple", 5}),
    [](const ::testing::TestParamInfo<uebungFall>& fall) { return alsName(fall.param.name); });

// The window's size stays; the exercise is laid out for it as a resize would, the whole vine in
// view.
TEST(uebungsStart, keepsTheClientSizeOfTheProgram)
{
    const fs::path o = ordnerFuer("groesse");
    // One run has the size from its start, the other gets it by a resize and a fit after the
    // exercise is open. The saved files compare the view, the traces what is drawn with it.
    ASSERT_EQ(batch(o, "exercise gobelet\nsave a.kav\ntrace a.trace\n", "--client 900x600").status,
              0);
    ASSERT_EQ(batch(o, "exercise gobelet\nresize 900 600\nfit\nsave b.kav\ntrace b.trace\n").status,
              0);
    EXPECT_TRUE(dateiLesen(o / "a.kav") == dateiLesen(o / "b.kav"));
    EXPECT_TRUE(dateiLesen(o / "a.trace") == dateiLesen(o / "b.trace"));
    fs::remove_all(o);
}

// ---- The exercise file.

TEST(uebungsDatei, isReadBackAsItWasWritten)
{
    // Filled with values that a careless writer would lose: an accent and a comma in the title, a
    // statement of two lines, a lesson of several lines and a rank, which a file may also lack.
    uebung u;
    u.name = "essai";
    u.titel = "Un titre, accentué";
    u.aufgabe = "Première ligne.\nDeuxième ligne.";
    u.system = &regelFuer(erziehung::royat);
    u.lektion = "start 697 466\npaint\ngrow 9\n";
    u.rang = 12;
    const uebungGelesen g = uebungLesen(uebungText(u), "essai");
    ASSERT_EQ(g.fehler, "");
    EXPECT_EQ(g.u.name, "essai");
    EXPECT_EQ(g.u.titel, u.titel);
    EXPECT_EQ(g.u.aufgabe, u.aufgabe);
    // A comparison of addresses: the file names the system by a word, and the reader must come
    // back to the same rule object.
    EXPECT_EQ(g.u.system, u.system);
    EXPECT_EQ(g.u.lektion, u.lektion);
    EXPECT_EQ(g.u.rang, 12);
}

namespace {

// One faulty file, the line the reader must name, and a part of its message. Only a part, so the
// wording around it may change.
struct dateiFall {
    std::string was;
    std::string text;
    // Counted from 1. When something is missing, it is the line on which that is noticed, which
    // can be one past the last line.
    long long zeile;
    std::string fehler;
};

void PrintTo(const dateiFall& f, std::ostream* aus)
{
    *aus << f.was;
}

class uebungsDateiFehler : public ::testing::TestWithParam<dateiFall> {};

} // namespace

TEST_P(uebungsDateiFehler, namesTheLineAndWhy)
{
    const dateiFall& f = GetParam();
    const uebungGelesen g = uebungLesen(f.text, "x");
    // The line is checked exactly, the message only for the words that tell this fault from the
    // others.
    EXPECT_EQ(g.fehlerZeile, f.zeile);
    EXPECT_NE(g.fehler.find(f.fehler), std::string::npos) << g.fehler;
}

INSTANTIATE_TEST_SUITE_P(
    reader, uebungsDateiFehler,
    ::testing::Values(
        dateiFall{"a lesson", "start 697 466\n", 1, "ce n'est pas un exercice"},
        dateiFall{"empty", "", 1, "ce n'est pas un exercice"},
        dateiFall{"no title", "exercice\nsysteme royat\nlecon\nstart 1 1\n", 3, "pas de titre"},
        dateiFall{"empty title", "exercice\ntitre\n", 2, "le titre est vide"},
        dateiFall{"no system", "exercice\ntitre T\nlecon\n", 3, "système de conduite"},
        dateiFall{"unknown system", "exercice\ntitre T\nsysteme lyre\n", 3, "« lyre »"},
        dateiFall{"unknown line", "exercice\ntitre T\nauteur moi\n", 3, "« auteur »"},
        dateiFall{"control character", "exercice\ntitre T\x1b[2J\n", 2, "caractère de contrôle"},
        dateiFall{"no lesson", "exercice\ntitre T\nsysteme royat\n", 4, "pas de leçon"},
        dateiFall{"rank not a number", "exercice\ntitre T\nrang premier\n", 3, "« premier »"},
        dateiFall{"rank zero", "exercice\ntitre T\nrang 0\n", 3, "de 1 à 999"},
        dateiFall{"rank too big", "exercice\ntitre T\nrang 1000\n", 3, "de 1 à 999"},
        dateiFall{"rank with a sign", "exercice\ntitre T\nrang +2\n", 3, "« +2 »"}),
    [](const ::testing::TestParamInfo<dateiFall>& fall) { return alsName(fall.param.was); });

TEST(uebungsDatei, takesWindowsLineEndsAndAByteOrderMark)
{
    // The text begins with the UTF-8 byte order mark and a comment line, and the word "exercice"
    // must still be recognised after both.
    const uebungGelesen g =
        uebungLesen("\xEF\xBB\xBF# Exercice\r\nexercice\r\ntitre T\r\nsysteme gobelet\r\nenonce "
                    "A\r\nlecon\r\nstart 697 466\r\n",
                    "x");
    ASSERT_EQ(g.fehler, "");
    EXPECT_EQ(g.u.titel, "T");
    EXPECT_EQ(g.u.aufgabe, "A");
    EXPECT_EQ(g.u.system, &regelFuer(erziehung::gobelet));
    // The header's values lose their carriage return, while the lesson is kept as it stands, line
    // ends included. It is a script of its own and is read later by the lesson's reader.
    EXPECT_EQ(g.u.lektion, "start 697 466\r\n");
}

// The build makes the exercises this way; a source that ends outside winter is no exercise.
TEST(uebungMachen, refusesASourceThatDoesNotEndInWinterAndAScriptError)
{
    const fs::path o = ordnerFuer("machen");
    // A new vine passes three months each of spring, summer and autumn before its first winter. So
    // grow 3 ends too early, and the grow 9 of the good source further down ends in winter.
    dateiSchreiben(o / "ete.exercice.in", "exercice\ntitre T\nsysteme royat\nlecon\ngrow 3\n");
    lauf l = batch(o, "", "--make-exercise ete.exercice.in ete.exercice");
    // Two kinds of refusal have their own codes: 1 for a source that is sound but can't be used, 2
    // for a script with an error in it.
    EXPECT_EQ(l.status, 1);
    EXPECT_NE(l.meldungen.find("does not end in winter"), std::string::npos) << l.meldungen;
    // Checked as well as the code, because a half-made exercise would otherwise turn up in the
    // list of its folder.
    EXPECT_FALSE(fs::exists(o / "ete.exercice"));

    dateiSchreiben(o / "faux.exercice.in", "exercice\ntitre T\nsysteme royat\nlecon\npousse\n");
    l = batch(o, "", "--make-exercise faux.exercice.in faux.exercice");
    EXPECT_EQ(l.status, 2);
    EXPECT_NE(l.meldungen.find("unknown command \"pousse\""), std::string::npos) << l.meldungen;

    // A good one is an exercise that a folder of exercises offers.
    dateiSchreiben(o / "hiver.exercice.in",
                   "exercice\ntitre Hiver\nsysteme royat\nenonce Taillez.\nlecon\ngrow 9\n");
    // The target's folder does not exist yet, and the command does not make it. The same call
    // succeeds once the folder is there.
    l = batch(o, "", "--make-exercise hiver.exercice.in exercices/hiver.exercice");
    EXPECT_EQ(l.status, 1) << "no folder yet";
    fs::create_directory(o / "exercices");
    l = batch(o, "", "--make-exercise hiver.exercice.in exercices/hiver.exercice");
    ASSERT_EQ(l.status, 0) << l.meldungen;
    const std::vector<uebung> liste = uebungenImOrdner((o / "exercices").string());
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].name, "hiver");
    EXPECT_EQ(liste[0].aufgabe, "Taillez.");
    // The lesson is only searched for its command, not compared as a whole, so other lines written
    // around it don't matter.
    EXPECT_EQ(liste[0].lektion.find("grow 9\n") != std::string::npos, true) << liste[0].lektion;
    // The working directory's folder comes first, as with the other data files.
    l = batch(o, "exercise hiver\nreport r.txt\n");
    ASSERT_EQ(l.status, 0) << l.meldungen;
    EXPECT_EQ(zeilenMit(dateiLesen(o / "r.txt"), "systeme: "),
              std::vector<std::string>{"cordon de Royat"});
    fs::remove_all(o);
}

// ---- Two prunings compared.

namespace {

// Two learners' scripts for one comparison and the differences expected between them, in the order
// of the output.
struct paarFall {
    std::string was;
    std::string erste;  // exercise NAME, then the learner's commands
    std::string zweite; // the same for the other learner
    // Only the pruning's differences. Those of budding and harvest are worked out in the test from
    // the numbers in the two reports, so they need no entry here.
    std::vector<std::string> unterschiede;
};

void PrintTo(const paarFall& f, std::ostream* aus)
{
    *aus << f.was;
}

class vergleichPaare : public ::testing::TestWithParam<paarFall> {};

// The pruning of the exercise guyot-simple as its proposal makes it: the old wood removed, the
// spur C1 at node 4 (2 eyes), the cane B1 at node 14 (8 eyes).
const std::string gut = "exercise guyot-simple\napply-pruning c:s.0.5:1 c:s.0.4.1:4 c:s.0.4.0:14\n";

} // namespace

TEST_P(vergleichPaare, saysEachDifferenceOnItsLine)
{
    const paarFall& f = GetParam();
    const fs::path o = ordnerFuer("paar");
    // Each lesson comes from a program of its own, so the two learners share no history and no
    // random sequence.
    ASSERT_EQ(batch(o, f.erste + "lesson-save a.lecon\n").status, 0);
    ASSERT_EQ(batch(o, f.zweite + "lesson-save b.lecon\n").status, 0);
    const std::string zweite = "b.lecon";
    const lauf l = batch(o, "compare a.lecon " + zweite + " vergleich.txt\n");
    ASSERT_EQ(l.status, 0) << l.meldungen;
    const std::string text = dateiLesen(o / "vergleich.txt");
    // The pruning's differences as the table gives them; those of the look ahead must say what
    // the two reports found.
    std::vector<std::string> schnitt;
    std::vector<std::string> vorschau;
    // Sorts the lines by their first word: budding and harvest go to vorschau, the rest to
    // schnitt. The conditional yields the vector itself and not a copy, so push_back reaches the
    // right one.
    for (const std::string& u : zeilenMit(text, "difference: "))
        (u.rfind("débourrement", 0) == 0 || u.rfind("vendange", 0) == 0 ? vorschau : schnitt)
            .push_back(u);
    EXPECT_EQ(schnitt, f.unterschiede) << text;
    std::vector<std::string> erwartet;
    // Builds the line that the two reports call for. With 12 shoots in the first and 15 in the
    // second it is "débourrement : 3 pousses de plus (15 au lieu de 12)"; with 12 and 11 it is "1
    // pousse de moins". Equal numbers call for no line.
    const auto folge = [&](const std::string& feld, const std::string& was, const std::string& eins,
                           const std::string& viele) {
        const std::vector<std::string> werte = zeilenMit(text, feld + ": ");
        // A fatal failure here leaves only the lambda, not the test, but it keeps the two elements
        // below from being read when they are not there.
        ASSERT_EQ(werte.size(), 2u) << feld;
        const long long a = std::stoll(werte[0]);
        const long long b = std::stoll(werte[1]);
        if (a == b)
            return;
        const long long d = b > a ? b - a : a - b;
        erwartet.push_back(was + " : " + std::to_string(d) + " " + (d == 1 ? eins : viele) +
                           (b > a ? " de plus (" : " de moins (") + werte[1] + " au lieu de " +
                           werte[0] + ")");
    };
    // Budding before harvest, as the vectors are compared in order.
    folge("austrieb", "débourrement", "pousse", "pousses");
    folge("ernte_trauben", "vendange", "grappe", "grappes");
    EXPECT_EQ(vorschau, erwartet);
    // The total counts both kinds together and is 0 for the same pruning twice.
    EXPECT_EQ(zeilenMit(text, "differences: "),
              std::vector<std::string>{std::to_string(schnitt.size() + vorschau.size())});
    // Both reports, each under the name of its file.
    EXPECT_EQ(zeilenMit(text, "premiere: "), std::vector<std::string>{"a.lecon"});
    EXPECT_EQ(zeilenMit(text, "seconde: "), std::vector<std::string>{zweite});
    // One line for each of the two reports in the file. Two of them show that neither report was
    // left out.
    EXPECT_EQ(zeilenMit(text, "annee: ").size(), 2u);
    EXPECT_EQ(zeilenMit(text, "ernte_trauben: ").size(), 2u);
    fs::remove_all(o);
}

// The first vine is the measure, and each line tells how the second departs from it; swapping the
// two turns "manquant" into "en plus". The good pruning has 2 + 8 = 10 eyes. Without the spur 8
// are left. A cane cut at node 12 instead of 14 has 7 eyes, which makes 9; a spur cut at node 6
// instead of 4 has 3, which makes 11. The last row compares two winters: 32 - 3 = 29.
INSTANTIATE_TEST_SUITE_P(
    pairs, vergleichPaare,
    ::testing::Values(
        paarFall{"the same pruning", gut, gut, {}},
        paarFall{"a spur missing",
                 gut,
                 "exercise guyot-simple\napply-pruning c:s.0.5:1 c:s.0.4.1:1 c:s.0.4.0:14\n",
                 {"courson manquant : C1, courson de droite (2 yeux)",
                  "charge : 2 yeux de moins (8 au lieu de 10)"}},
        paarFall{"a spur more",
                 "exercise guyot-simple\napply-pruning c:s.0.5:1 c:s.0.4.1:1 c:s.0.4.0:14\n",
                 gut,
                 {"courson en plus : C1, courson de droite (2 yeux)",
                  "charge : 2 yeux de plus (10 au lieu de 8)"}},
        paarFall{"a shorter cane",
                 gut,
                 "exercise guyot-simple\napply-pruning c:s.0.5:1 c:s.0.4.1:4 c:s.0.4.0:12\n",
                 {"1 œil de moins sur la baguette B1 (7 au lieu de 8)",
                  "charge : 1 œil de moins (9 au lieu de 10)"}},
        paarFall{"a longer spur",
                 gut,
                 "exercise guyot-simple\napply-pruning c:s.0.5:1 c:s.0.4.1:6 c:s.0.4.0:14\n",
                 {"1 œil de plus sur le courson C1 (3 au lieu de 2)",
                  "charge : 1 œil de plus (11 au lieu de 10)"}},
        // The cane is still to be bent: both are found wanting.
        paarFall{"not pruned",
                 gut,
                 "exercise guyot-simple\n",
                 {"la seconde vigne n'a pas été taillée",
                  "charge : 150 yeux de plus (160 au lieu de 10)"}},
        paarFall{"the young stock",
                 "exercise formation-1\napply-pruning c:s:4\n",
                 "exercise formation-1\n",
                 // Unpruned, its top has grown past the first wire.
                 {"1 œil de plus sur le jeune cep (3 au lieu de 2)",
                  "le jeune cep : dressée, traverse le 1er fil au lieu de dressée sous le 1er fil",
                  "charge : 1 œil de plus (3 au lieu de 2)",
                  "contrôle : non conforme au lieu de conforme"}},
        paarFall{"another winter",
                 "exercise formation-1\n",
                 "exercise formation-2\n",
                 {"pas au même moment : année 2, janvier au lieu de année 1, janvier",
                  "la seconde vigne n'a pas été taillée",
                  "charge : 29 yeux de plus (32 au lieu de 3)"}}),
    [](const ::testing::TestParamInfo<paarFall>& fall) { return alsName(fall.param.was); });

// A vine file holds no random sequence: the lesson's own vine, opened from its file, has the
// same pieces but may have another future, and the comparison says only that.
TEST(vergleich, aLessonAndItsVineFileDifferOnlyInTheirFuture)
{
    const fs::path o = ordnerFuer("datei");
    // Lesson and vine file come from the same run, so any difference found is one between the two
    // kinds of file.
    ASSERT_EQ(batch(o, gut + "lesson-save a.lecon\nsave a.kav\n").status, 0);
    ASSERT_EQ(batch(o, "compare a.lecon a.kav v.txt\n").status, 0);
    const std::string text = dateiLesen(o / "v.txt");
    EXPECT_EQ(zeilenMit(text, "seconde: "), std::vector<std::string>{"a.kav"});
    // Two pieces in each of the two reports, the cane and the spur.
    EXPECT_EQ(zeilenMit(text, "piece: ").size(), 4u) << text;
    // The loop also passes when there is no difference at all, since two random sequences can lead
    // to the same numbers.
    for (const std::string& u : zeilenMit(text, "difference: "))
        EXPECT_TRUE(u.rfind("débourrement : ", 0) == 0 || u.rfind("vendange : ", 0) == 0) << u;
    fs::remove_all(o);
}

TEST(vergleich, aMissingFileIsSaidAndWritesNothing)
{
    const fs::path o = ordnerFuer("fehlt");
    ASSERT_EQ(batch(o, gut + "lesson-save a.lecon\n").status, 0);
    // Nothing in this folder bears the name nichts.kav. The first file is sound, so the refusal
    // concerns the second alone.
    const lauf l = batch(o, "compare a.lecon nichts.kav v.txt\n");
    EXPECT_EQ(l.status, 1);
    EXPECT_NE(l.meldungen.find("nichts.kav"), std::string::npos) << l.meldungen;
    // The output must not be begun before both files have been read.
    EXPECT_FALSE(fs::exists(o / "v.txt"));
    fs::remove_all(o);
}

// ---- Lessons a teacher annotates.

namespace {

// Reads a lesson and gathers its commands into steps, which are what the player shows. A reading
// error is reported but does not end the test, so callers check the number of steps before they
// index into them.
std::vector<lektionsSchritt> schritteVon(const std::string& text)
{
    std::istringstream ein(text);
    const lektionGelesen l = lektionLesen(ein);
    EXPECT_EQ(l.fehler, "");
    return lektionsSchritte(l.befehle);
}

} // namespace

TEST(lektionsNotizen, belongToTheStepBeforeThemAndChangeNothingOfTheVine)
{
    const fs::path o = ordnerFuer("notizen");
    // Six commands make four steps: the start with its first paint, two months, and the cut with
    // the choice of its tool. Both texts hold these commands, and the second adds only notes.
    const std::string ohne = "start 697 466\npaint\ngrow\ngrow\ncut-tool\npress 385 420\n";
    const std::string mit = "start 697 466\npaint\nstep-comment Avant de commencer.\ngrow\n"
                            "step-name La première pousse\nstep-question Combien de feuilles ?\n"
                            "grow\ncut-tool\npress 385 420\nstep-comment  Une coupe,  ici.\n";
    const std::vector<lektionsSchritt> s = schritteVon(mit);
    // Fatal, because the lines below index the steps. The five notes in the text have added none.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].kommentar, "Avant de commencer.");
    EXPECT_EQ(s[1].name, "La première pousse");
    EXPECT_EQ(s[1].frage, "Combien de feuilles ?");
    EXPECT_EQ(s[2].name, "");
    // The blanks before the text are dropped, and the double blank inside it is kept.
    EXPECT_EQ(s[3].kommentar, "Une coupe,  ici.");
    // The same steps as without the notes, ending where the commands do.
    const std::vector<lektionsSchritt> t = schritteVon(ohne);
    ASSERT_EQ(t.size(), s.size());
    for (std::size_t k = 0; k < s.size(); ++k)
        EXPECT_EQ(s[k].text, t[k].text) << k;

    // Replayed, the vine is the vine without them; the session keeps them for its own lesson.
    ASSERT_EQ(batch(o, ohne + "save a.kav\n").status, 0);
    ASSERT_EQ(batch(o, mit + "save b.kav\nlesson-save b.lecon\n").status, 0);
    EXPECT_TRUE(dateiLesen(o / "a.kav") == dateiLesen(o / "b.kav"));
    const std::string lektion = dateiLesen(o / "b.lecon");
    // Each piece spans a line break or ends with one, so it checks the place as well as the words:
    // the first comment must stand directly before the command after it, and name and question
    // must follow one another.
    for (const char* zeile : {"step-comment Avant de commencer.\ngrow\n",
                              "step-name La première pousse\nstep-question Combien de feuilles ?\n",
                              "step-comment Une coupe,  ici.\n"})
        EXPECT_NE(lektion.find(zeile), std::string::npos) << zeile << "\n" << lektion;
    // A lesson of before the notes replays as ever (the lessons under tests/ do too).
    ASSERT_EQ(batch(o, ohne + "save c.kav\n").status, 0);
    EXPECT_TRUE(dateiLesen(o / "a.kav") == dateiLesen(o / "c.kav"));
    fs::remove_all(o);
}

TEST(lektionsNotizen, aNoteNeedsItsText)
{
    std::istringstream ein("start 697 466\nstep-name\n");
    const lektionGelesen l = lektionLesen(ein);
    // The fault is named at the note's own line, and the message gives the form the command should
    // have.
    EXPECT_EQ(l.fehlerZeile, 2);
    EXPECT_NE(l.fehler.find("missing argument: step-name TEXT"), std::string::npos) << l.fehler;
}

namespace {

// A lesson and the steps that remain when the player shows only the important ones.
struct filterFall {
    std::string was;
    std::string lektion;
    std::vector<std::string> bleiben; // the texts of the steps shown, the start left out
};

void PrintTo(const filterFall& f, std::ostream* aus)
{
    *aus << f.was;
}

class lektionsFilter : public ::testing::TestWithParam<filterFall> {};

// One command per line, n times over, so that each is a step of its own. With n at 0 the result is
// empty.
std::string wiederholt(const std::string& zeile, int n)
{
    std::string t;
    for (int k = 0; k < n; ++k)
        t += zeile;
    return t;
}

} // namespace

TEST_P(lektionsFilter, leavesOutUndoneBranchesAndRepeatedMoves)
{
    const filterFall& f = GetParam();
    const std::vector<lektionsSchritt> s = schritteVon(f.lektion);
    std::vector<std::string> texte;
    // The filter returns positions in the unfiltered list, not steps, so the texts are taken from
    // s. Position 0 is the start, which the tables leave out.
    for (const std::size_t k : lektionsSchritteGefiltert(s))
        if (k > 0)
            texte.push_back(s[k].text);
    EXPECT_EQ(texte, f.bleiben);
}

// Nine months undone and redone are 27 steps. The months stay because they were brought back, and
// each run of equal moves shrinks to one: 9 + 1 + 1 = 11. In the abandoned branch, two of three
// months and one of the two "annuler" go, so three of six steps remain. A step that was given a
// name stays even though it was undone, which makes four in the last case.
INSTANTIATE_TEST_SUITE_P(
    player, lektionsFilter,
    ::testing::Values(
        filterFall{"nothing to leave out",
                   "start 697 466\npaint\ngrow\ngrow\n",
                   {"pousse, printemps, année 1", "pousse, printemps, année 1"}},
        filterFall{"redone nine times",
                   "start 697 466\npaint\n" + wiederholt("grow\n", 9) +
                       wiederholt("history-back\n", 9) + wiederholt("history-forward\n", 9),
                   {"pousse, printemps, année 1", "pousse, printemps, année 1",
                    "pousse, printemps, année 1", "pousse, été, année 1", "pousse, été, année 1",
                    "pousse, été, année 1", "pousse, automne, année 1", "pousse, automne, année 1",
                    "pousse, automne, année 1", "annuler", "rétablir"}},
        filterFall{"a branch undone and left",
                   "start 697 466\npaint\ngrow\ngrow\ngrow\nhistory-back\nhistory-back\ngrow\n",
                   {"pousse, printemps, année 1", "annuler", "pousse, printemps, année 1"}},
        filterFall{"a named step stays",
                   "start 697 466\npaint\ngrow\ngrow\nstep-name Gardée\nhistory-back\ngrow\n",
                   {"pousse, printemps, année 1", "pousse, printemps, année 1", "annuler",
                    "pousse, printemps, année 1"}}),
    [](const ::testing::TestParamInfo<filterFall>& fall) { return alsName(fall.param.was); });
