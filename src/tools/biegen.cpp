#include "app/fensterZustand.h"

namespace taille {
} // namespace taille
