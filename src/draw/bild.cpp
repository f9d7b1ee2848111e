#include "draw/bild.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "draw/bildStift.h"
#include "draw/faeden.h"
#include "draw/maler.h"
#include "draw/rahmen.h"
#include "model/farben.h"
#include "model/legen.h"

namespace taille {

namespace {

constexpr int hintergrundFarbe = 15134970;
constexpr int rahmenFarbe = mittleresHolz;
constexpr int drahtFarbe = 6579300;
constexpr int knospenFarbe = altesHolz;
// The subtrees drawn at the same time hang this many branches below the stock: a vine of some
// years has thousands of them.
constexpr int teilTiefe = 3;

} // namespace

namespace {

void ganzesBild(const zweig* stock, int monat, const drahtHoehen& draht, const ansicht& sicht,
                leinwand& l, const zweig* markiert, bool legen, rahmenArt rahmen)
{
    if (legen)
        rahmen = rahmenArt::machen;
    // Boxes of a tree whose nodes moved since are not used, and are not true until made anew.
    if (stock && (rahmen == rahmenArt::machen || !stock->rahmenGueltig)) {
        if (rahmen == rahmenArt::machen)
            const_cast<zweig*>(stock)->rahmenGueltig = false;
        else
            rahmen = rahmenArt::keiner;
    }
    maler m(l, sicht, monat, markiert, legen, rahmen);
    const int breite = sicht.paintBreite;
    const int hoehe = sicht.paintHoehe;
    l.bildBeginnen(breite, hoehe);
    m.grundZeichnen(draht);
    l.grundBeenden();
    if (stock) {
        teilbareLeinwand* t = l.teilbar();
        std::vector<maler::teilArbeit> arbeiten;
        if (t)
            m.aufteilen(*t, arbeiten, teilTiefe);
        m.zweigZeichnen(*stock, stockLage.richtung, stockLage.x, stockLage.y);
        m.pinselNachholen();
        if (t && !arbeiten.empty()) {
            // Disjoint subtrees: each thread lays out and draws its own onto a canvas of its own.
            std::vector<leinwand*> flaechen(arbeiten.size());
            for (std::size_t k = 0; k < arbeiten.size(); ++k)
                flaechen[k] = &t->teilLeinwand(k);
            std::atomic<std::size_t> naechste{0};
            const auto arbeiter = [&] {
                for (std::size_t k; (k = naechste++) < arbeiten.size();) {
                    maler teil(*flaechen[k], sicht, monat, markiert, legen, rahmen);
                    const maler::teilArbeit& a = arbeiten[k];
                    teil.zweigZeichnen(*a.z, a.richtung, a.x, a.y, a.stiftDicke);
                    teil.pinselNachholen();
                }
            };
            gleichzeitig(
                static_cast<int>(std::min<std::size_t>(fadenZahl(), arbeiten.size() / 4 + 1)),
                arbeiter);
            t->teileEinfuegen(arbeiten.size());
        }
        if (rahmen == rahmenArt::machen) {
            // Only a maler told to make the boxes writes them, into the tree it was handed.
            zweig& baum = const_cast<zweig&>(*stock);
            if (t)
                m.rahmenUeberTeilen(baum, 0.0, 0);
            baum.rahmenGueltig = true;
        }
    }
    l.stiftFarbe = rahmenFarbe;
    l.stiftBreite = 1;
    l.pinselKlar = true;
    l.rechteck(0, 0, breite, hoehe);
    l.bildBeenden();
}

} // namespace

void bildZeichnen(zweig* stock, int monat, const drahtHoehen& draht, const ansicht& sicht,
                  leinwand& l, const zweig* markiert)
{
    ganzesBild(stock, monat, draht, sicht, l, markiert, true, rahmenArt::machen);
}

void bildAusLage(const zweig* stock, int monat, const drahtHoehen& draht, const ansicht& sicht,
                 leinwand& l, const zweig* markiert)
{
    ganzesBild(stock, monat, draht, sicht, l, markiert, false, rahmenArt::nutzen);
}

void bildAusLageRahmenMachen(zweig* stock, int monat, const drahtHoehen& draht,
                             const ansicht& sicht, leinwand& l, const zweig* markiert)
{
    ganzesBild(stock, monat, draht, sicht, l, markiert, false, rahmenArt::machen);
}

void bildAusLageOhneRahmen(const zweig* stock, int monat, const drahtHoehen& draht,
                           const ansicht& sicht, leinwand& l, const zweig* markiert)
{
    ganzesBild(stock, monat, draht, sicht, l, markiert, false, rahmenArt::keiner);
}

void teilbildZeichnen(zweig& z, int monat, const ansicht& sicht, leinwand& l)
{
    maler m(l, sicht, monat, &z);
    // Node 0 is the base point, and the base direction what the walk gave the branch. The
    // boxes above z no longer hold z's subtree: the owner of the tree clears them.
    m.zweigZeichnen(z, z.basisRichtung, z.knotenX[0], z.knotenY[0]);
    l.bildBeenden();
}

void grundbildZeichnen(const drahtHoehen& draht, const ansicht& sicht, leinwand& l)
{
    maler m(l, sicht, 0, nullptr, false);
    m.grundZeichnen(draht);
    l.bildBeenden();
}

void maler::grundZeichnen(const drahtHoehen& draht)
{
    flaeche.pinselFarbe = hintergrundFarbe;
    flaeche.pinselKlar = false;
    flaeche.fuellen(1, 1, sicht.paintBreite - 1, sicht.paintHoehe - 1);
    drahtZeichnen(draht);
}

void maler::drahtZeichnen(const drahtHoehen& draht)
{
    leinwand& l = flaeche;
    l.stiftFarbe = drahtFarbe;
    l.stiftBreite = 1;
    for (int k = 0; k < 3; ++k) {
        const int sy = sicht.bildschirmY(draht[k]);
        l.linie(1, sy, sicht.paintBreite - 2, sy);
        l.rechteck(1, sy, drahtGriffRechts, abschneiden(static_cast<double>(sy) + drahtGriffHoehe));
    }
}

maler::maler(leinwand& l, const ansicht& a, int m, const zweig* markierterZweig, bool legenAuch,
             rahmenArt rahmenWahl)
    : flaeche(l), sicht(a), monat(m), markiert(markierterZweig), legen(legenAuch),
      rahmenMachen(legenAuch || rahmenWahl == rahmenArt::machen),
      rahmenNutzen(!legenAuch && rahmenWahl == rahmenArt::nutzen && std::isfinite(a.massstab) &&
                   std::isfinite(a.versatzX) && std::isfinite(a.versatzY) &&
                   std::isfinite(a.mitteX) && std::isfinite(a.mitteY)),
      blattWeite(blattReichweite(m)),
      // Rounding to whole pixels, and the pen of leaves and clusters, as wide as a unit.
      randPixel(2 +
                (blattWeite > 0.0 ? std::abs(static_cast<long long>(runden(a.massstab))) / 2 : 0))
{
}

bool maler::rahmenSichtbar(const zweig& z) const
{
    const double links = z.rahmenLinks, oben = z.rahmenOben;
    const double rechts = z.rahmenRechts, unten = z.rahmenUnten;
    // No node: the subtree draws nothing.
    if (!(links <= rechts) || !(oben <= unten))
        return false;
    // The screen is monotone in the world, a flipping scale aside.
    long long x1 = sicht.bildschirmX(links - blattWeite);
    long long x2 = sicht.bildschirmX(rechts + blattWeite);
    long long y1 = sicht.bildschirmY(oben - blattWeite);
    long long y2 = sicht.bildschirmY(unten + blattWeite);
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return flaeche.sichtbar(x1 - randPixel, y1 - randPixel, x2 + randPixel, y2 + randPixel);
}

void maler::pinselNachholen()
{
    // The brush the subtrees left out would have set last: that of the last one that draws a
    // bud. Their pen never reaches a shape: their parent sets its own before its next.
    while (!ausgelassen.empty()) {
        const int pinsel = letzterPinsel(*ausgelassen.back(), monat);
        ausgelassen.pop_back();
        if (pinsel >= 0) {
            flaeche.pinselFarbe = pinsel;
            break;
        }
    }
    ausgelassen.clear();
}

void maler::rahmenUeberTeilen(zweig& z, double stiftDicke, int zTiefe) const
{
    // The subtrees handed over hang teilTiefe below the stock; their threads made their boxes.
    if (zTiefe >= teilTiefe)
        return;
    triebeAmAst(z, [&](int i, int j) {
        if (z.triebe[i])
            rahmenUeberTeilen(*z.triebe[i], triebStiftDicke(z, j, stiftDicke), zTiefe + 1);
    });
    rahmenSetzen(z, stiftDicke);
}

void maler::zweigZeichnen(const zweig& z, double richtung, double x, double y, double stiftDicke)
{
    if (rahmenNutzen && !rahmenSichtbar(z)) {
        // Whether its brush is the one left is known only once the walk sets the next.
        ausgelassen.push_back(&z);
        return;
    }
    if (teile && tiefe == teilTiefe) {
        pinselNachholen();
        teilung->teilStelle(teile->size());
        teile->push_back({&z, richtung, x, y, stiftDicke});
        return;
    }
    ++tiefe;
    if (&z == markiert) {
        pinselNachholen();
        flaeche.teilbaumBeginnen();
        astZeichnen(z, richtung, x, y, stiftDicke);
        flaeche.teilbaumBeenden();
    } else {
        astZeichnen(z, richtung, x, y, stiftDicke);
    }
    --tiefe;
}

void maler::astZeichnen(const zweig& z, double richtung, double x, double y, double stiftDicke)
{
    leinwand& l = flaeche;
    if (legen) {
        // Only a maler made to lay out writes, into the tree bildZeichnen was handed to change.
        zweig& gelegt = const_cast<zweig&>(z);
        gelegt.knotenLegen(richtung, x, y);
        gelegt.basisRichtung = richtung;
    }
    double groesse = 0.0; // shared by the leaves and clusters of this branch
    const int n = std::min(z.laenge, knotenFelder - 1);
    // The wood from node j on to the next, after the bud at j: so the pen stays as it was.
    int naechsteStrecke = 0;
    const auto streckenBis = [&](int ende) {
        for (int j = naechsteStrecke; j < ende; ++j) {
            l.stiftFarbe = z.farbe;
            l.stiftBreite = abschneiden(sicht.massstab * z.dicken[j] * 1.3);
            if (j < n - 1)
                l.linie(sicht.bildschirmX(z.knotenX[j]), sicht.bildschirmY(z.knotenY[j]),
                        sicht.bildschirmX(z.knotenX[j + 1]), sicht.bildschirmY(z.knotenY[j + 1]));
        }
        naechsteStrecke = std::max(naechsteStrecke, ende);
    };
    triebeAmAst(z, [&](int i, int j) {
        streckenBis(j);
        if (z.triebe[i]) {
            zweigZeichnen(*z.triebe[i], richtung + z.knotenWinkel[j] + pi, z.knotenX[j],
                          z.knotenY[j], triebStiftDicke(z, j, stiftDicke));
        } else {
            ausgelassen.clear();
            l.pinselFarbe = knospenFarbe;
            l.ellipse(sicht.bildschirmX(z.knotenX[j] - 1.5), sicht.bildschirmY(z.knotenY[j] - 1.5),
                      sicht.bildschirmX(z.knotenX[j] + 1.5), sicht.bildschirmY(z.knotenY[j] + 1.5));
            knospeZeichnen(z, i, j, richtung, groesse);
        }
    });
    streckenBis(n);
    // Above the subtrees handed over, the boxes wait for them (rahmenUeberTeilen).
    if (rahmenMachen && !teile)
        rahmenSetzen(const_cast<zweig&>(z), stiftDicke);
}

} // namespace taille
