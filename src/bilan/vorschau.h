#pragma once

#include <memory>
#include <optional>
#include <string>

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

bildZaehlung bildZaehlen(const fensterZustand& z);

// A bud break seen in a step: the shoots it made, and whether the stock got a first cane.
struct austriebZahl {
    long long triebe = 0;
    bool ersteRute = false;
};

// The bud break of the last step of z, when that was a bud break step.
std::optional<austriebZahl> austriebImSchritt(const fensterZustand& z);

// The look ahead: presses of "pousser" on a copy of the whole state, the real one untouched.
// Notes the first bud break and the first harvest it meets on the way.
class vorschauLauf {
public:
    explicit vorschauLauf(std::unique_ptr<fensterZustand> klon);

    // One press; an empty text, or the step's message (the look ahead cannot go on).
    std::string schritt();
    int schritte() const { return getan; }
    fensterZustand& zustand() { return *kopie; }

    std::optional<austriebZahl> austrieb;
    std::optional<bildZaehlung> ernte;

private:
    std::unique_ptr<fensterZustand> kopie;
    int getan = 0;
};

// A copy of z for a look ahead, or none when there is no memory for it.
std::unique_ptr<fensterZustand> vorschauKopie(const fensterZustand& z);
// The message when there is no memory for the copy.
const char* vorschauOhneSpeicher();

} // namespace taille
