#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace taille {

// A script line may be this long; a longer one (a device, a binary file) is refused before it
// fills the memory.
constexpr std::size_t zeileMax = 64 * 1024;

// Reads a script line by line: a byte order mark at its start and a carriage return at a
// line's end are not part of the commands (files written on Windows).
class zeilenLeser {
public:
    explicit zeilenLeser(std::istream& quelle) : ein(quelle) {}

    enum class ergebnis { zeile, ende, zuLang };
    ergebnis naechste(std::string& zeile);

    long long nummer = 0; // of the line last read

private:
    std::istream& ein;
};

// Text for the terminal: control characters, and bytes that are not UTF-8, as \xNN, so that a
// name from a script can never move the cursor, clear the screen or hide a line.
std::string maskiert(std::string_view text);

} // namespace taille
