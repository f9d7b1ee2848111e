/*
 * Builds the main window and the help window as real widgets, works them by clicks, pointer
 * events, shortcuts and menu actions, and reads back geometry, texts, cursors, pixels and the
 * state behind them. main creates the QApplication that the widgets need, starts a watchdog timer
 * for unexpected dialogs and then runs the tests. The fixtures change the process-wide working
 * directory, because the windows look there for cursor files and the help text. File names and
 * answers come from subclasses that override the window's dialog functions; where a real modal
 * dialog must appear, its handler is registered before the call that opens it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include "fensterHilfen.h"
#include "referenzBild.h"

#include "fenster/hilfform.h"
#include "fenster/qtText.h"
#include "fenster/tform1.h"
#include "fenster/verlaufFenster.h"
#include "model/speicherGrenze.h"
#include "model/zweigSpeicher.h"
#include "qt/cursorDatei.h"
#include "qtDrucken.h"
#include "skript/skript.h"

using namespace taille;
using namespace taille::fensterHilfen;

namespace {

// QStringLiteral builds the string at compile time, so TAILLE_DATEN_ORDNER must expand to a quoted
// literal. Being a namespace constant, it is ready before main creates the application.
const QString datenOrdner = QStringLiteral(TAILLE_DATEN_ORDNER);

// What the user types into the dialog's file name box.
void tippen(QFileDialog* dialog, const QString& name)
{
    // fileNameEdit is the object name of the line edit inside Qt's own file dialog. A native
    // system dialog has no such child, so this helper needs a dialog opened with
    // DontUseNativeDialog. The ASSERT below leaves only this helper on failure, not the test that
    // called it.
    auto* feld = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(feld, nullptr);
    feld->setText(name);
}

// Takes its argument by value because remove edits the string in place. "&Annuler" becomes
// "Annuler"; every ampersand goes, a doubled one included, so tests compare captions regardless of
// which letter carries the mnemonic.
QString ohneKuerzel(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Runs a test with the given working directory and goes back afterwards.
class arbeitsOrdner {
public:
    // The old directory is read in the initializer, before the body changes it. Guards may be
    // nested, as in the test without cursor files: they unwind in reverse order, each returning to
    // the directory it found.
    explicit arbeitsOrdner(const QString& ordner) : vorher(QDir::currentPath())
    {
        QDir::setCurrent(ordner);
    }
    // Runs also when a failed ASSERT returns early from a test, so the next test doesn't inherit a
    // foreign working directory.
    ~arbeitsOrdner() { QDir::setCurrent(vorher); }

private:
    QString vorher;
};

// A pointer move as the window system delivers it, without running the event loop.
void bewegen(QWidget* w, const QPoint& ort, Qt::MouseButtons tasten)
{
    // A move carries NoButton as the button that caused it, while the buttons held down travel in
    // tasten. That is how a drag (LeftButton) and a hover (NoButton) differ. sendEvent delivers
    // synchronously, so the widget's handler has returned when this function does, but work it put
    // off until later has not run yet.
    QMouseEvent bewegung(QEvent::MouseMove, QPointF(ort), QPointF(w->mapToGlobal(ort)),
                         Qt::NoButton, tasten, Qt::NoModifier);
    QApplication::sendEvent(w, &bewegung);
}

void loslassen(QWidget* w, const QPoint& ort)
{
    // On a release the causing button is the left one and the set of held buttons is already
    // empty, as Qt reports the state after the event.
    QMouseEvent los(QEvent::MouseButtonRelease, QPointF(ort), QPointF(w->mapToGlobal(ort)),
                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &los);
}

// Lets the window do what waits for an empty queue.
void leerlauf()
{
    // More than one pass, because handling one event can post further ones, such as a repaint
    // after a state change.
    for (int k = 0; k < 3; ++k)
        QApplication::processEvents();
}

// Compares what two cursors show, so that a cursor loaded by the window equals one loaded
// separately by the test from the same file. Both pixmaps are brought to one format first, since
// QImage counts images of different formats as unequal.
bool gleicherCursor(const QCursor& a, const QCursor& b)
{
    return a.shape() == b.shape() && a.hotSpot() == b.hotSpot() &&
           a.pixmap().toImage().convertToFormat(QImage::Format_ARGB32) ==
               b.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The window with its file dialogs replaced by names chosen by the test.
class dateiFenster : public TForm1 {
public:
    // An empty name stands for a dialog the user cancelled; aCancelledDialogChangesNothing relies
    // on that default for both names.
    QString speichernAls;
    QString oeffnen;
    // Counts saving and opening together, so one save followed by one open gives 2.
    int dialoge = 0;
    // By default a changed vine is given up without saving, so tests that open a file after
    // growing are not held up by the question.
    antwort frageAntwort = antwort::nePasEnregistrer;
    int fragen = 0;

protected:
    antwort aenderungenFrage() override
    {
        ++fragen;
        return frageAntwort;
    }
    QString dateiZumSpeichern() override
    {
        ++dialoge;
        return speichernAls;
    }
    QString dateiZumOeffnen() override
    {
        ++dialoge;
        return oeffnen;
    }
};

// Base fixture of the window tests. GoogleTest builds a fresh object per test, and its directory
// guard is in place before the test body creates a window and is undone after that window is gone.
class Hauptfenster : public ::testing::Test {
protected:
    // The cursor files and the help text are found in the working directory.
    Hauptfenster() : imDatenOrdner(datenOrdner) {}

    void zeigen(TForm1& fenster)
    {
        // Geometry and visibility are only settled once the window is exposed and the events that
        // showing caused have been handled. Tests that read sizes, pixels or isVisible therefore
        // call this first; tests that look only at texts or state can do without.
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        QApplication::processEvents();
    }

    arbeitsOrdner imDatenOrdner;
};

// One expected control. The rectangle is relative to the parent, not to the window: "hoch" at (24,
// 16) in GroupBox3, which itself stands at (8, 288), lies at (32, 304) in klientFlaeche.
struct steuerelement {
    const char* name;
    const char* eltern;
    QRect ort;
    const char* text;
};

// Buttons call their caption text and group boxes call it title, hence the two casts. Any other
// widget gives an empty string, which also equals the "" expected of the blank arrow buttons.
QString beschriftung(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return {};
}

} // namespace

TEST_F(Hauptfenster, placesEveryControlWhereTheOldWindowHadIt)
{
    // The blanks inside the captions are part of what is checked: " tailler " without its outer
    // spaces would fail. The parent is listed too, since a control moved into another container
    // could keep its numbers and still stand elsewhere.
    const steuerelement tafel[] = {
        {"wachsen", "klientFlaeche", {8, 16, 75, 25}, "pousser"},
        {"schneiden", "klientFlaeche", {8, 48, 75, 25}, " tailler "},
        {"biegen", "klientFlaeche", {8, 80, 75, 25}, "courbe"},
        {"Neu", "klientFlaeche", {8, 112, 75, 25}, "New"},
        {"rueck", "klientFlaeche", {8, 144, 75, 25}, "  retour  "},
        {"GroupBox1", "klientFlaeche", {8, 192, 73, 41}, "saison    "},
        {"GroupBox2", "klientFlaeche", {8, 240, 73, 41}, "mode "},
        {"GroupBox3", "klientFlaeche", {8, 288, 73, 73}, "navigation"},
        {"GroupBox4", "klientFlaeche", {8, 368, 73, 65}, "   zoom    "},
        {"hoch", "GroupBox3", {24, 16, 17, 17}, ""},
        {"runter", "GroupBox3", {24, 48, 17, 17}, ""},
        {"links", "GroupBox3", {8, 32, 17, 17}, ""},
        {"rechts", "GroupBox3", {40, 32, 17, 17}, ""},
        {"gross", "GroupBox4", {8, 24, 23, 22}, "+"},
        {"klein", "GroupBox4", {40, 24, 23, 22}, "-"},
    };
    TForm1 fenster;
    zeigen(fenster);
    for (const steuerelement& s : tafel) {
        SCOPED_TRACE(s.name);
        // findChild searches the whole tree below the window, so controls inside group boxes are
        // found by name as well. It gives null for an unknown name, and the ASSERT after it stops
        // before the pointer is used.
        auto* w = fenster.findChild<QWidget*>(QLatin1String(s.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), QLatin1String(s.eltern));
        EXPECT_EQ(w->geometry(), s.ort);
        EXPECT_EQ(beschriftung(w), QString::fromUtf8(s.text));
        // isVisible is true only if all ancestors are shown too, which is why the window had to be
        // shown first.
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(Hauptfenster, givesTheButtonsAndLabelsTheirFontsAndColours)
{
    struct schrift {
        const char* name;
        int pixel;
        bool fett;
        // Buttons draw their caption with ButtonText, labels and group boxes with WindowText. A
        // check of the wrong role would read a colour that the widget doesn't use for its caption.
        QPalette::ColorRole rolle;
        QColor farbe; // invalid: the system's text colour
    };
    const schrift tafel[] = {
        {"wachsen", 12, true, QPalette::ButtonText, QColor(0, 128, 0)},
        {"schneiden", 12, true, QPalette::ButtonText, QColor(0, 128, 128)},
        {"biegen", 12, true, QPalette::ButtonText, {}},
        {"Neu", 12, true, QPalette::ButtonText, {}},
        {"rueck", 11, true, QPalette::ButtonText, QColor(0, 0, 0)},
        {"Monatl", 11, true, QPalette::WindowText, QColor(0, 128, 0)},
        {"BMod", 11, true, QPalette::WindowText, QColor(128, 0, 0)},
        {"GroupBox1", 11, false, QPalette::WindowText, {}},
        {"GroupBox3", 11, false, QPalette::WindowText, {}},
        {"gross", 16, false, QPalette::ButtonText, {}},
        {"klein", 16, false, QPalette::ButtonText, {}},
    };
    // Not shown: fonts and palettes must be in place as soon as the constructor returns.
    TForm1 fenster;
    for (const schrift& s : tafel) {
        SCOPED_TRACE(s.name);
        auto* w = fenster.findChild<QWidget*>(QLatin1String(s.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->font().family(), QStringLiteral("Comic Sans MS"));
        EXPECT_EQ(w->font().pixelSize(), s.pixel);
        EXPECT_EQ(w->font().bold(), s.fett);
        // An entry without a colour is compared with the application's own palette, not with a
        // fixed value, so the test holds under any system theme. Both sides use the Active group,
        // whether the button is enabled or not.
        const QColor erwartet =
            s.farbe.isValid() ? s.farbe : QApplication::palette().color(QPalette::Active, s.rolle);
        EXPECT_EQ(w->palette().color(QPalette::Active, s.rolle), erwartet);
    }
}

// The table above gives "rueck" black text in the Active group. If that black were also set for
// the Disabled group, a disabled undo button would look as if it could be pressed; so the Disabled
// colour must differ from black.
TEST_F(Hauptfenster, greysOutTheUndoButtonLikeAnyDisabledButton)
{
    TForm1 fenster;
    ASSERT_FALSE(teil<QPushButton>(fenster, "rueck")->isEnabled());
    EXPECT_NE(teil<QPushButton>(fenster, "rueck")
                  ->palette()
                  .color(QPalette::Disabled, QPalette::ButtonText),
              QColor(0, 0, 0));
}

TEST_F(Hauptfenster, explainsTheBlankNavigationAndZoomButtonsInFrench)
{
    const std::pair<const char*, const char*> tafel[] = {
        {"hoch", "vers le haut"},     {"runter", "vers le bas"}, {"links", "vers la gauche"},
        {"rechts", "vers la droite"}, {"gross", "agrandir"},     {"klein", "réduire"},
    };
    TForm1 fenster;
    for (const auto& [name, tipp] : tafel) {
        auto* knopf = fenster.findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(knopf, nullptr) << name;
        // The tips are decoded as UTF-8 because "réduire" holds an accented letter; Latin-1 would
        // turn it into two characters.
        EXPECT_EQ(knopf->toolTip(), QString::fromUtf8(tipp)) << name;
        // With NoFocus a click on an arrow or zoom button leaves the keyboard focus where it was.
        EXPECT_EQ(knopf->focusPolicy(), Qt::NoFocus) << name;
    }
}

TEST_F(Hauptfenster, hasTheFileAndHelpMenusWithTheirOldCaptionsAndTheEditMenuBetween)
{
    TForm1 fenster;
    // Collects the visible captions of a menu or menu bar in order. Separators are skipped and
    // mnemonics stripped, so neither affects the comparison, while trailing blanks such as those
    // in "fin " still count.
    auto texte = [](const QList<QAction*>& aktionen) {
        QStringList t;
        for (const QAction* a : aktionen)
            if (!a->isSeparator())
                t << ohneKuerzel(a->text());
        return t;
    };
    // The old items keep their captions and order; the new ones stand beside them.
    EXPECT_EQ(texte(fenster.menuBar()->actions()),
              QStringList({QStringLiteral("fich."), QStringLiteral("édition"),
                           QStringLiteral("vue"), QStringLiteral("exercices"),
                           QStringLiteral("bilan"), QStringLiteral("aide ")}));
    EXPECT_EQ(
        texte(teil<QMenu>(fenster, "Datei1")->actions()),
        QStringList({QStringLiteral("ouvr."), QStringLiteral("enregistrer"),
                     QStringLiteral("enreg.   "), QStringLiteral("ouvrir une leçon…"),
                     QStringLiteral("enregistrer la leçon…"), QStringLiteral("exporter l'image…"),
                     QStringLiteral("imprimer…"), QStringLiteral("fin ")}));
    EXPECT_EQ(texte(teil<QMenu>(fenster, "Edition1")->actions()),
              QStringList({QStringLiteral("annuler"), QStringLiteral("rétablir"),
                           QStringLiteral("historique…")}));
    EXPECT_EQ(texte(teil<QMenu>(fenster, "Hilfe1")->actions()),
              QStringList({QStringLiteral("manual   ")}));
}

TEST_F(Hauptfenster, opensAt196By103With705By512IncludingTheMenuBar)
{
    TForm1 fenster;
    zeigen(fenster);
    EXPECT_EQ(fenster.windowTitle(), QStringLiteral("demonstration de taille           "));
    // Without a window manager there is no frame; the offscreen platform draws a thin one.
    EXPECT_EQ(fenster.frameGeometry().topLeft(), QPoint(196, 103));
    // size() leaves out the frame but includes menu bar and status bar, so the client area is
    // lower than 512 by the heights of both.
    EXPECT_EQ(fenster.size(), QSize(705, 512));
    // The client area lies between the menu bar and the status bar.
    EXPECT_EQ(fenster.centralWidget()->geometry(),
              QRect(0, fenster.menuBar()->height(), 705,
                    512 - fenster.menuBar()->height() - fenster.statusBar()->height()));
}

TEST_F(Hauptfenster, handsTheAreaBelowTheMenuBarToTheCoreAsClientArea)
{
    TForm1 fenster;
    zeigen(fenster);
    // The core must be given the central widget's size, not the window's 705 by 512, or its
    // picture would reach under the menu bar.
    const QSize klient = fenster.centralWidget()->size();
    EXPECT_EQ(fenster.zustand().ansicht.startBreite, klient.width());
    EXPECT_EQ(fenster.zustand().ansicht.startHoehe, klient.height());
    // No resize has changed the start-up view: it is still the identity.
    EXPECT_EQ(fenster.zustand().ansicht.massstab, 1.0);
    // The paint box starts at (88, 8), right of the button column. The 95 taken from the width is
    // 88 on the left plus 7 on the right, the 16 from the height is 8 above and 8 below: a client
    // width of 705 leaves 610 for the picture.
    EXPECT_EQ(teil<QWidget>(fenster, "PaintBox1")->geometry(),
              QRect(88, 8, klient.width() - 95, klient.height() - 16));
}

TEST_F(Hauptfenster, startsInSpringWithNoToolAndNothingToUndo)
{
    // Neither shown nor given events to handle, so the texts and positions checked here are the
    // ones the constructor leaves behind.
    TForm1 fenster;
    EXPECT_EQ(teil<QLabel>(fenster, "Monatl")->text(), QStringLiteral("print.  "));
    EXPECT_EQ(teil<QLabel>(fenster, "BMod")->text(), QStringLiteral("aucun "));
    EXPECT_FALSE(teil<QPushButton>(fenster, "rueck")->isEnabled());
    EXPECT_EQ(teil<QLabel>(fenster, "Monatl")->pos(), QPoint(8, 16));
    EXPECT_EQ(teil<QLabel>(fenster, "BMod")->pos(), QPoint(8, 16));
}

TEST_F(Hauptfenster, letsTheLabelsGrowWithTheirTexts)
{
    TForm1 fenster;
    // The month is written straight into the state, which by itself tells the window nothing; the
    // click that follows takes a season step and makes the labels show new texts.
    fenster.zustand().rebe.monat = 8;
    teil<QPushButton>(fenster, "wachsen")->click();
    for (QLabel* l : {teil<QLabel>(fenster, "Monatl"), teil<QLabel>(fenster, "BMod")}) {
        SCOPED_TRACE(l->objectName().toStdString());
        // The width must hold the text as measured in the label's own font, so the check doesn't
        // depend on which font the machine really finds. The height stays fixed at 16.
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
        EXPECT_EQ(l->height(), 16);
    }
}

TEST_F(Hauptfenster, resizesThePaintBoxWithTheWindow)
{
    TForm1 fenster;
    zeigen(fenster);
    // 100 more in each direction than the start size of 705 by 512. The paint box must take all of
    // the gain: 805 - 95 gives 710 instead of 610. The core learns the new client size in
    // fensterBreite and fensterHoehe.
    fenster.resize(805, 612);
    QApplication::processEvents();
    const QSize klient = fenster.centralWidget()->size();
    ASSERT_EQ(klient.width(), 805);
    EXPECT_EQ(fenster.zustand().ansicht.fensterBreite, 805);
    EXPECT_EQ(fenster.zustand().ansicht.fensterHoehe, klient.height());
    EXPECT_EQ(teil<QWidget>(fenster, "PaintBox1")->geometry(),
              QRect(88, 8, klient.width() - 95, klient.height() - 16));
}

// The paint box of height 0 is the core's case now (fenster_zustand_test): the window stops
// at a size where every control and some picture stay in sight.
TEST_F(Hauptfenster, aWindowMadeTinyStopsWhereEveryControlStaysVisible)
{
    TForm1 fenster;
    zeigen(fenster);
    // Far less than the controls need, so the window's minimum size has to take effect.
    fenster.resize(60, 40);
    QApplication::processEvents();
    // repaint draws at once rather than queueing, so a failure to draw at the smallest size shows
    // up here.
    teil<QWidget>(fenster, "PaintBox1")->repaint();
    // rect() starts at (0, 0) in the central widget's own coordinates, the same system in which
    // its direct children give their geometry.
    const QRect klient = fenster.centralWidget()->rect();
    for (QWidget* w : fenster.centralWidget()->findChildren<QWidget*>()) {
        // findChildren also returns what lies deeper, such as the arrows inside GroupBox3. Their
        // geometry is relative to the group box and would mean nothing against the central
        // widget's rectangle.
        if (w->parentWidget() != fenster.centralWidget())
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(klient.contains(w->geometry())) << w->geometry().bottom();
    }
    EXPECT_FALSE(teil<QWidget>(fenster, "PaintBox1")->size().isEmpty());
    EXPECT_GT(fenster.zustand().ansicht.massstab, 0.0);
}

TEST_F(Hauptfenster, showsThePictureInsideItsFrame)
{
    TForm1 fenster;
    zeigen(fenster);
    // grab renders the widget into a pixmap, so the result doesn't depend on what covers the
    // window on the screen.
    const QImage bild = teil<QWidget>(fenster, "PaintBox1")->grab().toImage();
    ASSERT_EQ(bild.size(), teil<QWidget>(fenster, "PaintBox1")->size());
    // Colours are red + 256 green + 65536 blue.
    EXPECT_EQ(bild.pixelColor(0, 0), QColor(0x50, 0x64, 0x14));
    // The opposite corner is at width - 1 and height - 1. Together the two corners show that the
    // frame reaches both ends of the box. In the number form given above, its colour is 80 + 256 *
    // 100 + 65536 * 20 = 1336400.
    EXPECT_EQ(bild.pixelColor(bild.width() - 1, bild.height() - 1), QColor(0x50, 0x64, 0x14));
    // A point well inside must have another colour than the frame, so a box filled with the frame
    // colour alone would not pass.
    EXPECT_EQ(bild.pixelColor(450, 200), QColor(0xFA, 0xF0, 0xE6));
}

TEST_F(Hauptfenster, showsExactlyThePictureOfThePixelRules)
{
    TForm1 fenster;
    zeigen(fenster);
    // Forty steps give the vine many branches, and the zoom and shift after them move the view
    // away from the identity. An error in scaling or offset would stay hidden at scale 1 with no
    // shift.
    for (int k = 0; k < 40; ++k)
        teil<QPushButton>(fenster, "wachsen")->click();
    teil<QToolButton>(fenster, "klein")->click();
    teil<QToolButton>(fenster, "hoch")->click();
    QApplication::processEvents();
    // The comparison is pixel by pixel without tolerance. The conversion gives the grabbed image a
    // fixed format, since QImage equality also compares formats. The reference is drawn from the
    // very state the window holds, so both sides see the same vine and the same view.
    const QImage bild =
        teil<QWidget>(fenster, "PaintBox1")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(bild, referenzBild(fenster.zustand()));
}

TEST_F(Hauptfenster, movesAndZoomsThePictureWithItsButtons)
{
    // Expected change of the view after one click: dx and dy are added to the offset, faktor is
    // the resulting scale. "klein" is the inverse of "gross", as 1.2 * (1 / 1.2) is 1.
    struct fall {
        const char* knopf;
        double dx;
        double dy;
        double faktor;
    };
    const fall tafel[] = {
        {"hoch", 0, 10, 1},    {"runter", 0, -10, 1}, {"links", 10, 0, 1},
        {"rechts", -10, 0, 1}, {"gross", 0, 0, 1.2},  {"klein", 0, 0, 1 / 1.2},
    };
    for (const fall& f : tafel) {
        SCOPED_TRACE(f.knopf);
        // A new window for each button, because the scale is compared as an absolute value and has
        // to start from 1.
        TForm1 fenster;
        const fensterZustand& z = fenster.zustand();
        // Copies, not references: z refers to the live state, whose offsets the click changes.
        const double x = z.ansicht.versatzX;
        const double y = z.ansicht.versatzY;
        fenster.findChild<QToolButton*>(QLatin1String(f.knopf))->click();
        EXPECT_DOUBLE_EQ(z.ansicht.versatzX, x + f.dx);
        EXPECT_DOUBLE_EQ(z.ansicht.versatzY, y + f.dy);
        EXPECT_DOUBLE_EQ(z.ansicht.massstab, f.faktor);
    }
}

TEST_F(Hauptfenster, newBringsBackTheStartUpView)
{
    TForm1 fenster;
    // A zoom and a shift first, so that leaving either of them in place would be noticed after
    // "Neu".
    teil<QToolButton>(fenster, "gross")->click();
    teil<QToolButton>(fenster, "links")->click();
    teil<QPushButton>(fenster, "Neu")->click();
    EXPECT_DOUBLE_EQ(fenster.zustand().ansicht.massstab, 1.0);
    // The start-up offset is the negative of the view's centre. Without the reset, the shift by
    // "links" would leave it 10 too large.
    EXPECT_DOUBLE_EQ(fenster.zustand().ansicht.versatzX, -fenster.zustand().ansicht.mitteX);
    EXPECT_EQ(teil<QLabel>(fenster, "BMod")->text(), QStringLiteral("aucun "));
}

TEST_F(Hauptfenster, showsTheModeAndCursorOfEachToolButton)
{
    // For "schneiden" the arrow is right only as long as the pointer has not come near the vine;
    // another test hovers over the stock and expects a different cursor.
    struct fall {
        const char* knopf;
        const char* modus;
        const char* cursorDatei; // empty: the cursor stays the arrow
    };
    const fall tafel[] = {
        {"wachsen", "pousser", "wachs.cur"},
        {"biegen", "courbe", "hand.cur"},
        {"schneiden", "couper   ", ""},
    };
    for (const fall& f : tafel) {
        SCOPED_TRACE(f.knopf);
        TForm1 fenster;
        fenster.findChild<QPushButton*>(QLatin1String(f.knopf))->click();
        EXPECT_EQ(teil<QLabel>(fenster, "BMod")->text(), QLatin1String(f.modus));
        if (*f.cursorDatei == '\0') {
            EXPECT_EQ(teil<QWidget>(fenster, "PaintBox1")->cursor().shape(), Qt::ArrowCursor);
            continue;
        }
        // The expected cursor is loaded through the full path, while the window finds the same
        // file by way of the working directory. The ASSERT keeps a missing file from being taken
        // for a wrong cursor.
        const std::optional<QCursor> erwartet =
            cursorLaden(datenOrdner + QLatin1Char('/') + QLatin1String(f.cursorDatei));
        ASSERT_TRUE(erwartet.has_value());
        EXPECT_TRUE(gleicherCursor(teil<QWidget>(fenster, "PaintBox1")->cursor(), *erwartet));
    }
}

TEST_F(Hauptfenster, withoutCursorFilesEveryToolShowsTheArrow)
{
    QTemporaryDir leer;
    // This guard lies on top of the fixture's one and must be declared after leer: destruction
    // runs backwards, so the process leaves the temporary directory before that directory is
    // deleted. The window must come later still, since it looks for its cursors here.
    arbeitsOrdner dort(leer.path());
    TForm1 fenster;
    for (QPushButton* knopf :
         {teil<QPushButton>(fenster, "wachsen"), teil<QPushButton>(fenster, "biegen"),
          teil<QPushButton>(fenster, "schneiden")}) {
        knopf->click();
        EXPECT_EQ(teil<QWidget>(fenster, "PaintBox1")->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(Hauptfenster, aCutWithTheRightButtonEnablesUndo)
{
    TForm1 fenster;
    zeigen(fenster);
    // The cutting tool has to be chosen before the press; the press then lands at (295, 434), 6
    // pixels above the foot of the stock.
    teil<QPushButton>(fenster, "schneiden")->click();
    // The young stock stands on paint-box pixel (295, 440) and grows upward.
    QTest::mousePress(teil<QWidget>(fenster, "PaintBox1"), Qt::RightButton, Qt::NoModifier,
                      QPoint(295, 434));
    QTest::mouseRelease(teil<QWidget>(fenster, "PaintBox1"), Qt::RightButton, Qt::NoModifier,
                        QPoint(295, 434));
    EXPECT_TRUE(teil<QPushButton>(fenster, "rueck")->isEnabled());
    // The copy serves once.
    teil<QPushButton>(fenster, "rueck")->click();
    EXPECT_FALSE(teil<QPushButton>(fenster, "rueck")->isEnabled());
}

TEST_F(Hauptfenster, hoveringInCutModeReachesTheCoreInPaintBoxPixels)
{
    TForm1 fenster;
    zeigen(fenster);
    teil<QPushButton>(fenster, "schneiden")->click();
    // Built by hand without a button, as a hover. The local and global positions are equal here,
    // so this test relies on the window using the local one.
    QMouseEvent bewegung(QEvent::MouseMove, QPointF(123, 234), QPointF(123, 234), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(teil<QWidget>(fenster, "PaintBox1"), &bewegung);
    // At start-up a paint-box pixel is the same world point.
    EXPECT_EQ(fenster.zustand().werkzeug.zug.klickX, 123);
    EXPECT_EQ(fenster.zustand().werkzeug.zug.klickY, 234);
}

TEST_F(Hauptfenster, inCutModeTheUpwardStockShowsTheUpwardSecateurs)
{
    const QString pfad = datenOrdner + QStringLiteral("/Cursor4.cur");
    TForm1 fenster;
    zeigen(fenster);
    teil<QPushButton>(fenster, "schneiden")->click();
    // (296, 436) is 1 pixel to the right of the foot of the stock and 4 above it, close enough to
    // count as pointing at it. In contrast to the plain arrow after choosing the tool, the hover
    // must bring up the cursor from Cursor4.cur.
    QMouseEvent bewegung(QEvent::MouseMove, QPointF(296, 436), QPointF(296, 436), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(teil<QWidget>(fenster, "PaintBox1"), &bewegung);
    const std::optional<QCursor> erwartet = cursorLaden(pfad);
    ASSERT_TRUE(erwartet.has_value());
    EXPECT_TRUE(gleicherCursor(teil<QWidget>(fenster, "PaintBox1")->cursor(), *erwartet));
}

// Two windows with the same vine: one gets a burst of pointer moves, the other only the last.
class zugFenster : public Hauptfenster {
protected:
    void SetUp() override
    {
        // Both windows go through the same steps from the same start, so any later difference can
        // only come from the pointer events. The growth is applied to the state directly, and the
        // picture is drawn once at the end instead of after each of the 30 steps.
        for (TForm1* f : {&fenster, &vergleich}) {
            zeigen(*f);
            for (int s = 0; s < 30; ++s)
                f->zustand().wachsenSchritt();
            f->zustand().bildZeichnen();
        }
        const fensterZustand& z = fenster.zustand();
        // Shoot 7 and its node 5 exist only because of the 30 steps above; with far fewer steps
        // these indices could lie past the end.
        const zweig& rute = *z.rebe.stock->triebe[7];
        // The node's coordinates are turned into a pixel of the paint box, because that is where
        // the tests press and move. One position serves both windows, as their vines and views are
        // equal.
        ast = QPoint(z.bildschirmX(rute.knotenX[5]), z.bildschirmY(rute.knotenY[5]));
    }

    // Moves that stay near the branch, and where the last of them ends.
    QPoint schwall(TForm1& f, Qt::MouseButtons tasten)
    {
        // The offsets run through -18 to 18 across and -11 to 11 down with different periods, so
        // neighbouring moves differ. For k = 1 the pointer is at ast + (-17, -10); the last, k =
        // 200, gives 200 % 37 - 18 = -3 and 200 % 23 - 11 = 5, thus ast + (-3, 5). The event loop
        // never runs in between, so the moves pile up.
        QPoint ort;
        for (int k = 1; k <= anzahl; ++k) {
            ort = ast + QPoint(k % 37 - 18, k % 23 - 11);
            bewegen(teil<QWidget>(f, "PaintBox1"), ort, tasten);
        }
        return ort;
    }

    // The base fixture is constructed before these members, so both windows are already created in
    // the data directory.
    TForm1 fenster;
    TForm1 vergleich;
    QPoint ast;
    const int anzahl = 200;
};

TEST_F(zugFenster, aBurstOfMovesDuringABendDrawsFewPicturesAndEndsAsItsLastMove)
{
    for (TForm1* f : {&fenster, &vergleich}) {
        teil<QPushButton>(*f, "biegen")->click();
        QTest::mousePress(teil<QWidget>(*f, "PaintBox1"), Qt::LeftButton, Qt::NoModifier, ast);
    }
    // Lets the press settle, so that pictures it causes are not counted against the burst.
    leerlauf();
    // Read after the press, which picks the branch to bend; before it, aktiv need not be that
    // branch.
    const double start = fenster.zustand().rebe.aktiv->kruemmung;
    const auto bilder = fenster.zustand().bilder;
    const QPoint letzter = schwall(fenster, Qt::LeftButton);
    leerlauf();
    // The second window gets only the final position. It is idle, so this single move is dealt
    // with at once and its state can be read without running the event loop.
    bewegen(teil<QWidget>(vergleich, "PaintBox1"), letzter, Qt::LeftButton);
    // 200 moves may cost at most 3 pictures: moves that arrive while others wait must be merged
    // rather than drawn one by one. The next check, that the bend did change, keeps a window that
    // ignores the burst from passing.
    EXPECT_LE(fenster.zustand().bilder - bilder, 3u) << "of " << anzahl << " moves";
    EXPECT_NE(fenster.zustand().rebe.aktiv->kruemmung, start);
    // Compared exactly, without tolerance: the same start and the same last position must lead to
    // the same bits. If skipped moves left a trace, the bend would depend on how fast the machine
    // handles events.
    EXPECT_EQ(fenster.zustand().rebe.aktiv->kruemmung, vergleich.zustand().rebe.aktiv->kruemmung);
    EXPECT_EQ(fenster.zustand().rebe.aktiv->daempfung, vergleich.zustand().rebe.aktiv->daempfung);
    EXPECT_EQ(fenster.zustand().werkzeug.zug.mausX, vergleich.zustand().werkzeug.zug.mausX);
    EXPECT_EQ(fenster.zustand().werkzeug.zug.mausY, vergleich.zustand().werkzeug.zug.mausY);
}

TEST_F(zugFenster, aReleaseRightAfterABurstFirstDoesTheMovesThatWait)
{
    for (TForm1* f : {&fenster, &vergleich}) {
        teil<QPushButton>(*f, "biegen")->click();
        QTest::mousePress(teil<QWidget>(*f, "PaintBox1"), Qt::LeftButton, Qt::NoModifier, ast);
    }
    leerlauf();
    // No leerlauf between the burst and the release, on purpose: the last move is then still
    // waiting, and the release itself has to carry it out. Otherwise the branch would stop at an
    // earlier position than the pointer.
    const QPoint letzter = schwall(fenster, Qt::LeftButton);
    loslassen(teil<QWidget>(fenster, "PaintBox1"), letzter);
    bewegen(teil<QWidget>(vergleich, "PaintBox1"), letzter, Qt::LeftButton);
    loslassen(teil<QWidget>(vergleich, "PaintBox1"), letzter);
    // Read through the shoot's place in the stock, not through aktiv, since the drag is over by
    // now.
    const zweig& gebogen = *fenster.zustand().rebe.stock->triebe[7];
    EXPECT_EQ(fenster.zustand().werkzeug.zug.gedrueckt, 0);
    EXPECT_EQ(gebogen.kruemmung, vergleich.zustand().rebe.stock->triebe[7]->kruemmung);
    EXPECT_EQ(gebogen.daempfung, vergleich.zustand().rebe.stock->triebe[7]->daempfung);
    // Compares the positions of all nodes, so a bend that is right in its parameters but not
    // carried through to the shape would fail.
    EXPECT_EQ(gebogen.knotenX, vergleich.zustand().rebe.stock->triebe[7]->knotenX);
    EXPECT_EQ(teil<QWidget>(fenster, "PaintBox1")->grab().toImage(),
              teil<QWidget>(vergleich, "PaintBox1")->grab().toImage());
}

TEST_F(zugFenster, aBurstOfHoversInCutModeEndsWithTheCursorOfItsLastMove)
{
    for (TForm1* f : {&fenster, &vergleich})
        teil<QPushButton>(*f, "schneiden")->click();
    // With no button held these are hovers. In cut mode they change the node found and the cursor,
    // so the checks cover the position, the hit and the cursor shape after the last move.
    const QPoint letzter = schwall(fenster, Qt::NoButton);
    leerlauf();
    bewegen(teil<QWidget>(vergleich, "PaintBox1"), letzter, Qt::NoButton);
    EXPECT_EQ(fenster.zustand().werkzeug.zug.klickX, vergleich.zustand().werkzeug.zug.klickX);
    EXPECT_EQ(fenster.zustand().werkzeug.zug.klickY, vergleich.zustand().werkzeug.zug.klickY);
    EXPECT_EQ(fenster.zustand().rebe.trefferKnoten, vergleich.zustand().rebe.trefferKnoten);
    EXPECT_EQ(fenster.zustand().werkzeug.cursorNummer, vergleich.zustand().werkzeug.cursorNummer);
    EXPECT_EQ(teil<QWidget>(fenster, "PaintBox1")->cursor().shape(),
              teil<QWidget>(vergleich, "PaintBox1")->cursor().shape());
}

TEST_F(Hauptfenster, finClosesTheWindow)
{
    TForm1 fenster;
    zeigen(fenster);
    teil<QAction>(fenster, "ende1")->trigger();
    EXPECT_FALSE(fenster.isVisible());
}

TEST_F(Hauptfenster, manualShowsTheHelpWindowModally)
{
    TForm1 fenster;
    THilfform hilfe;
    // The form stays a local of this test; the window is only told which one to show.
    fenster.setzeHilfform(&hilfe);
    bool modal = false;
    // Has to be registered before the trigger, because the modal window keeps trigger from
    // returning until Button1 is clicked. The comparison of addresses makes sure that it is the
    // form handed over, not another one.
    beiDialog<THilfform>([&](THilfform* h) {
        modal = h == &hilfe;
        h->Button1->click();
    });
    teil<QAction>(fenster, "Anleitung1")->trigger();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(hilfe.isVisible());
}

TEST_F(Hauptfenster, savesAndOpensThroughTheFileNamesItIsGiven)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("rebe.kav"));
    dateiFenster fenster;
    fenster.speichernAls = pfad;
    fenster.oeffnen = pfad;
    // Month 9 belongs to another season than the start, so the label can show whether the saved
    // month really came back.
    fenster.zustand().rebe.monat = 9;
    teil<QAction>(fenster, "speichern1")->trigger();
    ASSERT_TRUE(QFile::exists(pfad));
    // Pins the size of this vine's file. A change to what is written for it shows here, even if
    // reading it back still works.
    EXPECT_EQ(QFile(pfad).size(), 528);

    // Back to spring and then a tool chosen, so that both labels differ from what opening must
    // produce. Without this step, an open that did nothing could pass.
    teil<QPushButton>(fenster, "Neu")->click();
    teil<QPushButton>(fenster, "biegen")->click();
    ASSERT_EQ(teil<QLabel>(fenster, "Monatl")->text(), QStringLiteral("print.  "));
    teil<QAction>(fenster, "laden1")->trigger();
    EXPECT_EQ(teil<QLabel>(fenster, "Monatl")->text(), QStringLiteral(" été  "));
    EXPECT_EQ(teil<QLabel>(fenster, "BMod")->text(), QStringLiteral("aucun "));
    EXPECT_EQ(fenster.dialoge, 2);
}

TEST_F(Hauptfenster, aCancelledDialogChangesNothing)
{
    dateiFenster fenster;
    // Chooses a tool first, so there is a visible mode that a cancelled dialog could wrongly
    // reset. Both file names are still empty.
    teil<QPushButton>(fenster, "wachsen")->click();
    teil<QAction>(fenster, "laden1")->trigger();
    teil<QAction>(fenster, "speichern1")->trigger();
    EXPECT_EQ(fenster.dialoge, 2);
    EXPECT_EQ(teil<QLabel>(fenster, "BMod")->text(), QStringLiteral("pousser"));
}

TEST_F(Hauptfenster, aFileThatCannotBeOpenedIsReportedInAWarning)
{
    QTemporaryDir ordner;
    dateiFenster fenster;
    fenster.oeffnen = ordner.filePath(QStringLiteral("fehlt.kav"));
    QString meldung;
    // Starts with a value the test doesn't expect, so it fails if no box appears at all.
    QMessageBox::Icon symbol = QMessageBox::NoIcon;
    beiDialog<QMessageBox>([&](QMessageBox* box) {
        meldung = box->text();
        symbol = box->icon();
        box->close();
    });
    teil<QAction>(fenster, "laden1")->trigger();
    EXPECT_TRUE(meldung.contains(QStringLiteral("fehlt.kav"))) << meldung.toStdString();
    EXPECT_EQ(symbol, QMessageBox::Warning);
}

// What a teacher reads when the file chosen with "ouvr." is none of the program's vines.
TEST_F(Hauptfenster, aFileThatIsNoVineIsNamedForWhatItIs)
{
    QTemporaryDir ordner;
    struct fall {
        const char* name;
        QByteArray inhalt;
        QString zuerst;  // the message's first line
        QString genauer; // its details
    };
    // The first lesson has a comment before its start line; the second has Windows line ends and a
    // 400-byte comment line. Neither must be taken for a damaged vine. The third is 100 bytes that
    // form no lesson, well below the 528 bytes that another test measures for a saved vine.
    const fall faelle[] = {
        {"taille.lecon", "# Le\xC3\xA7on de taille\nstart 697 466\npaint\ngrow 3\n",
         QStringLiteral("« taille.lecon » est une leçon, pas une vigne : ouvrez-la avec « ouvrir "
                        "une leçon… » du menu « fich. »."),
         QStringLiteral("c'est une leçon de taille, pas une vigne")},
        {"long.lecon", QByteArray("start 697 466\r\n") + QByteArray(400, '#') + "\r\n",
         QStringLiteral("« long.lecon » est une leçon, pas une vigne"),
         QStringLiteral("c'est une leçon de taille, pas une vigne")},
        {"court.kav", QByteArray(100, '\x01'),
         QStringLiteral("« court.kav » n'est pas un fichier de vigne de ce programme."),
         QStringLiteral("ce fichier n'est pas une vigne (il est trop court)")},
    };
    for (const fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dateiFenster fenster;
        fenster.oeffnen = ordner.filePath(QString::fromLatin1(f.name));
        QFile datei(fenster.oeffnen);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(f.inhalt);
        // Closed before the open action runs, since written bytes may still sit in the QFile's
        // buffer until then.
        datei.close();
        // One step takes the month from 5 to 6. The month still being 6 at the end shows that the
        // refused file did not replace the vine or reset it.
        teil<QPushButton>(fenster, "wachsen")->click();
        QString zuerst;
        QString genauer;
        beiDialog<QMessageBox>([&](QMessageBox* box) {
            zuerst = box->text();
            genauer = box->informativeText();
            box->close();
        });
        teil<QAction>(fenster, "laden1")->trigger();
        EXPECT_TRUE(zuerst.startsWith(f.zuerst)) << zuerst.toStdString();
        EXPECT_TRUE(genauer.contains(f.genauer)) << genauer.toStdString();
        EXPECT_EQ(fenster.zustand().rebe.monat, 6);
    }
}

// The busy dialog of an opening says so; the work waits here until the dialog has been seen.
std::atomic<bool> dialogGesehen{false};

void bisDialogGesehen()
{
    // A limit of 20 seconds, so that a dialog that never comes leads to a failed expectation and
    // not to a hanging run.
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!dialogGesehen && std::chrono::steady_clock::now() < bis)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST_F(Hauptfenster, anOpeningThatTakesLongSaysThatTheVineIsOpened)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("rebe.kav"));
    dateiFenster fenster;
    zeigen(fenster);
    // From month 5, 14 steps lead to 19, that is month 7 of the following year; the last check
    // expects this month after opening.
    for (int k = 0; k < 14; ++k)
        teil<QPushButton>(fenster, "wachsen")->click();
    // An empty string from speichern means success; otherwise it holds the error, which the failed
    // ASSERT then prints.
    ASSERT_EQ(fenster.zustand().speichern(alsPfad(pfad)), "");
    fenster.oeffnen = pfad;
    QString text;
    // Cleared before each use, since the flag is global and keeps its value when the test is
    // repeated in the same process.
    dialogGesehen = false;
    beiDialog<QProgressDialog>([&](QProgressDialog* dialog) {
        text = dialog->labelText();
        dialogGesehen = true;
    });
    // The hook is in place only while the vine is opened. The save above runs without it, and
    // clearing it afterwards keeps other tests from waiting for a dialog.
    vorJedemZweig = bisDialogGesehen;
    teil<QAction>(fenster, "laden1")->trigger();
    vorJedemZweig = nullptr;
    // Set even if the dialog never came, so that any work still waiting on the flag ends promptly.
    dialogGesehen = true;
    EXPECT_EQ(text, QStringLiteral("Ouverture de la vigne…"));
    EXPECT_EQ(fenster.zustand().rebe.monat, 7);
}

// A picture whose pixels do not fit beside the vine is not drawn: the window says so once, and
// the vine goes on exactly as with memory to spare.
TEST_F(Hauptfenster, aPictureWithoutMemoryIsSaidOnceAndTheVineGoesOn)
{
    dateiFenster fenster;
    zeigen(fenster);
    fensterZustand& kern = fenster.zustand();
    // Kept so that the memory limit can be restored later in the test.
    const std::uint64_t genug = kern.speicherGrenze;
    int kaesten = 0;
    QString text;
    // Every message box that comes is counted and closed.
    QTimer wache;
    // The timer goes on firing inside the event loop of a modal box, so it can close a box while
    // the call that opened it is still blocked. In contrast to a handler for one expected dialog,
    // it also counts boxes that should not come.
    QObject::connect(&wache, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++kaesten;
            text = box->text();
            box->close();
        }
    });
    wache.start(10);
    // Ten waits of 20 ms, about 200 ms in all, give the 10 ms timer many chances to catch a box.
    // This matters most for the checks that no second one appears.
    const auto warten = [&] {
        for (int k = 0; k < 10; ++k)
            QTest::qWait(20);
    };
    // Room for a young vine's growth, not for the image of a bigger paint box.
    kern.speicherGrenze = (zweigSpeicherStand::jetzt().zweige + 20) * bytesJeZweig;
    fenster.resize(fenster.size() + QSize(200, 150));
    warten();
    EXPECT_EQ(kaesten, 1);
    EXPECT_EQ(text, alsText(bildOhneSpeicher));
    EXPECT_EQ(fenster.letzteMeldungText(), alsText(bildOhneSpeicher));
    // The next pictures fail as well, the vine grows on, and no further box comes.
    teil<QPushButton>(fenster, "wachsen")->click();
    warten();
    EXPECT_EQ(kaesten, 1);
    // The picture remains marked as incomplete, yet the month has moved on to 6: a lack of memory
    // for drawing must not hold up growth.
    EXPECT_TRUE(kern.bildUnvollstaendig);
    EXPECT_EQ(kern.rebe.monat, 6);
    // With the memory back, the vine is the one grown with memory all along.
    kern.speicherGrenze = genug;
    teil<QPushButton>(fenster, "wachsen")->click();
    // A run without a window that takes the same two steps with enough memory. Equal seeds show
    // that both sides have drawn equally far into the random sequence, and equal branch counts
    // that the failed pictures cost no growth.
    skriptLauf batch(697, 466);
    std::ostringstream meldungen;
    batch.ausfuehren(befehlMit(befehlArt::wachsen, 2), meldungen);
    EXPECT_FALSE(kern.bildUnvollstaendig);
    EXPECT_EQ(kern.rebe.zufallsFolge.seed, batch.zustand.rebe.zufallsFolge.seed);
    EXPECT_EQ(kern.rebe.stock->zweigAnzahl(), batch.zustand.rebe.stock->zweigAnzahl());
}

TEST_F(Hauptfenster, theSaveDialogOffersVineFilesAndAddsTheirExtension)
{
    QTemporaryDir ordner;
    dialogFenster fenster;
    QStringList filter;
    QString gewaehlt;
    bool nichtNativ = false;
    // The handler looks at the dialog from the inside while dateiZumSpeichern blocks below. The
    // values are copied out, as the dialog may be gone once that call returns.
    beiDialog<QFileDialog>([&](QFileDialog* d) {
        filter = d->nameFilters();
        gewaehlt = d->selectedNameFilter();
        nichtNativ = d->testOption(QFileDialog::DontUseNativeDialog);
        d->setDirectory(ordner.path());
        tippen(d, QStringLiteral("rebe"));
        // The cast is needed because QFileDialog makes accept protected while QDialog has it
        // public. The call is virtual, so QFileDialog's own version still runs, with its checks
        // and its handling of the extension.
        static_cast<QDialog*>(d)->accept();
    });
    const QString datei = fenster.dateiZumSpeichern();
    EXPECT_EQ(filter, QStringList({QStringLiteral("Kavendateien (*.kav)"),
                                   QStringLiteral("Alle Dateien (*)")}));
    EXPECT_EQ(gewaehlt, filter.value(0));
    EXPECT_TRUE(nichtNativ);
    // Only "rebe" was typed; the extension has to come from the dialog.
    EXPECT_EQ(datei, ordner.filePath(QStringLiteral("rebe.kav")));
}

TEST_F(Hauptfenster, theOpenDialogAcceptsOnlyAFileThatExists)
{
    QTemporaryDir ordner;
    {
        // An empty file is enough, as the dialog only asks whether it exists. The braces close it
        // before the dialog looks.
        QFile datei(ordner.filePath(QStringLiteral("rebe.kav")));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    }
    dialogFenster fenster;
    bool blieb = false;
    QStringList filter;
    beiDialog<QFileDialog>([&](QFileDialog* d) {
        filter = d->nameFilters();
        d->setDirectory(ordner.path());
        // A bare name gets no extension: "rebe" is not there, and the dialog says so.
        tippen(d, QStringLiteral("rebe"));
        // A handler inside a handler: accept shows a message box for the missing name and doesn't
        // return before it is closed, so closing it has to be arranged beforehand.
        beiDialog<QMessageBox>([](QMessageBox* box) { box->close(); });
        static_cast<QDialog*>(d)->accept();
        // Still visible means that the dialog refused the name and waits for another. The second
        // accept, with the full name, then ends it.
        blieb = d->isVisible();
        tippen(d, QStringLiteral("rebe.kav"));
        static_cast<QDialog*>(d)->accept();
    });
    const QString datei = fenster.dateiZumOeffnen();
    EXPECT_TRUE(blieb);
    EXPECT_EQ(filter.value(0), QStringLiteral("Kavendateien (*.kav)"));
    EXPECT_EQ(datei, ordner.filePath(QStringLiteral("rebe.kav")));
}

TEST(Uebersetzung, qtsOwnButtonsSpeakFrench)
{
    // Depends on translation files of the Qt installation, not of this program, so their absence
    // skips the test instead of failing it.
    if (!franzoesischLaden(*QCoreApplication::instance()))
        GTEST_SKIP() << "Qt's French translations are not installed";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Cancel);
    EXPECT_EQ(ohneKuerzel(box.button(QMessageBox::Cancel)->text()), QStringLiteral("Annuler"));
}

// Fixture for the help window: the working directory is an empty temporary one, so each test
// decides itself whether there is a help file and what it holds.
class Hilfefenster : public ::testing::Test {
protected:
    Hilfefenster() : ordner(leer.path()) {}

    // Call this before creating a THilfform: the form reads the file while it is being
    // constructed. The QFile closes on leaving the function, which writes out what is still
    // buffered.
    void hilfeSchreiben(const QByteArray& bytes)
    {
        QFile datei(leer.filePath(QStringLiteral("hilfe.doc")));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(bytes);
    }

    // The order of these two members matters. ordner needs the path of leer when it is
    // constructed, and being destroyed first, it leaves the directory before leer removes it.
    QTemporaryDir leer;
    arbeitsOrdner ordner;
};

TEST_F(Hilfefenster, isSetUpAsTheOldHelpWindow)
{
    THilfform hilfe;
    EXPECT_EQ(hilfe.windowTitle(), QStringLiteral("Hilfe"));
    EXPECT_EQ(hilfe.pos(), QPoint(192, 107));
    EXPECT_EQ(hilfe.size(), QSize(371, 309));
    EXPECT_EQ(hilfe.palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(hilfe.Button1->text(), QStringLiteral("Ok"));
    EXPECT_EQ(hilfe.Button1->geometry(), QRect(8, 8, 75, 25));
    EXPECT_EQ(hilfe.Textfeld->pos(), QPoint(8, 40));
    EXPECT_TRUE(hilfe.Textfeld->isReadOnly());
    EXPECT_EQ(hilfe.Textfeld->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(hilfe.Textfeld->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(hilfe.Textfeld->font().pixelSize(), 13);
}

TEST_F(Hilfefenster, keepsItsTextBoxTwentyNarrowerAndFiftyLowerThanTheWindow)
{
    THilfform hilfe;
    hilfe.show();
    hilfe.resize(300, 200);
    QApplication::processEvents();
    // 300 - 20 = 280 and 200 - 50 = 150. With the box at (8, 40), this leaves 12 pixels on the
    // right and 10 below.
    EXPECT_EQ(hilfe.Textfeld->size(), QSize(280, 150));
}

TEST_F(Hilfefenster, withoutAHelpFileTheBoxIsEmpty)
{
    // A missing file is a normal case and must be silent; no handler is registered here, so a
    // message box would be reported by the watchdog in main.
    THilfform hilfe;
    EXPECT_EQ(hilfe.Textfeld->toPlainText(), QString());
}

TEST_F(Hilfefenster, showsTheHelpFileOfTheWorkingDirectoryDecodedFromWindows1252)
{
    // In Windows-1252 the bytes E9, 80 and 9C are é, € and œ. The carriage returns disappear, and
    // the byte 1A ends the text, so the word after it must not show. The literal is split after
    // \x1A because the c that follows is itself a hex digit and would be read as part of the
    // escape.
    hilfeSchreiben("Taille d'\xE9t\xE9 \x80\r\n\x9C"
                   "il \xAB ouvert \xBB\r\n\r\nfin\x1A"
                   "cach\xE9");
    THilfform hilfe;
    EXPECT_EQ(hilfe.Textfeld->toPlainText(),
              QStringLiteral("Taille d'été €\nœil « ouvert »\n\nfin"));
}

TEST_F(Hilfefenster, aHelpFileThatCannotBeReadIsReportedAndLeavesTheBoxEmpty)
{
    // A file that is there but fails when read: the first page of memory is never mapped.
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/proc/self/mem"), leer.filePath(QStringLiteral("hilfe.doc"))));
    QString meldung;
    // Registered before the form is created, because the box appears while the constructor is
    // still running.
    beiDialog<QMessageBox>([&](QMessageBox* box) {
        meldung = box->text();
        box->close();
    });
    THilfform hilfe;
    EXPECT_TRUE(meldung.contains(QStringLiteral("hilfe.doc"))) << meldung.toStdString();
    EXPECT_EQ(hilfe.Textfeld->toPlainText(), QString());
}

TEST_F(Hilfefenster, okHidesTheWindowAndKeepsTheText)
{
    hilfeSchreiben("Bonjour\r\n");
    THilfform hilfe;
    hilfe.show();
    hilfe.Button1->click();
    EXPECT_FALSE(hilfe.isVisible());
    // The line end that closes the file doesn't become an empty last line in the box.
    EXPECT_EQ(hilfe.Textfeld->toPlainText(), QStringLiteral("Bonjour"));
}

// The window with the lesson dialogs replaced by names chosen by the test.
class lektionsFenster : public TForm1 {
public:
    // One name serves both saving and opening a lesson, as vigne does for vine files.
    QString lektion;
    // Counts how often the window asks about unsaved changes; tests check both that it asks and
    // that it doesn't ask needlessly.
    int fragen = 0;
    antwort gegeben = antwort::nePasEnregistrer;

protected:
    antwort aenderungenFrage() override
    {
        ++fragen;
        return gegeben;
    }
    QString lektionZumSpeichern() override { return lektion; }
    QString lektionZumOeffnen() override { return lektion; }
    QString dateiZumSpeichern() override { return vigne; }
    QString dateiZumOeffnen() override { return vigne; }

public:
    QString vigne;
};

// A shortcut typed into the window, which must be the active one for it to work.
void kuerzel(TForm1& fenster, Qt::Key taste, Qt::KeyboardModifiers mit)
{
    QApplication::setActiveWindow(&fenster);
    QTest::keyClick(&fenster, taste, mit);
}

QImage paintBoxBild(TForm1& fenster)
{
    // The picture is taken only after waiting moves and repaints are done. RGB888 has no fourth
    // byte, so two pictures are equal exactly when their colours are.
    leerlauf();
    return teil<QWidget>(fenster, "PaintBox1")
        ->grab()
        .toImage()
        .convertToFormat(QImage::Format_RGB888);
}

TEST_F(Hauptfenster, undoAndRedoTakeActionsBackAndForthWithTheirShortcuts)
{
    TForm1 fenster;
    zeigen(fenster);
    QAction* annuler = teil<QAction>(fenster, "annuler1");
    QAction* retablir = teil<QAction>(fenster, "retablir1");
    EXPECT_FALSE(annuler->isEnabled());
    EXPECT_FALSE(retablir->isEnabled());
    // Three steps lead from month 5 to 8. The two undos below go back to 6, and each redo moves
    // forward by one again.
    for (int k = 0; k < 3; ++k)
        teil<QPushButton>(fenster, "wachsen")->click();
    kuerzel(fenster, Qt::Key_Z, Qt::ControlModifier);
    kuerzel(fenster, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(fenster.zustand().rebe.monat, 6);
    EXPECT_TRUE(retablir->isEnabled());
    // The picture of one season step, drawn by a window that did only that.
    TForm1 einmal;
    zeigen(einmal);
    teil<QPushButton>(einmal, "wachsen")->click();
    EXPECT_EQ(paintBoxBild(fenster), paintBoxBild(einmal));
    // The tool stays chosen.
    EXPECT_EQ(teil<QLabel>(fenster, "BMod")->text(), QStringLiteral("pousser"));

    kuerzel(fenster, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(fenster.zustand().rebe.monat, 7);
    // Ctrl+Shift+Z is a second shortcut for redo, beside Ctrl+Y. After it the window is back at
    // the newest step, so redo must be disabled while undo stays available.
    kuerzel(fenster, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(fenster.zustand().rebe.monat, 8);
    EXPECT_FALSE(retablir->isEnabled());
    EXPECT_TRUE(annuler->isEnabled());
    EXPECT_EQ(teil<QLabel>(fenster, "Monatl")->text(), QStringLiteral(" été  "));
}

TEST_F(Hauptfenster, theHistoryListsTheActionsWithTheirSeasonAndGoesToTheOneChosen)
{
    TForm1 fenster;
    zeigen(fenster);
    for (int k = 0; k < 3; ++k)
        teil<QPushButton>(fenster, "wachsen")->click();
    // Choosing a tool adds no row: the list below holds the start and three growth steps, nothing
    // for this click.
    teil<QPushButton>(fenster, "schneiden")->click();
    QStringList zeilen;
    beiDialog<QDialog>([&](QDialog* dialog) {
        auto* liste = dialog->findChild<QListWidget*>(QStringLiteral("schritte"));
        ASSERT_NE(liste, nullptr);
        for (int i = 0; i < liste->count(); ++i)
            zeilen << liste->item(i)->text();
        // Row 0 is the start, row 1 the state after the first action, hence month 6 afterwards.
        // The tool is not part of the history and stays on "couper   ".
        liste->setCurrentRow(1);
        dialog->accept();
    });
    teil<QAction>(fenster, "historique1")->trigger();
    EXPECT_EQ(
        zeilen,
        QStringList({QStringLiteral("départ"), QStringLiteral("1. pousse, printemps, année 1"),
                     QStringLiteral("2. pousse, printemps, année 1"),
                     QStringLiteral("3. pousse, printemps, année 1   ◀ état actuel")}));
    EXPECT_EQ(fenster.zustand().rebe.monat, 6);
    EXPECT_EQ(teil<QLabel>(fenster, "Monatl")->text(), QStringLiteral("print.  "));
    EXPECT_EQ(teil<QLabel>(fenster, "BMod")->text(), QStringLiteral("couper   "));
    EXPECT_TRUE(teil<QAction>(fenster, "retablir1")->isEnabled());
}

TEST_F(Hauptfenster, aLessonSavedInTheWindowPlaysBackStepByStepInAnother)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("taille.lecon"));
    // One picture per position of the lesson: bilder[p] shows the window after step p, and
    // bilder[0] the untouched start. This includes 14 growth steps, the cut, the undo, the new
    // vine and the reopened one, so 19 pictures for 18 steps.
    std::vector<QImage> bilder;
    {
        lektionsFenster lehrer;
        zeigen(lehrer);
        bilder.push_back(paintBoxBild(lehrer));
        for (int k = 0; k < 14; ++k) {
            teil<QPushButton>(lehrer, "wachsen")->click();
            bilder.push_back(paintBoxBild(lehrer));
        }
        teil<QPushButton>(lehrer, "schneiden")->click();
        QWidget* paintBox = teil<QWidget>(lehrer, "PaintBox1");
        bewegen(paintBox, QPoint(300, 330), Qt::NoButton);
        QTest::mouseClick(paintBox, Qt::LeftButton, Qt::NoModifier, QPoint(300, 330));
        // The cut mark follows the pointer only while it is over the paint box.
        QEvent weg(QEvent::Leave);
        QApplication::sendEvent(paintBox, &weg);
        bilder.push_back(paintBoxBild(lehrer));
        // The zoom gets no picture of its own, as it is no step of the lesson; its effect is part
        // of the picture taken after the undo. Saving the vine further down is no step either.
        teil<QToolButton>(lehrer, "gross")->click();
        kuerzel(lehrer, Qt::Key_Z, Qt::ControlModifier);
        bilder.push_back(paintBoxBild(lehrer));
        // A vine saved, a new one, and the saved one opened again: the lesson keeps its bytes.
        lehrer.vigne = ordner.filePath(QStringLiteral("vigne.kav"));
        teil<QAction>(lehrer, "speichern1")->trigger();
        teil<QPushButton>(lehrer, "Neu")->click();
        bilder.push_back(paintBoxBild(lehrer));
        teil<QAction>(lehrer, "laden1")->trigger();
        bilder.push_back(paintBoxBild(lehrer));
        lehrer.lektion = pfad;
        teil<QAction>(lehrer, "leconSpeichern1")->trigger();
        // Without the file, the lesson can only play its last step from the bytes it carries
        // itself. The braces also end the teacher's window, so nothing is shared with the
        // learner's.
        ASSERT_TRUE(QFile::remove(lehrer.vigne));
    }

    lektionsFenster schueler;
    zeigen(schueler);
    schueler.lektion = pfad;
    teil<QAction>(schueler, "leconOeffnen1")->trigger();
    // Held only while the lesson plays. Once the learner acts, spieler() gives null, so the code
    // after that asks the window again instead of using this pointer.
    lektionSpieler* spieler = schueler.spieler();
    ASSERT_NE(spieler, nullptr);
    ASSERT_EQ(spieler->schrittAnzahl(), static_cast<int>(bilder.size()) - 1);
    EXPECT_EQ(spieler->position(), 0);
    EXPECT_EQ(paintBoxBild(schueler), bilder[0]);
    // Goes through the lesson one step at a time and compares each picture, so the first step that
    // plays differently is named.
    for (std::size_t p = 1; p < bilder.size(); ++p) {
        spieler->suivant->click();
        EXPECT_EQ(paintBoxBild(schueler), bilder[p]) << "step " << p;
    }
    EXPECT_FALSE(spieler->suivant->isEnabled());
    spieler->debut->click();
    EXPECT_EQ(paintBoxBild(schueler), bilder[0]);
    spieler->fin->click();
    // One back from the end, which is the second to last picture. Going backwards must give the
    // same pictures as going forwards.
    spieler->precedent->click();
    EXPECT_EQ(paintBoxBild(schueler), bilder[bilder.size() - 2]);
    // The row number is the position: row 14 is the vine after all growth and before the cut.
    spieler->liste->setCurrentRow(14);
    EXPECT_EQ(paintBoxBild(schueler), bilder[14]);

    // The pointer passing over the picture leaves the lesson where it is.
    bewegen(teil<QWidget>(schueler, "PaintBox1"), QPoint(200, 200), Qt::NoButton);
    EXPECT_NE(schueler.spieler(), nullptr);
    // The learner goes on from there: the player steps aside, the history goes on.
    teil<QPushButton>(schueler, "wachsen")->click();
    EXPECT_EQ(schueler.spieler(), nullptr);
    // The learner left the lesson at position 14. The steps behind it are dropped and the new
    // growth step is added, so 14 + 1 = 15.
    EXPECT_EQ(schueler.verlauf().schritte(), 15);
    kuerzel(schueler, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(paintBoxBild(schueler), bilder[14]);
}

TEST_F(Hauptfenster, aLessonThatCannotBeUnderstoodIsRefusedNamingTheLineAndChangesNothing)
{
    QTemporaryDir ordner;
    struct fall {
        std::string text;
        QString erwartet;
    };
    // Line numbers count from 1 and include comment lines. Bad base 64 is reported at the data
    // line, not at the open-bytes line that would use it. A single character such as "A" carries
    // only 6 bits, less than one byte, so it can't stand alone.
    const fall faelle[] = {
        {"start 697 466\ngrow 2\nfly away\n",
         QStringLiteral("ligne 3 : commande inconnue « fly »")},
        {"# no start\ngrow\n", QStringLiteral("ligne 2 : une leçon commence par")},
        {"start 697 466\nsave vigne.kav\n",
         QStringLiteral("ligne 2 : cette commande lit ou écrit un fichier")},
        {"start 697 466\ndata %%%%\nopen-bytes x.kav\n",
         QStringLiteral("ligne 2 : ce ne sont pas des données en base 64")},
        {"start 697 466\ngrow 0\n",
         QStringLiteral("ligne 2 : la commande grow demande N d'au moins 1")},
        {"start 697 466\ngrow 2000000000\n",
         QStringLiteral("ligne 2 : la leçon compte plus d'un million de commandes")},
        // As taille-batch reads it: a line ends at 64 KB, a carriage return inside a line shows.
        {"start 697 466\n# " + std::string(70'000, 'x') + "\ngrow\n",
         QStringLiteral("ligne 2 : la ligne dépasse 65536 octets")},
        {"start 697 466\r\ngrow\r\npress 3\r0 200\r\n",
         QStringLiteral("ligne 3 : ce n'est pas un nombre entier : « 3\\x0d0 »")},
        {"start 697 466\ndata A\nopen-bytes x.kav\n",
         QStringLiteral("ligne 2 : ce ne sont pas des données en base 64, un caractère reste "
                        "seul à la fin : « A »")},
    };
    for (const fall& f : faelle) {
        const QString pfad = ordner.filePath(QStringLiteral("faux.lecon"));
        QFile datei(pfad);
        // Truncate matters, because all cases write to the same name and a longer text before
        // would leave its tail behind.
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(f.text.data(), static_cast<qint64>(f.text.size()));
        datei.close();
        lektionsFenster fenster;
        zeigen(fenster);
        teil<QPushButton>(fenster, "wachsen")->click();
        const QImage vorher = paintBoxBild(fenster);
        // The number of commands recorded so far. A refused lesson must not add to it, or a lesson
        // saved later would contain commands that never took effect.
        const std::size_t befehle = fenster.verlauf().lektion().size();
        fenster.lektion = pfad;
        QString meldung;
        beiDialog<QMessageBox>([&](QMessageBox* box) {
            meldung = box->text();
            box->close();
        });
        teil<QAction>(fenster, "leconOeffnen1")->trigger();
        EXPECT_TRUE(meldung.contains(f.erwartet)) << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QStringLiteral("faux.lecon"))) << meldung.toStdString();
        EXPECT_EQ(fenster.spieler(), nullptr);
        EXPECT_EQ(fenster.zustand().rebe.monat, 6);
        EXPECT_EQ(paintBoxBild(fenster), vorher);
        EXPECT_EQ(fenster.verlauf().lektion().size(), befehle);
        // The growth step made the vine count as changed, so the window asks once; the default
        // answer lets the opening go on to the point where it is refused.
        EXPECT_EQ(fenster.fragen, 1);
    }
}

TEST_F(Hauptfenster, aLessonThatIsNoFileOrTooBigIsRefusedAtOnceAndChangesNothing)
{
    QTemporaryDir ordner;
    const QString fifo = ordner.filePath(QStringLiteral("tube.lecon"));
    // A named pipe without a writer blocks whoever opens it for reading in the usual way. The
    // window must therefore find out that it is no regular file before reading it, and the time
    // limit below would catch a wait.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString gross = ordner.filePath(QStringLiteral("gross.lecon"));
    {
        QFile datei(gross);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        // 13 characters and a line end, then 6 and a line end: 21 bytes, the number used for the
        // limits below.
        datei.write("start 697 466\ngrow 3\n");
    }
    struct fall {
        QString pfad;
        std::uint64_t speicher; // the memory guard's limit
        QString erwartet;
    };
    const fall faelle[] = {
        {fifo, UINT64_MAX, QStringLiteral("ce n'est pas un fichier")},
        {ordner.path(), UINT64_MAX, QStringLiteral("ce n'est pas un fichier")},
        // Three times the file would not fit.
        {gross, 3 * 21 - 1, QStringLiteral("est trop grande pour la mémoire")},
    };
    for (const fall& f : faelle) {
        SCOPED_TRACE(f.pfad.toStdString());
        lektionsFenster fenster;
        zeigen(fenster);
        // Lowered only after the window has been shown, so that its first picture is still drawn
        // under the normal limit.
        fenster.zustand().speicherGrenze = f.speicher;
        fenster.lektion = f.pfad;
        QString meldung;
        beiDialog<QMessageBox>([&](QMessageBox* box) {
            meldung = box->text();
            box->close();
        });
        QElapsedTimer uhr;
        uhr.start();
        teil<QAction>(fenster, "leconOeffnen1")->trigger();
        EXPECT_LT(uhr.elapsed(), 3000);
        EXPECT_TRUE(meldung.contains(f.erwartet)) << meldung.toStdString();
        EXPECT_EQ(fenster.spieler(), nullptr);
        // No step was taken in this window, so the month is still the 5 of the start.
        EXPECT_EQ(fenster.zustand().rebe.monat, 5);
    }
    // The same lesson opens where three times it fits.
    lektionsFenster fenster;
    fenster.zustand().speicherGrenze = 3 * 21;
    fenster.lektion = gross;
    teil<QAction>(fenster, "leconOeffnen1")->trigger();
    EXPECT_NE(fenster.spieler(), nullptr);
}

TEST_F(Hauptfenster, preparingALongLessonShowsHowFarItIsAndCanBeStopped)
{
    QTemporaryDir ordner;
    lektionsFenster fenster;
    zeigen(fenster);
    teil<QPushButton>(fenster, "wachsen")->click();
    const QImage vorher = paintBoxBild(fenster);
    const std::size_t befehle = fenster.verlauf().lektion().size();
    fenster.lektion = ordner.filePath(QStringLiteral("longue.lecon"));
    QFile datei(fenster.lektion);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    // Years of growth: far more than the half second before the dialog shows.
    datei.write("start 697 466\ngrow 2000\n");
    datei.close();
    QString text;
    // A progress dialog whose maximum is 0 shows only that something is going on. A value above 0
    // means that it knows how much there is to do.
    int hoechstens = 0;
    beiDialog<QProgressDialog>([&](QProgressDialog* dialog) {
        text = dialog->labelText();
        hoechstens = dialog->maximum();
        auto* knopf = dialog->findChild<QPushButton*>();
        ASSERT_NE(knopf, nullptr);
        // A real click: the busy window drops input, but not the dialog's.
        QTest::mouseClick(knopf, Qt::LeftButton);
    });
    QElapsedTimer uhr;
    uhr.start();
    teil<QAction>(fenster, "leconOeffnen1")->trigger();
    // Stopping must take effect soon after the click, not after all 2000 steps have been worked
    // out.
    EXPECT_LT(uhr.elapsed(), 10000);
    EXPECT_EQ(text, QStringLiteral("Préparation de la leçon…"));
    EXPECT_GT(hoechstens, 0);
    // Stopping counts as if the lesson had never been opened: no player, the same month, the same
    // picture and no additional commands.
    EXPECT_EQ(fenster.spieler(), nullptr);
    EXPECT_EQ(fenster.zustand().rebe.monat, 6);
    EXPECT_EQ(paintBoxBild(fenster), vorher);
    EXPECT_EQ(fenster.verlauf().lektion().size(), befehle);
}

TEST_F(Hauptfenster, aLessonRecordedInAnotherWindowSizeGivesTheWindowThatSize)
{
    QTemporaryDir ordner;
    const QRect schirm = QApplication::primaryScreen()->availableGeometry();
    struct fall {
        QSize aufgenommen;
        bool passt; // on this screen
    };
    // The second size is derived from the real screen, 400 wider and 300 higher than the room
    // available, so it can't fit whatever machine runs the test.
    const fall faelle[] = {
        {QSize(740, 480), true},
        {QSize(schirm.width() + 400, schirm.height() + 300), false},
    };
    for (const fall& f : faelle) {
        SCOPED_TRACE(f.aufgenommen.width());
        lektionsFenster fenster;
        zeigen(fenster);
        fenster.lektion = ordner.filePath(QStringLiteral("taille.lecon"));
        QFile datei(fenster.lektion);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(QStringLiteral("start 697 466\nresize %1 %2\ngrow 14\n")
                        .arg(f.aufgenommen.width())
                        .arg(f.aufgenommen.height())
                        .toUtf8());
        datei.close();
        teil<QAction>(fenster, "leconOeffnen1")->trigger();
        ASSERT_NE(fenster.spieler(), nullptr);
        // Goes to the end, so that the resize at the beginning of the lesson has surely been
        // carried out.
        fenster.spieler()->gehe(fenster.spieler()->schrittAnzahl());
        leerlauf();
        // The window's own resize that follows is no act of the learner.
        ASSERT_NE(fenster.spieler(), nullptr);
        EXPECT_LE(fenster.frameGeometry().width(), schirm.width());
        EXPECT_LE(fenster.frameGeometry().height(), schirm.height());
        const QWidget* mitte = fenster.centralWidget();
        const QWidget* bild = teil<QWidget>(fenster, "PaintBox1");
        // Only a size that fits can be demanded of the widget itself. For the other, the checks
        // above just ask that the window stays within the screen.
        if (f.passt) {
            EXPECT_EQ(mitte->size(), f.aufgenommen);
        }
        // While the lesson plays, its presses must land where they were made: the state keeps
        // the lesson's size even where the screen cannot give it.
        EXPECT_EQ(fenster.zustand().ansicht.fensterBreite, f.aufgenommen.width());
        EXPECT_EQ(fenster.zustand().ansicht.fensterHoehe, f.aufgenommen.height());
        // The learner takes over: the paint box lies in the window, and the state is that of
        // the window it lies in.
        fenster.spieler()->reject();
        leerlauf();
        EXPECT_TRUE(mitte->rect().contains(bild->geometry())) << bild->geometry().width();
        EXPECT_EQ(fenster.zustand().ansicht.fensterBreite, mitte->width());
        EXPECT_EQ(fenster.zustand().ansicht.fensterHoehe, mitte->height());
    }
}

// A lesson saved on Windows, or edited there, plays as taille-batch plays it.
TEST_F(Hauptfenster, aLessonWithWindowsLineEndsAndAByteOrderMarkPlaysAsItsUnixForm)
{
    QTemporaryDir ordner;
    lektionsFenster fenster;
    zeigen(fenster);
    fenster.lektion = ordner.filePath(QStringLiteral("windows.lecon"));
    QFile datei(fenster.lektion);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    // The three bytes EF BB BF are the UTF-8 byte order mark. It must be skipped, or the first
    // line would not begin with "start".
    datei.write("\xEF\xBB\xBFstart 697 466\r\npaint\r\ngrow 3\r\ncut-tool\r\n"
                "press 300 300\r\n");
    datei.close();
    teil<QAction>(fenster, "leconOeffnen1")->trigger();
    ASSERT_NE(fenster.spieler(), nullptr);
    // grow 3 counts as three steps and the press as one, together 4. The paint command and the
    // choice of the tool are not counted.
    EXPECT_EQ(fenster.spieler()->schrittAnzahl(), 4);
    fenster.spieler()->gehe(fenster.spieler()->schrittAnzahl());
    skriptLauf batch(697, 466);
    std::ostringstream meldungen;
    // The same commands as in the file, apart from paint, run without a window. Month, branch
    // count and random seed must then agree.
    for (const befehl& b : {befehlMit(befehlArt::wachsen, 3), befehlMit(befehlArt::schneiden),
                            befehlMit(befehlArt::druecken, 300, 300)})
        batch.ausfuehren(b, meldungen);
    EXPECT_EQ(fenster.zustand().rebe.monat, batch.zustand.rebe.monat);
    EXPECT_EQ(fenster.zustand().rebe.stock->zweigAnzahl(), batch.zustand.rebe.stock->zweigAnzahl());
    EXPECT_EQ(fenster.zustand().rebe.zufallsFolge.seed, batch.zustand.rebe.zufallsFolge.seed);
}

TEST_F(Hauptfenster, openingALessonAsksToSaveTheChangedVineFirst)
{
    QTemporaryDir ordner;
    lektionsFenster fenster;
    zeigen(fenster);
    fenster.lektion = ordner.filePath(QStringLiteral("gut.lecon"));
    QFile datei(fenster.lektion);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write("start 697 466\ngrow 3\n");
    datei.close();
    // Nothing changed yet: no question.
    teil<QAction>(fenster, "leconOeffnen1")->trigger();
    EXPECT_EQ(fenster.fragen, 0);
    ASSERT_NE(fenster.spieler(), nullptr);
    // Growing during the lesson ends the player and makes the vine changed: month 5 becomes 6.
    teil<QPushButton>(fenster, "wachsen")->click();
    // With this answer the second opening is called off. There is no player, although the file is
    // fine, and the month stays at 6.
    fenster.gegeben = TForm1::antwort::annuler;
    teil<QAction>(fenster, "leconOeffnen1")->trigger();
    EXPECT_EQ(fenster.fragen, 1);
    EXPECT_EQ(fenster.spieler(), nullptr);
    EXPECT_EQ(fenster.zustand().rebe.monat, 6);
}

namespace {

// A message box that no test waits for would block the run: report it and close it.
void unerwarteteDialogeSchliessen()
{
    // The application owns the timer, so it keeps watching through all tests and is deleted with
    // the application.
    auto* timer = new QTimer(QCoreApplication::instance());
    // The dialog seen last and for how many ticks it has stayed. It is shared with the lambda,
    // which outlives this function. The pointer is only compared from one tick to the next, so it
    // doesn't matter if that dialog has been deleted meanwhile.
    auto gesehen = std::make_shared<std::pair<QWidget*, int>>(nullptr, 0);
    QObject::connect(timer, &QTimer::timeout, [gesehen] {
        QWidget* fenster = QApplication::activeModalWidget();
        // The busy dialog of long work goes by itself, however slow the machine.
        if (fenster && fenster->objectName() == QLatin1String("fortschritt"))
            fenster = nullptr;
        // Another dialog, or none, starts the count again, so only one that stays open without a
        // break is closed.
        if (fenster != gesehen->first) {
            *gesehen = {fenster, 0};
            return;
        }
        // 20 further ticks of 100 ms after the first sighting make about 2 seconds. Handlers
        // registered by tests have that long to deal with their dialog before it counts as
        // unexpected.
        if (!fenster || ++gesehen->second < 20)
            return;
        auto* box = qobject_cast<QMessageBox*>(fenster);
        // ADD_FAILURE marks the running test as failed but lets it go on. Closing the dialog then
        // frees the call that was blocked by it. Dialogs other than message boxes have no common
        // text, so their window title is reported.
        ADD_FAILURE() << "unexpected dialog: "
                      << (box ? box->text() : fenster->windowTitle()).toStdString();
        fenster->close();
        *gesehen = {nullptr, 0};
    });
    timer->start(100);
}

} // namespace

// The order matters: Qt chooses its platform while QApplication is constructed, so the variable
// has to be set before. A platform set from outside is left as it is.
int main(int argc, char** argv)
{
    // Test discovery starts this program without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Needs the application from above, both as the timer's owner and for its event loop, and has
    // to run before the first test can open a dialog.
    unerwarteteDialogeSchliessen();
    return RUN_ALL_TESTS();
}
