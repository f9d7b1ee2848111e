#include "app/fensterZustand.h"

namespace taille {

void fensterZustand::rueckClick()
{
}

} // namespace taille
