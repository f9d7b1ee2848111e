#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bilan/schnitt.h"

namespace taille {

enum class erziehung { guyotSimple, guyotDouble, royat, gobelet };

// What a training system keeps at the winter pruning. The figures and their sources are in
// docs/erziehung.md; the bounds of the load and the distances are this program's own, and a
// teacher may change the figures (regelTafel).
struct erziehungsRegel {
    erziehung art;
    const char* name;    // "Guyot simple"
    const char* kennung; // "guyot-simple", for the batch driver
    int baguettenAnzahl; // canes kept
    int baguetteAugenMin, baguetteAugenMax;
    int coursonsMin, coursonsMax;
    int coursonAugenMin, coursonAugenMax;
    int chargeMax;                      // buds kept on the whole vine
    bool rappelUnterBaguette;           // a renewal spur below each cane
    bool baguetteAmDraht;               // the canes bent along the first wire
    bool armAmDraht;                    // the spurs on an arm along the first wire
    bool zweiSeiten;                    // one cane and its spur on each side of the trunk
    int kopfNaeheMax;                   // world units from the head of the stock; 0 for no bound
    int coursonAbstandMin;              // between neighbouring spurs on the arm; 0 for no bound
    int armeMin, armeMax;               // arms of the crown; 0 for no bound
    int troncHoeheMax;                  // height of the head above the foot; 0 for no bound
    int rabattAugenMin, rabattAugenMax; // the young stock cut back in its first winter
    int troncAbstandMax; // how far below the first wire the trunk may end in its second winter

    // Free-standing, without wires.
    bool ohneDraht() const { return art == erziehung::gobelet; }
};

const std::vector<erziehungsRegel>& erziehungsRegeln();
const erziehungsRegel& regelFuer(erziehung art);
// The rule named by its kennung, or none.
const erziehungsRegel* regelMitKennung(std::string_view kennung);

// The figures of every system as the teacher set them; the textbook ones unless changed.
class regelTafel {
public:
    regelTafel();
    const erziehungsRegel& fuer(erziehung art) const;
    const erziehungsRegel& fuer(const erziehungsRegel& system) const { return fuer(system.art); }
    // Sets "guyot-simple.charge-max" and the like; an empty text, or why it cannot.
    std::string setzen(std::string_view schluessel, std::string_view wert);
    // Every figure's key and value of one system, "charge-max 12", in a fixed order.
    std::vector<std::pair<std::string, int>> werte(erziehung art) const;
    // The figures that differ from the textbook ones, as "key value" lines.
    std::vector<std::string> geaendert() const;
    bool operator==(const regelTafel& andere) const;
    // Every key the table knows, for the help texts.
    static std::vector<std::string> schluessel();
    // What each figure means, in the words of the settings dialog, and its bounds.
    struct feld {
        std::string schluessel;
        std::string text; // "yeux par baguette, au moins"
        int min, max;
    };
    static std::vector<feld> felder();

private:
    std::vector<erziehungsRegel> systeme;
};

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

// "1re année : rabattre le jeune cep", "production" and so on: what this winter's pruning is for.
std::string formJahrText(const schnittBild& bild, const erziehungsRegel& regel);

} // namespace taille
