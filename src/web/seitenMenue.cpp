#include "web/seitenMenue.h"

#include <array>
#include <utility>
#include <vector>

#include "app/befehlsTafel.h"
#include "web/seitenJson.h"

namespace taille {

namespace {

// "Ctrl+O; Ctrl+Shift+O" one by one.
std::vector<std::string_view> tastenListe(std::string_view tasten)
{
    std::vector<std::string_view> liste;
    while (!tasten.empty()) {
        const std::size_t ende = tasten.find("; ");
        liste.push_back(tasten.substr(0, ende));
        if (ende == std::string_view::npos)
            break;
        tasten.remove_prefix(ende + 2);
    }
    return liste;
}

void jsonListe(std::string& aus, const std::vector<std::string_view>& texte)
{
    aus += '[';
    for (std::size_t k = 0; k < texte.size(); ++k) {
        if (k)
            aus += ',';
        jsonText(aus, texte[k]);
    }
    aus += ']';
}

std::string_view kopfName(menueArt menue)
{
    for (const menueKopf& k : menueKoepfe())
        if (k.menue == menue)
            return k.name;
    return {};
}

} // namespace

std::string tastenText(std::string_view taste)
{
    // Qt's French words for the modifiers and for the keys a table may name; a key of one
    // character and the function keys read the same in both.
    // Octal escapes: a hex one would run on into the letters after it.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> woerter{{
        {"Shift", "Maj"},
        {"Up", "Haut"},
        {"Down", "Bas"},
        {"Left", "Gauche"},
        {"Right", "Droite"},
        {"Esc", "\303\211chap"},
        {"Del", "Suppr"},
        {"Ins", "Inser"},
        {"Home", "D\303\251but"},
        {"End", "Fin"},
        {"PgUp", "Page pr\303\251c"},
        {"PgDown", "Page suiv"},
        {"Return", "Retour"},
        {"Enter", "Entr\303\251e"},
        {"Space", "Espace"},
        {"Backspace", "Effacement"},
        {"Tab", "Tab"},
        {"Ctrl", "Ctrl"},
        {"Alt", "Alt"},
        {"Meta", "M\303\251ta"},
        {"Num", "Num"},
        {"Print", "Imprimer"},
    }};
    std::string aus;
    // The modifiers before the key, each with its "+"; what follows the last is the key, which
    // may be "+" itself.
    while (!taste.empty()) {
        const std::size_t plus = taste.find('+', 1);
        const std::string_view teil = taste.substr(0, plus);
        std::string_view wort = teil;
        for (const auto& [qt, franzoesisch] : woerter)
            if (qt == teil)
                wort = franzoesisch;
        aus += wort;
        if (plus == std::string_view::npos)
            break;
        aus += '+';
        taste.remove_prefix(plus + 1);
    }
    return aus;
}

std::string seitenMenueJson()
{
    std::string aus = "{\"koepfe\":[";
    bool erstes = true;
    for (const menueKopf& k : menueKoepfe()) {
        if (!erstes)
            aus += ',';
        erstes = false;
        aus += "{\"name\":";
        jsonText(aus, k.name);
        aus += ",\"text\":";
        jsonText(aus, k.text);
        aus += '}';
    }
    aus += "],\"eintraege\":[";
    erstes = true;
    const auto wahr = [](bool b) { return b ? "true" : "false"; };
    for (const menueEintrag& e : menueTafel()) {
        if (!erstes)
            aus += ',';
        erstes = false;
        const std::vector<std::string_view> tasten = tastenListe(e.tasten);
        const std::vector<std::string_view> eigene = tastenListe(e.seitenTasten);
        aus += "{\"name\":";
        jsonText(aus, e.name);
        aus += ",\"menue\":";
        jsonText(aus, e.menue == menueArt::keins ? std::string_view() : kopfName(e.menue));
        aus += ",\"text\":";
        jsonText(aus, e.text);
        aus += ",\"tasten\":";
        jsonListe(aus, tasten);
        aus += ",\"seitenTasten\":";
        jsonListe(aus, eigene);
        // The key the page answers to first: where a browser keeps the window's, the page's own.
        aus += ",\"tastenText\":";
        jsonText(aus, !eigene.empty()   ? tastenText(eigene.front())
                      : !tasten.empty() ? tastenText(tasten.front())
                                        : std::string());
        aus += ",\"trennerDavor\":";
        aus += wahr(e.trennerDavor);
        aus += ",\"umschaltbar\":";
        aus += wahr(e.umschaltbar);
        aus += ",\"fensterTaste\":";
        aus += wahr(e.fensterTaste);
        aus += ",\"seite\":";
        aus += wahr(!e.ohneSeite);
        aus += '}';
    }
    return aus + "]}";
}

} // namespace taille
