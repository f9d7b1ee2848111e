#include "app/verlauf.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "app/bedienung.h"
#include "app/befehlAnwenden.h"
#include "app/befehlsTafel.h"
#include "app/verlaufPacken.h"
#include "draw/faeden.h"
#include "draw/leinwand.h"
#include "model/legen.h"

namespace taille {

namespace {

const char* const meldungVerlaufSpeicher =
    "M\xC3\xA9moire insuffisante pour retrouver cette \xC3\xA9tape de l'historique.";

// Commands after which the trees are what they were: the view, hover, a save into satz.
bool baumtreu(befehlArt art)
{
    return befehlsInfo(art).nurAnsicht || art == befehlArt::bewegen ||
           art == befehlArt::speichernOhneDatei;
}

std::size_t baumUmfang(const zweig* z)
{
    return z ? static_cast<std::size_t>(z->zweigAnzahl()) * sizeof(zweig) : 0;
}

// A subtree to lay out from its base.
struct legeStelle {
    zweig* z;
    lage basis;
};

// Subtrees this many branches below a moved shoot are laid out on several threads, as the
// picture splits its walk; each branch's places follow from its base alone, so the bits are
// those of one walk.
constexpr int legeTiefe = 3;
// Fewer subtrees than this are not worth the threads.
constexpr std::size_t legeTeileMindestens = 32;

// Lays out z and the branches less than tiefe below it as zweigLegen does, and notes the
// subtrees below those.
void obenLegen(zweig& z, lage l, int tiefe, std::vector<legeStelle>& stellen)
{
    z.knotenLegen(l.richtung, l.x, l.y);
    z.basisRichtung = l.richtung;
    triebeAmAst(z, [&](int i, int j) {
        if (!z.triebe[i])
            return;
        const lage unten{l.richtung + z.knotenWinkel[j] + pi, z.knotenX[j], z.knotenY[j]};
        if (tiefe + 1 < legeTiefe)
            obenLegen(*z.triebe[i], unten, tiefe + 1, stellen);
        else
            stellen.push_back({z.triebe[i].get(), unten});
    });
}

void gleichzeitigLegen(std::span<const legeStelle> wurzeln)
{
    std::vector<legeStelle> stellen;
    try {
        for (const legeStelle& w : wurzeln)
            obenLegen(*w.z, w.basis, 0, stellen);
    } catch (const std::bad_alloc&) {
        // Laid out again in one walk: the places are the same.
        for (const legeStelle& w : wurzeln)
            zweigLegen(*w.z, w.basis.richtung, w.basis.x, w.basis.y);
        return;
    }
    const auto legen = [](const legeStelle& s) {
        zweigLegen(*s.z, s.basis.richtung, s.basis.x, s.basis.y);
    };
    if (stellen.size() < legeTeileMindestens) {
        for (const legeStelle& s : stellen)
            legen(s);
        return;
    }
    std::atomic<std::size_t> naechste{0};
    try {
        gleichzeitig(static_cast<int>(std::min<std::size_t>(fadenZahl(), stellen.size() / 4 + 1)),
                     [&] {
                         for (std::size_t k; (k = naechste++) < stellen.size();)
                             legen(stellen[k]);
                     });
    } catch (const std::bad_alloc&) {
        // Whatever was laid out already is laid out again to the same places.
        for (const legeStelle& s : stellen)
            legen(s);
    }
}

// The shoots of z's first bis buds laid out again from z's own places, as the picture walk
// lays them out; a shoot whose node lies as it lay in frueher, where it was laid out from,
// lies where it lay.
void triebeLegen(zweig& z, int bis, const zweig& frueher)
{
    // No memory taken here: undo and redo must not fail half-way.
    std::array<legeStelle, augenFelderMax> bewegt{};
    std::size_t n = 0;
    triebeAmAst(z, [&](int i, int j) {
        if (i >= bis || !z.triebe[i])
            return;
        if (z.basisRichtung == frueher.basisRichtung &&
            z.knotenWinkel[j] == frueher.knotenWinkel[j] && z.knotenX[j] == frueher.knotenX[j] &&
            z.knotenY[j] == frueher.knotenY[j])
            return;
        bewegt[n++] = {z.triebe[i].get(),
                       {z.basisRichtung + z.knotenWinkel[j] + pi, z.knotenX[j], z.knotenY[j]}};
    });
    gleichzeitigLegen(std::span<const legeStelle>(bewegt.data(), n));
}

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

verlauf::eintrag verlauf::eintragVorbereiten(std::string text, bool schnitt, bool austrieb,
                                             bool biegen)
{
    eintrag neu;
    neu.text = std::move(text);
    // Undone and then left for another action: the commands from the state before the
    // undone one go on from there, so its replay is kept and continued.
    const bool nachRueck = durchZurueck && pos < static_cast<int>(eintraege.size());
    if (nachRueck)
        neu.vorspann = eintraege[pos].vorspann;
    bool nurSicht = true;
    neu.vorspannBaumtreu = offenBaumtreu && (!nachRueck || eintraege[pos].vorspannBaumtreu);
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
    if (nurSicht && basis && !basis->geparkt) {
        neu.vorher = basis;
    } else if (austrieb) {
        // Before the step that multiplies the vine: the one copy of the growth kept, small
        // against the vine that follows.
        for (eintrag& e : eintraege)
            if (e.vorAustrieb) {
                e.vorher.reset();
                e.vorAustrieb = false;
            }
        begrenzen(umfangJetzt());
        neu.vorher = sichern();
        neu.vorAustrieb = neu.vorher != nullptr;
    }
    // Otherwise it is replayed from the nearest copy before it when needed.
    if (schnitt || biegen) {
        neu.schnitt = std::make_unique<schnittSpur>();
        neu.schnitt->biegen = biegen;
        neu.vorherKlein = zustandsTeile::klein(zustand);
        // Right after another cut kept here, the undo copy is that cut's copy: it can be made
        // again, so it goes as it always went.
        const eintrag* v = pos > 0 ? &eintraege[static_cast<std::size_t>(pos - 1)] : nullptr;
        const int nachV = 2 * pos;
        if (schnitt && v && v->schnitt && !v->schnitt->biegen && v->schnitt->nachherLebt &&
            v->schnitt->generation == generation && neu.vorspannBaumtreu &&
            (lebend == nachV || (durchZurueck && lebend == nachV + 1))) {
            neu.schnitt->sicherungAusVorigem = true;
            neu.schnitt->rest.sicherungAufheben = false;
            // What the old copy has beyond the new one is kept as the press lets it go.
            schnittSpur* spur = neu.schnitt.get();
            spur->rest.sicherungLassen = [this, spur](std::unique_ptr<zweig> alt) {
                try {
                    auto wandel = std::make_unique<sicherungsWandel>();
                    if (wandel->aufnehmen(std::move(alt), *zustand.rebe.stock))
                        spur->wandel = std::move(wandel);
                } catch (const std::bad_alloc&) {
                    // Made again from the cut before, when it is wanted.
                }
            };
        }
    }
    neu.aktion.ansicht = zustandsTeile::ansicht(zustand);
    return neu;
}

void verlauf::spurFertig(eintrag& e)
{
    if (!e.schnitt)
        return;
    schnittSpur& spur = *e.schnitt;
    schnittRest& rest = spur.rest;
    rest.sicherungLassen = nullptr;
    // The new undo copy must be the one the old copy's difference was taken against.
    if (spur.wandel &&
        !(rest.ast && zustand.rebe.sicherung &&
          spur.wandel->bildZweige() == static_cast<std::uint64_t>(rest.kopierteZweige)))
        spur.wandel.reset();
    if (spur.wandel)
        spur.sicherungAusVorigem = false;
    if (spur.biegen && rest.ast) {
        // What the drag leaves is noted when it ends.
        spur.generation = generation;
        spur.umfang = spur.umfangVorher = sizeof(schnittSpur);
        return;
    }
    if (!rest.ast || !(rest.sicherungBehalten || spur.sicherungAusVorigem || spur.wandel)) {
        e.schnitt.reset();
        return;
    }
    spur.astNachher.felderUebernehmen(*rest.ast);
    spur.generation = generation;
    spur.umfang = sizeof(schnittSpur) + baumUmfang(rest.alteSicherung.get());
    for (const std::unique_ptr<zweig>& trieb : rest.triebe)
        spur.umfang += baumUmfang(trieb.get());
    // Taken back, it holds the cut's undo copy instead, or only the difference of the two.
    spur.umfangVorher =
        sizeof(schnittSpur) + static_cast<std::size_t>(rest.kopierteZweige) * sizeof(zweig);
    if (spur.wandel) {
        spur.umfang += spur.wandel->umfang(true);
        spur.umfangVorher = sizeof(schnittSpur) + spur.wandel->umfang(false);
    }
}

void verlauf::festMachen()
{
    eintraege.back().fest = true;
    eintraege.back().schnitt.reset();
    baumNeu();
}

void verlauf::baumNeu()
{
    ++generation;
    ++sicherungStand;
    lebend = -1;
    for (eintrag& e : eintraege)
        e.schnitt.reset();
}

void verlauf::parkenFrei()
{
    for (int i = 1; i <= 2 * static_cast<int>(eintraege.size()); ++i) {
        std::shared_ptr<const rebeStand>& s = gespeichert(i);
        if (s && s->geparkt)
            s.reset();
    }
}

void verlauf::parken()
{
    if (lebend < 1 || !seitherNurAnsicht || lebend > 2 * static_cast<int>(eintraege.size()) ||
        gespeichert(lebend))
        return;
    try {
        auto geparkt = std::make_shared<rebeStand>(zustandsTeile::rebeHeraus(zustand));
        geparkt->geparkt = true;
        gespeichert(lebend) = std::move(geparkt);
    } catch (const std::bad_alloc&) {
        // Replayed when needed.
    }
}

// Taking back cut i is possible on the window's trees when they are those right after it.
bool verlauf::schnittZurueckGeht(int i) const
{
    const eintrag& e = eintraege[i];
    if (!e.schnitt || !e.schnitt->nachherLebt || e.schnitt->generation != generation || e.fest)
        return false;
    // The cut before, which made the old undo copy again, is still on the trees.
    if (e.schnitt->sicherungAusVorigem) {
        const eintrag* v = i > 0 ? &eintraege[i - 1] : nullptr;
        if (!v || !v->schnitt || !v->schnitt->nachherLebt || v->schnitt->generation != generation ||
            !e.vorspannBaumtreu)
            return false;
    }
    return lebend == 2 * i + 2 ||
           (lebend == 2 * i + 3 && i + 1 < static_cast<int>(eintraege.size()) &&
            eintraege[i + 1].vorspannBaumtreu);
}

bool verlauf::schnittVorGeht(int i) const
{
    const eintrag& e = eintraege[i];
    if (!e.schnitt || e.schnitt->nachherLebt || e.schnitt->generation != generation || e.fest)
        return false;
    return lebend == 2 * i + 1 || (lebend == 2 * i && e.vorspannBaumtreu);
}

void verlauf::baumVorSchnitt(schnittSpur& spur, bool wieGedrueckt)
{
    schnittRest& rest = spur.rest;
    zweig& z = *rest.ast;
    for (std::size_t j = 0; j < rest.triebe.size(); ++j)
        if (rest.triebe[j])
            z.triebe[j] = std::move(rest.triebe[j]);
    z.felderUebernehmen(rest.astVorher);
    rest.altAktiv->farbe = wieGedrueckt ? rest.neuFarbe : rest.altFarbe;
    // The shoots put back lie where they lay; those that stayed follow the longer branch.
    triebeLegen(z, spur.astNachher.augen, spur.astNachher);
}

void verlauf::baumNachSchnitt(schnittSpur& spur)
{
    schnittRest& rest = spur.rest;
    rest.altAktiv->farbe = rest.neuFarbe;
    zweig& z = *rest.ast;
    const int bleibend = spur.astNachher.augen;
    for (int j = bleibend; j < z.augenFelder; ++j)
        rest.triebe[static_cast<std::size_t>(j)] = std::move(z.triebe[static_cast<std::size_t>(j)]);
    z.felderUebernehmen(spur.astNachher);
    triebeLegen(z, bleibend, rest.astVorher);
}

void verlauf::baumVorBiegen(schnittSpur& spur)
{
    schnittRest& rest = spur.rest;
    zweig& z = *rest.ast;
    z.felderUebernehmen(rest.astVorher);
    rest.altAktiv->farbe = rest.altFarbe;
    triebeLegen(z, augenFelderMax, spur.astNachher);
}

void verlauf::baumNachBiegen(schnittSpur& spur)
{
    schnittRest& rest = spur.rest;
    zweig& z = *rest.ast;
    rest.altAktiv->farbe = rest.neuFarbe;
    z.felderUebernehmen(spur.astNachher);
    triebeLegen(z, augenFelderMax, rest.astVorher);
}

std::unique_ptr<zweig> verlauf::sicherungNachbauen(int i)
{
    schnittSpur& spur = *eintraege[static_cast<std::size_t>(i)].schnitt;
    // The vine as that press copied it, copied with the numbers it drew.
    baumVorSchnitt(spur, true);
    zufall folge = eintraege[static_cast<std::size_t>(i)].vorherKlein.zufallsFolge;
    std::unique_ptr<zweig> kopie;
    try {
        zustand.rebe.stock->kopieren(folge, kopie);
    } catch (const std::bad_alloc&) {
        kopie.reset();
    }
    baumNachSchnitt(spur);
    return kopie;
}

bool verlauf::schnittZurueck(int i)
{
    eintrag& e = eintraege[static_cast<std::size_t>(i)];
    schnittSpur& spur = *e.schnitt;
    if (spur.biegen) {
        baumVorBiegen(spur);
        zustandsTeile::kleinSetzen(zustand, e.vorherKlein);
        spur.nachherLebt = false;
        return true;
    }
    baumVorSchnitt(spur, false);
    if (!spur.wandel)
        ++sicherungStand;
    if (spur.wandel) {
        // The cut's own undo copy is on the trees right after it.
        if (zustand.rebe.sicherung)
            spur.wandel->anwenden(*zustand.rebe.sicherung, true, sicherungStand);
        zustandsTeile::kleinSetzen(zustand, e.vorherKlein);
        spur.nachherLebt = false;
        return true;
    }
    std::unique_ptr<zweig> alte;
    if (spur.sicherungAusVorigem) {
        alte = sicherungNachbauen(i - 1);
        if (!alte) {
            baumNachSchnitt(spur);
            return false;
        }
    } else {
        alte = std::move(spur.rest.alteSicherung);
    }
    spur.sicherungNachher = std::move(zustand.rebe.sicherung);
    zustand.rebe.sicherung = std::move(alte);
    zustandsTeile::kleinSetzen(zustand, e.vorherKlein);
    spur.nachherLebt = false;
    return true;
}

void verlauf::schnittVor(int i)
{
    eintrag& e = eintraege[static_cast<std::size_t>(i)];
    schnittSpur& spur = *e.schnitt;
    if (spur.biegen) {
        baumNachBiegen(spur);
        zustandsTeile::kleinSetzen(zustand, e.nachherKlein);
        spur.nachherLebt = true;
        return;
    }
    baumNachSchnitt(spur);
    if (!spur.wandel)
        ++sicherungStand;
    // An old undo copy made again goes as the press let it go.
    if (spur.wandel && zustand.rebe.sicherung)
        spur.wandel->anwenden(*zustand.rebe.sicherung, false, sicherungStand);
    else if (spur.sicherungAusVorigem)
        zustand.rebe.sicherung.reset();
    else
        spur.rest.alteSicherung = std::move(zustand.rebe.sicherung);
    if (!spur.wandel)
        zustand.rebe.sicherung = std::move(spur.sicherungNachher);
    zustandsTeile::kleinSetzen(zustand, e.nachherKlein);
    spur.nachherLebt = true;
}

void verlauf::eintragAnfuegen(eintrag e, bool ziehen)
{
    // What undo had left to redo goes, the files opened there and their years with it.
    dateiMarken.erase(dateiMarken.upper_bound(stelle()), dateiMarken.end());
    jahresMarken.erase(jahresMarken.upper_bound(stelle()), jahresMarken.end());
    eintraege.resize(pos);
    // The states left by undo and redo are given up for the new way.
    parkenFrei();
    ++sicherungStand;
    const bool schnitt = e.schnitt != nullptr;
    eintraege.push_back(std::move(e));
    spurFertig(eintraege.back());
    // A cut kept here leaves the trees what the history knows them as; anything else does not.
    if (!schnitt || !eintraege.back().schnitt)
        baumNeu();
    lebend = -1;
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

void verlauf::notieren(const befehl& b, bool baumGleich)
{
    if (verlaufAus)
        return;
    if (offeneAktion) {
        eintraege.back().aktion.befehle.push_back(b);
        return;
    }
    offen.back().befehle.push_back(b);
    seitherNurAnsicht = seitherNurAnsicht && befehlsInfo(b.art).nurAnsicht;
    if (!baumGleich && !baumtreu(b.art)) {
        offenBaumtreu = false;
        baumNeu();
    }
}

std::shared_ptr<const rebeStand> verlauf::sichern() const
{
    try {
        return verlaufPacken::packen(zustand.rebe, zustand.draht, zustand.werkzeug.zug,
                                     zustand.datei);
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
        // The branch chosen is coloured: the trees are no longer those of a state.
        offenBaumtreu = false;
        seitherNurAnsicht = false;
        baumNeu();
        return;
    }
    if (eintraege.back().fest) {
        // Room first, so that the copy never stands beside a history already at its bound;
        // old steps may go, so the entry is looked up afterwards.
        begrenzen(umfangJetzt());
        eintraege.back().nachher = sichern();
        if (!eintraege.back().nachher) {
            // Neither kept nor to be replayed: the history starts again after it.
            ++pos;
            verwerfen();
            return;
        }
    }
    eintrag& e = eintraege.back();
    if (e.schnitt)
        e.nachherKlein = zustandsTeile::klein(zustand);
    if (e.schnitt && e.schnitt->biegen)
        e.schnitt->astNachher.felderUebernehmen(*e.schnitt->rest.ast);
    pos = static_cast<int>(eintraege.size());
    offen.assign(1, abschnitt{zustandsTeile::ansicht(zustand), {}});
    ++schrittZaehler;
    lebend = 2 * pos;
    seitherNurAnsicht = true;
    offenBaumtreu = true;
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
    ++generation;
    ++sicherungStand;
    lebend = 0;
    seitherNurAnsicht = true;
    offenBaumtreu = true;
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
        zustandsTeile::rebeSetzen(lauf, verlaufPacken::auspacken(*gespeichert(von)));
        for (int u = von + 1; u <= index; ++u) {
            const eintrag& e = eintraege[(u - 1) / 2];
            const auto spielen = [&lauf](const abschnitt& a) {
                zustandsTeile::ansichtSetzen(lauf, a.ansicht);
                for (const befehl& c : a.befehle) {
                    // What went well in the session must go well here; else the replay is wrong.
                    const befehlsSpur vorher = spurVon(lauf, c);
                    // The view changes no place of the vine, which every command left laid out.
                    lauf.schonGelegt = befehlsInfo(c.art).nurAnsicht;
                    const std::string meldung = befehlAnwenden(lauf, c);
                    lauf.schonGelegt = false;
                    if (!meldung.empty() || !wieImmer(vorher, lauf))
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
    zweigeGeaendert.reset();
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
    // Cuts taken back or made again on the window's own trees, without a copy.
    bool perSchnitt = art != befehlArt::verlaufGehen;
    {
        const int gemerkt = lebend;
        if (zurueck) {
            for (int i = pos - 1; perSchnitt && i >= ziel; --i) {
                perSchnitt = schnittZurueckGeht(i);
                lebend = 2 * i + 1;
            }
        } else {
            for (int i = pos; perSchnitt && i < ziel; ++i) {
                perSchnitt = schnittVorGeht(i);
                lebend = 2 * i + 2;
            }
        }
        lebend = gemerkt;
    }
    // What the cuts took off, counted where it lies: the vine needs no walk for its count.
    const auto abgeschnitten = [this](int i) {
        long long zweige = 0;
        for (const std::unique_ptr<zweig>& t :
             eintraege[static_cast<std::size_t>(i)].schnitt->rest.triebe)
            zweige += t ? t->zweigAnzahl() : 0;
        return zweige;
    };
    long long dazu = 0;
    // The picture only reads the places, so the shoots that moved are laid out here.
    if (perSchnitt && zurueck) {
        for (int i = pos - 1; perSchnitt && i >= ziel; --i) {
            dazu += abgeschnitten(i);
            if (!schnittZurueck(i)) {
                // No room for an old undo copy: back to where it started, then by copies.
                for (int k = i + 1; k < pos; ++k)
                    schnittVor(k);
                perSchnitt = false;
            }
        }
    } else if (perSchnitt) {
        for (int i = pos; i < ziel; ++i) {
            schnittVor(i);
            dazu -= abgeschnitten(i);
        }
    }
    if (perSchnitt)
        zweigeGeaendert = dazu;
    if (!perSchnitt) {
        std::shared_ptr<const rebeStand> stand;
        if (gespeichert(index) && gespeichert(index)->geparkt)
            stand = std::move(gespeichert(index));
        else
            stand = standBei(index);
        if (!stand) {
            meldung = meldungVerlaufSpeicher;
            return false;
        }
        std::optional<rebeStand> gebaut;
        try {
            if (stand->gepackt) {
                gebaut.emplace(verlaufPacken::auspacken(*stand));
            } else if (stand.use_count() == 1) {
                // Built by replay for this step alone, or parked: the vine without a copy.
                gebaut.emplace(std::move(const_cast<rebeStand&>(*stand)));
                stand.reset();
            } else {
                gebaut.emplace(*stand);
            }
        } catch (const std::bad_alloc&) {
            meldung = meldungVerlaufSpeicher;
            return false;
        }
        // The trees left are kept as the state they were, for the way back.
        parken();
        zustandsTeile::rebeSetzen(zustand, std::move(*gebaut));
        baumNeu();
    }
    lebend = index;
    seitherNurAnsicht = true;
    offenBaumtreu = true;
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
    offenBaumtreu = true;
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
        if (e.schnitt)
            summe += e.schnitt->nachherLebt ? e.schnitt->umfang : e.schnitt->umfangVorher;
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
    if (belegt() + platz <= grenze)
        return;
    // What the window's way back and forth keeps goes first: it is all to be replayed.
    parkenFrei();
    for (std::size_t i = 0; i < eintraege.size() && belegt() + platz > grenze; ++i)
        eintraege[i].schnitt.reset();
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
        std::shared_ptr<const rebeStand> neu;
        try {
            if (std::shared_ptr<const rebeStand> gebaut = standBei(2))
                neu = gebaut->gepackt ? gebaut : verlaufPacken::packen(*gebaut);
        } catch (const std::bad_alloc&) {
        }
        if (!neu)
            break;
        anfang = std::move(neu);
        eintraege.erase(eintraege.begin());
        --pos;
        lebend = lebend >= 2 ? lebend - 2 : -1;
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
