#include "app/fensterZustand.h"

namespace taille {

void fensterZustand::zweigWachsen(zweig&, int)
{
}

std::string fensterZustand::wachsenSchritt()
{
    return {};
}

std::string fensterZustand::wachsenClick()
{
    return wachsenSchritt();
}

} // namespace taille
