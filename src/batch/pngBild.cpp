/*
 * Passes the window state and path straight to pngSchreiben and returns its string.
 */
#include "qt/bildDatei.h"
#include "skript/skript.h"

namespace taille {

std::string pngBildSchreiben(fensterZustand& zustand, const std::string& pfad)
{
    return pngSchreiben(zustand, pfad);
}

} // namespace taille
