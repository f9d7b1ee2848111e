#pragma once

#include <string>
#include <string_view>

namespace taille {

// A key in Qt's portable form as the window's French menus show it: "Ctrl+Shift+S" is
// "Ctrl+Maj+S", "Up" is "Haut".
std::string tastenText(std::string_view taste);

// The menus of the command table for the page, as JSON:
//   {"koepfe": [{"name", "text"}],
//    "eintraege": [{"name", "menue" (a head's name, "" for a key alone), "text", "tasten" [...],
//                   "seitenTasten" [...], "tastenText", "trennerDavor", "umschaltbar",
//                   "fensterTaste", "seite"}]}
// in the table's order, the texts with their "&", the keys in Qt's portable form; "seite" is
// false for the entries the page leaves out.
std::string seitenMenueJson();

} // namespace taille
