#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/fensterZustand.h"

namespace taille {

// How far the look ahead goes.
enum class horizont { fruehling, ernte, einJahr, zweiJahre };

// Season steps from the month monat to the horizon: the next spring is the state right after the
// next bud break, the next harvest the first state with ripe clusters (monat 10); always at
// least 1.
int horizontSchritte(horizont h, int monat);
// "l'an prochain", "au printemps prochain"... for titles.
const char* horizontName(horizont h);

// What the picture shows: every leaf and cluster the walk draws, whatever its size.
struct bildZaehlung {
    long long zweige = 0;
    long long blaetter = 0;
    long long trauben = 0;
    double traubenGroesse = 0.0; // the sum of the clusters' sizes (a berry's width), world units
};

// zweige, when given, is the count of the vine's branches, which is then not walked for.
bildZaehlung bildZaehlen(const fensterZustand& z, std::optional<long long> zweige = std::nullopt);

// A bud break seen in a step: the shoots it made, and whether the stock got a first cane.
struct austriebZahl {
    long long triebe = 0;
    bool ersteRute = false;
};

// The bud break of the last step of z, when that was a bud break step.
std::optional<austriebZahl> austriebImSchritt(const fensterZustand& z);

// What a look ahead of some steps found: nothing of what it met on the way unless it could go
// all of them; then meldung says why.
struct vorschauFund {
    std::string meldung;
    std::optional<austriebZahl> austrieb; // the first bud break on the way
    std::optional<bildZaehlung> ernte;    // the first harvest on the way
};

// How far wachsenBis grows, and what it does on the way.
struct vorschauAuftrag {
    int ziel = 0;            // steps from the vine, in all
    std::vector<int> merken; // steps whose states are kept to be drawn later, as far as they fit
    int bildBei = 0;         // the step whose picture is wanted now; 0 for none
    std::function<void(const fensterZustand&)> malen; // draws it: the state, laid out
    std::function<bool()> abbruch;        // whether to stop, asked now and then; may be empty
    std::function<void(int)> fortschritt; // after each step, with the steps done; may be empty
};

// The look ahead: presses of "pousser" on a copy of the whole state, the real one untouched.
// Notes the first bud break and the first harvest it meets on the way. A copy grown once serves
// every picture of the steps it went or kept, in any view, and grows on from where it stands.
class vorschauLauf {
public:
    explicit vorschauLauf(std::unique_ptr<fensterZustand> klon);

    // One press; an empty text, or the step's message (the look ahead cannot go on).
    std::string schritt();
    int schritte() const { return getan; }
    fensterZustand& zustand() { return *kopie; }

    // Grows to a.ziel steps, keeps and draws on the way as a asks. False when called off: a copy
    // called off within a step is spoiled and good for nothing more.
    bool wachsenBis(const vorschauAuftrag& a);
    bool verdorben() const { return kaputt; }
    // What a look ahead of n steps found, from this copy.
    vorschauFund fund(int n) const;
    // Whether the picture of the state n steps ahead can be drawn without growing again.
    bool hatBild(int n) const { return n == getan || gemerkt.count(n) != 0; }
    // That picture through the view sicht onto l; false when it is not there (hatBild) or it
    // found no memory.
    bool bildZeichnen(int n, const ansicht& sicht, leinwand& l) const;

    std::optional<austriebZahl> austrieb;
    std::optional<bildZaehlung> ernte;

private:
    // The state as it stands, kept for a picture of step getan, when it fits beside the rest.
    void merken();

    std::unique_ptr<fensterZustand> kopie;
    int getan = 0;
    std::string fehler; // why the step after fehlerNach could not be done
    int fehlerNach = 0;
    bool kaputt = false;
    std::map<int, std::unique_ptr<const fensterZustand>> gemerkt;
    std::uint64_t gemerkteZweige = 0;
};

// A look ahead of `schritte` steps from z, on a copy of it; none, with meldung saying why, when
// there is no memory for the copy or the memory guard is sure to refuse a bud break on the way.
std::unique_ptr<vorschauLauf> vorschauBeginnen(const fensterZustand& z, int schritte,
                                               std::string& meldung);

// A copy of z for a look ahead, or none when there is no memory for it.
std::unique_ptr<fensterZustand> vorschauKopie(const fensterZustand& z);
// The message when there is no memory for the copy.
const char* vorschauOhneSpeicher();

} // namespace taille
