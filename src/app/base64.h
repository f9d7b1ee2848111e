#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace taille {

// Base 64 of the data lines of lessons, standard alphabet, padded.
std::string base64Kodieren(std::string_view bytes);

// The bytes of base 64 text, or nullopt for a character outside the alphabet or padding
// elsewhere than in the last two places of a text whose length is a multiple of 4. Text without
// padding is taken as it stands: the bits of an incomplete last byte are dropped. What lessons
// written by older builds hold decodes as it did then.
std::optional<std::string> base64Dekodieren(std::string_view text);

} // namespace taille
