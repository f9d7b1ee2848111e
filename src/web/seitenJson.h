#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace taille {

// A JSON string of UTF-8 text: quotes, backslashes and control characters escaped.
inline void jsonText(std::string& aus, std::string_view text)
{
    aus += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            aus += '\\';
            aus += c;
        } else if (u < 0x20) {
            char puffer[8];
            std::snprintf(puffer, sizeof puffer, "\\u%04x", u);
            aus += puffer;
        } else {
            aus += c;
        }
    }
    aus += '"';
}

} // namespace taille
