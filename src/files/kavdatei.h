#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/draht.h"
#include "model/rebe.h"
#include "view/ansicht.h"

namespace taille {

class satzQuelle;

constexpr int satzGroesse = 264;
using zweigSatz = std::array<std::uint8_t, satzGroesse>;

// The vine file's side of the window: the one record buffer that the header and every branch
// record go through. It is never cleared, so the bytes a record leaves alone go out as the
// record before left them, in every save and open of the program's run.
struct rebenDatei {
    // Writes the vine beside the file and renames it over; empty text, or a French message.
    std::string speichern(const std::string& pfad, const rebe& r, const ansicht& sicht,
                          const drahtHoehen& draht, int zugZiel);

    // What a save does to satz, with no file written: its records pass through the buffer.
    std::string satzFuellen(const rebe& r, const ansicht& sicht, const drahtHoehen& draht,
                            int zugZiel);

    // What a sound vine file holds.
    struct inhalt {
        std::unique_ptr<zweig> stock;
        double massstab = 0.0;
        double versatzX = 0.0;
        double versatzY = 0.0;
        double mitteX = 0.0;
        double mitteY = 0.0;
        int monat = 0;
        int zugZiel = 0;
        drahtHoehen draht{};
    };
    // Reads the records one by one, checks each before it is used and builds the vine aside
    // from the shared random sequence; erlaubt is how many branches the memory may still take,
    // weighed against the file's size before anything is read. On failure the message names
    // the file, and satz and the sequence are as before.
    std::string oeffnen(const std::string& pfad, zufall& zufallsFolge, inhalt& aus,
                        std::uint64_t erlaubt = UINT64_MAX);
    // The same from the bytes of a file; name is only for the message.
    std::string lesen(const std::string& name, const std::string& bytes, zufall& zufallsFolge,
                      inhalt& aus, std::uint64_t erlaubt = UINT64_MAX);

    // What opening would refuse in the file a save would write now; empty when it would open.
    std::string wiederLesbar(const rebe& r, const ansicht& sicht, const drahtHoehen& draht,
                             int zugZiel) const;

    zweigSatz satz{};

private:
    std::string lesenAus(const std::string& name, satzQuelle& quelle, std::uint64_t groesse,
                         zufall& zufallsFolge, inhalt& aus, std::uint64_t erlaubt);
};

// Reads a whole file for keeping its bytes; empty text, or a French message naming the file. A
// file with more records than erlaubt branches is refused before it is read.
std::string kavDateiHolen(const std::string& pfad, std::string& bytes,
                          std::uint64_t erlaubt = UINT64_MAX);

// What opening says of a lesson chosen in place of a vine, after the file's name.
extern const char* const lektionStattRebe;

// Whether a season step could carry the vine beyond what a file may hold: then the step must be
// checked against the file's bounds afterwards (for the program's own vines it never is).
bool grenzenNah(const rebe& r);
// The same of the undo copy.
bool sicherungGrenzenNah(const rebe& r);

} // namespace taille
