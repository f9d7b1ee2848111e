/*
 * Drives the window state through the calls that clicks, presses and resizes would make, then
 * checks view, labels, vine and random draws. The fixture opens the same window before each of its
 * tests, so they share no state. View checks rest on one formula: screen = (offset + world) *
 * scale + centre. The clone test builds its own window and compares pictures recorded as text, so
 * a difference in what is drawn shows up as a difference in strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/bedienung.h"
#include "app/fensterZustand.h"
#include "draw/protokollLeinwand.h"
#include "season/saison.h"

using namespace taille;

namespace {

// formCreate has to run before a test touches the view or the vine. A window of 697 by 466 leaves
// a paint box of 602 by 450, as 95 pixels of width and 16 of height are taken off.
struct fensterFixture : ::testing::Test {
    fensterZustand f;
    void SetUp() override { f.formCreate(697, 466); }

    // Exact paint-box position of a world point, before truncation.
    double genauY(double y) const
    {
        return (f.ansicht.versatzY + y) * f.ansicht.massstab + f.ansicht.mitteY;
    }
    double genauX(double x) const
    {
        return (f.ansicht.versatzX + x) * f.ansicht.massstab + f.ansicht.mitteX;
    }
};

} // namespace

TEST_F(fensterFixture, startUpViewIsTheIdentity)
{
    // At scale 1 an offset that is the negative centre cancels out: for x 295, (-301 + 295) * 1 +
    // 301 is 295 again.
    EXPECT_DOUBLE_EQ(f.ansicht.massstab, 1.0);
    EXPECT_DOUBLE_EQ(f.ansicht.mitteX, 301.0);
    EXPECT_DOUBLE_EQ(f.ansicht.mitteY, 225.0);
    EXPECT_DOUBLE_EQ(f.ansicht.versatzX, -301.0);
    EXPECT_DOUBLE_EQ(f.ansicht.versatzY, -225.0);
    EXPECT_EQ(f.paintBoxBreite(), 602);
    EXPECT_EQ(f.paintBoxHoehe(), 450);
    EXPECT_EQ(f.bildschirmX(295), 295);
    EXPECT_EQ(f.bildschirmY(440), 440);
    EXPECT_EQ(f.rebe.monat, 5);
    EXPECT_EQ(f.werkzeug.modus, werkzeugModus::keins);
    EXPECT_EQ(f.werkzeug.zug.zugZiel, 4);
    EXPECT_EQ(f.draht, (std::array<double, 3>{0.0, 4.0, 8.0}));
    EXPECT_EQ(f.rebe.aktiv, f.rebe.stock.get());
    EXPECT_EQ(f.rebe.treffer, f.rebe.stock.get());
    EXPECT_EQ(f.rebe.sicherung, nullptr);
    EXPECT_FALSE(f.rueckAktiv());
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen, 17u);
    EXPECT_EQ(f.monatLabel(), "print.  ");
    EXPECT_EQ(f.modusLabel(), "aucun ");
}

TEST_F(fensterFixture, seasonLabelsFollowTheMonth)
{
    // The labels are Windows-1252 bytes, é being the single byte E9. Each hex escape ends before
    // the t or the blank, as neither is a hex digit.
    const char* texte[] = {"autom ",       "hiver ",       "hiver ",   "hiver ",
                           "print.  ",     "print.  ",     "print.  ", " \xE9t\xE9  ",
                           " \xE9t\xE9  ", " \xE9t\xE9  ", "autom ",   "autom "};
    for (int m = 1; m <= 12; ++m) {
        f.rebe.monat = m;
        EXPECT_EQ(f.monatLabel(), texte[m - 1]) << m;
    }
    EXPECT_EQ(cp1252NachUtf8(f.monatText[8]), " \xC3\xA9t\xC3\xA9  ");
}

// Every season step is named by a month of the calendar, each month once, and that month lies
// in the season its label shows. The labels are the astronomical seasons, begun by the
// equinoxes and solstices; a month belongs to the season of most of its days, that of its 15th.
TEST_F(fensterFixture, everyMonthNameLiesInTheSeasonOfItsLabel)
{
    const int gepflanzt = f.rebe.monat;
    const char* const kalender[] = {"janvier",   "février", "mars",     "avril",
                                    "mai",       "juin",    "juillet",  "août",
                                    "septembre", "octobre", "novembre", "décembre"};
    // Days of a common year before each month begins; adding 15 gives the day number of its 15th.
    // For May that is 120 + 15 = 135, past 79 and short of 172, hence "print.".
    const int tageVorher[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    struct saisonAnfang {
        int tag; // of the year, 1 January is 1
        const char* label;
    };
    // 20 March, 21 June, 22 September, 21 December.
    const saisonAnfang anfaenge[] = {
        {79, "print.  "}, {172, " \xE9t\xE9  "}, {265, "autom "}, {355, "hiver "}};
    // The last start not after the day wins, which needs the table in ascending order. Day 15 lies
    // before the first start, 79, and stays winter.
    const auto saisonAm = [&](int tag) {
        const char* label = "hiver "; // begun in the December before
        for (const saisonAnfang& a : anfaenge)
            if (a.tag <= tag)
                label = a.label;
        return std::string(label);
    };

    std::set<int> benannt;
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        const std::string name = monatsNameUtf8(m);
        int nummer = 0;
        for (int k = 1; k <= 12; ++k)
            if (name == kalender[k - 1])
                nummer = k;
        // This must end the test, not just note a failure: without a match, nummer - 1 would index
        // the day table at -1.
        ASSERT_NE(nummer, 0) << name;
        EXPECT_EQ(kalenderMonat(m), nummer);
        benannt.insert(nummer);
        f.rebe.monat = m;
        EXPECT_EQ(f.monatLabel(), saisonAm(tageVorher[nummer - 1] + 15)) << name;
    }
    EXPECT_EQ(benannt.size(), 12u);
    EXPECT_STREQ(monatsNameUtf8(0), "");
    EXPECT_STREQ(monatsNameUtf8(13), "");
    EXPECT_EQ(kalenderMonat(0), 0);

    // The vine's calendar: planted in April, bud break in March, ripe clusters from September,
    // harvest in October.
    EXPECT_STREQ(monatsNameUtf8(gepflanzt), "avril");
    // Step numbers run one ahead of the calendar: step 4 is mars, the third month, and step 10
    // septembre, the ninth.
    EXPECT_STREQ(monatsNameUtf8(austriebMonat), "mars");
    EXPECT_STREQ(monatsNameUtf8(10), "septembre");
    EXPECT_STREQ(monatsNameUtf8(11), "octobre");
}

TEST_F(fensterFixture, zoomInThenOutComesBackAndPanMovesTenPixelsAtAnyZoom)
{
    f.grossClick();
    EXPECT_DOUBLE_EQ(f.ansicht.massstab, 1.2);
    f.kleinClick();
    EXPECT_NEAR(f.ansicht.massstab, 1.0, 1e-15);
    for (int i = 0; i < 5; ++i)
        f.grossClick();
    // Five steps in, the scale is 1.2^5, about 2.488, so ten pixels are only about 4.02 world
    // units. Changing the offset by a fixed 10 would move the picture by almost 25 pixels.
    const double y0 = genauY(440), x0 = genauX(295);
    f.hochClick();
    EXPECT_NEAR(genauY(440) - y0, 10.0, 1e-9);
    f.runterClick();
    f.runterClick();
    EXPECT_NEAR(genauY(440) - y0, -10.0, 1e-9);
    f.linksClick();
    EXPECT_NEAR(genauX(295) - x0, 10.0, 1e-9);
    f.rechtsClick();
    f.rechtsClick();
    EXPECT_NEAR(genauX(295) - x0, -10.0, 1e-9);
}

TEST_F(fensterFixture, zoomStopsAtItsLimitsInsteadOfRunningToZero)
{
    for (int i = 0; i < 10000; ++i)
        f.kleinClick();
    // The scale comes to rest within one zoom step of the limit, since another step of 1.2 would
    // take it below 0.001.
    EXPECT_GE(f.ansicht.massstab, 0.001);
    EXPECT_LT(f.ansicht.massstab, 0.001 * 1.2);
    for (int i = 0; i < 10000; ++i)
        f.grossClick();
    EXPECT_LE(f.ansicht.massstab, 1000.0);
    EXPECT_GT(f.ansicht.massstab, 1000.0 / 1.2);
}

TEST_F(fensterFixture, resizeScalesWithThePaintBoxHeightAndKeepsTheCentre)
{
    // The world point at the centre before and after.
    const double cx = -f.ansicht.versatzX, cy = -f.ansicht.versatzY;
    // The paint box grows from 450 to 900 pixels, so the scale doubles. For the centre point
    // offset plus world is zero, so it must land on the middle whatever the scale is.
    f.formResize(697, 16 + 2 * 450);
    EXPECT_DOUBLE_EQ(f.ansicht.massstab, 2.0);
    EXPECT_DOUBLE_EQ(genauX(cx), f.ansicht.mitteX);
    EXPECT_DOUBLE_EQ(genauY(cy), f.ansicht.mitteY);
    EXPECT_EQ(f.paintBoxHoehe(), 900);
    f.formResize(1000, 16 + 2 * 450);
    EXPECT_DOUBLE_EQ(f.ansicht.massstab, 2.0);
    EXPECT_EQ(f.paintBoxBreite(), 905);
    EXPECT_DOUBLE_EQ(genauX(cx), f.ansicht.mitteX);
}

TEST_F(fensterFixture, paintBoxWithoutHeightKeepsTheScale)
{
    // A height of 16 leaves a paint box of 0. Scaling by 0 / 450 would lose the zoom for good and
    // leave a ten pixel pan without a finite world distance.
    f.formResize(697, 16);
    EXPECT_DOUBLE_EQ(f.ansicht.massstab, 1.0);
    EXPECT_EQ(f.paintBoxHoehe(), 0);
    f.neuClick();
    EXPECT_DOUBLE_EQ(f.ansicht.massstab, 1.0);
    f.hochClick();
    EXPECT_TRUE(std::isfinite(f.ansicht.versatzY));
    f.formResize(697, 466);
    EXPECT_DOUBLE_EQ(f.ansicht.massstab, 1.0);
    f.bildZeichnen();
}

TEST_F(fensterFixture, scaleFollowsTheHeightAgainAfterAPaintBoxWithoutHeight)
{
    f.formResize(697, 16);
    f.formResize(697, 17);
    // A paint box one pixel high has its middle at 0.5 instead of 225, a scale of 1/450. The zero
    // height in between must not serve as the base of that ratio.
    EXPECT_DOUBLE_EQ(f.ansicht.massstab, 0.5 / 225);
    f.formResize(697, 466);
    EXPECT_DOUBLE_EQ(f.ansicht.massstab, 1.0);
    // Back and forth through no height at all, as a user dragging the window's edge.
    for (int i = 0; i < 200; ++i) {
        f.formResize(697, 32767);
        f.formResize(697, 16);
        f.formResize(697, 17);
    }
    f.formResize(697, 466);
    EXPECT_NEAR(f.ansicht.massstab, 1.0, 1e-9);
}

TEST_F(fensterFixture, newBringsBackTheStartUpViewFittedToTheWindow)
{
    f.formResize(900, 16 + 300);
    f.hochClick();
    f.linksClick();
    f.grossClick();
    f.draht = {12.0, 40.0, 80.0};
    f.rebe.monat = 9;
    f.werkzeug.modus = werkzeugModus::schneiden;
    f.werkzeug.zug.gedrueckt = 1;
    f.rebe.stock->kopieren(f.rebe.zufallsFolge, f.rebe.sicherung);
    zweig* kopie = f.rebe.sicherung.get();
    // Read after the copy, which is handed the random sequence too, so that the difference below
    // counts the draws of New alone.
    const auto vorher = f.rebe.zufallsFolge.gezogen;

    f.neuClick();
    EXPECT_DOUBLE_EQ(f.ansicht.massstab, 300.0 / 450.0);
    EXPECT_DOUBLE_EQ(f.ansicht.versatzX, -301.0);
    EXPECT_DOUBLE_EQ(f.ansicht.versatzY, -225.0);
    EXPECT_DOUBLE_EQ(f.ansicht.mitteX, (900 - 95) / 2.0);
    EXPECT_DOUBLE_EQ(f.ansicht.mitteY, 150.0);
    EXPECT_EQ(f.draht, (std::array<double, 3>{12.0, 40.0, 80.0}));
    EXPECT_EQ(f.rebe.sicherung.get(), kopie);
    EXPECT_TRUE(f.rueckAktiv());
    EXPECT_EQ(f.monatLabel(), "print.  ");
    EXPECT_EQ(f.modusLabel(), "aucun ");
    EXPECT_EQ(f.werkzeug.zug.gedrueckt, 0);
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen - vorher, 17u);
    EXPECT_EQ(f.rebe.stock->laenge, 4);
    EXPECT_EQ(f.rebe.aktiv, f.rebe.stock.get());
    EXPECT_EQ(f.rebe.treffer, f.rebe.stock.get());
    // The picture after New has laid the new stock out.
    EXPECT_DOUBLE_EQ(f.rebe.stock->knotenY[1], 438.0);
}

namespace {

std::string bildVon(fensterZustand& f)
{
    protokollLeinwand spur;
    f.setzeLeinwand(&spur);
    f.bildZeichnen();
    // The recording canvas dies at the return, so it is taken off first; otherwise the window
    // would keep a pointer to a dead object.
    f.setzeLeinwand(nullptr);
    return spur.text;
}

// The picture, the random state and the season after one more year with a cut in it.
std::string weiterUndBefund(fensterZustand& f)
{
    // Five steps and the seven below make a year of twelve. The cut falls between them, so that
    // its effect on later growth enters the result as well.
    for (int s = 0; s < 5; ++s)
        f.wachsenSchritt();
    f.schneidenClick();
    const zweig& z = *f.rebe.stock;
    f.paintBox1MouseDown(f.bildschirmX(z.knotenX[3]), f.bildschirmY(z.knotenY[3]));
    for (int s = 0; s < 7; ++s)
        f.wachsenSchritt();
    return bildVon(f) + std::to_string(f.rebe.zufallsFolge.seed) + " " +
           std::to_string(f.rebe.zufallsFolge.gezogen) + " " + std::to_string(f.rebe.monat);
}

} // namespace

TEST(klonen, aCloneGoesOnExactlyAsTheOriginalAndLeavesItAlone)
{
    fensterZustand f;
    f.formCreate(697, 466);
    for (int s = 0; s < 30; ++s)
        f.wachsenSchritt();
    f.biegenClick();
    const zweig& rute = *f.rebe.stock;
    const int x = f.bildschirmX(rute.knotenX[2]);
    const int y = f.bildschirmY(rute.knotenY[2]);
    // The button stays down while the clone is made, so the state of the drag has to come across
    // along with the vine.
    f.paintBox1MouseDown(x, y);
    f.paintBox1MouseMove(x + 5, y - 3);

    const auto gezogenVorher = f.rebe.zufallsFolge.gezogen;
    auto klon = f.klonen();
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen, gezogenVorher);
    EXPECT_EQ(bildVon(*klon), bildVon(f));
    ASSERT_NE(klon->rebe.aktiv, nullptr);
    // The clone's pointer must lead into its own tree; with a copied address it would work on the
    // original's branch.
    EXPECT_NE(klon->rebe.aktiv, f.rebe.aktiv);

    // A different rest on the clone leaves the original as it was.
    const std::string vorher = bildVon(f);
    klon->paintBox1MouseUp(x + 5, y - 3);
    for (int s = 0; s < 9; ++s)
        klon->wachsenSchritt();
    EXPECT_EQ(bildVon(f), vorher);

    // A fresh clone is needed, as the first has gone its own way. This one and the original get
    // the same release and the same year.
    auto zweiterKlon = f.klonen();
    f.paintBox1MouseUp(x + 5, y - 3);
    zweiterKlon->paintBox1MouseUp(x + 5, y - 3);
    EXPECT_EQ(weiterUndBefund(*zweiterKlon), weiterUndBefund(f));
}
