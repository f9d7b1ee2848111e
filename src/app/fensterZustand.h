#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/leinwand.h"
#include "files/kavdatei.h"
#include "model/draht.h"
#include "model/rebe.h"
#include "season/saison.h"
#include "tools/werkzeuge.h"
#include "view/ansicht.h"

namespace taille {

// The window's state and the one place where the window, the batch driver, the fuzz targets and
// the tests send commands, each under its own name, to the part that does the work.
//
// The parts are values that copy exactly on their own. What a later step or a saved file depends
// on is rebe (the tree, the undo copy and its month, monat, the random sequence, aktiv and
// treffer), draht, werkzeug.zug (the drag under way, zugZiel among it) and datei (satz, whose
// bytes carry from record to record); ansicht, the window size in it and werkzeug.modus are what
// the user sees and chooses, and the canvas belongs to whoever shows the picture.
class fensterZustand {
public:
    fensterZustand();
    fensterZustand& operator=(const fensterZustand&) = delete;

    // An exact copy of the whole state (every part above) that draws no random number; it lays
    // out only until given a canvas.
    std::unique_ptr<fensterZustand> klonen() const;

    // Start-up, New, resize, pan and zoom.
    void formCreate(int clientBreite, int clientHoehe);
    void formResize(int clientBreite, int clientHoehe);
    void neuClick();
    void hochClick();
    void runterClick();
    void linksClick();
    void rechtsClick();
    void grossClick();
    void kleinClick();
    void paintBox1Paint();

    // The picture, which is also the layout pass of the vine.
    void bildZeichnen();
    // The picture of the vine as the last layout left it, on the state's canvas: for a state
    // whose layout is its own (restored with it, or made as the vine grew), nothing is laid out
    // again. Counted and noted on the canvas as bildZeichnen is. The first such picture of a
    // layout makes the stock's boxes, and the next leave out what misses the paint box.
    void bildAusLageZeichnen();
    // The stock's boxes no longer hold its nodes: for whatever moves or adds branches without
    // a picture that lays the whole vine out.
    void rahmenVergessen();
    // The same picture onto ziel through the view sicht, the state untouched; false when it
    // found no memory, ziel then let go.
    bool bildAusLageAuf(leinwand& ziel, const ::taille::ansicht& sicht) const;
    // The picture after a bend move, which changed the shape of aktiv alone: only aktiv's
    // subtree is laid out and drawn again when the canvas keeps the rest of the last picture.
    void zweigBildZeichnen();
    // The picture after a move of a wire drag: the wires lie under the vine, which stays as it
    // was, so only the ground is drawn again when the canvas keeps the rest of the last picture.
    void drahtBildZeichnen();
    int bildschirmX(double x) const { return ansicht.bildschirmX(x); }
    int bildschirmY(double y) const { return ansicht.bildschirmY(y); }

    // Season step. They return an empty text, or what the user must be told.
    void stockPruefen();
    bool zweigPruefen(zweig* z);
    std::string wachsenSchritt();
    std::string wachsenClick();

    // Tools. The mouse handlers take paint-box pixels; every button acts alike.
    void schneidenClick();
    void biegenClick();
    std::string paintBox1MouseDown(int x, int y);
    void paintBox1MouseMove(int x, int y);
    // Moves that waited while the picture was busy, oldest first: the state afterwards is
    // exactly that of paintBox1MouseMove for each of them, but at most two of them are done.
    void paintBox1MouseMoves(const std::vector<punkt>& zuege);
    void paintBox1MouseUp(int x, int y);
    punkt weltPunkt(int x, int y) const { return ansicht.weltPunkt(x, y); }
    double angeklickt(zweig& z, int x, int y, double radius);
    void rueckClick();
    // A cut at node knoten of z exactly as a press of the cut tool on that node makes it, for
    // cuts not aimed with the mouse (the proposed pruning).
    std::string schneidenAm(zweig& z, int knoten, bool sichern = true);
    // z bent to kruemmung and daempfung as a whole drag of the bend tool leaves it.
    void biegenAuf(zweig& z, double kruemmung, double daempfung);

    // Vine files: empty text on success, else a French message naming the file.
    std::string speichern(const std::string& pfad);
    // What a save does to the state, the records assembled in satz, with no file written.
    std::string speichernOhneDatei();
    std::string laden(const std::string& pfad);
    // The same open from the bytes of a file; name is only for the message.
    std::string ladenAusDaten(const std::string& name, const std::string& bytes);

    // What the window shows.
    const std::string& monatLabel() const
    {
        return monatText[rebe.monat >= 1 && rebe.monat <= 12 ? rebe.monat : 1];
    }
    const std::string& modusLabel() const
    {
        const int m = static_cast<int>(werkzeug.modus);
        return modusText[m >= 0 && m <= 3 ? m : 0];
    }
    bool rueckAktiv() const { return rebe.sicherung != nullptr; }
    int paintBoxBreite() const { return ansicht.paintBreite; }
    int paintBoxHoehe() const { return ansicht.paintHoehe; }

    // The canvas the picture goes to; without one the picture only lays the vine out.
    void setzeLeinwand(leinwand* ziel) { zeichenFlaeche = ziel; }
    leinwand& aktuelleLeinwand() { return zeichenFlaeche ? *zeichenFlaeche : leer; }

    ::taille::rebe rebe;
    ::taille::ansicht ansicht;
    drahtHoehen draht{};
    werkzeuge werkzeug;
    rebenDatei datei;

    std::array<std::string, 13> monatText{}; // index 1 to 12; texts in Windows-1252
    std::array<std::string, 4> modusText{};
    std::uint64_t bilder = 0; // pictures and layouts drawn so far, for tests
    // What the last season step did, and the steps done so far: whoever follows the steps (the
    // report, the chart of the years) reads them here instead of from the tree.
    schrittBericht letzterSchritt;
    std::uint64_t schritteGetan = 0;
    // The last picture found no memory for its pixels or shapes: the canvas holds no whole
    // picture, but the vine is laid out as ever, so every command did all it does.
    bool bildUnvollstaendig = false;

    // What speicherGrenzeErmitteln found at creation; a bud break, an open or an undo copy whose
    // worst case would not fit is refused.
    std::uint64_t speicherGrenze = 0;
    // Set by the history around a cut press: the cut keeps there what it takes away.
    schnittRest* schnittAblage = nullptr;
    // Set by a replay around a command of the view: the vine is laid out already, and a
    // picture nobody sees need not lay it out again.
    bool schonGelegt = false;

private:
    fensterZustand(const fensterZustand& original);
    // zurueckgenommen: the step was taken back, as its vine could not be opened again.
    std::string wachsenSchritt(bool& zurueckgenommen);
    // The vine of a sound file takes the place of the old one.
    std::string geoeffnet(rebenDatei::inhalt& neu);

    // Nobody sees the picture: the walk only lays the vine out.
    bool nurLegen() const { return zeichenFlaeche == nullptr; }
    // Whether the canvas's pixels for a paint box of the view fit beside the branches.
    bool bildPasst(const leinwand& ziel, const ::taille::ansicht& sicht) const;
    // A picture given up for want of memory: the canvas lets go, the vine is laid out.
    void ohneBild();
    template <typename F> auto mitBezug(F&& f, bool zug = false);

    leerLeinwand leer;
    leinwand* zeichenFlaeche = nullptr;
};

// What the user is told when a picture found no memory.
extern const char* const bildOhneSpeicher;

// Windows-1252 text to UTF-8, for the window and the batch driver.
std::string cp1252NachUtf8(const std::string& text);

} // namespace taille
