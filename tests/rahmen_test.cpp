#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "app/befehl.h"
#include "app/fensterZustand.h"
#include "app/sitzung.h"
#include "draw/bild.h"
#include "draw/rahmen.h"
#include "draw/speicherLeinwand.h"
#include "model/legen.h"
#include "testHilfen.h"

namespace taille {
namespace {

// A box of pixels, both ends included.
struct pixelKasten {
    long long links = LLONG_MAX, oben = LLONG_MAX, rechts = LLONG_MIN, unten = LLONG_MIN;
    void nehmen(long long x, long long y, long long rand)
    {
        links = std::min(links, x - rand);
        oben = std::min(oben, y - rand);
        rechts = std::max(rechts, x + rand);
        unten = std::max(unten, y + rand);
    }
    bool leer() const { return links > rechts; }
    bool trifft(const pixelKasten& k) const
    {
        return !leer() && !k.leer() && links <= k.rechts && k.links <= rechts && oben <= k.unten &&
               k.oben <= unten;
    }
};

// One shape as the canvas got it: what it is, its numbers, and the pen and brush it uses.
struct form {
    int art;
    std::vector<int> zahlen;
    int stift, breite, pinsel;
    bool klar;
    bool operator==(const form&) const = default;
};

// A canvas that sees only the pixels of a window (fenster) and keeps the shapes that reach
// it, in order, and the pixels that the shapes of the marked subtree reach, wherever they lie.
// A picture may leave out only what cannot reach what the canvas sees.
class fensterLeinwand final : public leinwand {
public:
    explicit fensterLeinwand(pixelKasten f) : fenster(f) {}

    bool sichtbar(long long links, long long oben, long long rechts, long long unten) const override
    {
        return fenster.trifft(pixelKasten{links, oben, rechts, unten});
    }
    void fuellen(int l, int o, int r, int u) override
    {
        pixelKasten k;
        if (l != r && o != u) {
            k.nehmen(std::min(l, r), std::min(o, u), 0);
            k.nehmen(std::max(l, r) - 1, std::max(o, u) - 1, 0);
        }
        nehmen(0, {l, o, r, u}, k, false, !pinselKlar);
    }
    void linie(int x1, int y1, int x2, int y2) override
    {
        // A wide pen's pixel centres lie less than half its width from the segment.
        pixelKasten k;
        k.nehmen(x1, y1, stiftRand());
        k.nehmen(x2, y2, stiftRand());
        nehmen(1, {x1, y1, x2, y2}, k, true, false);
    }
    void rechteck(int l, int o, int r, int u) override
    {
        nehmen(2, {l, o, r, u}, umriss(l, o, r, u), true, !pinselKlar);
    }
    void ellipse(int l, int o, int r, int u) override
    {
        nehmen(3, {l, o, r, u}, umriss(l, o, r, u), true, !pinselKlar);
    }
    void polygon(const punkt* punkte, int anzahl) override
    {
        pixelKasten k;
        std::vector<int> zahlen;
        for (int i = 0; i < anzahl; ++i) {
            k.nehmen(punkte[i].x, punkte[i].y, stiftRand());
            zahlen.push_back(punkte[i].x);
            zahlen.push_back(punkte[i].y);
        }
        nehmen(4, zahlen, k, true, !pinselKlar);
    }
    void teilbaumBeginnen() override { imTeil = true; }
    void teilbaumBeenden() override { imTeil = false; }

    pixelKasten fenster;
    std::vector<form> formen;
    pixelKasten teil;
    long long alle = 0;

private:
    long long stiftRand() const { return stiftBreite >= 2 ? (stiftBreite - 1) / 2 : 0; }
    // The pen's outer box about the outline of the box.
    pixelKasten umriss(int l, int o, int r, int u) const
    {
        const long long halb = std::max(stiftBreite, 1) / 2;
        pixelKasten k;
        if (l != r && o != u) {
            k.links = std::min(l, r) - halb;
            k.oben = std::min(o, u) - halb;
            k.rechts = std::max(l, r) - 1 + halb;
            k.unten = std::max(o, u) - 1 + halb;
        }
        return k;
    }
    void nehmen(int art, std::vector<int> zahlen, const pixelKasten& k, bool stift, bool pinsel)
    {
        ++alle;
        if (imTeil && !k.leer()) {
            teil.nehmen(k.links, k.oben, 0);
            teil.nehmen(k.rechts, k.unten, 0);
        }
        if (fenster.trifft(k))
            formen.push_back({art, std::move(zahlen), stift ? stiftFarbe : 0,
                              stift ? stiftBreite : 0, pinsel ? pinselFarbe : 0, pinselKlar});
    }
    bool imTeil = false;
};

std::string pixelUnterschied(const speicherLeinwand& a, const speicherLeinwand& b)
{
    if (a.breite() != b.breite() || a.hoehe() != b.hoehe())
        return "sizes differ";
    for (std::size_t k = 0; k < a.pixel().size(); ++k)
        if (a.pixel()[k] != b.pixel()[k])
            return "first difference at (" + std::to_string(k % std::size_t(a.breite())) + ", " +
                   std::to_string(k / std::size_t(a.breite())) + ")";
    return {};
}

// The window's picture against the same picture drawing every subtree, pen and brush included.
void wieOhneRahmen(const fensterZustand& f, const speicherLeinwand& bild)
{
    speicherLeinwand ganz;
    bildAusLageOhneRahmen(f.rebe.stock.get(), f.rebe.monat, f.draht, f.ansicht, ganz, f.rebe.aktiv);
    EXPECT_EQ(pixelUnterschied(ganz, bild), "");
    EXPECT_EQ(bild.stiftFarbe, ganz.stiftFarbe);
    EXPECT_EQ(bild.stiftBreite, ganz.stiftBreite);
    EXPECT_EQ(bild.pinselFarbe, ganz.pinselFarbe);
    EXPECT_EQ(bild.pinselKlar, ganz.pinselKlar);
}

// The boxes made anew from the layout as it stands, on a copy: bottom up, as a picture makes
// them.
void frischMachen(zweig& z, double stiftDicke)
{
    triebeAmAst(z, [&](int i, int j) {
        if (z.triebe[i])
            frischMachen(*z.triebe[i], triebStiftDicke(z, j, stiftDicke));
    });
    rahmenSetzen(z, stiftDicke);
}

void rahmenHalten(const zweig& alt, const zweig& frisch, int& falsch)
{
    if (!(alt.rahmenLinks <= frisch.rahmenLinks && alt.rahmenOben <= frisch.rahmenOben &&
          alt.rahmenRechts >= frisch.rahmenRechts && alt.rahmenUnten >= frisch.rahmenUnten))
        ++falsch;
    for (std::size_t i = 0; i < alt.triebe.size(); ++i)
        if (alt.triebe[i] && frisch.triebe[i])
            rahmenHalten(*alt.triebe[i], *frisch.triebe[i], falsch);
}

// While the stock says its boxes are true, every box holds what one made from the layout as it
// stands now holds.
void rahmenWahr(const fensterZustand& f)
{
    if (!f.rebe.stock->rahmenGueltig)
        return;
    const auto kopie = f.rebe.stock->abbild();
    frischMachen(*kopie, 0.0);
    int falsch = 0;
    rahmenHalten(*f.rebe.stock, *kopie, falsch);
    EXPECT_EQ(falsch, 0) << "boxes that no longer hold their subtrees";
}

// Pans and zooms through the session, each drawn from the layout with the boxes, and back to
// the view it started from.
void ansichtenVergleichen(sitzung& s, fensterZustand& f, const speicherLeinwand& bild,
                          const std::string& was)
{
    struct stufe {
        befehlArt hin, zurueck;
        int mal;
    };
    const stufe stufen[] = {{befehlArt::klein, befehlArt::gross, 2},
                            {befehlArt::gross, befehlArt::klein, 0},
                            {befehlArt::gross, befehlArt::klein, 3},
                            {befehlArt::gross, befehlArt::klein, 7}};
    const ansicht vorher = f.ansicht;
    for (const stufe& st : stufen) {
        for (int k = 0; k < st.mal; ++k)
            s.ausfuehren(befehlMit(st.hin));
        // A spiral of pans, so that the paint box's edges cross the vine's subtrees.
        const befehlArt wege[] = {befehlArt::links, befehlArt::hoch, befehlArt::rechts,
                                  befehlArt::runter};
        s.ausfuehren(befehlMit(wege[0]));
        {
            SCOPED_TRACE(was);
            ASSERT_TRUE(f.rebe.stock->rahmenGueltig);
            rahmenWahr(f);
        }
        int schritt = 0;
        for (int runde = 1; runde <= 4; ++runde) {
            for (int n = 0; n < runde * 2; ++n) {
                s.ausfuehren(befehlMit(wege[runde % 4]));
                if (n % 2 == 0) {
                    SCOPED_TRACE(was + ", zoom step " + std::to_string(st.mal) + ", pan " +
                                 std::to_string(schritt));
                    ASSERT_TRUE(f.rebe.stock->rahmenGueltig);
                    wieOhneRahmen(f, bild);
                }
                ++schritt;
            }
        }
        f.ansicht = vorher;
        s.ausfuehren(befehlMit(befehlArt::malen));
    }
}

void ziehen(sitzung& s, int x, int y, int dx, int dy)
{
    s.ausfuehren(befehlMit(befehlArt::druecken, x, y));
    for (int k = 1; k <= 6; ++k)
        s.ausfuehren(befehlMit(befehlArt::bewegen, x + dx * k / 6, y + dy * k / 6));
    s.ausfuehren(befehlMit(befehlArt::loslassen, x + dx, y + dy));
}

TEST(rahmen, picturesFromTheLayoutAreTheWholeWalksAfterEveryKindOfChange)
{
    fensterZustand f;
    speicherLeinwand bild;
    f.setzeLeinwand(&bild);
    sitzung s(f);
    s.ausfuehren(befehlMit(befehlArt::start, 697, 466));
    s.ausfuehren(befehlMit(befehlArt::malen));
    const auto wachsen = [&](int schritte) {
        for (int k = 0; k < schritte; ++k)
            s.ausfuehren(befehlMit(befehlArt::wachsen, 1));
    };
    wachsen(12 * 4);
    ansichtenVergleichen(s, f, bild, "unpruned, summer of year 4");
    wachsen(8);
    ansichtenVergleichen(s, f, bild, "winter of year 5");

    // Node 4 of the first cane on the stock: the cut takes most of that cane's subtree.
    const auto aufAst = [&] {
        const zweig* ast = nullptr;
        for (const auto& t : f.rebe.stock->triebe)
            if (t && !ast)
                ast = t.get();
        return std::array<int, 2>{f.bildschirmX(ast->knotenX[4]), f.bildschirmY(ast->knotenY[4])};
    };
    const long long zweige = f.rebe.stock->zweigAnzahl();
    s.ausfuehren(befehlMit(befehlArt::schneiden));
    const auto schnitt = aufAst();
    s.ausfuehren(befehlMit(befehlArt::druecken, schnitt[0], schnitt[1]));
    ASSERT_LT(f.rebe.stock->zweigAnzahl() * 4, zweige * 3);
    ansichtenVergleichen(s, f, bild, "a cut near the stock");
    s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 1));
    ansichtenVergleichen(s, f, bild, "the cut taken back");
    s.ausfuehren(befehlMit(befehlArt::verlaufVor, 1));
    ansichtenVergleichen(s, f, bild, "the cut made again");
    s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 1));

    s.ausfuehren(befehlMit(befehlArt::biegen));
    const auto biegung = aufAst();
    // The tip of the cane held: it moves with the bend.
    const auto spitze = [&] {
        for (const auto& t : f.rebe.stock->triebe)
            if (t) {
                const int n = std::min(t->laenge, knotenFelder - 1) - 1;
                return std::array<double, 2>{t->knotenX[n], t->knotenY[n]};
            }
        return std::array<double, 2>{};
    };
    const auto spitzeVorher = spitze();
    ziehen(s, biegung[0], biegung[1], 60, -40);
    ASSERT_NE(spitze(), spitzeVorher);
    ansichtenVergleichen(s, f, bild, "a bend near the stock");
    ziehen(s, 8, 200, 0, 40);
    ansichtenVergleichen(s, f, bild, "a wire moved");
    s.ausfuehren(befehlMit(befehlArt::verlaufZurueck, 2));
    ansichtenVergleichen(s, f, bild, "the bend and the wire taken back");
    s.ausfuehren(befehlMit(befehlArt::verlaufVor, 1));
    ansichtenVergleichen(s, f, bild, "the bend made again");

    s.ausfuehren(befehlMit(befehlArt::wachsen, 1));
    ansichtenVergleichen(s, f, bild, "a season step");
    s.ausfuehren(befehlMit(befehlArt::verlaufGehen, 0));
    ansichtenVergleichen(s, f, bild, "the start again");
    s.ausfuehren(befehlMit(befehlArt::verlaufGehen, s.schritte()));
    ansichtenVergleichen(s, f, bild, "the newest state again");

    const auto ordner = testHilfen::neuerOrdner("taille-rahmen");
    ASSERT_FALSE(ordner.empty());
    befehl speichern = befehlMit(befehlArt::speichern);
    speichern.datei = (ordner / "vigne.kav").string();
    ASSERT_EQ(s.ausfuehren(speichern), "");
    s.ausfuehren(befehlMit(befehlArt::neu));
    ansichtenVergleichen(s, f, bild, "a new vine");
    befehl laden = befehlMit(befehlArt::laden);
    laden.datei = speichern.datei;
    ASSERT_EQ(s.ausfuehren(laden), "");
    ansichtenVergleichen(s, f, bild, "the vine opened again");
    std::filesystem::remove_all(ordner);
}

TEST(rahmen, aCopyThatGrowsWithoutAPictureDrawsItsNewShoots)
{
    // The look ahead grows a copy of the vine, boxes and all, and draws it from its layout.
    fensterZustand f;
    speicherLeinwand bild;
    f.setzeLeinwand(&bild);
    f.formCreate(697, 466);
    f.bildZeichnen();
    for (int s = 0; s < 12 * 3 + 2; ++s)
        f.wachsenSchritt();
    f.bildZeichnen();
    ASSERT_TRUE(f.rebe.stock->rahmenGueltig);
    const auto kopie = f.klonen();
    for (int s = 0; s < 12; ++s) {
        kopie->wachsenSchritt();
        speicherLeinwand vonKopie;
        ASSERT_TRUE(kopie->bildAusLageAuf(vonKopie, kopie->ansicht));
        SCOPED_TRACE("step " + std::to_string(s));
        wieOhneRahmen(*kopie, vonKopie);
        rahmenWahr(*kopie);
    }
}

// The vine's branches in the picture walk's order.
void zweigeSammeln(const zweig& z, std::vector<const zweig*>& alle)
{
    alle.push_back(&z);
    for (const auto& t : z.triebe)
        if (t)
            zweigeSammeln(*t, alle);
}

// For subtrees of the vine: the one-pixel rows and columns at the far edges of what the subtree
// draws. Wherever the picture may start, a canvas that sees only such a line must get the
// shapes that reach it, those of the subtree among them: a box that misses any of its pixels,
// by a unit or less, leaves the subtree out there.
void randLinienPruefen(fensterZustand& f, const std::string& was)
{
    speicherLeinwand raster;
    f.setzeLeinwand(&raster);
    f.bildZeichnen();
    f.setzeLeinwand(nullptr);
    ASSERT_TRUE(f.rebe.stock->rahmenGueltig);
    std::vector<const zweig*> alle;
    zweigeSammeln(*f.rebe.stock, alle);
    const std::size_t schritt = std::max<std::size_t>(1, alle.size() / 60);
    int ausgelassen = 0;
    for (std::size_t k = 0; k < alle.size(); k += schritt) {
        const zweig* z = alle[k];
        fensterLeinwand messen(
            pixelKasten{LLONG_MIN / 4, LLONG_MIN / 4, LLONG_MAX / 4, LLONG_MAX / 4});
        bildAusLageOhneRahmen(f.rebe.stock.get(), f.rebe.monat, f.draht, f.ansicht, messen, z);
        if (messen.teil.leer())
            continue;
        const pixelKasten& t = messen.teil;
        const pixelKasten linien[] = {{t.links, LLONG_MIN / 4, t.links, LLONG_MAX / 4},
                                      {t.rechts, LLONG_MIN / 4, t.rechts, LLONG_MAX / 4},
                                      {LLONG_MIN / 4, t.oben, LLONG_MAX / 4, t.oben},
                                      {LLONG_MIN / 4, t.unten, LLONG_MAX / 4, t.unten}};
        for (const pixelKasten& linie : linien) {
            fensterLeinwand ganz(linie), mitRahmen(linie);
            bildAusLageOhneRahmen(f.rebe.stock.get(), f.rebe.monat, f.draht, f.ansicht, ganz, z);
            bildAusLage(f.rebe.stock.get(), f.rebe.monat, f.draht, f.ansicht, mitRahmen, z);
            ASSERT_FALSE(ganz.formen.empty());
            EXPECT_TRUE(ganz.formen == mitRahmen.formen)
                << was << ": branch " << k << " of " << alle.size() << ", edge line "
                << &linie - linien << ": " << ganz.formen.size() << " shapes reach it, "
                << mitRahmen.formen.size() << " drawn";
            if (mitRahmen.alle < ganz.alle)
                ++ausgelassen;
        }
    }
    // The lines see little of the vine: the boxes left much of it out.
    EXPECT_GT(ausgelassen, 0) << was;
}

TEST(rahmen, everySubtreeReachesTheLinesAtTheEdgesOfWhatItDraws)
{
    fensterZustand f;
    f.formCreate(697, 466);
    f.bildZeichnen();
    for (int s = 0; s < 12 * 3 + 8; ++s)
        f.wachsenSchritt();
    // Winter: no leaves, the wood and the bud dots reach farthest.
    randLinienPruefen(f, "winter, start-up view");
    for (int k = 0; k < 8; ++k)
        f.ansicht.groesser();
    randLinienPruefen(f, "winter, zoomed in");
    // Far in, a unit is many pixels more than the screen's margin.
    for (int k = 0; k < 10; ++k)
        f.ansicht.groesser();
    randLinienPruefen(f, "winter, zoomed in far");
    for (int k = 0; k < 18; ++k)
        f.ansicht.kleiner();
    for (int s = 0; s < 5; ++s)
        f.wachsenSchritt();
    randLinienPruefen(f, "summer, leaves and clusters");
    for (int k = 0; k < 5; ++k)
        f.ansicht.groesser();
    randLinienPruefen(f, "summer, zoomed in");
    for (int k = 0; k < 12; ++k)
        f.ansicht.groesser();
    randLinienPruefen(f, "summer, zoomed in far");
}

TEST(rahmen, aPanFarFromTheVineDrawsLittleOfIt)
{
    fensterZustand f;
    speicherLeinwand bild;
    f.setzeLeinwand(&bild);
    f.formCreate(697, 466);
    f.bildZeichnen();
    for (int s = 0; s < 12 * 4; ++s)
        f.wachsenSchritt();
    f.bildZeichnen();
    for (int k = 0; k < 6; ++k)
        f.ansicht.groesser();
    const pixelKasten box{0, 0, f.ansicht.paintBreite - 1, f.ansicht.paintHoehe - 1};
    fensterLeinwand ganz(box), mitRahmen(box);
    bildAusLageOhneRahmen(f.rebe.stock.get(), f.rebe.monat, f.draht, f.ansicht, ganz);
    bildAusLage(f.rebe.stock.get(), f.rebe.monat, f.draht, f.ansicht, mitRahmen);
    EXPECT_TRUE(ganz.formen == mitRahmen.formen);
    // Zoomed in six times, most of the vine lies outside: its subtrees are not even walked.
    EXPECT_LT(mitRahmen.alle * 2, ganz.alle);

    // A tree whose boxes are not true is drawn whole: after a bend drag's move, until a
    // picture makes them again.
    f.hochClick();
    wieOhneRahmen(f, bild);
    f.biegenClick();
    f.paintBox1MouseDown(300, 300);
    f.paintBox1MouseMove(330, 280);
    EXPECT_FALSE(f.rebe.stock->rahmenGueltig);
    fensterLeinwand nachZug(box);
    bildAusLage(f.rebe.stock.get(), f.rebe.monat, f.draht, f.ansicht, nachZug);
    EXPECT_EQ(nachZug.alle, [&] {
        fensterLeinwand g(box);
        bildAusLageOhneRahmen(f.rebe.stock.get(), f.rebe.monat, f.draht, f.ansicht, g);
        return g.alle;
    }());
    f.paintBox1MouseUp(330, 280);
    f.linksClick();
    EXPECT_TRUE(f.rebe.stock->rahmenGueltig);
    wieOhneRahmen(f, bild);
}

} // namespace
} // namespace taille
