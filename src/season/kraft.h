#pragma once

#include "model/zweig.h"

namespace taille {

// Vigour of bud j of z in a step performed with monat. hi and lo are the lowest and highest
// bud node y of the branch; hi is raised to lo + 1 when the two are equal, and stays so for the
// remaining buds of the visit. augeMaxY and augeMinY are the inspection's range over the vine.
double knospenKraft(const zweig& z, int j, double& hi, double lo, int monat, double augeMaxY,
                    double augeMinY);

} // namespace taille
