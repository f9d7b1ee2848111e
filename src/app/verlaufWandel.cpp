#include "app/verlaufWandel.h"

#include <array>
#include <bit>
#include <new>

namespace taille {

namespace {

bool bitGleich(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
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
bool sicherungsWandel::vergleichen(zweig& alt, const zweig& neu)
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
    for (std::size_t i = 0; i < kopiert.size(); ++i)
        if (kopiert[i] && !vergleichen(*alt.triebe[i], *kopiert[i]))
            return false;
    return true;
}

bool sicherungsWandel::aufnehmen(std::unique_ptr<zweig> alt, const zweig& stock)
{
    zweige = 0;
    teilZweige = 0;
    bool gut = false;
    try {
        gut = alt && vergleichen(*alt, stock);
    } catch (const std::bad_alloc&) {
        gut = false;
    }
    if (!gut) {
        *this = sicherungsWandel{};
        return false;
    }
    richtungen.shrink_to_fit();
    felder.shrink_to_fit();
    return true;
}

struct sicherungsWandel::lauf {
    sicherungsWandel& w;
    const bool zurueck;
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
        if (r < w.richtungen.size() && w.richtungen[r].first == stelle)
            std::swap(z.basisRichtung, w.richtungen[r++].second);
        if (f < w.felder.size() && w.felder[f].stelle == stelle)
            felderTauschen(z, w.felder[f++].felder);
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

void sicherungsWandel::anwenden(zweig& sicherung, bool zurueck)
{
    lauf l{*this, zurueck};
    if (!l.fertig())
        l.gehen(sicherung);
}

std::size_t sicherungsWandel::umfang(bool neuere) const
{
    return sizeof(*this) + richtungen.capacity() * sizeof(richtungen[0]) +
           felder.capacity() * sizeof(feldSatz) + stellen.capacity() * sizeof(stellen[0]) +
           teile.capacity() * sizeof(teile[0]) + (neuere ? teilZweige * sizeof(zweig) : 0);
}

} // namespace taille
