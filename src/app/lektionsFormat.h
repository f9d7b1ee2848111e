#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/befehl.h"

namespace taille {

// Window systems keep window sizes to 16-bit coordinates; the bound also keeps the window
// state's pixel arithmetic far from the int range.
constexpr int clientMax = 32767;

// The words of the commands whose vocabulary lives above the session: the training systems,
// the horizons of the look ahead and the figures of the rule table.
class befehlsWoerter {
public:
    virtual ~befehlsWoerter() = default;
    virtual bool systemBekannt(std::string_view wort) const = 0;
    virtual bool horizontBekannt(std::string_view wort) const = 0;
    // Empty text, or why the figure cannot take the value.
    virtual std::string regelPruefen(std::string_view schluessel, std::string_view wert) const = 0;
};

// A script line read: a command, nothing at all (blank or comment), or what is wrong with it.
struct skriptZeile {
    std::optional<befehl> aktion;
    std::string fehler;
};

skriptZeile zeileLesen(std::string_view text, const befehlsWoerter& woerter);

// "word", as the script's messages quote it.
std::string inAnfuehrung(std::string_view wort);
// The problem of a line longer than a script line may be.
std::string zeileZuLang();
// Empty text on success, else the message naming what could not be written (was: "la trace").
std::string textSchreiben(const std::string& pfad, const std::string& text, const char* was);

// The lesson as a script that taille-batch replays to exactly the state of the session.
std::string lektionText(const std::vector<befehl>& befehle);
// Why a lesson with a gap is not written.
extern const char* const lektionLueckeMeldung;
// French message when the file cannot be written.
std::string lektionSchreiben(const std::string& pfad, const std::string& text);

// A lesson read whole: its commands, one press each, or the first line that cannot be
// understood (numbered from 1) and why. A lesson starts with "start" and touches no file.
struct lektionGelesen {
    std::vector<befehl> befehle;
    long long fehlerZeile = 0;
    std::string fehler;
};
// A lesson never holds more commands than this (each press counted): "grow 2000000000" would
// otherwise be two billion commands in memory.
constexpr std::size_t lektionBefehleMax = 1'000'000;
lektionGelesen lektionLesen(std::istream& text, const befehlsWoerter& woerter);
// The problem of a line, as lektionLesen and zeileLesen name it, for the French window.
std::string lektionsFehlerFranzoesisch(const std::string& fehler);

} // namespace taille
