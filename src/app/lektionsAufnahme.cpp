#include "app/lektionsAufnahme.h"

#include <new>

#include "app/sitzung.h"

namespace taille {

void lektionsAufnahme::notieren(const befehl& b)
{
    try {
        aufnahme.push_back(b);
    } catch (const std::bad_alloc&) {
        luecke = true;
        throw;
    }
}

void lektionsAufnahme::neu(const befehl& start)
{
    luecke = false;
    aufnahme.assign(1, start);
}

std::vector<lektionsSchritt> lektionsSchritte(const std::vector<befehl>& befehle,
                                              const std::function<bool(std::size_t)>& weiter)
{
    const auto halt = [&](std::size_t k) { return weiter && !weiter(k); };
    std::vector<lektionsSchritt> schritte;
    fensterZustand z;
    sitzung s(z);
    std::size_t anfang = 0;
    // The start, and what the window does before anyone acts: it paints, it takes its size.
    while (anfang < befehle.size() && (anfang == 0 || befehle[anfang].art == befehlArt::malen ||
                                       befehle[anfang].art == befehlArt::groesse ||
                                       befehle[anfang].art == befehlArt::groesseOhneMalen)) {
        if (halt(anfang))
            return {};
        s.ausfuehren(befehle[anfang]);
        ++anfang;
    }
    schritte.push_back({anfang, {}});
    for (std::size_t k = anfang; k < befehle.size(); ++k) {
        if (halt(k))
            return {};
        const std::uint64_t vorher = s.fertigeSchritte();
        const befehl& b = befehle[k];
        s.ausfuehren(b);
        if (s.fertigeSchritte() == vorher)
            continue;
        std::string text;
        switch (b.art) {
        case befehlArt::verlaufZurueck:
            text = "annuler";
            break;
        case befehlArt::verlaufVor:
            text = "r\xC3\xA9tablir";
            break;
        case befehlArt::verlaufGehen:
            text = "historique : \xC3\xA9tape " + std::to_string(b.a);
            break;
        default:
            text = s.letzterSchritt();
            break;
        }
        if ((b.art == befehlArt::verlaufZurueck || b.art == befehlArt::verlaufVor) && b.a > 1)
            text += " \xC3\x97 " + std::to_string(b.a);
        schritte.push_back({k + 1, std::move(text)});
    }
    return schritte;
}

} // namespace taille
