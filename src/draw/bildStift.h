#pragma once

#include "draw/leinwand.h"
#include "model/zweig.h"

namespace taille {

// Gives ziel the pen and brush that a picture of this vine (stock may be null) in this season
// step leaves on its canvas, without drawing it: a canvas that is not drawn on while nobody
// looks at it then holds what it would hold had every picture been drawn.
void stiftNachBild(leinwand& ziel, const zweig* stock, int monat);

} // namespace taille
