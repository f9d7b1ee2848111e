#pragma once

#include <string>
#include <vector>

namespace taille {

// Splits the bytes of the help text into its lines by the rules of the old run time's text
// files: a line ends at CR (an LF right after it is skipped), an LF alone ends nothing, the
// text ends at the first Ctrl-Z. The lines keep their Windows-1252 bytes.
std::vector<std::string> hilfeZeilen(const std::string& bytes);

struct hilfeText {
    std::vector<std::string> zeilen;
    std::string fehler; // empty, or a French message naming the file
};

// A missing file gives no lines and no message; one that cannot be read gives the lines
// read before the failure and a message.
hilfeText hilfeDateiLesen(const std::string& pfad);

} // namespace taille
