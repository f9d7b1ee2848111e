#pragma once

#include <array>
#include <cstddef>

#include "app/befehlsTafel.h"

class QAction;
class QMainWindow;
class QMenu;

namespace taille {

// The window's menus and its own keys, made from the table of menu entries, with the action
// of each entry; whoever carries an entry out connects to its action.
struct fensterMenues {
    std::array<QMenu*, static_cast<std::size_t>(menueArt::keins)> menue{};
    std::array<QAction*, static_cast<std::size_t>(menuePunkt::praesentationVerlassen) + 1> aktion{};

    QMenu* operator[](menueArt m) const { return menue[static_cast<std::size_t>(m)]; }
    QAction* operator[](menuePunkt p) const { return aktion[static_cast<std::size_t>(p)]; }
};

// Fills the window's menu bar: each menu with its entries, their separators, texts and keys.
fensterMenues menuesAnlegen(QMainWindow& fenster);

} // namespace taille
