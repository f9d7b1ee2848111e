/*
 * Passes the commands of a front to the vine, the tools, the view and the vine file, and draws
 * again when the picture may have changed. A full picture also lays the tree out, and later steps
 * and tools read that layout, so without a canvas or without memory for one the layout is still
 * made. Pan and zoom draw from the existing layout, and drag moves redraw only a part where the
 * canvas allows it. The counter bilder ties these paths together: it is noted on the canvas after
 * a finished picture and shown to it again before a partial one.
 */
#include "app/fensterZustand.h"

#include <functional>
#include <new>
#include <optional>

#include "draw/bild.h"
#include "model/legen.h"
#include "model/speicherGrenze.h"
#include "season/saison.h"

namespace taille {

namespace {

const char* const meldungNichtWiederLesbar =
    "Cette saison rendrait la vigne impossible \xC3\xA0 rouvrir depuis un fichier : elle n'a pas "
    "eu lieu. Taillez la vigne.";

} // namespace

// The literal is split before "cissez" because c is a hex digit: joined, the escape would run on
// as \xA9c instead of ending at \xA9.
const char* const bildOhneSpeicher = "M\xC3\xA9moire insuffisante pour dessiner la vigne : "
                                     "taillez-la ou r\xC3\xA9tr\xC3\xA9"
                                     "cissez la fen\xC3\xAAtre.";

fensterZustand::fensterZustand() : speicherGrenze(speicherGrenzeErmitteln())
{
}

// The canvas, schnittAblage, schonGelegt and bildUnvollstaendig are left at their defaults, so a
// copy never draws on the original's canvas or puts cut wood in its store. The list is written by
// hand: a new field that a copy must carry has to be added here.
fensterZustand::fensterZustand(const fensterZustand& o)
    : rebe(o.rebe), ansicht(o.ansicht), draht(o.draht), werkzeug(o.werkzeug), datei(o.datei),
      monatText(o.monatText), modusText(o.modusText), bilder(o.bilder),
      letzterSchritt(o.letzterSchritt), schritteGetan(o.schritteGetan),
      speicherGrenze(o.speicherGrenze)
{
}

std::unique_ptr<fensterZustand> fensterZustand::klonen() const
{
    // The copy constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<fensterZustand>(new fensterZustand(*this));
}

// Calls f with what the tools act on; their pictures are the front's. A move of a drag that
// bends a branch changes only that branch's shape, a move of a wire drag only the wires.
template <typename F> auto fensterZustand::mitBezug(F&& f, bool zug)
{
    // The choice is made when a tool calls this, not when it is built, so it follows the drag as
    // it stands at that moment. Without zug, or with no bend drag running, the whole picture is
    // drawn.
    const std::function<void()> zeichnen = [this, zug] {
        if (!zug || !werkzeug.biegeZugLaeuft())
            bildZeichnen();
        else if (werkzeug.zug.zugZiel == zugZielZweig)
            zweigBildZeichnen();
        else
            drahtBildZeichnen();
    };
    return f(werkzeugBezug{rebe, draht, ansicht, zeichnen, speicherGrenze, schnittAblage});
}

void fensterZustand::formCreate(int clientBreite, int clientHoehe)
{
    // Index 0 is a filler so that the month number is the index: month 5 gives "print.  ".
    monatText = {"",         "autom ",   "hiver ",       "hiver ",       "hiver ",       "print.  ",
                 "print.  ", "print.  ", " \xE9t\xE9  ", " \xE9t\xE9  ", " \xE9t\xE9  ", "autom ",
                 "autom "};
    // The order must follow the values of werkzeugModus, since modusLabel casts the mode to this
    // index.
    modusText = {"aucun ", "courbe", "couper   ", "pousser"};

    draht = drahtAnfang;

    rebe.stockSetzen(rebe::neuerStock(rebe.zufallsFolge));
    rebe.sicherung.reset();

    werkzeug.zug.gedrueckt = 0;
    werkzeug.modus = werkzeugModus::keins;
    werkzeug.zug.zugZiel = zugZielZweig;
    rebe.monat = 5;

    ansicht.beimStart(clientBreite, clientHoehe);
    werkzeug.cursorNummer = cursorStandard;
}

void fensterZustand::formResize(int clientBreite, int clientHoehe)
{
    ansicht.groesseAendern(clientBreite, clientHoehe);
}

void fensterZustand::neuClick()
{
    // The new stock first: one that finds no memory leaves the old vine and its sequence.
    const zufall folgeVorher = rebe.zufallsFolge;
    std::unique_ptr<zweig> neu;
    try {
        neu = rebe::neuerStock(rebe.zufallsFolge);
    } catch (const std::bad_alloc&) {
        // A failed attempt may already have drawn numbers; with the sequence put back, the next
        // New grows the stock this one would have.
        rebe.zufallsFolge = folgeVorher;
        throw;
    }
    rebe.stock.reset();
    rebe.stockSetzen(std::move(neu));
    werkzeug.zug.gedrueckt = 0;
    werkzeug.modus = werkzeugModus::keins;
    ansicht.neu();
    rebe.monat = 5;
    bildZeichnen();
}

// The four pans move the view alone, so the layout stands and the picture is made from it.
void fensterZustand::hochClick()
{
    ansicht.hoch();
    bildAusLageZeichnen();
}

void fensterZustand::runterClick()
{
    ansicht.runter();
    bildAusLageZeichnen();
}

void fensterZustand::linksClick()
{
    ansicht.links();
    bildAusLageZeichnen();
}

void fensterZustand::rechtsClick()
{
    ansicht.rechts();
    bildAusLageZeichnen();
}

void fensterZustand::grossClick()
{
    // When the view reports no change, nothing is drawn and bilder stays as it is.
    if (ansicht.groesser())
        bildAusLageZeichnen();
}

void fensterZustand::kleinClick()
{
    if (ansicht.kleiner())
        bildAusLageZeichnen();
}

void fensterZustand::paintBox1Paint()
{
    bildZeichnen();
}

bool fensterZustand::bildPasst(const leinwand& ziel, const ::taille::ansicht& sicht) const
{
    const std::uint64_t pixel = ziel.bildSpeicher(sicht.paintBreite, sicht.paintHoehe);
    // The pixels are counted in branches, rounded down, and must stay below the places there are:
    // pixels worth ten and a half branches count as ten and need at least eleven places. A canvas
    // that asks for no pixel memory fits under every limit.
    return pixel == 0 || pixel / bytesJeZweig < zweigPlaetze(speicherGrenze);
}

// Needs a canvas, so callers come here only after nurLegen has said no. No bildKennung follows, as
// there is no finished picture to note.
void fensterZustand::ohneBild()
{
    zeichenFlaeche->bildAbbrechen();
    bildUnvollstaendig = true;
    // Laying out takes no memory: the vine is what the picture would have left.
    rahmenVergessen();
    if (rebe.stock)
        zweigLegen(*rebe.stock, stockLage.richtung, stockLage.x, stockLage.y);
}

void fensterZustand::bildZeichnen()
{
    // Counted before drawing, so the canvas is given this picture's own number: after picture 6
    // this one is noted as 7, and a bend move that follows asks for 7 before it counts itself as
    // 8.
    ++bilder;
    bildUnvollstaendig = false;
    if (nurLegen()) {
        // What the season step and the tools read afterwards is the layout alone.
        if (rebe.stock && !schonGelegt) {
            rahmenVergessen();
            zweigLegen(*rebe.stock, stockLage.richtung, stockLage.x, stockLage.y);
        }
        return;
    }
    // Pixels are weighed before they are taken, as branches are; shapes run out as they come.
    if (!bildPasst(*zeichenFlaeche, ansicht)) {
        ohneBild();
        return;
    }
    try {
        taille::bildZeichnen(rebe.stock.get(), rebe.monat, draht, ansicht, *zeichenFlaeche,
                             rebe.aktiv);
    } catch (const std::bad_alloc&) {
        ohneBild();
        return;
    }
    zeichenFlaeche->bildKennung(this, bilder);
}

void fensterZustand::bildAusLageZeichnen()
{
    ++bilder;
    bildUnvollstaendig = false;
    // Counted all the same, but the layout is already there and nobody sees a picture.
    if (nurLegen())
        return;
    bool gezeichnet = false;
    if (rebe.stock && !rebe.stock->rahmenGueltig && bildPasst(*zeichenFlaeche, ansicht)) {
        // The first picture of a layout makes the boxes that the next ones use.
        try {
            taille::bildAusLageRahmenMachen(rebe.stock.get(), rebe.monat, draht, ansicht,
                                            *zeichenFlaeche, rebe.aktiv);
            gezeichnet = true;
        } catch (const std::bad_alloc&) {
            zeichenFlaeche->bildAbbrechen();
        }
    } else {
        // Pixels that do not fit also lead here: bildAusLageAuf weighs them again, lets the canvas
        // go and returns false.
        gezeichnet = bildAusLageAuf(*zeichenFlaeche, ansicht);
    }
    // Unlike ohneBild, this lays nothing out: the picture only read a layout that still stands.
    if (!gezeichnet) {
        bildUnvollstaendig = true;
        return;
    }
    zeichenFlaeche->bildKennung(this, bilder);
}

void fensterZustand::rahmenVergessen()
{
    rebe.rahmenVergessen();
}

// Being const, it can use the stock's boxes but not make them; bildAusLageZeichnen does that for
// the first picture of a layout.
bool fensterZustand::bildAusLageAuf(leinwand& ziel, const ::taille::ansicht& sicht) const
{
    if (bildPasst(ziel, sicht)) {
        try {
            taille::bildAusLage(rebe.stock.get(), rebe.monat, draht, sicht, ziel, rebe.aktiv);
            return true;
        } catch (const std::bad_alloc&) {
        }
    }
    ziel.bildAbbrechen();
    return false;
}

void fensterZustand::zweigBildZeichnen()
{
    // The canvas is asked while bilder still holds the last picture's number, so this must stay
    // before the increment. The fallback counts itself, and the order of the tests keeps a null
    // canvas from being used.
    if (nurLegen() || !rebe.aktiv || !zeichenFlaeche->teilbildBeginnen(this, bilder)) {
        bildZeichnen();
        return;
    }
    ++bilder;
    bildUnvollstaendig = false;
    // The boxes above the bent branch no longer hold its subtree.
    rahmenVergessen();
    try {
        taille::teilbildZeichnen(*rebe.aktiv, rebe.monat, ansicht, *zeichenFlaeche);
    } catch (const std::bad_alloc&) {
        ohneBild();
        return;
    }
    zeichenFlaeche->bildKennung(this, bilder);
}

void fensterZustand::drahtBildZeichnen()
{
    // Asked before counting, as in zweigBildZeichnen. No branch moves in a wire drag, so the
    // stock's boxes stay valid and are not forgotten.
    if (nurLegen() || !zeichenFlaeche->grundbildBeginnen(this, bilder)) {
        bildZeichnen();
        return;
    }
    ++bilder;
    bildUnvollstaendig = false;
    try {
        taille::grundbildZeichnen(draht, ansicht, *zeichenFlaeche);
    } catch (const std::bad_alloc&) {
        ohneBild();
        return;
    }
    zeichenFlaeche->bildKennung(this, bilder);
}

void fensterZustand::stockPruefen()
{
    // The qualifier picks the free function; the bare name would find this method.
    taille::stockPruefen(rebe);
}

bool fensterZustand::zweigPruefen(zweig* z)
{
    return taille::zweigPruefen(rebe, z);
}

std::string fensterZustand::wachsenSchritt()
{
    bool zurueckgenommen = false;
    return wachsenSchritt(zurueckgenommen);
}

// The report is emptied first, so after a refused or taken back step letzterSchritt tells of no
// step at all. Such a step is not counted in schritteGetan either.
std::string fensterZustand::wachsenSchritt(bool& zurueckgenommen)
{
    // Whatever the program saves it must open again. A vine near the bounds of a file (only a
    // foreign one gets there) grows from a copy kept aside, and a step whose vine could not be
    // opened again is taken back whole. Looked for only in a vine from a file, until it is
    // found well within them: a walk of the whole tree costs a big vine's step a third.
    letzterSchritt = {};
    std::optional<::taille::rebe> vorher;
    if (rebe.grenzenPruefen) {
        // The watch ends only when the undo copy is far from the bounds too, since taking back can
        // make that copy the vine again.
        if (grenzenNah(rebe))
            vorher = rebe;
        else if (!sicherungGrenzenNah(rebe))
            rebe.grenzenPruefen = false;
    }
    schrittErgebnis ergebnis = saisonSchritt(rebe, nurLegen(), speicherGrenze);
    if (ergebnis.abgelehnt)
        return ergebnis.meldung;
    if (vorher) {
        // The check below is to see the vine laid out, so a step that has not done it is followed
        // by a layout here.
        if (!ergebnis.gelegt && rebe.stock)
            zweigLegen(*rebe.stock, stockLage.richtung, stockLage.x, stockLage.y);
        // An empty text means the vine could be read back; any other text undoes the step.
        if (!datei.wiederLesbar(rebe, ansicht, draht, werkzeug.zug.zugZiel).empty()) {
            // The whole of rebe returns, its month and random sequence included, not just the
            // tree.
            rebe = std::move(*vorher);
            zurueckgenommen = true;
            return meldungNichtWiederLesbar;
        }
    }
    letzterSchritt = ergebnis.bericht;
    // A report with month 0 stands for no step and is not counted.
    if (ergebnis.bericht.monat != 0)
        ++schritteGetan;
    // A step that laid the vine out itself still counts as one picture, so bilder rises by one on
    // either path.
    if (ergebnis.gelegt)
        ++bilder;
    else
        bildZeichnen();
    return ergebnis.meldung;
}

std::string fensterZustand::wachsenClick()
{
    // A refused step changes nothing, not even the tool.
    if (std::string meldung = schrittAbgelehnt(rebe, speicherGrenze); !meldung.empty())
        return meldung;
    // Kept whole because the mode and cursor change before the outcome is known; a step that is
    // taken back must leave the user's former tool in hand.
    const werkzeuge werkzeugVorher = werkzeug;
    werkzeug.modus = werkzeugModus::wachsen;
    werkzeug.cursorNummer = cursorWachsen;
    bool zurueckgenommen = false;
    std::string meldung = wachsenSchritt(zurueckgenommen);
    if (zurueckgenommen)
        werkzeug = werkzeugVorher;
    return meldung;
}

void fensterZustand::schneidenClick()
{
    werkzeug.schneidenClick(rebe);
}

void fensterZustand::biegenClick()
{
    werkzeug.biegenClick(rebe);
}

std::string fensterZustand::paintBox1MouseDown(int x, int y)
{
    // In grow mode a press anywhere is a season step, and x and y play no part. The tool is
    // already the growing one, so there is none to restore if the step is taken back.
    if (werkzeug.modus == werkzeugModus::wachsen)
        return wachsenSchritt();
    return mitBezug([&](const werkzeugBezug& b) { return werkzeug.mausDruck(b, x, y); });
}

void fensterZustand::paintBox1MouseMove(int x, int y)
{
    // The true marks a drag move, which lets the tools' redraw be a partial one; the press and the
    // release always ask for the whole picture.
    mitBezug([&](const werkzeugBezug& b) { werkzeug.mausZug(b, x, y); }, true);
}

void fensterZustand::paintBox1MouseMoves(const std::vector<punkt>& zuege)
{
    mitBezug([&](const werkzeugBezug& b) { werkzeug.mausZuege(b, zuege); }, true);
}

void fensterZustand::paintBox1MouseUp(int, int)
{
    mitBezug([&](const werkzeugBezug& b) { werkzeug.mausLos(b); });
}

std::string fensterZustand::schneidenAm(zweig& z, int knoten, bool sichern)
{
    return mitBezug(
        [&](const werkzeugBezug& b) { return werkzeug.schneidenAm(b, z, knoten, sichern); });
}

// Needs an aktiv to start from, and z must belong to this vine, since aktiv keeps pointing at it
// afterwards.
void fensterZustand::biegenAuf(zweig& z, double kruemmung, double daempfung)
{
    rebe.aktiv->faerben();
    rebe.aktiv = &z;
    z.kruemmung = kruemmung;
    // Damping below zero is raised to 0: -0.3 becomes 0, while 0.4 stays. Both values must be set
    // before formen shapes the branch.
    z.daempfung = daempfung < 0 ? 0 : daempfung;
    z.formen();
    z.faerben();
    bildZeichnen();
}

double fensterZustand::angeklickt(zweig& z, int x, int y, double radius)
{
    return taille::angeklickt(rebe, z, x, y, radius);
}

void fensterZustand::rueckClick()
{
    // With no undo copy the call does nothing: no picture, no count.
    if (!rebe.sicherung)
        return;
    rueckgaengig(rebe, speicherGrenze);
    bildZeichnen();
}

std::string fensterZustand::speichern(const std::string& pfad)
{
    return datei.speichern(pfad, rebe, ansicht, draht, werkzeug.zug.zugZiel);
}

std::string fensterZustand::speichernOhneDatei()
{
    return datei.satzFuellen(rebe, ansicht, draht, werkzeug.zug.zugZiel);
}

std::string fensterZustand::laden(const std::string& pfad)
{
    // The file is read into a separate content first, so an error returns with the old vine, view
    // and tool still in place.
    rebenDatei::inhalt neu;
    if (std::string fehler =
            datei.oeffnen(pfad, rebe.zufallsFolge, neu, zweigPlaetze(speicherGrenze));
        !fehler.empty())
        return fehler;
    return geoeffnet(neu);
}

std::string fensterZustand::ladenAusDaten(const std::string& name, const std::string& bytes)
{
    rebenDatei::inhalt neu;
    // The branch limit is the same as for a file on disk, so bytes in memory get no larger
    // allowance.
    if (std::string fehler =
            datei.lesen(name, bytes, rebe.zufallsFolge, neu, zweigPlaetze(speicherGrenze));
        !fehler.empty())
        return fehler;
    return geoeffnet(neu);
}

std::string fensterZustand::geoeffnet(rebenDatei::inhalt& neu)
{
    rebe.stockSetzen(std::move(neu.stock));
    // Turns the watch in wachsenSchritt on again, as a vine from a file may lie near the bounds.
    rebe.grenzenPruefen = true;
    werkzeug.zug.gedrueckt = 0;
    werkzeug.modus = werkzeugModus::keins;
    // The file's view replaces that of start-up, but the margins and the paint box are these.
    ansicht.massstab = 1.0;
    // Must come before the file's scale, offsets and centre are set, or the start-up view would
    // replace them.
    ansicht.wieBeimStart();
    ansicht.massstab = neu.massstab;
    ansicht.versatzX = neu.versatzX;
    ansicht.versatzY = neu.versatzY;
    ansicht.mitteX = neu.mitteX;
    ansicht.mitteY = neu.mitteY;
    rebe.monat = neu.monat;
    werkzeug.zug.zugZiel = neu.zugZiel;
    draht = neu.draht;
    // Drawn last, because the picture takes in the view, the month and the wires set above.
    bildZeichnen();
    return {};
}

} // namespace taille
