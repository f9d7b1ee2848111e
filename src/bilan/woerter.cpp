/*
 * Answers whether a script's system, horizon or rule figure is valid, and translates horizon words
 * through the same table that checks them, so an accepted word has a value.
 */
#include "bilan/woerter.h"

#include "bilan/erziehung.h"

namespace taille {

namespace {

struct horizontWort {
    std::string_view wort;
    horizont h;
};

constexpr horizontWort horizontWoerter[] = {
    {"spring", horizont::fruehling},
    {"harvest", horizont::ernte},
    {"year", horizont::einJahr},
    {"two-years", horizont::zweiJahre},
};

class bilanWortSchatz final : public befehlsWoerter {
public:
    bool systemBekannt(std::string_view wort) const override
    {
        return regelMitKennung(wort) != nullptr;
    }
    bool horizontBekannt(std::string_view wort) const override
    {
        return horizontMitWort(wort).has_value();
    }
    std::string regelPruefen(std::string_view schluessel, std::string_view wert) const override
    {
        // Tried on a local table that is dropped on return; only setzen's answer is passed on.
        regelTafel probe;
        return probe.setzen(schluessel, wert);
    }
};

} // namespace

const befehlsWoerter& bilanWoerter()
{
    // Built on the first call and kept until exit, so callers may hold the reference.
    static const bilanWortSchatz woerter;
    return woerter;
}

std::optional<horizont> horizontMitWort(std::string_view wort)
{
    // The match is exact and case-sensitive: "year" gives einJahr, "Year" gives nullopt.
    for (const horizontWort& h : horizontWoerter)
        if (h.wort == wort)
            return h.h;
    return std::nullopt;
}

} // namespace taille
