#include "app/fensterZustand.h"

namespace taille {

std::string fensterZustand::speichern(const std::string&)
{
    return "not yet";
}

std::string fensterZustand::laden(const std::string&)
{
    return "not yet";
}

} // namespace taille
