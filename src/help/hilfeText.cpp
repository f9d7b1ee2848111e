#include "help/hilfeText.h"

namespace taille {

std::vector<std::string> hilfeZeilen(const std::string&)
{
    return {};
}

} // namespace taille
