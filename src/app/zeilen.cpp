/*
 * Cuts a stream into numbered lines of bounded length, and turns foreign bytes into printable
 * text. A caller repeats naechste on one reader, which carries the line count from call to call,
 * until something other than a line comes back. maskiert walks its text and asks zeichenLaenge at
 * each place how many bytes to copy as they are; 0 means that one byte is written as hex.
 */
#include "app/zeilen.h"

#include <istream>

namespace taille {

zeilenLeser::ergebnis zeilenLeser::naechste(std::string& zeile)
{
    zeile.clear();
    bool gelesen = false;
    for (;;) {
        // Through the stream, which turns a failing read (a folder) into its bad state.
        const int c = ein.get();
        if (c == std::char_traits<char>::eof()) {
            // A last line without a newline still counts: "ab" and then the end gives zeile, and
            // the next call gives ende.
            if (!gelesen)
                return ergebnis::ende;
            break;
        }
        gelesen = true;
        if (c == '\n')
            break;
        // Tested before the append, so 65536 bytes pass, a carriage return included, and one more
        // is refused.
        if (zeile.size() == zeileMax) {
            ++nummer;
            return ergebnis::zuLang;
        }
        zeile += static_cast<char>(c);
    }
    ++nummer;
    if (nummer == 1 && zeile.starts_with("\xEF\xBB\xBF"))
        zeile.erase(0, 3);
    if (!zeile.empty() && zeile.back() == '\r')
        zeile.pop_back();
    return ergebnis::zeile;
}

namespace {

// The length of the well-formed UTF-8 sequence at text[k] that is no control character, or 0.
std::size_t zeichenLaenge(std::string_view text, std::size_t k)
{
    const auto b = static_cast<unsigned char>(text[k]);
    if (b >= 0x20 && b < 0x7F)
        return 1;
    std::size_t laenge = 0;
    unsigned wert = 0;
    if ((b & 0xE0) == 0xC0) {
        laenge = 2;
        wert = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        laenge = 3;
        wert = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        laenge = 4;
        wert = b & 0x07;
    } else {
        return 0;
    }
    if (k + laenge > text.size())
        return 0;
    for (std::size_t f = 1; f < laenge; ++f) {
        const auto folge = static_cast<unsigned char>(text[k + f]);
        if ((folge & 0xC0) != 0x80)
            return 0;
        wert = (wert << 6) | (folge & 0x3F);
    }
    // The least value that needs each length: C0 80 decodes to 0, below 0x80, and is refused,
    // while E2 82 AC gives 0x20AC and passes with 3.
    constexpr unsigned kleinster[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms, surrogates, beyond Unicode, and the C1 controls.
    if (wert < kleinster[laenge] || (wert >= 0xD800 && wert < 0xE000) || wert > 0x10FFFF ||
        (wert >= 0x80 && wert < 0xA0))
        return 0;
    return laenge;
}

} // namespace

std::string maskiert(std::string_view text)
{
    std::string aus;
    aus.reserve(text.size());
    for (std::size_t k = 0; k < text.size();) {
        if (const std::size_t n = zeichenLaenge(text, k); n > 0) {
            aus.append(text.substr(k, n));
            k += n;
            continue;
        }
        constexpr char ziffern[] = "0123456789abcdef";
        const auto b = static_cast<unsigned char>(text[k]);
        aus += "\\x";
        aus += ziffern[b >> 4];
        aus += ziffern[b & 0xF];
        // Only one byte on, so the next is judged afresh: C3 41 becomes \xc3A.
        ++k;
    }
    return aus;
}

} // namespace taille
