#include "draw/bildStift.h"

#include "model/farben.h"
#include "model/legen.h"

namespace taille {

namespace {

// The colours the picture sets last: the brush of the background, of a bud dot and of a leaf,
// and the frame's pen around it all.
constexpr int hintergrundFarbe = 15134970;
constexpr int knospenFarbe = altesHolz;
constexpr int rahmenFarbe = mittleresHolz;

int blattPinsel(int monat)
{
    return monat <= 10 ? 693770 : 3973300;
}

} // namespace

// The walk meets the buds from the base to the tip and goes into each shoot where it meets it,
// so the last bud drawn lies in the last bud met that either has no shoot or leads to one.
int letzterPinsel(const zweig& z, int monat)
{
    int knospen[augenFelderMax];
    int anzahl = 0;
    triebeAmAst(z, [&](int i, int) { knospen[anzahl++] = i; });
    while (anzahl > 0) {
        const int k = knospen[--anzahl];
        if (z.triebe[k]) {
            const int farbe = letzterPinsel(*z.triebe[k], monat);
            if (farbe >= 0)
                return farbe;
            continue;
        }
        // A bud dot, then perhaps its cluster and its leaf; a cluster is always followed by
        // the leaf of its bud, so the leaf's brush is the one left.
        if (k != 0 && z.augen > 0 && z.alter < 8)
            return blattPinsel(monat);
        return knospenFarbe;
    }
    return -1;
}

void stiftNachBild(leinwand& ziel, const zweig* stock, int monat)
{
    const int farbe = stock ? letzterPinsel(*stock, monat) : -1;
    ziel.pinselFarbe = farbe >= 0 ? farbe : hintergrundFarbe;
    ziel.pinselKlar = true;
    ziel.stiftFarbe = rahmenFarbe;
    ziel.stiftBreite = 1;
}

} // namespace taille
