#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/jahreslauf.h"
#include "model/legen.h"
#include "model/rebe.h"

namespace taille {

// The inspection: removes stubs and weak old shoots, sets every branch's lebendig and measures
// the height range of the shoot-bearing buds into the vine.
void stockPruefen(rebe& r);
bool zweigPruefen(rebe& r, zweig* z);

// The growth pass over z in a step performed with monatWert. With ort, the branch is also laid
// out where the picture walk would lay it once the whole vine has grown. Counts the shoots its
// bud break makes into neueTriebe.
void zweigWachsen(rebe& r, zweig& z, int monatWert, const lage* ort, long long& neueTriebe);

// Whether the worst case of the coming bud break fits into speicherGrenze bytes.
bool austriebPasst(const rebe& r, std::uint64_t speicherGrenze);
// Empty when the coming step may be performed, else why it is refused.
std::string schrittAbgelehnt(const rebe& r, std::uint64_t speicherGrenze);
// The same for the first bud break within the coming `schritte` steps, told now: refused when
// even what its worst case is sure to count does not fit (the branches sure to outlive the
// inspections until then, and the buds below their tips now of those that will then be old
// enough). So what this refuses, the step refuses. A young shoot still short may or may not
// grow: in the growing months this sees less of the vine than after them.
std::string austriebVorausAbgelehnt(const rebe& r, int schritte, std::uint64_t speicherGrenze);

// What a season step did to the vine, as far as the report and the chart of the years tell it.
struct schrittBericht {
    int monat = 0;            // the step performed (the monat it was performed with); 0: none
    long long neueTriebe = 0; // shoots the bud break made, the first cane not among them
    bool ersteRute = false;   // the stock, found without living wood, got a first cane
    bool ernte = false;       // the step ripened the clusters: the vine stands at the harvest
};

struct schrittErgebnis {
    std::string meldung;    // empty, or what the user must be told
    bool abgelehnt = false; // refused before anything changed
    bool gelegt = false;    // the vine was laid out while it grew: no picture is needed
    schrittBericht bericht; // for a step that ended; left empty otherwise
};

// One season step. With legen, nobody sees the picture and the growth lays the vine out.
schrittErgebnis saisonSchritt(rebe& r, bool legen, std::uint64_t speicherGrenze);

// Thrown out of a season step on this thread when the question of a schrittAbbruch says yes.
// The vine is left whole but partly grown: fit only to be thrown away, as a look ahead's copy.
struct schrittAbgebrochen {};

// While it lives, season steps on this thread ask frage now and then (every few hundred
// branches) whether to stop, so that a long step of a copy nobody waits for ends at once.
class schrittAbbruch {
public:
    explicit schrittAbbruch(std::function<bool()> frage);
    ~schrittAbbruch();
    schrittAbbruch(const schrittAbbruch&) = delete;
    schrittAbbruch& operator=(const schrittAbbruch&) = delete;

private:
    std::function<bool()> frage;
    const std::function<bool()>* vorher;
};

} // namespace taille
