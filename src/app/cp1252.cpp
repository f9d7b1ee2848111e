/*
 * Turns Windows-1252 text into UTF-8 byte by byte: 0x80 to 0x9F go through a table of code points,
 * every other byte is its own code point.
 */
#include "app/fensterZustand.h"

namespace taille {

namespace {

// Code points of the bytes 0x80 to 0x9F; the five undefined ones pass through as C1 controls.
constexpr char32_t obereTafel[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void anhaengen(std::string& aus, char32_t c)
{
    if (c < 0x80) {
        aus += static_cast<char>(c);
    } else if (c < 0x800) {
        aus += static_cast<char>(0xC0 | (c >> 6));
        aus += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes reach up to 0xFFFF, enough for the table: 0x80 becomes 0x20AC and leaves as
        // E2 82 AC.
        aus += static_cast<char>(0xE0 | (c >> 12));
        aus += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        aus += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string cp1252NachUtf8(const std::string& text)
{
    std::string aus;
    aus.reserve(text.size() + text.size() / 4);
    for (const char zeichen : text) {
        // Where char is signed, bytes from 0x80 up are negative and would miss the range test and
        // the table index.
        const auto b = static_cast<unsigned char>(zeichen);
        if (b >= 0x80 && b < 0xA0)
            anhaengen(aus, obereTafel[b - 0x80]);
        else
            anhaengen(aus, b);
    }
    return aus;
}

} // namespace taille
