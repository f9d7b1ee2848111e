#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/befehl.h"
#include "app/fensterZustand.h"
#include "app/lektionsFormat.h"
#include "app/sitzung.h"
#include "bilan/bilanz.h"
#include "bilan/woerter.h"
#include "draw/protokollLeinwand.h"
#include "draw/speicherLeinwand.h"
#include "klasse/uebung.h"

namespace taille {

// The client area of the main window when it first opens.
constexpr int startClientBreite = 697;
constexpr int startClientHoehe = 466;

// The window's state driven without a window. Starts as the main window does: its set-up,
// then the paint the toolkit gives a window when it is first shown.
class skriptLauf {
public:
    skriptLauf(int clientBreite, int clientHoehe);
    skriptLauf(const skriptLauf&) = delete;
    skriptLauf& operator=(const skriptLauf&) = delete;

    // False when a file operation or a season step failed; its message went to meldungen.
    bool ausfuehren(const befehl& b, std::ostream& meldungen);

    // Starts the exercise u as `exercise` does: its lesson replayed, laid out for the size
    // kept, the history starting there. Each of its commands goes through einzeln
    // when given (a front that follows every step), else is done as part of this one. Empty, or why
    // it did not start whole.
    std::string uebungBeginnen(const uebung& u, std::ostream& meldungen,
                               const std::function<bool(const befehl&)>& einzeln = {});

    // The paint box's canvas: it keeps pen and brush from picture to picture and records
    // only while a trace is taken. Only trace and png draw onto it; every other picture is
    // only laid out, and the canvas is given the pen and brush that picture would leave.
    protokollLeinwand paintBoxLeinwand;
    fensterZustand zustand;
    // Every command goes through it: the history and the lesson of the run.
    sitzung sitz{zustand};
    // The bytes the data lines gave so far, for the next open-bytes.
    std::string datenPuffer;

    // What report checks the pruning against, and how far the preview looks.
    const erziehungsRegel* erziehungsSystem = &regelFuer(erziehung::guyotSimple);
    // The figures of the check, as rules set them.
    regelTafel regeln;
    horizont vorschauHorizont = horizont::einJahr;

    // The paint box's image, as the window has it: paint draws into it.
    speicherLeinwand paintBoxBild;

private:
    bool befehlAusfuehren(const befehl& b, std::ostream& meldungen);
    // Draws the picture into the paint box's image, from the pen and brush of the paint box's
    // canvas, and leaves the picture's own pen and brush there, as a picture on the screen would.
    // Empty text, or why the picture could not be drawn.
    std::string bildMalen();
    // png and ppm: the picture drawn onto an image of its own, as the window's export draws it.
    std::string pngSchreiben(const std::string& pfad);
    std::string ppmSchreiben(const std::string& pfad);
    std::string protokollSchreiben(const std::string& pfad);
    // The look ahead grown to the horizon, or the message why it cannot be.
    std::string vorschauRechnen(std::unique_ptr<vorschauLauf>& lauf, int schritte);
    std::string vorschauSchreiben(const std::string& pfad, bool alsPng);
    std::string berichtSchreiben(const std::string& pfad);
    // The exercise and the comparison of the class (klassenBefehle.cpp).
    std::string uebungStarten(const std::string& name, std::ostream& meldungen);
    std::string vergleichSchreiben(const befehl& b);
    void stiftNachziehen();

    std::uint64_t bilderMitStift = 0; // pictures whose pen and brush the canvas holds
};

// Performs the script line by line. Returns the exit status: 0, 1 when a file operation
// failed (its message went to meldungen and the run went on), 2 at the first line that
// cannot be understood (nothing of it, and nothing after it, is performed).
int skriptAbarbeiten(std::istream& skript, skriptLauf& lauf, std::ostream& meldungen);

extern const char* const batchGebrauch;

// The picture of the state as a PNG file: drawn from the pen and brush of the state's canvas,
// whose pen and brush it then leaves as its own, and saved as vine files are. Empty text, or a
// French message naming the file. Each driver links its own: the desktop's draws through Qt;
// a build without Qt refuses, and ppm gives the same pixels.
std::string pngBildSchreiben(fensterZustand& zustand, const std::string& pfad);

// The folder of the exercises that come with the program; empty when there is none. Each
// driver links its own: the desktop's finds it as it finds the help text.
std::string uebungsOrdner();

// Makes the exercise ziel from its source: the header of an exercise, then a script that leads
// to the exercise's winter, run with the exercise's system; the exercise keeps the lesson of
// that run. The exit status of the driver.
int uebungMachen(const std::string& quelle, const std::string& ziel, std::ostream& meldungen);

// The whole driver behind main: command line, script, exit status.
int batchProgramm(const std::vector<std::string>& argumente, std::istream& eingabe,
                  std::ostream& ausgabe, std::ostream& meldungen);

} // namespace taille
