#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/fensterZustand.h"
#include "draw/pixelRegeln.h"
#include "draw/rasterLeinwand.h"

namespace taille {
namespace {

// The fast canvas onto memory of its own, white when its size changes, as the paint box's is.
class speicherLeinwand final : public rasterLeinwand {
public:
    void bildBeginnen(int breite, int hoehe) override
    {
        if (breite != b || hoehe != h) {
            b = std::max(breite, 0);
            h = std::max(hoehe, 0);
            speicher.assign(static_cast<std::size_t>(b) * static_cast<std::size_t>(h), 0xffffffffu);
        }
        zielSetzen(pixelBild{speicher.data(), b, h, b});
        rasterLeinwand::bildBeginnen(breite, hoehe);
    }
    std::vector<std::uint32_t> speicher;
    int b = -1, h = -1;
};

// Where two images first differ, or an empty text when they are equal.
std::string unterschied(const referenzLeinwand& erwartet, const speicherLeinwand& bild)
{
    if (static_cast<int>(bild.speicher.size()) != erwartet.breite() * erwartet.hoehe())
        return "sizes differ";
    for (std::size_t k = 0; k < bild.speicher.size(); ++k)
        if (bild.speicher[k] != erwartet.pixel()[k]) {
            const auto x = static_cast<int>(k % static_cast<std::size_t>(erwartet.breite()));
            const auto y = static_cast<int>(k / static_cast<std::size_t>(erwartet.breite()));
            return "pixel " + std::to_string(x) + " " + std::to_string(y) + " differs";
        }
    return {};
}

// Random shapes: mostly near the image, some far outside it or with huge corners, pens from
// one pixel to wide ones, clear and solid brushes, polygons that cross themselves.
class zufallsSzene {
public:
    zufallsSzene(unsigned saat, int breite, int hoehe) : z(saat), b(breite), h(hoehe) {}

    void zeichnen(leinwand& l, int formen)
    {
        std::mt19937 kopie = z;
        for (int k = 0; k < formen; ++k)
            form(l, kopie);
    }

private:
    int koordinate(std::mt19937& g, int groesse)
    {
        const int art = static_cast<int>(g() % 20);
        if (art == 0)
            return static_cast<int>(g()); // anywhere in the int range
        if (art == 1)
            return (g() % 2 ? 1 : -1) * static_cast<int>(g() % 3000000);
        if (art == 2)
            return g() % 2 ? INT_MAX : INT_MIN;
        return static_cast<int>(g() % static_cast<unsigned>(groesse + 60)) - 30;
    }

    // v + d kept inside the int range.
    static int neben(int v, int d)
    {
        return static_cast<int>(
            std::clamp<long long>(static_cast<long long>(v) + d, INT_MIN, INT_MAX));
    }

    void form(leinwand& l, std::mt19937& g)
    {
        static const int farben[] = {255, 65280, 16711680, 0, 1362000, 5267320, 9840680};
        l.stiftFarbe = farben[g() % 7];
        l.pinselFarbe = farben[g() % 7];
        l.pinselKlar = g() % 5 == 0;
        static const int breiten[] = {0, 1, 1, 2, 3, 4, 5, 6, 9, 16, 41, -3};
        l.stiftBreite = breiten[g() % 12];
        if (g() % 200 == 0)
            l.stiftBreite = static_cast<int>(g() % 5000000);
        const int a = koordinate(g, b), c = koordinate(g, h), d = koordinate(g, b),
                  e = koordinate(g, h);
        switch (g() % 6) {
        case 0:
            l.fuellen(a, c, d, e);
            break;
        case 1:
        case 2:
            l.linie(a, c, d, e);
            break;
        case 3:
            l.rechteck(a, c, d, e);
            break;
        case 4: {
            // Mostly the small boxes of buds and berries.
            if (g() % 3 != 0)
                l.ellipse(a, c, neben(a, static_cast<int>(g() % 12) - 2),
                          neben(c, static_cast<int>(g() % 12)));
            else
                l.ellipse(a, c, d, e);
            break;
        }
        default: {
            std::vector<punkt> p(1 + g() % 16);
            const bool klein = g() % 2 == 0;
            for (punkt& q : p) {
                q.x = klein ? neben(a, static_cast<int>(g() % 15) - 7) : koordinate(g, b);
                q.y = klein ? neben(c, static_cast<int>(g() % 15) - 7) : koordinate(g, h);
            }
            l.polygon(p.data(), static_cast<int>(p.size()));
        }
        }
    }

    std::mt19937 z;
    int b, h;
};

TEST(rasterLeinwand, drawsExactlyTheReferenceImageOfRandomScenes)
{
    struct fall {
        int breite, hoehe, formen, baender;
        unsigned szenen;
    };
    const fall faelle[] = {{61, 47, 40, 1, 150}, {61, 47, 40, 3, 150}, {200, 150, 150, 0, 15},
                           {7, 300, 60, 5, 40},  {300, 9, 60, 4, 40},  {1, 1, 30, 1, 40},
                           {602, 450, 150, 7, 3}};
    for (const fall& f : faelle) {
        for (unsigned saat = 0; saat < f.szenen; ++saat) {
            SCOPED_TRACE(testing::Message() << f.breite << "x" << f.hoehe << " seed " << saat
                                            << " bands " << f.baender);
            zufallsSzene szene(saat, f.breite, f.hoehe);
            referenzLeinwand erwartet;
            speicherLeinwand schnell;
            schnell.baender = f.baender;
            erwartet.bildBeginnen(f.breite, f.hoehe);
            schnell.bildBeginnen(f.breite, f.hoehe);
            szene.zeichnen(erwartet, f.formen);
            szene.zeichnen(schnell, f.formen);
            schnell.bildBeenden();
            ASSERT_EQ(unterschied(erwartet, schnell), "");
            // Outside a picture every shape is drawn at once, with the same pixels.
            speicherLeinwand sofort;
            sofort.bildBeginnen(f.breite, f.hoehe);
            sofort.bildBeenden();
            szene.zeichnen(sofort, f.formen);
            ASSERT_EQ(unterschied(erwartet, sofort), "");
        }
    }
}

TEST(rasterLeinwand, keepsOnlyTheShapesThatReachTheImage)
{
    speicherLeinwand l;
    l.bildBeginnen(50, 40);
    l.stiftBreite = 5;
    l.linie(-100, -3, -10, -3);  // its pen reaches row -1 at most
    l.linie(-100, -2, -10, 100); // ends left of the image, with its pen too
    l.linie(60, 10, 900, 30);
    l.ellipse(-8, 5, -3, 9);
    l.linie(-100, 20, 10, 20);
    l.ellipse(48, 38, 60, 60);
    const punkt blatt[] = {{-30, 5}, {-20, 5}, {-25, 15}};
    l.polygon(blatt, 3);
    l.pinselKlar = true;
    l.fuellen(0, 0, 50, 40);
    l.bildBeenden();
    EXPECT_EQ(l.formAnzahl(), 2u);
}

// Vines as a user grows them: young, pruned and unpruned, seen at start-up, zoomed in and out,
// panned so that much or all of the vine lies outside the paint box.
struct ansicht {
    const char* name;
    int klein, gross, hoch, links;
};

void ansichtenVergleichen(fensterZustand& f, const char* rebe, std::size_t ansichtAnzahl = 6)
{
    const ansicht ansichten[] = {
        {"start-up", 0, 0, 0, 0},   {"zoomed out", 3, 0, 0, 0}, {"canopy in view", 2, 0, 25, 0},
        {"zoomed in", 0, 6, 10, 3}, {"far away", 0, 0, 0, 400}, {"far zoomed in", 0, 40, 0, 0},
    };
    for (std::size_t k = 0; k < ansichtAnzahl; ++k) {
        const ansicht& a = ansichten[k];
        SCOPED_TRACE(testing::Message() << rebe << ", " << a.name);
        const double vx = f.ansicht.versatzX, vy = f.ansicht.versatzY, m = f.ansicht.massstab;
        for (int i = 0; i < a.klein; ++i)
            f.ansicht.massstab /= 1.2;
        for (int i = 0; i < a.gross; ++i)
            f.ansicht.massstab *= 1.2;
        f.ansicht.versatzY += a.hoch * 10 / f.ansicht.massstab;
        f.ansicht.versatzX += a.links * 10 / f.ansicht.massstab;
        referenzLeinwand erwartet;
        speicherLeinwand schnell;
        f.setzeLeinwand(&erwartet);
        f.bildZeichnen();
        f.setzeLeinwand(&schnell);
        f.bildZeichnen();
        f.setzeLeinwand(nullptr);
        EXPECT_EQ(unterschied(erwartet, schnell), "");
        // Shapes skipped outside the paint box leave the pen and brush as drawing them would.
        EXPECT_EQ(schnell.stiftFarbe, erwartet.stiftFarbe);
        EXPECT_EQ(schnell.stiftBreite, erwartet.stiftBreite);
        EXPECT_EQ(schnell.pinselFarbe, erwartet.pinselFarbe);
        EXPECT_EQ(schnell.pinselKlar, erwartet.pinselKlar);
        f.ansicht.versatzX = vx;
        f.ansicht.versatzY = vy;
        f.ansicht.massstab = m;
    }
}

TEST(rasterLeinwand, drawsExactlyTheReferenceImageOfGrownVines)
{
    fensterZustand f;
    f.formCreate(697, 466);
    f.bildZeichnen();
    for (int s = 0; s < 14; ++s)
        f.wachsenSchritt();
    ansichtenVergleichen(f, "young");

    // Pruned every winter: the cut tool pressed along the canes.
    fensterZustand beschnitten;
    beschnitten.formCreate(697, 466);
    beschnitten.bildZeichnen();
    for (int jahr = 0; jahr < 5; ++jahr) {
        for (int s = 0; s < 12; ++s)
            beschnitten.wachsenSchritt();
        beschnitten.schneidenClick();
        for (int k = 0; k < 12; ++k)
            beschnitten.paintBox1MouseDown(260 + 7 * k, 300 - 9 * (k % 5));
    }
    ansichtenVergleichen(beschnitten, "pruned");

    for (int s = 14; s < 12 * 4; ++s)
        f.wachsenSchritt();
    ansichtenVergleichen(f, "unpruned year 4");
    for (int s = 0; s < 12; ++s)
        f.wachsenSchritt();
    ansichtenVergleichen(f, "unpruned year 5");
    for (int s = 0; s < 12; ++s)
        f.wachsenSchritt();
    // The biggest vine in the views where most of it lies outside, all of it inside, and its
    // canopy fills the paint box.
    ansichtenVergleichen(f, "unpruned year 6", 3);
}

// Every branch at the place and in the base direction of the other tree's.
void gleicheLage(const zweig& a, const zweig& b)
{
    ASSERT_EQ(a.laenge, b.laenge);
    EXPECT_EQ(a.basisRichtung, b.basisRichtung);
    for (int i = 0; i < std::min(a.laenge, knotenFelder); ++i) {
        EXPECT_EQ(a.knotenX[i], b.knotenX[i]);
        EXPECT_EQ(a.knotenY[i], b.knotenY[i]);
    }
    for (int i = 0; i < a.augenFelder; ++i) {
        ASSERT_EQ(a.triebe[i] != nullptr, b.triebe[i] != nullptr);
        if (a.triebe[i])
            gleicheLage(*a.triebe[i], *b.triebe[i]);
    }
}

// A bend drag redraws only the subtree it bends: every move must still show exactly the whole
// picture by the reference rules, and leave the vine laid out as the whole walk would.
TEST(rasterLeinwand, aBendDragShowsThePictureAndTheLayoutOfTheWholeWalk)
{
    fensterZustand f;
    f.formCreate(697, 466);
    f.bildZeichnen();
    for (int s = 0; s < 12 * 3 + 2; ++s)
        f.wachsenSchritt();
    f.kleinClick();
    for (int k = 0; k < 8; ++k)
        f.hochClick();
    speicherLeinwand schnell;
    f.setzeLeinwand(&schnell);
    f.bildZeichnen();
    const punkt griffe[] = {{300, 330}, {280, 200}, {340, 150}, {295, 440}};
    for (const punkt& g : griffe) {
        SCOPED_TRACE(testing::Message() << "pressed at " << g.x << " " << g.y);
        f.biegenClick();
        f.paintBox1MouseDown(g.x, g.y);
        const punkt zuege[] = {{g.x + 9, g.y - 4},
                               {g.x + 9, g.y - 4},
                               {g.x - 30, g.y + 12},
                               {g.x, g.y},
                               {g.x + 50, g.y - 60}};
        int nummer = 0;
        bool fremdesBild = false;
        for (const punkt& z : zuege) {
            SCOPED_TRACE(testing::Message() << "move " << nummer++);
            const std::uint64_t bilder = f.bilder;
            f.paintBox1MouseMove(z.x, z.y);
            // A move back onto the press point draws nothing (and leaves the picture behind).
            if (z.x == g.x && z.y == g.y) {
                EXPECT_EQ(f.bilder, bilder);
                continue;
            }
            const auto ganz = f.klonen();
            referenzLeinwand erwartet;
            ganz->setzeLeinwand(&erwartet);
            ganz->bildZeichnen();
            ASSERT_EQ(unterschied(erwartet, schnell), "");
            EXPECT_EQ(schnell.warTeilbild(), !fremdesBild);
            fremdesBild = false;
            EXPECT_EQ(schnell.stiftFarbe, erwartet.stiftFarbe);
            EXPECT_EQ(schnell.pinselFarbe, erwartet.pinselFarbe);
            EXPECT_EQ(schnell.pinselKlar, erwartet.pinselKlar);
            gleicheLage(*f.rebe.stock, *ganz->rebe.stock);
            // Another state draws on the same canvas: the next move draws everything again.
            if (g.x == 280 && nummer == 2) {
                fensterZustand anderer;
                anderer.formCreate(697, 466);
                anderer.setzeLeinwand(&schnell);
                anderer.bildZeichnen();
                fremdesBild = true;
            }
        }
        // Moves that waited are done together, with pictures of the subtree too.
        f.paintBox1MouseMoves({{g.x + 3, g.y + 3}, {g.x - 7, g.y - 20}});
        referenzLeinwand erwartet;
        const auto ganz = f.klonen();
        ganz->setzeLeinwand(&erwartet);
        ganz->bildZeichnen();
        ASSERT_EQ(unterschied(erwartet, schnell), "");
        f.paintBox1MouseUp(g.x - 7, g.y - 20);
    }
}

// The whole picture of the state as it stands, by the reference rules, and the canvas's pen and
// brush as that picture leaves them.
void wieGanzesBild(const fensterZustand& f, const speicherLeinwand& schnell)
{
    const auto ganz = f.klonen();
    referenzLeinwand erwartet;
    ganz->setzeLeinwand(&erwartet);
    ganz->bildZeichnen();
    ASSERT_EQ(unterschied(erwartet, schnell), "");
    EXPECT_EQ(schnell.stiftFarbe, erwartet.stiftFarbe);
    EXPECT_EQ(schnell.stiftBreite, erwartet.stiftBreite);
    EXPECT_EQ(schnell.pinselFarbe, erwartet.pinselFarbe);
    EXPECT_EQ(schnell.pinselKlar, erwartet.pinselKlar);
}

// A wire drag redraws only the background and the wires under the rest of the last picture:
// every move must show exactly the whole picture, on vines small and big, pruned and not, in
// views where the wires lie under the canopy, beside it or out of the paint box.
TEST(rasterLeinwand, aWireDragShowsThePictureOfTheWholeWalk)
{
    fensterZustand jung;
    jung.formCreate(697, 466);
    jung.bildZeichnen();
    for (int s = 0; s < 14; ++s)
        jung.wachsenSchritt();
    fensterZustand beschnitten;
    beschnitten.formCreate(697, 466);
    beschnitten.bildZeichnen();
    for (int jahr = 0; jahr < 3; ++jahr) {
        for (int s = 0; s < 12; ++s)
            beschnitten.wachsenSchritt();
        beschnitten.schneidenClick();
        for (int k = 0; k < 12; ++k)
            beschnitten.paintBox1MouseDown(260 + 7 * k, 300 - 9 * (k % 5));
    }
    for (int s = 0; s < 7; ++s)
        beschnitten.wachsenSchritt(); // summer: leaves and clusters over the wires
    fensterZustand alt;
    alt.formCreate(697, 466);
    alt.bildZeichnen();
    for (int s = 0; s < 12 * 3 + 4; ++s)
        alt.wachsenSchritt();
    const struct {
        const char* name;
        fensterZustand& f;
    } reben[] = {{"young", jung}, {"pruned", beschnitten}, {"unpruned, summer of year 4", alt}};
    const struct {
        const char* name;
        int klein, gross, hoch, links;
    } ansichten[] = {
        {"start-up", 0, 0, 0, 0},
        {"zoomed out", 2, 0, 8, 0},
        {"zoomed in", 0, 3, 4, 2},
        {"panned aside", 0, 0, 0, -30},
    };
    for (const auto& r : reben)
        for (const auto& a : ansichten) {
            SCOPED_TRACE(testing::Message() << r.name << ", " << a.name);
            fensterZustand& f = r.f;
            const drahtHoehen draht = f.draht;
            const double vx = f.ansicht.versatzX, vy = f.ansicht.versatzY, m = f.ansicht.massstab;
            for (int i = 0; i < a.klein; ++i)
                f.kleinClick();
            for (int i = 0; i < a.gross; ++i)
                f.grossClick();
            for (int i = 0; i < a.hoch; ++i)
                f.hochClick();
            for (int i = 0; i < a.links; ++i)
                f.linksClick();
            for (int i = 0; i > a.links; --i)
                f.rechtsClick();
            speicherLeinwand schnell;
            f.setzeLeinwand(&schnell);
            f.bildZeichnen();
            f.biegenClick();
            // Each wire taken in turn, the lowest from below the paint box's middle.
            for (const int y : {380, 300, 120}) {
                SCOPED_TRACE(testing::Message() << "wire taken at " << y);
                f.paintBox1MouseDown(8, y);
                wieGanzesBild(f, schnell);
                int nummer = 0;
                for (const int zu : {y - 3, y - 40, y, 470, -20}) {
                    SCOPED_TRACE(testing::Message() << "move " << nummer++ << " to " << zu);
                    const std::uint64_t bilder = f.bilder;
                    f.paintBox1MouseMove(8, zu);
                    // Back at the press point nothing is drawn (the picture stays behind).
                    if (zu == y) {
                        EXPECT_EQ(f.bilder, bilder);
                        continue;
                    }
                    wieGanzesBild(f, schnell);
                    EXPECT_TRUE(schnell.warGrundbild());
                }
                // Moves that waited are done together: the last one is drawn.
                f.paintBox1MouseMoves({{8, y + 7}, {8, y - 11}});
                wieGanzesBild(f, schnell);
                EXPECT_TRUE(schnell.warGrundbild());
                f.paintBox1MouseUp(8, y - 11);
            }
            f.setzeLeinwand(nullptr);
            f.draht = draht;
            f.ansicht.versatzX = vx;
            f.ansicht.versatzY = vy;
            f.ansicht.massstab = m;
        }
}

// The canvas keeps one picture of the rest, made for the part that moved: a wire drag after a
// bend drag, a bend drag after a wire drag and another state's picture in between must each
// show the whole picture still.
TEST(rasterLeinwand, wireAndBendDragsInTurnShowThePictureOfTheWholeWalk)
{
    fensterZustand f;
    f.formCreate(697, 466);
    f.bildZeichnen();
    for (int s = 0; s < 12 * 3 + 2; ++s)
        f.wachsenSchritt();
    speicherLeinwand schnell;
    f.setzeLeinwand(&schnell);
    f.bildZeichnen();
    f.biegenClick();
    for (int runde = 0; runde < 3; ++runde) {
        SCOPED_TRACE(testing::Message() << "round " << runde);
        f.paintBox1MouseDown(300, 330);
        f.paintBox1MouseMove(320, 300);
        wieGanzesBild(f, schnell);
        EXPECT_TRUE(schnell.warTeilbild());
        f.paintBox1MouseUp(320, 300);
        // The bent branch stays marked: the wire drag's moves come straight after a picture
        // of the subtree alone, and the other way round.
        f.paintBox1MouseMove(8, 250);
        f.paintBox1MouseDown(8, 250);
        f.paintBox1MouseMove(8, 280 + 20 * runde);
        wieGanzesBild(f, schnell);
        f.paintBox1MouseMove(8, 230);
        wieGanzesBild(f, schnell);
        EXPECT_TRUE(schnell.warGrundbild());
        if (runde == 1) {
            fensterZustand anderer;
            anderer.formCreate(697, 466);
            anderer.setzeLeinwand(&schnell);
            anderer.bildZeichnen();
            f.paintBox1MouseMove(8, 260);
            wieGanzesBild(f, schnell);
            EXPECT_FALSE(schnell.warGrundbild());
            f.paintBox1MouseMove(8, 270);
            wieGanzesBild(f, schnell);
            EXPECT_TRUE(schnell.warGrundbild());
        }
        f.paintBox1MouseUp(8, 230);
    }
    // Straight to the state: a picture of the subtree right after a picture of the ground, then
    // of the subtree once more, and of the ground right after it.
    f.paintBox1MouseDown(8, 250);
    f.paintBox1MouseMove(8, 210);
    ASSERT_TRUE(schnell.warGrundbild());
    ASSERT_TRUE(f.rebe.aktiv);
    for (int k = 0; k < 2; ++k) {
        f.rebe.aktiv->kruemmung += 0.3;
        f.rebe.aktiv->formen();
        f.zweigBildZeichnen();
        wieGanzesBild(f, schnell);
    }
    EXPECT_TRUE(schnell.warTeilbild());
    f.draht[1] += 1.5;
    f.drahtBildZeichnen();
    wieGanzesBild(f, schnell);
    f.draht[1] += 1.5;
    f.drahtBildZeichnen();
    wieGanzesBild(f, schnell);
    EXPECT_TRUE(schnell.warGrundbild());
    f.paintBox1MouseUp(8, 210);
    f.setzeLeinwand(nullptr);
}

} // namespace
} // namespace taille
