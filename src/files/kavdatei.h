#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/draht.h"
#include "model/rebe.h"
#include "view/ansicht.h"

namespace taille {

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
    // Checks the bytes of a file whole, then builds its vine aside from the shared random
    // sequence. On failure the message names the file, and satz and the sequence are as before.
    std::string lesen(const std::string& name, const std::string& bytes, zufall& zufallsFolge,
                      inhalt& aus);

    zweigSatz satz{};
};

// Reads a whole file for opening it; empty text, or a French message naming the file.
std::string kavDateiHolen(const std::string& pfad, std::string& bytes);

} // namespace taille
