#pragma once

#include <cstdint>
#include <string>

#include "app/befehl.h"
#include "app/fensterZustand.h"

namespace taille {

// Performs one command on a state: the window's, or one aside that a replay builds. Empty
// text, or what the user must be told. The commands of the drivers and of the history do
// nothing here.
std::string befehlAnwenden(fensterZustand& z, const befehl& b);

// What tells afterwards whether a command did all it does when memory is plenty.
struct befehlsSpur {
    std::uint64_t fehlschlaege = 0;
    std::uint64_t gezogen = 0;
    bool kopieErwartet = false;
};

befehlsSpur spurVon(const fensterZustand& z, const befehl& b);
bool wieImmer(const befehlsSpur& vorher, const fensterZustand& z);

} // namespace taille
