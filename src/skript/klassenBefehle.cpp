// The class work in the script language: exercises started, made from their sources, and two
// prunings compared.
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/zeilen.h"
#include "klasse/klassenDateien.h"
#include "klasse/vergleich.h"
#include "skript/skript.h"
#include "system/sicherSchreiben.h"

namespace taille {

namespace {

// Answers with either the exercise in g.u or a message in g.fehler, so a caller need only test
// g.u. The name must match exactly, and of equal names the first in the list wins.
uebungGefunden uebungSuchen(const std::string& name)
{
    uebungGefunden g;
    const std::string ordner = uebungsOrdner();
    if (ordner.empty()) {
        g.fehler = "Les exercices du programme sont introuvables.";
        return g;
    }
    for (uebung& u : uebungenImOrdner(ordner))
        if (u.name == name) {
            g.u = std::move(u);
            return g;
        }
    g.fehler = "Il n'y a pas d'exercice « " + name + " ».";
    return g;
}

} // namespace

std::string skriptLauf::uebungStarten(const std::string& name, std::ostream& meldungen)
{
    const uebungGefunden g = uebungSuchen(name);
    if (!g.u)
        return g.fehler;
    return uebungBeginnen(*g.u, meldungen);
}

// Runs the exercise's commands, then settles the window size, the view and the history. When
// einzeln is given it performs each command in place of befehlAusfuehren; both answer true for
// success.
std::string skriptLauf::uebungBeginnen(const uebung& u, std::ostream& meldungen,
                                       const std::function<bool(const befehl&)>& einzeln)
{
    std::string fehler;
    const std::vector<befehl> befehle = uebungsBefehle(u, fehler);
    if (befehle.empty())
        return fehler;
    // The window keeps its size: the exercise is laid out for it afterwards.
    const int breite = zustand.ansicht.fensterBreite;
    const int hoehe = zustand.ansicht.fensterHoehe;
    const auto tun = [&](const befehl& b) {
        return einzeln ? einzeln(b) : befehlAusfuehren(b, meldungen);
    };
    bool gut = true;
    // tun(b) stands left of && so that the remaining commands still run after one has failed; the
    // other way round, the first failure would skip the rest.
    for (const befehl& b : befehle)
        gut = tun(b) && gut;
    if (zustand.ansicht.fensterBreite != breite || zustand.ansicht.fensterHoehe != hoehe)
        gut = tun(befehlMit(befehlArt::groesse, breite, hoehe)) && gut;
    // The whole vine and the wires in view, whatever the size.
    gut = tun(befehlMit(befehlArt::einpassen)) && gut;
    // "  retour  " would take back the exercise's own last cut, years before its winter.
    gut = tun(befehlMit(befehlArt::sicherungVergessen)) && gut;
    // Comes after the last command, so that the history does not reach back into the steps that
    // opened the exercise.
    sitz.verlaufAbHier();
    erziehungsSystem = u.system;
    return gut ? std::string() : "L'exercice « " + u.name + " » ne s'est pas ouvert en entier.";
}

// b.datei and weitere[0] are the two sides, weitere[1] is the file to write. Both sides are loaded
// for the same client size and read against the one rule of the current system, so a difference
// comes from the files and not from the conditions.
std::string skriptLauf::vergleichSchreiben(const befehl& b)
{
    if (b.weitere.size() != 2)
        return {};
    const int breite = zustand.ansicht.fensterBreite;
    const int hoehe = zustand.ansicht.fensterHoehe;
    geladeneSeite eins = seiteLaden(b.datei, breite, hoehe);
    if (!eins.zustand)
        return eins.fehler;
    geladeneSeite zwei = seiteLaden(b.weitere[0], breite, hoehe);
    if (!zwei.zustand)
        return zwei.fehler;
    const erziehungsRegel& regel = regeln.fuer(*erziehungsSystem);
    vergleichsSeite a = seiteLesen(*eins.zustand, regel, regeln);
    vergleichsSeite c = seiteLesen(*zwei.zustand, regel, regeln);
    a.name = b.datei;
    c.name = b.weitere[0];
    if (std::string problem = sicherSchreiben(b.weitere[1], vergleichZeilen(a, c));
        !problem.empty())
        return "Impossible d'écrire la comparaison « " + b.weitere[1] + " » : " + problem + ".";
    return {};
}

// Gives the exit status: 1 for a failed file or command, 2 for a source or script line that cannot
// be understood. The target is written last, so an earlier failure leaves it untouched.
int uebungMachen(const std::string& quelle, const std::string& ziel, std::ostream& meldungen)
{
    std::string bytes;
    if (std::string fehler = dateiHolen(quelle, UINT64_MAX, "l'exercice", bytes); !fehler.empty()) {
        meldungen << maskiert(fehler) << '\n';
        return 1;
    }
    uebungGelesen gelesen = uebungLesen(bytes, uebungsName(ziel));
    if (!gelesen.fehler.empty()) {
        meldungen << quelle << ": line " << gelesen.fehlerZeile << ": " << maskiert(gelesen.fehler)
                  << '\n';
        return 2;
    }
    uebung& u = gelesen.u;
    // The source is a script: the proposal of each year forms the vine as the system wants it.
    skriptLauf lauf(startClientBreite, startClientHoehe);
    // Must be set before the script runs, because propose-apply takes its rule from it.
    lauf.erziehungsSystem = u.system;
    std::istringstream skript(u.lektion);
    if (const int status = skriptAbarbeiten(skript, lauf, meldungen); status != 0)
        return status;
    // monat names the step still to come, so 1 to 4 are the winter states; one grow too many in
    // month 4 performs the bud break and ends at 5.
    if (lauf.zustand.rebe.monat < 1 || lauf.zustand.rebe.monat > 4) {
        meldungen << quelle << ": the exercise does not end in winter (month "
                  << lauf.zustand.rebe.monat << ")\n";
        return 1;
    }
    if (!lauf.sitz.lektionGanz()) {
        meldungen << maskiert(lektionLueckeMeldung) << '\n';
        return 1;
    }
    // The recorded run takes the place of the source script, with each applied proposal standing
    // as the plan of cuts it led to.
    u.lektion = lektionText(lauf.sitz.lektion());
    if (std::string problem = sicherSchreiben(ziel, uebungText(u)); !problem.empty()) {
        meldungen << "cannot write " << ziel << ": " << maskiert(problem) << '\n';
        return 1;
    }
    return 0;
}

} // namespace taille
