#pragma once

#include <iosfwd>
#include <string>

namespace taille {

// A run's files and script in one stream, and the files it wrote in another, for the driver of
// the core in WebAssembly:
//
//   file SIZE NAME      a file, SIZE (decimal) bytes after this line, then one line break
//   ...
//   script              the script, to the end of the stream
//
// A stream that does not start with "file " or "script" is a script alone. Out, each file the
// run wrote comes as such a file entry, in the order of its first write.

struct buendelInhalt {
    std::string skript;
    std::string fehler; // empty when the stream is sound
};

// Puts the files into dateiAblage and returns the script.
buendelInhalt buendelLesen(std::istream& ein);

// The files written since the start, with their bytes as they are now.
void geschriebeneAusgeben(std::ostream& aus);

} // namespace taille
