#include "bilan/schnitt.h"

#include "app/bedienung.h"
#include "model/jahreslauf.h"

#include <algorithm>
#include <cmath>

namespace taille {

namespace {

// A piece lies along a wire when its nodes stay this close to it on average, in world units.
constexpr double drahtNaehe = 12.0;
// From this many nodes on, a piece is judged by its outer half.
constexpr int bogenKnotenMin = 8;

int schritteBisAustrieb(int monat)
{
    return schritteBis(austriebMonat, monat) + 1;
}

} // namespace

drahtBezug lageLesen(const zweig& z, const std::array<double, 3>& drahtY)
{
    // The lowest wire on the screen is the first.
    std::array<double, 3> fil = drahtY;
    std::sort(fil.begin(), fil.end(), [](double a, double b) { return a > b; });
    const int n = std::clamp(z.laenge, 1, knotenFelder - 1);
    struct bereich {
        double minX, maxX, minY, maxY, mitteY;
    };
    const auto messen = [&](int von) {
        bereich b{z.knotenX[von], z.knotenX[von], z.knotenY[von], z.knotenY[von], 0.0};
        double summeY = 0.0;
        for (int k = von; k < n; ++k) {
            b.minX = std::min(b.minX, z.knotenX[k]);
            b.maxX = std::max(b.maxX, z.knotenX[k]);
            b.minY = std::min(b.minY, z.knotenY[k]);
            b.maxY = std::max(b.maxY, z.knotenY[k]);
            summeY += z.knotenY[k];
        }
        b.mitteY = summeY / (n - von);
        return b;
    };
    // A long cane rises from the head in an arch and is tied along the wire beyond it: its
    // outer half tells how it is trained.
    const bereich aussen = messen(n >= bogenKnotenMin ? n / 2 : 0);
    const bereich ganz = messen(0);
    const double mitteY = aussen.mitteY, minY = ganz.minY, maxY = ganz.maxY;
    drahtBezug b;
    b.liegend = aussen.maxY - aussen.minY <= (aussen.maxX - aussen.minX) / 2;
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

namespace {

// How many nodes a branch may keep and still count as spur wood rather than a cane or an arm.
constexpr int zapfenKnotenMax = 8;
// Within this many world units across, a tip or base stands in the middle rather than on a side.
constexpr double mitteBreite = 4.0;

seite seiteVon(double dx)
{
    return dx < -mitteBreite ? seite::links : dx > mitteBreite ? seite::rechts : seite::mitte;
}

int letzterKnoten(const zweig& z)
{
    return std::clamp(z.laenge - 1, 0, knotenFelder - 1);
}

struct leser {
    const fensterZustand& f;
    int vorlauf; // steps until the bud break step
    schnittBild& bild;

    long long alterDann(const zweig& z) const { return static_cast<long long>(z.alter) + vorlauf; }

    // Where the trunk stands at height y: a piece is on a side of the trunk, not of the vertical
    // through its head, which a leaning trunk would put all its buds beside.
    double stammXBei(double y) const
    {
        const std::vector<knotenOrt>& w = bild.stammWeg;
        if (w.empty() || y <= bild.kopfY)
            return bild.kopfX;
        for (std::size_t k = 1; k < w.size(); ++k) {
            const double y0 = w[k - 1].y, y1 = w[k].y;
            if ((y <= y0 && y >= y1) || (y >= y0 && y <= y1)) {
                const double t = y0 == y1 ? 0.0 : (y - y0) / (y1 - y0);
                return w[k - 1].x + t * (w[k].x - w[k - 1].x);
            }
        }
        return y > w.front().y ? w.front().x : bild.kopfX;
    }
    bool einjaehrig(const zweig& z) const
    {
        return alterDann(z) >= austriebAlterMin && alterDann(z) <= austriebAlterMax;
    }
    bool alt(const zweig& z) const { return alterDann(z) > austriebAlterMax; }

    // Where a shoot of the trunk leaves it, and what lies between it and the trunk.
    struct kette {
        const zweig* arm = nullptr;
        double ankerX = 0.0, ankerY = 0.0;
        traegerArt auf = traegerArt::stamm;
    };

    void lesen(const zweig& z, const zweig* traeger, bool imStamm, const kette& k)
    {
        if (einjaehrig(z) && z.geschnitten)
            bild.ungeschnitten = false;
        // The inspections until then take away stubs and short uncut shoots grown old.
        if (!z.stamm && (z.laenge < 2 || (!z.geschnitten && z.laenge < 6 && alterDann(z) - 1 > 6)))
            return;
        if (einjaehrig(z)) {
            const int augen = freieAugen(z);
            if (augen > 0)
                stueckAufnehmen(z, traeger, augen, k);
        }
        // The branches the growth pass reaches: only they break buds.
        const int knospen = std::min(z.augen, z.augenFelder);
        for (int j = 0; j < knospen && z.augenKnoten[j] < z.laenge; ++j) {
            const zweig* t = z.triebe[j].get();
            if (!t)
                continue;
            kette weiter = k;
            const bool tImStamm = imStamm && t == bild.stamm;
            if (imStamm && !tImStamm) {
                weiter.arm = t;
                weiter.ankerX = t->knotenX[0];
                weiter.ankerY = t->knotenY[0];
                weiter.auf = traegerArt::stamm;
            } else if (!imStamm && !einjaehrig(z)) {
                if (z.laenge > zapfenKnotenMax)
                    weiter.auf = traegerArt::altholz;
                else if (weiter.auf == traegerArt::stamm)
                    weiter.auf = traegerArt::zapfen;
            }
            lesen(*t, &z, tImStamm, weiter);
        }
    }

    void stueckAufnehmen(const zweig& z, const zweig* traeger, int augen, const kette& k)
    {
        holzStueck s;
        s.ast = &z;
        const int knoten = std::clamp(z.laenge, 1, knotenFelder - 1);
        for (int j = 0; j < knoten; ++j)
            s.weg.push_back({z.knotenX[j], z.knotenY[j]});
        const int knospen = std::min(z.augen, z.augenFelder);
        for (int j = 0; j < knospen && z.augenKnoten[j] < z.laenge; ++j)
            if (!z.triebe[j] && (!z.stamm || j >= z.augen - stockObereAugen))
                s.augenOrte.push_back({z.knotenX[z.augenKnoten[j]], z.knotenY[z.augenKnoten[j]]});
        s.stock = z.stamm;
        s.geschnitten = z.geschnitten;
        s.augen = augen;
        s.art = augen <= coursonAugenMax ? holzArt::courson : holzArt::baguette;
        s.lage = lageLesen(z, f.draht);
        s.basisX = z.knotenX[0];
        s.basisY = z.knotenY[0];
        s.spitzeX = z.knotenX[letzterKnoten(z)];
        s.spitzeY = z.knotenY[letzterKnoten(z)];
        s.richtung = seiteVon(s.spitzeX - s.basisX);
        s.stelle = seiteVon(s.basisX - stammXBei(s.basisY));
        s.nachOben = s.spitzeY < s.basisY;
        const double ankerX = z.stamm ? bild.kopfX : k.ankerX;
        const double ankerY = z.stamm ? bild.kopfY : k.ankerY;
        const double dx = ankerX - bild.kopfX, dy = ankerY - bild.kopfY;
        s.abstandKopf = std::sqrt(dx * dx + dy * dy);
        s.traeger = traeger;
        s.auf = k.auf;
        s.arm = k.arm ? k.arm : &z;
        s.armLage = s.arm == &z ? s.lage : lageLesen(*s.arm, f.draht);
        bild.charge += augen;
        if (!s.stock)
            (s.art == holzArt::baguette ? bild.baguettes : bild.coursons) += 1;
        bild.stuecke.push_back(std::move(s));
    }
};

// The trunk: the stock, or, when the stock was cut back to a few buds in its first winter, the
// shoot grown from it that the learner kept as the trunk (the oldest of its old shoots).
const zweig* stammFinden(const zweig& stock, const leser& l)
{
    if (!stock.geschnitten || stock.laenge > zapfenKnotenMax)
        return &stock;
    const zweig* bester = nullptr;
    for (const auto& t : stock.triebe)
        if (t && t->laenge >= 2 && l.alt(*t) &&
            (!bester || t->alter > bester->alter ||
             (t->alter == bester->alter && t->laenge > bester->laenge)))
            bester = t.get();
    return bester ? bester : &stock;
}

} // namespace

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

std::string augenText(int n)
{
    return std::to_string(n) + (n == 1 ? " \xC5\x93il" : " yeux");
}

std::string drahtName(int draht)
{
    return draht == 1 ? "1er" : std::to_string(draht) + "e";
}

std::string stueckName(const holzStueck& s)
{
    std::string name = s.stock ? "cep" : s.art == holzArt::baguette ? "baguette" : "courson";
    return name + " de " + augenText(s.augen);
}

std::string stueckTitel(const holzStueck& s)
{
    std::string t = s.marke.empty() ? std::string() : s.marke + ", ";
    if (s.stock)
        t += "jeune cep";
    else if (s.tronc)
        t += "sarment du futur tronc";
    else {
        const bool baguette = s.art == holzArt::baguette;
        t += baguette ? "baguette" : "courson";
        const seite seiteHier = baguette ? s.richtung : s.stelle;
        if (seiteHier == seite::links)
            t += " de gauche";
        else if (seiteHier == seite::rechts)
            t += " de droite";
    }
    return t + " (" + augenText(s.augen) + ")";
}

std::string stueckBeschreibung(const holzStueck& s)
{
    std::string lage = s.lage.text;
    // The texts speak of a cane; a spur and the stock are masculine.
    if (s.stock || s.tronc || s.art == holzArt::courson) {
        for (const std::string wort : {"couch\xC3\xA9"
                                       "e",
                                       "dress\xC3\xA9"
                                       "e"}) {
            const std::size_t stelle = lage.find(wort);
            if (stelle != std::string::npos)
                lage.erase(stelle + wort.size() - 1, 1);
        }
    }
    return stueckTitel(s) + ", " + lage;
}

namespace {

void markenVergeben(schnittBild& bild)
{
    std::vector<holzStueck*> baguetten, coursons, troncs;
    for (holzStueck& s : bild.stuecke) {
        if (s.stock)
            s.marke.assign(1, 'T'); // not = "T": GCC 12 at -O3 warns of an overlap there
        else if (s.tronc)
            troncs.push_back(&s);
        else
            (s.art == holzArt::baguette ? baguetten : coursons).push_back(&s);
    }
    // Numbered from left to right, as the learner reads the picture.
    const auto nummern = [](std::vector<holzStueck*>& liste, const char* buchstabe) {
        std::stable_sort(liste.begin(), liste.end(), [](const holzStueck* a, const holzStueck* b) {
            return a->basisX < b->basisX;
        });
        for (std::size_t k = 0; k < liste.size(); ++k)
            liste[k]->marke = liste.size() == 1 && std::string(buchstabe) == "T"
                                  ? std::string("T")
                                  : buchstabe + std::to_string(k + 1);
    };
    nummern(baguetten, "B");
    nummern(coursons, "C");
    nummern(troncs, "T");
}

} // namespace

schnittBild schnittLesen(const fensterZustand& z)
{
    schnittBild bild;
    bild.winter = schnittZeit(z.rebe.monat);
    if (!bild.winter || !z.rebe.stock)
        return bild;
    const zweig& s = *z.rebe.stock;
    bild.formJahr = s.alter < 0 ? 1 : s.alter / 12 + 1;
    std::array<double, 3> fil = z.draht;
    std::sort(fil.begin(), fil.end(), [](double a, double b) { return a > b; });
    bild.erstesDraht = fil[0];
    bild.ungeschnitten = true;
    leser l{z, schritteBisAustrieb(z.rebe.monat), bild};
    bild.stamm = stammFinden(s, l);
    bild.kopfX = bild.stamm->knotenX[letzterKnoten(*bild.stamm)];
    bild.kopfY = bild.stamm->knotenY[letzterKnoten(*bild.stamm)];
    bild.bodenY = s.knotenY[0];
    if (bild.stamm != &s) {
        // The stock up to the bud the trunk grows from, then the trunk.
        int bis = letzterKnoten(s);
        for (int j = 0; j < std::min(s.augen, s.augenFelder); ++j)
            if (s.triebe[j].get() == bild.stamm)
                bis = std::clamp(s.augenKnoten[j], 0, letzterKnoten(s));
        for (int k = 0; k <= bis; ++k)
            bild.stammWeg.push_back({s.knotenX[k], s.knotenY[k]});
    }
    for (int k = 0; k <= letzterKnoten(*bild.stamm); ++k)
        bild.stammWeg.push_back({bild.stamm->knotenX[k], bild.stamm->knotenY[k]});
    l.lesen(s, nullptr, true, {});
    // In the second winter the shoots on the trunk are the candidates for the trunk itself.
    if (bild.formJahr == 2)
        for (holzStueck& st : bild.stuecke)
            if (!st.stock && st.auf == traegerArt::stamm && st.traeger == bild.stamm)
                st.tronc = true;
    if (bild.stuecke.empty())
        bild.ungeschnitten = false;
    markenVergeben(bild);
    return bild;
}

} // namespace taille
