/*
 * Turns the state of the vine into a report and keeps a yearly record of what a session yielded.
 * bilanzZiehen fills in what can be read from the vine now; the bud break, the harvest and the
 * look-ahead message stay empty for the caller to add, and berichtZeilen leaves out what is empty.
 * A chronik has to be called on both sides of a season step, because vorSchritt notes the step
 * count and year against which nachSchritt decides what to record.
 */
#include "bilan/bilanz.h"

#include <cstdio>

#include "app/bedienung.h"
#include "model/jahreslauf.h"

namespace taille {

namespace {

std::string zahl2(double wert)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", wert);
    return text;
}

std::string janein(bool wert)
{
    return wert ? "oui" : "non";
}

} // namespace

const char* monatName(int monat)
{
    const char* name = monatsNameUtf8(monat);
    return *name ? name : "?";
}

// The pruning is read before it is judged, since pruef is worked out from b.schnitt. The result
// keeps a pointer to regel, not a copy, so regel must outlive it.
bilanz bilanzZiehen(const fensterZustand& z, const erziehungsRegel& regel, const regelTafel& regeln,
                    std::optional<long long> zweige)
{
    bilanz b;
    b.annee = rebenJahr(z);
    b.monat = z.rebe.monat;
    b.bild = bildZaehlen(z, zweige);
    b.schnitt = schnittLesen(z);
    b.regel = &regel;
    b.pruef = schnittPruefen(b.schnitt, regeln.fuer(regel));
    b.geaenderteRegeln = regeln.geaendert();
    return b;
}

// Takes the longer of the two distances, so that one run of the look ahead passes both events.
int bilanzSchritte(int monat)
{
    return std::max(horizontSchritte(horizont::fruehling, monat),
                    horizontSchritte(horizont::ernte, monat));
}

std::string berichtZeilen(const bilanz& b)
{
    std::string t;
    const auto zeile = [&t](const std::string& name, const std::string& wert) {
        t += name + ": " + wert + "\n";
    };
    zeile("annee", std::to_string(b.annee));
    zeile("monat", std::to_string(b.monat));
    zeile("mois", monatName(b.monat));
    zeile("zweige", std::to_string(b.bild.zweige));
    zeile("blaetter", std::to_string(b.bild.blaetter));
    zeile("trauben", std::to_string(b.bild.trauben));
    if (!b.vorschauMeldung.empty())
        zeile("vorschau", b.vorschauMeldung);
    if (b.austrieb) {
        zeile("austrieb", std::to_string(b.austrieb->triebe));
        zeile("erste_rute", janein(b.austrieb->ersteRute));
    }
    if (b.ernte) {
        zeile("ernte_trauben", std::to_string(b.ernte->trauben));
        zeile("ernte_groesse", zahl2(b.ernte->traubenGroesse));
    }
    zeile("hiver", janein(b.schnitt.winter));
    if (b.schnitt.winter) {
        if (b.regel)
            zeile("formation", formJahrText(b.schnitt, *b.regel));
        zeile("charge", std::to_string(b.schnitt.charge));
        zeile("baguettes", std::to_string(b.schnitt.baguettes));
        zeile("coursons", std::to_string(b.schnitt.coursons));
        // From the second winter on, an unpruned vine gets a single line with the number of canes
        // instead of one line for each.
        if (b.schnitt.ungeschnitten && b.schnitt.formJahr >= 2)
            zeile("piece", std::to_string(b.schnitt.stuecke.size()) +
                               " sarments non taill\xC3\xA9s (" + augenText(b.schnitt.charge) +
                               ")");
        else
            for (const holzStueck& s : b.schnitt.stuecke)
                zeile("piece", stueckBeschreibung(s));
    }
    if (b.regel)
        zeile("systeme", b.regel->name);
    for (const std::string& r : b.geaenderteRegeln)
        zeile("regle", r);
    if (b.pruef.winter) {
        zeile("controle", b.pruef.passt() ? "conforme" : "non conforme");
        for (const pruefPunkt& p : b.pruef.punkte)
            zeile(p.passt ? "controle_ok" : "controle_ecart", p.text);
    }
    return t;
}

// The buds are noted even if the step is then refused; another try in the same month simply
// overwrites them.
void chronik::vorSchritt(const fensterZustand& z)
{
    schrittVorher = z.schritteGetan;
    jahrVorher = rebenJahr(z);
    if (z.rebe.monat == austriebMonat)
        werte[jahrVorher].augen = schnittLesen(z).charge;
}

void chronik::nachSchritt(const fensterZustand& z)
{
    // Only steps done since vorSchritt tell anything: a refused one did nothing. The year of a
    // bud break is the one it ends, known for a single step.
    if (!schrittVorher || z.schritteGetan == *schrittVorher)
        return;
    // Over several steps jahrVorher need not be the year of the bud break, so shoots are recorded
    // for a single step only.
    const bool einer = z.schritteGetan == *schrittVorher + 1;
    schrittVorher.reset();
    // The first cane is counted as a shoot too: no shoots but a first cane gives 1.
    if (const std::optional<austriebZahl> a = austriebImSchritt(z); a && einer)
        werte[jahrVorher].triebe = a->triebe + (a->ersteRute ? 1 : 0);
    // The harvest goes to the year after the step, unlike the shoots, which go to the year before
    // it.
    if (z.letzterSchritt.ernte)
        werte[rebenJahr(z)].trauben = bildZaehlen(z).trauben;
}

// Also drops a step already begun, so a following nachSchritt writes nothing into the new record.
void chronik::leeren()
{
    werte.clear();
    schrittVorher.reset();
}

std::string chronik::csv() const
{
    std::string t = "annee,grappes,pousses,yeux\n";
    const auto feld = [](const std::optional<long long>& w) {
        return w ? std::to_string(*w) : std::string();
    };
    // The map yields the years in ascending order. Year 3 with 12 clusters, no shoots seen and 8
    // buds gives "3,12,,8".
    for (const auto& [jahr, w] : werte)
        t += std::to_string(jahr) + "," + feld(w.trauben) + "," + feld(w.triebe) + "," +
             feld(w.augen) + "\n";
    return t;
}

} // namespace taille
