#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/befehl.h"
#include "app/fensterZustand.h"
#include "klasse/uebung.h"

namespace taille {

// The commands of the exercise's lesson, one press each; empty, with the French reason in
// fehler, when the lesson cannot be understood.
std::vector<befehl> uebungsBefehle(const uebung& u, std::string& fehler);

// An exercise, or the French reason why there is none.
struct uebungGefunden {
    std::optional<uebung> u;
    std::string fehler;
};

// An exercise file read whole, or the French reason why not (naming the file).
uebungGefunden uebungDateiLesen(const std::string& pfad, std::uint64_t speicherGrenze);

// A vine file or a lesson made into a state aside: the file opened as "ouvr." opens it, the
// lesson replayed to its end, both in a program started with a client of breite x hoehe.
struct geladeneSeite {
    std::unique_ptr<fensterZustand> zustand;
    std::string fehler; // French, naming the file
};
geladeneSeite seiteLaden(const std::string& pfad, int breite, int hoehe);

// The bytes of a regular file of at most grenze bytes, or the French message naming it as was
// ("la vigne").
std::string dateiHolen(const std::string& pfad, std::uint64_t grenze, const char* was,
                       std::string& bytes);

} // namespace taille
