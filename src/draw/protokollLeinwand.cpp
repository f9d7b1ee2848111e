/*
 * Appends each drawing call to one growing string as a line of words and decimal numbers. The
 * public operations check aufzeichnen before they write; the helpers append the current pen, brush
 * or number without checking it. Nothing here empties the string, so successive pictures run on in
 * it.
 */
#include "draw/protokollLeinwand.h"

#include <charconv>

namespace taille {

void protokollLeinwand::zahl(long long wert)
{
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char puffer[24];
    const auto ende = std::to_chars(puffer, puffer + sizeof puffer, wert).ptr;
    // to_chars writes no terminating zero; the end pointer bounds the copy.
    text.append(puffer, ende);
}

void protokollLeinwand::stift()
{
    text += " pen=";
    zahl(stiftFarbe);
    text += '/';
    zahl(stiftBreite);
}

void protokollLeinwand::pinsel()
{
    text += " brush=";
    if (pinselKlar)
        text += "clear";
    else
        zahl(pinselFarbe);
}

void protokollLeinwand::fuellen(int links, int oben, int rechts, int unten)
{
    if (!aufzeichnen)
        return;
    text += "fill ";
    // The comma operator evaluates left to right, which keeps the coordinates in order.
    zahl(links), text += ' ', zahl(oben), text += ' ', zahl(rechts), text += ' ', zahl(unten);
    text += " brush=";
    zahl(pinselFarbe);
    text += '\n';
}

void protokollLeinwand::linie(int x1, int y1, int x2, int y2)
{
    if (!aufzeichnen)
        return;
    text += "line ";
    zahl(x1), text += ' ', zahl(y1), text += ' ', zahl(x2), text += ' ', zahl(y2);
    stift();
    text += '\n';
}

void protokollLeinwand::rechteck(int links, int oben, int rechts, int unten)
{
    if (!aufzeichnen)
        return;
    text += "rect ";
    zahl(links), text += ' ', zahl(oben), text += ' ', zahl(rechts), text += ' ', zahl(unten);
    stift();
    pinsel();
    text += '\n';
}

void protokollLeinwand::ellipse(int links, int oben, int rechts, int unten)
{
    if (!aufzeichnen)
        return;
    text += "ellipse ";
    zahl(links), text += ' ', zahl(oben), text += ' ', zahl(rechts), text += ' ', zahl(unten);
    stift();
    pinsel();
    text += '\n';
}

void protokollLeinwand::polygon(const punkt* punkte, int anzahl)
{
    if (!aufzeichnen)
        return;
    text += "polygon";
    stift();
    pinsel();
    // With anzahl at zero or below, punkte is not read and the line ends after the brush.
    for (int k = 0; k < anzahl; ++k) {
        text += ' ';
        zahl(punkte[k].x);
        text += ' ';
        zahl(punkte[k].y);
    }
    text += '\n';
}

} // namespace taille
