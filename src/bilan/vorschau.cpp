#include "bilan/vorschau.h"

#include "draw/bild.h"
#include "model/jahreslauf.h"

#include <algorithm>
#include <new>

namespace taille {

namespace {

// Numbers a new branch draws: its buds, then its turn toward the vertical.
constexpr std::uint64_t zahlenJeNeuerZweig = 17 + 1;

const char* const meldungKeineKopie =
    "M\xC3\xA9moire insuffisante pour calculer la suite : taillez la vigne.";

void astZaehlen(const zweig& z, int monat, bildZaehlung& summe)
{
    int i = 0;
    const int n = std::min(z.laenge, knotenFelder - 1);
    for (int j = 0; j < n && i < z.augenFelder; ++j) {
        if (j != z.augenKnoten[i])
            continue;
        if (z.triebe[i]) {
            astZaehlen(*z.triebe[i], monat, summe);
        } else if (i != 0 && z.augen > 0) {
            const int seite = z.augenSeite[i];
            if ((seite == 2 || seite == -2) && z.alter < 7 && z.generation != 0 && z.laenge > 5) {
                summe.trauben += 1;
                summe.traubenGroesse +=
                    traubenGroesse(monat) * (1 - static_cast<double>(i) / z.augen);
            }
            if (z.alter < 8)
                summe.blaetter += 1;
        }
        i = i + 1;
    }
}

struct wachstumsZaehlung {
    std::uint64_t besucht = 0;   // branches the growth pass reaches
    std::uint64_t gerichtet = 0; // of them, those younger than 8 steps, which turn upward
};

// The branches the growth pass of the step just done reached, as the grown tree shows them: the
// shoots below each tip, the tip as it stands after ageing.
void gewachseneZaehlen(const zweig& z, wachstumsZaehlung& summe)
{
    summe.besucht += 1;
    if (z.alter < 8)
        summe.gerichtet += 1;
    const int knospen = std::min(z.augen, z.augenFelder);
    for (int j = 0; j < knospen && z.augenKnoten[j] < z.laenge; ++j)
        if (z.triebe[j])
            gewachseneZaehlen(*z.triebe[j], summe);
}

} // namespace

int horizontSchritte(horizont h, int monat)
{
    switch (h) {
    case horizont::fruehling:
        return schritteBis(austriebMonat, monat) + 1;
    case horizont::ernte:
        return schritteBis(ernteMonat - 1, monat) + 1;
    case horizont::einJahr:
        return 12;
    case horizont::zweiJahre:
        return 24;
    }
    return 12;
}

const char* horizontName(horizont h)
{
    switch (h) {
    case horizont::fruehling:
        return "au printemps prochain";
    case horizont::ernte:
        return "\xC3\xA0 la prochaine vendange";
    case horizont::einJahr:
        return "l'an prochain";
    case horizont::zweiJahre:
        return "dans deux ans";
    }
    return "l'an prochain";
}

bildZaehlung bildZaehlen(const fensterZustand& z)
{
    bildZaehlung summe;
    if (!z.rebe.stock)
        return summe;
    summe.zweige = z.rebe.stock->zweigAnzahl();
    astZaehlen(*z.rebe.stock, z.rebe.monat, summe);
    return summe;
}

schrittBeobachter::schrittBeobachter(const fensterZustand& vorher)
    : monat(vorher.rebe.monat), gezogen(vorher.rebe.zufallsFolge.gezogen)
{
    for (int i = 0; i < augenFelderMax; ++i)
        stockTriebe[i] = vorher.rebe.stock && vorher.rebe.stock->triebe[i];
}

// Nothing in the tree tells a new shoot from an old one, but the random sequence does: a step
// draws 18 numbers for every branch it makes, and for every branch it grows one, and one more
// for those it turns upward. A shoot of the bud break is never grown in the step that makes it;
// the stock's first cane is, and fills a bud of the stock that was empty.
std::optional<austriebZahl> schrittBeobachter::austrieb(const fensterZustand& nachher) const
{
    if (monat != austriebMonat || !nachher.rebe.stock || nachher.rebe.monat != austriebMonat + 1)
        return std::nullopt;
    austriebZahl zahl;
    for (int i = 0; i < augenFelderMax; ++i) {
        const zweig* trieb = nachher.rebe.stock->triebe[i].get();
        if (!stockTriebe[i] && trieb && trieb->alter != 0)
            zahl.ersteRute = true;
    }
    wachstumsZaehlung w;
    gewachseneZaehlen(*nachher.rebe.stock, w);
    const std::uint64_t gezogenJetzt = nachher.rebe.zufallsFolge.gezogen - gezogen;
    const std::uint64_t ohneNeue =
        (zahl.ersteRute ? zahlenJeNeuerZweig : 0) + w.besucht + w.gerichtet;
    // Each new shoot is counted among the reached and turned ones: 18 numbers, 2 of them seen.
    if (gezogenJetzt < ohneNeue)
        return std::nullopt;
    zahl.triebe = static_cast<long long>((gezogenJetzt - ohneNeue) / (zahlenJeNeuerZweig - 2));
    return zahl;
}

vorschauLauf::vorschauLauf(std::unique_ptr<fensterZustand> klon) : kopie(std::move(klon))
{
}

std::string vorschauLauf::schritt()
{
    const schrittBeobachter beobachter(*kopie);
    std::string meldung = kopie->wachsenClick();
    if (!meldung.empty())
        return meldung;
    ++getan;
    if (!austrieb)
        austrieb = beobachter.austrieb(*kopie);
    if (!ernte && kopie->rebe.monat == ernteMonat)
        ernte = bildZaehlen(*kopie);
    return {};
}

std::unique_ptr<fensterZustand> vorschauKopie(const fensterZustand& z)
{
    try {
        return z.klonen();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const char* vorschauOhneSpeicher()
{
    return meldungKeineKopie;
}

} // namespace taille
