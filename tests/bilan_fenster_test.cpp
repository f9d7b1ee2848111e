#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "app/bedienung.h"
#include "fenster/bilanAnsicht.h"
#include "fenster/tform1.h"
#include "fenster/verlaufFenster.h"
#include "qt/qtLeinwand.h"
#include "qtDrucken.h"
#include "skript/skript.h"

using namespace taille;

namespace {

// The picture of the vine n presses of "pousser" later, grown on a copy outside the window;
// in the view of today unless the vine has grown out of it (umfassen), as the look ahead has it.
QImage spaeter(const fensterZustand& jetzt, int n, bool umfassen = true)
{
    std::unique_ptr<fensterZustand> kopie = jetzt.klonen();
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(kopie->wachsenClick(), "");
    qtLeinwand leinwand;
    kopie->setzeLeinwand(&leinwand);
    if (umfassen)
        ansichtUmfassen(*kopie);
    else
        kopie->bildZeichnen();
    kopie->setzeLeinwand(nullptr);
    return leinwand.bild().copy();
}

QByteArray vigneOctets(fensterZustand& zustand, const QTemporaryDir& ordner, const char* name)
{
    const QString pfad = ordner.filePath(QLatin1String(name));
    EXPECT_EQ(zustand.speichern(pfad.toStdString()), "");
    QFile datei(pfad);
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
    return datei.readAll();
}

// The window that lets a changed vine go without asking.
class lehrFenster : public TForm1 {
protected:
    antwort aenderungenFrage() override { return antwort::nePasEnregistrer; }
};

struct bilanFenster : ::testing::Test {
    void SetUp() override
    {
        QDir::setCurrent(QStringLiteral(TAILLE_DATEN_ORDNER));
        fenster = std::make_unique<lehrFenster>();
        fenster->show();
    }
    void TearDown() override { fenster.reset(); }

    void pousser(int n)
    {
        for (int k = 0; k < n; ++k)
            fenster->wachsenClick();
    }
    // The n-th shoot of the stock, from its base.
    const zweig& trieb(int n) const
    {
        for (const auto& t : fenster->zustand().rebe.stock->triebe)
            if (t && n-- == 0)
                return *t;
        ADD_FAILURE() << "no such shoot";
        return *fenster->zustand().rebe.stock;
    }
    // Cuts the n-th shoot of the stock at its node j, as a press of the cut tool does.
    void couper(int n, int j)
    {
        const zweig& t = trieb(n);
        fensterZustand& k = fenster->zustand();
        fenster->schneidenClick();
        fenster->PaintBox1MouseDown(k.bildschirmX(t.knotenX[j]), k.bildschirmY(t.knotenY[j]));
        fenster->PaintBox1MouseUp(k.bildschirmX(t.knotenX[j]), k.bildschirmY(t.knotenY[j]));
    }

    TPaintBox* paintBox() const
    {
        return fenster->findChild<TPaintBox*>(QStringLiteral("PaintBox1"));
    }

    std::unique_ptr<TForm1> fenster;
};

} // namespace

TEST_F(bilanFenster, lookAheadShowsTheVineTwelvePressesLaterAndFollowsACut)
{
    // Narrow enough that the screen has room for the dock beside it.
    fenster->resize(320, fenster->height());
    QApplication::processEvents();
    pousser(14);
    QTemporaryDir ordner;
    // Saving carries the record buffer on, so the vine as it was is saved from a copy.
    std::unique_ptr<fensterZustand> zuvor = fenster->zustand().klonen();
    const QByteArray vorher = vigneOctets(*zuvor, ordner, "vorher.kav");
    const std::uint64_t gezogen = fenster->zustand().rebe.zufallsFolge.gezogen;
    bilanAnsicht& lehre = *fenster->lehre();
    const QSize groesse = paintBox()->size();
    lehre.vorschauAktion->setChecked(true);
    EXPECT_FALSE(lehre.vorschauDock->isHidden());
    // Where the screen has room, the paint box keeps its size beside the dock.
    EXPECT_EQ(paintBox()->size(), groesse);
    lehre.abwarten();
    EXPECT_TRUE(lehre.vorschau->bild() == spaeter(fenster->zustand(), 12));
    EXPECT_EQ(lehre.vorschau->text(), QString());
    EXPECT_EQ(lehre.fortschritt->value(), 12);
    // The vine itself is as it was.
    EXPECT_EQ(fenster->zustand().rebe.zufallsFolge.gezogen, gezogen);
    EXPECT_EQ(vigneOctets(fenster->zustand(), ordner, "nachher.kav"), vorher);

    couper(0, 3);
    EXPECT_TRUE(lehre.beschaeftigt());
    lehre.abwarten();
    EXPECT_TRUE(lehre.vorschau->bild() == spaeter(fenster->zustand(), 12));

    // Another horizon: right after the next bud break, the step done in March, from June.
    ASSERT_EQ(fenster->zustand().rebe.monat, 7);
    lehre.horizontWahl->setCurrentIndex(1);
    lehre.abwarten();
    EXPECT_TRUE(lehre.vorschau->bild() == spaeter(fenster->zustand(), 10));
}

TEST_F(bilanFenster, lookAheadCanBeCalledOffAndStartedAgain)
{
    pousser(4);
    bilanAnsicht& lehre = *fenster->lehre();
    lehre.vorschauAktion->setChecked(true);
    ASSERT_TRUE(lehre.beschaeftigt());
    lehre.abbrechenKnopf->click();
    lehre.abwarten();
    EXPECT_EQ(lehre.abbrechenKnopf->text(), QStringLiteral("calculer"));
    EXPECT_TRUE(lehre.abbrechenKnopf->isEnabled());
    EXPECT_TRUE(lehre.vorschau->text().startsWith(QStringLiteral("Calcul annulé")));
    // Called off, it stays so through a change until the user asks again.
    fenster->hochClick();
    EXPECT_FALSE(lehre.beschaeftigt());
    lehre.abbrechenKnopf->click();
    lehre.abwarten();
    EXPECT_TRUE(lehre.vorschau->bild() == spaeter(fenster->zustand(), 12));
    EXPECT_FALSE(lehre.abbrechenKnopf->isEnabled());
}

// A look ahead grown once serves every picture of the same vine: a pan, a resize and a horizon
// it went past draw its copy again, a farther horizon grows it on from where it stands, a pan
// while it grows lets it go on; only a change of the vine grows it afresh.
TEST_F(bilanFenster, theGrownLookAheadIsDrawnAgainForAViewASizeOrAHorizonWithoutGrowingAgain)
{
    pousser(14); // July: the next spring is 10 presses ahead, the next harvest 3
    ASSERT_EQ(fenster->zustand().rebe.monat, 7);
    bilanAnsicht& lehre = *fenster->lehre();
    lehre.vorschauAktion->setChecked(true);
    lehre.abwarten();
    ASSERT_EQ(lehre.vorschauSchritte(), 12);
    const QImage vorher = lehre.vorschau->bild();
    const struct {
        const char* was;
        std::function<void()> tun;
        long long schritte; // grown in all afterwards
        int pressen;        // of "pousser" that give the picture shown
    } faelle[] = {
        {"pan", [&] { fenster->hochClick(); }, 12, 12},
        {"resize", [&] { fenster->resize(fenster->width() + 40, fenster->height() + 30); }, 12, 12},
        {"spring", [&] { lehre.horizontWahl->setCurrentIndex(1); }, 12, 10},
        {"harvest", [&] { lehre.horizontWahl->setCurrentIndex(2); }, 12, 3},
        {"two years", [&] { lehre.horizontWahl->setCurrentIndex(3); }, 24, 24},
        {"a year again", [&] { lehre.horizontWahl->setCurrentIndex(0); }, 24, 12},
        {"a press", [&] { pousser(1); }, 36, 12},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        f.tun();
        QApplication::processEvents();
        lehre.abwarten();
        EXPECT_EQ(lehre.vorschauSchritte(), f.schritte);
        EXPECT_TRUE(lehre.vorschau->text().isEmpty()) << lehre.vorschau->text().toStdString();
        EXPECT_TRUE(lehre.vorschau->bild() == spaeter(fenster->zustand(), f.pressen));
    }
    EXPECT_FALSE(lehre.vorschau->bild() == vorher);

    // A pan while the copy grows: it goes on, and its picture follows the view.
    pousser(1);
    QApplication::processEvents();
    while (lehre.beschaeftigt() && lehre.fortschritt->value() < 1)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    fenster->linksClick();
    lehre.abwarten();
    EXPECT_EQ(lehre.vorschauSchritte(), 48);
    EXPECT_TRUE(lehre.vorschau->bild() == spaeter(fenster->zustand(), 12));
}

// From January the next bud break is the fourth press, the first ripe clusters the ninth: the
// bar counts to the horizon shown, whatever the report needs beyond it.
TEST_F(bilanFenster, lookAheadCountsTheStepsOfItsOwnHorizon)
{
    pousser(8);
    ASSERT_EQ(fenster->zustand().rebe.monat, 1);
    bilanAnsicht& lehre = *fenster->lehre();
    lehre.vorschauAktion->setChecked(true);
    lehre.bilanAktion->setChecked(true);
    const struct {
        int wahl;
        int schritte;
        int pressen; // of "pousser" that give its picture
    } faelle[] = {{0, 12, 12}, {1, 4, 4}, {2, 9, 9}, {3, 24, 24}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(lehre.horizontWahl->itemText(f.wahl).toStdString());
        lehre.horizontWahl->setCurrentIndex(f.wahl);
        lehre.abwarten();
        EXPECT_EQ(lehre.fortschritt->maximum(), f.schritte);
        EXPECT_EQ(lehre.fortschritt->text(), QStringLiteral("pas %1 sur %1").arg(f.schritte));
        EXPECT_TRUE(lehre.vorschau->bild() == spaeter(fenster->zustand(), f.pressen));
    }
}

TEST_F(bilanFenster, lookAheadThatWouldNotFitSaysSoAndChangesNothing)
{
    pousser(36);
    fensterZustand& k = fenster->zustand();
    const long long zweige = k.rebe.stock->zweigAnzahl();
    bilanAnsicht& lehre = *fenster->lehre();
    // The docks first: the paint box takes its new size, and its image, with memory to spare.
    lehre.vorschauAktion->setChecked(true);
    lehre.bilanAktion->setChecked(true);
    lehre.abwarten();
    k.speicherGrenze = static_cast<std::uint64_t>(2 * zweige + 10) * (sizeof(zweig) + 64);
    // A change of the view draws the copy grown already: nothing grows, nothing is refused.
    const long long gewachsen = lehre.vorschauSchritte();
    fenster->hochClick();
    fenster->runterClick();
    lehre.abwarten();
    EXPECT_EQ(lehre.vorschauSchritte(), gewachsen);
    EXPECT_TRUE(lehre.vorschau->text().isEmpty()) << lehre.vorschau->text().toStdString();
    // Two years ahead lies a bud break that no longer fits.
    lehre.horizontWahl->setCurrentIndex(3);
    ASSERT_EQ(lehre.horizontWahl->currentText(), QStringLiteral("dans deux ans"));
    lehre.abwarten();
    EXPECT_TRUE(lehre.vorschau->text().startsWith(QStringLiteral("La suite ne peut pas")))
        << lehre.vorschau->text().toStdString();
    EXPECT_TRUE(lehre.bericht->toPlainText().contains(QStringLiteral("trop grande")));
    EXPECT_EQ(k.rebe.stock->zweigAnzahl(), zweige);
    EXPECT_EQ(k.rebe.monat, 5);
}

// The report's heading names the month and the year as the status bar does, December in the
// winter that closes the year; out of winter it says when the pruning is read.
TEST_F(bilanFenster, reportNamesTheMonthAsTheStatusBarDoes)
{
    bilanAnsicht& lehre = *fenster->lehre();
    lehre.bilanAktion->setChecked(true);
    pousser(8);
    lehre.abwarten();
    EXPECT_TRUE(lehre.bericht->toPlainText().contains(QStringLiteral("Année 1, mois 1 (décembre)")))
        << lehre.bericht->toPlainText().toStdString();
    EXPECT_TRUE(fenster->statusText().startsWith(QStringLiteral("décembre, année 1 · ")));
    pousser(4);
    lehre.abwarten();
    const QString text = lehre.bericht->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Année 2, mois 5 (avril)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("en hiver, de décembre à mars (mois 1 à 4)")))
        << text.toStdString();
    EXPECT_TRUE(fenster->statusText().startsWith(QStringLiteral("avril, année 2 · ")));
}

TEST_F(bilanFenster, reportAndMarksOfAWinterPruningStayOffTheCanvas)
{
    pousser(21);
    couper(0, trieb(0).augenKnoten[8]);
    bilanAnsicht& lehre = *fenster->lehre();
    lehre.bilanAktion->setChecked(true);
    lehre.abwarten();
    ASSERT_TRUE(lehre.aktuelleBilanz());
    const bilanz& b = *lehre.aktuelleBilanz();
    EXPECT_TRUE(b.schnitt.winter);
    EXPECT_EQ(b.schnitt.baguettes, 3);
    EXPECT_EQ(b.schnitt.charge, 8 + 16 + 16);
    ASSERT_TRUE(b.austrieb);
    // The second winter forms the trunk: one shoot is kept, whatever the system.
    EXPECT_TRUE(lehre.bericht->toPlainText().contains(
        QStringLiteral("3 sarments gardés (T1, T2, T3) : gardez-en un seul, le plus droit")));
    lehre.systemWahl->setCurrentIndex(1);
    EXPECT_TRUE(lehre.bericht->toPlainText().contains(QStringLiteral("Contrôle : Guyot double")));
    // The report counts the wood in the status bar's words.
    const QString zweige = QLocale(QLocale::French).toString(zweigZahl(fenster->zustand())) +
                           QStringLiteral(" branches");
    EXPECT_TRUE(lehre.bericht->toPlainText().contains(zweige));
    EXPECT_TRUE(fenster->statusText().contains(zweige));

    // The marks lie over the picture on the screen; the picture itself is the canvas's alone.
    fenster->biegenClick(); // no cut mark in the way
    fensterZustand& k = fenster->zustand();
    qtLeinwand frisch;
    std::unique_ptr<fensterZustand> kopie = k.klonen();
    kopie->setzeLeinwand(&frisch);
    kopie->bildZeichnen();
    kopie->setzeLeinwand(nullptr);
    const QImage mitMarken = paintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    lehre.markenAktion->setChecked(false);
    const QImage ohneMarken = paintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(mitMarken == ohneMarken);
    EXPECT_TRUE(ohneMarken == frisch.bild().convertToFormat(QImage::Format_RGB32));
}

// The report reads the vine, not the view: a pan, a zoom or a new size of the paint box leaves it
// as it is and moves the marks, and the next change of the vine is read again.
TEST_F(bilanFenster, aViewChangeKeepsTheReportAndMovesTheMarks)
{
    pousser(21);
    bilanAnsicht& lehre = *fenster->lehre();
    lehre.bilanAktion->setChecked(true);
    lehre.abwarten();
    ASSERT_TRUE(lehre.aktuelleBilanz());
    ASSERT_TRUE(lehre.aktuelleBilanz()->schnitt.winter);
    fenster->biegenClick(); // no cut mark in the way
    lehre.abwarten();
    const QString bericht = lehre.bericht->toPlainText();
    fensterZustand& k = fenster->zustand();
    const struct {
        const char* was;
        std::function<void()> tun;
    } faelle[] = {
        {"pan", [&] { fenster->hochClick(); }},
        {"zoom", [&] { fenster->kleinClick(); }},
        {"resize", [&] { fenster->resize(fenster->width() + 40, fenster->height() + 30); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        const long long gelesen = lehre.berichteGelesen();
        const QImage vorher = paintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        f.tun();
        QApplication::processEvents();
        lehre.abwarten();
        EXPECT_EQ(lehre.berichteGelesen(), gelesen);
        EXPECT_EQ(lehre.bericht->toPlainText(), bericht);
        // The marks are drawn over the picture of the new view.
        qtLeinwand frisch;
        std::unique_ptr<fensterZustand> kopie = k.klonen();
        kopie->setzeLeinwand(&frisch);
        kopie->bildZeichnen();
        kopie->setzeLeinwand(nullptr);
        const QImage mitMarken = paintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_FALSE(mitMarken == vorher);
        lehre.markenAktion->setChecked(false);
        const QImage ohneMarken =
            paintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        lehre.markenAktion->setChecked(true);
        lehre.abwarten();
        EXPECT_FALSE(mitMarken == ohneMarken);
        EXPECT_TRUE(ohneMarken == frisch.bild().convertToFormat(QImage::Format_RGB32));
    }
    const long long gelesen = lehre.berichteGelesen();
    couper(0, trieb(0).augenKnoten[8]);
    lehre.abwarten();
    EXPECT_GT(lehre.berichteGelesen(), gelesen);
    ASSERT_TRUE(lehre.aktuelleBilanz());
    const bilanz frisch = bilanzZiehen(k, regelFuer(erziehung::guyotSimple));
    EXPECT_EQ(lehre.aktuelleBilanz()->schnitt.charge, frisch.schnitt.charge);
    EXPECT_EQ(lehre.aktuelleBilanz()->bild.zweige, frisch.bild.zweige);
    EXPECT_NE(lehre.bericht->toPlainText(), bericht);
}

TEST_F(bilanFenster, marksOfThePruningLeaveTheCanesABendDragMoves)
{
    pousser(21);
    bilanAnsicht& lehre = *fenster->lehre();
    fensterZustand& k = fenster->zustand();
    // The picture as the canvas has it, without anything over it.
    const auto nurBild = [&k] {
        qtLeinwand frisch;
        std::unique_ptr<fensterZustand> kopie = k.klonen();
        kopie->setzeLeinwand(&frisch);
        kopie->bildZeichnen();
        kopie->setzeLeinwand(nullptr);
        return frisch.bild().convertToFormat(QImage::Format_RGB32);
    };
    const auto gezeigt = [this] {
        QApplication::processEvents();
        return paintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    fenster->biegenClick();
    lehre.abwarten();
    ASSERT_FALSE(gezeigt() == nurBild());
    const zweig& t = trieb(0);
    const int x = k.bildschirmX(t.knotenX[6]);
    const int y = k.bildschirmY(t.knotenY[6]);
    fenster->PaintBox1MouseDown(x, y);
    fenster->PaintBox1MouseMove(x - 80, y + 40);
    // The cane has moved; marks of where it was would point at nothing.
    EXPECT_TRUE(gezeigt() == nurBild());
    fenster->PaintBox1MouseUp(x - 80, y + 40);
    lehre.abwarten();
    EXPECT_FALSE(gezeigt() == nurBild());
}

TEST_F(bilanFenster, aFloatingLookAheadTakesNoInputWhileTheVineGrows)
{
    bilanAnsicht& lehre = *fenster->lehre();
    // Five unpruned years: a step takes some milliseconds, long enough to click into.
    for (int i = 0; i < 60; ++i)
        fenster->zustand().wachsenClick();
    lehre.vorschauAktion->setChecked(true);
    lehre.vorschauDock->setFloating(true);
    QApplication::processEvents();
    ASSERT_TRUE(lehre.beschaeftigt());
    lehre.abbrechenKnopf->click();
    lehre.abwarten();
    ASSERT_EQ(lehre.abbrechenKnopf->text(), QStringLiteral("calculer"));
    bool beschaeftigt = false;
    QTimer::singleShot(0, [&] {
        beschaeftigt = fenster->istBeschaeftigt();
        // "calculer" would read the vine while the step changes it on its thread.
        QTest::mouseClick(lehre.abbrechenKnopf, Qt::LeftButton);
    });
    fenster->wachsenClick();
    ASSERT_TRUE(beschaeftigt) << "the step ended before the click came";
    EXPECT_FALSE(lehre.beschaeftigt());
    EXPECT_EQ(lehre.abbrechenKnopf->text(), QStringLiteral("calculer"));
    EXPECT_TRUE(lehre.vorschau->text().startsWith(QStringLiteral("Calcul annulé")));
}

TEST_F(bilanFenster, arrowKeysInTheDocksChooseAndScrollThereAndLeaveTheViewAlone)
{
    bilanAnsicht& lehre = *fenster->lehre();
    pousser(21);
    lehre.vorschauAktion->setChecked(true);
    lehre.bilanAktion->setChecked(true);
    QApplication::setActiveWindow(fenster.get());
    lehre.abwarten();
    const fensterZustand& k = fenster->zustand();
    const double versatzY = k.ansicht.versatzY;
    const double versatzX = k.ansicht.versatzX;
    for (QComboBox* wahl : {lehre.horizontWahl, lehre.systemWahl}) {
        wahl->setFocus();
        QTest::keyClick(wahl, Qt::Key_Down);
        EXPECT_EQ(wahl->currentIndex(), 1) << wahl->objectName().toStdString();
    }
    lehre.bericht->setFocus();
    QTest::keyClick(lehre.bericht, Qt::Key_Down);
    QTest::keyClick(lehre.bericht, Qt::Key_Left);
    EXPECT_EQ(k.ansicht.versatzY, versatzY);
    EXPECT_EQ(k.ansicht.versatzX, versatzX);
    // From the buttons of the window they still move the view.
    fenster->findChild<QPushButton*>(QStringLiteral("wachsen"))->setFocus();
    QTest::keyClick(fenster->findChild<QPushButton*>(QStringLiteral("wachsen")), Qt::Key_Down);
    EXPECT_NE(k.ansicht.versatzY, versatzY);
}

TEST_F(bilanFenster, theWindowGrownForTheDocksStaysOnItsScreen)
{
    bilanAnsicht& lehre = *fenster->lehre();
    const QSize groesse = paintBox()->size();
    lehre.vorschauAktion->setChecked(true);
    lehre.bilanAktion->setChecked(true);
    QApplication::processEvents();
    const QRect platz = fenster->screen()->availableGeometry();
    const QRect rahmen = fenster->frameGeometry();
    // Grown as far as the screen has room, moved back onto it; past that the docks take their
    // room from the paint box.
    EXPECT_TRUE(platz.contains(rahmen)) << rahmen.width() << "x" << rahmen.height();
    EXPECT_TRUE(rahmen.width() == platz.width() || paintBox()->width() == groesse.width());
    EXPECT_TRUE(rahmen.height() == platz.height() || paintBox()->height() == groesse.height());
    EXPECT_GT(fenster->width(), 705);
}

TEST_F(bilanFenster, chartOfTheYearsIsWrittenAsPngAndCsv)
{
    bilanAnsicht& lehre = *fenster->lehre();
    pousser(24);
    QTemporaryDir ordner;
    const QString csv = ordner.filePath(QStringLiteral("annees.csv"));
    const QString png = ordner.filePath(QStringLiteral("annees.png"));
    EXPECT_EQ(lehre.verlaufAlsCsv(csv), QString());
    EXPECT_EQ(lehre.diagrammAlsPng(png), QString());
    QFile datei(csv);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // A year from April to March: the first harvest has no clusters; the stock's three upper buds
    // give three shoots, whose six clusters are the second harvest; then 48 shoots.
    EXPECT_EQ(datei.readAll(), QByteArray("annee,grappes,pousses,yeux\n1,0,3,3\n2,6,48,48\n"));
    QImage bild;
    ASSERT_TRUE(bild.load(png));
    EXPECT_GE(bild.width(), 640);
    EXPECT_FALSE(lehre.diagrammAlsPng(ordner.filePath(QStringLiteral("fehlt/x.png"))).isEmpty());
    // Saved as a vine file is: a write-protected file is kept, a link leads to its target.
    for (const auto schreiben : {&bilanAnsicht::verlaufAlsCsv, &bilanAnsicht::diagrammAlsPng}) {
        const QString geschuetzt = ordner.filePath(QStringLiteral("geschuetzt"));
        QFile::remove(geschuetzt);
        {
            QFile alt(geschuetzt);
            ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
            alt.write("alt");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(geschuetzt).constData(), 0444), 0);
        EXPECT_TRUE((lehre.*schreiben)(geschuetzt).contains(QStringLiteral("protégé")));
        QFile alt(geschuetzt);
        ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
        EXPECT_EQ(alt.readAll(), QByteArray("alt"));
        const QString ziel = ordner.filePath(QStringLiteral("ziel"));
        const QString verweis = ordner.filePath(QStringLiteral("verweis"));
        QFile::remove(ziel);
        QFile::remove(verweis);
        ASSERT_TRUE(QFile::link(ziel, verweis));
        EXPECT_EQ((lehre.*schreiben)(verweis), QString());
        EXPECT_TRUE(QFileInfo(verweis).isSymLink());
        EXPECT_GT(QFileInfo(ziel).size(), 0);
    }
    // A new vine starts a new story.
    fenster->NeuClick();
    EXPECT_TRUE(lehre.jahre().jahre().empty());
}

TEST_F(bilanFenster, chartOfTheYearsFollowsUndoAndRedo)
{
    bilanAnsicht& lehre = *fenster->lehre();
    const std::string zweiJahre = "annee,grappes,pousses,yeux\n1,0,3,3\n2,6,48,48\n";
    pousser(24);
    ASSERT_EQ(lehre.jahre().csv(), zweiJahre);
    // Back a year: the chart is that of a session that grew one year only.
    lehrFenster einJahr;
    for (int k = 0; k < 12; ++k) {
        einJahr.wachsenClick();
        fenster->annulerClick();
    }
    EXPECT_EQ(lehre.jahre().csv(), einJahr.lehre()->jahre().csv());
    for (int k = 0; k < 12; ++k)
        fenster->retablirClick();
    EXPECT_EQ(lehre.jahre().csv(), zweiJahre);
    fenster->NeuClick();
    EXPECT_TRUE(lehre.jahre().jahre().empty());
    fenster->annulerClick();
    EXPECT_EQ(lehre.jahre().csv(), zweiJahre);
    // Another way on after undo drops what could have been redone.
    for (int k = 0; k < 12; ++k)
        fenster->annulerClick();
    pousser(1);
    for (int k = 0; k < 5; ++k)
        fenster->retablirClick();
    EXPECT_EQ(lehre.jahre().csv(), einJahr.lehre()->jahre().csv());
}

TEST_F(bilanFenster, chartOfALessonPlayedBackIsTheChartOfTheSessionThatMadeIt)
{
    pousser(21);
    couper(0, trieb(0).augenKnoten[8]);
    pousser(9);
    fenster->NeuClick();
    pousser(14);
    // Also a season step made with a press of the grow tool.
    fenster->wachsenClick();
    fenster->PaintBox1MouseDown(300, 300);
    fenster->PaintBox1MouseUp(300, 300);
    const std::string jahre = fenster->lehre()->jahre().csv();
    ASSERT_NE(jahre, "annee,grappes,pousses,yeux\n");

    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("cours.lecon"));
    ASSERT_EQ(lektionSchreiben(pfad.toStdString(), lektionText(fenster->verlauf().lektion())), "");
    lehrFenster schueler;
    ASSERT_TRUE(schueler.lektionOeffnen(pfad));
    lektionSpieler& spieler = *schueler.spieler();
    spieler.gehe(spieler.schrittAnzahl());
    EXPECT_EQ(schueler.lehre()->jahre().csv(), jahre);
    spieler.gehe(0);
    EXPECT_TRUE(schueler.lehre()->jahre().jahre().empty());
    spieler.gehe(spieler.schrittAnzahl() - 1);
    spieler.gehe(spieler.schrittAnzahl());
    EXPECT_EQ(schueler.lehre()->jahre().csv(), jahre);
}

TEST_F(bilanFenster, reportWaitsForTheEndOfABendDragAndIsReadOnlyWhenLookedAt)
{
    bilanAnsicht& lehre = *fenster->lehre();
    pousser(16);
    // Nobody looks and it is not winter: the vine is not read at all.
    EXPECT_FALSE(lehre.aktuelleBilanz());
    lehre.bilanAktion->setChecked(true);
    lehre.abwarten();
    ASSERT_TRUE(lehre.aktuelleBilanz());
    const zweig& t = trieb(0);
    fensterZustand& k = fenster->zustand();
    const int x = k.bildschirmX(t.knotenX[6]);
    const int y = k.bildschirmY(t.knotenY[6]);
    fenster->biegenClick();
    fenster->PaintBox1MouseDown(x, y);
    fenster->PaintBox1MouseMove(x - 60, y);
    QApplication::processEvents();
    // The drag goes on: the report waits, however long.
    QTest::qWait(400);
    EXPECT_TRUE(lehre.beschaeftigt());
    fenster->PaintBox1MouseUp(x - 60, y);
    lehre.abwarten();
    ASSERT_TRUE(lehre.aktuelleBilanz());
    const bilanz frisch = bilanzZiehen(k, regelFuer(erziehung::guyotSimple));
    EXPECT_EQ(lehre.aktuelleBilanz()->bild.blaetter, frisch.bild.blaetter);
    ASSERT_TRUE(lehre.aktuelleBilanz()->ernte);
    std::unique_ptr<fensterZustand> kopie = k.klonen();
    vorschauLauf lauf(std::move(kopie));
    for (int n = 0; n < 12; ++n)
        ASSERT_EQ(lauf.schritt(), "");
    ASSERT_TRUE(lauf.ernte);
    EXPECT_EQ(lehre.aktuelleBilanz()->ernte->trauben, lauf.ernte->trauben);
    EXPECT_EQ(lehre.aktuelleBilanz()->ernte->traubenGroesse, lauf.ernte->traubenGroesse);
}

namespace {

// What the report says of the pruning, with where its pieces lie.
std::vector<std::string> schnittZeilen(const bilanz& b)
{
    std::vector<std::string> zeilen;
    for (const holzStueck& s : b.schnitt.stuecke) {
        std::string z = s.marke + " " + std::to_string(s.augen);
        for (const knotenOrt& o : s.weg)
            z += " " + std::to_string(o.x) + "," + std::to_string(o.y);
        zeilen.push_back(z);
    }
    for (const pruefPunkt& p : b.pruef.punkte)
        zeilen.push_back((p.passt ? "+ " : "- ") + p.text);
    return zeilen;
}

} // namespace

TEST_F(bilanFenster, panelsStayOffADragsPathAndShowTheStateItEndsIn)
{
    pousser(21); // the second winter: the marks and the check are on
    bilanAnsicht& lehre = *fenster->lehre();
    lehre.bilanAktion->setChecked(true);
    lehre.vorschauAktion->setChecked(true);
    lehre.abwarten();
    fensterZustand& k = fenster->zustand();
    const auto frisch = [&k] {
        return schnittZeilen(bilanzZiehen(k, regelFuer(erziehung::guyotSimple)));
    };
    const struct {
        const char* was;
        std::function<QPoint()> griff;
        QPoint weg;
        bool holzBewegt; // the pieces of the report lie elsewhere afterwards
    } faelle[] = {
        {"bend",
         [&] {
             const zweig& t = trieb(0);
             return QPoint(k.bildschirmX(t.knotenX[6]), k.bildschirmY(t.knotenY[6]));
         },
         {-70, 30},
         true},
        {"wire", [] { return QPoint(10, 4); }, {0, 150}, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        fenster->biegenClick();
        lehre.abwarten();
        ASSERT_TRUE(lehre.aktuelleBilanz());
        const std::vector<std::string> vorher = schnittZeilen(*lehre.aktuelleBilanz());
        ASSERT_EQ(vorher, frisch());
        const long long gelesen = lehre.berichteGelesen();
        const long long gewachsen = lehre.vorschauSchritte();
        const QPoint p = f.griff();
        fenster->PaintBox1MouseDown(p.x(), p.y());
        for (int n = 1; n <= 8; ++n) {
            const QPoint q = p + f.weg * n / 8;
            fenster->PaintBox1MouseMove(q.x(), q.y());
            QApplication::processEvents();
        }
        // Longer than the look ahead's pause: neither it nor the report moves meanwhile.
        QTest::qWait(400);
        EXPECT_EQ(lehre.berichteGelesen(), gelesen);
        EXPECT_EQ(lehre.vorschauSchritte(), gewachsen);
        EXPECT_EQ(schnittZeilen(*lehre.aktuelleBilanz()), vorher);
        const QPoint ende = p + f.weg;
        fenster->PaintBox1MouseUp(ende.x(), ende.y());
        lehre.abwarten();
        EXPECT_GT(lehre.berichteGelesen(), gelesen);
        ASSERT_TRUE(lehre.aktuelleBilanz());
        EXPECT_EQ(schnittZeilen(*lehre.aktuelleBilanz()), frisch());
        if (f.holzBewegt) {
            EXPECT_NE(frisch(), vorher);
        }
        EXPECT_TRUE(lehre.vorschau->text().isEmpty()) << lehre.vorschau->text().toStdString();
        EXPECT_TRUE(lehre.vorschau->bild() == spaeter(k, 12));
    }
    // A view change reads nothing again: the report is the vine's, whatever the view.
    const long long gelesen = lehre.berichteGelesen();
    const std::vector<std::string> vorher = schnittZeilen(*lehre.aktuelleBilanz());
    fenster->hochClick();
    fenster->grossClick();
    lehre.abwarten();
    EXPECT_EQ(lehre.berichteGelesen(), gelesen);
    EXPECT_EQ(schnittZeilen(*lehre.aktuelleBilanz()), vorher);
    EXPECT_TRUE(lehre.vorschau->bild() == spaeter(k, 12));
}

TEST_F(bilanFenster, lookAheadIsWhatThePaintBoxShowsTwelvePressesLater)
{
    pousser(14);
    // Far enough out that next year's vine stays in the view (else it is framed).
    for (int k = 0; k < 4; ++k)
        fenster->kleinClick();
    bilanAnsicht& lehre = *fenster->lehre();
    lehre.vorschauAktion->setChecked(true);
    lehre.abwarten();
    const QImage vorschau = lehre.vorschau->bild();
    ASSERT_FALSE(vorschau.isNull());
    pousser(12);
    QApplication::processEvents();
    EXPECT_TRUE(paintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32) ==
                vorschau.convertToFormat(QImage::Format_RGB32));
}

TEST_F(bilanFenster, lookAheadFramesTheWholeVineWhenItGrowsOutOfTheView)
{
    pousser(26);
    // Close in on the stock: next year's canes reach far past the paint box.
    for (int k = 0; k < 5; ++k)
        fenster->grossClick();
    const ansicht heute = fenster->zustand().ansicht;
    bilanAnsicht& lehre = *fenster->lehre();
    lehre.vorschauAktion->setChecked(true);
    lehre.abwarten();
    const QImage vorschau = lehre.vorschau->bild();
    ASSERT_FALSE(vorschau.isNull());
    EXPECT_FALSE(vorschau == spaeter(fenster->zustand(), 12, false));
    EXPECT_TRUE(vorschau == spaeter(fenster->zustand(), 12));
    // The fitted view holds every node of the grown vine, its leaves around it.
    std::unique_ptr<fensterZustand> kopie = fenster->zustand().klonen();
    for (int k = 0; k < 12; ++k)
        ASSERT_EQ(kopie->wachsenClick(), "");
    ansichtEinpassen(*kopie);
    std::vector<const zweig*> offen = {kopie->rebe.stock.get()};
    int knoten = 0;
    while (!offen.empty()) {
        const zweig* z = offen.back();
        offen.pop_back();
        for (int j = 0; j < z->laenge; ++j, ++knoten) {
            EXPECT_GE(kopie->bildschirmX(z->knotenX[j]), 0);
            EXPECT_LT(kopie->bildschirmX(z->knotenX[j]), kopie->paintBoxBreite());
            EXPECT_GE(kopie->bildschirmY(z->knotenY[j]), 0);
            EXPECT_LT(kopie->bildschirmY(z->knotenY[j]), kopie->paintBoxHoehe());
        }
        for (const auto& t : z->triebe)
            if (t)
                offen.push_back(t.get());
    }
    EXPECT_GT(knoten, 100);
    // The window's own view is as it was.
    EXPECT_EQ(fenster->zustand().ansicht.massstab, heute.massstab);
    EXPECT_EQ(fenster->zustand().ansicht.versatzX, heute.versatzX);
}

TEST_F(bilanFenster, theProposedPruningIsShownMadeAsOneActionAndGrownBesideTheLearnersVine)
{
    pousser(9);
    bilanAnsicht& lehre = *fenster->lehre();
    lehre.vorschauAktion->setChecked(true);
    lehre.vorschlagAktion->setChecked(true);
    lehre.bilanAktion->setChecked(true);
    lehre.abwarten();
    // The first winter: the young stock is cut back to two eyes.
    ASSERT_TRUE(lehre.aktuellerVorschlag());
    ASSERT_EQ(lehre.aktuellerVorschlag()->schritte.size(), 1u);
    EXPECT_EQ(lehre.aktuellerVorschlag()->schritte.front().augenDanach, 2);
    EXPECT_TRUE(lehre.bericht->toPlainText().contains(QStringLiteral("Taille proposée")));
    // Both looks ahead, side by side, with what each gives.
    EXPECT_FALSE(lehre.vorschlagVorschau->isHidden());
    EXPECT_FALSE(lehre.vorschlagVorschau->bild().isNull());
    EXPECT_FALSE(lehre.vorschlagVorschau->bild() == lehre.vorschau->bild());
    EXPECT_TRUE(lehre.vergleich->text().contains(QStringLiteral("taille proposée")));

    const int schritte = fenster->verlauf().schritte();
    const long long zweige = zweigZahl(fenster->zustand());
    lehre.anwendenAktion->trigger();
    lehre.abwarten();
    EXPECT_EQ(fenster->verlauf().schritte(), schritte + 1);
    const schnittBild nachher = schnittLesen(fenster->zustand());
    EXPECT_EQ(nachher.charge, 2);
    EXPECT_TRUE(schnittPruefen(nachher, regelFuer(erziehung::guyotSimple)).passt());
    // Nothing left to propose: the second picture says so and keeps its place.
    ASSERT_TRUE(lehre.aktuellerVorschlag());
    EXPECT_TRUE(lehre.aktuellerVorschlag()->schritte.empty());
    EXPECT_FALSE(lehre.vorschlagVorschau->isHidden());
    EXPECT_TRUE(lehre.vorschlagVorschau->text().contains(QStringLiteral("rien à couper")));
    lehre.vorschlagAktion->setChecked(false);
    lehre.abwarten();
    EXPECT_TRUE(lehre.vorschlagVorschau->isHidden());
    lehre.vorschlagAktion->setChecked(true);
    fenster->annulerClick();
    lehre.abwarten();
    EXPECT_EQ(schnittLesen(fenster->zustand()).charge, 3);
    EXPECT_EQ(zweigZahl(fenster->zustand()), zweige);
    // The lesson of the session holds the plan, so it replays to the same vine.
    fenster->retablirClick();
    const std::string lektion = lektionText(fenster->verlauf().lektion());
    EXPECT_NE(lektion.find("apply-pruning "), std::string::npos);
}

TEST_F(bilanFenster, theCutMarkSaysHowManyEyesTheCutKeeps)
{
    pousser(9);
    fenster->schneidenClick();
    fensterZustand& k = fenster->zustand();
    const zweig& stock = *k.rebe.stock;
    // Pointing at the fourth bud keeps three eyes, at the third two.
    for (const auto& [knospe, text] :
         std::vector<std::pair<int, QString>>{{3, QStringLiteral("garde 3 yeux")},
                                              {2, QStringLiteral("garde 2 yeux")},
                                              {1, QStringLiteral("garde 1 œil")}}) {
        const int knoten = stock.augenKnoten[static_cast<std::size_t>(knospe)];
        // Moves closer together than a picture wait for it.
        QTest::qWait(60);
        fenster->PaintBox1MouseMove(k.bildschirmX(stock.knotenX[knoten]),
                                    k.bildschirmY(stock.knotenY[knoten]));
        EXPECT_TRUE(paintBox()->schnittMarkeSichtbar());
        EXPECT_EQ(paintBox()->schnittMarkeText(), text);
    }
}

namespace {

// What the window shows of a state: the paint box with its marks, the cut mark, the panels and
// the status bar.
struct fensterAnblick {
    QImage bild;
    bool marke = false;
    QPoint markeKnoten;
    std::string markeText;
    std::string bericht;
    std::vector<std::string> zeilen;
    QImage vorschau;
    std::vector<std::string> status;
};

fensterAnblick anblick(TForm1& fenster)
{
    fensterAnblick a;
    auto* box = fenster.findChild<TPaintBox*>(QStringLiteral("PaintBox1"));
    a.bild = box->grab().toImage();
    a.marke = box->schnittMarkeSichtbar();
    a.markeKnoten = box->schnittMarkeKnoten();
    a.markeText = box->schnittMarkeText().toStdString();
    a.bericht = fenster.lehre()->bericht->toHtml().toStdString();
    if (fenster.lehre()->aktuelleBilanz())
        a.zeilen = schnittZeilen(*fenster.lehre()->aktuelleBilanz());
    a.vorschau = fenster.lehre()->vorschau->bild();
    for (const QLabel* l : fenster.statusBar()->findChildren<QLabel*>())
        a.status.push_back(l->text().toStdString());
    return a;
}

void gleichGezeigt(const fensterAnblick& ist, const fensterAnblick& soll, const std::string& wo)
{
    EXPECT_TRUE(ist.bild == soll.bild) << wo;
    EXPECT_EQ(ist.marke, soll.marke) << wo;
    EXPECT_EQ(ist.markeKnoten, soll.markeKnoten) << wo;
    EXPECT_EQ(ist.markeText, soll.markeText) << wo;
    EXPECT_EQ(ist.bericht, soll.bericht) << wo;
    EXPECT_EQ(ist.zeilen, soll.zeilen) << wo;
    EXPECT_TRUE(ist.vorschau == soll.vorschau) << wo;
    EXPECT_EQ(ist.status, soll.status) << wo;
}

} // namespace

// Undo and redo show the picture first; the cut mark under the pointer, the report, the marks
// of the check and the look ahead follow once it is shown, and then are those of the state
// reached directly. Meanwhile nothing of the state left is shown as the state reached.
TEST_F(bilanFenster, afterUndoAndRedoTheMarksAndPanelsFollowThePictureAndShowTheStateReached)
{
    pousser(33); // the third winter: the marks and the check are on, shoots bear shoots
    bilanAnsicht& lehre = *fenster->lehre();
    lehre.bilanAktion->setChecked(true);
    lehre.vorschauAktion->setChecked(true);
    lehre.abwarten();
    fensterZustand& k = fenster->zustand();
    const auto punktAn = [&](int trieb_, int knoten) {
        const zweig& t = trieb(trieb_);
        return QPoint(k.bildschirmX(t.knotenX[knoten]), k.bildschirmY(t.knotenY[knoten]));
    };
    const struct {
        const char* was;
        int trieb, knoten;             // the cut
        int zeigerTrieb, zeigerKnoten; // where the pointer rests afterwards
    } faelle[] = {
        {"the pointer rests where it cut", 0, 4, 0, 4},
        {"the pointer rests on another shoot", 1, 3, 0, 2},
    };
    fenster->schneidenClick();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        const QPoint schnitt = punktAn(f.trieb, f.knoten);
        const QPoint zeiger = punktAn(f.zeigerTrieb, f.zeigerKnoten);
        fenster->PaintBox1MouseMove(zeiger.x(), zeiger.y());
        lehre.abwarten();
        const fensterAnblick vorher = anblick(*fenster);
        ASSERT_TRUE(vorher.marke);
        fenster->PaintBox1MouseMove(schnitt.x(), schnitt.y());
        fenster->PaintBox1MouseDown(schnitt.x(), schnitt.y());
        fenster->PaintBox1MouseUp(schnitt.x(), schnitt.y());
        QTest::qWait(20);
        fenster->PaintBox1MouseMove(zeiger.x(), zeiger.y());
        lehre.abwarten();
        const fensterAnblick nachher = anblick(*fenster);
        ASSERT_NE(nachher.zeilen, vorher.zeilen);
        ASSERT_NE(nachher.status, vorher.status);

        for (const bool zurueck : {true, false}) {
            const std::string wo = zurueck ? "undo" : "redo";
            if (zurueck)
                fenster->annulerClick();
            else
                fenster->retablirClick();
            // The picture is there before anything else is worked out.
            paintBox()->repaint();
            const fensterAnblick soll = zurueck ? vorher : nachher;
            EXPECT_FALSE(paintBox()->schnittMarkeSichtbar()) << wo;
            EXPECT_TRUE(lehre.beschaeftigt()) << wo;
            EXPECT_TRUE(lehre.bericht->toPlainText().contains(QStringLiteral("calcul en cours")))
                << wo;
            EXPECT_EQ(anblick(*fenster).status, soll.status) << wo;
            // Settled, bounded: a follow-up that never comes fails here rather than hangs.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !lehre.beschaeftigt(); }, 20000)) << wo;
            lehre.abwarten();
            gleichGezeigt(anblick(*fenster), soll, wo);
        }
        fenster->annulerClick();
        lehre.abwarten();
    }
}

// The cut mark of a cut low on the stock covers most of the vine, which a zoom has taken
// largely off the paint box: the lines it leaves out there change no pixel of it.
TEST_F(bilanFenster, theCutMarkDrawsThePixelsOfAllItsLinesThoughItLeavesOutThoseOffThePaintBox)
{
    pousser(33);
    for (int k = 0; k < 3; ++k)
        fenster->grossClick();
    fenster->schneidenClick();
    fensterZustand& k = fenster->zustand();
    const zweig& stock = *k.rebe.stock;
    const int knoten = std::min(stock.laenge, knotenFelder) / 3;
    const QPoint zeiger(k.bildschirmX(stock.knotenX[knoten]), k.bildschirmY(stock.knotenY[knoten]));
    QTest::qWait(60);
    fenster->PaintBox1MouseMove(zeiger.x(), zeiger.y());
    ASSERT_TRUE(paintBox()->schnittMarkeSichtbar());
    const QImage mitMarke = paintBox()->grab().toImage();
    const schnittVorschau alle = schnittVorschauBerechnen(k, zeiger.x(), zeiger.y());
    ASSERT_TRUE(alle.vorhanden);
    std::vector<QPolygon> linien;
    std::size_t draussen = 0;
    const QRect box = paintBox()->rect();
    for (const std::vector<punkt>& linie : alle.linien) {
        QPolygon zug;
        for (const punkt& p : linie)
            zug << QPoint(p.x, p.y);
        draussen += zug.boundingRect().intersects(box.adjusted(-20, -20, 20, 20)) ? 0 : 1;
        linien.push_back(zug);
    }
    ASSERT_GT(draussen, linien.size() / 4) << "the view leaves too little of the mark outside";
    // The same mark with every line of it.
    paintBox()->schnittMarkeSetzen(linien, QPoint(alle.knoten.x, alle.knoten.y), true,
                                   paintBox()->schnittMarkeText());
    const QImage soll = paintBox()->grab().toImage();
    EXPECT_TRUE(soll == mitMarke);
}

TEST_F(bilanFenster, theSettingsOfThePruningChangeTheCheckAndGoIntoTheLesson)
{
    pousser(9);
    bilanAnsicht& lehre = *fenster->lehre();
    lehre.bilanAktion->setChecked(true);
    lehre.abwarten();
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto* charge = dialog->findChild<QSpinBox*>(QStringLiteral("charge-max"));
        ASSERT_TRUE(charge);
        EXPECT_EQ(charge->value(), 12);
        charge->setValue(9);
        dialog->accept();
    });
    lehre.regelnAktion->trigger();
    lehre.abwarten();
    EXPECT_EQ(lehre.regeln.fuer(erziehung::guyotSimple).chargeMax, 9);
    EXPECT_TRUE(lehre.bericht->toPlainText().contains(
        QStringLiteral("règle changée : guyot-simple.charge-max 9")));
    EXPECT_NE(lektionText(fenster->verlauf().lektion()).find("rules guyot-simple.charge-max 9"),
              std::string::npos);
}

// "fin" with both panels open plays the whole lesson to the vine the session ended on, as
// stepping to the end does and as it does with the panels closed; also when the lesson was made
// in a window larger than the learner's screen, so that the learner's window cannot take the
// lesson's size (its own resize must not move the lesson's presses off their parts).
class lektionFin : public bilanFenster, public ::testing::WithParamInterface<QSize> {};

TEST_P(lektionFin, endsOnTheVineOfTheSession)
{
    if (!GetParam().isEmpty()) {
        fenster->resize(GetParam());
        QApplication::processEvents();
        const QScreen* schirm = fenster->screen();
        ASSERT_TRUE(schirm);
        ASSERT_GT(fenster->centralWidget()->width(), schirm->availableGeometry().width());
    }
    bilanAnsicht& lehrer = *fenster->lehre();
    lehrer.vorschauAktion->setChecked(true);
    lehrer.bilanAktion->setChecked(true);
    pousser(21);
    couper(0, trieb(0).augenKnoten[8]);
    couper(1, 2);
    // The cane bent down towards the first wire.
    {
        const zweig& t = trieb(0);
        fensterZustand& k = fenster->zustand();
        const int x = k.bildschirmX(t.knotenX[4]);
        const int y = k.bildschirmY(t.knotenY[4]);
        fenster->biegenClick();
        fenster->PaintBox1MouseDown(x, y);
        fenster->PaintBox1MouseMove(x + 30, y + 20);
        fenster->PaintBox1MouseMove(x + 60, y + 40);
        fenster->PaintBox1MouseUp(x + 60, y + 40);
    }
    pousser(12);
    couper(0, trieb(0).augenKnoten[6]);
    pousser(3);
    lehrer.abwarten();
    QTemporaryDir ordner;
    std::unique_ptr<fensterZustand> ende = fenster->zustand().klonen();
    const QByteArray soll = vigneOctets(*ende, ordner, "soll.kav");
    const QString pfad = ordner.filePath(QStringLiteral("cours.lecon"));
    ASSERT_EQ(lektionSchreiben(pfad.toStdString(), lektionText(fenster->verlauf().lektion())), "");

    for (const int art : {0, 1, 2, 3}) {
        const bool panels = art > 0;
        SCOPED_TRACE(art);
        lehrFenster schueler;
        schueler.show();
        bilanAnsicht& lehre = *schueler.lehre();
        lehre.vorschauAktion->setChecked(panels);
        lehre.bilanAktion->setChecked(panels);
        ASSERT_TRUE(schueler.lektionOeffnen(pfad));
        lektionSpieler& spieler = *schueler.spieler();
        if (art == 2)
            lehre.abwarten();
        if (art == 3)
            QTest::qWait(400);
        QTest::mouseClick(spieler.fin, Qt::LeftButton);
        lehre.abwarten();
        EXPECT_EQ(spieler.position(), spieler.schrittAnzahl());
        EXPECT_EQ(schueler.zustand().rebe.stock->zweigAnzahl(), ende->rebe.stock->zweigAnzahl());
        std::unique_ptr<fensterZustand> ist = schueler.zustand().klonen();
        EXPECT_EQ(vigneOctets(*ist, ordner, "ist.kav"), soll);
        if (panels) {
            EXPECT_FALSE(lehre.bericht->toPlainText().contains(QStringLiteral("ne débourrera pas")))
                << lehre.bericht->toPlainText().toStdString();
        }
        // Closing the player hands the view back to the window's own size.
        spieler.reject();
        EXPECT_EQ(schueler.zustand().ansicht.fensterBreite, schueler.centralWidget()->width());
        EXPECT_EQ(schueler.zustand().ansicht.fensterHoehe, schueler.centralWidget()->height());
    }
}

INSTANTIATE_TEST_SUITE_P(bilanFenster, lektionFin, ::testing::Values(QSize(), QSize(1500, 1000)),
                         [](const ::testing::TestParamInfo<QSize>& fall) {
                             return fall.param.isEmpty()
                                        ? std::string("atTheWindowsOwnSize")
                                        : std::string("madeLargerThanTheLearnersScreen");
                         });
