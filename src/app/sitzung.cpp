#include "app/sitzung.h"

#include "app/bedienung.h"
#include "app/befehlAnwenden.h"
#include "app/befehlsTafel.h"
#include "model/draht.h"
#include "model/speicherGrenze.h"
#include "model/zweigSpeicher.h"

#include <new>
#include <optional>

namespace taille {

namespace {

const char* const meldungVerlaufVoll =
    "M\xC3\xA9moire insuffisante pour l'historique : il recommence \xC3\xA0 cette \xC3\xA9tape.";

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

std::string dateiName(const std::string& pfad)
{
    const std::size_t schnitt = pfad.find_last_of('/');
    return schnitt == std::string::npos ? pfad : pfad.substr(schnitt + 1);
}

} // namespace

sitzung::sitzung(fensterZustand& z) : zustand(z), hist(z), zuletzt(merkmalJetzt())
{
}

sitzung::merkmal sitzung::merkmalJetzt() const
{
    const rebe& r = zustand.rebe;
    const ansicht& a = zustand.ansicht;
    merkmal m;
    m.monat = r.monat;
    m.gezogen = r.zufallsFolge.gezogen;
    m.stock = r.stock.get();
    m.aktiv = r.aktiv;
    if (r.aktiv) {
        m.kruemmung = r.aktiv->kruemmung;
        m.daempfung = r.aktiv->daempfung;
    }
    m.draht = zustand.draht;
    m.versatzX = a.versatzX;
    m.versatzY = a.versatzY;
    m.mitteX = a.mitteX;
    m.mitteY = a.mitteY;
    m.massstab = a.massstab;
    m.fensterBreite = a.fensterBreite;
    m.fensterHoehe = a.fensterHoehe;
    return m;
}

void sitzung::standFolgen()
{
    const merkmal m = merkmalJetzt();
    // A cut copies the vine for undo, which draws; a vine replaced is another tree.
    if (m.monat != zuletzt.monat || m.gezogen != zuletzt.gezogen || m.stock != zuletzt.stock)
        ++rev.holz;
    if (m.aktiv != zuletzt.aktiv || m.kruemmung != zuletzt.kruemmung ||
        m.daempfung != zuletzt.daempfung || m.draht != zuletzt.draht)
        ++rev.form;
    if (m.versatzX != zuletzt.versatzX || m.versatzY != zuletzt.versatzY ||
        m.mitteX != zuletzt.mitteX || m.mitteY != zuletzt.mitteY ||
        m.massstab != zuletzt.massstab || m.fensterBreite != zuletzt.fensterBreite ||
        m.fensterHoehe != zuletzt.fensterHoehe)
        ++rev.ansicht;
    zuletzt = m;
}

bool sitzung::beginntAktion(const befehl& b) const
{
    switch (befehlsInfo(b.art).aktion) {
    case aktionsArt::immer:
        return true;
    case aktionsArt::keine:
        return false;
    case aktionsArt::bedingt:
        break;
    }
    if (b.art == befehlArt::rueck)
        return zustand.rueckAktiv();
    return modus() == werkzeugModus::schneiden || modus() == werkzeugModus::wachsen ||
           (modus() == werkzeugModus::biegen && gedrueckt() == 0);
}

std::string sitzung::aktionName(const befehl& b) const
{
    switch (b.art) {
    case befehlArt::druecken:
        if (modus() == werkzeugModus::schneiden)
            return "la coupe";
        if (modus() == werkzeugModus::biegen)
            return b.a < drahtLeiste ? "le d\xC3\xA9placement du fil" : "la courbure";
        return "la pousse";
    case befehlArt::rueck:
        return "le retour";
    case befehlArt::neu:
        return "la nouvelle vigne";
    case befehlArt::ladenAusText:
        return "l'ouverture";
    case befehlArt::schnitteAnwenden:
        return "la taille propos\xC3\xA9"
               "e";
    default:
        return "la pousse";
    }
}

std::string sitzung::aktionText(const befehl& b) const
{
    std::string was;
    switch (b.art) {
    case befehlArt::druecken:
        if (modus() == werkzeugModus::schneiden)
            was = "taille";
        else if (modus() == werkzeugModus::biegen)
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

void sitzung::notieren(const befehl& b, bool baumGleich)
{
    aufnahme.notieren(b);
    hist.notieren(b, baumGleich);
}

std::string sitzung::ausfuehren(const befehl& b)
{
    const bool gezaehlt = gezaehlteZweige >= 0 && gezaehltBeiHolz == rev.holz;
    zweigeDazu.reset();
    std::string meldung = ausfuehrenGeschuetzt(b);
    standFolgen();
    if (gezaehlt && zweigeDazu && meldung.empty()) {
        gezaehlteZweige += *zweigeDazu;
        gezaehltBeiHolz = rev.holz;
    }
    return meldung;
}

long long sitzung::zweigZahl()
{
    if (gezaehlteZweige < 0 || gezaehltBeiHolz != rev.holz) {
        gezaehlteZweige = ::taille::zweigZahl(zustand);
        gezaehltBeiHolz = rev.holz;
    }
    return gezaehlteZweige;
}

std::string sitzung::ausfuehrenGeschuetzt(const befehl& b)
{
    if (hist.aus())
        hist.neu();
    bool versucht = false;
    try {
        return ausfuehrenImVerlauf(b, versucht);
    } catch (const std::bad_alloc&) {
        // The memory ran out in the history's own records, before or after the command was
        // done: rather than keep a history that would replay wrongly, it starts afresh here.
        std::string meldung;
        if (!versucht) {
            try {
                meldung = befehlAnwenden(zustand, b);
            } catch (const std::bad_alloc&) {
            }
        }
        // An action that failed half-way is gone with the steps before it.
        if (aktionVersucht)
            hist.schrittVergessen();
        aktionVersucht = false;
        hist.verwerfen();
        return meldung.empty() ? meldungVerlaufVoll : meldung;
    }
}

std::string sitzung::ausfuehrenImVerlauf(const befehl& b, bool& versucht)
{
    const befehlsEintrag& info = befehlsInfo(b.art);
    if (info.nurTreiber) {
        // They read the vine or set what the driver reports; the vine stays as it is. What a
        // lesson replays of them is written down all the same.
        if (info.lektion != lektionsForm::keine)
            aufnahme.notieren(b);
        return {};
    }
    if (info.verlaufsWeg) {
        // A move through the history puts other trees or branches back.
        zustand.rahmenVergessen();
        return gehen(b.art, b.a);
    }
    switch (b.art) {
    case befehlArt::start:
        versucht = true;
        zustandsTeile::neustart(zustand, b.a, b.b);
        hist.neustart();
        aufnahme.neu(b);
        return {};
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
        befehl offnen{befehlArt::ladenAusText, 0, 0, b.datei, std::move(daten), {}};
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
        if (!(modus() == werkzeugModus::schneiden || zustand.werkzeug.biegeZugLaeuft()))
            return {};
        break;
    case befehlArt::druecken:
        if (modus() == werkzeugModus::keins ||
            (modus() == werkzeugModus::biegen && gedrueckt() != 0))
            return {};
        break;
    case befehlArt::loslassen:
        if (!zustand.werkzeug.biegeZugLaeuft())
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
    if (hist.aktionOffen() &&
        (aktion || b.art == befehlArt::schneiden || b.art == befehlArt::biegen))
        hist.aktionSchliessen();

    std::optional<verlauf::eintrag> neu;
    if (aktion) {
        const bool schnitt = b.art == befehlArt::druecken && modus() == werkzeugModus::schneiden;
        const bool schritt = b.art == befehlArt::wachsen ||
                             (b.art == befehlArt::druecken && modus() == werkzeugModus::wachsen);
        const bool biegen = b.art == befehlArt::druecken && modus() == werkzeugModus::biegen;
        neu = hist.eintragVorbereiten(aktionText(b), schnitt, schritt && zustand.rebe.monat == 4,
                                      biegen);
        neu->name = aktionName(b);
    }

    // What is recorded is copied before, so that only the command itself can fail after it.
    aufnahme.reservieren();
    versucht = true;
    aktionVersucht = neu.has_value();
    const befehlsSpur vorher = spurVon(zustand, b);
    // A tool chosen colours the active branch afresh, which mostly has that colour already.
    const zweig* aktivVorher = zustand.rebe.aktiv;
    const int farbeVorher = aktivVorher ? aktivVorher->farbe : 0;
    std::string meldung;
    {
        // The cut keeps what it takes away in the entry, only while it is done.
        struct ablage {
            fensterZustand& z;
            ~ablage() { z.schnittAblage = nullptr; }
        } weg{zustand};
        zustand.schnittAblage = neu ? verlauf::schnittAblage(*neu) : nullptr;
        meldung = befehlAnwenden(zustand, b);
    }
    aktionVersucht = false;
    if (neu && b.art == befehlArt::ladenAusText && !meldung.empty())
        return meldung; // an open that failed changed nothing
    // A command that found no memory may have done less than a replay would do.
    const bool ungewiss = !meldung.empty() || !wieImmer(vorher, zustand);

    if (neu) {
        const bool ziehen = b.art == befehlArt::druecken && modus() == werkzeugModus::biegen;
        neu->zweigBiegen = ziehen && b.a >= drahtLeiste;
        hist.eintragAnfuegen(std::move(*neu), ziehen);
    }
    notieren(b, (b.art == befehlArt::schneiden || b.art == befehlArt::biegen) &&
                    zustand.rebe.aktiv == aktivVorher &&
                    (!aktivVorher || aktivVorher->farbe == farbeVorher));
    if (ungewiss && hist.aktionOffen()) {
        // Its outcome is kept as a copy that stays: no replay passes through it.
        hist.festMachen();
    } else if (ungewiss && !hist.aus() && b.art != befehlArt::speichernOhneDatei) {
        hist.verwerfen();
        return meldung;
    }
    if (hist.aktionOffen() && !(hist.ziehenOffen() && zustand.werkzeug.biegeZugLaeuft()))
        hist.aktionSchliessen();
    return meldung;
}

std::string sitzung::gehen(befehlArt art, int n)
{
    std::string meldung;
    if (!hist.gehen(art, n, meldung))
        return meldung;
    zweigeDazu = hist.zweigAenderung();
    try {
        hist.offenNeu();
        aufnahme.notieren(befehlMit(art, n));
    } catch (const std::bad_alloc&) {
        hist.verwerfen();
        return meldungVerlaufVoll;
    }
    return {};
}

void sitzung::zuegeAusfuehren(const std::vector<punkt>& zuege)
{
    if (zuege.empty())
        return;
    if (!(modus() == werkzeugModus::schneiden || zustand.werkzeug.biegeZugLaeuft()))
        return;
    // The same state as each move in turn; a replay does them one by one.
    zustand.paintBox1MouseMoves(zuege);
    standFolgen();
    try {
        for (const punkt& p : zuege)
            notieren(befehlMit(befehlArt::bewegen, p.x, p.y));
    } catch (const std::bad_alloc&) {
        hist.verwerfen();
    }
}

void sitzung::verlaufAbHier()
{
    hist.neustart();
}

void sitzung::gemalt()
{
    try {
        notieren(befehlMit(befehlArt::malen));
    } catch (const std::bad_alloc&) {
        hist.verwerfen();
    }
}

} // namespace taille
