// The page's way into the core: one session driven by the lines of taille-batch's language, the
// paint box's pixels from the raster canvas, and what the window shows beside the picture as
// JSON. Everything else of the page is in its script.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/bedienung.h"
#include "bilan/bilanz.h"
#include "bilan/vorschau.h"
#include "bilan/vorschlag.h"
#include "draw/speicherLeinwand.h"
#include "help/hilfeText.h"
#include "klasse/klassenDateien.h"
#include "klasse/vergleich.h"
#include "skript/skript.h"
#include "system/dateiAblage.h"
#include "web/seitenJson.h"
#include "web/seitenMenue.h"

namespace taille {

namespace {

struct jsonObjekt {
    std::string text = "{";
    void name(const char* n)
    {
        if (text.size() > 1)
            text += ',';
        jsonText(text, n);
        text += ':';
    }
    void feld(const char* n, const std::string& wert)
    {
        name(n);
        jsonText(text, wert);
    }
    void feld(const char* n, long long wert)
    {
        name(n);
        text += std::to_string(wert);
    }
    // A double exactly: seventeen digits read back as the same double.
    void zahl(const char* n, double wert)
    {
        name(n);
        char puffer[32];
        std::snprintf(puffer, sizeof puffer, "%.17g", wert);
        text += puffer;
    }
    void feld(const char* n, bool wert)
    {
        name(n);
        text += wert ? "true" : "false";
    }
    void roh(const char* n, const std::string& json)
    {
        name(n);
        text += json;
    }
    std::string fertig() { return text + '}'; }
};

std::string jsonListe(const std::vector<std::string>& texte)
{
    std::string aus = "[";
    for (std::size_t k = 0; k < texte.size(); ++k) {
        if (k)
            aus += ',';
        jsonText(aus, texte[k]);
    }
    return aus + ']';
}

// The image's 0xffRRGGBB words as the bytes R, G, B, A a canvas takes.
void rgbaFuellen(const speicherLeinwand& bild, std::vector<std::uint8_t>& rgba)
{
    const std::vector<std::uint32_t>& pixel = bild.pixel();
    rgba.resize(pixel.size() * 4);
    for (std::size_t k = 0; k < pixel.size(); ++k) {
        const std::uint32_t p = pixel[k];
        rgba[4 * k] = static_cast<std::uint8_t>(p >> 16);
        rgba[4 * k + 1] = static_cast<std::uint8_t>(p >> 8);
        rgba[4 * k + 2] = static_cast<std::uint8_t>(p);
        rgba[4 * k + 3] = 255;
    }
}

emscripten::val bytesAlsArray(const std::vector<std::uint8_t>& bytes)
{
    return emscripten::val(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}

// A Uint8Array's bytes as they are: a JavaScript string would be taken as UTF-8.
std::string bytesVon(const emscripten::val& feld)
{
    const auto n = feld["length"].as<unsigned>();
    std::string bytes(n, '\0');
    emscripten::val(
        emscripten::typed_memory_view(n, reinterpret_cast<unsigned char*>(bytes.data())))
        .call<void>("set", feld);
    return bytes;
}

// The exercises that come with the page: their sources lie in the store under this folder, and
// each is made beside its source the first time it is asked for.
const std::string uebungQuellOrdner = "exercices/";

// The sources by name, as the page handed them in.
std::map<std::string, std::string>& uebungsQuellen()
{
    static std::map<std::string, std::string> quellen;
    return quellen;
}

std::string uebungQuelle(const std::string& name)
{
    return uebungQuellOrdner + name + "." + std::string(uebungEndung) + ".in";
}

// The marks of the pieces where they lie in z's paint box, as the report panel draws them.
std::string stueckeJson(const fensterZustand& z, const bilanz& b)
{
    std::string stuecke = "[";
    const std::vector<int> urteil = b.pruef.stueckUrteil(b.schnitt.stuecke.size());
    for (std::size_t k = 0; k < b.schnitt.stuecke.size(); ++k) {
        const holzStueck& s = b.schnitt.stuecke[k];
        jsonObjekt st;
        st.feld("marke", s.marke);
        st.feld("augen", static_cast<long long>(s.augen));
        st.feld("urteil", static_cast<long long>(urteil[k]));
        st.feld("titel", stueckTitel(s));
        std::string weg = "[";
        for (std::size_t j = 0; j < s.weg.size(); ++j) {
            if (j)
                weg += ',';
            weg += std::to_string(z.bildschirmX(s.weg[j].x)) + ',' +
                   std::to_string(z.bildschirmY(s.weg[j].y));
        }
        st.roh("weg", weg + ']');
        std::string augen = "[";
        for (std::size_t j = 0; j < s.augenOrte.size(); ++j) {
            if (j)
                augen += ',';
            augen += std::to_string(z.bildschirmX(s.augenOrte[j].x)) + ',' +
                     std::to_string(z.bildschirmY(s.augenOrte[j].y));
        }
        st.roh("augenOrte", augen + ']');
        if (k)
            stuecke += ',';
        stuecke += st.fertig();
    }
    return stuecke + ']';
}

// The report in sentences, as the handout and the comparison print them.
std::string saetzeJson(const bilanz& b)
{
    static const char* const arten[] = {"titel", "text", "passt", "weicht"};
    std::string aus = "[";
    for (const berichtSatz& s : berichtSaetze(b)) {
        jsonObjekt o;
        o.feld("art", std::string(arten[static_cast<int>(s.was)]));
        o.feld("text", s.text);
        if (aus.size() > 1)
            aus += ',';
        aus += o.fertig();
    }
    return aus + ']';
}

std::string monatUndJahr(const fensterZustand& z)
{
    return std::string(monatsNameUtf8(z.rebe.monat)) + ", année " + std::to_string(rebenJahr(z));
}

} // namespace

class seitenSitzung {
public:
    seitenSitzung(int clientBreite, int clientHoehe) : lauf(clientBreite, clientHoehe)
    {
        jahre.leeren();
        jahreVerlauf[lauf.sitz.position()] = jahre;
    }

    // One line of the batch language; the messages it gave (French, one a line), or the
    // problem of the line itself, after "ligne : ".
    std::string zeile(const std::string& text)
    {
        const skriptZeile z = zeileLesen(text);
        if (!z.fehler.empty())
            return "ligne : " + lektionsFehlerFranzoesisch(z.fehler);
        if (!z.aktion)
            return {};
        return tun(*z.aktion);
    }

    // The page's session draws every picture of its commands into the paint box's image, as
    // the window's does (a bend move only redraws the branch bent); a worker's only lays out.
    void bildBehalten(bool an) { mitBild = an; }

    // The first picture into the paint box's image. The session's start-up paint, which the
    // lesson has, only laid the vine out; this draws the same picture, as png would draw it
    // there, and so is no command of its own.
    void ersteBild()
    {
        speicherLeinwand& bild = lauf.paintBoxBild;
        bild.stiftUndPinselVon(lauf.paintBoxLeinwand);
        lauf.zustand.setzeLeinwand(&bild);
        lauf.zustand.bildZeichnen();
        lauf.zustand.setzeLeinwand(nullptr);
        if (!lauf.zustand.bildUnvollstaendig)
            lauf.paintBoxLeinwand.stiftUndPinselVon(bild);
    }

    // The paint box as its last picture left it, R G B A a pixel, valid until the next call.
    emscripten::val bild()
    {
        rgbaFuellen(lauf.paintBoxBild, rgba);
        return bytesAlsArray(rgba);
    }
    int bildBreite() const { return lauf.paintBoxBild.breite(); }
    int bildHoehe() const { return lauf.paintBoxBild.hoehe(); }

    // The labels, the buttons' states, the status bar's figures and the history.
    std::string zustand() const
    {
        const fensterZustand& z = lauf.zustand;
        jsonObjekt o;
        o.feld("saison", cp1252NachUtf8(z.monatLabel()));
        o.feld("modus", cp1252NachUtf8(z.modusLabel()));
        o.feld("modusNummer", static_cast<long long>(z.werkzeug.modus));
        o.feld("retour", z.rueckAktiv());
        o.feld("cursor", static_cast<long long>(z.werkzeug.cursorNummer));
        o.feld("monat", static_cast<long long>(z.rebe.monat));
        o.feld("monatsName", std::string(monatsNameUtf8(z.rebe.monat)));
        o.feld("jahr", static_cast<long long>(rebenJahr(z)));
        o.feld("zweige", zweigZahl(z));
        o.feld("breite", static_cast<long long>(z.paintBoxBreite()));
        o.feld("hoehe", static_cast<long long>(z.paintBoxHoehe()));
        // A decimal text: the number does not fit a JavaScript number exactly.
        o.feld("stand", std::to_string(rebenStand(z)));
        o.feld("biegeZug",
               z.werkzeug.modus == werkzeugModus::biegen && z.werkzeug.zug.gedrueckt == 1);
        // The view, for the wheel that zooms about the pointer.
        o.zahl("versatzX", z.ansicht.versatzX);
        o.zahl("versatzY", z.ansicht.versatzY);
        o.zahl("massstab", z.ansicht.massstab);
        o.zahl("mitteX", z.ansicht.mitteX);
        o.zahl("mitteY", z.ansicht.mitteY);
        o.feld("kannZurueck", lauf.sitz.kannZurueck());
        o.feld("kannVor", lauf.sitz.kannVor());
        o.feld("position", static_cast<long long>(lauf.sitz.position()));
        o.roh("verlauf", jsonListe(lauf.sitz.schrittTexte()));
        o.feld("lektionGanz", lauf.sitz.lektionGanz());
        o.feld("system", std::string(lauf.erziehungsSystem->kennung));
        return o.fertig();
    }

    // The lesson of the session so far, as taille-batch replays it; empty when it has a gap.
    std::string lektion() const
    {
        return lauf.sitz.lektionGanz() ? lektionText(lauf.sitz.lektion()) : std::string();
    }

    // Files: what the page hands in before an open, and what a save wrote.
    void dateiAblegen(const std::string& name, const emscripten::val& bytes)
    {
        dateiAblage::ablegen(name, bytesVon(bytes));
    }
    emscripten::val datei(const std::string& name)
    {
        const std::string* bytes = dateiAblage::finden(name);
        dateiPuffer.assign(bytes ? bytes->begin() : std::string::const_iterator(),
                           bytes ? bytes->end() : std::string::const_iterator());
        if (!bytes)
            return emscripten::val::null();
        return bytesAlsArray(dateiPuffer);
    }

    // A lesson opened: its steps for the player, or the French message why it cannot be.
    std::string lektionOeffnen(const emscripten::val& bytes)
    {
        std::istringstream ein(bytesVon(bytes));
        lektionGelesen gelesen = lektionLesen(ein);
        if (!gelesen.fehler.empty())
            return "!La leçon ne peut pas être lue : ligne " + std::to_string(gelesen.fehlerZeile) +
                   " : " + lektionsFehlerFranzoesisch(gelesen.fehler);
        std::vector<lektionsSchritt> stellen = lektionsSchritte(gelesen.befehle);
        if (stellen.empty())
            return "!La leçon ne peut pas être rejouée.";
        spielBefehle = std::move(gelesen.befehle);
        spielStellen = std::move(stellen);
        spielPos = -1;
        std::vector<std::string> texte;
        for (const lektionsSchritt& s : spielStellen)
            texte.push_back(s.text);
        return jsonListe(texte);
    }

    // The player to step ziel: forward it goes on from where it is, back it starts the lesson
    // again from its start. The first message of its commands, if any.
    std::string lektionGehe(int ziel)
    {
        if (spielStellen.empty())
            return {};
        ziel = std::clamp(ziel, 0, static_cast<int>(spielStellen.size()) - 1);
        const std::size_t von = spielPos >= 0 && ziel > spielPos
                                    ? spielStellen[static_cast<std::size_t>(spielPos)].ende
                                    : 0;
        const std::size_t bis = spielStellen[static_cast<std::size_t>(ziel)].ende;
        std::string erste;
        for (std::size_t k = von; k < bis && k < spielBefehle.size(); ++k) {
            std::string t = tun(spielBefehle[k]);
            if (erste.empty())
                erste = std::move(t);
        }
        tun(befehlMit(befehlArt::malen));
        spielPos = ziel;
        return erste;
    }
    int lektionStelle() const { return spielPos; }

    // The report and the marks of the check, as the report panel shows them.
    std::string bilanzJson(bool mitVorschau)
    {
        fensterZustand& z = lauf.zustand;
        bilanz b = bilanzZiehen(z, *lauf.erziehungsSystem, lauf.regeln);
        if (mitVorschau) {
            std::unique_ptr<fensterZustand> kopie = vorschauKopie(z);
            if (!kopie) {
                b.vorschauMeldung = vorschauOhneSpeicher();
            } else {
                vorschauLauf v(std::move(kopie));
                for (int k = 0, n = bilanzSchritte(z.rebe.monat); k < n; ++k) {
                    b.vorschauMeldung = v.schritt();
                    if (!b.vorschauMeldung.empty())
                        break;
                }
                if (b.vorschauMeldung.empty()) {
                    b.austrieb = v.austrieb;
                    b.ernte = v.ernte;
                }
            }
        }
        jsonObjekt o;
        o.feld("zeilen", berichtZeilen(b));
        o.feld("formJahr", formJahrText(b.schnitt, *b.regel));
        o.roh("stuecke", stueckeJson(z, b));
        std::string punkte = "[";
        for (std::size_t k = 0; k < b.pruef.punkte.size(); ++k) {
            jsonObjekt p;
            p.feld("passt", b.pruef.punkte[k].passt);
            p.feld("text", b.pruef.punkte[k].text);
            if (k)
                punkte += ',';
            punkte += p.fertig();
        }
        o.roh("punkte", punkte + ']');
        o.feld("winter", b.pruef.winter);
        return o.fertig();
    }

    // The look ahead, one press at a time, so that its caller can show progress and stop.
    // The number of presses to the horizon, or -1 and the message in vorschauMeldung.
    int vorschauBeginnen()
    {
        vorschauMeldung.clear();
        vorschau.reset();
        std::unique_ptr<fensterZustand> kopie = vorschauKopie(lauf.zustand);
        if (!kopie) {
            vorschauMeldung = vorschauOhneSpeicher();
            return -1;
        }
        vorschau.emplace(std::move(kopie));
        return horizontSchritte(lauf.vorschauHorizont, lauf.zustand.rebe.monat);
    }
    // An empty text, or why the look ahead cannot go on.
    std::string vorschauSchritt()
    {
        if (!vorschau)
            return vorschauMeldung;
        return vorschau->schritt();
    }
    // The look ahead's picture, drawn from the pen and brush the paint box holds now.
    emscripten::val vorschauBild()
    {
        if (!vorschau)
            return emscripten::val::null();
        fensterZustand& kopie = vorschau->zustand();
        vorschauLeinwand.stiftUndPinselVon(lauf.paintBoxLeinwand);
        kopie.setzeLeinwand(&vorschauLeinwand);
        kopie.bildZeichnen();
        kopie.setzeLeinwand(nullptr);
        if (kopie.bildUnvollstaendig)
            return emscripten::val::null();
        rgbaFuellen(vorschauLeinwand, vorschauRgba);
        return bytesAlsArray(vorschauRgba);
    }
    int vorschauBreite() const { return vorschauLeinwand.breite(); }
    int vorschauHoehe() const { return vorschauLeinwand.hoehe(); }
    std::string vorschauTitel() const { return horizontName(lauf.vorschauHorizont); }

    // The years of the session for the chart, "annee,grappes,pousses,yeux" a line.
    std::string jahreCsv() const { return jahre.csv(); }

    // What a cut press at (x, y) would take away, for the mark under the pointer.
    std::string schnittMarke(int x, int y)
    {
        const schnittVorschau v = schnittVorschauBerechnen(lauf.zustand, x, y);
        jsonObjekt o;
        o.feld("vorhanden", v.vorhanden);
        if (!v.vorhanden)
            return o.fertig();
        o.roh("knoten", "[" + std::to_string(v.knoten.x) + "," + std::to_string(v.knoten.y) + "]");
        o.feld("augen", static_cast<long long>(v.augen));
        std::string linien = "[";
        for (std::size_t k = 0; k < v.linien.size(); ++k) {
            if (k)
                linien += ',';
            linien += '[';
            for (std::size_t j = 0; j < v.linien[k].size(); ++j) {
                if (j)
                    linien += ',';
                linien += std::to_string(v.linien[k][j].x) + ',' + std::to_string(v.linien[k][j].y);
            }
            linien += ']';
        }
        o.roh("linien", linien + ']');
        return o.fertig();
    }

    // The program's proposed pruning for the vine now: its steps where they are in the paint
    // box, or why there is none.
    std::string vorschlagJson()
    {
        fensterZustand& z = lauf.zustand;
        const vorschlag v = vorschlagMachen(z, lauf.regeln.fuer(*lauf.erziehungsSystem));
        jsonObjekt o;
        o.feld("hinweis", v.hinweis);
        std::string schritte = "[";
        for (const vorschlagSchritt& s : v.schritte) {
            jsonObjekt j;
            j.feld("schnitt", s.was == vorschlagSchritt::art::schnitt);
            j.feld("x", static_cast<long long>(z.bildschirmX(s.ort.x)));
            j.feld("y", static_cast<long long>(z.bildschirmY(s.ort.y)));
            j.feld("stueck", s.stueck);
            j.feld("grund", s.grund);
            if (schritte.size() > 1)
                schritte += ',';
            schritte += j.fertig();
        }
        o.roh("schritte", schritte + ']');
        return o.fertig();
    }

    // The figures of the check for the chosen system: each field's text, bounds, value and
    // the textbook's value.
    std::string regelnJson() const
    {
        const erziehungsRegel& system = *lauf.erziehungsSystem;
        const auto werte = lauf.regeln.werte(system.art);
        const auto lehrbuch = regelTafel().werte(system.art);
        const std::vector<regelTafel::feld> felder = regelTafel::felder();
        jsonObjekt o;
        o.feld("system", std::string(system.name));
        o.feld("kennung", std::string(system.kennung));
        std::string liste = "[";
        for (std::size_t k = 0; k < felder.size(); ++k) {
            jsonObjekt f;
            f.feld("schluessel", felder[k].schluessel);
            f.feld("text", felder[k].text);
            f.feld("min", static_cast<long long>(felder[k].min));
            f.feld("max", static_cast<long long>(felder[k].max));
            f.feld("wert", static_cast<long long>(werte[k].second));
            f.feld("lehrbuch", static_cast<long long>(lehrbuch[k].second));
            if (k)
                liste += ',';
            liste += f.fertig();
        }
        o.roh("felder", liste + ']');
        return o.fertig();
    }

    // Figures changed in the settings, "KEY VALUE" a line: checked on a copy first, a minimum
    // raised above the old maximum going after the maximum, then made as rules commands in
    // the order that works. Empty, or why nothing was changed.
    std::string regelnSetzen(const std::string& text)
    {
        std::vector<std::pair<std::string, std::string>> offen;
        std::istringstream ein(text);
        for (std::string schluessel, wert; ein >> schluessel >> wert;)
            offen.emplace_back(schluessel, wert);
        regelTafel probe = lauf.regeln;
        std::vector<std::pair<std::string, std::string>> geordnet;
        std::string fehler;
        for (int runde = 0; runde < 2 && !offen.empty(); ++runde) {
            std::vector<std::pair<std::string, std::string>> noch;
            for (const auto& paar : offen) {
                const std::string warum = probe.setzen(paar.first, paar.second);
                (warum.empty() ? geordnet : noch).push_back(paar);
                if (!warum.empty())
                    fehler = warum;
            }
            offen = std::move(noch);
        }
        if (!offen.empty())
            return "Rien n'a été changé : " + fehler + ".";
        std::string erste;
        for (const auto& [schluessel, wert] : geordnet) {
            std::string t = zeile("rules " + schluessel + " " + wert);
            if (erste.empty())
                erste = std::move(t);
        }
        return erste;
    }

    // An exercise of the page's own by its name, made from its source the first time; its
    // title, statement and system as JSON, or "!" and the French message.
    std::string uebungStarten(const std::string& name)
    {
        const std::string quelle = uebungQuelle(name);
        if (!dateiAblage::finden(quelle))
            return "!Il n'y a pas d'exercice « " + name + " ».";
        const std::string ziel = quelle.substr(0, quelle.size() - 3);
        if (!dateiAblage::finden(ziel)) {
            std::ostringstream meldungen;
            if (uebungMachen(quelle, ziel, meldungen) != 0)
                return "!L'exercice « " + name + " » n'a pas pu être préparé : " + meldungen.str();
        }
        const uebungGefunden g = uebungDateiLesen(ziel, lauf.zustand.speicherGrenze);
        if (!g.u)
            return "!" + g.fehler;
        return uebungBeginnen(*g.u);
    }

    // An exercise file the user opened, read as the desktop reads one.
    std::string uebungOeffnen(const std::string& name, const emscripten::val& bytes)
    {
        dateiAblage::ablegen(name, bytesVon(bytes));
        const uebungGefunden g = uebungDateiLesen(name, lauf.zustand.speicherGrenze);
        dateiAblage::ablegen(name, {});
        if (!g.u)
            return "!" + g.fehler;
        return uebungBeginnen(*g.u);
    }

    // The session so far as an exercise file, or "!" and why it cannot be one.
    std::string uebungAlsText(const std::string& titel, const std::string& aufgabe,
                              const std::string& system) const
    {
        if (!lauf.sitz.lektionGanz())
            return "!" + std::string(lektionLueckeMeldung);
        uebung u;
        u.titel = titel;
        u.aufgabe = aufgabe;
        if (const erziehungsRegel* r = regelMitKennung(system))
            u.system = r;
        u.lektion = lektionText(lauf.sitz.lektion());
        return uebungText(u);
    }

    // What a handout shows, worked out on copies: the vine with the whole of it in view and the
    // marks of its pieces, the report in sentences, and the vine a year ahead. The pictures are
    // ergebnisBild 0 and, when the year could be grown, 1.
    std::string ficheJson()
    {
        const fensterZustand& z = lauf.zustand;
        const erziehungsRegel& regel = lauf.regeln.fuer(*lauf.erziehungsSystem);
        ergebnisse.clear();
        std::unique_ptr<fensterZustand> jetzt = z.klonen();
        ansichtEinpassen(*jetzt);
        const bilanz bericht = seiteLesen(*jetzt, regel, lauf.regeln).bericht;
        jsonObjekt o;
        o.feld("bild", ergebnisMalen(*jetzt));
        o.feld("jetzt", monatUndJahr(*jetzt));
        o.feld("winter", bericht.schnitt.winter);
        o.roh("stuecke", stueckeJson(*jetzt, bericht));
        o.roh("saetze", saetzeJson(bericht));
        if (std::unique_ptr<fensterZustand> kopie = vorschauKopie(z)) {
            vorschauLauf v(std::move(kopie));
            bool gut = true;
            for (int k = horizontSchritte(horizont::einJahr, z.rebe.monat); k > 0 && gut; --k)
                gut = v.schritt().empty();
            if (gut) {
                std::unique_ptr<fensterZustand> spaeter = v.zustand().klonen();
                ansichtEinpassen(*spaeter);
                if (ergebnisMalen(*spaeter))
                    o.feld("spaeter", monatUndJahr(*spaeter));
            }
        }
        return o.fertig();
    }

    // Two prunings side by side, as "comparer…" shows them: for each of two files of the store, its
    // vine whole in view with its marks, its report in sentences and its looks ahead (the next
    // bud break, the next harvest), then the lines `compare` writes and the differences. The
    // pictures are ergebnisBild 0 to 5 (now, bud break, harvest; first, then second), a
    // picture that could not be made an empty one. Or "!" and the French message.
    // The files are named as the user chose them, which two learners' files may share.
    std::string vergleichJson(const std::string& erste, const std::string& ersterName,
                              const std::string& zweite, const std::string& zweiterName)
    {
        const erziehungsRegel& regel = lauf.regeln.fuer(*lauf.erziehungsSystem);
        const int breite = lauf.zustand.ansicht.fensterBreite;
        const int hoehe = lauf.zustand.ansicht.fensterHoehe;
        ergebnisse.clear();
        std::vector<vergleichsSeite> seiten;
        std::string json = "{\"seiten\":[";
        const std::pair<const std::string*, const std::string*> dateien[] = {
            {&erste, &ersterName}, {&zweite, &zweiterName}};
        for (const auto& [datei, name] : dateien) {
            geladeneSeite geladen = seiteLaden(*datei, breite, hoehe);
            if (!geladen.zustand)
                return "!" + geladen.fehler;
            // Each vine whole in its picture, as the learners left it.
            ansichtEinpassen(*geladen.zustand);
            const fensterZustand& z = *geladen.zustand;
            vergleichsSeite seite = seiteLesen(z, regel, lauf.regeln);
            seite.name = *name;
            ergebnisMalen(z);
            const int austrieb = static_cast<int>(ergebnisse.size());
            ergebnisse.push_back(std::make_unique<speicherLeinwand>());
            ergebnisse.push_back(std::make_unique<speicherLeinwand>());
            if (std::unique_ptr<fensterZustand> kopie = vorschauKopie(z)) {
                vorschauLauf v(std::move(kopie));
                const int fruehling = horizontSchritte(horizont::fruehling, z.rebe.monat);
                const int bisErnte = horizontSchritte(horizont::ernte, z.rebe.monat);
                for (int k = 1; k <= std::max(fruehling, bisErnte); ++k) {
                    if (!v.schritt().empty())
                        break;
                    if (k == fruehling)
                        ergebnisMalen(v.zustand(), austrieb);
                    if (k == bisErnte)
                        ergebnisMalen(v.zustand(), austrieb + 1);
                }
            }
            jsonObjekt o;
            o.feld("name", seite.name);
            o.feld("jetzt", monatUndJahr(z));
            o.roh("stuecke", stueckeJson(z, seite.bericht));
            o.roh("saetze", saetzeJson(seite.bericht));
            if (seiten.size())
                json += ',';
            json += o.fertig();
            seiten.push_back(std::move(seite));
        }
        json += "],";
        jsonObjekt rest;
        rest.feld("zeilen", vergleichZeilen(seiten[0], seiten[1]));
        rest.roh("unterschiede", jsonListe(unterschiede(seiten[0], seiten[1])));
        return json + rest.fertig().substr(1);
    }

    // The pictures of the last handout or comparison, R G B A a pixel.
    emscripten::val ergebnisBild(int k)
    {
        if (k < 0 || k >= static_cast<int>(ergebnisse.size()) ||
            !ergebnisse[static_cast<std::size_t>(k)]->breite())
            return emscripten::val::null();
        rgbaFuellen(*ergebnisse[static_cast<std::size_t>(k)], rgba);
        return bytesAlsArray(rgba);
    }
    int ergebnisBreite(int k) const
    {
        return k >= 0 && k < static_cast<int>(ergebnisse.size())
                   ? ergebnisse[static_cast<std::size_t>(k)]->breite()
                   : 0;
    }
    int ergebnisHoehe(int k) const
    {
        return k >= 0 && k < static_cast<int>(ergebnisse.size())
                   ? ergebnisse[static_cast<std::size_t>(k)]->hoehe()
                   : 0;
    }

private:
    std::string uebungBeginnen(const uebung& u)
    {
        std::ostringstream meldungen;
        const std::string fehler = lauf.uebungBeginnen(
            u, meldungen, [this, &meldungen](const befehl& b) { return einzeln(b, meldungen); });
        // The chart keeps the years the exercise grew; the history begins here.
        jahreVerlauf.clear();
        jahreVerlauf[lauf.sitz.position()] = jahre;
        std::string text = meldungen.str();
        if (!fehler.empty())
            text += fehler;
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        jsonObjekt o;
        o.feld("titel", u.titel);
        o.feld("aufgabe", u.aufgabe);
        o.feld("system", std::string(u.system->kennung));
        o.feld("systemName", std::string(u.system->name));
        o.feld("meldung", text);
        return o.fertig();
    }

    // z drawn onto a canvas of its paint box's size, from the paint box's pen and brush: as
    // the result at stelle, else as the next one. False when it could not be drawn whole (the
    // result is then an empty picture).
    bool ergebnisMalen(const fensterZustand& z, int stelle = -1)
    {
        if (stelle < 0) {
            stelle = static_cast<int>(ergebnisse.size());
            ergebnisse.push_back(nullptr);
        }
        auto& ziel = ergebnisse[static_cast<std::size_t>(stelle)];
        ziel = std::make_unique<speicherLeinwand>();
        std::unique_ptr<fensterZustand> kopie = z.klonen();
        ziel->stiftUndPinselVon(lauf.paintBoxLeinwand);
        kopie->setzeLeinwand(ziel.get());
        kopie->bildZeichnen();
        kopie->setzeLeinwand(nullptr);
        if (kopie->bildUnvollstaendig) {
            ziel = std::make_unique<speicherLeinwand>();
            return false;
        }
        return true;
    }

    // One command with the chart's years around each season step.
    bool einzeln(const befehl& b, std::ostream& meldungen)
    {
        const fensterZustand& z = lauf.zustand;
        const bool schritt =
            b.art == befehlArt::wachsen ||
            (b.art == befehlArt::druecken && z.werkzeug.modus == werkzeugModus::wachsen);
        const bool neueGeschichte = b.art == befehlArt::start || b.art == befehlArt::neu ||
                                    b.art == befehlArt::laden || b.art == befehlArt::ladenAusText;
        // Each picture of the driver's own (paint, ppm) lets the canvas go when done.
        if (mitBild)
            lauf.zustand.setzeLeinwand(&lauf.paintBoxBild);
        if (schritt && b.art == befehlArt::wachsen) {
            // Each press on its own, as the window's chart follows every step.
            for (int k = 0; k < b.a; ++k) {
                jahre.vorSchritt(z);
                befehl eine = b;
                eine.a = 1;
                const bool gut = lauf.ausfuehren(eine, meldungen);
                jahre.nachSchritt(z);
                if (!gut)
                    return false;
            }
            return true;
        }
        if (schritt)
            jahre.vorSchritt(z);
        const bool gut = lauf.ausfuehren(b, meldungen);
        if (schritt)
            jahre.nachSchritt(z);
        else if (neueGeschichte && gut)
            jahre.leeren();
        return gut;
    }

    std::string tun(const befehl& b)
    {
        const bool neueGeschichte = b.art == befehlArt::start || b.art == befehlArt::neu ||
                                    b.art == befehlArt::laden || b.art == befehlArt::ladenAusText;
        const int vorher = lauf.sitz.position();
        std::ostringstream meldungen;
        einzeln(b, meldungen);
        // The chart's years go with the history: undo and redo bring back those of the step.
        const int jetzt = lauf.sitz.position();
        if (b.art == befehlArt::verlaufZurueck || b.art == befehlArt::verlaufVor ||
            b.art == befehlArt::verlaufGehen) {
            if (const auto stelle = jahreVerlauf.find(jetzt); stelle != jahreVerlauf.end())
                jahre = stelle->second;
        } else if (jetzt != vorher || neueGeschichte) {
            jahreVerlauf.erase(jahreVerlauf.lower_bound(jetzt), jahreVerlauf.end());
            jahreVerlauf[jetzt] = jahre;
        }
        std::string text = meldungen.str();
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    skriptLauf lauf;
    bool mitBild = false;
    chronik jahre;
    std::map<int, chronik> jahreVerlauf; // by the history's position
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> dateiPuffer;
    std::vector<befehl> spielBefehle;
    std::vector<lektionsSchritt> spielStellen;
    int spielPos = -1;
    std::optional<vorschauLauf> vorschau;
    std::string vorschauMeldung;
    speicherLeinwand vorschauLeinwand;
    std::vector<std::uint8_t> vorschauRgba;
    std::vector<std::unique_ptr<speicherLeinwand>> ergebnisse;
};

// The help text's lines from the bytes of hilfe.doc, in UTF-8, one a line.
std::string hilfeAusBytes(const emscripten::val& bytes)
{
    std::string aus;
    for (const std::string& z : hilfeZeilen(bytesVon(bytes))) {
        aus += cp1252NachUtf8(z);
        aus += '\n';
    }
    return aus;
}

// The source of an exercise that comes with the page, kept for when it is first asked for.
void uebungQuelleAblegen(const std::string& name, const std::string& text)
{
    uebungsQuellen()[name] = text;
    dateiAblage::ablegen(uebungQuelle(name), text);
}

// The page's exercises in the menu's order (by rank, then by name), as
// [{"name", "titel", "system"}]; a source that cannot be read is left out, as on the desktop.
std::string uebungenJson()
{
    std::vector<uebung> liste;
    for (const auto& [name, text] : uebungsQuellen())
        if (uebungGelesen g = uebungLesen(text, name); g.fehler.empty())
            liste.push_back(std::move(g.u));
    std::stable_sort(liste.begin(), liste.end(), [](const uebung& a, const uebung& b) {
        const int ra = a.rang > 0 ? a.rang : uebungRangMax + 1;
        const int rb = b.rang > 0 ? b.rang : uebungRangMax + 1;
        return ra < rb;
    });
    std::string aus = "[";
    for (const uebung& u : liste) {
        jsonObjekt o;
        o.feld("name", u.name);
        o.feld("titel", u.titel);
        o.feld("system", std::string(u.system->kennung));
        if (aus.size() > 1)
            aus += ',';
        aus += o.fertig();
    }
    return aus + ']';
}

// The training systems the check knows, [{"kennung": ..., "name": ...}].
std::string systemeJson()
{
    std::string aus = "[";
    for (const erziehungsRegel& r : erziehungsRegeln()) {
        jsonObjekt o;
        o.feld("kennung", std::string(r.kennung));
        o.feld("name", std::string(r.name));
        if (aus.size() > 1)
            aus += ',';
        aus += o.fertig();
    }
    return aus + ']';
}

} // namespace taille

EMSCRIPTEN_BINDINGS(taille_seite)
{
    using namespace taille;
    emscripten::class_<seitenSitzung>("Sitzung")
        .constructor<int, int>()
        .function("zeile", &seitenSitzung::zeile)
        .function("bildBehalten", &seitenSitzung::bildBehalten)
        .function("ersteBild", &seitenSitzung::ersteBild)
        .function("bild", &seitenSitzung::bild)
        .function("bildBreite", &seitenSitzung::bildBreite)
        .function("bildHoehe", &seitenSitzung::bildHoehe)
        .function("zustand", &seitenSitzung::zustand)
        .function("lektion", &seitenSitzung::lektion)
        .function("dateiAblegen", &seitenSitzung::dateiAblegen)
        .function("datei", &seitenSitzung::datei)
        .function("lektionOeffnen", &seitenSitzung::lektionOeffnen)
        .function("lektionGehe", &seitenSitzung::lektionGehe)
        .function("lektionStelle", &seitenSitzung::lektionStelle)
        .function("bilanz", &seitenSitzung::bilanzJson)
        .function("vorschauBeginnen", &seitenSitzung::vorschauBeginnen)
        .function("vorschauSchritt", &seitenSitzung::vorschauSchritt)
        .function("vorschauBild", &seitenSitzung::vorschauBild)
        .function("vorschauBreite", &seitenSitzung::vorschauBreite)
        .function("vorschauHoehe", &seitenSitzung::vorschauHoehe)
        .function("vorschauTitel", &seitenSitzung::vorschauTitel)
        .function("jahreCsv", &seitenSitzung::jahreCsv)
        .function("schnittMarke", &seitenSitzung::schnittMarke)
        .function("vorschlag", &seitenSitzung::vorschlagJson)
        .function("regeln", &seitenSitzung::regelnJson)
        .function("regelnSetzen", &seitenSitzung::regelnSetzen)
        .function("uebungStarten", &seitenSitzung::uebungStarten)
        .function("uebungOeffnen", &seitenSitzung::uebungOeffnen)
        .function("uebungAlsText", &seitenSitzung::uebungAlsText)
        .function("fiche", &seitenSitzung::ficheJson)
        .function("vergleich", &seitenSitzung::vergleichJson)
        .function("ergebnisBild", &seitenSitzung::ergebnisBild)
        .function("ergebnisBreite", &seitenSitzung::ergebnisBreite)
        .function("ergebnisHoehe", &seitenSitzung::ergebnisHoehe);
    emscripten::function("hilfe", &hilfeAusBytes);
    emscripten::function("uebungQuelleAblegen", &uebungQuelleAblegen);
    emscripten::function("uebungen", &uebungenJson);
    emscripten::function("systeme", &systemeJson);
    emscripten::function("menues", &seitenMenueJson);
}
