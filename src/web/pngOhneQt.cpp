#include "skript/skript.h"

namespace taille {

std::string pngBildSchreiben(fensterZustand& zustand, const std::string& pfad)
{
    (void)zustand;
    return "Impossible d'écrire l'image « " + pfad +
           " » : cette version ne sait pas écrire de PNG (ppm écrit les mêmes pixels).";
}

} // namespace taille
