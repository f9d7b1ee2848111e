/*
 * Makes a branch and works out its shape. Create sets the fields and places the buds, formen turns
 * winkel, kruemmung and daempfung into an angle and a thickness per node, and knotenLegen adds up
 * positions from those angles. Each stage reads results of the one before, so after a change to
 * length or curvature formen must run before knotenLegen.
 */
#include "model/zweig.h"

#include "model/farben.h"
#include "model/genauMathe.h"

#include <algorithm>
#include <cmath>

namespace taille {

namespace {

int knospenKnoten(int i, int laenge, int augen)
{
    if (i < 2)
        return i + 1;
    // With 30 nodes and 17 buds, bud 2 lands on node 4 (58/17 + 1.125 is about 4.54) and bud 16 on
    // node 28. The nodes must rise strictly, since triebeAmAst looks for the buds in order.
    return abschneiden(static_cast<double>(i * (laenge - 1)) / augen + 1.125);
}

// Every branch of the vine is made with 30 nodes and 17 buds, so their places are worked out once.
constexpr int ueblicheLaenge = 30;
constexpr int ueblicheAugen = 17;

const std::array<int, ueblicheAugen>& ueblicheKnoten()
{
    static const std::array<int, ueblicheAugen> tafel = [] {
        std::array<int, ueblicheAugen> knoten{};
        for (int i = 0; i < ueblicheAugen; ++i)
            knoten[i] = knospenKnoten(i, ueblicheLaenge, ueblicheAugen);
        return knoten;
    }();
    return tafel;
}

} // namespace

std::unique_ptr<zweig> zweig::Create(zufall& zufallsFolge, int laenge, double winkel,
                                     double gliedLaenge, double kruemmung, int augen, double dicke,
                                     bool stamm)
{
    auto z = std::make_unique<zweig>();
    z->stamm = stamm;
    z->lebendig = true;
    z->winkel = winkel;
    z->dicke = dicke;
    z->laenge = laenge;
    z->laengeVorSchnitt = laenge;
    z->kruemmung = kruemmung;
    z->gliedLaenge = gliedLaenge;
    z->augen = augen;
    z->daempfung = 20.0;
    z->kraft = 1.0;
    z->geschnitten = false;
    z->faerben();
    // Every branch of the vine is made with 17 buds; the arrays cannot hold more.
    z->augenFelder = std::clamp(augen + 1, 1, augenFelderMax);
    z->alter = 0;

    // Written through a plain reference and drawn from a copy, both kept in registers: the
    // compiler cannot tell that the stores into the bud arrays reach neither.
    zweig& neu = *z;
    const int gespeichert = std::min(augen, neu.augenFelder);
    if (laenge == ueblicheLaenge && augen == ueblicheAugen) {
        const auto& tafel = ueblicheKnoten();
        std::copy(tafel.begin(), tafel.begin() + gespeichert, neu.augenKnoten.begin());
    } else {
        for (int i = 0; i < gespeichert; ++i)
            neu.augenKnoten[i] = knospenKnoten(i, laenge, augen);
    }
    zufall folge = zufallsFolge;
    int marke = 1;
    // Each bud draws, stored or not, so the number of draws depends on augen alone.
    for (int i = 0; i < augen; ++i) {
        const int h = folge.naechste() >= 0.5 ? 1 : 0; // twice the number, cut toward zero
        if (i < gespeichert)
            neu.augenSeite[i] = (i % 2 == 0 ? 1 : -1) * marke;
        // A 2 can fall only on buds 2 to 5 and never on two in a row: if bud 1 draws h = 1, i + h
        // is 2, so bud 2 gets side 2 and bud 3 then -1.
        marke = (marke == 1 && 1 < i + h && i + h < 5) ? 2 : 1;
    }
    // Without writing the copy back, the next branch would draw the same numbers.
    zufallsFolge = folge;
    return z;
}

void zweig::formen()
{
    const int n = std::min(laenge, knotenFelder);
    const double k = daempfung;
    const double c = kruemmung;
    double w = winkel;
    for (int i = 0; i < n; ++i) {
        knotenWinkel[i] = w;
        w = w + c * n / (i * k + n);
        // The last fifth tapers: with 30 nodes, node 24 still has the full dicke and node 29 a
        // sixth of it.
        if (i < 0.8 * n)
            dicken[i] = dicke;
        else
            dicken[i] = dicke * (n - i) / (0.2 * n);
    }
}

void zweig::knotenLegen(double richtung, double x, double y)
{
    knotenX[0] = x;
    knotenY[0] = y;
    const int n = std::min(laenge, knotenFelder);
    std::array<double, knotenFelder> d, sinD, cosD;
    for (int i = 1; i < n; ++i)
        d[i] = richtung + knotenWinkel[i];
    if (n > 1)
        genauSinCosFeld(&d[1], &sinD[1], &cosD[1], n - 1);
    for (int i = 1; i < n; ++i) {
        // The first piece has half the length. Direction 0 points along growing y, as the sine
        // goes to x.
        const double s = i == 1 ? gliedLaenge / 2 : gliedLaenge;
        knotenX[i] = knotenX[i - 1] + s * sinD[i];
        knotenY[i] = knotenY[i - 1] + s * cosD[i];
    }
}

void zweig::faerben()
{
    if (alter <= 5)
        farbe = jungesHolz;
    else if (alter <= 18)
        farbe = mittleresHolz;
    else
        farbe = altesHolz;
}

long long zweig::zweigAnzahl() const
{
    long long anzahl = 1;
    for (const auto& trieb : triebe)
        if (trieb)
            anzahl += trieb->zweigAnzahl();
    return anzahl;
}

} // namespace taille
