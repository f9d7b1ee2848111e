#include "app/fensterZustand.h"

namespace taille {

void fensterZustand::stockPruefen()
{
}

bool fensterZustand::zweigPruefen(zweig*)
{
    return false;
}

} // namespace taille
