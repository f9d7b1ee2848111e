#pragma once

#include <algorithm>

#include "model/zweig.h"

namespace taille {

// Where a walk lays a branch: the direction at its base and its base point.
struct lage {
    double richtung, x, y;
};

// Where the stock stands, and its base direction.
constexpr lage stockLage{0.0, 295.0, 440.0};

// Calls f(i, j) for every bud i that the picture walk meets, at node j, in order.
template <typename F> void triebeAmAst(const zweig& z, F&& f)
{
    int i = 0;
    const int n = std::min(z.laenge, knotenFelder - 1);
    for (int j = 0; j < n && i < z.augenFelder; ++j) {
        if (j == z.augenKnoten[i]) {
            f(i, j);
            i = i + 1;
        }
    }
}

// The picture walk without its drawing: the same branches reach the same places, and each
// records its base direction.
void zweigLegen(zweig& z, double richtung, double x, double y);

} // namespace taille
