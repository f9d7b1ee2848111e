// The window's class work: the menu "exercices", "enregistrer comme exercice…", the handout and
// "comparer…".

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <sstream>

#include "fensterHilfen.h"
#include "prozess.h"

#include "app/lektionsAufnahme.h"
#include "app/lektionsFormat.h"
#include "bilan/woerter.h"
#include "draw/protokollLeinwand.h"
#include "fenster/bilanAnsicht.h"
#include "fenster/klassenDialoge.h"
#include "fenster/tform1.h"
#include "fenster/verlaufFenster.h"
#include "klasse/uebung.h"
#include <QListWidget>

using namespace taille;
using namespace taille::fensterHilfen;

namespace {

// The window finds the exercises as it does when installed: beside the programs.
const QString programmOrdner = QStringLiteral(TAILLE_PROGRAMM_ORDNER);

// Stands in for TForm1 with its dialogs answered from public fields. A test sets the fields first,
// then clicks or triggers as a user would, and the window's own code runs up to the overridden
// hook. The counters record how often a hook was reached, so a test can tell an unasked question
// from an answered one.
class klassenFenster : public TForm1 {
public:
    QString schueler = QStringLiteral("Camille Martin");
    QString ficheDatei;
    uebung angaben;
    // False plays the cancelled details dialog: uebungAngaben then returns false without touching
    // the exercise, and no file is to appear.
    bool angabenGeben = true;
    // One path for both directions: the save hook and the open hook return it, so a test that
    // saves and then opens in the same window has to change it in between.
    QString uebungDatei;
    QStringList vergleich;
    // Counts the calls of aufgabeZeigen. The base method still runs, so the statement window is
    // really shown as well.
    int aufgaben = 0;
    int fragen = 0;
    bool lektionMit = false; // the answer to "Enregistrer aussi la leçon"
    // What lektionUngesichert said at the latest question. Each question overwrites it, so it is
    // read right after the click it belongs to.
    bool lektionAngeboten = false;
    // Left empty, it plays the cancelled file dialog of the lesson, and "Neu" must then leave the
    // vine as it is.
    QString lektionDatei;

protected:
    // Answers that the vine is not to be saved, so the action that raised the question goes on.
    // The lesson is a separate matter, passed back through lektionAuchSichern.
    antwort aenderungenFrage() override
    {
        ++fragen;
        lektionAngeboten = lektionUngesichert();
        // Both conditions are needed: lektionMit may stay set over several questions, and once the
        // lesson has been saved it must no longer ask for another save.
        lektionAuchSichern = lektionAngeboten && lektionMit;
        return antwort::nePasEnregistrer;
    }
    QString lektionZumSpeichern() override { return lektionDatei; }
    QString schuelerName(bool& ok) override
    {
        // The name dialog is never cancelled here; only the name it gives varies between tests.
        ok = true;
        return schueler;
    }
    // Copies just the three values the details dialog asks for. Name, rank and lesson of u stay as
    // the window filled them in.
    bool uebungAngaben(uebung& u) override
    {
        if (!angabenGeben)
            return false;
        u.titel = angaben.titel;
        u.aufgabe = angaben.aufgabe;
        u.system = angaben.system;
        return true;
    }
    QString uebungZumSpeichern() override { return uebungDatei; }
    QString uebungZumOeffnen() override { return uebungDatei; }
    QString ficheZiel() override { return ficheDatei; }
    QStringList vergleichDateien() override { return vergleich; }
    void aufgabeZeigen(const uebung& u) override
    {
        ++aufgaben;
        TForm1::aufgabeZeigen(u);
    }
};

// Made in the program's folder, so that it finds the exercises there.
std::unique_ptr<klassenFenster> fensterMitUebungen()
{
    // The current directory belongs to the whole process, so it is changed only while the
    // constructor runs and put back before the window is shown. Relative paths used later by a
    // test keep their meaning.
    const QString vorher = QDir::currentPath();
    QDir::setCurrent(programmOrdner);
    auto fenster = std::make_unique<klassenFenster>();
    QDir::setCurrent(vorher);
    fenster->show();
    // EXPECT and not ASSERT, since a fatal assertion can stand only in a function that returns
    // nothing. A window that is not exposed is reported, and the test goes on with it.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    QApplication::processEvents();
    return fenster;
}

// Runs the batch driver or one of the PDF tools and returns its standard output as text. A program
// that did not finish or ended with a code other than 0 marks the test failed and gives an empty
// string, so the caller needs no check of its own before it searches the text.
QString lauf(const QString& programm, const QStringList& argumente, const QByteArray& ein = {},
             const QString& ordner = {})
{
    const prozessErgebnis p = prozessLaufen(programm, argumente, ein, ordner);
    if (!p.beendet || p.code != 0) {
        ADD_FAILURE() << programm.toStdString() << ": " << p.fehler.toStdString();
        return {};
    }
    return QString::fromUtf8(p.aus);
}

// A file that cannot be opened gives the same empty array as an empty file. Where the difference
// matters, the tests ask QFile::exists first.
QByteArray dateiBytes(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first save of a state: its bytes depend on the vine, the wires, the view and the season.
QByteArray gespeichert(fensterZustand& z, const QTemporaryDir& ordner, const QString& name)
{
    const QString pfad = ordner.filePath(name);
    // speichern reports a failure as text, and an empty string means the file was written. Two
    // states saved through here can be compared byte for byte.
    EXPECT_EQ(z.speichern(pfad.toStdString()), "");
    return dateiBytes(pfad);
}

// The vine a year on, as a trace: the same future or not.
std::string jahrSpaeter(const fensterZustand& z)
{
    // The twelve months are grown on a clone, so the window's vine, its history and its random
    // sequence stay where they are. That is why a test can call this before and after an action
    // and compare the two results.
    auto kopie = z.klonen();
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(kopie->wachsenClick(), "");
    // This canvas writes down the drawing as text. Comparing the strings compares the whole
    // picture, and with it what the random sequence made of the year.
    protokollLeinwand protokoll;
    kopie->setzeLeinwand(&protokoll);
    kopie->bildZeichnen();
    // kopie is declared before protokoll and so is destroyed after it. The pointer is taken back
    // here so that the clone never holds a canvas that is gone.
    kopie->setzeLeinwand(nullptr);
    return protokoll.text;
}

// Three cuts, each a piece and the node it is cut at. They leave a spur of 2 eyes, cut at node 4,
// and a cane of 8 eyes, cut at node 14: the 10 eyes that the handout test looks for.
const char* const plan = "c:s.0.5:1 c:s.0.4.1:4 c:s.0.4.0:14";

// Prunes through the window's command entry instead of mouse presses, so the cuts don't depend on
// where the pieces are drawn. The field datei carries the plan's text here and not a file name.
void planMachen(TForm1& fenster)
{
    befehl b = befehlMit(befehlArt::schnitteAnwenden);
    b.datei = plan;
    EXPECT_EQ(fenster.tun(b), "");
}

} // namespace

// Starts an exercise from the menu after other work and checks everything that has to change with
// it: question, system, statement and history. The last proof is the saved vine, which must equal
// byte for byte what the batch driver makes of the same exercise.
TEST(Uebungen, theMenuOffersEveryExerciseAndStartsItAsTheBatchDriverDoes)
{
    QTemporaryDir ordner;
    auto fenster = fensterMitUebungen();
    // Fatal, because the menu entries and the trigger below exist only if the exercises were
    // found.
    ASSERT_EQ(fenster->uebungenDesProgramms().size(), 7u);
    auto* menue = teil<QMenu>(*fenster, "Klasse1");
    ASSERT_TRUE(menue);
    QStringList titel;
    for (const QAction* a : menue->actions())
        titel << a->text();
    // The number is the exercise's place in the teaching order, and the ampersand before it makes
    // it the entry's shortcut key. guyot-simple stands third of seven, reprise seventh.
    EXPECT_TRUE(titel.contains(QStringLiteral("&3 Guyot simple : une année de production")))
        << titel.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(titel.contains(QStringLiteral("&7 Reprendre une vigne abandonnée deux ans")));

    // Some work first: the exercise's vine does not depend on it.
    for (int i = 0; i < 5; ++i)
        teil<QPushButton>(*fenster, "wachsen")->click();
    // The system is moved by hand first, so that the combo box text checked below is what the
    // exercise put there.
    fenster->lehre()->systemWahl->setCurrentIndex(3);
    teil<QAction>(*fenster, "uebung_royat")->trigger();
    ASSERT_TRUE(fenster->uebungJetzt());
    EXPECT_EQ(fenster->uebungJetzt()->name, "royat");
    // The five months left changes that no file holds, so the question must come exactly once. The
    // answer given by klassenFenster lets the exercise replace the vine.
    EXPECT_EQ(fenster->fragen, 1) << "the grown vine was not saved";
    // Its making's last cut is not the learner's to take back.
    EXPECT_FALSE(teil<QPushButton>(*fenster, "rueck")->isEnabled());
    EXPECT_EQ(fenster->aufgaben, 1);
    EXPECT_EQ(fenster->lehre()->systemWahl->currentText(), QStringLiteral("cordon de Royat"));
    // The statement beside the window.
    auto* aufgabe = fenster->findChild<aufgabeFenster*>();
    ASSERT_TRUE(aufgabe);
    EXPECT_TRUE(aufgabe->isVisible());
    EXPECT_TRUE(teil<QLabel>(*aufgabe, "aufgabeText")->text().contains(QStringLiteral("coursons")));
    // Nothing of the exercise's making can be taken back, and nothing is to be saved.
    EXPECT_FALSE(teil<QAction>(*fenster, "annuler1")->isEnabled());
    // An exercise just opened counts as unchanged, so leaving it at once raises no question.
    EXPECT_FALSE(fenster->hatAenderungen());

    // Saved before "Neu" below replaces the vine. The bytes are kept in memory, and the driver's
    // file is compared with them.
    const QByteArray vigne = gespeichert(fenster->zustand(), ordner, QStringLiteral("f.kav"));
    // The saved bytes include the view, which depends on the window's size. The driver is
    // therefore started with the same size, written as width, x, height: 900x600 for a window of
    // 900 by 600.
    const QString groesse = QStringLiteral("%1x%2")
                                .arg(fenster->zustand().ansicht.fensterBreite)
                                .arg(fenster->zustand().ansicht.fensterHoehe);
    // The driver runs in ordner, so the relative name b.kav lands where the test reads it.
    lauf(QStringLiteral(TAILLE_BATCH), {QStringLiteral("--client"), groesse},
         "exercise royat\nsave b.kav\n", ordner.path());
    EXPECT_TRUE(vigne == dateiBytes(ordner.filePath(QStringLiteral("b.kav"))));

    // Another vine takes its place.
    teil<QPushButton>(*fenster, "Neu")->click();
    EXPECT_FALSE(fenster->uebungJetzt());
}

// Follows an exercise from the teacher's window through its file into a learner's window. The
// details must survive the file, and the learner's vine must agree with the teacher's both now and
// a year later.
TEST(Uebungen, aTeachersExerciseOpensToTheSameVineAndFutureInAnotherWindow)
{
    QTemporaryDir ordner;
    auto lehrer = fensterMitUebungen();
    teil<QAction>(*lehrer, "uebung_guyot-simple")->trigger();
    planMachen(*lehrer);
    // One press is one month. guyot-simple stands in January of year 4, so twelve presses lead to
    // January of year 5, again a winter in which the vine can be pruned.
    for (int i = 0; i < 12; ++i)
        teil<QPushButton>(*lehrer, "wachsen")->click();
    lehrer->angaben.titel = "Après une taille en Guyot";
    // Two lines, to show that a line break in the statement survives the file.
    lehrer->angaben.aufgabe = "Taillez la cinquième année.\nGardez une baguette.";
    // The exercise it began from is a Guyot simple. Another system is chosen here, so the checks
    // below show that the details decide and not the exercise the vine came from.
    lehrer->angaben.system = &regelFuer(erziehung::guyotDouble);
    lehrer->uebungDatei = ordner.filePath(QStringLiteral("cinq.exercice"));
    teil<QAction>(*lehrer, "uebungSpeichern1")->trigger();
    ASSERT_TRUE(QFile::exists(lehrer->uebungDatei)) << lehrer->letzteMeldungText().toStdString();

    // The reader takes the file's text and, beside it, the name the exercise goes by. An empty
    // fehler means that it was read in full.
    const uebungGelesen g = uebungLesen(dateiBytes(lehrer->uebungDatei).toStdString(), "cinq");
    ASSERT_EQ(g.fehler, "");
    EXPECT_EQ(g.u.titel, "Après une taille en Guyot");
    EXPECT_EQ(g.u.aufgabe, "Taillez la cinquième année.\nGardez une baguette.");
    // Addresses are compared: regelFuer hands out the same rule object for a system each time, so
    // an equal pointer means the same system.
    EXPECT_EQ(g.u.system, &regelFuer(erziehung::guyotDouble));

    auto schueler = fensterMitUebungen();
    // A different history first: another vine, another random sequence.
    for (int i = 0; i < 7; ++i)
        teil<QPushButton>(*schueler, "wachsen")->click();
    schueler->uebungDatei = lehrer->uebungDatei;
    teil<QAction>(*schueler, "uebungOeffnen1")->trigger();
    ASSERT_TRUE(schueler->uebungJetzt());
    EXPECT_EQ(schueler->lehre()->systemWahl->currentText(), QStringLiteral("Guyot double"));
    // The exercise opens with the whole vine in view; so does the teacher's after "ajuster".
    teil<QAction>(*lehrer, "ajuster1")->trigger();
    // Both comparisons are needed. The saved file holds the present vine but no random sequence,
    // so equal bytes alone would leave the future open; the trace a year on covers that.
    EXPECT_EQ(jahrSpaeter(schueler->zustand()), jahrSpaeter(lehrer->zustand()));
    EXPECT_TRUE(gespeichert(schueler->zustand(), ordner, QStringLiteral("s.kav")) ==
                gespeichert(lehrer->zustand(), ordner, QStringLiteral("l.kav")));

    // Cancelled, nothing is written.
    lehrer->angabenGeben = false;
    // A new name, so that a file found under it could only come from the cancelled save.
    lehrer->uebungDatei = ordner.filePath(QStringLiteral("nein.exercice"));
    teil<QAction>(*lehrer, "uebungSpeichern1")->trigger();
    EXPECT_FALSE(QFile::exists(lehrer->uebungDatei));
}

TEST(Uebungen, aFileThatIsNoExerciseIsSaidAndChangesNothing)
{
    QTemporaryDir ordner;
    auto fenster = fensterMitUebungen();
    for (int i = 0; i < 3; ++i)
        teil<QPushButton>(*fenster, "wachsen")->click();
    // The year is grown on a clone, so taking this reference does not move the window's vine
    // before the failed opening.
    const std::string vorher = jahrSpaeter(fenster->zustand());
    fenster->uebungDatei = ordner.filePath(QStringLiteral("faux.exercice"));
    QFile datei(fenster->uebungDatei);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    // Everything but the system is well formed, so the message has just one thing to name: lyre,
    // which is not a system the reader knows.
    datei.write("exercice\ntitre T\nsysteme lyre\nlecon\nstart 697 466\n");
    // Closed before the window opens it, because QFile buffers its writes and the text might not
    // be on the disk yet.
    datei.close();
    QString gesagt;
    // Arranged before the trigger, since the box has to be answered while it is open. When the
    // trigger returns, gesagt already holds the text.
    beiDialog<QMessageBox>([&gesagt](QMessageBox* box) {
        gesagt = box->text();
        box->accept();
    });
    teil<QAction>(*fenster, "uebungOeffnen1")->trigger();
    EXPECT_TRUE(gesagt.contains(QStringLiteral("« lyre »"))) << gesagt.toStdString();
    EXPECT_FALSE(fenster->uebungJetzt());
    EXPECT_EQ(jahrSpaeter(fenster->zustand()), vorher);
}

// A file handed to the program, as the file manager or a drop hands it, opens by its kind as
// its own menu opens it, after the question about the grown vine.
TEST(Uebungen, aDroppedExerciseLessonOrVineOpensAsItsMenuOpensIt)
{
    QTemporaryDir ordner;
    const QString uebungsDatei = programmOrdner + QStringLiteral("/exercices/royat.exercice");
    const QString lektion = ordner.filePath(QStringLiteral("a.lecon"));
    const QString vigne = ordner.filePath(QStringLiteral("a.kav"));
    // One run writes both the vine and the lesson that leads to it. The lesson played to its end
    // and the vine file must therefore show the same vine, which is compared further down.
    lauf(QStringLiteral(TAILLE_BATCH), {},
         "grow 14\nsave " + vigne.toUtf8() + "\nlesson-save " + lektion.toUtf8() + "\n");

    // The reference: the same exercise opened through its menu entry in a window of its own.
    auto ausMenue = fensterMitUebungen();
    teil<QAction>(*ausMenue, "uebung_royat")->trigger();
    ASSERT_TRUE(ausMenue->uebungJetzt());

    // Sends the two events of a drag that ends in the window. The file is a local URL, the form in
    // which a file manager hands it over. daten is declared first because both events only point
    // to it.
    const auto fallenLassen = [](klassenFenster& f, const QString& pfad) {
        QMimeData daten;
        daten.setUrls({QUrl::fromLocalFile(pfad)});
        QDragEnterEvent hinein(QPoint(300, 300), Qt::CopyAction, &daten, Qt::LeftButton,
                               Qt::NoModifier);
        QApplication::sendEvent(&f, &hinein);
        EXPECT_TRUE(hinein.isAccepted()) << pfad.toStdString();
        QDropEvent fallen(QPointF(300, 300), Qt::CopyAction, &daten, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&f, &fallen);
        QApplication::processEvents();
    };
    auto fenster = fensterMitUebungen();
    for (int i = 0; i < 3; ++i)
        teil<QPushButton>(*fenster, "wachsen")->click();
    fallenLassen(*fenster, uebungsDatei);
    EXPECT_EQ(fenster->fragen, 1) << "the grown vine was not asked about";
    ASSERT_TRUE(fenster->uebungJetzt());
    EXPECT_EQ(fenster->uebungJetzt()->name, "royat");
    // The dropped exercise has the same future as the one from the menu, although this window grew
    // three months before and its random sequence had moved on.
    EXPECT_EQ(jahrSpaeter(fenster->zustand()), jahrSpaeter(ausMenue->zustand()));

    fallenLassen(*fenster, lektion);
    ASSERT_TRUE(fenster->spieler());
    EXPECT_FALSE(fenster->uebungJetzt());
    // A lesson that was just opened need not stand at its end. It is played to the last step
    // before month and branches are read for the comparison with the file.
    fenster->spieler()->gehe(fenster->spieler()->schrittAnzahl());
    const int monat = fenster->zustand().rebe.monat;
    const int zweige = fenster->zustand().rebe.stock->zweigAnzahl();

    // The vine the same script saved: the lesson's vine again, from its file.
    fallenLassen(*fenster, vigne);
    EXPECT_TRUE(fenster->letzteMeldungText().contains(QStringLiteral("Vigne ouverte : « a.kav »")))
        << fenster->letzteMeldungText().toStdString();
    EXPECT_EQ(fenster->zustand().rebe.monat, monat);
    EXPECT_EQ(fenster->zustand().rebe.stock->zweigAnzahl(), zweige);
    // Guards the comparison above: with a single branch, the counts could agree without the vine
    // having been loaded.
    EXPECT_GT(zweige, 1);

    // Two files at once, or none from the disk, are not taken.
    QMimeData zwei;
    zwei.setUrls({QUrl::fromLocalFile(vigne), QUrl::fromLocalFile(lektion)});
    QDragEnterEvent beide(QPoint(300, 300), Qt::CopyAction, &zwei, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fenster.get(), &beide);
    // The refusal comes when the drag enters, so no drop is sent. Which of two files should
    // replace the vine would be open.
    EXPECT_FALSE(beide.isAccepted());
    QMimeData fern;
    fern.setUrls({QUrl(QStringLiteral("https://example.org/a.kav"))});
    QDragEnterEvent weit(QPoint(300, 300), Qt::CopyAction, &fern, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fenster.get(), &weit);
    EXPECT_FALSE(weit.isAccepted());
}

// The handout: its texts read back with pdftotext, its first page drawn by pdftoppm.
TEST(Fiche, holdsTitleNameDateMarksReportFindingsAndTheVineAYearAhead)
{
    QTemporaryDir ordner;
    auto fenster = fensterMitUebungen();
    teil<QAction>(*fenster, "uebung_guyot-simple")->trigger();
    // Pruned first, so that the sheet has a cane and a spur to mark, B1 and C1, and findings to
    // report.
    planMachen(*fenster);
    fenster->ficheDatei = ordner.filePath(QStringLiteral("fiche.pdf"));
    teil<QAction>(*fenster, "fiche1")->trigger();
    ASSERT_TRUE(QFile::exists(fenster->ficheDatei)) << fenster->letzteMeldungText().toStdString();

    // The dash makes pdftotext write to standard output, which lauf returns.
    const QString text =
        lauf(QStringLiteral("pdftotext"), {fenster->ficheDatei, QStringLiteral("-")});
    const QString datum = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // These pieces follow from the exercise and the plan: 2 eyes on the spur and 8 on the cane
    // make the load of 10, and a year after January of year 4 is January of year 5.
    for (const QString& teilText :
         {QStringLiteral("Guyot simple : une année de production"),
          QStringLiteral("Élève : Camille Martin"), QStringLiteral("Date : ") + datum,
          QStringLiteral("B1"), QStringLiteral("C1"),
          QStringLiteral("Contrôle de la taille (Guyot simple)"),
          QStringLiteral("1 baguette pour un Guyot simple"), QStringLiteral("Charge : 10 yeux"),
          QStringLiteral("À la prochaine vendange"), QStringLiteral("Dans un an"),
          QStringLiteral("janvier, année 5")})
        EXPECT_TRUE(text.contains(teilText)) << teilText.toStdString() << "\n"
                                             << text.toStdString();
    const QString info = lauf(QStringLiteral("pdfinfo"), {fenster->ficheDatei});
    const QRegularExpressionMatch seiten =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Fatal, because captured(1) means something only after a match. The sheet may take one page
    // or two.
    ASSERT_TRUE(seiten.hasMatch()) << info.toStdString();
    EXPECT_GE(seiten.captured(1).toInt(), 1);
    EXPECT_LE(seiten.captured(1).toInt(), 2);

    // The marks are drawn in the picture in the colours of the check.
    const QString bild = ordner.filePath(QStringLiteral("seite"));
    // pdftoppm adds .png to the name itself, and -singlefile keeps it from adding a page number.
    // So bild is given without an ending and read back with one.
    lauf(QStringLiteral("pdftoppm"),
         {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), QStringLiteral("-f"),
          QStringLiteral("1"), QStringLiteral("-singlefile"), fenster->ficheDatei, bild});
    const QImage seite(bild + QStringLiteral(".png"));
    ASSERT_FALSE(seite.isNull());
    // Counts clearly coloured pixels. A stroke's edge blended with white has its other channels
    // raised and is left out: (200, 60, 60) counts as red, (200, 100, 100) does not. No pixel can
    // count twice, since green needs red below 90 and red needs it above 170.
    long long gruen = 0;
    long long rot = 0;
    for (int j = 0; j < seite.height(); ++j)
        for (int i = 0; i < seite.width(); ++i) {
            const QColor c = seite.pixelColor(i, j);
            if (c.green() > 110 && c.red() < 90 && c.blue() < 90)
                ++gruen;
            if (c.red() > 170 && c.green() < 80 && c.blue() < 80)
                ++rot;
        }
    EXPECT_GT(gruen, 20);
    EXPECT_GT(rot, 20);

    // Printed, it is the same handout.
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    const QString druck = ordner.filePath(QStringLiteral("druck.pdf"));
    drucker.setOutputFileName(druck);
    EXPECT_EQ(fenster->ficheSchreiben(&drucker, {}, QStringLiteral("Camille Martin")), "");
    const QString gedruckt = lauf(QStringLiteral("pdftotext"), {druck, QStringLiteral("-")});
    EXPECT_TRUE(gedruckt.contains(QStringLiteral("Élève : Camille Martin")));
    EXPECT_TRUE(gedruckt.contains(QStringLiteral("Contrôle de la taille")));
}

TEST(Fiche, ofAVineWithoutExerciseHasAPlainTitleAndNoCheckOutsideWinter)
{
    QTemporaryDir ordner;
    // A new vine is used as it stands. It starts outside winter, so the sheet says that the
    // pruning is not checked and leaves the report's heading out.
    auto fenster = fensterMitUebungen();
    fenster->ficheDatei = ordner.filePath(QStringLiteral("ete.pdf"));
    fenster->schueler = QStringLiteral("Lou");
    teil<QAction>(*fenster, "fiche1")->trigger();
    const QString text =
        lauf(QStringLiteral("pdftotext"), {fenster->ficheDatei, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Taille de la vigne"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Élève : Lou")));
    EXPECT_TRUE(text.contains(QStringLiteral("la taille n'est pas contrôlée")));
    EXPECT_FALSE(text.contains(QStringLiteral("Contrôle de la taille")));
}

TEST(Vergleich, showsBothVinesTheirLooksAheadAndTheDifferences)
{
    QTemporaryDir ordner;
    const QString batch = QStringLiteral(TAILLE_BATCH);
    // The two lessons differ in one cut, that of the piece c:s.0.4.1: node 4 leaves the spur C1,
    // node 1 leaves none. The first difference expected below is that spur.
    lauf(batch, {},
         QByteArray("exercise guyot-simple\napply-pruning ") + plan + "\nlesson-save a.lecon\n",
         ordner.path());
    lauf(batch, {},
         "exercise guyot-simple\napply-pruning c:s.0.5:1 c:s.0.4.1:1 c:s.0.4.0:14\n"
         "lesson-save b.lecon\n",
         ordner.path());
    auto fenster = fensterMitUebungen();
    fenster->vergleich = {ordner.filePath(QStringLiteral("a.lecon")),
                          ordner.filePath(QStringLiteral("b.lecon"))};
    const std::string vorher = jahrSpaeter(fenster->zustand());
    teil<QAction>(*fenster, "vergleichen1")->trigger();
    // The comparison is still open when the trigger returns, so it is examined directly and closed
    // at the end of this part.
    ASSERT_TRUE(fenster->vergleichDialog);
    auto* dialog = qobject_cast<vergleichFenster*>(fenster->vergleichDialog.data());
    ASSERT_TRUE(dialog);
    ASSERT_FALSE(dialog->unterschiedListe.empty());
    // Differences are told from the first file to the second: what a.lecon has and b.lecon lacks
    // is missing.
    EXPECT_EQ(dialog->unterschiedListe.front(),
              "courson manquant : C1, courson de droite (2 yeux)");
    // Three pictures for each vine: as pruned, at budding and at harvest. The digit at the end
    // says which of the two files.
    for (const char* name : {"vergleichBild1", "vergleichBild2", "vergleichAustrieb1",
                             "vergleichAustrieb2", "vergleichErnte1", "vergleichErnte2"}) {
        auto* bild = teil<QLabel>(*dialog, name);
        ASSERT_TRUE(bild);
        EXPECT_FALSE(bild->pixmap().isNull()) << name;
    }
    // The name of the file without its folder.
    EXPECT_EQ(teil<QLabel>(*dialog, "vergleichName2")->text(), QStringLiteral("<b>b.lecon</b>"));
    // The window's own vine is not touched.
    EXPECT_EQ(jahrSpaeter(fenster->zustand()), vorher);
    dialog->close();

    // A file that cannot be read is said, and nothing is shown.
    fenster->vergleich = {ordner.filePath(QStringLiteral("a.lecon")),
                          ordner.filePath(QStringLiteral("keine.kav"))};
    QString gesagt;
    beiDialog<QMessageBox>([&gesagt](QMessageBox* box) {
        gesagt = box->text();
        box->accept();
    });
    teil<QAction>(*fenster, "vergleichen1")->trigger();
    EXPECT_TRUE(gesagt.contains(QStringLiteral("keine.kav"))) << gesagt.toStdString();
}

// The teacher names a step and notes a comment and a question on it; the lesson saved with them
// shows them at that step when it is played again, and plays to the same vine.
TEST(LektionsNotizen, areSavedInTheLessonAndShownAtTheirStep)
{
    QTemporaryDir ordner;
    const QString lektion = ordner.filePath(QStringLiteral("a.lecon"));
    // Steps 1 to 3 grow, step 4 is the cut, 5 and 6 grow, 7 and 8 go back over those two months,
    // and 9 grows again. The notes below go on step 4, and the filter at the end works on steps 5
    // to 8.
    lauf(QStringLiteral(TAILLE_BATCH), {},
         "grow 3\ncut-tool\npress 385 420\ngrow 2\nhistory-back\nhistory-back\ngrow\n"
         "lesson-save " +
             lektion.toUtf8() + "\n");
    auto fenster = fensterMitUebungen();
    ASSERT_TRUE(fenster->lektionOeffnen(lektion));
    lektionSpieler* spieler = fenster->spieler();
    ASSERT_TRUE(spieler);
    const int schritte = spieler->schrittAnzahl();
    spieler->gehe(4);
    spieler->annotieren(4, "La taille", "On garde deux yeux.", "Pourquoi pas trois ?");
    EXPECT_TRUE(spieler->notiz->isVisible());
    EXPECT_TRUE(spieler->notiz->text().contains(QStringLiteral("Pourquoi pas trois ?")));
    EXPECT_TRUE(spieler->liste->currentItem()->text().startsWith(QStringLiteral("4. La taille")));
    // Taken while the player stands at step 4, so it is the future of the vine just after the cut,
    // not of the lesson's end.
    const std::string ende = jahrSpaeter(fenster->zustand());

    // Saved as the player's button saves it.
    const QString annotiert = ordner.filePath(QStringLiteral("annotiert.lecon"));
    ASSERT_EQ(lektionSchreiben(annotiert.toStdString(), lektionText(spieler->lektion())), "");
    const QByteArray text = dateiBytes(annotiert);
    // The notes are written in the order name, comment, question, one straight after the other.
    EXPECT_TRUE(text.contains("step-name La taille\nstep-comment On garde deux yeux.\n"
                              "step-question Pourquoi pas trois ?\n"))
        << text.toStdString();

    auto zweites = fensterMitUebungen();
    ASSERT_TRUE(zweites->lektionOeffnen(annotiert));
    lektionSpieler* wieder = zweites->spieler();
    ASSERT_TRUE(wieder);
    EXPECT_EQ(wieder->schrittAnzahl(), schritte);
    // Step 3 has no note, so the panel must be hidden there and come back with step 4.
    wieder->gehe(3);
    EXPECT_FALSE(wieder->notiz->isVisible());
    wieder->gehe(4);
    EXPECT_TRUE(wieder->notiz->text().contains(QStringLiteral("On garde deux yeux.")));
    EXPECT_EQ(jahrSpaeter(zweites->zustand()), ende);
    // Played to its end, it leaves the vine the lesson without notes leaves.
    wieder->gehe(wieder->schrittAnzahl());
    spieler->gehe(spieler->schrittAnzahl());
    EXPECT_EQ(jahrSpaeter(zweites->zustand()), jahrSpaeter(fenster->zustand()));

    // Without the undone branch and the repeat: the two steps taken back and replaced, and the
    // first of the two "annuler", are left out.
    wieder->nurWichtige->setChecked(true);
    // schrittAnzahl leaves out the start, while the row of steps includes it, hence the 1. With 9
    // steps that is 9 + 1 - 3 = 7 shown.
    EXPECT_EQ(static_cast<int>(wieder->reihenSchritte().size()), schritte + 1 - 3);
    EXPECT_EQ(wieder->liste->count(), schritte + 1 - 3);
}

// Goes three times through the question before "Neu": with the lesson's file dialog cancelled,
// with a file given, and once more after that save.
TEST(LektionSichern, theQuestionBeforeNewOffersTheSessionsLessonWhileItWasNeverSaved)
{
    QTemporaryDir ordner;
    auto fenster = fensterMitUebungen();
    for (int i = 0; i < 3; ++i)
        teil<QPushButton>(*fenster, "wachsen")->click();
    // Asked for, but its dialog cancelled: nothing happens, as with "Annuler".
    fenster->lektionMit = true;
    teil<QPushButton>(*fenster, "Neu")->click();
    EXPECT_EQ(fenster->fragen, 1);
    EXPECT_TRUE(fenster->lektionAngeboten);
    // A new vine has month 5, and three presses make it 8. A value of 5 here would mean that it
    // had been replaced in spite of the cancelled dialog.
    EXPECT_EQ(fenster->zustand().rebe.monat, 8) << "New went ahead";

    fenster->lektionDatei = ordner.filePath(QStringLiteral("seance.lecon"));
    teil<QPushButton>(*fenster, "Neu")->click();
    EXPECT_EQ(fenster->zustand().rebe.monat, 5);
    std::istringstream text(dateiBytes(fenster->lektionDatei).toStdString());
    const lektionGelesen gelesen = lektionLesen(text);
    ASSERT_EQ(gelesen.fehler, "");
    // Four steps also show that the cancelled "Neu" left no trace in the lesson.
    EXPECT_EQ(lektionsSchritte(gelesen.befehle).size(), 4u) << "the start and three presses";

    // Saved once, it is no longer offered.
    teil<QPushButton>(*fenster, "wachsen")->click();
    teil<QPushButton>(*fenster, "Neu")->click();
    EXPECT_EQ(fenster->fragen, 3);
    EXPECT_FALSE(fenster->lektionAngeboten);
}

TEST(LektionSichern, theRealQuestionHasItsBoxOnlyForALessonNeverSaved)
{
    dialogFenster fenster;
    QString box;
    // Opens the real question and notes the text of its check box, or a dash for a question
    // without one. Rejecting it closes the box as a cancel would.
    const auto fragen = [&] {
        beiDialog<QMessageBox>([&box](QMessageBox* frage) {
            box = frage->checkBox() ? frage->checkBox()->text() : QStringLiteral("-");
            frage->reject();
        });
        fenster.aenderungenFrage();
    };
    fragen();
    EXPECT_EQ(box, QStringLiteral("-")) << "nothing done yet";
    // A single month is enough to give the session a lesson worth offering.
    teil<QPushButton>(fenster, "wachsen")->click();
    fragen();
    EXPECT_EQ(box, QStringLiteral("Enregistrer aussi la leçon de la séance…"));
}
