/*
 * Keeps a running log of commands and turns such a log back into titled steps for a lesson player.
 * The log grows by one entry per call and remembers when an entry was lost to lack of memory. To
 * find the steps, lektionsSchritte runs the commands through a session of its own and opens a new
 * step when that session's count of finished steps changes; lektionsSchritteGefiltert then
 * compares the steps by their place in the history to pick the ones to show.
 */
#include "app/lektionsAufnahme.h"

#include <new>

#include "app/befehlsTafel.h"
#include "app/sitzung.h"

namespace taille {

void lektionsAufnahme::notieren(const befehl& b)
{
    try {
        aufnahme.push_back(b);
    } catch (const std::bad_alloc&) {
        // The failed push_back leaves the list as it was, so this flag is the one trace of the
        // lost command. The exception goes on because sitzung answers it by starting its history
        // afresh.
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
    // An empty weiter means go on; calling an empty std::function would throw.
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
    schritte.emplace_back();
    schritte.back().ende = anfang;
    for (std::size_t k = anfang; k < befehle.size(); ++k) {
        if (halt(k))
            return {};
        const std::uint64_t vorher = s.fertigeSchritte();
        const befehl& b = befehle[k];
        // A note belongs to the step just made (or to the start).
        if (befehlsInfo(b.art).lektion == lektionsForm::text) {
            lektionsSchritt& zuletzt = schritte.back();
            (b.art == befehlArt::schrittName        ? zuletzt.name
             : b.art == befehlArt::schrittKommentar ? zuletzt.kommentar
                                                    : zuletzt.frage) = b.datei;
            continue;
        }
        s.ausfuehren(b);
        // Commands that finish no step open none; they fall to the next one, whose range runs from
        // the previous ende up to its own.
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
        lektionsSchritt schritt;
        schritt.ende = k + 1;
        schritt.text = std::move(text);
        schritt.stelle = s.position() + s.vergessen();
        schritt.verlaufWeg = befehlsInfo(b.art).verlaufsWeg;
        schritte.push_back(std::move(schritt));
    }
    return schritte;
}

std::vector<std::size_t> lektionsSchritteGefiltert(const std::vector<lektionsSchritt>& schritte)
{
    std::vector<std::size_t> bleiben;
    for (std::size_t k = 0; k < schritte.size(); ++k) {
        const lektionsSchritt& s = schritte[k];
        bool weg = false;
        // The test k > 0 keeps the start. With places 0, 1, 2, 3, an undo back to 1 and then an
        // action at 2, entries 2 and 3 go, since 2 <= 2 and 2 <= 3, which leaves 0, 1, 4 and 5.
        for (std::size_t j = k + 1; j < schritte.size() && !weg && k > 0; ++j) {
            const lektionsSchritt& spaeter = schritte[j];
            // An action whose place in the history a later action took: undone, then left.
            if (!s.verlaufWeg && !spaeter.verlaufWeg && spaeter.stelle <= s.stelle)
                weg = true;
            // Of the same move again and again, the last one shows where it led.
            if (s.verlaufWeg && j == k + 1 && spaeter.verlaufWeg && spaeter.text == s.text)
                weg = true;
        }
        // A step the teacher named or noted stays whatever became of it.
        if (!weg || !s.name.empty() || !s.kommentar.empty() || !s.frage.empty())
            bleiben.push_back(k);
    }
    return bleiben;
}

} // namespace taille
