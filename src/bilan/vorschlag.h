#pragma once

#include <string>
#include <vector>

#include "app/fensterZustand.h"
#include "bilan/erziehung.h"

namespace taille {

// One step of the program's own pruning: a cut or a bend of one branch.
struct vorschlagSchritt {
    enum class art { schnitt, biegung } was = art::schnitt;
    // The branch, by the buds from the stock that lead to it: it holds in any exact copy.
    std::vector<int> pfad;
    int knoten = 0; // the node cut
    // The bend on the grid of a drag: curvature in hundredths, damping in thirds.
    int kruemmungStufe = 0, daempfungStufe = 0;
    std::string stueck;   // the piece's label and name as the report gives them
    std::string grund;    // why, in the words of the help
    knotenOrt ort;        // where the cut is made or the bent wood starts, in world units
    int augenDanach = -1; // buds the cut keeps, or -1 for a removal or a bend
};

// The pruning the program proposes for the vine's winter and the chosen system.
struct vorschlag {
    std::vector<vorschlagSchritt> schritte;
    std::string hinweis; // why there is nothing to propose, or what cannot be done
};

// Worked out on a copy of the state: the vine itself does not change.
vorschlag vorschlagMachen(const fensterZustand& z, const erziehungsRegel& regel);
// The steps as a plan of the session's apply-pruning, which lessons replay.
std::string vorschlagPlan(const vorschlag& v);
// "1 coupe B1 au nœud 9 (395, 337) : ..." one line each, for the batch driver.
std::string vorschlagZeilen(const vorschlag& v);

} // namespace taille
