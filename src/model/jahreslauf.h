#pragma once

namespace taille {

// The season steps of the year that the growth, the report and the pruning turn on. A step is
// named by the value of monat it is performed with.

// The step in which buds break into shoots.
constexpr int austriebMonat = 4;
// The first state with ripe clusters: the harvest.
constexpr int ernteMonat = 10;
// Ages at which a branch breaks its buds in the bud break step, after that step's ageing.
constexpr int austriebAlterMin = 11;
constexpr int austriebAlterMax = 20;
// The stock breaks only its upper buds: those from its augen less this many on.
constexpr int stockObereAugen = 11;

// Pruning is read and proposed in winter, from the first step of the year to the bud break.
constexpr bool schnittZeit(int monat)
{
    return monat >= 1 && monat <= austriebMonat;
}

// Steps from the state monat until one performed with zielMonat comes next (0 when it comes
// next); a monat outside 1 to 12 counts as 1.
constexpr int schritteBis(int zielMonat, int monat)
{
    const int m = monat >= 1 && monat <= 12 ? monat : 1;
    return ((zielMonat - m) % 12 + 12) % 12;
}

} // namespace taille
