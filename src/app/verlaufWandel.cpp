#include "app/verlaufWandel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <new>

#include "draw/faeden.h"

namespace taille {

namespace {

// A thread pays only with hundreds of subtrees of its own (and keeps its allocator arena).
constexpr std::size_t teileJeFaden = 512;

bool bitGleich(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void felderTauschen(zweig& a, zweig& b)
{
    zweig zwischen;
    zwischen.felderUebernehmen(a);
    a.felderUebernehmen(b);
    b.felderUebernehmen(zwischen);
}

} // namespace

// alt is a copy that kopieren made, so its fields are what kopieren makes of a branch: the
// node angles and thicknesses its shape gives, no places, the bud entries below the branch's
// own. neu is the branch kopieren will copy.
bool sicherungsWandel::vergleichen(zweig& alt, const zweig& neu, int tiefe, stueckListe* stuecke)
{
    const auto stelle = static_cast<std::uint32_t>(zweige++);
    const bool form = bitGleich(alt.winkel, neu.winkel) &&
                      bitGleich(alt.kruemmung, neu.kruemmung) &&
                      bitGleich(alt.daempfung, neu.daempfung) && alt.laenge == neu.laenge &&
                      bitGleich(alt.dicke, neu.dicke);
    bool gleich = form && alt.stamm == neu.stamm && alt.geschnitten == neu.geschnitten &&
                  bitGleich(alt.kraft, neu.kraft) && alt.alter == neu.alter &&
                  bitGleich(alt.gliedLaenge, neu.gliedLaenge) && alt.lebendig == neu.lebendig &&
                  alt.laengeVorSchnitt == neu.laengeVorSchnitt && alt.augen == neu.augen &&
                  alt.generation == neu.generation && alt.farbe == neu.farbe;
    for (int k = 0; gleich && k < alt.augenFelder && k < augenFelderMax; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const bool da = k < neu.augenFelder;
        gleich = alt.augenSeite[i] == (da ? neu.augenSeite[i] : 0) &&
                 alt.augenKnoten[i] == (da ? neu.augenKnoten[i] : 0);
    }
    if (!gleich) {
        felder.emplace_back();
        felder.back().stelle = stelle;
        felder.back().felder.felderUebernehmen(alt);
    } else if (!bitGleich(alt.basisRichtung, neu.basisRichtung)) {
        richtungen.emplace_back(stelle, alt.basisRichtung);
    }
    // This branch's own subtrees first, so that the places stay in preorder.
    std::array<const zweig*, augenFelderMax> kopiert{};
    for (int k = 0; k < augenFelderMax; ++k) {
        const auto i = static_cast<std::size_t>(k);
        kopiert[i] = k < alt.augenFelder && k < neu.augenFelder ? neu.triebe[i].get() : nullptr;
        if (alt.triebe[i] && !kopiert[i]) {
            stellen.emplace_back(stelle, k);
            teilZweige += static_cast<std::size_t>(alt.triebe[i]->zweigAnzahl());
            teile.push_back(std::move(alt.triebe[i]));
        } else if (!alt.triebe[i] && kopiert[i]) {
            return false;
        }
    }
    for (std::size_t i = 0; i < kopiert.size(); ++i) {
        if (!kopiert[i])
            continue;
        if (stuecke && tiefe + 1 == teilTiefe) {
            if (!anhaengen(stuecke->erste[stuecke->naechstes++]))
                return false;
        } else if (!vergleichen(*alt.triebe[i], *kopiert[i], tiefe + 1, stuecke)) {
            return false;
        }
    }
    return true;
}

// A subtree compared on its own, its places counted from its root: they follow here.
bool sicherungsWandel::anhaengen(sicherungsWandel& stueck)
{
    if (!stueck.stimmt)
        return false;
    const auto versatz = static_cast<std::uint32_t>(zweige);
    for (auto& [stelle, richtung] : stueck.richtungen)
        richtungen.emplace_back(stelle + versatz, richtung);
    for (feldSatz& satz : stueck.felder) {
        felder.emplace_back();
        felder.back().stelle = satz.stelle + versatz;
        felder.back().felder.felderUebernehmen(satz.felder);
    }
    for (std::size_t k = 0; k < stueck.stellen.size(); ++k) {
        stellen.emplace_back(stueck.stellen[k].first + versatz, stueck.stellen[k].second);
        teile.push_back(std::move(stueck.teile[k]));
    }
    zweige += stueck.zweige;
    teilZweige += stueck.teilZweige;
    stueck = sicherungsWandel{};
    return true;
}

namespace {

// The pairs of subtrees teilTiefe below the roots that the copy will have, in preorder.
void paareSammeln(zweig& alt, const zweig& neu, int tiefe,
                  std::vector<std::pair<zweig*, const zweig*>>& paare)
{
    for (int k = 0; k < augenFelderMax; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const zweig* kopiert =
            k < alt.augenFelder && k < neu.augenFelder ? neu.triebe[i].get() : nullptr;
        if (!alt.triebe[i] || !kopiert)
            continue;
        if (tiefe + 1 == sicherungsWandel::teilTiefe)
            paare.emplace_back(alt.triebe[i].get(), kopiert);
        else
            paareSammeln(*alt.triebe[i], *kopiert, tiefe + 1, paare);
    }
}

} // namespace

bool sicherungsWandel::gleichzeitigVergleichen(zweig& alt, const zweig& neu)
{
    std::vector<std::pair<zweig*, const zweig*>> paare;
    paareSammeln(alt, neu, 0, paare);
    if (paare.size() < teileMindestens)
        return vergleichen(alt, neu, 0, nullptr);
    stueckListe stuecke;
    stuecke.erste.resize(paare.size());
    std::atomic<std::size_t> naechste{0};
    // Each thread reads its own subtrees of both trees and moves shoots within its own.
    gleichzeitig(
        static_cast<int>(std::min<std::size_t>(fadenZahl(), paare.size() / teileJeFaden + 1)), [&] {
            for (std::size_t k; (k = naechste++) < paare.size();) {
                sicherungsWandel& stueck = stuecke.erste[k];
                stueck.stimmt = stueck.vergleichen(*paare[k].first, *paare[k].second, 0, nullptr);
            }
        });
    return vergleichen(alt, neu, 0, &stuecke);
}

bool sicherungsWandel::aufnehmen(std::unique_ptr<zweig> alt, const zweig& stock)
{
    zweige = 0;
    teilZweige = 0;
    bool gut = false;
    try {
        gut = alt && gleichzeitigVergleichen(*alt, stock);
    } catch (const std::bad_alloc&) {
        gut = false;
    }
    if (!gut) {
        *this = sicherungsWandel{};
        return false;
    }
    richtungen.shrink_to_fit();
    felder.shrink_to_fit();
    // Room for the branches found, taken now: undo and redo must not fail half-way.
    try {
        orte.reserve(richtungen.size() + felder.size() + stellen.size());
    } catch (const std::bad_alloc&) {
        *this = sicherungsWandel{};
        return false;
    }
    return true;
}

struct sicherungsWandel::lauf {
    sicherungsWandel& w;
    const bool zurueck;
    std::vector<zweig*>* orte; // where the branches found are noted, if anywhere
    std::uint32_t zaehler = 0;
    std::size_t r = 0, f = 0, s = 0;

    bool fertig() const
    {
        return r == w.richtungen.size() && f == w.felder.size() && s == w.stellen.size();
    }

    // The branches in the newer copy's preorder; true once nothing is left to do below.
    void gehen(zweig& z)
    {
        const std::uint32_t stelle = zaehler++;
        const std::size_t von = s;
        while (s < w.stellen.size() && w.stellen[s].first == stelle)
            ++s;
        const std::size_t bis = s;
        // The older copy's own subtrees are no part of the newer's order: off before the walk
        // goes below, on after it.
        if (!zurueck)
            for (std::size_t k = von; k < bis; ++k)
                w.teile[k] = std::move(z.triebe[static_cast<std::size_t>(w.stellen[k].second)]);
        const bool richtung = r < w.richtungen.size() && w.richtungen[r].first == stelle;
        if (richtung)
            std::swap(z.basisRichtung, w.richtungen[r++].second);
        const bool feld = f < w.felder.size() && w.felder[f].stelle == stelle;
        if (feld)
            felderTauschen(z, w.felder[f++].felder);
        if (orte && (richtung || feld || von < bis))
            orte->push_back(&z);
        for (std::unique_ptr<zweig>& trieb : z.triebe) {
            if (fertig())
                break;
            if (trieb)
                gehen(*trieb);
        }
        if (zurueck)
            for (std::size_t k = von; k < bis; ++k)
                z.triebe[static_cast<std::size_t>(w.stellen[k].second)] = std::move(w.teile[k]);
    }
};

void sicherungsWandel::anwenden(zweig& sicherung, bool zurueck, std::uint64_t stand)
{
    if (orteWurzel != &sicherung || orteStand != stand) {
        orte.clear();
        lauf l{*this, zurueck, &orte};
        if (!l.fertig())
            l.gehen(sicherung);
        orteWurzel = &sicherung;
        orteStand = stand;
        return;
    }
    // The same records on the branches found before, in the walk's order.
    std::size_t r = 0, f = 0, s = 0;
    for (std::size_t k = 0; k < orte.size(); ++k) {
        zweig& z = *orte[k];
        const std::uint32_t stelle =
            std::min({r < richtungen.size() ? richtungen[r].first : UINT32_MAX,
                      f < felder.size() ? felder[f].stelle : UINT32_MAX,
                      s < stellen.size() ? stellen[s].first : UINT32_MAX});
        for (; s < stellen.size() && stellen[s].first == stelle; ++s) {
            std::unique_ptr<zweig>& trieb = z.triebe[static_cast<std::size_t>(stellen[s].second)];
            if (zurueck)
                trieb = std::move(teile[s]);
            else
                teile[s] = std::move(trieb);
        }
        if (r < richtungen.size() && richtungen[r].first == stelle)
            std::swap(z.basisRichtung, richtungen[r++].second);
        if (f < felder.size() && felder[f].stelle == stelle)
            felderTauschen(z, felder[f++].felder);
    }
}

std::size_t sicherungsWandel::umfang(bool neuere) const
{
    return sizeof(*this) + richtungen.capacity() * sizeof(richtungen[0]) +
           felder.capacity() * sizeof(feldSatz) + stellen.capacity() * sizeof(stellen[0]) +
           teile.capacity() * sizeof(teile[0]) + orte.capacity() * sizeof(orte[0]) +
           (neuere ? teilZweige * sizeof(zweig) : 0);
}

} // namespace taille
