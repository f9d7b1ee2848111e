#pragma once

#include <istream>
#include <optional>
#include <string_view>

#include "app/lektionsFormat.h"
#include "bilan/vorschau.h"

namespace taille {

// The training systems, horizons and rule figures as the script language names them.
const befehlsWoerter& bilanWoerter();

// The horizon a script's word names, or none.
std::optional<horizont> horizontMitWort(std::string_view wort);

// Script lines and lessons read with those words.
inline skriptZeile zeileLesen(std::string_view text)
{
    return zeileLesen(text, bilanWoerter());
}
inline lektionGelesen lektionLesen(std::istream& text)
{
    return lektionLesen(text, bilanWoerter());
}

} // namespace taille
