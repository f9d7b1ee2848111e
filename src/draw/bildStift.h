#pragma once

#include "draw/leinwand.h"
#include "model/zweig.h"

namespace taille {

// Gives ziel the pen and brush that a picture of this vine (stock may be null) in this season
// step leaves on its canvas, without drawing it: a canvas that is not drawn on while nobody
// looks at it then holds what it would hold had every picture been drawn.
void stiftNachBild(leinwand& ziel, const zweig* stock, int monat);

// The brush of the last bud that the walk of this subtree draws, or -1 when it draws none.
int letzterPinsel(const zweig& z, int monat);

} // namespace taille
