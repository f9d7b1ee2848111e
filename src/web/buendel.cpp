/*
 * Turns one stream into stored files plus a script, and written files back into the same entry
 * form. The reader holds the input in one string and moves a byte position from entry to entry.
 * Each sound entry is stored at once, so entries before a faulty one stay in dateiAblage, while
 * skript stays empty whenever fehler is set.
 */
#include "web/buendel.h"

#include <charconv>
#include <istream>
#include <iterator>
#include <ostream>

#include "system/dateiAblage.h"

namespace taille {

buendelInhalt buendelLesen(std::istream& ein)
{
    buendelInhalt inhalt;
    std::string alles(std::istreambuf_iterator<char>(ein), {});
    std::size_t pos = 0;
    for (;;) {
        const std::size_t ende = alles.find('\n', pos);
        const std::string_view zeile = std::string_view(alles).substr(
            pos, ende == std::string::npos ? alles.size() - pos : ende - pos);
        if (zeile == "script" || zeile == "script\r") {
            inhalt.skript = ende == std::string::npos ? std::string() : alles.substr(ende + 1);
            return inhalt;
        }
        if (!zeile.starts_with("file ")) {
            // Position 0 means no entry has been read yet, so the whole input, even an empty one,
            // is the script. Later the same mismatch is an error, also when the input ends after a
            // file without a script line.
            if (pos == 0) {
                inhalt.skript = std::move(alles);
            } else {
                inhalt.fehler =
                    "expected \"file SIZE NAME\" or \"script\" at byte " + std::to_string(pos);
            }
            return inhalt;
        }
        const std::string_view rest = zeile.substr(5);
        std::size_t groesse = 0;
        const auto [nach, fehler] =
            std::from_chars(rest.data(), rest.data() + rest.size(), groesse);
        if (fehler != std::errc{} || nach == rest.data() || nach == rest.data() + rest.size() ||
            *nach != ' ' || nach + 1 == rest.data() + rest.size()) {
            inhalt.fehler =
                "a file line is \"file SIZE NAME\": " + std::string(zeile.substr(0, 80));
            return inhalt;
        }
        const std::string name(nach + 1, rest.data() + rest.size());
        const std::size_t anfang = ende == std::string::npos ? alles.size() : ende + 1;
        // Subtracting keeps a huge SIZE from wrapping anfang + groesse. With "file 3 a.txt" at
        // byte 0, anfang is 13, byte 16 must be the line break and pos becomes 17.
        if (alles.size() - anfang < groesse || alles.size() - anfang - groesse < 1 ||
            alles[anfang + groesse] != '\n') {
            inhalt.fehler = "the file " + name + " has not " + std::to_string(groesse) +
                            " bytes and a line break after them";
            return inhalt;
        }
        dateiAblage::ablegen(name, alles.substr(anfang, groesse));
        pos = anfang + groesse + 1;
    }
}

void geschriebeneAusgeben(std::ostream& aus)
{
    for (const std::string& name : dateiAblage::geschrieben()) {
        const std::string* bytes = dateiAblage::finden(name);
        if (!bytes)
            continue;
        aus << "file " << bytes->size() << ' ' << name << '\n';
        aus.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        aus << '\n';
    }
}

} // namespace taille
