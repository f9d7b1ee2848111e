/*
 * Converts bytes to padded base 64 text and back. Encoding takes three bytes as one 24-bit number
 * and cuts it into four 6-bit indices into alphabet; wertVon is the inverse of that table.
 * Decoding feeds the 6-bit values through a small bit buffer and emits a byte as soon as eight
 * bits are there.
 */
#include "app/base64.h"

namespace taille {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int wertVon(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string base64Kodieren(std::string_view bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t k = 0;
    for (; k + 3 <= bytes.size(); k += 3) {
        const unsigned drei = static_cast<unsigned char>(bytes[k]) << 16 |
                              static_cast<unsigned char>(bytes[k + 1]) << 8 |
                              static_cast<unsigned char>(bytes[k + 2]);
        for (int s = 18; s >= 0; s -= 6)
            text += alphabet[(drei >> s) & 63];
    }
    const std::size_t rest = bytes.size() - k;
    // One or two bytes remain; the missing low bits stay zero and "=" fills the text up to four
    // characters. The single byte 0x41 gives the indices 16 and 16, hence "QQ==".
    if (rest > 0) {
        unsigned drei = static_cast<unsigned>(static_cast<unsigned char>(bytes[k])) << 16;
        if (rest == 2)
            drei |= static_cast<unsigned>(static_cast<unsigned char>(bytes[k + 1])) << 8;
        text += alphabet[(drei >> 18) & 63];
        text += alphabet[(drei >> 12) & 63];
        text += rest == 2 ? alphabet[(drei >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::string> base64Dekodieren(std::string_view text)
{
    std::string bytes;
    // Four characters give three bytes, and up to three left over give at most two more.
    bytes.reserve(text.size() / 4 * 3 + 2);
    unsigned puffer = 0;
    int bits = 0;
    const std::size_t n = text.size();
    for (std::size_t k = 0; k < n; ++k) {
        const int wert = wertVon(text[k]);
        if (wert < 0) {
            if (text[k] != '=' || n % 4 != 0)
                return std::nullopt;
            // One "=" last, or two as the last two.
            if (k == n - 1)
                break;
            if (k == n - 2 && text[k + 1] == '=')
                break;
            return std::nullopt;
        }
        puffer = (puffer << 6) | static_cast<unsigned>(wert);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((puffer >> bits) & 0xFF);
            // Only the bits not yet emitted stay, so the buffer never holds more than 12 bits,
            // however long the text is.
            puffer &= (1u << bits) - 1;
        }
    }
    return bytes;
}

} // namespace taille
