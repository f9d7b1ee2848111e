#include "app/verlauf.h"

#include <algorithm>
#include <new>

#include "app/bedienung.h"
#include "app/befehlAnwenden.h"
#include "app/befehlsTafel.h"
#include "draw/leinwand.h"

namespace taille {

namespace {

const char* const meldungVerlaufSpeicher =
    "M\xC3\xA9moire insuffisante pour retrouver cette \xC3\xA9tape de l'historique.";

} // namespace

verlauf::verlauf(fensterZustand& z) : grenze(z.speicherGrenze / 4), zustand(z)
{
}

void verlauf::neustart() noexcept
{
    // The file goes on: a lesson replays from the start, in the window of the vine before it.
    dateiStand d = datei();
    d.gesichertBei = -1;
    dateiMarken.clear();
    try {
        dateiMarken.emplace(0, std::move(d));
    } catch (const std::bad_alloc&) {
    }
    jahresMarken.clear();
    eintraege.clear();
    pos = 0;
    offeneAktion = false;
    durchZurueck = false;
    vergesseneSchritte = 0;
    anfang.reset();
    offen.clear();
    verlaufAus = true;
    neu();
}

verlauf::eintrag verlauf::eintragVorbereiten(std::string text)
{
    eintrag neu;
    neu.text = std::move(text);
    // Undone and then left for another action: the commands from the state before the
    // undone one go on from there, so its replay is kept and continued.
    const bool nachRueck = durchZurueck && pos < static_cast<int>(eintraege.size());
    if (nachRueck)
        neu.vorspann = eintraege[pos].vorspann;
    bool nurSicht = true;
    for (abschnitt& a : offen) {
        for (const befehl& c : a.befehle)
            nurSicht = nurSicht && befehlsInfo(c.art).nurAnsicht;
        if (!a.befehle.empty())
            neu.vorspann.push_back(a);
    }
    std::shared_ptr<const rebeStand> basis;
    if (nachRueck)
        basis = eintraege[pos].vorher;
    else
        basis = pos == 0 ? anfang : eintraege[pos - 1].nachher;
    if (nurSicht && basis) {
        neu.vorher = basis;
    } else {
        begrenzen(umfangJetzt());
        neu.vorher = sichern();
    }
    neu.aktion.ansicht = zustandsTeile::ansicht(zustand);
    return neu;
}

void verlauf::eintragAnfuegen(eintrag e, bool ziehen)
{
    // What undo had left to redo goes, the files opened there and their years with it.
    dateiMarken.erase(dateiMarken.upper_bound(stelle()), dateiMarken.end());
    jahresMarken.erase(jahresMarken.upper_bound(stelle()), jahresMarken.end());
    eintraege.resize(pos);
    eintraege.push_back(std::move(e));
    offeneAktion = true;
    durchZurueck = false;
    offeneZiehen = ziehen;
}

namespace {

template <class T> auto markeBei(T& marken, long long stelle) -> decltype(&marken.begin()->second)
{
    auto danach = marken.upper_bound(stelle);
    return danach == marken.begin() ? nullptr : &std::prev(danach)->second;
}

} // namespace

const verlauf::dateiStand& verlauf::datei() const
{
    static const dateiStand keine;
    const dateiStand* d = markeBei(dateiMarken, stelle());
    return d ? *d : keine;
}

void verlauf::dateiBeginnen(dateiStand d)
{
    dateiMarken[stelle()] = std::move(d);
}

void verlauf::dateiGesichert(dateiStand d)
{
    if (dateiStand* da = markeBei(dateiMarken, stelle()))
        *da = std::move(d);
    else
        dateiBeginnen(std::move(d));
}

bool verlauf::ungesichert() const
{
    const dateiStand& d = datei();
    // At the state it was saved at, with no drag going on, the vine is as saved: no walk of it.
    if (d.gesichertBei == stelle() && !offeneAktion)
        return false;
    return rebenStand(zustand) != d.gesichert;
}

const std::any* verlauf::jahre() const
{
    return markeBei(jahresMarken, stelle());
}

void verlauf::jahreSetzen(std::any werte)
{
    jahresMarken[stelle()] = std::move(werte);
}

void verlauf::notieren(const befehl& b)
{
    if (verlaufAus)
        return;
    if (offeneAktion)
        eintraege.back().aktion.befehle.push_back(b);
    else
        offen.back().befehle.push_back(b);
}

std::shared_ptr<const rebeStand> verlauf::sichern() const
{
    try {
        return std::make_shared<const rebeStand>(zustandsTeile::rebe(zustand));
    } catch (const std::bad_alloc&) {
        // Left out: it can be built again from an earlier copy by replay.
        return nullptr;
    }
}

void verlauf::aktionSchliessen()
{
    offeneAktion = false;
    eintrag& letzter = eintraege.back();
    const auto gezogen = std::any_of(letzter.aktion.befehle.begin(), letzter.aktion.befehle.end(),
                                     [](const befehl& c) { return c.art == befehlArt::bewegen; });
    if (letzter.zweigBiegen && !letzter.fest && !gezogen) {
        // Only a branch chosen: its commands come before the next action, as a tool's do.
        offeneZiehen = false;
        offen = std::move(letzter.vorspann);
        offen.push_back(std::move(letzter.aktion));
        eintraege.pop_back();
        return;
    }
    // Room first, so that the copy never stands beside a history already at its bound.
    begrenzen(umfangJetzt());
    eintraege.back().nachher = sichern();
    if (eintraege.back().fest && !eintraege.back().nachher) {
        // Neither kept nor to be replayed: the history starts again after it.
        ++pos;
        verwerfen();
        return;
    }
    pos = static_cast<int>(eintraege.size());
    offen.assign(1, abschnitt{zustandsTeile::ansicht(zustand), {}});
    ++schrittZaehler;
    begrenzen(0);
}

void verlauf::verwerfen() noexcept
{
    vergesseneSchritte += pos + (offeneAktion ? 1 : 0);
    eintraege.clear();
    pos = 0;
    offeneAktion = false;
    offeneZiehen = false;
    durchZurueck = false;
    anfang.reset();
    offen.clear();
    verlaufAus = true;
    neu();
}

void verlauf::neu() noexcept
{
    try {
        std::shared_ptr<const rebeStand> neu = sichern();
        if (!neu)
            return;
        offen.assign(1, abschnitt{zustandsTeile::ansicht(zustand), {}});
        anfang = std::move(neu);
        verlaufAus = false;
    } catch (const std::bad_alloc&) {
        offen.clear();
    }
}

bool verlauf::kannZurueck() const
{
    return pos > 0 || offeneAktion;
}

bool verlauf::kannVor() const
{
    return !offeneAktion && pos < static_cast<int>(eintraege.size());
}

std::vector<std::string> verlauf::schrittTexte() const
{
    std::vector<std::string> texte;
    for (const eintrag& e : eintraege)
        texte.push_back(e.text);
    return texte;
}

// States by number: 0 the start, 2i + 1 before entry i, 2i + 2 after it.
std::shared_ptr<const rebeStand>& verlauf::gespeichert(int index)
{
    if (index == 0)
        return anfang;
    eintrag& e = eintraege[(index - 1) / 2];
    return index % 2 == 1 ? e.vorher : e.nachher;
}

std::shared_ptr<const rebeStand> verlauf::standBei(int index)
{
    int von = index;
    while (von > 0 && !gespeichert(von))
        --von;
    if (von == index)
        return gespeichert(index);
    if (!gespeichert(von))
        return nullptr;
    try {
        // Replayed aside, without a canvas: the commands lay the vine out as they did.
        fensterZustand lauf;
        zustandsTeile::neustart(lauf, zustand.ansicht.fensterBreite, zustand.ansicht.fensterHoehe);
        lauf.speicherGrenze = zustand.speicherGrenze;
        zustandsTeile::rebeSetzen(lauf, *gespeichert(von));
        for (int u = von + 1; u <= index; ++u) {
            const eintrag& e = eintraege[(u - 1) / 2];
            const auto spielen = [&lauf](const abschnitt& a) {
                zustandsTeile::ansichtSetzen(lauf, a.ansicht);
                for (const befehl& c : a.befehle) {
                    // What went well in the session must go well here; else the replay is wrong.
                    const befehlsSpur vorher = spurVon(lauf, c);
                    if (!befehlAnwenden(lauf, c).empty() || !wieImmer(vorher, lauf))
                        throw std::bad_alloc();
                }
            };
            if (u % 2 == 1) {
                for (const abschnitt& a : e.vorspann)
                    spielen(a);
            } else {
                spielen(e.aktion);
            }
        }
        return std::make_shared<const rebeStand>(zustandsTeile::rebeHeraus(lauf));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool verlauf::gehen(befehlArt art, int n, std::string& meldung)
{
    meldung.clear();
    if (offeneAktion)
        aktionSchliessen();
    const int anzahl = static_cast<int>(eintraege.size());
    int ziel = pos;
    int index = 0;
    bool zurueck = false;
    if (art == befehlArt::verlaufZurueck) {
        ziel = pos - std::clamp(n, 0, pos);
        index = 2 * ziel + 1;
        zurueck = true;
    } else if (art == befehlArt::verlaufVor) {
        ziel = pos + std::clamp(n, 0, anzahl - pos);
        index = 2 * ziel;
    } else {
        ziel = std::clamp(n, 0, anzahl);
        index = 2 * ziel;
    }
    if (ziel == pos && art != befehlArt::verlaufGehen)
        return false;
    std::shared_ptr<const rebeStand> stand = standBei(index);
    if (!stand) {
        meldung = meldungVerlaufSpeicher;
        return false;
    }
    try {
        if (stand.use_count() == 1) {
            // Built by replay for this step alone: it becomes the vine without a copy.
            rebeStand gebaut = std::move(const_cast<rebeStand&>(*stand));
            stand.reset();
            zustandsTeile::rebeSetzen(zustand, std::move(gebaut));
        } else {
            zustandsTeile::rebeSetzen(zustand, *stand);
        }
    } catch (const std::bad_alloc&) {
        meldung = meldungVerlaufSpeicher;
        return false;
    }
    // The tool stays chosen, but no drag goes on across a step in the history.
    if (zustand.werkzeug.modus == werkzeugModus::biegen)
        zustand.werkzeug.zug.gedrueckt = 0;
    // The restored layout is exactly what the step left: the picture only reads it.
    zustand.bildAusLageZeichnen();
    pos = ziel;
    durchZurueck = zurueck;
    ++schrittZaehler;
    return true;
}

void verlauf::offenNeu()
{
    offen.assign(1, abschnitt{zustandsTeile::ansicht(zustand), {}});
}

std::size_t verlauf::belegt() const
{
    // A copy is shared only between neighbouring states: count it where it first appears.
    std::size_t summe = anfang ? anfang->umfang : 0;
    const rebeStand* davor = anfang.get();
    const auto stand = [&](const std::shared_ptr<const rebeStand>& s) {
        if (s && s.get() != davor)
            summe += s->umfang;
        if (s)
            davor = s.get();
    };
    const auto befehle = [&](const std::vector<befehl>& liste) {
        summe += liste.size() * sizeof(befehl);
        for (const befehl& c : liste)
            if (c.daten)
                summe += c.daten->size();
    };
    for (const eintrag& e : eintraege) {
        stand(e.vorher);
        stand(e.nachher);
        for (const abschnitt& a : e.vorspann)
            befehle(a.befehle);
        befehle(e.aktion.befehle);
        summe += sizeof(eintrag) + e.text.size();
    }
    for (const abschnitt& a : offen)
        befehle(a.befehle);
    return summe;
}

std::size_t verlauf::umfangJetzt() const
{
    const auto baum = [](const std::unique_ptr<zweig>& z) {
        return z ? static_cast<std::size_t>(z->zweigAnzahl()) * sizeof(zweig) : 0;
    };
    return sizeof(rebeStand) + baum(zustand.rebe.stock) + baum(zustand.rebe.sicherung);
}

void verlauf::begrenzen(std::size_t platz)
{
    while (belegt() + platz > grenze) {
        // The copies kept, by state number; the start and the newest always stay.
        std::vector<int> da;
        for (int i = 0; i <= 2 * static_cast<int>(eintraege.size()); ++i)
            if (gespeichert(i) && !(i > 0 && i % 2 == 0 && eintraege[(i - 1) / 2].fest))
                da.push_back(i);
        if (da.size() > 2) {
            // Drop the copy whose neighbours lie closest together: the replays stay short
            // and even, whatever the number of steps.
            std::size_t weg = 1;
            for (std::size_t k = 2; k + 1 < da.size(); ++k)
                if (da[k + 1] - da[k - 1] < da[weg + 1] - da[weg - 1])
                    weg = k;
            gespeichert(da[weg]).reset();
            continue;
        }
        // Only the start and one copy are left: the oldest step goes.
        if (pos < 1 || eintraege.empty())
            break;
        std::shared_ptr<const rebeStand> neu = standBei(2);
        if (!neu)
            break;
        anfang = std::move(neu);
        eintraege.erase(eintraege.begin());
        --pos;
        ++vergesseneSchritte;
    }
}

std::string verlauf::letzterSchritt() const
{
    return pos > 0 ? eintraege[pos - 1].text : std::string();
}

std::string verlauf::zurueckName() const
{
    if (offeneAktion)
        return eintraege.back().name;
    return pos > 0 ? eintraege[pos - 1].name : std::string();
}

std::string verlauf::vorName() const
{
    return !offeneAktion && pos < static_cast<int>(eintraege.size()) ? eintraege[pos].name
                                                                     : std::string();
}

} // namespace taille
