#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bilan/schnitt.h"

namespace taille {

enum class erziehung { guyotSimple, guyotDouble, royat, gobelet };

// What a training system keeps at the winter pruning. The figures and their sources are in
// docs/erziehung.md; the bounds of the load and the distances are this program's own.
struct erziehungsRegel {
    erziehung art;
    const char* name;    // "Guyot simple"
    const char* kennung; // "guyot-simple", for the batch driver
    int baguettenAnzahl; // canes kept
    int baguetteAugenMin, baguetteAugenMax;
    int coursonsMin, coursonsMax;
    int coursonAugenMin, coursonAugenMax;
    int chargeMax;            // buds kept on the whole vine
    bool rappelUnterBaguette; // a renewal spur below each cane
    bool baguetteAmDraht;     // the canes bent along the first wire
    bool armAmDraht;          // the spurs on an arm along the first wire
    bool ohneDraht;           // free-standing: nothing along a wire
    double kopfNaeheMax;      // world units from the head of the stock; 0 for no bound
};

const std::vector<erziehungsRegel>& erziehungsRegeln();
const erziehungsRegel& regelFuer(erziehung art);
// The rule named by its kennung, or none.
const erziehungsRegel* regelMitKennung(std::string_view kennung);

// One finding of the check, with the pieces it speaks of (indices into the schnittBild).
struct pruefPunkt {
    bool passt = true;
    std::string text;
    std::vector<int> stuecke;
};

struct pruefung {
    bool winter = false; // outside winter there is nothing to check
    std::vector<pruefPunkt> punkte;
    bool passt() const;
    // Per piece: 1 matches, -1 departs, 0 not spoken of.
    std::vector<int> stueckUrteil(std::size_t stuecke) const;
};

pruefung schnittPruefen(const schnittBild& bild, const erziehungsRegel& regel);

} // namespace taille
