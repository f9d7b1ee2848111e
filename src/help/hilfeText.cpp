#include "help/hilfeText.h"

#include <cerrno>

#include <sys/stat.h>

#include "system/systemDatei.h"

namespace taille {

namespace {

constexpr char cr = '\r';
constexpr char lf = '\n';
constexpr char ctrlZ = '\x1A';

std::string lesefehler(const std::string& pfad, int nummer)
{
    return "Impossible de lire le texte d'aide " + inAnfuehrung(pfad) + " : " +
           systemFehler(nummer, false) + ".";
}

} // namespace

std::vector<std::string> hilfeZeilen(const std::string& bytes)
{
    std::size_t ende = bytes.find(ctrlZ);
    if (ende == std::string::npos)
        ende = bytes.size();
    std::vector<std::string> zeilen;
    std::size_t pos = 0;
    // Read while not at the end: a last line without CR still counts, nothing after a final CR.
    while (pos < ende) {
        std::size_t crPos = bytes.find(cr, pos);
        if (crPos == std::string::npos || crPos > ende)
            crPos = ende;
        zeilen.push_back(bytes.substr(pos, crPos - pos));
        pos = crPos;
        if (pos < ende) {
            ++pos;
            if (pos < ende && bytes[pos] == lf)
                ++pos;
        }
    }
    return zeilen;
}

hilfeText hilfeDateiLesen(const std::string& pfad)
{
    hilfeText text;
    struct stat info {};
    if (::stat(pfad.c_str(), &info) != 0 && errno == ENOENT)
        return text;
    // Not blocking: a FIFO without a writer would hold the start of the program forever.
    std::string bytes;
    if (const int fehler = ganzeDateiLesen(pfad, bytes); fehler != keinFehler) {
        text.fehler = lesefehler(pfad, fehler);
        // Only the lines whose end was read had been shown.
        const std::size_t letztesCr = bytes.find_last_of(cr);
        bytes.resize(letztesCr == std::string::npos ? 0 : letztesCr + 1);
    }
    text.zeilen = hilfeZeilen(bytes);
    return text;
}

} // namespace taille
