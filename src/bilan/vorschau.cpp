#include "bilan/vorschau.h"

#include "draw/bild.h"
#include "model/jahreslauf.h"

#include <algorithm>
#include <new>

namespace taille {

namespace {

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
