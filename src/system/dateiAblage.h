#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace taille {

// The files of a build that has no file system of its own (WebAssembly): whole files as bytes in
// memory under the names the program gives them, compared as written ("a.kav" and "./a.kav" are
// two files; there are no folders). The driver puts in what a run may read and takes out what it
// wrote. There, sicherSchreiben replaces a file here at once and whole, and ganzeDateiLesen
// reads it from here.
namespace dateiAblage {

void ablegen(const std::string& name, std::string bytes);
// Null when no file has that name.
const std::string* finden(const std::string& name);
// The names written by sicherSchreiben since the start, each once, in the order of their first
// write.
const std::vector<std::string>& geschrieben();

} // namespace dateiAblage

} // namespace taille
