/*
 * Grows a copy of the vine's state step by step, so that a later state can be counted or drawn
 * while the real vine stays as it is. vorschauBeginnen first asks whether a bud break on the way
 * will be refused, then makes the copy and hands it to a vorschauLauf. wachsenBis drives schritt
 * on that one copy, and getan, the count of steps done, decides what fund and bildZeichnen can
 * answer. A copy called off within a step is marked kaputt, and wachsenBis refuses it from then
 * on.
 */
#include "bilan/vorschau.h"

#include "draw/bild.h"
#include "model/jahreslauf.h"
#include "model/speicherGrenze.h"
#include "season/saison.h"

#include <algorithm>
#include <new>

namespace taille {

namespace {

const char* const meldungKeineKopie =
    "M\xC3\xA9moire insuffisante pour calculer la suite : taillez la vigne.";

// Nodes j and bud slots i advance together, so augenKnoten has to rise along the branch; a bud at
// node n or beyond is not reached. A slot with a grown shoot is followed into it, and slot 0
// itself counts neither leaf nor cluster.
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
                // Clusters shrink toward the tip: with 8 buds, the one at slot 2 counts 1 - 2/8 =
                // 0.75 of the month's size.
                summe.traubenGroesse +=
                    traubenGroesse(monat) * (1 - static_cast<double>(i) / z.augen);
            }
            if (z.alter < 8)
                summe.blaetter += 1;
        }
        i = i + 1;
    }
}

} // namespace

int horizontSchritte(horizont h, int monat)
{
    switch (h) {
    case horizont::fruehling:
        // The added step is the one made in the bud break month itself.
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

bildZaehlung bildZaehlen(const fensterZustand& z, std::optional<long long> zweige)
{
    bildZaehlung summe;
    if (!z.rebe.stock)
        return summe;
    summe.zweige = zweige ? *zweige : z.rebe.stock->zweigAnzahl();
    astZaehlen(*z.rebe.stock, z.rebe.monat, summe);
    return summe;
}

std::optional<austriebZahl> austriebImSchritt(const fensterZustand& z)
{
    if (z.letzterSchritt.monat != austriebMonat)
        return std::nullopt;
    return austriebZahl{z.letzterSchritt.neueTriebe, z.letzterSchritt.ersteRute};
}

vorschauLauf::vorschauLauf(std::unique_ptr<fensterZustand> klon) : kopie(std::move(klon))
{
}

std::string vorschauLauf::schritt()
{
    // On a refusal getan stays as it was, so it counts only steps that were really done.
    std::string meldung = kopie->wachsenClick();
    if (!meldung.empty())
        return meldung;
    ++getan;
    if (!austrieb)
        austrieb = austriebImSchritt(*kopie);
    if (!ernte && kopie->letzterSchritt.ernte)
        ernte = bildZaehlen(*kopie);
    return {};
}

bool vorschauLauf::wachsenBis(const vorschauAuftrag& a)
{
    if (kaputt)
        return false;
    bool gemalt = false;
    const auto malen = [&] {
        if (gemalt || a.bildBei <= 0 || !a.malen)
            return;
        if (a.bildBei == getan) {
            a.malen(*kopie);
            gemalt = true;
        } else if (const auto g = gemerkt.find(a.bildBei); g != gemerkt.end()) {
            a.malen(*g->second);
            gemalt = true;
        }
    };
    // Tried before the first step too: the wanted state may be where the copy stands or one kept
    // earlier, and the loop may not run at all.
    malen();
    // A big vine's step takes seconds: called off, it stops within it, not at its end.
    std::optional<schrittAbbruch> frage;
    if (a.abbruch)
        frage.emplace(a.abbruch);
    while (getan < a.ziel && fehler.empty()) {
        if (a.abbruch && a.abbruch())
            return false;
        // Once the vine tells that its bud break will be refused, no step more is grown for it.
        if (std::string nein =
                austriebVorausAbgelehnt(kopie->rebe, a.ziel - getan, kopie->speicherGrenze);
            !nein.empty()) {
            fehler = std::move(nein);
            // With 2 steps done and the bud break 3 steps away, fehlerNach is 5, so fund(6) gives
            // the message.
            fehlerNach = getan + schritteBis(austriebMonat, kopie->rebe.monat);
            break;
        }
        // Kept before the step, which overwrites this state. The state at a.ziel needs no keeping
        // here, since the copy itself ends there.
        if (std::find(a.merken.begin(), a.merken.end(), getan) != a.merken.end())
            merken();
        try {
            fehler = schritt();
        } catch (const schrittAbgebrochen&) {
            // The step was left halfway, so the copy matches no month and must not be grown on.
            kaputt = true;
            return false;
        }
        if (!fehler.empty()) {
            fehlerNach = getan;
            break;
        }
        if (a.fortschritt)
            a.fortschritt(getan);
        malen();
    }
    return true;
}

void vorschauLauf::merken()
{
    if (getan == 0 || gemerkt.count(getan) != 0 || !kopie->rebe.stock)
        return;
    // Beside the vine, its history and the copy growing on, as the history keeps its copies.
    const std::uint64_t zweige = static_cast<std::uint64_t>(kopie->rebe.stock->zweigAnzahl());
    // All kept copies together may hold a quarter of the branch places: of 4000 places that is
    // 1000, so with 600 kept a vine of 500 is not added.
    if (gemerkteZweige + zweige > zweigPlaetze(kopie->speicherGrenze) / 4)
        return;
    try {
        // The clone is made before the count rises, so a failed allocation leaves both the map and
        // the count unchanged; hatBild then simply answers false for this step.
        gemerkt.emplace(getan, kopie->klonen());
        gemerkteZweige += zweige;
    } catch (const std::bad_alloc&) {
    }
}

vorschauFund vorschauLauf::fund(int n) const
{
    vorschauFund f;
    if (!fehler.empty() && fehlerNach < n) {
        f.meldung = fehler;
    } else if (getan >= n) {
        f.austrieb = austrieb;
        f.ernte = ernte;
    }
    return f;
}

bool vorschauLauf::bildZeichnen(int n, const ansicht& sicht, leinwand& l) const
{
    if (n == getan)
        return kopie->bildAusLageAuf(l, sicht);
    const auto g = gemerkt.find(n);
    return g != gemerkt.end() && g->second->bildAusLageAuf(l, sicht);
}

std::unique_ptr<vorschauLauf> vorschauBeginnen(const fensterZustand& z, int schritte,
                                               std::string& meldung)
{
    // Asked before copying, so that a look ahead sure to be refused costs no clone.
    meldung = austriebVorausAbgelehnt(z.rebe, schritte, z.speicherGrenze);
    if (!meldung.empty())
        return nullptr;
    std::unique_ptr<fensterZustand> kopie = vorschauKopie(z);
    if (!kopie) {
        meldung = meldungKeineKopie;
        return nullptr;
    }
    return std::make_unique<vorschauLauf>(std::move(kopie));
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
