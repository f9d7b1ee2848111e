/*
 * Changes a branch over time and copies branches. altern and ausrichten set scalars such as
 * laenge, dicke and kruemmung; formen must run afterwards to turn them into node angles and
 * thicknesses, and the nodes must then be laid again. A tree is copied in two ways: kopieren
 * builds each branch anew and draws from the random sequence, abbild takes the state as it is and
 * draws nothing.
 */
#include <array>
#include <cmath>
#include <limits>

#include "model/zahlen.h"
#include "model/zweig.h"

namespace taille {

namespace {

// formen turns the branch from node to node by kruemmung times one of these weights, so for
// lengths up to knotenFelder this sum times kruemmung is the whole bend. Length 2 with damping 20
// gives 2/2 + 2/22, about 1.09.
double gewichtSumme(int laenge, double daempfung)
{
    double summe = 0.0;
    for (int i = 0; i < laenge; ++i)
        summe += static_cast<double>(laenge) / (i * daempfung + laenge);
    return summe;
}

// A branch keeps the damping it was made with until it is bent, and the sum of its node weights
// then depends on its length alone: those sums are worked out once.
constexpr double ueblicheDaempfung = 20.0;

const std::array<double, knotenFelder>& ueblicheSummen()
{
    static const std::array<double, knotenFelder> tafel = [] {
        std::array<double, knotenFelder> summen{};
        for (int laenge = 0; laenge < knotenFelder; ++laenge)
            summen[laenge] = gewichtSumme(laenge, ueblicheDaempfung);
        return summen;
    }();
    return tafel;
}

} // namespace

void zweig::altern(int monat)
{
    if (alter < 6) {
        if (!geschnitten && laenge < 30)
            laenge = runden(kraft * 2.0 + laenge);
        if (laenge > 30)
            laenge = 30;
        if (!geschnitten)
            dicke = dicke + 0.1;
        if (!geschnitten)
            gliedLaenge = gliedLaenge + 0.9 * kraft;
    } else if (lebendig && laenge > 1 && !(dicke > 9.0) && monat > 4 && monat < 11) {
        // Older wood thickens only in months 5 to 10. At a dicke of 9.0 one last step still
        // happens, to 9.3.
        dicke = dicke + 0.3;
    }
    // A vine file may hold any age; counting past the largest would be undefined.
    if (alter < std::numeric_limits<int>::max())
        alter = alter + 1;
    faerben();
}

void zweig::ausrichten(zufall& zufallsFolge, double ziel)
{
    const double summe = daempfung == ueblicheDaempfung && laenge >= 0 && laenge < knotenFelder
                             ? ueblicheSummen()[laenge]
                             : gewichtSumme(laenge, daempfung);
    double b = -basisRichtung - winkel;
    b = umlaeufeAbziehen(b);
    if (b > pi)
        b = 2 * pi - b;
    // Drawn before the early return, so a branch without nodes uses up one number too and the
    // sequence stays in step.
    const double r = zufallsFolge.naechste();
    // A branch without nodes has no profile to bend; it keeps its curvature.
    if (laenge <= 0 || !(summe != 0.0))
        return;
    // The factor runs from 0.875 to just under 1.125, so the whole bend varies by up to an eighth
    // around ziel + b.
    kruemmung = (r + 3.5) * 0.25 * (ziel + b) / summe;
}

void zweig::kopieren(zufall& zufallsFolge, std::unique_ptr<zweig>& ziel) const
{
    // The old target is freed first, so ziel must not own this branch or one above it.
    ziel.reset();
    // Create draws 17 numbers per branch; the bud sides they decide are overwritten below, but the
    // sequence has moved on.
    ziel = Create(zufallsFolge, 30, pi - 0.1, 4.0, 0.1, 17, 1.0, true);
    zweig& neu = *ziel;
    neu.geschnitten = geschnitten;
    neu.stamm = stamm;
    neu.lebendig = lebendig;
    neu.daempfung = daempfung;
    neu.kraft = kraft;
    neu.winkel = winkel;
    neu.basisRichtung = basisRichtung;
    neu.gliedLaenge = gliedLaenge;
    neu.kruemmung = kruemmung;
    neu.dicke = dicke;
    neu.laenge = laenge;
    neu.laengeVorSchnitt = laengeVorSchnitt;
    neu.augen = augen;
    neu.generation = generation;
    neu.alter = alter;
    neu.farbe = farbe;
    for (int i = 0; i < neu.augenFelder; ++i) {
        neu.augenSeite[i] = i < augenFelder ? augenSeite[i] : 0;
        neu.augenKnoten[i] = i < augenFelder ? augenKnoten[i] : 0;
    }
    neu.formen();
    for (int i = 0; i < neu.augenFelder; ++i)
        if (i < augenFelder && triebe[i])
            triebe[i]->kopieren(zufallsFolge, neu.triebe[i]);
}

// triebe and rahmenGueltig are left to abbild. A field added to the branch must be added here too,
// or copies lose it.
void zweig::felderUebernehmen(const zweig& quelle)
{
    stamm = quelle.stamm;
    daempfung = quelle.daempfung;
    geschnitten = quelle.geschnitten;
    kraft = quelle.kraft;
    alter = quelle.alter;
    winkel = quelle.winkel;
    basisRichtung = quelle.basisRichtung;
    gliedLaenge = quelle.gliedLaenge;
    kruemmung = quelle.kruemmung;
    dicke = quelle.dicke;
    dicken = quelle.dicken;
    lebendig = quelle.lebendig;
    laenge = quelle.laenge;
    laengeVorSchnitt = quelle.laengeVorSchnitt;
    augen = quelle.augen;
    generation = quelle.generation;
    rahmenLinks = quelle.rahmenLinks;
    rahmenOben = quelle.rahmenOben;
    rahmenRechts = quelle.rahmenRechts;
    rahmenUnten = quelle.rahmenUnten;
    knotenX = quelle.knotenX;
    knotenY = quelle.knotenY;
    farbe = quelle.farbe;
    knotenWinkel = quelle.knotenWinkel;
    augenFelder = quelle.augenFelder;
    augenSeite = quelle.augenSeite;
    augenKnoten = quelle.augenKnoten;
}

std::unique_ptr<zweig> zweig::abbild() const
{
    auto neu = std::make_unique<zweig>();
    neu->felderUebernehmen(*this);
    // The copy's nodes are these: so are its boxes.
    neu->rahmenGueltig = rahmenGueltig;
    for (std::size_t i = 0; i < triebe.size(); ++i)
        if (triebe[i])
            neu->triebe[i] = triebe[i]->abbild();
    return neu;
}

} // namespace taille
