#include "skript/skript.h"

namespace taille {

std::string pngBildSchreiben(fensterZustand& zustand, const std::string& pfad)
{
    (void)zustand;
    return "Impossible d'écrire l'image « " + pfad +
           " » : cette version ne sait pas écrire de PNG (ppm écrit les mêmes pixels).";
}

// The exercises are files beside the desktop's programs; a run in memory has none of them.
std::string uebungsOrdner()
{
    return {};
}

} // namespace taille
