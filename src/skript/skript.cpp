/*
 * Runs the program without a window: the command line chooses a script, its lines are read and
 * performed in turn, and the outcome becomes the exit status. Commands pass through
 * skriptLauf::ausfuehren, which catches a lack of memory, to befehlAusfuehren, which hands them to
 * the session sitz or does the pictures, files, reports and look aheads itself. An empty message
 * means success throughout. Pen and brush pass from picture to picture through paintBoxLeinwand,
 * and bilderMitStift holds the picture count for which that canvas is current; code that draws has
 * to keep the two in step.
 */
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

#include "app/base64.h"
#include "app/bedienung.h"
#include "app/zeilen.h"
#include "bilan/vorschlag.h"
#include "draw/bildStift.h"
#include "klasse/uebung.h"
#include "system/sicherSchreiben.h"

namespace taille {

namespace {

const char* const speicherFehlt = "M\xC3\xA9moire insuffisante pour cette commande : la vigne "
                                  "reste comme elle \xC3\xA9tait.";

// The literal is split before the e because a hex escape takes in every hex digit that follows it:
// written in one piece, \xA9e would be read as a single escape.
const char* const vorschauUnmoeglich = "La suite ne peut pas \xC3\xAAtre calcul\xC3\xA9"
                                       "e : ";

void melden(std::ostream& meldungen, const std::string& text)
{
    meldungen << maskiert(text) << '\n';
}

// WIDTHxHEIGHT, each from 0 to clientMax.
bool clientLesen(std::string_view text, int& breite, int& hoehe)
{
    // Splits at the first x, so 697x466 gives 697 and 466. A second x falls into the height part,
    // where the number no longer reaches the end of the text and is refused.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    // from_chars accepts a minus sign, so that is refused by hand, which also rules out -0.
    // Comparing rest with ende rejects trailing text such as 466px, and a number too large for int
    // comes back as an error. A width that was read stays written when the height then fails, so
    // the caller must not use the values after false.
    const auto teilLesen = [](std::string_view teil, int& wert) {
        const char* const ende = teil.data() + teil.size();
        const auto [rest, fehler] = std::from_chars(teil.data(), ende, wert);
        return !teil.empty() && teil.front() != '-' && rest == ende && fehler == std::errc{} &&
               wert <= clientMax;
    };
    return teilLesen(text.substr(0, x), breite) && teilLesen(text.substr(x + 1), hoehe);
}

} // namespace

skriptLauf::skriptLauf(int clientBreite, int clientHoehe)
{
    // Recording is off except while protokollSchreiben draws; the rest of the time this canvas
    // only carries pen and brush from one picture to the next.
    paintBoxLeinwand.aufzeichnen = false;
    // Start and first picture go straight to the session, which has no canvas of the driver's at
    // this point. The pen and brush that picture leaves are therefore caught up afterwards by
    // stiftNachziehen.
    sitz.ausfuehren(befehlMit(befehlArt::start, clientBreite, clientHoehe));
    sitz.ausfuehren(befehlMit(befehlArt::malen));
    stiftNachziehen();
}

// The entry for script lines: it turns a lack of memory into a message and a false answer, so that
// the script can go on with its next line. befehlAusfuehren alone does not catch it, nor does it
// bring the pen up to date.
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
    // Runs after a failure too: a command may have drawn pictures before it gave up, and the next
    // picture has to start from the pen and brush they left.
    stiftNachziehen();
    return gut;
}

// Every command that changes what the picture shows ends with the picture, so the vine now is
// the one its last picture would have drawn.
void skriptLauf::stiftNachziehen()
{
    // Equal counts mean that the canvas already holds the pen and brush of the last picture. The
    // methods that draw onto the driver's own canvases set the count themselves, which keeps the
    // work from being done twice.
    if (zustand.bilder == bilderMitStift)
        return;
    stiftNachBild(paintBoxLeinwand, zustand.rebe.stock.get(), zustand.rebe.monat);
    bilderMitStift = zustand.bilder;
}

// Each case leaves its outcome in meldung, and the end of the method turns that into output and
// the answer: empty is true, anything else is printed and false. Commands that need no canvas,
// file, rule table or look ahead of the driver's fall to the default and go to the session
// unchanged.
bool skriptLauf::befehlAusfuehren(const befehl& b, std::ostream& meldungen)
{
    std::string meldung;
    switch (b.art) {
    case befehlArt::wachsen: {
        // grow 3 calls the session three times, so each press is an action of its own in the
        // history. The case prints its message itself and returns without reaching the common end.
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
        // The session is told of the picture even when the file could not be written, since that
        // is a separate matter from the drawing. The previews further down draw a copy of the vine
        // and tell it nothing.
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
        // A lesson with a gap could not replay the session, so the message is given and no file is
        // written.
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
        // The table in regeln is the one that checks and proposals read here. The session gets the
        // command as well, but only the table's answer is reported.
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
        // Without any step there is nothing to apply: the hint becomes the message, and the
        // session sees no action.
        if (v.schritte.empty()) {
            meldung = v.hinweis;
            break;
        }
        // The proposal reaches the session as a finished plan in one command. It is therefore a
        // single action to undo, and a replay repeats these very cuts instead of working out a
        // proposal again under rules that may have changed.
        befehl anwenden;
        anwenden.art = befehlArt::schnitteAnwenden;
        anwenden.datei = vorschlagPlan(v);
        meldung = sitz.ausfuehren(anwenden);
        break;
    }
    case befehlArt::horizontWahl:
        // A word that names no horizon leaves the one chosen before in force.
        if (const std::optional<horizont> h = horizontMitWort(b.datei))
            vorschauHorizont = *h;
        break;
    case befehlArt::datenTeil:
        // Pieces are joined in the order of their lines and wait in datenPuffer until an
        // open-bytes without bytes of its own takes them all.
        if (b.daten)
            datenPuffer += *b.daten;
        break;
    case befehlArt::ladenAusText:
        if (!b.daten) {
            // A copy of the command is filled, because b is const and has to stay as the script
            // gave it.
            befehl oeffnen = b;
            oeffnen.daten = std::make_shared<const std::string>(std::move(datenPuffer));
            // A string that was moved from is valid but its content is unspecified, so it is
            // emptied explicitly; otherwise leftovers could stand in front of the next file's
            // data.
            datenPuffer.clear();
            meldung = sitz.ausfuehren(oeffnen);
        } else {
            meldung = sitz.ausfuehren(b);
        }
        break;
    case befehlArt::uebungStarten:
        meldung = uebungStarten(b.datei, meldungen);
        break;
    case befehlArt::vergleichen:
        meldung = vergleichSchreiben(b);
        break;
    case befehlArt::malen:
        // Stops at the first picture that fails. The session is told once per picture, so paint 3
        // counts as three.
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

// Pen and brush outlast a picture, and the next one begins with them. So they are carried from
// paintBoxLeinwand to the image canvas before drawing and back after it, and the count is then set
// to show that the canvas is current.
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
    // Depends on the picture and not on the file: if it was drawn whole, the canvas holds its pen
    // even when writing failed. If it was given up, the count stays behind and stiftNachziehen can
    // set the pen afterwards.
    if (!zustand.bildUnvollstaendig)
        bilderMitStift = zustand.bilder;
    return meldung;
}

std::string skriptLauf::ppmSchreiben(const std::string& pfad)
{
    // As png draws it: onto an image of its own, from the paint box canvas's pen and brush,
    // whose pen and brush it then leaves there.
    speicherLeinwand bild;
    bild.stiftUndPinselVon(paintBoxLeinwand);
    zustand.setzeLeinwand(&bild);
    zustand.bildZeichnen();
    // Must happen before the method ends: bild is a local canvas, and zustand would otherwise keep
    // a pointer to it after its destruction.
    zustand.setzeLeinwand(nullptr);
    // Tested before the pen is taken back, since a picture that stopped midway holds whatever pen
    // it had reached. The old count then stays as well.
    if (zustand.bildUnvollstaendig)
        return bildOhneSpeicher;
    paintBoxLeinwand.stiftUndPinselVon(bild);
    bilderMitStift = zustand.bilder;
    // Empty data stands for a failed encoding. sicherSchreiben is then not called, so no empty
    // file takes the place of an existing picture.
    const std::string daten = ppmDaten(bild.breite(), bild.hoehe(), bild.pixel());
    const std::string problem =
        daten.empty() ? std::string("l'image n'a pas pu être codée") : sicherSchreiben(pfad, daten);
    if (problem.empty())
        return {};
    return "Impossible d'écrire l'image « " + pfad + " » : " + problem + ".";
}

// Draws onto paintBoxLeinwand itself, so pen and brush need no carrying over. The text is emptied
// first and recording is switched off again right after the drawing, so the trace holds exactly
// one picture.
std::string skriptLauf::protokollSchreiben(const std::string& pfad)
{
    paintBoxLeinwand.text.clear();
    paintBoxLeinwand.aufzeichnen = true;
    zustand.setzeLeinwand(&paintBoxLeinwand);
    zustand.bildZeichnen();
    zustand.setzeLeinwand(nullptr);
    paintBoxLeinwand.aufzeichnen = false;
    if (zustand.bildUnvollstaendig) {
        // The swap gives the memory back, where clear() would usually keep the capacity; the
        // picture has just been given up for want of memory.
        std::string().swap(paintBoxLeinwand.text);
        return bildOhneSpeicher;
    }
    bilderMitStift = zustand.bilder;
    const std::string text = std::move(paintBoxLeinwand.text);
    paintBoxLeinwand.text.clear();
    return textSchreiben(pfad, text, "la trace");
}

// Grows a copy of the vine by the given number of steps and returns an empty text or the reason it
// failed. lauf stays null when the look ahead could not begin, but is set when it began and failed
// later, so callers have to test the message and not just the pointer.
std::string skriptLauf::vorschauRechnen(std::unique_ptr<vorschauLauf>& lauf, int schritte)
{
    std::string meldung;
    lauf = vorschauBeginnen(zustand, schritte, meldung);
    if (lauf) {
        vorschauAuftrag auftrag;
        auftrag.ziel = schritte;
        lauf->wachsenBis(auftrag);
        meldung = lauf->fund(schritte).meldung;
    }
    return meldung.empty() ? meldung : vorschauUnmoeglich + meldung;
}

// Draws the grown copy, either as an image or as a trace. The paint box's pen is only lent to the
// local canvas and never handed back, so a preview leaves the next real picture as it would have
// been.
std::string skriptLauf::vorschauSchreiben(const std::string& pfad, bool alsPng)
{
    std::unique_ptr<vorschauLauf> lauf;
    const int schritte = horizontSchritte(vorschauHorizont, zustand.rebe.monat);
    const std::string meldung = vorschauRechnen(lauf, schritte);
    if (!meldung.empty())
        return meldung;
    // The picture of the copy, starting from the pen and brush the paint box holds now.
    protokollLeinwand protokoll;
    protokoll.stiftUndPinselVon(paintBoxLeinwand);
    if (alsPng) {
        fensterZustand& kopie = lauf->zustand();
        // Only the trace needs the recorded text; for the image, collecting it would be wasted
        // memory.
        protokoll.aufzeichnen = false;
        kopie.setzeLeinwand(&protokoll);
        std::string pngFehler = pngBildSchreiben(kopie, pfad);
        // protokoll is declared after lauf and so destroyed before it; the copy must not go on
        // pointing at a canvas that is gone.
        kopie.setzeLeinwand(nullptr);
        return pngFehler;
    }
    // The copy grew laid out: its picture only reads it.
    if (!lauf->bildZeichnen(schritte, lauf->zustand().ansicht, protokoll))
        return bildOhneSpeicher;
    return textSchreiben(pfad, protokoll.text, "la trace");
}

// The present state is read from the vine itself, the coming bud break and harvest from a copy
// grown ahead, so a report changes nothing in the vine.
std::string skriptLauf::berichtSchreiben(const std::string& pfad)
{
    bilanz b = bilanzZiehen(zustand, *erziehungsSystem, regeln);
    std::unique_ptr<vorschauLauf> lauf;
    const int schritte = bilanzSchritte(zustand.rebe.monat);
    b.vorschauMeldung = vorschauRechnen(lauf, schritte);
    // Both conditions are needed: a look ahead that broke off has a run but no usable figures.
    // austrieb and ernte then stay unset, and the message goes into the report in their place.
    if (lauf && b.vorschauMeldung.empty()) {
        const vorschauFund fund = lauf->fund(schritte);
        b.austrieb = fund.austrieb;
        b.ernte = fund.ernte;
    }
    const std::string meldung = textSchreiben(pfad, berichtZeilen(b), "le bilan");
    // The report is written even when the look ahead failed, yet the command still counts as
    // failed then. If writing fails too, that message comes first.
    return meldung.empty() ? b.vorschauMeldung : meldung;
}

// Performs the script line by line. A command that fails sets status 1 and the run goes on; a line
// that cannot be understood returns 2 at once, with everything before it already done. An earlier
// 1 is lost in that case.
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
        // Lines without an action, such as blank ones and those starting with #, pass through
        // without touching the status.
        if (zeile.aktion && !lauf.ausfuehren(*zeile.aktion, meldungen))
            status = 1;
    }
    // The loop ends in the same way at the end of the script and at a read error. bad() tells them
    // apart, so that a script cut short by the device is not taken for a complete one.
    if (skript.bad()) {
        meldungen << "taille-batch: reading the script failed after line " << leser.nummer << "\n";
        return 2;
    }
    return status;
}

// Printed as it stands by --help, line breaks included. A closing bracket directly followed by a
// double quote would end the raw literal, so the text must not contain that pair. Commands,
// defaults and exit statuses are written out by hand here and have to be changed together with the
// code.
const char* const batchGebrauch =
    R"(Usage: taille-batch [--client WIDTHxHEIGHT] [SCRIPT]
       taille-batch --exercises
       taille-batch --make-exercise SOURCE OUT

Starts as the main window of "Démonstration de taille" starts, with a client area of
WIDTH x HEIGHT pixels (default 697x466; the paint box gets WIDTH - 95 x HEIGHT - 16), then
performs the lines of SCRIPT, or of standard input when no SCRIPT is given, in order.
Blank lines and lines starting with # are skipped; words are separated by blanks. A line
holds at most 65536 bytes; a byte order mark at the start and carriage returns at the line
ends (Windows) are ignored.

--exercises lists the exercises that come with the program, one name a line.
--make-exercise makes the exercise OUT from SOURCE: an exercise's header (exercice, titre,
systeme, enonce lines, then lecon) followed by a script that leads to the exercise's winter,
run with the exercise's system; OUT keeps the lesson of that run.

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
  exercise NAME     start the exercise NAME as the window's menu "exercices" does: its
                    vine, its random sequence and its system, the client size kept, the
                    history starting there (--exercises lists the names)
  compare FILE1 FILE2 OUT
                    write the reports of two vine files or lessons, each with its look
                    ahead to the next bud break and harvest, and one "difference:" line
                    for each thing the second does otherwise than the first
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
  step-name TEXT    the teacher's name for the step just made (or for the start), which
  step-comment TEXT the lesson player shows at that step with the comment and the question
  step-question TEXT
                    for the class; they change nothing of the vine

X and Y are integers and may be negative; W and H (also in --client) lie between 0 and
32767; a FILE is one word. The paint box is painted once after start-up and after every
resize, as a window is when it is shown.

Exit status: 0 when everything went well; 1 when a file operation, a season step or a
look ahead failed (its message is written to standard error and the run goes on); 2 when a
line cannot be understood (the run stops before it with "line N: ..."), or the command line
or the script file is wrong.
)";

// Reads the arguments from left to right. --help, --exercises and --make-exercise act as soon as
// they are met and ignore what follows, so a mistake after them goes unreported; a mistake before
// them ends with 2.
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
        if (argument == "--exercises") {
            for (const uebung& u : uebungenImOrdner(uebungsOrdner()))
                ausgabe << u.name << '\n';
            return 0;
        }
        if (argument == "--make-exercise") {
            // Both names must follow: with the option at k = 0, three arguments are enough (0 + 2
            // < 3) and two are not.
            if (k + 2 >= argumente.size())
                return falsch("--make-exercise needs SOURCE and OUT");
            // An exercise is made at the default client size; a --client given before it has no
            // effect here.
            return uebungMachen(argumente[k + 1], argumente[k + 2], meldungen);
        }
        if (argument == "--client") {
            if (k + 1 == argumente.size())
                return falsch("--client needs WIDTHxHEIGHT");
            // ++k steps onto the value, so the loop does not read it again as a script name, and
            // argumente[k] in the message below already names the value.
            if (!clientLesen(argumente[++k], breite, hoehe))
                return falsch("--client needs WIDTHxHEIGHT, each from 0 to " +
                              std::to_string(clientMax) + ": " + inAnfuehrung(argumente[k]));
            continue;
        }
        // A lone - counts as an unknown option; standard input is chosen by leaving SCRIPT out. An
        // empty argument passes this test and is taken as a script path.
        if (!argument.empty() && argument.front() == '-')
            return falsch("unknown option " + inAnfuehrung(argument));
        if (skriptPfad)
            return falsch("only one SCRIPT can be given: " + inAnfuehrung(argument));
        skriptPfad = argument;
    }

    // Declared outside the if because the stream has to stay open until the run below has ended.
    std::ifstream skriptDatei;
    if (skriptPfad) {
        skriptDatei.open(*skriptPfad);
        if (!skriptDatei)
            return falsch("cannot open the script " + inAnfuehrung(*skriptPfad) + ": " +
                          std::strerror(errno));
    }
    // Built only after the script could be opened, so a wrong path ends before the session starts
    // and draws its first picture.
    skriptLauf lauf(breite, hoehe);
    return skriptAbarbeiten(skriptPfad ? skriptDatei : eingabe, lauf, meldungen);
}

} // namespace taille
