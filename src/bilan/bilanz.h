#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bilan/erziehung.h"
#include "bilan/schnitt.h"
#include "bilan/vorschau.h"

namespace taille {

// The month of season step monat by name: "décembre" for 1, "mars" for the bud break (4);
// "?" outside 1 to 12.
const char* monatName(int monat);

// The report of the vine: what it is now, and what the look ahead found.
struct bilanz {
    int annee = 0;
    int monat = 0;
    bildZaehlung bild;
    schnittBild schnitt;
    const erziehungsRegel* regel = nullptr;
    pruefung pruef;
    // From the look ahead; empty until it has gone that far.
    std::optional<austriebZahl> austrieb;
    std::optional<bildZaehlung> ernte;
    std::string vorschauMeldung;               // why the look ahead could not be made
    std::vector<std::string> geaenderteRegeln; // figures the teacher changed, "key value"
};

// The parts of the report read from the vine as it stands.
// regel is the system chosen; its figures are those of regeln. zweige, when given, is the
// vine's count of branches as the front keeps it, which spares a walk of the vine.
bilanz bilanzZiehen(const fensterZustand& z, const erziehungsRegel& regel,
                    const regelTafel& regeln = regelTafel(),
                    std::optional<long long> zweige = std::nullopt);
// Steps needed to see the next bud break and the next harvest.
int bilanzSchritte(int monat);

// The report as "name: value" lines, for the batch driver.
std::string berichtZeilen(const bilanz& b);

// The years of a session: what each harvest, bud break and pruning gave.
struct jahresWerte {
    std::optional<long long> trauben; // clusters at the harvest
    std::optional<long long> triebe;  // shoots of the bud break
    std::optional<long long> augen;   // buds kept at the pruning, just before the bud break
};

class chronik {
public:
    // Around every season step of the window.
    void vorSchritt(const fensterZustand& z);
    void nachSchritt(const fensterZustand& z);
    // A new vine starts a new story.
    void leeren();

    const std::map<int, jahresWerte>& jahre() const { return werte; }
    // "annee,grappes,pousses,yeux" and one line per year; a value not seen is left empty.
    std::string csv() const;

private:
    std::map<int, jahresWerte> werte;
    std::optional<std::uint64_t> schrittVorher; // the steps done before the one followed
    int jahrVorher = 0;
};

} // namespace taille
