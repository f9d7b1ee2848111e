#pragma once

#include <string>
#include <vector>

namespace taille {

// Splits the bytes of the help text into its lines by the rules of the old run time's text
// files: a line ends at CR (an LF right after it is skipped), an LF alone ends nothing, the
// text ends at the first Ctrl-Z. The lines keep their Windows-1252 bytes.
std::vector<std::string> hilfeZeilen(const std::string& bytes);

} // namespace taille
