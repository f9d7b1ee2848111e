#pragma once

#include <cstdint>
#include <vector>

#include "app/fensterZustand.h"

namespace taille {

// What a vine file keeps of the vine, as one number: the tree, the wires and the season step.
// The view and the tool are left out, so panning or choosing a tool changes nothing here.
std::uint64_t rebenStand(const fensterZustand& z);

// The year of the vine: 1 in the twelve season steps after planting. The stock ages one step
// with every season step, and undo and the vine file keep its age with it.
int rebenJahr(const fensterZustand& z);

// The calendar month (1 January to 12 December) in which season step monat falls; 0 outside 1
// to 12. The season labels are the astronomical seasons (winter from the December solstice), so
// step m is month m - 1 and step 1 is December: the bud break, step 4, is in March. Every
// month the program names comes from here.
int kalenderMonat(int monat);

// The month of season step monat by its French name in UTF-8 ("décembre" for 1, "mars" for 4);
// empty outside 1 to 12.
const char* monatsNameUtf8(int monat);

// Branches of the vine, the stock included.
long long zweigZahl(const fensterZustand& z);

// What a cut press at paint-box pixel (x, y) would remove, in paint-box pixels, as the last
// picture placed it. Finding it leaves the state exactly as it was.
struct schnittVorschau {
    bool vorhanden = false;
    punkt knoten;   // the node that would be cut
    int augen = -1; // buds the cut keeps that will break, on young wood; -1 on old wood
    std::vector<std::vector<punkt>> linien; // the wood that would go, one line per branch part
};
schnittVorschau schnittVorschauBerechnen(fensterZustand& z, int x, int y);
// Buds z keeps without a shoot when cut at node knoten, as the cut tool cuts: those that break
// at the bud break (on the stock only its upper buds, until it is cut back).
int augenNachSchnitt(const zweig& z, int knoten);

// A view that shows the whole vine and the three wires in the paint box, then the picture.
void ansichtEinpassen(fensterZustand& z);
// The picture in the view as it is while the whole vine, its leaves and clusters with it, lies
// in the paint box; else in the view that fits it as ansichtEinpassen does.
void ansichtUmfassen(fensterZustand& z);
// That view for z seen through a, the state untouched.
ansicht umfassendeAnsicht(const fensterZustand& z, const ansicht& a);

// Makes the cuts and bends of a plan, "c:s.3:9 b:s.3:-42:36" (a cut of the branch reached from
// the stock by buds 3 at node 9; a bend of it to curvature -42/100 and damping 36/3), as the
// tools make them. An empty text, or what the user must be told; a plan that does not fit the
// vine changes nothing.
std::string planAnwenden(fensterZustand& z, const std::string& plan);
// The branch reached from z by the buds pfad, or none.
zweig* astAmPfad(zweig* z, const std::vector<int>& pfad);
// Whether the plan is well formed, for the script reader: an empty text, or why not.
std::string planPruefen(const std::string& plan);

} // namespace taille
