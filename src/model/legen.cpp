/*
 * Lays a branch's nodes first, then recurses into its shoots, whose base points are those freshly
 * computed nodes.
 */
#include "model/legen.h"

namespace taille {

void zweigLegen(zweig& z, double richtung, double x, double y)
{
    z.knotenLegen(richtung, x, y);
    z.basisRichtung = richtung;
    triebeAmAst(z, [&](int i, int j) {
        if (z.triebe[i])
            zweigLegen(*z.triebe[i], richtung + z.knotenWinkel[j] + pi, z.knotenX[j], z.knotenY[j]);
    });
}

} // namespace taille
