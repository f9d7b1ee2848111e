#pragma once

#include "draw/leinwand.h"
#include "model/draht.h"
#include "model/zweig.h"
#include "view/ansicht.h"

namespace taille {

// The whole picture of the wires and the vine (stock may be null) in the season monat, through
// the view onto the canvas. Drawing is also the layout pass: every branch it reaches gets its
// node positions and base direction. A picture nobody sees is zweigLegen from stockLage instead.
void bildZeichnen(zweig* stock, int monat, const drahtHoehen& draht, const ansicht& sicht,
                  leinwand& l);

} // namespace taille
