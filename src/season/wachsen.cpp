#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <utility>

#include "model/speicherGrenze.h"
#include "model/zweigSpeicher.h"
#include "season/kraft.h"
#include "season/saison.h"

namespace taille {

namespace {

const char* const meldungZuGross = "La vigne est trop grande pour pousser encore : taillez-la.";
const char* const meldungSpeicher =
    "M\xC3\xA9moire insuffisante : la saison n'a pas pu \xC3\xAAtre achev\xC3\xA9"
    "e. Taillez la vigne.";

// The question of the schrittAbbruch that lives on this thread, if any.
thread_local const std::function<bool()>* abbruchFrage = nullptr;
thread_local unsigned abbruchZaehler = 0;

struct zaehlung {
    std::uint64_t zweige = 0;
    std::uint64_t knospen = 0; // buds that could break in the coming step
};

void zaehlen(const zweig& z, zaehlung& summe)
{
    summe.zweige += 1;
    // A branch whose age after this step's ageing is 11 to 20 may break every bud below its tip.
    // Asked of the age before it: a file may hold the largest int.
    if (z.alter >= austriebAlterMin - 1 && z.alter <= austriebAlterMax - 1) {
        const int knospen = std::min(z.augen, z.augenFelder);
        for (int j = 0; j < knospen && z.augenKnoten[j] < z.laenge; ++j)
            summe.knospen += 1;
    }
    for (const auto& trieb : z.triebe)
        if (trieb)
            zaehlen(*trieb, summe);
}

// What the bud break vorlauf steps ahead is sure to count, as far as the tree tells now: the
// branches that outlive every inspection until then, and the buds below their tips now of those
// the growth reaches (each ages by one a step) and that will then be of the age to break them.
// A branch nobody reaches may be reached later: its buds are not counted.
void vorausZaehlen(const zweig& z, int vorlauf, bool erreicht, zaehlung& summe)
{
    summe.zweige += 1;
    const int knospen = std::min(z.augen, z.augenFelder);
    int unterSpitze = 0;
    while (unterSpitze < knospen && z.augenKnoten[unterSpitze] < z.laenge)
        ++unterSpitze;
    const long long dann = static_cast<long long>(z.alter) + vorlauf;
    if (erreicht && dann >= austriebAlterMin - 1 && dann <= austriebAlterMax - 1)
        summe.knospen += static_cast<std::uint64_t>(unterSpitze);
    for (int i = 0; i < augenFelderMax; ++i) {
        const zweig* t = z.triebe[i].get();
        // The inspection removes stubs, and uncut shoots still short when older than 6; no
        // shoot gets shorter, and one too short now may or may not grow.
        const bool bleibt =
            t && (t->laenge >= 6 ||
                  (t->laenge >= 2 &&
                   (t->geschnitten || static_cast<long long>(t->alter) + vorlauf - 1 <= 6)));
        if (bleibt)
            vorausZaehlen(*t, vorlauf, erreicht && i < unterSpitze, summe);
    }
}

} // namespace

double knospenKraft(const zweig& z, int j, double& hi, double lo, int monat, double augeMaxY,
                    double augeMinY)
{
    const int n = z.augenKnoten[j];
    const double y = z.knotenY[n];
    double l;
    if (monat < 4 || monat > 10) {
        l = 0.0;
    } else {
        if (hi == lo)
            hi = lo + 1;
        const double u = (hi - lo) / (z.laenge * z.gliedLaenge);
        if (j == 0)
            l = 1.5;
        else if (n <= 0 || !(z.knotenY[n] - z.knotenY[n - 1] > 0))
            l = 1.5; // the branch does not run downward into the bud's node
        else if (u <= 0.2)
            l = 1.5;
        else {
            const double h = (hi - y) / (hi - lo);
            l = (1 - 0.25 * u) * 4 * (u * (h - 0.8) + 0.4);
        }
    }
    if (augeMaxY - augeMinY > 200)
        l = l * 0.8 * (augeMaxY - y) / (augeMaxY - augeMinY);
    return l;
}

bool austriebPasst(const rebe& r, std::uint64_t speicherGrenze)
{
    const std::uint64_t grenze = speicherGrenze / bytesJeZweig;
    // Every branch in the program, the vine and its undo copy among them, each with a new shoot
    // on every bud slot, and one more: when even that fits, counting could only say the same.
    const std::uint64_t alle = zweigSpeicherStand::jetzt().zweige;
    if (grenze > 0 && alle <= (grenze - 1) / (augenFelderMax + 1))
        return true;
    zaehlung summe;
    zaehlen(*r.stock, summe);
    if (r.sicherung) {
        zaehlung kopie;
        zaehlen(*r.sicherung, kopie);
        summe.zweige += kopie.zweige;
    }
    const std::uint64_t schlimmstenfalls = summe.zweige + summe.knospen + 1;
    return schlimmstenfalls <= grenze;
}

// With ort, the branch is also laid out as the picture walk would lay it out once the whole vine
// has grown: it reads only the grown branch and its parent's place, so the one walk can do both.
void zweigWachsen(rebe& r, zweig& z, int monatWert, const lage* ort, long long& neueTriebe)
{
    // Before the branch changes: the vine stays whole when the step stops here.
    if (abbruchFrage && ++abbruchZaehler % 256 == 0 && (*abbruchFrage)())
        throw schrittAbgebrochen{};
    z.altern(monatWert);
    if (z.alter < 8)
        z.ausrichten(r.zufallsFolge, pi);
    z.formen();
    const bool austrieb =
        z.alter >= austriebAlterMin && z.alter <= austriebAlterMax && monatWert == austriebMonat;
    double hi = -10000.0;
    double lo = 10000.0;
    const int s = r.zufallsFolge.naechste() > 0.5 ? 1 : 0;
    const int knospen = std::min(z.augen, z.augenFelder);
    int unterSpitze = 0; // buds below the tip, the ones that grow
    while (unterSpitze < knospen && z.augenKnoten[unterSpitze] < z.laenge)
        ++unterSpitze;
    for (int i = 0; i < unterSpitze; ++i) {
        const double y = z.knotenY[z.augenKnoten[i]];
        if (y > hi)
            hi = y;
        if (y < lo)
            lo = y;
    }
    // The buds read the node heights of the last picture, which laying the branch out replaces.
    std::array<double, augenFelderMax> kraefte{};
    for (int j = 0; j < unterSpitze; ++j)
        kraefte[j] = knospenKraft(z, j, hi, lo, monatWert, r.augeMaxY, r.augeMinY);

    std::array<bool, augenFelderMax> gelegt{};
    if (ort) {
        z.knotenLegen(ort->richtung, ort->x, ort->y);
        z.basisRichtung = ort->richtung;
        triebeAmAst(z, [&](int i, int) { gelegt[i] = true; });
    }
    const auto triebLage = [&](int i) {
        const int n = z.augenKnoten[i];
        return lage{ort->richtung + z.knotenWinkel[n] + pi, z.knotenX[n], z.knotenY[n]};
    };

    for (int j = 0; j < unterSpitze; ++j) {
        const double l = kraefte[j];
        const double k = l < 0.3 ? 0.0 : l + 0.4;

        if (z.triebe[j]) {
            z.triebe[j]->kraft = k;
            if (gelegt[j]) {
                const lage unten = triebLage(j);
                zweigWachsen(r, *z.triebe[j], monatWert, &unten, neueTriebe);
            } else {
                zweigWachsen(r, *z.triebe[j], monatWert, nullptr, neueTriebe);
            }
        } else if (austrieb && k > 0 && (!z.stamm || j >= z.augen - stockObereAugen)) {
            const int t = (s + j) % 2;
            auto trieb =
                zweig::Create(r.zufallsFolge, 30, (0.5 - t) * (3 * pi), 4.0, 0.1, 17, 1.0, false);
            trieb->kraft = k;
            trieb->generation =
                z.generation < std::numeric_limits<int>::max() ? z.generation + 1 : z.generation;
            trieb->laenge = 4;
            trieb->ausrichten(r.zufallsFolge, pi);
            trieb->formen();
            z.triebe[j] = std::move(trieb);
            ++neueTriebe;
            if (gelegt[j]) {
                const lage unten = triebLage(j);
                zweigLegen(*z.triebe[j], unten.richtung, unten.x, unten.y);
            }
        }
    }
    // Shoots the picture reaches but the growth does not, on buds beyond the tip or past augen.
    for (int i = unterSpitze; i < augenFelderMax; ++i) {
        if (gelegt[i] && z.triebe[i]) {
            const lage unten = triebLage(i);
            zweigLegen(*z.triebe[i], unten.richtung, unten.x, unten.y);
        }
    }
}

std::string schrittAbgelehnt(const rebe& r, std::uint64_t speicherGrenze)
{
    if (r.monat == austriebMonat && !austriebPasst(r, speicherGrenze))
        return meldungZuGross;
    return {};
}

std::string austriebVorausAbgelehnt(const rebe& r, int schritte, std::uint64_t speicherGrenze)
{
    const int vorlauf = schritteBis(austriebMonat, r.monat);
    if (vorlauf >= schritte || !r.stock)
        return {};
    if (vorlauf == 0)
        return schrittAbgelehnt(r, speicherGrenze);
    const std::uint64_t grenze = speicherGrenze / bytesJeZweig;
    const std::uint64_t alle = zweigSpeicherStand::jetzt().zweige;
    if (grenze > 0 && alle <= (grenze - 1) / (augenFelderMax + 1))
        return {};
    zaehlung summe;
    vorausZaehlen(*r.stock, vorlauf, true, summe);
    if (r.sicherung) {
        zaehlung kopie;
        zaehlen(*r.sicherung, kopie);
        summe.zweige += kopie.zweige;
    }
    if (summe.zweige + summe.knospen + 1 > grenze)
        return meldungZuGross;
    return {};
}

schrittErgebnis saisonSchritt(rebe& r, bool legen, std::uint64_t speicherGrenze)
{
    schrittErgebnis ergebnis;
    ergebnis.meldung = schrittAbgelehnt(r, speicherGrenze);
    if (!ergebnis.meldung.empty()) {
        ergebnis.abgelehnt = true;
        return ergebnis;
    }
    r.rahmenVergessen();
    zweig* const stock = r.stock.get();
    schrittBericht bericht;
    bericht.monat = r.monat;
    try {
        if (!stock->lebendig && r.monat == austriebMonat) {
            const int knospen = std::min(stock->augen, stock->augenFelder);
            for (int i = 0; i < knospen && stock->augenKnoten[i] < stock->laenge; ++i) {
                if (stock->triebe[i])
                    continue;
                auto rute = zweig::Create(r.zufallsFolge, 30, (0.5 - (i / 2)) * (3 * pi), 4.0, 0.1,
                                          17, 1.0, false);
                rute->kraft = 1.5;
                rute->generation = 0;
                rute->laenge = 4;
                rute->ausrichten(r.zufallsFolge, pi);
                rute->formen();
                stock->triebe[i] = std::move(rute);
                bericht.ersteRute = true;
                break;
            }
        }
        stockPruefen(r);
        zweigWachsen(r, *stock, r.monat, legen ? &stockLage : nullptr, bericht.neueTriebe);
        r.monat = r.monat % 12 + 1;
        bericht.ernte = r.monat == ernteMonat;
        ergebnis.gelegt = legen;
        ergebnis.bericht = bericht;
    } catch (const std::bad_alloc&) {
        // The tree stays whole: a shoot enters it only once it is complete.
        ergebnis.meldung = meldungSpeicher;
    }
    return ergebnis;
}

schrittAbbruch::schrittAbbruch(std::function<bool()> f) : frage(std::move(f)), vorher(abbruchFrage)
{
    abbruchFrage = &frage;
}

schrittAbbruch::~schrittAbbruch()
{
    abbruchFrage = vorher;
}

} // namespace taille
