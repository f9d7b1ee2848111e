// The window on a projector's screen of 1024 x 768 pixels: the offscreen platform is given a
// screen of that size (projektor/bildschirm1024.json).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "app/lektionsFormat.h"
#include "app/sitzung.h"
#include "fenster/bilanAnsicht.h"
#include "fenster/einstellungen.h"
#include "fenster/hilfform.h"
#include "fenster/markenFarben.h"
#include "fenster/projektor.h"
#include "fenster/tform1.h"
#include "fenster/verlaufFenster.h"
#include "fensterHilfen.h"
#include "qtDrucken.h"

using namespace taille;
using taille::fensterHilfen::beiDialog;
using taille::fensterHilfen::teil;

namespace {

// Main window for the tests, where the two overrides answer in place of the user. Set speicherZiel
// before calling speichern1Click, because it is the path handed over as the file to save to.
class klassenFenster : public TForm1 {
public:
    QString speicherZiel;

protected:
    // The answer is fixed, so a question about unsaved changes needs nobody at the window and the
    // test runs on.
    antwort aenderungenFrage() override { return antwort::nePasEnregistrer; }
    QString dateiZumSpeichern() override { return speicherZiel; }
};

// Maps the widget's own top left corner to the screen, so that widgets with different parents can
// be compared. For a window the result leaves out the frame; use frameGeometry() where the title
// bar matters.
QRect global(const QWidget& w)
{
    return {w.mapToGlobal(QPoint(0, 0)), w.size()};
}

// Lets layouts and repaints settle before anything is measured. Handling one event can post
// further ones, a resize for example asking for a new layout, hence several rounds. It does not
// wait for time to pass, so a timer that is not yet due stays pending.
void warten()
{
    for (int k = 0; k < 5; ++k) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// Gives each test a newly built window that is already shown and laid out. References taken from
// lehre() or paintBox() belong to the current window, so a test that replaces fenster has to fetch
// them again.
struct projektor : ::testing::Test {
    void SetUp() override
    {
        // The current folder belongs to the whole process; it is set before the window is built so
        // that relative paths start from the data folder from then on.
        QDir::setCurrent(QStringLiteral(TAILLE_DATEN_ORDNER));
        fenster = std::make_unique<klassenFenster>();
        fenster->show();
        warten();
    }
    // Runs before the fixture is destroyed, so the window is gone before a derived fixture's
    // members, such as a temporary folder, are.
    void TearDown() override { fenster.reset(); }

    QRect platz() const { return fenster->screen()->availableGeometry(); }
    bilanAnsicht& lehre() const { return *fenster->lehre(); }
    QWidget& paintBox() const { return *teil<QWidget>(*fenster, "PaintBox1"); }
    void beideDocks()
    {
        // Goes through the checkable actions and not through the docks themselves, so the actions'
        // state and the docks stay in step. An action that is already checked emits nothing, so a
        // second call changes nothing. It acts on fenster alone, not on other windows a test
        // creates.
        lehre().vorschauAktion->setChecked(true);
        lehre().bilanAktion->setChecked(true);
        warten();
    }
    // Everything the class must read lies within the screen: the window, its status bar,
    // the strip of buttons, the paint box and both docks with the report's text.
    void allesSichtbar() const
    {
        const QRect schirm = platz();
        // Full screen has no frame (the offscreen platform draws one all the same).
        const QRect rahmen =
            fenster->isFullScreen() ? fenster->geometry() : fenster->frameGeometry();
        EXPECT_TRUE(schirm.contains(rahmen)) << "window " << rahmen.x() << "," << rahmen.y() << " "
                                             << rahmen.width() << "x" << rahmen.height();
        // Both docks must be open before this check, since isVisible() is false for a hidden one:
        // call beideDocks() first.
        const QWidget* teile[] = {fenster->statusBar(), teil<QWidget>(*fenster, "GroupBox4"),
                                  &paintBox(), lehre().vorschauDock, lehre().bilanDock};
        for (const QWidget* w : teile) {
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            EXPECT_TRUE(schirm.contains(global(*w))) << w->objectName().toStdString();
            // Lying on the screen is not enough: a dock floating beside the window, or a part
            // pushed past the window's edge, could still be on the screen and yet be cut off or
            // detached.
            EXPECT_TRUE(fenster->geometry().contains(global(*w))) << w->objectName().toStdString();
        }
        EXPECT_GT(paintBox().width(), 200);
        EXPECT_GT(paintBox().height(), 200);
        // The verdicts scroll within the report; the report itself is not cut off.
        EXPECT_TRUE(lehre().bericht->isVisible());
        // visibleRegion() leaves out what parent widgets clip away, so this measures the height
        // that really shows; the viewport's own height would also count the hidden part.
        EXPECT_GE(lehre().bericht->viewport()->visibleRegion().boundingRect().height(), 60);
    }

    std::unique_ptr<klassenFenster> fenster;
};

} // namespace

TEST_F(projektor, theScreenIsTheProjectors)
{
    // The limits in the other tests rest on this size. If the platform did not take up its
    // configuration file, this test would say so directly.
    EXPECT_EQ(fenster->screen()->geometry(), QRect(0, 0, 1024, 768));
}

TEST_F(projektor, bothDocksFitTheScreenOfANormalWindow)
{
    beideDocks();
    allesSichtbar();
    // Hidden again, the window keeps within the screen and the paint box gets its room back.
    const QSize mitDocks = paintBox().size();
    lehre().vorschauAktion->setChecked(false);
    lehre().bilanAktion->setChecked(false);
    warten();
    EXPECT_TRUE(platz().contains(fenster->frameGeometry()));
    EXPECT_GE(paintBox().width(), mitDocks.width());
    EXPECT_GE(paintBox().height(), mitDocks.height());
}

TEST_F(projektor, bothDocksFitTheScreenOfAMaximisedWindow)
{
    // The layout can end differently depending on which comes first, so both orders are tried,
    // each on a new window that has never been maximised.
    for (bool docksZuerst : {false, true}) {
        SCOPED_TRACE(docksZuerst ? "docks, then maximised" : "maximised, then docks");
        fenster = std::make_unique<klassenFenster>();
        fenster->show();
        warten();
        if (docksZuerst)
            beideDocks();
        fenster->showMaximized();
        warten();
        if (!docksZuerst)
            beideDocks();
        // Confirms that the window really was maximised; otherwise the checks below would merely
        // repeat those for a normal window.
        EXPECT_EQ(fenster->frameGeometry().width(), platz().width());
        allesSichtbar();
        // The window's own minimum fits the screen, whatever the docks hold.
        EXPECT_LE(fenster->minimumSizeHint().width(), platz().width());
        EXPECT_LE(fenster->minimumSizeHint().height(), platz().height());
    }
}

TEST_F(projektor, theDocksTakeNoRoomFromThePaintBoxWhereTheScreenHasIt)
{
    // With 420 of the screen's 1024 pixels asked for, about 600 remain beside the window. The dock
    // can therefore open by widening the window, and the paint box must keep its exact size.
    fenster->resize(420, 470);
    warten();
    const QSize vorher = paintBox().size();
    lehre().vorschauAktion->setChecked(true);
    warten();
    EXPECT_EQ(paintBox().size(), vorher);
    EXPECT_TRUE(platz().contains(fenster->frameGeometry()));
}

TEST_F(projektor, presentationModeIsFullScreenWithLargerTextAndOneKeyForTheDocks)
{
    beideDocks();
    praesentation& modus = *fenster->praesentationsModus();
    // These fonts and the scale are copies taken before the switch. They serve twice: to measure
    // the enlargement, and to show that leaving the presentation restores the very same fonts.
    const QFont menueVorher = fenster->menuBar()->font();
    const QFont statusVorher = fenster->statusBar()->font();
    const QFont dockVorher = lehre().bericht->font();
    auto* datei = teil<QMenu>(*fenster, "Datei1");
    // A menu that drops down is a window of its own and does not inherit the bar's font, so it is
    // measured separately.
    const QFont menuePunkteVorher = datei->font();
    const double massstabVorher = fenster->zustand().ansicht.massstab;

    QTest::keyClick(fenster.get(), Qt::Key_F11);
    warten();
    ASSERT_TRUE(modus.an());
    EXPECT_TRUE(fenster->isFullScreen());
    EXPECT_EQ(fenster->geometry(), fenster->screen()->geometry());
    // A QFont has its size either in pixels or in points, and the unused one reads -1, so the one
    // that is set is taken. Both fonts must use the same unit for the ratio to mean anything. With
    // a factor of 1.4, a size of 10 has to become at least 14.
    const auto groesser = [](const QFont& jetzt, const QFont& vorher) {
        const double a = jetzt.pixelSize() > 0 ? jetzt.pixelSize() : jetzt.pointSizeF();
        const double b = vorher.pixelSize() > 0 ? vorher.pixelSize() : vorher.pointSizeF();
        return a >= b * 1.4;
    };
    EXPECT_TRUE(groesser(fenster->menuBar()->font(), menueVorher));
    EXPECT_TRUE(groesser(fenster->statusBar()->font(), statusVorher));
    EXPECT_TRUE(groesser(lehre().bericht->font(), dockVorher));
    EXPECT_TRUE(groesser(datei->font(), menuePunkteVorher));
    allesSichtbar();
    // Taken in full screen already, so the growth checked below comes from the docks alone and not
    // from the larger window.
    const QSize mitDocks = paintBox().size();

    // One key hides both docks: the picture takes the room and grows with it.
    QTest::keyClick(fenster.get(), Qt::Key_F9);
    warten();
    EXPECT_TRUE(lehre().vorschauDock->isHidden());
    EXPECT_TRUE(lehre().bilanDock->isHidden());
    EXPECT_TRUE(fenster->isFullScreen());
    // Both directions have to grow, because the look ahead takes its room from the width and the
    // report from the height.
    EXPECT_GT(paintBox().width(), mitDocks.width());
    EXPECT_GT(paintBox().height(), mitDocks.height());
    const QRect zentral = global(*fenster->centralWidget());
    // The paint box reaches the window's right edge and the status bar, less its margins.
    EXPECT_GE(global(paintBox()).right(), zentral.right() - 16);
    EXPECT_GE(global(paintBox()).bottom(), zentral.bottom() - 16);
    EXPECT_GT(fenster->zustand().ansicht.massstab, massstabVorher);
    // The same key brings them back.
    QTest::keyClick(fenster.get(), Qt::Key_F9);
    warten();
    EXPECT_FALSE(lehre().vorschauDock->isHidden());
    EXPECT_FALSE(lehre().bilanDock->isHidden());

    // Escape leaves the presentation: the fonts and the window as they were.
    QTest::keyClick(fenster.get(), Qt::Key_F9);
    QTest::keyClick(fenster.get(), Qt::Key_Escape);
    warten();
    EXPECT_FALSE(modus.an());
    EXPECT_FALSE(fenster->isFullScreen());
    // The mode was left by a key and not through this action, yet its check mark has to follow;
    // otherwise the menu would show a presentation that is over.
    EXPECT_FALSE(modus.praesentationAktion->isChecked());
    EXPECT_EQ(fenster->menuBar()->font(), menueVorher);
    EXPECT_EQ(fenster->statusBar()->font(), statusVorher);
    EXPECT_EQ(lehre().bericht->font(), dockVorher);
    EXPECT_EQ(datei->font(), menuePunkteVorher);
    EXPECT_FALSE(lehre().vorschauDock->isHidden());
    EXPECT_FALSE(lehre().bilanDock->isHidden());
    allesSichtbar();
    // Out of the presentation, Escape is nobody's.
    EXPECT_FALSE(modus.verlassenAktion->isEnabled());
}

TEST_F(projektor, statusBarTextsShortenAtTheSmallestWindowInsteadOfOverlapping)
{
    // A long file name, in the left text and in the message on the right.
    QTemporaryDir ordner;
    fenster->speicherZiel = ordner.filePath(
        QStringLiteral("une vigne au nom vraiment très, très long, pour la barre d'état.kav"));
    fenster->speichern1Click();
    auto* links = teil<kurzEtikett>(*fenster, "statusLinks");
    auto* rechts = teil<kurzEtikett>(*fenster, "statusRechts");
    ASSERT_TRUE(links && rechts);
    // Both labels must hold the long text before the window shrinks, or the checks for shortening
    // would have nothing to shorten.
    ASSERT_TRUE(rechts->text().startsWith(QStringLiteral("Vigne enregistrée")));
    ASSERT_TRUE(links->text().contains(QStringLiteral("barre d'état")));
    fenster->resize(fenster->minimumSizeHint());
    warten();
    // A message does not make the window wider than the screen.
    EXPECT_LE(fenster->width(), platz().width());
    EXPECT_FALSE(links->geometry().intersects(rechts->geometry()));
    EXPECT_TRUE(fenster->statusBar()->rect().contains(links->geometry()));
    EXPECT_TRUE(fenster->statusBar()->rect().contains(rechts->geometry()));
    // Each shows what fits, and the whole text in its tooltip.
    for (const kurzEtikett* e : {links, rechts}) {
        // text() keeps the full wording whatever the width, so the shortened form has to be asked
        // for separately.
        const QString gezeigt = e->gezeigterText();
        EXPECT_NE(gezeigt, e->text());
        EXPECT_TRUE(gezeigt.endsWith(QStringLiteral("…"))) << gezeigt.toStdString();
        // Measured with the label's own font against the room inside its margins: an ellipsis
        // alone would not prove that the text fits.
        EXPECT_LE(e->fontMetrics().horizontalAdvance(gezeigt), e->contentsRect().width());
    }
    // With room each shows more, up to the whole text.
    const QString linksKlein = links->gezeigterText();
    const QString rechtsKlein = rechts->gezeigterText();
    fenster->showMaximized();
    warten();
    // More than ten further characters are required, so one or two letters gained by chance do not
    // count as using the new room.
    EXPECT_GT(links->gezeigterText().size(), linksKlein.size() + 10);
    EXPECT_GT(rechts->gezeigterText().size(), rechtsKlein.size() + 10);
    EXPECT_FALSE(links->geometry().intersects(rechts->geometry()));
}

TEST_F(projektor, historyDialogShowsItsLastLine)
{
    for (int k = 0; k < 40; ++k)
        fenster->wachsenClick();
    // The last step a line wider than the list, so that it scrolls sideways too.
    QTemporaryDir ordner;
    fenster->speicherZiel = ordner.filePath(
        QStringLiteral("la vigne de la classe de seconde, après la taille d'hiver.kav"));
    fenster->speichern1Click();
    fenster->dateiOeffnen(fenster->speicherZiel);
    // Set inside the dialog's lambda. Without it, a dialog that never opened would leave the test
    // green with nothing checked.
    bool gesehen = false;
    // Arranged before the click, because gesehen is read as soon as historiqueClick() returns: the
    // lambda must have run and closed the dialog by then.
    beiDialog<verlaufListe>([&](verlaufListe* liste) {
        warten();
        QListWidget& l = *liste->liste;
        ASSERT_EQ(l.count(), 42);
        // The rectangle is in viewport coordinates, and the viewport excludes the scroll bars. The
        // test does not scroll by itself, so the last line can lie inside only if the dialog has
        // scrolled there.
        const QRect letzte = l.visualItemRect(l.item(l.count() - 1));
        // Wholly above the lower edge, also above a horizontal scroll bar.
        EXPECT_GE(letzte.top(), 0);
        EXPECT_LE(letzte.bottom(), l.viewport()->rect().bottom());
        gesehen = true;
        liste->reject();
    });
    fenster->historiqueClick();
    EXPECT_TRUE(gesehen);
}

TEST_F(projektor, lessonPlayerLeavesTheLookAheadInSight)
{
    for (int k = 0; k < 14; ++k)
        fenster->wachsenClick();
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("cours.lecon"));
    // The lesson is the fixture window's own recording, written to a file. An empty result means
    // success; with any other text the rounds below would have no lesson to open.
    ASSERT_EQ(lektionSchreiben(pfad.toStdString(), lektionText(fenster->verlauf().lektion())), "");
    for (bool maximiert : {false, true}) {
        SCOPED_TRACE(maximiert ? "maximised" : "normal");
        // A second window next to the fixture's, new in each round. Its docks are opened directly
        // because beideDocks() would act on fenster.
        klassenFenster schueler;
        schueler.show();
        warten();
        schueler.lehre()->vorschauAktion->setChecked(true);
        schueler.lehre()->bilanAktion->setChecked(true);
        if (maximiert)
            schueler.showMaximized();
        warten();
        // Opened after the docks and the window have settled, so that the player is placed against
        // their final position.
        ASSERT_TRUE(schueler.lektionOeffnen(pfad));
        warten();
        const QWidget& spieler = *schueler.spieler();
        const QRect dock = global(*schueler.lehre()->vorschauDock);
        // The frame counts as well: a title bar over the dock would hide the look ahead just as
        // much as the player itself.
        EXPECT_FALSE(spieler.frameGeometry().intersects(dock));
        EXPECT_TRUE(platz().contains(spieler.frameGeometry()));
    }
}

TEST_F(projektor, theHelpHasClickableContentsAndItsTextGrowsAndShrinks)
{
    THilfform hilfe;
    hilfe.show();
    hilfe.resize(700, 500);
    warten();
    QComboBox& sommaire = *hilfe.sommaire;
    // The eight chapters of the help text, after the box's own title.
    ASSERT_EQ(sommaire.count(), 9);
    // With the title at index 0, an entry's index equals its chapter number, which the loop below
    // relies on.
    EXPECT_EQ(sommaire.itemText(1), QStringLiteral("1. LA FENÊTRE ET SES COMMANDES"));
    EXPECT_EQ(sommaire.itemText(8),
              QStringLiteral("8. L'AN PROCHAIN, LE BILAN ET LE CONTRÔLE DE LA TAILLE"));
    // The text box keeps its place below the strip.
    EXPECT_EQ(hilfe.Textfeld->pos(), QPoint(8, 40));
    EXPECT_FALSE(sommaire.geometry().intersects(hilfe.Textfeld->geometry()));
    EXPECT_FALSE(sommaire.geometry().intersects(hilfe.Button1->geometry()));
    // Finds the text position nearest the upper left corner and returns its whole paragraph, so a
    // heading wrapped over two lines still compares equal.
    const auto obersteZeile = [&] {
        return hilfe.Textfeld->cursorForPosition(QPoint(4, 4)).block().text();
    };
    // Jumps forward, then back, then to the last chapter, whose heading can reach the top only if
    // enough text follows it to scroll that far.
    for (int i : {5, 2, 8}) {
        SCOPED_TRACE(i);
        // Emitted by hand because activated stands for a choice by the user; setting the index
        // from code does not send it.
        emit sommaire.activated(i);
        warten();
        EXPECT_EQ(obersteZeile(), sommaire.itemText(i));
        // The box reads "Sommaire…" again, ready for the next choice.
        EXPECT_EQ(sommaire.currentIndex(), 0);
    }

    const int vorher = hilfe.Textfeld->font().pixelSize();
    QTest::keyClick(&hilfe, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(hilfe.Textfeld->font().pixelSize(), vorher + 2);
    // Two steps down from vorher + 2 end at vorher - 2, so one step is 2 pixels in both
    // directions.
    QTest::keyClick(&hilfe, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&hilfe, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(hilfe.Textfeld->font().pixelSize(), vorher - 2);
    // Within readable sizes, and the buttons say when the end is reached.
    for (int k = 0; k < 30; ++k)
        hilfe.groesser->click();
    // Thirty clicks at 2 pixels would add 60, more than the whole range from 9 to 40, so the end
    // is reached from any start. Clicks on the button once it is disabled do nothing.
    EXPECT_EQ(hilfe.Textfeld->font().pixelSize(), 40);
    EXPECT_FALSE(hilfe.groesser->isEnabled());
    for (int k = 0; k < 30; ++k)
        hilfe.kleiner->click();
    // In steps of 2 the way down from 40 passes 10 and would go on to 8, so 9 is reached by
    // holding the size at the limit.
    EXPECT_EQ(hilfe.Textfeld->font().pixelSize(), 9);
    EXPECT_FALSE(hilfe.kleiner->isEnabled());
    EXPECT_TRUE(hilfe.groesser->isEnabled());
}

// Needs no window and therefore no fixture, but drawing text still needs the QApplication that
// main() creates.
TEST(marken, theCutUnderThePointerLooksLikeNoMarkOfTheCheck)
{
    QImage bild(240, 160, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        // The painter lives in a block of its own so that painting has ended before the pixels are
        // read.
        QPainter maler(&bild);
        schnittMarkeMalen(maler, {QPolygon({QPoint(20, 140), QPoint(80, 90), QPoint(140, 40)})},
                          QPoint(80, 90), QStringLiteral("garde 2 yeux"));
    }
    // Straight-line distance in red, green and blue: differences of 30, 40 and 0 give 50, and
    // black to white is about 442.
    const auto abstand = [](QRgb a, const QColor& b) {
        const int r = qRed(a) - b.red(), g = qGreen(a) - b.green(), bl = qBlue(a) - b.blue();
        return std::sqrt(double(r * r + g * g + bl * bl));
    };
    int eigene = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QRgb p = bild.pixel(x, y);
            // Counted before the light pixels are skipped, so the count does not depend on how
            // bright the mark's colour is.
            if (abstand(p, schnittMarkeFarbe) < 40)
                ++eigene;
            // Light blends with the ground are no colour of their own.
            if (qGray(p) > 200)
                continue;
            for (const QColor& andere : pruefMarkenFarben)
                EXPECT_GT(abstand(p, andere), 90.0)
                    << x << "," << y << " " << qRed(p) << " " << qGreen(p) << " " << qBlue(p);
        }
    // Guards against an empty picture: on a purely white one every pixel is skipped above and no
    // distance is ever compared.
    EXPECT_GT(eigene, 100);
    // Every two colours of the check and the proposal stay apart as well.
    for (std::size_t i = 0; i < pruefMarkenFarben.size(); ++i)
        EXPECT_GT(abstand(pruefMarkenFarben[i].rgb(), schnittMarkeFarbe), 120.0) << i;
}

// The wheel and the menu of the history.
struct gewohnheitFenster : projektor {
    // The world point under a paint-box pixel, unrounded.
    static std::pair<double, double> welt(const ansicht& a, int x, int y)
    {
        // Inverse of the way from world to screen, (world + versatz) * massstab + mitte. With
        // mitte 300, massstab 2 and versatz 10, pixel 340 gives 40 / 2 - 10 = 10, and back again
        // (10 + 10) * 2 + 300 = 340.
        return {(x - a.mitteX) / a.massstab - a.versatzX, (y - a.mitteY) / a.massstab - a.versatzY};
    }
    // Turns the wheel over a pixel of the paint box. The angle is in eighths of a degree as Qt
    // counts it, so 120 is one notch of 15 degrees and a positive value turns away from the user.
    // The event is delivered at once, so the view can be read straight after the call.
    void rad(int x, int y, int achtelGrad)
    {
        QWheelEvent rad(QPointF(x, y), paintBox().mapToGlobal(QPointF(x, y)), QPoint(),
                        QPoint(0, achtelGrad), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                        false);
        QApplication::sendEvent(&paintBox(), &rad);
    }
};

TEST_F(gewohnheitFenster, theWheelZoomsAboutThePointerWithTheButtonsCommands)
{
    struct fall {
        int x, y, grad;
    };
    // The cases build on one another, each starting from the view the previous one left. Sent
    // twice, they make 2, 2, 2, -2, -4, 6 and 1 notches, 7 in all, so the last view is about 3.58
    // times the first. The 60 is half a notch, and becomes a whole one with the second event.
    const fall faelle[] = {{100, 80, 120},   {500, 400, 120}, {295, 440, 120}, {40, 30, -120},
                           {560, 420, -240}, {300, 200, 360}, {10, 400, 60}};
    for (const fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.x << "," << f.y << " " << f.grad);
        // A copy, since the state changes under the wheel; jetzt below refers to the live state.
        const ansicht vorher = fenster->zustand().ansicht;
        const auto [wx, wy] = welt(vorher, f.x, f.y);
        const std::size_t von = fenster->verlauf().lektion().size();
        rad(f.x, f.y, f.grad);
        rad(f.x, f.y, f.grad); // a fine wheel's halves add up
        const ansicht& jetzt = fenster->zustand().ansicht;
        const int kerben = 2 * f.grad / 120;
        EXPECT_NEAR(jetzt.massstab, vorher.massstab * std::pow(1.2, kerben), 1e-9);
        // The point under the pointer is back under it, as near as steps of 10 pixels go.
        const double sx = (jetzt.versatzX + wx) * jetzt.massstab + jetzt.mitteX;
        const double sy = (jetzt.versatzY + wy) * jetzt.massstab + jetzt.mitteY;
        // Pans move by 10 pixels, so the nearest one can miss the point by up to 5; the extra 0.01
        // allows for rounding.
        EXPECT_LE(std::abs(sx - f.x), 5.01);
        EXPECT_LE(std::abs(sy - f.y), 5.01);
        // Recorded as the buttons record it: a zoom, then pans, per notch.
        const std::vector<befehl>& lektion = fenster->verlauf().lektion();
        int zooms = 0;
        // Starts at the length noted before the wheel turned, so commands of earlier cases are not
        // counted again.
        for (std::size_t k = von; k < lektion.size(); ++k) {
            const befehlArt art = lektion[k].art;
            if (art == befehlArt::malen)
                continue;
            if (art == befehlArt::gross || art == befehlArt::klein) {
                // Zooming in and back out could end at the right scale too, so the direction of
                // every zoom command is checked as well as their number.
                EXPECT_EQ(art, kerben > 0 ? befehlArt::gross : befehlArt::klein);
                ++zooms;
                continue;
            }
            EXPECT_TRUE(art == befehlArt::hoch || art == befehlArt::runter ||
                        art == befehlArt::links || art == befehlArt::rechts)
                << static_cast<int>(art);
        }
        EXPECT_EQ(zooms, std::abs(kerben));
    }
    // A replay of the commands gives the same view, to the bit.
    fensterZustand wieder;
    // The replay works on a bare state without a window and runs the whole lesson from its first
    // command.
    sitzung nachspiel(wieder);
    for (const befehl& b : fenster->verlauf().lektion())
        nachspiel.ausfuehren(b);
    const ansicht& a = fenster->zustand().ansicht;
    // Exact equality of floating-point numbers is intended: the same steps in the same order give
    // the same bits. A tolerance would hide a view that the wheel had changed by some way other
    // than the recorded commands.
    EXPECT_EQ(wieder.ansicht.massstab, a.massstab);
    EXPECT_EQ(wieder.ansicht.versatzX, a.versatzX);
    EXPECT_EQ(wieder.ansicht.versatzY, a.versatzY);
}

TEST_F(gewohnheitFenster, undoAndRedoInTheMenuNameTheirAction)
{
    auto* annuler = teil<QAction>(*fenster, "annuler1");
    auto* retablir = teil<QAction>(*fenster, "retablir1");
    EXPECT_EQ(annuler->text(), QStringLiteral("&annuler"));
    EXPECT_FALSE(annuler->isEnabled());
    for (int k = 0; k < 14; ++k)
        fenster->wachsenClick();
    EXPECT_EQ(annuler->text(), QStringLiteral("&annuler la pousse"));
    fenster->schneidenClick();
    const zweig* trieb = nullptr;
    // Entries can be null, so the first one that holds a shoot is taken.
    for (const auto& t : fenster->zustand().rebe.stock->triebe)
        if (t && !trieb)
            trieb = t.get();
    ASSERT_TRUE(trieb);
    const fensterZustand& k = fenster->zustand();
    // The handler expects pixels, so the world position of the shoot's node 4 is converted with
    // the current view. The growth steps above have to come first, as they give the shoot its
    // nodes.
    fenster->PaintBox1MouseDown(k.bildschirmX(trieb->knotenX[4]), k.bildschirmY(trieb->knotenY[4]));
    EXPECT_EQ(annuler->text(), QStringLiteral("&annuler la coupe"));
    EXPECT_EQ(retablir->text(), QStringLiteral("&rétablir"));
    fenster->annulerClick();
    // One undo shifts both texts: the cut moves over to redo, and undo names the growth step
    // before it.
    EXPECT_EQ(annuler->text(), QStringLiteral("&annuler la pousse"));
    EXPECT_EQ(retablir->text(), QStringLiteral("&rétablir la coupe"));
    EXPECT_TRUE(retablir->isEnabled());
}

// Settings: a file of the test's own, never the user's.
struct gedaechtnis : projektor {
    // New for each test, so no test finds settings written by another. The file named by ini()
    // does not exist until a test writes it.
    QTemporaryDir ordner;
    QString ini() const { return ordner.filePath(QStringLiteral("taille.conf")); }
};

TEST_F(gedaechtnis, theWindowTheDocksTheSystemAndTheFolderComeBackInTheNextSession)
{
    fenster->resize(860, 600);
    beideDocks();
    fenster->resizeDocks({lehre().vorschauDock}, {300}, Qt::Horizontal);
    fenster->resizeDocks({lehre().bilanDock}, {190}, Qt::Vertical);
    // A new window starts at index 0, so finding the third system later shows that it came from
    // the settings.
    lehre().systemWahl->setCurrentIndex(2);
    const QString system = lehre().systemWahl->currentText();
    // A vine opened from a folder: the next dialog opens there.
    fenster->speicherZiel = ordner.filePath(QStringLiteral("vigne.kav"));
    fenster->speichern1Click();
    fenster->dateiOeffnen(fenster->speicherZiel);
    warten();
    // The sizes are read back after the layout has settled, because it may not grant exactly the
    // 300 and 190 pixels asked for.
    const QSize groesse = fenster->size();
    const int vorschauBreite = lehre().vorschauDock->width();
    const int bilanHoehe = lehre().bilanDock->height();
    {
        // The block ends the QSettings object, and its destructor writes pending changes to the
        // file before the next session reads it.
        QSettings einstellungen(ini(), QSettings::IniFormat);
        einstellungenSichern(*fenster, einstellungen);
    }

    klassenFenster naechstes;
    {
        QSettings einstellungen(ini(), QSettings::IniFormat);
        // Loaded before the window is shown, as at a program start, so show() already works with
        // the restored values.
        einstellungenLaden(naechstes, einstellungen);
    }
    naechstes.show();
    warten();
    bilanAnsicht& lehre2 = *naechstes.lehre();
    EXPECT_EQ(naechstes.size(), groesse);
    EXPECT_FALSE(lehre2.vorschauDock->isHidden());
    EXPECT_FALSE(lehre2.bilanDock->isHidden());
    EXPECT_TRUE(lehre2.vorschauAktion->isChecked());
    EXPECT_TRUE(lehre2.bilanAktion->isChecked());
    // A few pixels of leeway, since the layout shares out the room again when the new window
    // opens.
    EXPECT_NEAR(lehre2.vorschauDock->width(), vorschauBreite, 8);
    EXPECT_NEAR(lehre2.bilanDock->height(), bilanHoehe, 8);
    EXPECT_EQ(lehre2.systemWahl->currentText(), system);
    EXPECT_EQ(naechstes.dialogOrdnerJetzt(), QFileInfo(ordner.path()).absoluteFilePath());
    // The look ahead starts as when the dock is opened by hand.
    lehre2.abwarten();
    EXPECT_FALSE(lehre2.vorschau->bild().isNull());
    EXPECT_TRUE(platz().contains(naechstes.frameGeometry()));
}

TEST_F(gedaechtnis, withoutSettingsOrWithBrokenOnesTheProgramStartsAsEver)
{
    // The fixture's window has loaded no settings, so its size and place are the measure for a
    // start without any.
    const QSize ersteGroesse = fenster->size();
    const QPoint ersterOrt = fenster->pos();
    const auto wieNeu = [&](klassenFenster& f) {
        EXPECT_EQ(f.size(), ersteGroesse);
        EXPECT_EQ(f.pos(), ersterOrt);
        EXPECT_TRUE(f.lehre()->vorschauDock->isHidden());
        EXPECT_TRUE(f.lehre()->bilanDock->isHidden());
        EXPECT_FALSE(f.lehre()->vorschauAktion->isChecked());
        EXPECT_EQ(f.lehre()->systemWahl->currentIndex(), 0);
        // An empty string equals QString(), so this asks for no remembered folder, be it null or
        // empty.
        EXPECT_EQ(f.dialogOrdnerJetzt(), QString());
    };
    {
        SCOPED_TRACE("no settings");
        klassenFenster neu;
        QSettings einstellungen(ini(), QSettings::IniFormat);
        einstellungenLaden(neu, einstellungen);
        neu.show();
        warten();
        wieNeu(neu);
        // Reading wrote nothing.
        EXPECT_FALSE(QFileInfo::exists(ini()));
    }
    {
        SCOPED_TRACE("broken settings");
        {
            // The file itself is well formed and the values are what is unusable: two bytes as
            // geometry, plain text as dock state, an unknown system and a folder that was never
            // created. Each of them has to fall back to the normal start on its own.
            QSettings kaputt(ini(), QSettings::IniFormat);
            kaputt.setValue(QStringLiteral("version"), 1);
            kaputt.setValue(QStringLiteral("fenstre/geometrie"), QByteArray("\x01\x02"));
            kaputt.setValue(QStringLiteral("fenstre/panneaux"), QByteArray("kaputt"));
            kaputt.setValue(QStringLiteral("bilan/systeme"), QStringLiteral("taille inconnue"));
            kaputt.setValue(QStringLiteral("dialogues/dossier"), ordner.filePath("nulle part"));
        }
        klassenFenster neu;
        QSettings einstellungen(ini(), QSettings::IniFormat);
        einstellungenLaden(neu, einstellungen);
        neu.show();
        warten();
        wieNeu(neu);
    }
}

TEST_F(gedaechtnis, theWindowAloneReadsAndWritesNoSettings)
{
    // The user's settings would be below XDG_CONFIG_HOME, which main() set to a folder of its own.
    const QDir konfiguration(qEnvironmentVariable("XDG_CONFIG_HOME"));
    // A missing folder would also list as empty, and the check at the end would pass without
    // having looked at anything.
    ASSERT_TRUE(konfiguration.exists());
    {
        // The window is closed and destroyed within the block, so anything written on either
        // occasion would be there by the time the folder is listed.
        klassenFenster f;
        f.show();
        beideDocks();
        f.close();
        warten();
    }
    EXPECT_TRUE(konfiguration.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

int main(int argc, char** argv)
{
    // Always the projector's screen, also when discovery starts this program.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TAILLE_BILDSCHIRM);
    // Whatever a test does, the user's own settings stay out of reach.
    QTemporaryDir konfiguration;
    // Set before QApplication and before any QSettings exists, since Qt works out the settings
    // path from it. The folder object lives until main() ends and so outlasts the tests.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(konfiguration.path()));
    // Must exist before any widget is created, and reads the platform from the environment while
    // being constructed, so the variables above have to be set by now. It takes Qt's own arguments
    // out of argv before GoogleTest looks through the rest.
    QApplication anwendung(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
