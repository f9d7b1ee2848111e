#include <algorithm>

#include "app/fensterZustand.h"

namespace taille {

namespace {

bool imTeilbaum(const zweig& wurzel, const zweig* gesucht)
{
    if (&wurzel == gesucht)
        return true;
    for (const auto& trieb : wurzel.triebe)
        if (trieb && imTeilbaum(*trieb, gesucht))
            return true;
    return false;
}

} // namespace

void fensterZustand::zweigEntfernen(std::unique_ptr<zweig>& trieb)
{
    // The tools' references must never outlive the branch they point to.
    if (aktiv != stock.get() && imTeilbaum(*trieb, aktiv))
        aktiv = stock.get();
    if (treffer != stock.get() && imTeilbaum(*trieb, treffer))
        treffer = stock.get();
    trieb.reset();
}

void fensterZustand::stockPruefen()
{
    augeMaxY = -10000.0;
    augeMinY = 10000.0;
    zweigPruefen(stock.get());
}

bool fensterZustand::zweigPruefen(zweig* z)
{
    if (!z)
        return false;
    bool lebt = z->alter < 12;
    const int knospen = std::min(z->augen, z->augenFelder);
    for (int i = 0; i < knospen; ++i) {
        auto& trieb = z->triebe[i];
        if (trieb && trieb->laenge < 2)
            zweigEntfernen(trieb);
        else if (trieb && !trieb->geschnitten && trieb->laenge < 6 && trieb->alter > 6)
            zweigEntfernen(trieb);
        else if (trieb && zweigPruefen(trieb.get()))
            lebt = true;
        if (z->augenKnoten[i] >= z->laenge)
            break;
    }
    for (int j = 0; j < knospen; ++j) {
        const int c = z->augenKnoten[j];
        if (c >= z->laenge)
            break;
        if (z->triebe[j] && c >= 0) {
            const double y = z->knotenY[c];
            if (y > augeMaxY)
                augeMaxY = y;
            if (y < augeMinY)
                augeMinY = y;
        }
    }
    z->lebendig = lebt;
    return lebt;
}

} // namespace taille
