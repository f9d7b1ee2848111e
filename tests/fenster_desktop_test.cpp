// The window's desktop habits: the unsaved-changes question, keys and mouse, fitting, export,
// the cut mark, messages and the status bar.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <sys/stat.h>

#include "fensterHilfen.h"
#include "prozess.h"

#include "app/bedienung.h"
#include "app/befehlsTafel.h"
#include "draw/protokollLeinwand.h"
#include "fenster/hilfform.h"
#include "fenster/tform1.h"
#include "model/zweigSpeicher.h"
#include "qt/malerLeinwand.h"
#include "qtDrucken.h"

using namespace taille;
using namespace taille::fensterHilfen;

namespace {

using antwort = TForm1::antwort;
using bildFormat = TForm1::bildFormat;

// The window with the question, the file dialogs and the export dialog answered by the test.
class testFenster : public TForm1 {
public:
    // A test that raises the question without choosing an answer gets the cancelling one, so the
    // window and its vine stay as they were.
    antwort frageAntwort = antwort::annuler;
    // Counts the questions, so that a test can tell "not asked" (0) from "asked and answered" (1),
    // which the vine's state alone would not show.
    int fragen = 0;
    // What the save dialog would have returned. An empty path stands for a dialog the user
    // cancelled.
    QString speichernAls;
    QString oeffnen;
    int speicherDialoge = 0;
    int oeffnenDialoge = 0;
    QString exportPfad;
    bildFormat exportFormat = bildFormat::png1;

protected:
    // Answers at once and opens no message box. The real question runs a modal loop, which would
    // hold the test until someone closed the box.
    antwort aenderungenFrage() override
    {
        ++fragen;
        return frageAntwort;
    }
    QString dateiZumSpeichern() override
    {
        ++speicherDialoge;
        return speichernAls;
    }
    QString dateiZumOeffnen() override
    {
        ++oeffnenDialoge;
        return oeffnen;
    }
    QString exportZiel(bildFormat& format) override
    {
        format = exportFormat;
        return exportPfad;
    }
};

// The window must be exposed and active before keys are sent, because Qt matches shortcuts against
// the active window. A failed ASSERT leaves this helper but not the test that called it, so the
// test runs on with the failure recorded.
void zeigen(TForm1& fenster)
{
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    QApplication::setActiveWindow(&fenster);
    QApplication::processEvents();
}

// Sends one mouse event straight to the widget and returns when it has been handled, so it also
// works on a window that was never shown. `knopf` is the button that changed and `gehalten` the
// buttons down after the event: a press names its button in both, a move has NoButton first, and a
// release leaves its own button out of `gehalten`.
void maus(QWidget* w, QEvent::Type art, const QPoint& ort, Qt::MouseButton knopf,
          Qt::MouseButtons gehalten)
{
    QMouseEvent e(art, QPointF(ort), QPointF(w->mapToGlobal(ort)), knopf, gehalten, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// `achtelGrad` is the turn in eighths of a degree, Qt's unit for wheel angles: 120 is one notch of
// a common wheel, 60 half of one. The pixel delta stays empty, so the angle is the sole measure of
// the turn that the widget gets.
void rad(QWidget* w, int achtelGrad, QPointF ort = QPointF(100, 100))
{
    QWheelEvent e(ort, w->mapToGlobal(ort), QPoint(), QPoint(0, achtelGrad), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// The picture of a state as the batch driver's trace writes it, drawn on a copy.
std::string spur(const fensterZustand& z)
{
    // The canvas is set on a copy, so the window's own state keeps the canvas it has and comparing
    // traces cannot disturb what is tested.
    auto kopie = z.klonen();
    protokollLeinwand protokoll;
    kopie->setzeLeinwand(&protokoll);
    kopie->bildZeichnen();
    // `protokoll` was declared after `kopie` and is destroyed before it. Taking the canvas away
    // here keeps the copy from pointing at a canvas that is gone.
    kopie->setzeLeinwand(nullptr);
    return protokoll.text;
}

// A vine file of another season to open: the young stock saved in August.
QString herbstDatei(const QTemporaryDir& ordner)
{
    const QString pfad = ordner.filePath(QStringLiteral("herbst.kav"));
    fensterZustand z;
    z.formCreate(697, 466);
    // Sets this vine apart from the others in these tests by its month alone: a new vine has 9
    // nowhere near, it stands at 5, and one grown by a step stands at 6. A test that finds 9 knows
    // that this file was opened. The month shown to the user is the one before, so 5 reads as
    // April and 9 as August.
    z.rebe.monat = 9;
    // `speichern` returns its error as text, and the empty text means success; `laden` and
    // `bildExportieren` are checked in the same way.
    EXPECT_EQ(z.speichern(pfad.toStdString()), "");
    return pfad;
}

// The trace in the test below prints these as numbers: 0 is `fin`, 1 `schliessen`, 2 `neu` and 3
// `ouvr`.
enum class ausweg { fin, schliessen, neu, ouvr };

// Takes one of the ways by which a vine can be lost, through the control the user would use. With
// `testFenster` the question and the file dialogs answer at once, so the call comes back with the
// outcome already settled.
void verlassen(testFenster& fenster, ausweg weg)
{
    switch (weg) {
    case ausweg::fin:
        teil<QAction>(fenster, "ende1")->trigger();
        break;
    case ausweg::schliessen:
        fenster.close();
        break;
    case ausweg::neu:
        teil<QPushButton>(fenster, "Neu")->click();
        break;
    case ausweg::ouvr:
        teil<QAction>(fenster, "laden1")->trigger();
        break;
    }
}

} // namespace

TEST(Aenderungsfrage, isAskedForEveryWayOutAndEachAnswerDoesWhatItSays)
{
    const ausweg wege[] = {ausweg::fin, ausweg::schliessen, ausweg::neu, ausweg::ouvr};
    const antwort antworten[] = {antwort::enregistrer, antwort::nePasEnregistrer, antwort::annuler};
    // Four ways times three answers make twelve rounds. Window and folder are new in each round,
    // so a file saved in one round cannot make the check of another pass.
    for (ausweg weg : wege) {
        for (antwort a : antworten) {
            SCOPED_TRACE(testing::Message() << "way " << int(weg) << ", answer " << int(a));
            QTemporaryDir ordner;
            const QString ziel = ordner.filePath(QStringLiteral("rebe.kav"));
            testFenster fenster;
            zeigen(fenster);
            fenster.speichernAls = ziel;
            // The file to open lies in the same folder under another name, so that `ziel` can come
            // into being by the save alone.
            fenster.oeffnen = herbstDatei(ordner);
            fenster.frageAntwort = a;
            teil<QPushButton>(fenster, "wachsen")->click();
            // Fingerprint of the vine after one step. Comparing it later shows whether the way out
            // left this vine in place, whatever part of it might have changed.
            const std::uint64_t geaendert = rebenStand(fenster.zustand());
            verlassen(fenster, weg);
            EXPECT_EQ(fenster.fragen, 1);
            // Saving writes the changed vine, and only that answer writes anything.
            EXPECT_EQ(QFile::exists(ziel), a == antwort::enregistrer);
            if (a == antwort::enregistrer) {
                // Reads the file into a second state of its own, so the check rests on what was
                // written and not on what the window still holds. One step takes the month from 5
                // to 6.
                fensterZustand gelesen;
                gelesen.formCreate(697, 466);
                ASSERT_EQ(gelesen.laden(ziel.toStdString()), "");
                EXPECT_EQ(gelesen.rebe.monat, 6);
            }
            // Both "save" and "do not save" carry on with what the user asked for; cancelling
            // alone stops it.
            const bool weiter = a != antwort::annuler;
            if (weg == ausweg::fin || weg == ausweg::schliessen) {
                EXPECT_EQ(fenster.isVisible(), !weiter);
            } else if (weg == ausweg::neu) {
                // After going on there is a new vine at month 5. After cancelling, the grown one
                // at month 6 is still there.
                EXPECT_EQ(fenster.zustand().rebe.monat, weiter ? 5 : 6);
                EXPECT_EQ(rebenStand(fenster.zustand()) == geaendert, !weiter);
            } else {
                // The question comes before the file dialog: when it is cancelled, no dialog is
                // shown. Going on loads the autumn file with its month 9.
                EXPECT_EQ(fenster.oeffnenDialoge, weiter ? 1 : 0);
                EXPECT_EQ(fenster.zustand().rebe.monat, weiter ? 9 : 6);
            }
            if (!weiter) {
                EXPECT_EQ(rebenStand(fenster.zustand()), geaendert);
            }
        }
    }
}

TEST(Aenderungsfrage, isNotAskedWhenNothingChangedSinceStartSaveOrOpen)
{
    QTemporaryDir ordner;
    testFenster fenster;
    zeigen(fenster);
    fenster.speichernAls = ordner.filePath(QStringLiteral("rebe.kav"));
    fenster.oeffnen = herbstDatei(ordner);
    // Views and tools change no vine.
    teil<QToolButton>(fenster, "gross")->click();
    teil<QToolButton>(fenster, "links")->click();
    teil<QPushButton>(fenster, "schneiden")->click();
    // The vine is still the one from the start, so New goes ahead without a question. Were it
    // asked, the count checked next would be 1.
    teil<QPushButton>(fenster, "Neu")->click();
    EXPECT_EQ(fenster.fragen, 0);

    teil<QPushButton>(fenster, "wachsen")->click();
    // Saving makes the present vine the one that counts as unchanged. The open that follows may
    // therefore replace it without asking.
    teil<QAction>(fenster, "speichern1")->trigger();
    teil<QAction>(fenster, "laden1")->trigger();
    EXPECT_EQ(fenster.fragen, 0);
    // Month 9 shows that the open really took place; without this check, a refused open would also
    // leave the count of questions at 0.
    EXPECT_EQ(fenster.zustand().rebe.monat, 9);
    teil<QAction>(fenster, "ende1")->trigger();
    EXPECT_EQ(fenster.fragen, 0);
    EXPECT_FALSE(fenster.isVisible());
}

// Each case makes one change and then tries to quit with the answer "save" and a path that cannot
// be written. The window must know of the change, and must not close on a save that did not
// succeed.
TEST(Aenderungsfrage, countsEveryChangeOfTheVineAndASaveThatFailsKeepsTheWindowOpen)
{
    struct fall {
        const char* name;
        std::function<void(testFenster&)> handeln;
    };
    const fall faelle[] = {
        {"step", [](testFenster& f) { teil<QPushButton>(f, "wachsen")->click(); }},
        {"cut",
         [](testFenster& f) {
             teil<QPushButton>(f, "schneiden")->click();
             // The point lies on the stock of a new vine. The same point serves the cut, the bend
             // and the undo at the end of this test, so a change of the starting vine or of the
             // window's layout would touch all three.
             maus(teil<TPaintBox>(f, "PaintBox1"), QEvent::MouseButtonPress, {295, 420},
                  Qt::LeftButton, Qt::LeftButton);
         }},
        {"wire",
         [](testFenster& f) {
             teil<QPushButton>(f, "biegen")->click();
             // At the left edge, away from the wood, the bend tool's press deals with a wire.
             // Press and release at one place are enough to count as a change, with no move
             // between them.
             maus(teil<TPaintBox>(f, "PaintBox1"), QEvent::MouseButtonPress, {5, 300},
                  Qt::LeftButton, Qt::LeftButton);
             maus(teil<TPaintBox>(f, "PaintBox1"), QEvent::MouseButtonRelease, {5, 300},
                  Qt::LeftButton, Qt::NoButton);
         }},
        {"bend",
         [](testFenster& f) {
             teil<QPushButton>(f, "biegen")->click();
             maus(teil<TPaintBox>(f, "PaintBox1"), QEvent::MouseButtonPress, {295, 420},
                  Qt::LeftButton, Qt::LeftButton);
             // The move goes 45 pixels to the left with the left button held. It names no changed
             // button, as Qt reports moves, and tells of the held one in the last argument.
             maus(teil<TPaintBox>(f, "PaintBox1"), QEvent::MouseMove, {250, 420}, Qt::NoButton,
                  Qt::LeftButton);
             maus(teil<TPaintBox>(f, "PaintBox1"), QEvent::MouseButtonRelease, {250, 420},
                  Qt::LeftButton, Qt::NoButton);
         }},
    };
    for (const fall& f : faelle) {
        SCOPED_TRACE(f.name);
        testFenster fenster;
        zeigen(fenster);
        // The folder does not exist, so the save must fail once the question has been answered.
        fenster.speichernAls = QStringLiteral("/kein/ordner/rebe.kav");
        fenster.frageAntwort = antwort::enregistrer;
        EXPECT_FALSE(fenster.hatAenderungen());
        f.handeln(fenster);
        EXPECT_TRUE(fenster.hatAenderungen());
        // Must be set up before the trigger: the failed save opens a message box and `trigger`
        // does not return until that box is closed.
        beiDialog<QMessageBox>([](QMessageBox* box) { box->close(); });
        teil<QAction>(fenster, "ende1")->trigger();
        EXPECT_TRUE(fenster.isVisible());
    }
    // Undo after a save changes the vine again.
    QTemporaryDir ordner;
    testFenster fenster;
    fenster.speichernAls = ordner.filePath(QStringLiteral("rebe.kav"));
    teil<QPushButton>(fenster, "schneiden")->click();
    maus(teil<TPaintBox>(fenster, "PaintBox1"), QEvent::MouseButtonPress, {295, 420},
         Qt::LeftButton, Qt::LeftButton);
    teil<QAction>(fenster, "speichern1")->trigger();
    EXPECT_FALSE(fenster.hatAenderungen());
    // The saved file holds the cut vine. Undo brings back the uncut one, so the vine in the window
    // and the file differ again, although the user did nothing but step back.
    teil<QPushButton>(fenster, "rueck")->click();
    EXPECT_TRUE(fenster.hatAenderungen());
}

// The history this test walks through is: step, save as `eigene`, step, open `herbst`. Undo and
// redo must carry the file name and the saved state along with the vine. Otherwise a save after an
// undo would write the own vine over the file that was opened last.
TEST(Aenderungsfrage, theVinesFileFollowsUndoAndRedoAcrossOpenAndNew)
{
    QTemporaryDir ordner;
    testFenster fenster;
    zeigen(fenster);
    const QString eigene = ordner.filePath(QStringLiteral("eigene.kav"));
    const QString herbst = herbstDatei(ordner);
    QFile herbstLesen(herbst);
    ASSERT_TRUE(herbstLesen.open(QIODevice::ReadOnly));
    // Kept to prove later that the opened file was not written to, byte for byte.
    const QByteArray herbstBytes = herbstLesen.readAll();
    herbstLesen.close();
    fenster.speichernAls = eigene;
    teil<QPushButton>(fenster, "wachsen")->click();
    // With `true` a name is asked for, which is the one save dialog counted below; with `false`
    // the known file is written.
    ASSERT_TRUE(fenster.vigneEnregistrer(true));
    teil<QPushButton>(fenster, "wachsen")->click();
    // Opens without the question, which belongs to the menu entry. The second step is still
    // unsaved here, and the default answer would have stopped the open.
    fenster.dateiOeffnen(herbst);
    ASSERT_EQ(fenster.vigneDatei().toStdString(), herbst.toStdString());

    // Back before the open: the vine is the own one again, with its step not saved.
    teil<QAction>(fenster, "annuler1")->trigger();
    EXPECT_EQ(fenster.vigneDatei().toStdString(), eigene.toStdString());
    EXPECT_TRUE(fenster.hatAenderungen());
    EXPECT_TRUE(fenster.statusText().endsWith(QStringLiteral("eigene.kav")));
    // The second undo takes back the unsaved step. What remains is the vine as it was saved, so
    // there is nothing left to save.
    teil<QAction>(fenster, "annuler1")->trigger();
    EXPECT_FALSE(fenster.hatAenderungen());
    teil<QAction>(fenster, "retablir1")->trigger();
    teil<QAction>(fenster, "retablir1")->trigger();
    // The two redos bring back first the step and then the open, with the opened file's name and
    // its unchanged state.
    EXPECT_EQ(fenster.vigneDatei().toStdString(), herbst.toStdString());
    EXPECT_FALSE(fenster.hatAenderungen());

    // A new action after the undo drops the open for good: Ctrl+S writes the own file only.
    teil<QAction>(fenster, "annuler1")->trigger();
    teil<QPushButton>(fenster, "wachsen")->click();
    EXPECT_EQ(fenster.vigneDatei().toStdString(), eigene.toStdString());
    EXPECT_TRUE(fenster.vigneEnregistrer(false));
    // Still the one dialog from the first save: the own file's name came back with the undo, so no
    // new one had to be asked for.
    EXPECT_EQ(fenster.speicherDialoge, 1);
    ASSERT_TRUE(herbstLesen.open(QIODevice::ReadOnly));
    EXPECT_EQ(herbstLesen.readAll(), herbstBytes);
    // There is nothing left to redo, since the step after the undo replaced the open. The trigger
    // must leave vine and file name alone.
    teil<QAction>(fenster, "retablir1")->trigger();
    EXPECT_EQ(fenster.vigneDatei().toStdString(), eigene.toStdString());

    // New and its undo.
    teil<QPushButton>(fenster, "Neu")->click();
    // A new vine has no file yet. The step was saved just before, so New asks nothing.
    EXPECT_EQ(fenster.vigneDatei().toStdString(), "");
    teil<QAction>(fenster, "annuler1")->trigger();
    EXPECT_EQ(fenster.vigneDatei().toStdString(), eigene.toStdString());
    // The undo of New returns to the vine as last saved, not merely to a vine that bears the
    // file's name.
    EXPECT_FALSE(fenster.hatAenderungen());
}

TEST(Aenderungsfrage, asksInFrenchWithItsThreeAnswers)
{
    // The real question is needed here, and `dialogFenster` makes it callable from outside.
    dialogFenster fenster;
    QString text;
    QStringList knoepfe;
    // Set up before the call, because `aenderungenFrage` blocks until the box is closed. For the
    // same reason the captured locals are still there when the handler runs.
    beiDialog<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        for (QAbstractButton* b : box->buttons())
            knoepfe << b->text();
        // A second loop, because the click closes the box: the texts must have been collected from
        // it before that.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("Annuler"))
                b->click();
    });
    EXPECT_EQ(fenster.aenderungenFrage(), antwort::annuler);
    EXPECT_EQ(text, QStringLiteral("Enregistrer les modifications de la vigne ?"));
    // Sorted, so that the comparison does not depend on the order in which the box lists its
    // buttons.
    knoepfe.sort();
    EXPECT_EQ(knoepfe, QStringList({QStringLiteral("Annuler"), QStringLiteral("Enregistrer"),
                                    QStringLiteral("Ne pas enregistrer")}));
}

// Each key is sent to the window, and the command it stands for is run on a copy of the state.
// Both must end with the same view. The command is called directly on the copy, so a key wired to
// a wrong command shows as a difference.
TEST(Tasten, doWhatTheirButtonsAndMenuItemsDo)
{
    struct fall {
        const char* name;
        QKeySequence taste;
        std::function<void(fensterZustand&)> erwartet;
    };
    const fall faelle[] = {
        {"up", QKeySequence(Qt::Key_Up), [](fensterZustand& z) { z.hochClick(); }},
        {"down", QKeySequence(Qt::Key_Down), [](fensterZustand& z) { z.runterClick(); }},
        {"left", QKeySequence(Qt::Key_Left), [](fensterZustand& z) { z.linksClick(); }},
        {"right", QKeySequence(Qt::Key_Right), [](fensterZustand& z) { z.rechtsClick(); }},
        {"plus", QKeySequence(Qt::Key_Plus), [](fensterZustand& z) { z.grossClick(); }},
        {"minus", QKeySequence(Qt::Key_Minus), [](fensterZustand& z) { z.kleinClick(); }},
        {"fit", QKeySequence(Qt::CTRL | Qt::Key_0), [](fensterZustand& z) { ansichtEinpassen(z); }},
    };
    for (const fall& f : faelle) {
        SCOPED_TRACE(f.name);
        testFenster fenster;
        zeigen(fenster);
        // The keys work with the focus on a button too.
        teil<QPushButton>(fenster, "wachsen")->setFocus();
        // Starts from a zoomed view, so that "fit" and "minus" have something to change. The copy
        // is taken after this, and thus both sides start alike.
        fenster.grossClick();
        auto erwartet = fenster.zustand().klonen();
        f.erwartet(*erwartet);
        // The focused button would by itself use the arrow keys to move the focus on. The window
        // has to get them first.
        QTest::keySequence(&fenster, f.taste);
        EXPECT_EQ(fenster.zustand().ansicht.versatzX, erwartet->ansicht.versatzX);
        EXPECT_EQ(fenster.zustand().ansicht.versatzY, erwartet->ansicht.versatzY);
        EXPECT_EQ(fenster.zustand().ansicht.massstab, erwartet->ansicht.massstab);
        EXPECT_EQ(fenster.zustand().rebe.monat, 5) << "no key may press the focused button";
    }
}

TEST(Tasten, openSaveNewQuitAndHelpLikeTheirMenuItems)
{
    QTemporaryDir ordner;
    testFenster fenster;
    THilfform hilfe;
    fenster.setzeHilfform(&hilfe);
    zeigen(fenster);
    fenster.speichernAls = ordner.filePath(QStringLiteral("rebe.kav"));
    fenster.oeffnen = herbstDatei(ordner);

    // Ctrl+S asks for a name only the first time; Ctrl+Shift+S always.
    teil<QPushButton>(fenster, "wachsen")->click();
    QTest::keySequence(&fenster, QKeySequence(Qt::CTRL | Qt::Key_S));
    QTest::keySequence(&fenster, QKeySequence(Qt::CTRL | Qt::Key_S));
    // Two saves and one dialog: the second Ctrl+S found the name that the first one had been
    // given.
    EXPECT_EQ(fenster.speicherDialoge, 1);
    EXPECT_TRUE(QFile::exists(fenster.speichernAls));
    QTest::keySequence(&fenster, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(fenster.speicherDialoge, 2);

    QTest::keySequence(&fenster, QKeySequence(Qt::CTRL | Qt::Key_O));
    // The vine has been saved, so the open needs no answer. The default answer, cancelling, would
    // have kept the file dialog from being counted.
    EXPECT_EQ(fenster.oeffnenDialoge, 1);
    EXPECT_EQ(fenster.zustand().rebe.monat, 9);

    // Zooms in beforehand, so that the scale of 1.0 after Ctrl+N shows that New resets the view
    // along with the vine.
    teil<QToolButton>(fenster, "gross")->click();
    QTest::keySequence(&fenster, QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(fenster.zustand().ansicht.massstab, 1.0);
    EXPECT_EQ(fenster.zustand().rebe.monat, 5);

    bool hilfeGezeigt = false;
    // The help window is modal: F1 does not return before the handler has clicked its button. If
    // no help came up, the flag would stay false and the helper's timer would give up by itself.
    beiDialog<THilfform>([&](THilfform* h) {
        hilfeGezeigt = true;
        h->Button1->click();
    });
    QTest::keyClick(&fenster, Qt::Key_F1);
    EXPECT_TRUE(hilfeGezeigt);

    // The help window was the active one. The main window is made active again so that Ctrl+Q
    // reaches it.
    QApplication::setActiveWindow(&fenster);
    QTest::keySequence(&fenster, QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_FALSE(fenster.isVisible());
}

TEST(Tasten, theMenusHaveMnemonicsAndTheBlankButtonsAccessibleNames)
{
    TForm1 fenster;
    for (const QAction* eintrag : fenster.menuBar()->actions()) {
        // Each entry of the bar must be a menu. The ASSERT keeps a plain action from being used as
        // one in the lines below.
        const QMenu* menue = eintrag->menu();
        ASSERT_NE(menue, nullptr);
        EXPECT_TRUE(menue->title().contains(QLatin1Char('&'))) << menue->title().toStdString();
        for (const QAction* a : menue->actions())
            if (!a->isSeparator()) {
                EXPECT_TRUE(a->text().contains(QLatin1Char('&'))) << a->text().toStdString();
            }
    }
    // The names of the controls are plain ASCII, while a text such as "réduire" is not. Hence the
    // names go through QLatin1String and the texts through `fromUtf8`.
    const std::pair<const char*, const char*> namen[] = {
        {"hoch", "vers le haut"},     {"runter", "vers le bas"}, {"links", "vers la gauche"},
        {"rechts", "vers la droite"}, {"gross", "agrandir"},     {"klein", "réduire"},
    };
    for (const auto& [name, text] : namen)
        EXPECT_EQ(fenster.findChild<QWidget*>(QLatin1String(name))->accessibleName(),
                  QString::fromUtf8(text));
}

TEST(Maus, theWheelZoomsWithTheCommandsOfPlusAndMinus)
{
    // At the paint box's centre, which "+" and "-" zoom about: no pan brings it back.
    struct fall {
        // The turns are sent one after the other, in eighths of a degree. `hinein` and `hinaus`
        // say how many clicks on "+" and "-" they must equal.
        std::vector<int> drehungen;
        int hinein;
        int hinaus;
    };
    // Turns add up to whole notches: 60 and 60 give one click, 60 alone gives none yet, and -240
    // gives two clicks outwards. In the last case the copy too goes in and out again, so both
    // sides go through the same calculation.
    const fall faelle[] = {
        {{120}, 1, 0}, {{-240}, 0, 2}, {{60, 60}, 1, 0}, {{60}, 0, 0}, {{120, -120}, 1, 1}};
    for (const fall& f : faelle) {
        testFenster fenster;
        auto erwartet = fenster.zustand().klonen();
        for (int i = 0; i < f.hinein; ++i)
            erwartet->grossClick();
        for (int i = 0; i < f.hinaus; ++i)
            erwartet->kleinClick();
        const QPointF mitte(fenster.zustand().ansicht.mitteX, fenster.zustand().ansicht.mitteY);
        for (int d : f.drehungen)
            rad(teil<TPaintBox>(fenster, "PaintBox1"), d, mitte);
        EXPECT_EQ(fenster.zustand().ansicht.massstab, erwartet->ansicht.massstab)
            << f.drehungen.size();
        // An equal scale could still hide a shifted view, so the drawn pictures are compared as
        // well.
        EXPECT_EQ(spur(fenster.zustand()), spur(*erwartet));
    }
}

TEST(Maus, aMiddleDragMovesTheViewInStepsOfTheNavigationButtonsAndCutsNothing)
{
    testFenster fenster;
    teil<QPushButton>(fenster, "schneiden")->click();
    fenster.grossClick();
    auto erwartet = fenster.zustand().klonen();
    // The drag below runs 25 pixels to the right and 12 up. That makes two steps of the left
    // button and one of the down button; the pixels left over from the 25 do not make a third. The
    // picture follows the pointer, so the button's name is the opposite of the drag's direction.
    erwartet->linksClick();
    erwartet->linksClick();
    erwartet->runterClick();
    maus(teil<TPaintBox>(fenster, "PaintBox1"), QEvent::MouseButtonPress, {100, 100},
         Qt::MiddleButton, Qt::MiddleButton);
    maus(teil<TPaintBox>(fenster, "PaintBox1"), QEvent::MouseMove, {125, 88}, Qt::NoButton,
         Qt::MiddleButton);
    maus(teil<TPaintBox>(fenster, "PaintBox1"), QEvent::MouseButtonRelease, {125, 88},
         Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(fenster.zustand().ansicht.versatzX, erwartet->ansicht.versatzX);
    EXPECT_EQ(fenster.zustand().ansicht.versatzY, erwartet->ansicht.versatzY);
    // The cut tool is active throughout, so a middle press taken for a left one would have cut and
    // left something to undo.
    EXPECT_FALSE(teil<QPushButton>(fenster, "rueck")->isEnabled());
    EXPECT_FALSE(fenster.hatAenderungen());
    // The left button still cuts.
    maus(teil<TPaintBox>(fenster, "PaintBox1"), QEvent::MouseButtonPress, {100, 100},
         Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(teil<QPushButton>(fenster, "rueck")->isEnabled());
}

// Two windows grow the same vine, but one is zoomed and moved before fitting. Equal views
// afterwards show that fitting starts from the vine and not from the view it finds. The first
// window is then checked node by node.
TEST(Einpassen, showsEveryNodeAndWireInThePaintBoxWhateverTheViewWas)
{
    testFenster a;
    for (int i = 0; i < 30; ++i)
        teil<QPushButton>(a, "wachsen")->click();
    testFenster b;
    for (int i = 0; i < 30; ++i)
        teil<QPushButton>(b, "wachsen")->click();
    for (int i = 0; i < 6; ++i)
        teil<QToolButton>(b, "gross")->click();
    teil<QToolButton>(b, "links")->click();
    teil<QToolButton>(b, "runter")->click();
    teil<QAction>(a, "ajuster1")->trigger();
    teil<QAction>(b, "ajuster1")->trigger();
    const fensterZustand& z = a.zustand();
    EXPECT_DOUBLE_EQ(z.ansicht.massstab, b.zustand().ansicht.massstab);
    EXPECT_DOUBLE_EQ(z.ansicht.versatzX, b.zustand().ansicht.versatzX);
    EXPECT_DOUBLE_EQ(z.ansicht.versatzY, b.zustand().ansicht.versatzY);
    // Held in a `std::function` because the lambda calls itself for the shoots of each branch. It
    // captures itself by reference and must not outlive this test.
    std::function<void(const zweig&)> pruefen = [&](const zweig& ast) {
        // Goes through the nodes below `laenge`, but never past the fields a branch has, however
        // long it is.
        for (int j = 0; j < std::min(ast.laenge, knotenFelder - 1); ++j) {
            // The left bound is 20 and not 0: fitting keeps the nodes clear of a strip at the left
            // edge.
            EXPECT_GE(z.bildschirmX(ast.knotenX[j]), 20);
            EXPECT_LT(z.bildschirmX(ast.knotenX[j]), z.paintBoxBreite());
            EXPECT_GE(z.bildschirmY(ast.knotenY[j]), 0);
            EXPECT_LT(z.bildschirmY(ast.knotenY[j]), z.paintBoxHoehe());
        }
        for (const auto& trieb : ast.triebe)
            if (trieb)
                pruefen(*trieb);
    };
    pruefen(*z.rebe.stock);
    // A wire is stored as a height alone, so there is just its y to check.
    for (double d : z.draht) {
        EXPECT_GE(z.bildschirmY(d), 0);
        EXPECT_LT(z.bildschirmY(d), z.paintBoxHoehe());
    }
    // The vine is larger than the paint box at zoom 1 and takes a good part of it.
    EXPECT_LT(z.ansicht.massstab, 1.0);
}

namespace {

QString batchProgramm()
{
    // TAILLE_BATCH comes from the build and must be a string literal, since QStringLiteral takes
    // nothing else.
    return QStringLiteral(TAILLE_BATCH);
}

// The batch driver's picture after the same clicks, at the window's client size.
QImage batchBild(const QTemporaryDir& ordner, const QSize& klient, const QString& schritte)
{
    const QString bild = ordner.filePath(QStringLiteral("batch.png"));
    // The steps are handed to the program as one command a line, with the line that writes the
    // picture added at the end. `schritte` must therefore end with a line break, or its last
    // command would run into "png".
    const prozessErgebnis batch = prozessLaufen(
        batchProgramm(),
        {QStringLiteral("--client"),
         QStringLiteral("%1x%2").arg(klient.width()).arg(klient.height())},
        (schritte + QStringLiteral("png ") + bild + QLatin1Char('\n')).toUtf8(), {}, 30000);
    EXPECT_TRUE(batch.beendet);
    EXPECT_EQ(batch.code, 0) << batch.fehler.toStdString();
    // A picture that could not be read gives a null image. The caller checks for that before
    // comparing.
    return QImage(bild);
}

// Share of pixels whose channels differ by less than 48 from the other picture's.
double aehnlich(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    // The second picture is brought to the size of the first, so pictures of different scales can
    // be compared. The result is a share from 0 to 1 of the first picture's pixels. That picture
    // must not be empty, because its pixel count is the divisor.
    const QImage y = b.convertToFormat(QImage::Format_RGB32).scaled(x.size());
    long long gleich = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j);
            const QRgb q = y.pixel(i, j);
            // All three channels must be close. The wide margin lets softened edges pass as the
            // same line, while a line in another place still counts against the likeness.
            if (std::abs(qRed(p) - qRed(q)) < 48 && std::abs(qGreen(p) - qGreen(q)) < 48 &&
                std::abs(qBlue(p) - qBlue(q)) < 48)
                ++gleich;
        }
    return static_cast<double>(gleich) / (static_cast<double>(x.width()) * x.height());
}

// Fourteen steps take the month from 5 round to 7, which the captions below read as June of year
// 2. The export test gives the same steps, and a press at the same point, to the batch driver:
// change them in both places or the two pictures differ.
void vigneZumZeigen(testFenster& fenster)
{
    for (int i = 0; i < 14; ++i)
        teil<QPushButton>(fenster, "wachsen")->click();
    teil<QPushButton>(fenster, "schneiden")->click();
    maus(teil<TPaintBox>(fenster, "PaintBox1"), QEvent::MouseButtonPress, {385, 200},
         Qt::LeftButton, Qt::LeftButton);
}

QString programmAusgabe(const QString& programm, const QStringList& argumente)
{
    const prozessErgebnis p = prozessLaufen(programm, argumente, {}, {}, 30000);
    // A program that is missing, fails or does not end in time gives an empty text, so the
    // caller's search in it fails and not this helper.
    if (!p.beendet || p.code != 0)
        return {};
    return QString::fromUtf8(p.aus);
}

} // namespace

TEST(Export, aPngAtScreenSizeIsTheBatchDriversPictureAndLargerOnesAreDrawnAtTheirScale)
{
    QTemporaryDir ordner;
    testFenster fenster;
    zeigen(fenster);
    vigneZumZeigen(fenster);
    const std::uint64_t stand = rebenStand(fenster.zustand());
    const std::string vorher = spur(fenster.zustand());
    const QString pfad = ordner.filePath(QStringLiteral("fenster.png"));
    ASSERT_EQ(fenster.bildExportieren(pfad, bildFormat::png1), "");
    const QImage bild(pfad);
    // The driver is given the size of the central widget, the area below the menu bar, and not
    // that of the whole window. With another size the paint box and thus the picture would come
    // out different.
    const QImage batch = batchBild(ordner, fenster.centralWidget()->size(),
                                   QStringLiteral("grow 14\ncut-tool\npress 385 200\n"));
    ASSERT_FALSE(batch.isNull());
    EXPECT_EQ(bild.size(), teil<TPaintBox>(fenster, "PaintBox1")->size());
    // Both are brought to one format first, so that the comparison is about the pixels and not
    // about how each file stores them.
    EXPECT_EQ(bild.convertToFormat(QImage::Format_RGB32),
              batch.convertToFormat(QImage::Format_RGB32));

    for (const auto& [format, faktor] :
         {std::pair{bildFormat::png2, 2}, std::pair{bildFormat::png4, 4}}) {
        SCOPED_TRACE(faktor);
        const QString gross = ordner.filePath(QStringLiteral("gross%1.png").arg(faktor));
        ASSERT_EQ(fenster.bildExportieren(gross, format), "");
        const QImage g(gross);
        EXPECT_EQ(g.size(), bild.size() * faktor);
        // The same picture, but its lines are drawn, not blown up from the small one.
        EXPECT_GT(aehnlich(g, bild), 0.9);
        EXPECT_NE(g.convertToFormat(QImage::Format_RGB32),
                  bild.scaled(g.size()).convertToFormat(QImage::Format_RGB32));
    }
    // Exporting leaves the vine and the picture on screen as they were.
    EXPECT_EQ(rebenStand(fenster.zustand()), stand);
    EXPECT_EQ(spur(fenster.zustand()), vorher);
}

// Passes every shape on to a canvas of shapes, but not the picture's size: that canvas then
// draws everything, as it did before shapes outside the picture were left out.
class ohneGrenze final : public leinwand {
public:
    // Keeps a reference to the canvas, which must live as long as this object.
    explicit ohneGrenze(malerLeinwand& z) : ziel(z) {}
    void fuellen(int l, int o, int r, int u) override
    {
        // The drawing code sets pen and brush on this object, not on the canvas behind it. They
        // are carried over before each shape, or it would be drawn with whatever the canvas had
        // last.
        ziel.stiftUndPinselVon(*this);
        ziel.fuellen(l, o, r, u);
    }
    void linie(int x1, int y1, int x2, int y2) override
    {
        ziel.stiftUndPinselVon(*this);
        ziel.linie(x1, y1, x2, y2);
    }
    void rechteck(int l, int o, int r, int u) override
    {
        ziel.stiftUndPinselVon(*this);
        ziel.rechteck(l, o, r, u);
    }
    void ellipse(int l, int o, int r, int u) override
    {
        ziel.stiftUndPinselVon(*this);
        ziel.ellipse(l, o, r, u);
    }
    void polygon(const punkt* punkte, int anzahl) override
    {
        ziel.stiftUndPinselVon(*this);
        ziel.polygon(punkte, anzahl);
    }

private:
    malerLeinwand& ziel;
};

TEST(Export, shapesOutsideThePictureAreLeftOutAndTheDrawingLooksTheSame)
{
    fensterZustand z;
    z.formCreate(697, 466);
    // Four years without a cut make a canopy dense enough for the shapes left out to weigh in the
    // comparison of sizes below.
    for (int i = 0; i < 48; ++i)
        z.wachsenClick();
    // Zoomed in: most of the canopy lies beyond the paint box, some shapes across its edges.
    for (int i = 0; i < 3; ++i)
        z.grossClick();
    const QRect kasten(0, 0, z.paintBoxBreite(), z.paintBoxHoehe());
    // Draws the same state twice with the same painter settings; `begrenzt` alone decides whether
    // the canvas may leave shapes out. The target can be an image, to compare pixels, or a
    // QPicture, to compare how much was drawn.
    const auto malen = [&](bool begrenzt, QPaintDevice& ziel) {
        QPainter maler(&ziel);
        maler.setRenderHint(QPainter::Antialiasing);
        // Cuts both drawings to the same area, so the unlimited one cannot leave marks that the
        // other lacks.
        maler.setClipRect(kasten);
        malerLeinwand formen(maler);
        ohneGrenze alles(formen);
        auto kopie = z.klonen();
        // The cast gives both arms of the choice the common type `leinwand*`. The two canvas
        // classes are not related to each other, so the compiler could not find it alone.
        kopie->setzeLeinwand(begrenzt ? static_cast<leinwand*>(&formen) : &alles);
        kopie->bildZeichnen();
        kopie->setzeLeinwand(nullptr);
    };
    QImage mit(kasten.size(), QImage::Format_RGB32);
    QImage ohne(kasten.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels. Without the fill, places that nothing was painted on
    // could differ by chance.
    mit.fill(Qt::white);
    ohne.fill(Qt::white);
    malen(true, mit);
    malen(false, ohne);
    EXPECT_TRUE(mit == ohne);
    QPicture wenige;
    QPicture alle;
    malen(true, wenige);
    malen(false, alle);
    // A QPicture records the painter's commands, and its size is the length of that record.
    // Limited to the paint box, the record must be less than half as long.
    EXPECT_LT(2 * static_cast<long long>(wenige.size()), static_cast<long long>(alle.size()));
}

TEST(Export, theSvgAndThePdfHoldThePictureWithItsMonthAndYear)
{
    QTemporaryDir ordner;
    testFenster fenster;
    zeigen(fenster);
    vigneZumZeigen(fenster);
    const QString png = ordner.filePath(QStringLiteral("bild.png"));
    ASSERT_EQ(fenster.bildExportieren(png, bildFormat::png1), "");
    const QImage bild(png);
    // Fourteen steps from April of year 1 lead to June of year 2.
    const QString unterschrift = QStringLiteral("juin, année 2");

    const QString svg = ordner.filePath(QStringLiteral("bild.svg"));
    ASSERT_EQ(fenster.bildExportieren(svg, bildFormat::svg), "");
    QSvgRenderer zeichnung(svg);
    ASSERT_TRUE(zeichnung.isValid());
    QImage gemalt(zeichnung.defaultSize(), QImage::Format_RGB32);
    gemalt.fill(Qt::white);
    {
        // The block ends the painter before the image is read below.
        QPainter maler(&gemalt);
        zeichnung.render(&maler);
    }
    // The drawing may be larger than the paint box, so it is cut to the size of the PNG from the
    // top left corner. The two renderers soften edges differently, hence a share and not equality.
    EXPECT_GT(aehnlich(gemalt.copy(QRect(QPoint(0, 0), bild.size())), bild), 0.95);
    QFile svgDatei(svg);
    ASSERT_TRUE(svgDatei.open(QIODevice::ReadOnly));
    // The caption must stand in the file as text. Drawn as outlines it would look the same but
    // could not be found here.
    EXPECT_TRUE(QString::fromUtf8(svgDatei.readAll()).contains(unterschrift));

    const QString pdf = ordner.filePath(QStringLiteral("bild.pdf"));
    ASSERT_EQ(fenster.bildExportieren(pdf, bildFormat::pdf), "");
    const QString text = programmAusgabe(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(unterschrift)) << text.toStdString();
    EXPECT_TRUE(programmAusgabe(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\n"))));
    const QString seite = ordner.filePath(QStringLiteral("seite"));
    programmAusgabe(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                     QStringLiteral("-singlefile"), pdf, seite});
    // `pdftoppm` adds the ending itself, and `-singlefile` keeps it from adding a page number, so
    // this is the name to look for.
    const QImage seitenBild(seite + QStringLiteral(".png"));
    ASSERT_FALSE(seitenBild.isNull());
    // The picture's background covers most of the page.
    long long hintergrund = 0;
    for (int j = 0; j < seitenBild.height(); ++j)
        for (int i = 0; i < seitenBild.width(); ++i) {
            const QColor c = seitenBild.pixelColor(i, j);
            // Counts the pixels near the background colour FAF0E6, with a little room in each
            // channel for rounding.
            if (std::abs(c.red() - 0xFA) < 12 && std::abs(c.green() - 0xF0) < 12 &&
                std::abs(c.blue() - 0xE6) < 12)
                ++hintergrund;
        }
    // One third of the page is the least that passes. It leaves room for the margins, the vine and
    // the caption, but not for a small picture in a corner.
    EXPECT_GT(hintergrund, seitenBild.width() * seitenBild.height() / 3);
}

TEST(Export, printingDrawsThePageAsThePdfDoes)
{
    QTemporaryDir ordner;
    testFenster fenster;
    vigneZumZeigen(fenster);
    QPrinter drucker(QPrinter::HighResolution);
    // The printer writes into a file, so the test needs no device, and the page can be read back
    // with the same tool as the exported PDF.
    drucker.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = ordner.filePath(QStringLiteral("druck.pdf"));
    drucker.setOutputFileName(pdf);
    ASSERT_TRUE(fenster.seiteDrucken(drucker));
    const QString text = programmAusgabe(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("juin, année 2"))) << text.toStdString();
}

TEST(Export, aFileThatCannotBeWrittenIsReported)
{
    testFenster fenster;
    // An empty answer would mean success. Each format is tried, because an image, a drawing and a
    // document need not notice a missing folder in the same way.
    for (bildFormat f : {bildFormat::png1, bildFormat::svg, bildFormat::pdf})
        EXPECT_NE(fenster.bildExportieren(QStringLiteral("/kein/ordner/bild"), f), "");
}

// An export is a save: a write-protected file stays as it was, a link gets its target replaced.
TEST(Export, everyFormatKeepsAWriteProtectedFileAndFollowsALink)
{
    QTemporaryDir ordner;
    testFenster fenster;
    for (bildFormat f : {bildFormat::png1, bildFormat::svg, bildFormat::pdf}) {
        // The three rounds use the same names. That is why the protected file is removed at the
        // end of its part, and target and link before theirs.
        const QString geschuetzt = ordner.filePath(QStringLiteral("geschuetzt"));
        {
            QFile datei(geschuetzt);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write("alt");
        }
        // The file is read-only but its folder is not. Putting a new file in its place would still
        // be allowed there, so the export has to respect the protection of the file itself.
        ASSERT_EQ(::chmod(geschuetzt.toLocal8Bit().constData(), 0444), 0);
        EXPECT_NE(fenster.bildExportieren(geschuetzt, f), "");
        QFile alt(geschuetzt);
        ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
        EXPECT_EQ(alt.readAll(), QByteArray("alt")) << static_cast<int>(f);
        alt.close();
        QFile::remove(geschuetzt);

        const QString ziel = ordner.filePath(QStringLiteral("ziel"));
        const QString verweis = ordner.filePath(QStringLiteral("verweis"));
        QFile::remove(ziel);
        QFile::remove(verweis);
        {
            // The target starts empty, so that any size above 0 afterwards comes from the export.
            QFile datei(ziel);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile::link(ziel, verweis));
        EXPECT_EQ(fenster.bildExportieren(verweis, f), "");
        // The export must go to the file the link points to. Replacing the link by a plain file
        // would leave the old target untouched.
        EXPECT_TRUE(QFileInfo(verweis).isSymLink()) << static_cast<int>(f);
        EXPECT_GT(QFileInfo(ziel).size(), 0) << static_cast<int>(f);
    }
}

TEST(Export, aPictureThatFindsNoMemoryIsReportedAndTheVineStays)
{
    QTemporaryDir ordner;
    testFenster fenster;
    for (int i = 0; i < 14; ++i)
        fenster.wachsenClick();
    const std::uint64_t stand = rebenStand(fenster.zustand());
    // No room for the pixels of an image: the images are refused, and the drawings, which keep
    // no pixels, are made.
    const std::uint64_t grenze = fenster.zustand().speicherGrenze;
    // `zustand()` hands out the window's own state, so the limit takes effect at once. The old
    // value is kept above and put back after the loop.
    fenster.zustand().speicherGrenze = 1;
    for (bildFormat f : {bildFormat::png1, bildFormat::png4, bildFormat::svg, bildFormat::pdf}) {
        const QString pfad = ordner.filePath(QStringLiteral("bild%1").arg(static_cast<int>(f)));
        const bool bild = f == bildFormat::png1 || f == bildFormat::png4;
        // For an image `bild` is true, so `empty()` must be false: there is a message, and no
        // file. For a drawing it is the other way round.
        EXPECT_EQ(fenster.bildExportieren(pfad, f).empty(), !bild);
        EXPECT_EQ(QFileInfo::exists(pfad), !bild);
    }
    fenster.zustand().speicherGrenze = grenze;
    EXPECT_EQ(rebenStand(fenster.zustand()), stand);
    // No memory for a single branch: the pictures read the vine as it lies, without a copy.
    vorJedemZweig = [] { throw std::bad_alloc(); };
    for (bildFormat f : {bildFormat::png1, bildFormat::png4, bildFormat::svg, bildFormat::pdf}) {
        const QString pfad = ordner.filePath(QStringLiteral("ohne%1").arg(static_cast<int>(f)));
        EXPECT_EQ(fenster.bildExportieren(pfad, f), "");
        EXPECT_TRUE(QFileInfo::exists(pfad));
    }
    QPrinter drucker;
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(ordner.filePath(QStringLiteral("seite.pdf")));
    EXPECT_TRUE(fenster.seiteDrucken(drucker));
    // The hook is shared by the whole program, not tied to this window. It must be cleared before
    // anything grows a vine again, in later tests as well.
    vorJedemZweig = nullptr;
    EXPECT_EQ(rebenStand(fenster.zustand()), stand);
}

// A plain state without a window, `ohne`, goes through the same steps beside the window. Whatever
// the mark adds must stay out of the trace, the hit and the cursor, so the two have to agree at
// each point and after the cut.
TEST(Schnittmarke, marksTheNodeAPressWouldCutAndChangesNoTraceNorHit)
{
    testFenster fenster;
    zeigen(fenster);
    for (int i = 0; i < 14; ++i)
        teil<QPushButton>(fenster, "wachsen")->click();
    fensterZustand ohne;
    // Takes over the window's real size. Screen points such as (300, 200) would otherwise mean
    // different places in the vine on the two sides.
    ohne.formCreate(fenster.zustand().ansicht.fensterBreite,
                    fenster.zustand().ansicht.fensterHoehe);
    for (int i = 0; i < 14; ++i)
        ohne.wachsenClick();
    ASSERT_EQ(spur(fenster.zustand()), spur(ohne));
    teil<QPushButton>(fenster, "schneiden")->click();
    ohne.schneidenClick();
    // Zoomed far out, a point at the edge lies more than 1000 world units from every node:
    // the hover keeps the old hit, while the mark shows what the wide search of a press finds.
    for (int i = 0; i < 16; ++i) {
        teil<QToolButton>(fenster, "klein")->click();
        ohne.kleinClick();
    }
    const QPoint wege[] = {{300, 200}, {2, 2}, {590, 5}, {295, 300}, {3, 430}};
    for (const QPoint& p : wege) {
        maus(teil<TPaintBox>(fenster, "PaintBox1"), QEvent::MouseMove, p, Qt::NoButton,
             Qt::NoButton);
        // A move can wait while the window is still busy with the one before. Handling the events
        // first makes sure that this one has arrived.
        QApplication::processEvents();
        ohne.paintBox1MouseMove(p.x(), p.y());
        EXPECT_TRUE(teil<TPaintBox>(fenster, "PaintBox1")->schnittMarkeSichtbar());
        // The hits point into two separate vines and can never be equal as pointers. What is
        // compared is whether each one is the stock of its own vine.
        EXPECT_EQ(fenster.zustand().rebe.treffer == fenster.zustand().rebe.stock.get(),
                  ohne.rebe.treffer == ohne.rebe.stock.get());
        EXPECT_EQ(fenster.zustand().rebe.trefferKnoten, ohne.rebe.trefferKnoten);
        EXPECT_EQ(fenster.zustand().werkzeug.cursorNummer, ohne.werkzeug.cursorNummer);
    }
    maus(teil<TPaintBox>(fenster, "PaintBox1"), QEvent::MouseButtonPress, {3, 430}, Qt::LeftButton,
         Qt::LeftButton);
    // The same press on both sides: a mark that had altered the hit would now lead to a different
    // cut.
    ohne.paintBox1MouseDown(3, 430);
    EXPECT_EQ(spur(fenster.zustand()), spur(ohne));
    EXPECT_EQ(rebenStand(fenster.zustand()), rebenStand(ohne));
    // The mark follows the view; leaving the paint box takes it away.
    maus(teil<TPaintBox>(fenster, "PaintBox1"), QEvent::MouseMove, {300, 200}, Qt::NoButton,
         Qt::NoButton);
    teil<QToolButton>(fenster, "gross")->click();
    // The pointer has not moved but the view has. The mark must be worked out afresh for the same
    // screen point, as this call does.
    const schnittVorschau nachZoom = schnittVorschauBerechnen(fenster.zustand(), 300, 200);
    EXPECT_EQ(teil<TPaintBox>(fenster, "PaintBox1")->schnittMarkeKnoten(),
              QPoint(nachZoom.knoten.x, nachZoom.knoten.y));
    QEvent verlassen(QEvent::Leave);
    QApplication::sendEvent(teil<TPaintBox>(fenster, "PaintBox1"), &verlassen);
    EXPECT_FALSE(teil<TPaintBox>(fenster, "PaintBox1")->schnittMarkeSichtbar());
    // Zooming works the mark out again where the pointer is over the paint box. With the pointer
    // gone, it must not bring the mark back.
    teil<QToolButton>(fenster, "klein")->click();
    EXPECT_FALSE(teil<TPaintBox>(fenster, "PaintBox1")->schnittMarkeSichtbar());
    // Brings the mark back, so that the change of tool has something to take away.
    maus(teil<TPaintBox>(fenster, "PaintBox1"), QEvent::MouseMove, {300, 200}, Qt::NoButton,
         Qt::NoButton);
    // Another tool takes the mark away.
    teil<QPushButton>(fenster, "biegen")->click();
    EXPECT_FALSE(teil<TPaintBox>(fenster, "PaintBox1")->schnittMarkeSichtbar());
}

TEST(Maus, theViewStaysPutWhileABendDragLastsSoTheWoodDoesNotJump)
{
    testFenster fenster;
    for (int i = 0; i < 14; ++i)
        teil<QPushButton>(fenster, "wachsen")->click();
    teil<QPushButton>(fenster, "biegen")->click();
    // The same drag without anything in between.
    auto erwartet = fenster.zustand().klonen();
    erwartet->paintBox1MouseDown(300, 300);
    erwartet->paintBox1MouseMove(330, 280);
    erwartet->paintBox1MouseUp(330, 280);

    auto* bild = teil<TPaintBox>(fenster, "PaintBox1");
    // A copy of the view's values, not a reference, since the window's view is what might change.
    const ansicht vorher = fenster.zustand().ansicht;
    maus(bild, QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
    rad(bild, 120);
    for (const char* name : {"agrandir1", "reduire1", "haut1", "gauche1", "ajuster1"})
        teil<QAction>(fenster, name)->trigger();
    // The left button stays among the held ones throughout, so the bend goes on while the middle
    // button comes and goes.
    maus(bild, QEvent::MouseButtonPress, {300, 300}, Qt::MiddleButton,
         Qt::LeftButton | Qt::MiddleButton);
    // With both buttons down this move must not pan. Nor may it leave a lasting bend: the trace at
    // the end has to match a drag that never came near this point.
    maus(bild, QEvent::MouseMove, {360, 240}, Qt::NoButton, Qt::LeftButton | Qt::MiddleButton);
    maus(bild, QEvent::MouseButtonRelease, {360, 240}, Qt::MiddleButton, Qt::LeftButton);
    EXPECT_EQ(fenster.zustand().ansicht.massstab, vorher.massstab);
    EXPECT_EQ(fenster.zustand().ansicht.versatzX, vorher.versatzX);
    EXPECT_EQ(fenster.zustand().ansicht.versatzY, vorher.versatzY);
    maus(bild, QEvent::MouseMove, {330, 280}, Qt::NoButton, Qt::LeftButton);
    maus(bild, QEvent::MouseButtonRelease, {330, 280}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(spur(fenster.zustand()), spur(*erwartet));
    // After the drag the view commands work again.
    teil<QAction>(fenster, "agrandir1")->trigger();
    // The release ends the lock on the view; without this check, a lock that stayed on would go
    // unnoticed.
    EXPECT_GT(fenster.zustand().ansicht.massstab, vorher.massstab);
}

TEST(Schnittmarke, staysUnderThePointerThroughAMiddleDrag)
{
    testFenster fenster;
    zeigen(fenster);
    for (int i = 0; i < 14; ++i)
        teil<QPushButton>(fenster, "wachsen")->click();
    teil<QPushButton>(fenster, "schneiden")->click();
    auto* bild = teil<TPaintBox>(fenster, "PaintBox1");
    maus(bild, QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoButton);
    const QPoint vorher = bild->schnittMarkeKnoten();
    maus(bild, QEvent::MouseButtonPress, {300, 300}, Qt::MiddleButton, Qt::MiddleButton);
    maus(bild, QEvent::MouseMove, {360, 260}, Qt::NoButton, Qt::MiddleButton);
    maus(bild, QEvent::MouseButtonRelease, {360, 260}, Qt::MiddleButton, Qt::NoButton);
    // The wood moved with the pointer: the mark is what a press there would cut.
    const schnittVorschau dort = schnittVorschauBerechnen(fenster.zustand(), 360, 260);
    ASSERT_TRUE(bild->schnittMarkeSichtbar());
    EXPECT_EQ(bild->schnittMarkeKnoten(), QPoint(dort.knoten.x, dort.knoten.y));
    // The pointer went 60 to the right and 40 up, and the marked node moved by just as much. These
    // lengths leave no rest of a step over; others could put the node a few pixels behind the
    // pointer.
    EXPECT_EQ(bild->schnittMarkeKnoten(), vorher + QPoint(60, -40));
}

TEST(Schnittmarke, coversTheCutNodeAndTheWoodAboveIt)
{
    fensterZustand z;
    z.formCreate(697, 466);
    for (int i = 0; i < 14; ++i)
        z.wachsenClick();
    z.schneidenClick();
    const punkt ziel{300, 300};
    const schnittVorschau v = schnittVorschauBerechnen(z, ziel.x, ziel.y);
    ASSERT_TRUE(v.vorhanden);
    // The press is made on a copy, so that `z` remains the state that the preview was made for.
    auto kopie = z.klonen();
    const long long vorher = zweigZahl(*kopie);
    kopie->paintBox1MouseDown(ziel.x, ziel.y);
    const zweig& geschnitten = *kopie->rebe.aktiv;
    // After the cut `aktiv` is the branch that was cut, and the node at its new `laenge` is the
    // place of the cut. The preview must have named the same point beforehand.
    EXPECT_EQ(v.knoten.x, kopie->bildschirmX(geschnitten.knotenX[geschnitten.laenge]));
    EXPECT_EQ(v.knoten.y, kopie->bildschirmY(geschnitten.knotenY[geschnitten.laenge]));
    // One line for the cut branch's end, one for every branch that goes with it.
    const long long weg = vorher - zweigZahl(*kopie);
    EXPECT_GE(static_cast<long long>(v.linien.size()), weg);
    EXPECT_LE(static_cast<long long>(v.linien.size()), weg + 1);
}

TEST(Meldungen, sayWhatHappenedToTheFileFirstAndTheDetailAfter)
{
    QTemporaryDir ordner;
    const QString text = ordner.filePath(QStringLiteral("vigne.txt"));
    {
        QFile datei(text);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        // Long enough to be read, but with nothing of a vine file in it, so the message must speak
        // of the wrong kind of file and not of a missing one.
        datei.write(QByteArray(600, 'x'));
    }
    struct fall {
        QString pfad;
        QString erste;
    };
    const fall faelle[] = {
        {text, QStringLiteral("« vigne.txt » n'est pas un fichier de vigne de ce programme.")},
        {ordner.filePath(QStringLiteral("fehlt.kav")),
         QStringLiteral("« fehlt.kav » est introuvable.")},
        {ordner.path(),
         QStringLiteral("« %1 » n'a pas pu être lu.").arg(QFileInfo(ordner.path()).fileName())},

        // A name cannot break the message into lines or turn its text around.
        {ordner.filePath(QString::fromUtf8("deux\nlignes\u202Evak.kav")),
         QString::fromUtf8("« deux\uFFFDlignes\uFFFDvak.kav » est introuvable.")},
    };
    for (const fall& f : faelle) {
        SCOPED_TRACE(f.erste.toStdString());
        testFenster fenster;
        QString erste;
        QString detail;
        // Set up before the open, which blocks in its message box. Both texts are read before the
        // box is closed.
        beiDialog<QMessageBox>([&](QMessageBox* box) {
            erste = box->text();
            detail = box->informativeText();
            box->close();
        });
        fenster.dateiOeffnen(f.pfad);
        // In the last case the line break and the character U+202E, which reverses the direction
        // of text, must each appear as U+FFFD. The rest of the name stays readable.
        EXPECT_EQ(erste, f.erste);
        EXPECT_FALSE(detail.isEmpty());
        EXPECT_NE(detail, erste);
        EXPECT_EQ(fenster.letzteMeldungText(), f.erste);
        // A file that could not be opened must not become the vine's file, or the next save would
        // write to it.
        EXPECT_TRUE(fenster.vigneDatei().isEmpty());
    }
}

TEST(Statusleiste, showsMonthYearBranchesFileAndTheLastMessage)
{
    QTemporaryDir ordner;
    testFenster fenster;
    // One branch takes the singular, "1 branche"; the plural is checked further down.
    EXPECT_EQ(fenster.statusText(), QStringLiteral("avril, année 1 · 1 branche · nouvelle vigne"));
    // The vine's year runs from April to March: the calendar's new year starts no new one.
    for (int i = 0; i < 8; ++i)
        teil<QPushButton>(fenster, "wachsen")->click();
    // Eight steps after April comes December. The ninth leads to January, still in year 1, the
    // eleventh to March, and the twelfth to April, where year 2 begins.
    EXPECT_TRUE(fenster.statusText().startsWith(QStringLiteral("décembre, année 1 · ")));
    teil<QPushButton>(fenster, "wachsen")->click();
    EXPECT_TRUE(fenster.statusText().startsWith(QStringLiteral("janvier, année 1 · ")));
    for (int i = 0; i < 2; ++i)
        teil<QPushButton>(fenster, "wachsen")->click();
    EXPECT_TRUE(fenster.statusText().startsWith(QStringLiteral("mars, année 1 · ")));
    teil<QPushButton>(fenster, "wachsen")->click();
    EXPECT_TRUE(fenster.statusText().startsWith(QStringLiteral("avril, année 2 · ")));
    const QString zweige = QStringLiteral("%1 branches").arg(zweigZahl(fenster.zustand()));
    EXPECT_TRUE(fenster.statusText().contains(zweige)) << fenster.statusText().toStdString();
    fenster.speichernAls = ordner.filePath(QStringLiteral("rebe.kav"));
    teil<QAction>(fenster, "speichern1")->trigger();
    EXPECT_TRUE(fenster.statusText().endsWith(QStringLiteral(" · rebe.kav")));
    // The last message is the last one: a refusal gives way to a later success.
    EXPECT_EQ(fenster.letzteMeldungText(), QStringLiteral("Vigne enregistrée : « rebe.kav »."));
    // Only the missing file brings up a box. The successful open two lines further on has none to
    // answer.
    beiDialog<QMessageBox>([](QMessageBox* box) { box->close(); });
    fenster.dateiOeffnen(ordner.filePath(QStringLiteral("fehlt.kav")));
    EXPECT_EQ(fenster.letzteMeldungText(), QStringLiteral("« fehlt.kav » est introuvable."));
    fenster.dateiOeffnen(ordner.filePath(QStringLiteral("rebe.kav")));
    EXPECT_EQ(fenster.letzteMeldungText(), QStringLiteral("Vigne ouverte : « rebe.kav »."));
    auto* links = fenster.statusBar()->findChild<QLabel*>(QStringLiteral("statusLinks"));
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->text(), fenster.statusText());
    // The season label keeps its own text.
    EXPECT_EQ(teil<QLabel>(fenster, "Monatl")->text(), QStringLiteral("print.  "));
    // Thousands grouped as in French, as the report writes them.
    for (int i = 0; i < 36; ++i)
        fenster.zustand().wachsenClick();
    ASSERT_GE(zweigZahl(fenster.zustand()), 1000);
    // The grouping sign comes from QLocale, so the test does not depend on which kind of blank Qt
    // uses for French. Below 1000 there would be none, hence the check before.
    const QString viele = QLocale(QLocale::French).toString(zweigZahl(fenster.zustand())) +
                          QStringLiteral(" branches");
    EXPECT_TRUE(fenster.statusText().contains(viele)) << fenster.statusText().toStdString();
}

TEST(Dateidialoge, startInTheDocumentsAndThenInTheFolderLastUsed)
{
    QTemporaryDir ordner;
    dialogFenster fenster;
    QString zuerst;
    beiDialog<QFileDialog>([&](QFileDialog* d) {
        zuerst = d->directory().absolutePath();
        d->setDirectory(ordner.path());
        // "fileNameEdit" is the name of the input line in Qt's own file dialog. A dialog of the
        // desktop has no such child, so the window has to use Qt's.
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("rebe.kav"));
        // `accept` is protected in QFileDialog but public in QDialog. Being virtual, the call
        // through the base still runs the file dialog's version.
        static_cast<QDialog*>(d)->accept();
    });
    const QString gewaehlt = fenster.dateiZumSpeichern();
    EXPECT_EQ(gewaehlt, ordner.filePath(QStringLiteral("rebe.kav")));
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a documents folder the dialog must start in the home folder. The test accepts
    // whichever the machine has.
    EXPECT_EQ(zuerst,
              QFileInfo(dokumente).isDir() ? QDir(dokumente).absolutePath() : QDir::homePath());
    QString danach;
    beiDialog<QFileDialog>([&](QFileDialog* d) {
        danach = d->directory().absolutePath();
        d->reject();
    });
    fenster.dateiZumOeffnen();
    // The folder chosen while saving is where opening starts: the two dialogs share the last
    // folder.
    EXPECT_EQ(danach, QDir(ordner.path()).absolutePath());
}

TEST(Beschaeftigt, clicksDuringASeasonStepAreDroppedAndTheWaitCursorShows)
{
    testFenster fenster;
    zeigen(fenster);
    // Five unpruned years: a step takes some milliseconds, long enough to click into.
    for (int i = 0; i < 60; ++i)
        fenster.zustand().wachsenClick();
    const int monat = fenster.zustand().rebe.monat;
    bool beschaeftigt = false;
    bool warteCursor = false;
    // The timer is set before the step and fires as soon as events are handled. The step has to
    // let events through while it works, so this runs in the middle of it.
    QTimer::singleShot(0, [&] {
        beschaeftigt = fenster.istBeschaeftigt();
        warteCursor = QApplication::overrideCursor() &&
                      QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        QTest::mouseClick(teil<QPushButton>(fenster, "Neu"), Qt::LeftButton);
        QTest::keySequence(&fenster, QKeySequence(Qt::Key_Plus));
    });
    // Read before the click; the plus key sent during the step must not have changed it.
    const double massstab = fenster.zustand().ansicht.massstab;
    teil<QPushButton>(fenster, "wachsen")->click();
    ASSERT_TRUE(beschaeftigt) << "the step ended before the click came";
    EXPECT_TRUE(warteCursor);

    // Lets anything that was merely put off take effect now. The input has to be dropped, not
    // saved up for later.
    QApplication::processEvents();
    // One step and no more: the month goes from 5 to 6, as 5 % 12 + 1, and from 12 it would go to
    // 1. New would have left it at 5.
    EXPECT_EQ(fenster.zustand().rebe.monat, monat % 12 + 1);
    EXPECT_EQ(fenster.zustand().ansicht.massstab, massstab);
    EXPECT_EQ(fenster.fragen, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(fenster.istBeschaeftigt());
}

TEST(Beschaeftigt, clicksWhileAPictureIsExportedOrPrintedAreDropped)
{
    QTemporaryDir ordner;
    struct fall {
        const char* name;
        // Returns true when the work succeeded, whichever way the work itself reports it.
        std::function<bool(testFenster&)> arbeit;
    };
    const fall faelle[] = {
        {"svg",
         [&](testFenster& f) {
             return f.bildExportieren(ordner.filePath(QStringLiteral("b.svg")), bildFormat::svg)
                 .empty();
         }},
        {"pdf",
         [&](testFenster& f) {
             return f.bildExportieren(ordner.filePath(QStringLiteral("b.pdf")), bildFormat::pdf)
                 .empty();
         }},
        {"print",
         [&](testFenster& f) {
             QPrinter drucker(QPrinter::HighResolution);
             drucker.setOutputFormat(QPrinter::PdfFormat);
             drucker.setOutputFileName(ordner.filePath(QStringLiteral("d.pdf")));
             return f.seiteDrucken(drucker);
         }},
    };
    for (const fall& f : faelle) {
        SCOPED_TRACE(f.name);
        testFenster fenster;
        zeigen(fenster);
        // Four unpruned years: as a vector picture, most of a second.
        for (int i = 0; i < 48; ++i)
            fenster.zustand().wachsenClick();
        const int monat = fenster.zustand().rebe.monat;
        bool beschaeftigt = false;
        QTimer::singleShot(0, [&] {
            beschaeftigt = fenster.istBeschaeftigt();
            // The click asks for a season step. Were it let through or kept for later, the month
            // would have moved on when it is compared below.
            QTest::mouseClick(teil<QPushButton>(fenster, "wachsen"), Qt::LeftButton);
        });
        ASSERT_TRUE(f.arbeit(fenster));
        // Tells a test that proved nothing from one that passed: if the timer found the window
        // idle, the click did not meet any work.
        ASSERT_TRUE(beschaeftigt) << "the picture was done before the click came";
        QApplication::processEvents();
        EXPECT_EQ(fenster.zustand().rebe.monat, monat);
        EXPECT_FALSE(fenster.istBeschaeftigt());
    }
}

TEST(Beschaeftigt, workAskedForWhileTheWindowWorksIsRefusedNotTakenAsDone)
{
    QTemporaryDir ordner;
    testFenster fenster;
    zeigen(fenster);
    for (int i = 0; i < 60; ++i)
        fenster.zustand().wachsenClick();
    const QString bild = ordner.filePath(QStringLiteral("bild.svg"));
    // Hides the type of the same name for the rest of this test.
    std::string antwort;
    bool beschaeftigt = false;
    QTimer::singleShot(0, [&] {
        beschaeftigt = fenster.istBeschaeftigt();
        // Calls the export itself, not a button, while the step is running. The caller must be
        // given an error text here, because an empty one would claim a picture that does not
        // exist.
        antwort = fenster.bildExportieren(bild, bildFormat::svg);
    });
    teil<QPushButton>(fenster, "wachsen")->click();
    ASSERT_TRUE(beschaeftigt) << "the step ended before the export was asked for";
    EXPECT_NE(antwort.find("occup"), std::string::npos) << antwort;
    EXPECT_FALSE(QFileInfo::exists(bild));
}

TEST(Export, theDialogOffersEveryFormatAndGivesTheChosenFilesEnding)
{
    QTemporaryDir ordner;
    struct fall {
        // Place of the filter in the dialog's list, which has five. Filter 0 gives the PNG at
        // screen size and filter 2 the one at four times its size.
        int filter;
        const char* name;
        const char* datei;
        bildFormat format;
    };
    const fall faelle[] = {
        {0, "bild", "bild.png", bildFormat::png1},
        {2, "bild", "bild.png", bildFormat::png4},
        {3, "bild", "bild.svg", bildFormat::svg},
        {4, "bild", "bild.pdf", bildFormat::pdf},
        // A typed ending says what the user wants.
        {0, "bild.pdf", "bild.pdf", bildFormat::pdf},
    };
    for (const fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dialogFenster fenster;
        QStringList filter;
        beiDialog<QFileDialog>([&](QFileDialog* d) {
            filter = d->nameFilters();
            d->setDirectory(ordner.path());
            d->selectNameFilter(filter.value(f.filter));
            // The dialog tells its own filter choice only when the user makes it.
            emit d->filterSelected(filter.value(f.filter));
            d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QLatin1String(f.name));
            static_cast<QDialog*>(d)->accept();
        });
        bildFormat format = bildFormat::png1;
        const QString pfad = fenster.exportZiel(format);
        // Checked beside the chosen format so that a filter added or dropped shows up here: the
        // places used in the table above would then shift.
        EXPECT_EQ(filter.size(), 5);
        // With "bild" typed, the ending of the chosen filter is added. With "bild.pdf" the name
        // stays as typed, and the format follows it, although the filter says PNG.
        EXPECT_EQ(pfad, ordner.filePath(QLatin1String(f.datei)));
        EXPECT_EQ(format, f.format);
    }
}

namespace {

QString tafelText(std::string_view t)
{
    // A `string_view` need not end with a zero byte, so its length is passed along.
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

} // namespace

// Holds the window's menus against the table in both directions: each named entry must match the
// next row of its menu, and no row may be left over. An entry added to one side alone makes the
// test fail.
TEST(menueTafel, theWindowsMenusAndKeysAreTheTablesInItsOrder)
{
    testFenster fenster;
    zeigen(fenster);
    std::vector<const menueEintrag*> gesehen;
    const auto koepfe = menueKoepfe();
    const QList<QAction*> leiste = fenster.menuBar()->actions();
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(leiste.size(), static_cast<qsizetype>(koepfe.size()));
    for (std::size_t m = 0; m < koepfe.size(); ++m) {
        QMenu* menue = leiste[static_cast<qsizetype>(m)]->menu();
        ASSERT_TRUE(menue);
        EXPECT_EQ(menue->objectName(), tafelText(koepfe[m].name));
        EXPECT_EQ(menue->title(), tafelText(koepfe[m].text));
        // The menu's entries, the program's exercises aside, are the table's rows of it.
        std::vector<const menueEintrag*> zeilen;
        for (const menueEintrag& e : menueTafel())
            if (e.menue == koepfe[m].menue)
                zeilen.push_back(&e);
        std::size_t k = 0;
        // Remembers a separator until the next entry of the table. Entries that are skipped below
        // do not reset it, so a separator before them still counts for the table's entry that
        // follows.
        bool trenner = false;
        for (QAction* a : menue->actions()) {
            if (a->isSeparator()) {
                trenner = true;
                continue;
            }
            if (a->objectName().startsWith(QStringLiteral("uebung_")) || a->objectName().isEmpty())
                continue;
            // More entries than rows would read past the end of `zeilen` in the next line.
            ASSERT_LT(k, zeilen.size()) << a->objectName().toStdString();
            const menueEintrag& e = *zeilen[k++];
            SCOPED_TRACE(std::string(e.name));
            // It must be the same action, not one that looks alike: the other tests trigger
            // entries through `menueAktion`.
            EXPECT_EQ(a, fenster.menueAktion(e.punkt));
            EXPECT_EQ(a->objectName(), tafelText(e.name));
            EXPECT_EQ(a->text().toStdString(), e.text);
            const QList<QKeySequence> tasten =
                e.tasten.empty()
                    ? QList<QKeySequence>()
                    : QKeySequence::listFromString(tafelText(e.tasten), QKeySequence::PortableText);
            EXPECT_EQ(a->shortcuts(), tasten);
            EXPECT_EQ(a->isCheckable(), e.umschaltbar);
            EXPECT_EQ(trenner, e.trennerDavor);
            trenner = false;
            gesehen.push_back(&e);
        }
        EXPECT_EQ(k, zeilen.size());
    }
    // The keys of the whole window work with every menu closed.
    for (const menueEintrag& e : menueTafel()) {
        SCOPED_TRACE(std::string(e.name));
        QAction* a = fenster.menueAktion(e.punkt);
        ASSERT_TRUE(a);
        // Being among the window's own actions is what makes a key work outside the menus. The
        // table says for each row whether that is wanted.
        EXPECT_EQ(fenster.actions().contains(a), e.fensterTaste);
        // A row without a menu can be reached by its keys alone, so it must have some.
        if (e.menue == menueArt::keins) {
            EXPECT_EQ(a->text(), tafelText(e.text));
            EXPECT_FALSE(a->shortcuts().isEmpty());
        }
    }
    // A key given twice would give neither: Qt calls it ambiguous.
    QList<QKeySequence> tasten;
    for (const menueEintrag& e : menueTafel())
        for (const QKeySequence& t : fenster.menueAktion(e.punkt)->shortcuts()) {
            EXPECT_FALSE(tasten.contains(t)) << t.toString().toStdString();
            tasten.push_back(t);
        }
    std::size_t inMenues = 0;
    for (const menueEintrag& e : menueTafel())
        inMenues += e.menue != menueArt::keins ? 1 : 0;
    // The loop over the menus sees just the rows whose menu has a head. A row that names a menu
    // without one would have slipped through, and shows up in this count.
    EXPECT_EQ(gesehen.size(), inMenues);
}

namespace {

// Notes, when a dialog is asked for, how far the bend drag had come; then cancels it.
class dialogZeuge : public testFenster {
public:
    // One entry for each dialog asked for, so its length also tells whether a dialog came up at
    // all.
    std::vector<double> gesehen;

protected:
    void sehen()
    {
        // Without an active branch 0.0 is noted, so that a dialog is still counted.
        const zweig* aktiv = zustand().rebe.aktiv;
        gesehen.push_back(aktiv ? aktiv->kruemmung : 0.0);
    }
    QString dateiZumSpeichern() override
    {
        sehen();
        return {};
    }
    QString exportZiel(bildFormat&) override
    {
        sehen();
        return {};
    }
    bool druckDialog(QPrinter&) override
    {
        sehen();
        return false;
    }
    QString lektionZumSpeichern() override
    {
        sehen();
        return {};
    }
    QString uebungZumOeffnen() override
    {
        sehen();
        return {};
    }
    bool uebungAngaben(uebung&) override
    {
        sehen();
        return false;
    }
    QString schuelerName(bool& ok) override
    {
        sehen();
        // The name alone cannot tell a cancelled dialog from an empty input, so `ok` says it.
        ok = false;
        return {};
    }
    QStringList vergleichDateien() override
    {
        sehen();
        return {};
    }
};

} // namespace

// A bend drag is left with one move done and one waiting, then a menu entry with a dialog is
// chosen. What the dialog leads to, a file or a page, must be made from the vine as the pointer
// left it, so the waiting move has to be done before the dialog opens.
TEST(menueTafel, anEntryWithADialogFirstCatchesUpWithThePointerMovesThatWaited)
{
    const menuePunkt punkte[] = {
        menuePunkt::enregistrerSous, menuePunkt::exporter,
        menuePunkt::imprimer,        menuePunkt::leconEnregistrer,
        menuePunkt::uebungOeffnen,   menuePunkt::uebungSpeichern,
        menuePunkt::fiche,           menuePunkt::ficheDrucken,
        menuePunkt::vergleichen,
    };
    for (const menuePunkt p : punkte) {
        SCOPED_TRACE(std::string(menueInfo(p).name));
        dialogZeuge fenster;
        zeigen(fenster);
        // Past the first bud break: the stock has shoots to bend.
        for (int i = 0; i < 14; ++i)
            fenster.wachsenClick();
        fensterZustand& k = fenster.zustand();
        const zweig* t = nullptr;
        // `triebe` has empty places. This takes the first shoot that exists.
        for (const auto& trieb : k.rebe.stock->triebe)
            if (trieb && !t)
                t = trieb.get();
        ASSERT_TRUE(t);
        const int x = k.bildschirmX(t->knotenX[4]);
        const int y = k.bildschirmY(t->knotenY[4]);
        fenster.biegenClick();
        fenster.PaintBox1MouseDown(x, y);
        // The first move is carried out at once, and its bend is the value to compare with.
        fenster.PaintBox1MouseMove(x - 20, y);
        const double erster = k.rebe.aktiv->kruemmung;
        // Comes while the window is still busy with the first: it waits.
        fenster.PaintBox1MouseMove(x - 60, y + 30);
        // Makes sure that the second move really waits. Had it been done already, the test would
        // pass without any catching up.
        ASSERT_EQ(k.rebe.aktiv->kruemmung, erster);
        fenster.menueAktion(p)->trigger();
        ASSERT_EQ(fenster.gesehen.size(), 1u);
        QApplication::processEvents();
        // The bend seen by the dialog is no longer that of the first move, and handling the
        // remaining events changes it no further: the waiting move was done once, in full, before
        // the dialog.
        EXPECT_NE(fenster.gesehen.front(), erster);
        EXPECT_EQ(fenster.gesehen.front(), k.rebe.aktiv->kruemmung);
    }
}
