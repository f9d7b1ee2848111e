/*
 * Walks the vine from the stock towards the tips, dropping shoots too short or too weak to keep
 * and noting which branches still carry living wood. The bud heights measured on the way are what
 * the growth pass weighs vigour against.
 */
#include <algorithm>

#include "season/saison.h"

namespace taille {

void stockPruefen(rebe& r)
{
    // The ends start reversed, so the first bud measured sets both; with none the span is -20000,
    // below the 200 that knospenKraft tests for.
    r.augeMaxY = -10000.0;
    r.augeMinY = 10000.0;
    zweigPruefen(r, r.stock.get());
}

bool zweigPruefen(rebe& r, zweig* z)
{
    if (!z)
        return false;
    bool lebt = z->alter < 12;
    const int knospen = std::min(z->augen, z->augenFelder);
    for (int i = 0; i < knospen; ++i) {
        auto& trieb = z->triebe[i];
        if (trieb && trieb->laenge < 2)
            r.triebEntfernen(trieb);
        else if (trieb && !trieb->geschnitten && trieb->laenge < 6 && trieb->alter > 6)
            r.triebEntfernen(trieb);
        else if (trieb && zweigPruefen(r, trieb.get()))
            lebt = true;
        if (z->augenKnoten[i] >= z->laenge)
            break;
    }
    // A second pass, after the removals, so that a bud whose shoot was just dropped does not widen
    // the range.
    for (int j = 0; j < knospen; ++j) {
        const int c = z->augenKnoten[j];
        if (c >= z->laenge)
            break;
        if (z->triebe[j] && c >= 0) {
            const double y = z->knotenY[c];
            if (y > r.augeMaxY)
                r.augeMaxY = y;
            if (y < r.augeMinY)
                r.augeMinY = y;
        }
    }
    z->lebendig = lebt;
    return lebt;
}

} // namespace taille
