#include "app/sitzung.h"

#include "app/bedienung.h"
#include "model/speicherGrenze.h"
#include "model/zweigSpeicher.h"

#include <algorithm>
#include <new>
#include <optional>

namespace taille {

namespace {

// Paint-box columns left of this hold the wire handles.
constexpr int drahtLeiste = 20;

const char* const meldungVerlaufVoll =
    "M\xC3\xA9moire insuffisante pour l'historique : il recommence \xC3\xA0 cette \xC3\xA9tape.";

const char* const meldungVerlaufSpeicher =
    "M\xC3\xA9moire insuffisante pour retrouver cette \xC3\xA9tape de l'historique.";

const char* saisonName(int monat)
{
    if (monat >= 2 && monat <= 4)
        return "hiver";
    if (monat >= 5 && monat <= 7)
        return "printemps";
    if (monat >= 8 && monat <= 10)
        return "\xC3\xA9t\xC3\xA9";
    return "automne";
}

// Commands that change nothing a later step reads but the picture, which is laid out again.
bool nurAnsicht(befehlArt art)
{
    switch (art) {
    case befehlArt::hoch:
    case befehlArt::runter:
    case befehlArt::links:
    case befehlArt::rechts:
    case befehlArt::gross:
    case befehlArt::klein:
    case befehlArt::groesseOhneMalen:
    case befehlArt::malen:
    case befehlArt::einpassen:
        return true;
    default:
        return false;
    }
}

std::string dateiName(const std::string& pfad)
{
    const std::size_t schnitt = pfad.find_last_of('/');
    return schnitt == std::string::npos ? pfad : pfad.substr(schnitt + 1);
}

// What tells afterwards whether a command did all it does when memory is plenty.
struct spur {
    std::uint64_t fehlschlaege = 0;
    std::uint64_t gezogen = 0;
    bool kopieErwartet = false;
};

spur spurVon(const fensterZustand& z, const befehl& b)
{
    return spur{zweigSpeicherStand::jetzt().fehlschlaege, z.rebe.zufallsFolge.gezogen,
                b.art == befehlArt::rueck && z.rebe.sicherung != nullptr};
}

bool wieImmer(const spur& vorher, const fensterZustand& z)
{
    if (zweigSpeicherStand::jetzt().fehlschlaege != vorher.fehlschlaege)
        return false;
    // "  retour  " without room for its copy takes the undo copy itself, and draws nothing.
    return !vorher.kopieErwartet || z.rebe.zufallsFolge.gezogen != vorher.gezogen;
}

} // namespace

sitzung::sitzung(fensterZustand& z) : grenze(z.speicherGrenze / 4), zustand(z)
{
}

std::string sitzung::anwenden(fensterZustand& z, const befehl& b)
{
    switch (b.art) {
    case befehlArt::wachsen:
        return z.wachsenClick();
    case befehlArt::schneiden:
        z.schneidenClick();
        break;
    case befehlArt::biegen:
        z.biegenClick();
        break;
    case befehlArt::druecken:
        return z.paintBox1MouseDown(b.a, b.b);
    case befehlArt::bewegen:
        z.paintBox1MouseMove(b.a, b.b);
        break;
    case befehlArt::loslassen:
        z.paintBox1MouseUp(b.a, b.b);
        break;
    case befehlArt::rueck:
        // The button is disabled while there is nothing to take back.
        if (z.rueckAktiv())
            z.rueckClick();
        break;
    case befehlArt::neu:
        z.neuClick();
        break;
    case befehlArt::hoch:
        z.hochClick();
        break;
    case befehlArt::runter:
        z.runterClick();
        break;
    case befehlArt::links:
        z.linksClick();
        break;
    case befehlArt::rechts:
        z.rechtsClick();
        break;
    case befehlArt::gross:
        z.grossClick();
        break;
    case befehlArt::klein:
        z.kleinClick();
        break;
    case befehlArt::groesse:
        z.formResize(b.a, b.b);
        z.paintBox1Paint();
        break;
    case befehlArt::groesseOhneMalen:
        z.formResize(b.a, b.b);
        break;
    case befehlArt::malen:
        z.paintBox1Paint();
        break;
    case befehlArt::einpassen:
        ansichtEinpassen(z);
        break;
    case befehlArt::speichern:
        return z.speichern(b.datei);
    case befehlArt::speichernOhneDatei:
        return z.speichernOhneDatei();
    case befehlArt::laden:
        return z.laden(b.datei);
    case befehlArt::ladenAusText:
        return z.ladenAusDaten(b.datei, b.daten ? *b.daten : std::string());
    case befehlArt::start:
        zustandsTeile::neustart(z, b.a, b.b);
        break;
    case befehlArt::schnitteAnwenden:
        return planAnwenden(z, b.datei);
    case befehlArt::regelSetzen:
    case befehlArt::vorschlagDatei:
    case befehlArt::vorschlagAnwenden:
    case befehlArt::png:
    case befehlArt::ppm:
    case befehlArt::protokoll:
    case befehlArt::vorschauPng:
    case befehlArt::vorschauProtokoll:
    case befehlArt::bericht:
    case befehlArt::erziehungWahl:
    case befehlArt::horizontWahl:
    case befehlArt::datenTeil:
    case befehlArt::verlaufZurueck:
    case befehlArt::verlaufVor:
    case befehlArt::verlaufGehen:
    case befehlArt::lektionSpeichern:
        break;
    }
    return {};
}

bool sitzung::beginntAktion(const befehl& b) const
{
    switch (b.art) {
    case befehlArt::wachsen:
    case befehlArt::neu:
    case befehlArt::ladenAusText:
    case befehlArt::schnitteAnwenden:
        return true;
    case befehlArt::rueck:
        return zustand.rueckAktiv();
    case befehlArt::druecken:
        return modus() == 2 || modus() == 3 || (modus() == 1 && gedrueckt() == 0);
    default:
        return false;
    }
}

std::string sitzung::aktionText(const befehl& b) const
{
    std::string was;
    switch (b.art) {
    case befehlArt::druecken:
        if (modus() == 2)
            was = "taille";
        else if (modus() == 1)
            was = b.a < drahtLeiste ? "fil de fer" : "courbure";
        else
            was = "pousse";
        break;
    case befehlArt::rueck:
        was = "retour";
        break;
    case befehlArt::neu:
        was = "nouvelle vigne";
        break;
    case befehlArt::ladenAusText:
        was = "ouverture de \xC2\xAB " + dateiName(b.datei) + " \xC2\xBB";
        break;
    case befehlArt::schnitteAnwenden:
        was = "taille propos\xC3\xA9"
              "e";
        break;
    default:
        was = "pousse";
        break;
    }
    return was + ", " + saisonName(zustand.rebe.monat) + ", ann\303\251e " +
           std::to_string(rebenJahr(zustand));
}

std::shared_ptr<const rebeStand> sitzung::sichern() const
{
    try {
        return std::make_shared<const rebeStand>(zustandsTeile::rebe(zustand));
    } catch (const std::bad_alloc&) {
        // Left out: it can be built again from an earlier copy by replay.
        return nullptr;
    }
}

void sitzung::lektionNotieren(const befehl& b)
{
    try {
        aufnahme.push_back(b);
    } catch (const std::bad_alloc&) {
        lektionLuecke = true;
        throw;
    }
}

void sitzung::notieren(const befehl& b)
{
    lektionNotieren(b);
    if (verlaufAus)
        return;
    if (offeneAktion)
        eintraege.back().aktion.befehle.push_back(b);
    else
        offen.back().befehle.push_back(b);
}

void sitzung::aktionSchliessen()
{
    offeneAktion = false;
    // Room first, so that the copy never stands beside a history already at its bound.
    begrenzen(umfangJetzt());
    eintraege.back().nachher = sichern();
    if (eintraege.back().fest && !eintraege.back().nachher) {
        // Neither kept nor to be replayed: the history starts again after it.
        ++pos;
        verlaufVerwerfen();
        return;
    }
    pos = static_cast<int>(eintraege.size());
    offen.assign(1, abschnitt{zustandsTeile::ansicht(zustand), {}});
    ++schrittZaehler;
    begrenzen(0);
}

std::string sitzung::ausfuehren(const befehl& b)
{
    if (verlaufAus)
        verlaufNeu();
    bool versucht = false;
    try {
        return ausfuehrenImVerlauf(b, versucht);
    } catch (const std::bad_alloc&) {
        // The memory ran out in the history's own records, before or after the command was
        // done: rather than keep a history that would replay wrongly, it starts afresh here.
        std::string meldung;
        if (!versucht) {
            try {
                meldung = anwenden(zustand, b);
            } catch (const std::bad_alloc&) {
            }
        }
        // An action that failed half-way is gone with the steps before it.
        if (aktionVersucht)
            ++vergesseneSchritte;
        aktionVersucht = false;
        verlaufVerwerfen();
        return meldung.empty() ? meldungVerlaufVoll : meldung;
    }
}

void sitzung::verlaufVerwerfen() noexcept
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
    verlaufNeu();
}

void sitzung::verlaufNeu() noexcept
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

std::string sitzung::ausfuehrenImVerlauf(const befehl& b, bool& versucht)
{
    switch (b.art) {
    case befehlArt::png:
    case befehlArt::ppm:
    case befehlArt::protokoll:
    case befehlArt::lektionSpeichern:
    case befehlArt::vorschauPng:
    case befehlArt::vorschauProtokoll:
    case befehlArt::bericht:
    case befehlArt::erziehungWahl:
    case befehlArt::horizontWahl:
    case befehlArt::datenTeil:
    case befehlArt::vorschlagDatei:
    case befehlArt::vorschlagAnwenden:
        // They read the vine or set what the driver reports; the vine stays as it is.
        return {};
    case befehlArt::regelSetzen:
        // The figures of the check change no vine, but a lesson replays them.
        lektionNotieren(b);
        return {};
    case befehlArt::start:
        versucht = true;
        zustandsTeile::neustart(zustand, b.a, b.b);
        eintraege.clear();
        pos = 0;
        offeneAktion = false;
        durchZurueck = false;
        vergesseneSchritte = 0;
        anfang.reset();
        offen.clear();
        verlaufAus = true;
        verlaufNeu();
        lektionLuecke = false;
        aufnahme.assign(1, b);
        return {};
    case befehlArt::verlaufZurueck:
    case befehlArt::verlaufVor:
    case befehlArt::verlaufGehen:
        return gehen(b.art, b.a);
    case befehlArt::groesse: {
        befehl groesse = b;
        groesse.art = befehlArt::groesseOhneMalen;
        ausfuehrenImVerlauf(groesse, versucht);
        versucht = false;
        return ausfuehrenImVerlauf(befehlMit(befehlArt::malen), versucht);
    }
    case befehlArt::laden: {
        // The lesson keeps the bytes, so that it replays without the file.
        auto daten = std::make_shared<std::string>();
        if (std::string fehler =
                kavDateiHolen(b.datei, *daten, zweigPlaetze(zustand.speicherGrenze));
            !fehler.empty())
            return fehler;
        befehl offnen{befehlArt::ladenAusText, 0, 0, b.datei, std::move(daten)};
        return ausfuehrenImVerlauf(offnen, versucht);
    }
    case befehlArt::speichern: {
        const zweigSatz vorher = zustand.datei.satz;
        versucht = true;
        std::string meldung = zustand.speichern(b.datei);
        // Replayed, a save only leaves its records in satz.
        if (zustand.datei.satz != vorher)
            notieren(befehlMit(befehlArt::speichernOhneDatei));
        return meldung;
    }
    case befehlArt::bewegen:
        // Only hover in cut mode and a drag read the pointer.
        if (!(modus() == 2 || (modus() == 1 && gedrueckt() == 1)))
            return {};
        break;
    case befehlArt::druecken:
        if (modus() == 0 || (modus() == 1 && gedrueckt() != 0))
            return {};
        break;
    case befehlArt::loslassen:
        if (modus() != 1 || gedrueckt() != 1)
            return {};
        break;
    case befehlArt::rueck:
        if (!zustand.rueckAktiv())
            return {};
        break;
    default:
        break;
    }

    const bool aktion = beginntAktion(b);
    // A drag ends with its release, or when something else starts.
    if (offeneAktion && (aktion || b.art == befehlArt::schneiden || b.art == befehlArt::biegen))
        aktionSchliessen();

    std::optional<eintrag> neu;
    if (aktion) {
        neu.emplace();
        neu->text = aktionText(b);
        // Undone and then left for another action: the commands from the state before the
        // undone one go on from there, so its replay is kept and continued.
        const bool nachRueck = durchZurueck && pos < static_cast<int>(eintraege.size());
        if (nachRueck)
            neu->vorspann = eintraege[pos].vorspann;
        bool nurSicht = true;
        for (abschnitt& a : offen) {
            for (const befehl& c : a.befehle)
                nurSicht = nurSicht && nurAnsicht(c.art);
            if (!a.befehle.empty())
                neu->vorspann.push_back(a);
        }
        std::shared_ptr<const rebeStand> basis;
        if (nachRueck)
            basis = eintraege[pos].vorher;
        else
            basis = pos == 0 ? anfang : eintraege[pos - 1].nachher;
        if (nurSicht && basis) {
            neu->vorher = basis;
        } else {
            begrenzen(umfangJetzt());
            neu->vorher = sichern();
        }
        neu->aktion.ansicht = zustandsTeile::ansicht(zustand);
    }

    // What is recorded is copied before, so that only the command itself can fail after it.
    aufnahme.reserve(aufnahme.size() + 1);
    versucht = true;
    aktionVersucht = neu.has_value();
    const spur vorher = spurVon(zustand, b);
    std::string meldung = anwenden(zustand, b);
    aktionVersucht = false;
    if (neu && b.art == befehlArt::ladenAusText && !meldung.empty())
        return meldung; // an open that failed changed nothing
    // A command that found no memory may have done less than a replay would do.
    const bool ungewiss = !meldung.empty() || !wieImmer(vorher, zustand);

    if (neu) {
        eintraege.resize(pos);
        eintraege.push_back(std::move(*neu));
        offeneAktion = true;
        durchZurueck = false;
        offeneZiehen = b.art == befehlArt::druecken && modus() == 1;
    }
    notieren(b);
    if (ungewiss && offeneAktion) {
        // Its outcome is kept as a copy that stays: no replay passes through it.
        eintraege.back().fest = true;
    } else if (ungewiss && !verlaufAus && b.art != befehlArt::speichernOhneDatei) {
        verlaufVerwerfen();
        return meldung;
    }
    if (offeneAktion && !(offeneZiehen && modus() == 1 && gedrueckt() == 1))
        aktionSchliessen();
    return meldung;
}

void sitzung::zuegeAusfuehren(const std::vector<punkt>& zuege)
{
    if (zuege.empty())
        return;
    if (!(modus() == 2 || (modus() == 1 && gedrueckt() == 1)))
        return;
    // The same state as each move in turn; a replay does them one by one.
    zustand.paintBox1MouseMoves(zuege);
    try {
        for (const punkt& p : zuege)
            notieren(befehlMit(befehlArt::bewegen, p.x, p.y));
    } catch (const std::bad_alloc&) {
        verlaufVerwerfen();
    }
}

void sitzung::gemalt()
{
    try {
        notieren(befehlMit(befehlArt::malen));
    } catch (const std::bad_alloc&) {
        verlaufVerwerfen();
    }
}

bool sitzung::kannZurueck() const
{
    return pos > 0 || offeneAktion;
}

bool sitzung::kannVor() const
{
    return !offeneAktion && pos < static_cast<int>(eintraege.size());
}

std::vector<std::string> sitzung::schrittTexte() const
{
    std::vector<std::string> texte;
    for (const eintrag& e : eintraege)
        texte.push_back(e.text);
    return texte;
}

// States by number: 0 the start, 2i + 1 before entry i, 2i + 2 after it.
std::shared_ptr<const rebeStand>& sitzung::gespeichert(int index)
{
    if (index == 0)
        return anfang;
    eintrag& e = eintraege[(index - 1) / 2];
    return index % 2 == 1 ? e.vorher : e.nachher;
}

std::shared_ptr<const rebeStand> sitzung::standBei(int index)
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
                    const spur vorher = spurVon(lauf, c);
                    if (!anwenden(lauf, c).empty() || !wieImmer(vorher, lauf))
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

std::string sitzung::gehen(befehlArt art, int n)
{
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
        return {};
    std::shared_ptr<const rebeStand> stand = standBei(index);
    if (!stand)
        return meldungVerlaufSpeicher;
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
        return meldungVerlaufSpeicher;
    }
    // The tool stays chosen, but no drag goes on across a step in the history.
    if (modus() == 1)
        zustand.werkzeug.zug.gedrueckt = 0;
    // The picture from a copy, so that the layout stays exactly what the step left; with
    // nobody to see it, the restored layout is all there is to have.
    if (!dynamic_cast<leerLeinwand*>(&zustand.aktuelleLeinwand())) {
        try {
            std::unique_ptr<fensterZustand> bild = zustand.klonen();
            bild->setzeLeinwand(&zustand.aktuelleLeinwand());
            bild->bildZeichnen();
            zustand.bildUnvollstaendig = bild->bildUnvollstaendig;
        } catch (const std::bad_alloc&) {
            zustand.bildZeichnen();
        }
    }
    // A new picture all the same, for whoever follows the pictures drawn.
    ++zustand.bilder;
    pos = ziel;
    durchZurueck = zurueck;
    ++schrittZaehler;
    try {
        offen.assign(1, abschnitt{zustandsTeile::ansicht(zustand), {}});
        lektionNotieren(befehlMit(art, n));
    } catch (const std::bad_alloc&) {
        verlaufVerwerfen();
        return meldungVerlaufVoll;
    }
    return {};
}

std::size_t sitzung::belegt() const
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

std::size_t sitzung::umfangJetzt() const
{
    const auto baum = [](const std::unique_ptr<zweig>& z) {
        return z ? static_cast<std::size_t>(z->zweigAnzahl()) * sizeof(zweig) : 0;
    };
    return sizeof(rebeStand) + baum(zustand.rebe.stock) + baum(zustand.rebe.sicherung);
}

void sitzung::begrenzen(std::size_t platz)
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

std::string sitzung::letzterSchritt() const
{
    return pos > 0 ? eintraege[pos - 1].text : std::string();
}

std::vector<lektionsSchritt> lektionsSchritte(const std::vector<befehl>& befehle,
                                              const std::function<bool(std::size_t)>& weiter)
{
    const auto halt = [&](std::size_t k) { return weiter && !weiter(k); };
    std::vector<lektionsSchritt> schritte;
    fensterZustand z;
    sitzung s(z);
    std::size_t anfang = 0;
    // The start, and what the window does before anyone acts: it paints, it takes its size.
    while (anfang < befehle.size() && (anfang == 0 || befehle[anfang].art == befehlArt::malen ||
                                       befehle[anfang].art == befehlArt::groesse ||
                                       befehle[anfang].art == befehlArt::groesseOhneMalen)) {
        if (halt(anfang))
            return {};
        s.ausfuehren(befehle[anfang]);
        ++anfang;
    }
    schritte.push_back({anfang, {}});
    for (std::size_t k = anfang; k < befehle.size(); ++k) {
        if (halt(k))
            return {};
        const std::uint64_t vorher = s.fertigeSchritte();
        const befehl& b = befehle[k];
        s.ausfuehren(b);
        if (s.fertigeSchritte() == vorher)
            continue;
        std::string text;
        switch (b.art) {
        case befehlArt::verlaufZurueck:
            text = "annuler";
            break;
        case befehlArt::verlaufVor:
            text = "r\xC3\xA9tablir";
            break;
        case befehlArt::verlaufGehen:
            text = "historique : \xC3\xA9tape " + std::to_string(b.a);
            break;
        default:
            text = s.letzterSchritt();
            break;
        }
        if ((b.art == befehlArt::verlaufZurueck || b.art == befehlArt::verlaufVor) && b.a > 1)
            text += " \xC3\x97 " + std::to_string(b.a);
        schritte.push_back({k + 1, std::move(text)});
    }
    return schritte;
}

} // namespace taille
