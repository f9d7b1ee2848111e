#include "bilan/schnitt.h"

#include <algorithm>
#include <cmath>

namespace taille {

namespace {

constexpr int austriebMonat = 4;
// Ages at which a branch breaks its buds in the bud break step, after that step's ageing.
constexpr int austriebAlterMin = 11;
constexpr int austriebAlterMax = 20;
// The stock breaks only its upper buds.
constexpr int stockObereAugen = 11;
// A piece lies along a wire when its nodes stay this close to it on average, in world units.
constexpr double drahtNaehe = 12.0;

int schritteBisAustrieb(int monat)
{
    const int m = monat >= 1 && monat <= 12 ? monat : 1;
    return ((austriebMonat - m) % 12 + 12) % 12 + 1;
}

// Buds that will break, if the vine has the vigour: free buds below the tip, on the stock the upper
// ones.
int freieAugen(const zweig& z)
{
    int anzahl = 0;
    const int knospen = std::min(z.augen, z.augenFelder);
    for (int j = 0; j < knospen && z.augenKnoten[j] < z.laenge; ++j)
        if (!z.triebe[j] && (!z.stamm || j >= z.augen - stockObereAugen))
            ++anzahl;
    return anzahl;
}

drahtBezug lageLesen(const zweig& z, const std::array<double, 3>& drahtY)
{
    // The lowest wire on the screen is the first.
    std::array<double, 3> fil = drahtY;
    std::sort(fil.begin(), fil.end(), [](double a, double b) { return a > b; });
    const int n = std::clamp(z.laenge, 1, knotenFelder - 1);
    double minX = z.knotenX[0], maxX = minX, minY = z.knotenY[0], maxY = minY, summeY = 0.0;
    for (int k = 0; k < n; ++k) {
        minX = std::min(minX, z.knotenX[k]);
        maxX = std::max(maxX, z.knotenX[k]);
        minY = std::min(minY, z.knotenY[k]);
        maxY = std::max(maxY, z.knotenY[k]);
        summeY += z.knotenY[k];
    }
    const double mitteY = summeY / n;
    drahtBezug b;
    b.liegend = maxY - minY <= (maxX - minX) / 2;
    if (b.liegend) {
        int naechster = 0;
        for (int k = 1; k < 3; ++k)
            if (std::abs(mitteY - fil[k]) < std::abs(mitteY - fil[naechster]))
                naechster = k;
        if (std::abs(mitteY - fil[naechster]) <= drahtNaehe) {
            b.draht = naechster + 1;
            b.text = "couch\xC3\xA9"
                     "e le long du " +
                     drahtName(b.draht) + " fil";
        } else if (mitteY > fil[0]) {
            b.text = "couch\xC3\xA9"
                     "e sous le 1er fil";
        } else if (mitteY < fil[2]) {
            b.text = "couch\xC3\xA9"
                     "e au-dessus du 3e fil";
        } else {
            const int unten = mitteY < fil[1] ? 2 : 1;
            b.text = "couch\xC3\xA9"
                     "e entre le " +
                     drahtName(unten) + " et le " + drahtName(unten + 1) + " fil";
        }
        return b;
    }
    std::vector<int> gekreuzt;
    for (int k = 0; k < 3; ++k)
        if (fil[k] >= minY && fil[k] <= maxY)
            gekreuzt.push_back(k + 1);
    if (gekreuzt.empty()) {
        if (minY > fil[0])
            b.text = "dress\xC3\xA9"
                     "e sous le 1er fil";
        else if (maxY < fil[2])
            b.text = "dress\xC3\xA9"
                     "e au-dessus du 3e fil";
        else
            b.text = "dress\xC3\xA9"
                     "e entre deux fils";
    } else {
        b.text = gekreuzt.size() == 1 ? "dress\xC3\xA9"
                                        "e, traverse le"
                                      : "dress\xC3\xA9"
                                        "e, traverse les";
        for (std::size_t k = 0; k < gekreuzt.size(); ++k) {
            if (k > 0)
                b.text += k + 1 == gekreuzt.size() ? " et" : ",";
            b.text += ' ';
            b.text += drahtName(gekreuzt[k]);
        }
        b.text += gekreuzt.size() > 1 ? " fils" : " fil";
    }
    return b;
}

struct leser {
    const fensterZustand& f;
    int vorlauf; // steps until the bud break step
    double kopfX, kopfY;
    schnittBild& bild;

    void lesen(const zweig& z, const zweig* traeger)
    {
        const long long alterDann = static_cast<long long>(z.alter) + vorlauf;
        // The inspections until then take away stubs and short uncut shoots grown old.
        if (!z.stamm && (z.laenge < 2 || (!z.geschnitten && z.laenge < 6 && alterDann - 1 > 6)))
            return;
        if (alterDann >= austriebAlterMin && alterDann <= austriebAlterMax) {
            const int augen = freieAugen(z);
            if (augen > 0) {
                holzStueck s;
                s.ast = &z;
                const int knoten = std::clamp(z.laenge, 1, knotenFelder - 1);
                for (int j = 0; j < knoten; ++j)
                    s.weg.push_back({z.knotenX[j], z.knotenY[j]});
                s.stock = z.stamm;
                s.augen = augen;
                s.art = augen <= coursonAugenMax ? holzArt::courson : holzArt::baguette;
                s.lage = lageLesen(z, f.draht);
                s.basisX = z.knotenX[0];
                s.basisY = z.knotenY[0];
                s.abstandKopf = std::hypot(s.basisX - kopfX, s.basisY - kopfY);
                s.traeger = traeger;
                if (traeger)
                    s.traegerLage = lageLesen(*traeger, f.draht);
                bild.charge += augen;
                if (!s.stock)
                    (s.art == holzArt::baguette ? bild.baguettes : bild.coursons) += 1;
                bild.stuecke.push_back(std::move(s));
            }
        }
        // The branches the growth pass reaches: only they break buds.
        const int knospen = std::min(z.augen, z.augenFelder);
        for (int j = 0; j < knospen && z.augenKnoten[j] < z.laenge; ++j)
            if (z.triebe[j])
                lesen(*z.triebe[j], &z);
    }
};

} // namespace

std::string drahtName(int draht)
{
    return draht == 1 ? "1er" : std::to_string(draht) + "e";
}

std::string stueckName(const holzStueck& s)
{
    std::string name = s.stock ? "cep" : s.art == holzArt::baguette ? "baguette" : "courson";
    name += " de " + std::to_string(s.augen) + (s.augen == 1 ? " \xC5\x93il" : " yeux");
    return name;
}

std::string stueckBeschreibung(const holzStueck& s)
{
    std::string lage = s.lage.text;
    // The texts speak of a cane; a spur and the stock are masculine.
    if (s.stock || s.art == holzArt::courson) {
        for (const std::string wort : {"couch\xC3\xA9"
                                       "e",
                                       "dress\xC3\xA9"
                                       "e"}) {
            const std::size_t stelle = lage.find(wort);
            if (stelle != std::string::npos)
                lage.erase(stelle + wort.size() - 1, 1);
        }
    }
    return stueckName(s) + ", " + lage;
}

schnittBild schnittLesen(const fensterZustand& z)
{
    schnittBild bild;
    bild.winter = z.rebe.monat >= 1 && z.rebe.monat <= austriebMonat;
    if (!bild.winter || !z.rebe.stock)
        return bild;
    const zweig& s = *z.rebe.stock;
    const int spitze = std::clamp(s.laenge - 1, 0, knotenFelder - 1);
    leser l{z, schritteBisAustrieb(z.rebe.monat), s.knotenX[spitze], s.knotenY[spitze], bild};
    l.lesen(s, nullptr);
    return bild;
}

} // namespace taille
