#include "skript/skript.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <istream>
#include <new>
#include <ostream>
#include <span>

#include "app/bedienung.h"
#include "bilan/vorschlag.h"
#include "draw/bildStift.h"
#include "skript/base64.h"
#include "skript/zeilen.h"
#include "system/sicherSchreiben.h"

namespace taille {

namespace {

enum class argumentForm {
    keine,
    anzahl,
    punkt,
    groesse,
    datei,
    richtung,
    zoom,
    stelle,
    name,
    daten,
    wort,
    regel, // KEY VALUE
    plan,  // the rest of the line
};

struct befehlsForm {
    std::string_view name;
    befehlArt art;
    argumentForm form;
    std::string_view gebrauch;
};

constexpr befehlsForm befehlsFormen[] = {
    {"grow", befehlArt::wachsen, argumentForm::anzahl, "grow [N]"},
    {"cut-tool", befehlArt::schneiden, argumentForm::keine, "cut-tool"},
    {"bend-tool", befehlArt::biegen, argumentForm::keine, "bend-tool"},
    {"press", befehlArt::druecken, argumentForm::punkt, "press X Y"},
    {"move", befehlArt::bewegen, argumentForm::punkt, "move X Y"},
    {"release", befehlArt::loslassen, argumentForm::punkt, "release X Y"},
    {"undo", befehlArt::rueck, argumentForm::keine, "undo"},
    {"new", befehlArt::neu, argumentForm::keine, "new"},
    {"pan", befehlArt::hoch, argumentForm::richtung, "pan up|down|left|right"},
    {"zoom", befehlArt::gross, argumentForm::zoom, "zoom in|out"},
    {"resize", befehlArt::groesse, argumentForm::groesse, "resize W H"},
    {"save", befehlArt::speichern, argumentForm::datei, "save FILE"},
    {"open", befehlArt::laden, argumentForm::datei, "open FILE"},
    {"png", befehlArt::png, argumentForm::datei, "png FILE"},
    {"ppm", befehlArt::ppm, argumentForm::datei, "ppm FILE"},
    {"trace", befehlArt::protokoll, argumentForm::datei, "trace FILE"},
    {"history-back", befehlArt::verlaufZurueck, argumentForm::anzahl, "history-back [N]"},
    {"history-forward", befehlArt::verlaufVor, argumentForm::anzahl, "history-forward [N]"},
    {"history-go", befehlArt::verlaufGehen, argumentForm::stelle, "history-go N"},
    {"lesson-save", befehlArt::lektionSpeichern, argumentForm::datei, "lesson-save FILE"},
    {"start", befehlArt::start, argumentForm::groesse, "start W H"},
    {"resize-only", befehlArt::groesseOhneMalen, argumentForm::groesse, "resize-only W H"},
    {"save-nofile", befehlArt::speichernOhneDatei, argumentForm::keine, "save-nofile"},
    {"data", befehlArt::datenTeil, argumentForm::daten, "data BASE64"},
    {"open-bytes", befehlArt::ladenAusText, argumentForm::name, "open-bytes NAME"},
    {"fit", befehlArt::einpassen, argumentForm::keine, "fit"},
    {"paint", befehlArt::malen, argumentForm::anzahl, "paint [N]"},
    {"preview-png", befehlArt::vorschauPng, argumentForm::datei, "preview-png FILE"},
    {"preview-trace", befehlArt::vorschauProtokoll, argumentForm::datei, "preview-trace FILE"},
    {"report", befehlArt::bericht, argumentForm::datei, "report FILE"},
    {"system", befehlArt::erziehungWahl, argumentForm::wort,
     "system guyot-simple|guyot-double|royat|gobelet"},
    {"horizon", befehlArt::horizontWahl, argumentForm::wort,
     "horizon spring|harvest|year|two-years"},
    {"propose", befehlArt::vorschlagDatei, argumentForm::datei, "propose FILE"},
    {"propose-apply", befehlArt::vorschlagAnwenden, argumentForm::keine, "propose-apply"},
    {"apply-pruning", befehlArt::schnitteAnwenden, argumentForm::plan, "apply-pruning PLAN"},
    {"rules", befehlArt::regelSetzen, argumentForm::regel, "rules KEY VALUE"},
};

struct horizontWort {
    std::string_view wort;
    horizont h;
};

constexpr horizontWort horizontWoerter[] = {
    {"spring", horizont::fruehling},
    {"harvest", horizont::ernte},
    {"year", horizont::einJahr},
    {"two-years", horizont::zweiJahre},
};

const char* const speicherFehlt = "M\xC3\xA9moire insuffisante pour cette commande : la vigne "
                                  "reste comme elle \xC3\xA9tait.";

const char* const vorschauUnmoeglich = "La suite ne peut pas \xC3\xAAtre calcul\xC3\xA9"
                                       "e : ";

struct wortBedeutung {
    std::string_view wort;
    befehlArt art;
};

constexpr wortBedeutung richtungen[] = {
    {"up", befehlArt::hoch},
    {"down", befehlArt::runter},
    {"left", befehlArt::links},
    {"right", befehlArt::rechts},
};

constexpr wortBedeutung zoomStufen[] = {
    {"in", befehlArt::gross},
    {"out", befehlArt::klein},
};

std::vector<std::string_view> woerter(std::string_view text)
{
    std::vector<std::string_view> liste;
    std::size_t k = 0;
    while (k < text.size()) {
        const std::size_t anfang = text.find_first_not_of(" \t", k);
        if (anfang == std::string_view::npos)
            break;
        std::size_t ende = text.find_first_of(" \t", anfang);
        if (ende == std::string_view::npos)
            ende = text.size();
        liste.push_back(text.substr(anfang, ende - anfang));
        k = ende;
    }
    return liste;
}

std::string inAnfuehrung(std::string_view wort)
{
    std::string aus = "\"";
    aus += wort;
    aus += '"';
    return aus;
}

// Empty text when the whole word is a decimal integer that fits an int.
std::string ganzzahlLesen(std::string_view wort, int& wert)
{
    const char* const ende = wort.data() + wort.size();
    const auto [rest, fehler] = std::from_chars(wort.data(), ende, wert);
    if (rest != ende || fehler == std::errc::invalid_argument)
        return "not an integer: " + inAnfuehrung(wort);
    if (fehler == std::errc::result_out_of_range)
        return "integer out of range: " + inAnfuehrung(wort);
    return {};
}

std::string wortSuchen(std::span<const wortBedeutung> tafel, std::string_view wort,
                       std::string_view gebrauch, befehlArt& art)
{
    for (const wortBedeutung& eintrag : tafel) {
        if (eintrag.wort == wort) {
            art = eintrag.art;
            return {};
        }
    }
    std::string fehler = "unknown word " + inAnfuehrung(wort) + ": ";
    fehler += gebrauch;
    return fehler;
}

std::string_view befehlsName(befehlArt art)
{
    switch (art) {
    case befehlArt::hoch:
        return "pan up";
    case befehlArt::runter:
        return "pan down";
    case befehlArt::links:
        return "pan left";
    case befehlArt::rechts:
        return "pan right";
    case befehlArt::gross:
        return "zoom in";
    case befehlArt::klein:
        return "zoom out";
    default:
        break;
    }
    for (const befehlsForm& f : befehlsFormen)
        if (f.art == art)
            return f.name;
    return {};
}

void stiftUndPinsel(leinwand& ziel, const leinwand& quelle)
{
    ziel.stiftFarbe = quelle.stiftFarbe;
    ziel.stiftBreite = quelle.stiftBreite;
    ziel.pinselFarbe = quelle.pinselFarbe;
    ziel.pinselKlar = quelle.pinselKlar;
}

// Empty text on success, else the message naming what could not be written.
std::string textSchreiben(const std::string& pfad, const std::string& text, const char* was)
{
    if (std::string problem = sicherSchreiben(pfad, text); !problem.empty())
        return std::string("Impossible d'écrire ") + was + " « " + pfad + " » : " + problem + ".";
    return {};
}

void melden(std::ostream& meldungen, const std::string& text)
{
    meldungen << maskiert(text) << '\n';
}

// WIDTHxHEIGHT, each from 0 to clientMax.
bool clientLesen(std::string_view text, int& breite, int& hoehe)
{
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    const auto teilLesen = [](std::string_view teil, int& wert) {
        const char* const ende = teil.data() + teil.size();
        const auto [rest, fehler] = std::from_chars(teil.data(), ende, wert);
        return !teil.empty() && teil.front() != '-' && rest == ende && fehler == std::errc{} &&
               wert <= clientMax;
    };
    return teilLesen(text.substr(0, x), breite) && teilLesen(text.substr(x + 1), hoehe);
}

std::string zeileZuLang()
{
    return "longer than " + std::to_string(zeileMax) + " bytes";
}

} // namespace

skriptZeile zeileLesen(std::string_view text)
{
    const std::vector<std::string_view> w = woerter(text);
    if (w.empty() || w.front().front() == '#')
        return {};

    const befehlsForm* form = nullptr;
    for (const befehlsForm& f : befehlsFormen) {
        if (f.name == w.front()) {
            form = &f;
            break;
        }
    }
    skriptZeile zeile;
    if (!form) {
        zeile.fehler = "unknown command " + inAnfuehrung(w.front());
        return zeile;
    }

    std::size_t mindestens = 1;
    std::size_t hoechstens = 1;
    switch (form->form) {
    case argumentForm::keine:
        break;
    case argumentForm::anzahl:
        hoechstens = 2;
        break;
    case argumentForm::punkt:
    case argumentForm::groesse:
        mindestens = hoechstens = 3;
        break;
    case argumentForm::datei:
    case argumentForm::richtung:
    case argumentForm::zoom:
    case argumentForm::stelle:
    case argumentForm::wort:
        mindestens = hoechstens = 2;
        break;
    case argumentForm::daten:
        mindestens = hoechstens = 2;
        break;
    case argumentForm::regel:
        mindestens = hoechstens = 3;
        break;
    case argumentForm::plan:
        mindestens = 1;
        hoechstens = w.size();
        break;
    case argumentForm::name:
        // The name is the rest of the line and may hold blanks.
        mindestens = 2;
        hoechstens = w.size();
        break;
    }
    if (w.size() < mindestens) {
        zeile.fehler = "missing argument: ";
        zeile.fehler += form->gebrauch;
        return zeile;
    }
    if (w.size() > hoechstens) {
        zeile.fehler = "extra argument " + inAnfuehrung(w[hoechstens]) + ": ";
        zeile.fehler += form->gebrauch;
        return zeile;
    }

    befehl b;
    b.art = form->art;
    switch (form->form) {
    case argumentForm::keine:
        break;
    case argumentForm::anzahl:
        b.a = 1;
        if (w.size() == 2) {
            zeile.fehler = ganzzahlLesen(w[1], b.a);
            if (zeile.fehler.empty() && b.a < 1)
                zeile.fehler =
                    std::string(form->name) + " needs N of at least 1: " + inAnfuehrung(w[1]);
        }
        break;
    case argumentForm::stelle:
        zeile.fehler = ganzzahlLesen(w[1], b.a);
        if (zeile.fehler.empty() && b.a < 0)
            zeile.fehler = "history-go needs N of at least 0: " + inAnfuehrung(w[1]);
        break;
    case argumentForm::daten: {
        std::optional<std::string> bytes = base64Dekodieren(w[1]);
        if (!bytes) {
            zeile.fehler = "not base64 data: " + inAnfuehrung(w[1].substr(0, 20));
            break;
        }
        // Unpadded text may leave a character alone at its end, which holds no byte: "data A"
        // would pass for no bytes at all.
        if (w[1].size() % 4 == 1) {
            zeile.fehler = "not base64 data, one character left over at its end: " +
                           inAnfuehrung(w[1].substr(w[1].size() > 20 ? w[1].size() - 20 : 0));
            break;
        }
        b.daten = std::make_shared<const std::string>(std::move(*bytes));
        break;
    }
    case argumentForm::name: {
        const std::size_t anfang = static_cast<std::size_t>(w[1].data() - text.data());
        const std::size_t ende = text.find_last_not_of(" \t\r");
        b.datei = std::string(text.substr(anfang, ende + 1 - anfang));
        break;
    }
    case argumentForm::punkt:
        zeile.fehler = ganzzahlLesen(w[1], b.a);
        if (zeile.fehler.empty())
            zeile.fehler = ganzzahlLesen(w[2], b.b);
        break;
    case argumentForm::groesse:
        zeile.fehler = ganzzahlLesen(w[1], b.a);
        if (zeile.fehler.empty())
            zeile.fehler = ganzzahlLesen(w[2], b.b);
        if (zeile.fehler.empty() && (b.a < 0 || b.a > clientMax || b.b < 0 || b.b > clientMax))
            zeile.fehler =
                std::string(form->name) + " needs W and H from 0 to " + std::to_string(clientMax);
        break;
    case argumentForm::datei:
        b.datei = w[1];
        if (b.datei.find('\0') != std::string::npos)
            zeile.fehler = "a file name cannot hold a NUL byte: " + inAnfuehrung(w[1]);
        break;
    case argumentForm::wort: {
        b.datei = w[1];
        const bool bekannt =
            b.art == befehlArt::erziehungWahl
                ? regelMitKennung(w[1]) != nullptr
                : std::any_of(std::begin(horizontWoerter), std::end(horizontWoerter),
                              [&](const horizontWort& h) { return h.wort == w[1]; });
        if (!bekannt) {
            zeile.fehler = "unknown word " + inAnfuehrung(w[1]) + ": ";
            zeile.fehler += form->gebrauch;
        }
        break;
    }
    case argumentForm::regel: {
        b.datei = w[1];
        regelTafel probe;
        const std::string fehler = probe.setzen(w[1], w[2]);
        if (!fehler.empty())
            zeile.fehler = "rules: " + fehler + ": " + std::string(form->gebrauch);
        else
            b.a = std::stoi(std::string(w[2]));
        break;
    }
    case argumentForm::plan:
        for (std::size_t k = 1; k < w.size(); ++k) {
            if (k > 1)
                b.datei += ' ';
            b.datei += w[k];
        }
        zeile.fehler = planPruefen(b.datei);
        break;
    case argumentForm::richtung:
        zeile.fehler = wortSuchen(richtungen, w[1], form->gebrauch, b.art);
        break;
    case argumentForm::zoom:
        zeile.fehler = wortSuchen(zoomStufen, w[1], form->gebrauch, b.art);
        break;
    }
    if (zeile.fehler.empty())
        zeile.aktion = std::move(b);
    return zeile;
}

skriptLauf::skriptLauf(int clientBreite, int clientHoehe)
{
    paintBoxLeinwand.aufzeichnen = false;
    sitz.ausfuehren(befehlMit(befehlArt::start, clientBreite, clientHoehe));
    sitz.ausfuehren(befehlMit(befehlArt::malen));
    stiftNachziehen();
}

bool skriptLauf::ausfuehren(const befehl& b, std::ostream& meldungen)
{
    bool gut = false;
    try {
        gut = befehlAusfuehren(b, meldungen);
    } catch (const std::bad_alloc&) {
        // The session copes with its own commands; what is left is the driver's pictures,
        // files and reports, which read the vine and leave it as it is.
        melden(meldungen, speicherFehlt);
    }
    stiftNachziehen();
    return gut;
}

// Every command that changes what the picture shows ends with the picture, so the vine now is
// the one its last picture would have drawn.
void skriptLauf::stiftNachziehen()
{
    if (zustand.bilder == bilderMitStift)
        return;
    stiftNachBild(paintBoxLeinwand, zustand.rebe.stock.get(), zustand.rebe.monat);
    bilderMitStift = zustand.bilder;
}

bool skriptLauf::befehlAusfuehren(const befehl& b, std::ostream& meldungen)
{
    std::string meldung;
    switch (b.art) {
    case befehlArt::wachsen: {
        bool gut = true;
        // A refused step would be refused again at every further press.
        for (int k = 0; k < b.a && gut; ++k) {
            meldung = sitz.ausfuehren(b);
            if (!meldung.empty()) {
                melden(meldungen, meldung);
                gut = false;
            }
        }
        return gut;
    }
    case befehlArt::png:
        meldung = pngSchreiben(b.datei);
        sitz.gemalt();
        break;
    case befehlArt::ppm:
        meldung = ppmSchreiben(b.datei);
        sitz.gemalt();
        break;
    case befehlArt::protokoll:
        meldung = protokollSchreiben(b.datei);
        sitz.gemalt();
        break;
    case befehlArt::lektionSpeichern:
        meldung = sitz.lektionGanz() ? lektionSchreiben(b.datei, lektionText(sitz.lektion()))
                                     : lektionLueckeMeldung;
        break;
    case befehlArt::vorschauPng:
        meldung = vorschauSchreiben(b.datei, true);
        break;
    case befehlArt::vorschauProtokoll:
        meldung = vorschauSchreiben(b.datei, false);
        break;
    case befehlArt::bericht:
        meldung = berichtSchreiben(b.datei);
        break;
    case befehlArt::erziehungWahl:
        erziehungsSystem = regelMitKennung(b.datei);
        break;
    case befehlArt::regelSetzen:
        meldung = regeln.setzen(b.datei, std::to_string(b.a));
        sitz.ausfuehren(b);
        break;
    case befehlArt::vorschlagDatei:
        meldung = textSchreiben(
            b.datei, vorschlagZeilen(vorschlagMachen(zustand, regeln.fuer(*erziehungsSystem))),
            "la taille propos\xC3\xA9"
            "e");
        break;
    case befehlArt::vorschlagAnwenden: {
        const vorschlag v = vorschlagMachen(zustand, regeln.fuer(*erziehungsSystem));
        if (v.schritte.empty()) {
            meldung = v.hinweis;
            break;
        }
        befehl anwenden;
        anwenden.art = befehlArt::schnitteAnwenden;
        anwenden.datei = vorschlagPlan(v);
        meldung = sitz.ausfuehren(anwenden);
        break;
    }
    case befehlArt::horizontWahl:
        for (const horizontWort& h : horizontWoerter)
            if (h.wort == b.datei)
                vorschauHorizont = h.h;
        break;
    case befehlArt::datenTeil:
        if (b.daten)
            datenPuffer += *b.daten;
        break;
    case befehlArt::ladenAusText:
        if (!b.daten) {
            befehl oeffnen = b;
            oeffnen.daten = std::make_shared<const std::string>(std::move(datenPuffer));
            datenPuffer.clear();
            meldung = sitz.ausfuehren(oeffnen);
        } else {
            meldung = sitz.ausfuehren(b);
        }
        break;
    case befehlArt::malen:
        for (int k = 0; k < b.a && meldung.empty(); ++k) {
            meldung = bildMalen();
            sitz.gemalt();
        }
        break;
    default:
        meldung = sitz.ausfuehren(b);
        break;
    }
    if (meldung.empty())
        return true;
    melden(meldungen, meldung);
    return false;
}

std::string skriptLauf::bildMalen()
{
    paintBoxBild.stiftUndPinselVon(paintBoxLeinwand);
    zustand.setzeLeinwand(&paintBoxBild);
    zustand.bildZeichnen();
    zustand.setzeLeinwand(nullptr);
    // A picture given up leaves the canvas the pen and brush the whole one would have left.
    if (zustand.bildUnvollstaendig)
        return bildOhneSpeicher;
    paintBoxLeinwand.stiftUndPinselVon(paintBoxBild);
    bilderMitStift = zustand.bilder;
    return {};
}

std::string skriptLauf::pngSchreiben(const std::string& pfad)
{
    // The window's export writes its PNG through the same function; it starts from the pen and
    // brush of the canvas the state draws onto, and leaves its own there.
    zustand.setzeLeinwand(&paintBoxLeinwand);
    std::string meldung = pngBildSchreiben(zustand, pfad);
    zustand.setzeLeinwand(nullptr);
    if (!zustand.bildUnvollstaendig)
        bilderMitStift = zustand.bilder;
    return meldung;
}

std::string skriptLauf::ppmSchreiben(const std::string& pfad)
{
    // As png draws it: onto an image of its own, from the paint box canvas's pen and brush,
    // whose pen and brush it then leaves there.
    speicherLeinwand bild;
    stiftUndPinsel(bild, paintBoxLeinwand);
    zustand.setzeLeinwand(&bild);
    zustand.bildZeichnen();
    zustand.setzeLeinwand(nullptr);
    if (zustand.bildUnvollstaendig)
        return bildOhneSpeicher;
    stiftUndPinsel(paintBoxLeinwand, bild);
    bilderMitStift = zustand.bilder;
    const std::string daten = ppmDaten(bild.breite(), bild.hoehe(), bild.pixel());
    const std::string problem =
        daten.empty() ? std::string("l'image n'a pas pu être codée") : sicherSchreiben(pfad, daten);
    if (problem.empty())
        return {};
    return "Impossible d'écrire l'image « " + pfad + " » : " + problem + ".";
}

std::string skriptLauf::protokollSchreiben(const std::string& pfad)
{
    paintBoxLeinwand.text.clear();
    paintBoxLeinwand.aufzeichnen = true;
    zustand.setzeLeinwand(&paintBoxLeinwand);
    zustand.bildZeichnen();
    zustand.setzeLeinwand(nullptr);
    paintBoxLeinwand.aufzeichnen = false;
    if (zustand.bildUnvollstaendig) {
        std::string().swap(paintBoxLeinwand.text);
        return bildOhneSpeicher;
    }
    bilderMitStift = zustand.bilder;
    const std::string text = std::move(paintBoxLeinwand.text);
    paintBoxLeinwand.text.clear();
    return textSchreiben(pfad, text, "la trace");
}

const char* const lektionLueckeMeldung =
    "La le\xC3\xA7on ne peut pas \xC3\xAAtre enregistr\xC3\xA9"
    "e : la m\xC3\xA9moire a manqu\xC3\xA9 pour la noter en entier.";

std::string lektionSchreiben(const std::string& pfad, const std::string& text)
{
    return textSchreiben(pfad, text, "la le\xC3\xA7on");
}

std::string lektionText(const std::vector<befehl>& befehle)
{
    std::string text =
        "# Le\xC3\xA7on de taille : taille-batch la rejoue jusqu'au m\xC3\xAAme \xC3\xA9tat.\n";
    const auto zeile = [&text](std::string_view name, std::initializer_list<int> zahlen) {
        text += name;
        for (const int z : zahlen)
            text += ' ' + std::to_string(z);
        text += '\n';
    };
    for (std::size_t k = 0; k < befehle.size(); ++k) {
        const befehl& b = befehle[k];
        switch (b.art) {
        case befehlArt::wachsen:
        case befehlArt::malen: {
            int n = 1;
            while (k + 1 < befehle.size() && befehle[k + 1].art == b.art) {
                ++n;
                ++k;
            }
            if (n == 1)
                zeile(befehlsName(b.art), {});
            else
                zeile(befehlsName(b.art), {n});
            break;
        }
        case befehlArt::groesseOhneMalen:
            if (k + 1 < befehle.size() && befehle[k + 1].art == befehlArt::malen) {
                zeile("resize", {b.a, b.b});
                ++k;
            } else {
                zeile("resize-only", {b.a, b.b});
            }
            break;
        case befehlArt::ladenAusText: {
            // The bytes in lines of 4096 characters, well within what a script line may hold.
            const std::string& daten = b.daten ? *b.daten : std::string();
            constexpr std::size_t stueck = 3072;
            for (std::size_t von = 0; von < daten.size(); von += stueck) {
                const std::size_t n = std::min(stueck, daten.size() - von);
                text += "data ";
                text += base64Kodieren(std::string_view(daten).substr(von, n));
                text += '\n';
            }
            text += "open-bytes ";
            // One line each: a name with a line break is written without it.
            for (const char c : b.datei)
                text += c == '\n' || c == '\r' ? ' ' : c;
            text += '\n';
            break;
        }
        case befehlArt::datenTeil:
            break;
        case befehlArt::druecken:
        case befehlArt::bewegen:
        case befehlArt::loslassen:
        case befehlArt::start:
            zeile(befehlsName(b.art), {b.a, b.b});
            break;
        case befehlArt::verlaufZurueck:
        case befehlArt::verlaufVor:
        case befehlArt::verlaufGehen:
            zeile(befehlsName(b.art), {b.a});
            break;
        case befehlArt::hoch:
        case befehlArt::runter:
        case befehlArt::links:
        case befehlArt::rechts:
        case befehlArt::gross:
        case befehlArt::klein:
            text += befehlsName(b.art);
            text += '\n';
            break;
        case befehlArt::schneiden:
        case befehlArt::biegen:
        case befehlArt::rueck:
        case befehlArt::neu:
        case befehlArt::speichernOhneDatei:
        case befehlArt::einpassen:
            zeile(befehlsName(b.art), {});
            break;
        case befehlArt::groesse:
        case befehlArt::speichern:
        case befehlArt::laden:
        case befehlArt::png:
        case befehlArt::ppm:
        case befehlArt::protokoll:
        case befehlArt::lektionSpeichern:
        case befehlArt::vorschauPng:
        case befehlArt::vorschauProtokoll:
        case befehlArt::bericht:
        case befehlArt::erziehungWahl:
        case befehlArt::horizontWahl:
        case befehlArt::vorschlagDatei:
        case befehlArt::vorschlagAnwenden:
            // The session keeps them in the forms above; a lesson never writes or reads a file.
            break;
        case befehlArt::regelSetzen:
            text += "rules " + b.datei + " " + std::to_string(b.a) + "\n";
            break;
        case befehlArt::schnitteAnwenden:
            text += "apply-pruning " + b.datei + "\n";
            break;
        }
    }
    return text;
}

lektionGelesen lektionLesen(std::istream& text)
{
    lektionGelesen lektion;
    std::string zeile;
    std::string puffer; // the bytes of the data lines before an open-bytes
    // The lines as taille-batch reads them, so that a lesson it replays the window takes too.
    zeilenLeser leser(text);
    long long nummer = 0;
    for (zeilenLeser::ergebnis e; (e = leser.naechste(zeile)) != zeilenLeser::ergebnis::ende;) {
        nummer = leser.nummer;
        if (e == zeilenLeser::ergebnis::zuLang) {
            lektion.befehle.clear();
            lektion.fehlerZeile = nummer;
            lektion.fehler = zeileZuLang();
            return lektion;
        }
        skriptZeile gelesen = zeileLesen(zeile);
        if (gelesen.fehler.empty() && gelesen.aktion) {
            const befehlArt art = gelesen.aktion->art;
            if (art == befehlArt::speichern || art == befehlArt::laden || art == befehlArt::png ||
                art == befehlArt::ppm || art == befehlArt::protokoll ||
                art == befehlArt::lektionSpeichern || art == befehlArt::vorschauPng ||
                art == befehlArt::vorschauProtokoll || art == befehlArt::bericht ||
                art == befehlArt::vorschlagDatei)
                gelesen.fehler = "reads or writes a file, which a lesson never does";
            else if (lektion.befehle.empty() && art != befehlArt::start)
                gelesen.fehler = "a lesson starts with \"start W H\"";
        }
        if (!gelesen.fehler.empty()) {
            lektion.befehle.clear();
            lektion.fehlerZeile = nummer;
            lektion.fehler = std::move(gelesen.fehler);
            return lektion;
        }
        if (gelesen.aktion && gelesen.aktion->art == befehlArt::datenTeil) {
            if (gelesen.aktion->daten)
                puffer += *gelesen.aktion->daten;
            continue;
        }
        if (gelesen.aktion && gelesen.aktion->art == befehlArt::ladenAusText) {
            gelesen.aktion->daten = std::make_shared<const std::string>(std::move(puffer));
            puffer.clear();
        }
        if (gelesen.aktion) {
            befehl& b = *gelesen.aktion;
            // One press or picture a command, as the session took them.
            const bool mehrfach = b.art == befehlArt::wachsen || b.art == befehlArt::malen;
            const int n = mehrfach ? b.a : 1;
            if (n > 0 && static_cast<std::size_t>(n) > lektionBefehleMax - lektion.befehle.size()) {
                lektion.befehle.clear();
                lektion.fehlerZeile = nummer;
                lektion.fehler = "the lesson holds more than a million commands";
                return lektion;
            }
            if (mehrfach)
                b.a = 1;
            for (int k = 0; k < n; ++k)
                lektion.befehle.push_back(b);
        }
    }
    if (text.bad()) {
        lektion.befehle.clear();
        lektion.fehlerZeile = nummer + 1;
        lektion.fehler = "the file cannot be read";
    } else if (lektion.befehle.empty()) {
        lektion.fehlerZeile = 1;
        lektion.fehler = "a lesson starts with \"start W H\"";
    }
    return lektion;
}

std::string skriptLauf::vorschauRechnen(std::optional<vorschauLauf>& lauf, int schritte)
{
    std::unique_ptr<fensterZustand> kopie = vorschauKopie(zustand);
    if (!kopie)
        return vorschauUnmoeglich + std::string(vorschauOhneSpeicher());
    lauf.emplace(std::move(kopie));
    for (int k = 0; k < schritte; ++k) {
        const std::string meldung = lauf->schritt();
        if (!meldung.empty())
            return vorschauUnmoeglich + meldung;
    }
    return {};
}

std::string skriptLauf::vorschauSchreiben(const std::string& pfad, bool alsPng)
{
    std::optional<vorschauLauf> lauf;
    const std::string meldung =
        vorschauRechnen(lauf, horizontSchritte(vorschauHorizont, zustand.rebe.monat));
    if (!meldung.empty())
        return meldung;
    // The picture of the copy, starting from the pen and brush the paint box holds now.
    fensterZustand& kopie = lauf->zustand();
    protokollLeinwand protokoll;
    stiftUndPinsel(protokoll, paintBoxLeinwand);
    if (alsPng) {
        protokoll.aufzeichnen = false;
        kopie.setzeLeinwand(&protokoll);
        std::string pngFehler = pngBildSchreiben(kopie, pfad);
        kopie.setzeLeinwand(nullptr);
        return pngFehler;
    }
    kopie.setzeLeinwand(&protokoll);
    kopie.bildZeichnen();
    kopie.setzeLeinwand(nullptr);
    if (kopie.bildUnvollstaendig)
        return bildOhneSpeicher;
    return textSchreiben(pfad, protokoll.text, "la trace");
}

std::string skriptLauf::berichtSchreiben(const std::string& pfad)
{
    bilanz b = bilanzZiehen(zustand, *erziehungsSystem, regeln);
    std::optional<vorschauLauf> lauf;
    b.vorschauMeldung = vorschauRechnen(lauf, bilanzSchritte(zustand.rebe.monat));
    // A look ahead that could not be made to its end gives nothing of what it met on the way.
    if (lauf && b.vorschauMeldung.empty()) {
        b.austrieb = lauf->austrieb;
        b.ernte = lauf->ernte;
    }
    const std::string meldung = textSchreiben(pfad, berichtZeilen(b), "le bilan");
    return meldung.empty() ? b.vorschauMeldung : meldung;
}

int skriptAbarbeiten(std::istream& skript, skriptLauf& lauf, std::ostream& meldungen)
{
    int status = 0;
    zeilenLeser leser(skript);
    std::string text;
    for (zeilenLeser::ergebnis e; (e = leser.naechste(text)) != zeilenLeser::ergebnis::ende;) {
        const long long nummer = leser.nummer;
        if (e == zeilenLeser::ergebnis::zuLang) {
            meldungen << "line " << nummer << ": " << zeileZuLang() << '\n';
            return 2;
        }
        const skriptZeile zeile = zeileLesen(text);
        if (!zeile.fehler.empty()) {
            meldungen << "line " << nummer << ": " << maskiert(zeile.fehler) << '\n';
            return 2;
        }
        if (zeile.aktion && !lauf.ausfuehren(*zeile.aktion, meldungen))
            status = 1;
    }
    if (skript.bad()) {
        meldungen << "taille-batch: reading the script failed after line " << leser.nummer << "\n";
        return 2;
    }
    return status;
}

namespace {

// "word" as French writes it: « word ».
std::string franzoesischeAnfuehrung(const std::string& text)
{
    std::string aus;
    bool offen = false;
    for (const char c : text) {
        if (c == '"') {
            aus += offen ? " \xC2\xBB" : "\xC2\xAB ";
            offen = !offen;
        } else {
            aus += c;
        }
    }
    return aus;
}

std::string uebersetzt(const std::string& fehler);

} // namespace

std::string lektionsFehlerFranzoesisch(const std::string& fehler)
{
    // A carriage return or another control character in the word shown must be seen.
    return franzoesischeAnfuehrung(uebersetzt(maskiert(fehler)));
}

namespace {

std::string uebersetzt(const std::string& fehler)
{
    // The script's own messages are English; their beginnings name the problem.
    static const std::pair<std::string_view, std::string_view> tafel[] = {
        {"unknown command ", "commande inconnue "},
        {"missing argument: ", "il manque un argument : "},
        {"extra argument ", "argument en trop "},
        {"not an integer: ", "ce n'est pas un nombre entier : "},
        {"integer out of range: ", "nombre entier trop grand : "},
        {"unknown word ", "mot inconnu "},
        {"not base64 data: ", "ce ne sont pas des données en base 64 : "},
        {"not base64 data, one character left over at its end: ",
         "ce ne sont pas des données en base 64, un caractère reste seul à la fin : "},
        {"a file name cannot hold a NUL byte: ",
         "un nom de fichier ne peut pas contenir d'octet nul : "},
        {"reads or writes a file, which a lesson never does",
         "cette commande lit ou écrit un fichier, ce qu'une leçon ne fait jamais"},
        {"a lesson starts with ", "une leçon commence par "},
        {"the file cannot be read", "le fichier ne peut pas être lu"},
        {"the lesson holds more than a million commands",
         "la leçon compte plus d'un million de commandes"},
    };
    for (const auto& [englisch, franzoesisch] : tafel)
        if (fehler.starts_with(englisch))
            return std::string(franzoesisch) + fehler.substr(englisch.size());
    if (fehler == zeileZuLang())
        return "la ligne dépasse " + std::to_string(zeileMax) + " octets";
    const std::size_t braucht = fehler.find(" needs ");
    if (braucht != std::string::npos) {
        std::string rest = fehler.substr(braucht + 7);
        for (const auto& [englisch, franzoesisch] :
             {std::pair<std::string_view, std::string_view>{"N of at least ", "N d'au moins "},
              {"W and H from 0 to ", "L et H de 0 à "}})
            if (rest.starts_with(englisch))
                rest = std::string(franzoesisch) + rest.substr(englisch.size());
        return "la commande " + fehler.substr(0, braucht) + " demande " + rest;
    }
    return fehler;
}

} // namespace

const char* const batchGebrauch =
    R"(Usage: taille-batch [--client WIDTHxHEIGHT] [SCRIPT]

Starts as the main window of "Démonstration de taille" starts, with a client area of
WIDTH x HEIGHT pixels (default 697x466; the paint box gets WIDTH - 95 x HEIGHT - 16), then
performs the lines of SCRIPT, or of standard input when no SCRIPT is given, in order.
Blank lines and lines starting with # are skipped; words are separated by blanks. A line
holds at most 65536 bytes; a byte order mark at the start and carriage returns at the line
ends (Windows) are ignored.

  grow [N]          press "pousser" N times (N at least 1, default 1); a refused
                    step ends the presses
  cut-tool          press " tailler "
  bend-tool         press "courbe"
  press X Y         press a mouse button at paint-box pixel (X, Y)
  move X Y          move the pointer to paint-box pixel (X, Y)
  release X Y       release the mouse button at (X, Y)
  undo              press "  retour  " (nothing happens while it is disabled)
  new               press "New"
  pan up|down|left|right
                    the navigation buttons
  zoom in|out       "+" and "-"
  fit               "ajuster" of the menu "vue": the view fits the vine and the wires
  resize W H        the client area becomes W x H, as a window resize
  save FILE         save the vine to FILE, used as given (no ".kav" is appended)
  open FILE         open the vine file FILE
  png FILE          write the picture of the paint box as a PNG image
  ppm FILE          the same pixels as a binary PPM image (P6), as every build writes it
  trace FILE        draw the picture once onto the recording canvas and write its
                    operations to FILE, one line each
  paint [N]         draw the picture N times (N at least 1, default 1) into the paint
                    box's image, as the window does, and write nothing: to time it
  preview-trace FILE
  preview-png FILE  trace and png of the picture of the look ahead: the vine as
                    "pousser" pressed until the horizon would leave it (12 presses unless
                    horizon says otherwise), grown on a copy; the vine itself does not change
  horizon spring|harvest|year|two-years
                    how far the preview looks: right after the next bud break, the next
                    harvest (the first state with ripe clusters), 12 or 24 presses
  report FILE       write the report of the vine, one "name: value" line each (below)
  system guyot-simple|guyot-double|royat|gobelet
                    the training system report checks the pruning against (guyot-simple
                    unless given)
  history-back [N]  "annuler" N times (default 1): back to the state before each action
  history-forward [N]
                    "rétablir" N times (default 1): the state after each action again
  history-go N      choose action N in "historique…": the state after it (0: the start)
  lesson-save FILE  write the lesson of everything done so far in the run to FILE
  propose FILE      write the pruning the program proposes for the vine's winter and the
                    system: one line per cut or bend, the piece, the node and the reason
  propose-apply     make the proposed pruning, as one action (undone by history-back)
  rules KEY VALUE   set a figure of the rule table of the check and the proposal, KEY being
                    SYSTEM.FIGURE (guyot-simple.charge-max 14); the figures are
                    baguettes, baguette-yeux-min, baguette-yeux-max, coursons-min,
                    coursons-max, courson-yeux-min, courson-yeux-max, charge-max, tete,
                    ecart-coursons, bras-min, bras-max, tronc-max, rabat-yeux-min,
                    rabat-yeux-max, sous-fil-max

The report's lines, in this order: annee (the vine's year, from 1, as the window's status
bar gives it: a new one every 12 steps from planting, in April, so that December to March
keep the year of the spring before), monat (the season step, 1 to 12: 1 is December, 4 is
March, the bud break, 10 is September, the first month of ripe clusters), mois (the name
of that month), zweige (branches),
blaetter and trauben (the leaves and clusters the picture shows), austrieb (the shoots the
next bud break makes) and erste_rute (oui when it gives the stock a first cane),
ernte_trauben and ernte_groesse (the clusters of the next harvest and the sum of their
sizes), hiver (oui in months 1 to 4, December to March); in winter charge (the buds
kept on one-year wood), baguettes, coursons and one piece line for each kept piece; then
systeme, and in winter controle (conforme or non conforme) with one controle_ok or
controle_ecart line for each finding. When the look ahead cannot be made, a vorschau line
gives the reason in place of austrieb to ernte_groesse.

In winter the report also gives formation after hiver (the vine's year and what this
winter's pruning is for: cutting back the young stock, forming the trunk, laying the arm of
a cordon, or production); each piece line starts with the label the window's marks give
the piece (B1, B2 for canes, C1 for spurs, T for the young stock or the future trunk) and
its side; a vine nobody pruned this winter has one piece line that counts its canes; and
after systeme one regle line gives each figure that rules changed.

An action is a press of "pousser" or in grow mode, a cut press, "  retour  ", a whole
bend or wire drag (press to release), new, open. Going back and forth restores the vine,
the undo copy, the season, the wires, the random sequence, the tools' fields and the
record buffer; the view, the client size and the tool mode stay as they are.

A lesson is a script of this language that replays a session exactly, its repaints as
paint. Besides the commands above it uses these, which a session writes for you:
  start W H         start again exactly as the program starts, client area W x H
  resize-only W H   a resize that no repaint followed
  save-nofile       what a save does to the state (its records stay in the record
                    buffer), writing no file
  data BASE64       the next piece of the bytes of a vine file, in base 64
  open-bytes NAME   open the vine file whose bytes the data lines before gave; NAME, the
                    rest of the line, only names it in messages and the history
  apply-pruning PLAN
                    the cuts and bends propose-apply made, as one action: c:s.B.B:N cuts
                    the branch reached from the stock by the buds B at node N, b:s.B:K:D
                    bends it to curvature K/100 and damping D/3

X and Y are integers and may be negative; W and H (also in --client) lie between 0 and
32767; a FILE is one word. The paint box is painted once after start-up and after every
resize, as a window is when it is shown.

Exit status: 0 when everything went well; 1 when a file operation, a season step or a
look ahead failed (its message is written to standard error and the run goes on); 2 when a
line cannot be understood (the run stops before it with "line N: ..."), or the command line
or the script file is wrong.
)";

int batchProgramm(const std::vector<std::string>& argumente, std::istream& eingabe,
                  std::ostream& ausgabe, std::ostream& meldungen)
{
    const auto falsch = [&meldungen](const std::string& was) {
        meldungen << "taille-batch: " << maskiert(was) << "\nTry 'taille-batch --help'.\n";
        return 2;
    };

    int breite = startClientBreite;
    int hoehe = startClientHoehe;
    std::optional<std::string> skriptPfad;
    for (std::size_t k = 0; k < argumente.size(); ++k) {
        const std::string& argument = argumente[k];
        if (argument == "--help") {
            ausgabe << batchGebrauch;
            return 0;
        }
        if (argument == "--client") {
            if (k + 1 == argumente.size())
                return falsch("--client needs WIDTHxHEIGHT");
            if (!clientLesen(argumente[++k], breite, hoehe))
                return falsch("--client needs WIDTHxHEIGHT, each from 0 to " +
                              std::to_string(clientMax) + ": " + inAnfuehrung(argumente[k]));
            continue;
        }
        if (!argument.empty() && argument.front() == '-')
            return falsch("unknown option " + inAnfuehrung(argument));
        if (skriptPfad)
            return falsch("only one SCRIPT can be given: " + inAnfuehrung(argument));
        skriptPfad = argument;
    }

    std::ifstream skriptDatei;
    if (skriptPfad) {
        skriptDatei.open(*skriptPfad);
        if (!skriptDatei)
            return falsch("cannot open the script " + inAnfuehrung(*skriptPfad) + ": " +
                          std::strerror(errno));
    }
    skriptLauf lauf(breite, hoehe);
    return skriptAbarbeiten(skriptPfad ? skriptDatei : eingabe, lauf, meldungen);
}

} // namespace taille
