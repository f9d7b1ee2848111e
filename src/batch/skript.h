#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/fensterZustand.h"
#include "bilan/bilanz.h"
#include "draw/protokollLeinwand.h"
#include "qt/qtLeinwand.h"

namespace taille {

// The client area of the main window when it first opens.
constexpr int startClientBreite = 697;
constexpr int startClientHoehe = 466;
// Window systems keep window sizes to 16-bit coordinates; the bound also keeps the window
// state's pixel arithmetic far from the int range.
constexpr int clientMax = 32767;

enum class befehlArt {
    wachsen,
    schneiden,
    biegen,
    druecken,
    bewegen,
    loslassen,
    rueck,
    neu,
    hoch,
    runter,
    links,
    rechts,
    gross,
    klein,
    groesse,
    speichern,
    laden,
    png,
    protokoll,
    vorschauPng,
    vorschauProtokoll,
    bericht,
    erziehungWahl,
    horizontWahl,
    malen,
};

// One user action of a script.
struct befehl {
    befehlArt art = befehlArt::wachsen;
    int a = 0;         // grow, paint: how many times; mouse: x; resize: width
    int b = 0;         // mouse: y; resize: height
    std::string datei; // also the word of system and horizon
};

// A script line read: a command, nothing at all (blank or comment), or what is wrong with it.
struct skriptZeile {
    std::optional<befehl> aktion;
    std::string fehler;
};

skriptZeile zeileLesen(std::string_view text);

// The window's state driven without a window. Starts as the main window does: its set-up,
// then the paint the toolkit gives a window when it is first shown.
class skriptLauf {
public:
    skriptLauf(int clientBreite, int clientHoehe);
    skriptLauf(const skriptLauf&) = delete;
    skriptLauf& operator=(const skriptLauf&) = delete;

    // False when a file operation or a season step failed; its message went to meldungen.
    bool ausfuehren(const befehl& b, std::ostream& meldungen);

    // The paint box's canvas: it keeps pen and brush from picture to picture and records
    // only while a trace is taken. Only trace and png draw onto it; every other picture is
    // only laid out, and the canvas is given the pen and brush that picture would leave.
    protokollLeinwand paintBoxLeinwand;
    fensterZustand zustand;
    // What report checks the pruning against, and how far the preview looks.
    const erziehungsRegel* erziehungsSystem = &regelFuer(erziehung::guyotSimple);
    horizont vorschauHorizont = horizont::einJahr;

    // The paint box's image, as the window has it: png and paint draw into it.
    qtLeinwand paintBoxBild;

private:
    bool befehlAusfuehren(const befehl& b, std::ostream& meldungen);
    // Draws the picture into the paint box's image, from the pen and brush of the paint box's
    // canvas, and leaves the picture's own pen and brush there, as a picture on the screen would.
    void bildMalen();
    std::string pngSchreiben(const std::string& pfad);
    std::string protokollSchreiben(const std::string& pfad);
    // The look ahead grown to the horizon, or the message why it cannot be.
    std::string vorschauRechnen(std::optional<vorschauLauf>& lauf, int schritte);
    std::string vorschauSchreiben(const std::string& pfad, bool alsPng);
    std::string berichtSchreiben(const std::string& pfad);
    void stiftNachziehen();

    std::uint64_t bilderMitStift = 0; // pictures whose pen and brush the canvas holds
};

// Performs the script line by line. Returns the exit status: 0, 1 when a file operation
// failed (its message went to meldungen and the run went on), 2 at the first line that
// cannot be understood (nothing of it, and nothing after it, is performed).
int skriptAbarbeiten(std::istream& skript, skriptLauf& lauf, std::ostream& meldungen);

extern const char* const batchGebrauch;

// The whole driver behind main: command line, script, exit status.
int batchProgramm(const std::vector<std::string>& argumente, std::istream& eingabe,
                  std::ostream& ausgabe, std::ostream& meldungen);

} // namespace taille
