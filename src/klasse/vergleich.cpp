/*
 * Compares two prunings of a vine and puts the reports into French. seiteLesen makes one side: the
 * report, the path of each piece in the tree, and a look ahead run on a copy. unterschiede takes
 * two such sides, matches their pieces by path and words what differs, always as the second
 * against the first. vergleichZeilen joins both reports and that list for the batch driver, while
 * berichtSaetze words a single report. seiteLesen leaves the side's name empty, so the caller must
 * set it before vergleichZeilen.
 */
#include "klasse/vergleich.h"

#include <cstdlib>
#include <map>

#include "app/bedienung.h"

namespace taille {

namespace {

bool weiblich(const holzStueck& s)
{
    // Chooses the French endings: only "baguette" is feminine. art counts only for a piece that is
    // neither stock nor tronc, and the naming functions below test in the same order.
    return !s.stock && !s.tronc && s.art == holzArt::baguette;
}

// "la baguette B1", "le courson C2", "le jeune cep".
std::string stueckMitArtikel(const holzStueck& s)
{
    if (s.stock)
        return "le jeune cep";
    if (s.tronc)
        return "le sarment " + s.marke + " du futur tronc";
    return std::string(weiblich(s) ? "la baguette " : "le courson ") + s.marke;
}

// "courson", "baguette", "sarment du futur tronc".
std::string stueckArt(const holzStueck& s)
{
    // stueckeVergleichen also uses these words to tell whether two pieces are of the same kind, so
    // each kind needs its own text.
    if (s.stock)
        return "jeune cep";
    if (s.tronc)
        return "sarment du futur tronc";
    return weiblich(s) ? "baguette" : "courson";
}

// "2 yeux de plus", "1 œil de moins".
std::string mehrWeniger(long long jetzt, long long vorher, const std::string& einheit1,
                        const std::string& einheitN)
{
    // With jetzt 10 and vorher 8, d is 2 and the text "2 yeux de plus (10 au lieu de 8)". A
    // difference of 0 would read "de moins", so callers ask only when the values differ.
    const long long d = jetzt - vorher;
    const long long betrag = std::llabs(d);
    return std::to_string(betrag) + " " + (betrag == 1 ? einheit1 : einheitN) +
           (d > 0 ? " de plus" : " de moins") + " (" + std::to_string(jetzt) + " au lieu de " +
           std::to_string(vorher) + ")";
}

std::string zeitText(const bilanz& b)
{
    return "année " + std::to_string(b.annee) + ", " + monatName(b.monat);
}

// Two passes: the first goes through the pieces of a and reports those missing or changed in b,
// the second reports what only b has. Both need pfade[k] to belong to stuecke[k], as seiteLesen
// builds them.
void stueckeVergleichen(const vergleichsSeite& a, const vergleichsSeite& b,
                        std::vector<std::string>& aus)
{
    std::map<std::vector<int>, std::size_t> inB;
    // emplace keeps the first index when a path occurs twice, for instance the empty path of
    // pieces without an ast.
    for (std::size_t k = 0; k < b.pfade.size(); ++k)
        inB.emplace(b.pfade[k], k);
    std::map<std::vector<int>, std::size_t> inA;
    for (std::size_t k = 0; k < a.pfade.size(); ++k)
        inA.emplace(a.pfade[k], k);

    const std::vector<holzStueck>& sa = a.bericht.schnitt.stuecke;
    const std::vector<holzStueck>& sb = b.bericht.schnitt.stuecke;
    for (std::size_t k = 0; k < sa.size(); ++k) {
        const holzStueck& s = sa[k];
        const auto gefunden = inB.find(a.pfade[k]);
        if (gefunden == inB.end()) {
            aus.push_back(stueckArt(s) + (weiblich(s) ? " manquante : " : " manquant : ") +
                          stueckTitel(s));
            continue;
        }
        const holzStueck& t = sb[gefunden->second];
        std::string wer = stueckMitArtikel(s);
        // The same wood can carry different marks in the two reports; the sentence names the first
        // side's and adds the other in brackets.
        if (t.marke != s.marke)
            wer += " (" + t.marke + " dans la seconde)";
        // When the kind has changed, this one sentence replaces the comparison of eyes and place.
        if (stueckArt(s) != stueckArt(t)) {
            aus.push_back(wer + " : " + stueckName(t) + " au lieu de " + stueckName(s));
            continue;
        }
        if (t.augen != s.augen) {
            // Positive when the second vine has more: 8 eyes against 10 gives d = 2 and "de plus
            // sur".
            const int d = t.augen - s.augen;
            aus.push_back(augenText(std::abs(d)) + (d > 0 ? " de plus sur " : " de moins sur ") +
                          wer + " (" + std::to_string(t.augen) + " au lieu de " +
                          std::to_string(s.augen) + ")");
        }
        // Places are compared only when both sides have one; an empty text says nothing about a
        // difference.
        if (t.lage.text != s.lage.text && !t.lage.text.empty() && !s.lage.text.empty())
            aus.push_back(wer + " : " + t.lage.text + " au lieu de " + s.lage.text);
    }
    for (std::size_t k = 0; k < sb.size(); ++k) {
        // A path known to a was already dealt with in the first pass.
        if (inA.count(b.pfade[k]))
            continue;
        const holzStueck& t = sb[k];
        aus.push_back(stueckArt(t) + " en plus : " + stueckTitel(t));
    }
}

} // namespace

vergleichsSeite seiteLesen(const fensterZustand& z, const erziehungsRegel& regel,
                           const regelTafel& regeln)
{
    vergleichsSeite seite;
    seite.bericht = bilanzZiehen(z, regel, regeln);
    for (const holzStueck& s : seite.bericht.schnitt.stuecke) {
        std::vector<int> pfad;
        // Without a stock or an ast the path stays empty but is still added below, which keeps the
        // indices in step with stuecke.
        if (z.rebe.stock && s.ast)
            pfadZu(*z.rebe.stock, s.ast, pfad);
        seite.pfade.push_back(std::move(pfad));
    }
    std::unique_ptr<fensterZustand> kopie = vorschauKopie(z);
    // If no copy can be made, the side is still usable: report and paths are complete, and the
    // message stands in for the forecast.
    if (!kopie) {
        seite.bericht.vorschauMeldung = vorschauOhneSpeicher();
        return seite;
    }
    vorschauLauf lauf(std::move(kopie));
    // The number of steps depends on the current month. The first step that fails ends the look
    // ahead, and its findings so far are not taken over; only the message is.
    for (int k = bilanzSchritte(z.rebe.monat); k > 0; --k) {
        std::string meldung = lauf.schritt();
        if (!meldung.empty()) {
            seite.bericht.vorschauMeldung = std::move(meldung);
            return seite;
        }
    }
    seite.bericht.austrieb = lauf.austrieb;
    seite.bericht.ernte = lauf.ernte;
    return seite;
}

std::vector<std::string> unterschiede(const vergleichsSeite& erste, const vergleichsSeite& zweite)
{
    std::vector<std::string> aus;
    const bilanz& a = erste.bericht;
    const bilanz& b = zweite.bericht;
    // A different time is reported, but the comparison goes on. The parts below each check that
    // both sides have the data they need.
    if (a.annee != b.annee || a.monat != b.monat)
        aus.push_back("pas au même moment : " + zeitText(b) + " au lieu de " + zeitText(a));
    if (a.schnitt.winter && b.schnitt.winter) {
        // An uncut vine counts as such only from formJahr 2 on; in formJahr 1 its pieces are
        // compared as usual.
        const bool ungeschnittenA = a.schnitt.ungeschnitten && a.schnitt.formJahr >= 2;
        const bool ungeschnittenB = b.schnitt.ungeschnitten && b.schnitt.formJahr >= 2;
        // If only one vine is uncut, that single sentence replaces a long list of pieces. If both
        // are uncut, nothing is said and the pieces are not compared either.
        if (ungeschnittenA != ungeschnittenB)
            aus.push_back(ungeschnittenB ? "la seconde vigne n'a pas été taillée"
                                         : "la première vigne n'a pas été taillée");
        else if (!ungeschnittenA)
            stueckeVergleichen(erste, zweite, aus);
        // The load is compared even when the pieces were not, so two uncut vines can still differ
        // here.
        if (a.schnitt.charge != b.schnitt.charge)
            aus.push_back("charge : " +
                          mehrWeniger(b.schnitt.charge, a.schnitt.charge, "œil", "yeux"));
    }
    // Only the overall result counts: two sides that both fail, though on different points, give
    // no sentence.
    if (a.pruef.winter && b.pruef.winter && a.pruef.passt() != b.pruef.passt())
        aus.push_back(std::string("contrôle : ") + (b.pruef.passt() ? "conforme" : "non conforme") +
                      " au lieu de " + (a.pruef.passt() ? "conforme" : "non conforme"));
    // A side whose look ahead stopped early may lack these values, so bud break and harvest are
    // compared only when both have them.
    if (a.austrieb && b.austrieb && a.austrieb->triebe != b.austrieb->triebe)
        aus.push_back("débourrement : " +
                      mehrWeniger(b.austrieb->triebe, a.austrieb->triebe, "pousse", "pousses"));
    if (a.ernte && b.ernte && a.ernte->trauben != b.ernte->trauben)
        aus.push_back("vendange : " +
                      mehrWeniger(b.ernte->trauben, a.ernte->trauben, "grappe", "grappes"));
    return aus;
}

std::string vergleichZeilen(const vergleichsSeite& erste, const vergleichsSeite& zweite)
{
    std::string text = "premiere: " + erste.name + "\n" + berichtZeilen(erste.bericht) +
                       "seconde: " + zweite.name + "\n" + berichtZeilen(zweite.bericht);
    const std::vector<std::string> liste = unterschiede(erste, zweite);
    // The count comes before the lines, and two vines that are alike give "differences: 0". Each
    // sentence must stay free of line breaks to remain one line.
    text += "differences: " + std::to_string(liste.size()) + "\n";
    for (const std::string& u : liste)
        text += "difference: " + u + "\n";
    return text;
}

// Builds the sentences in reading order, each marked with its art so that the caller can set
// headings, text and findings apart. Parts the report lacks are left out.
std::vector<berichtSatz> berichtSaetze(const bilanz& b)
{
    using art = berichtSatz::art;
    std::vector<berichtSatz> aus;
    std::string zeit = "Année " + std::to_string(b.annee) + ", " + monatName(b.monat);
    aus.push_back({art::titel, zeit});
    if (b.schnitt.winter) {
        // regel may be null; then the sentence on the form is dropped here, and the name in the
        // heading of the check further down.
        if (b.regel)
            aus.push_back({art::text, formJahrText(b.schnitt, *b.regel)});
        // The same rule as in unterschiede: an uncut vine from formJahr 2 on gets one sentence
        // with the number of shoots and eyes in place of a line for each piece.
        if (b.schnitt.ungeschnitten && b.schnitt.formJahr >= 2)
            aus.push_back(
                {art::text, "Pas encore taillée : " + std::to_string(b.schnitt.stuecke.size()) +
                                " sarments, " + augenText(b.schnitt.charge) + "."});
        else
            for (const holzStueck& s : b.schnitt.stuecke)
                aus.push_back({art::text, stueckBeschreibung(s)});
        // The plural s is missing only at exactly 1, so none reads "0 baguettes".
        aus.push_back({art::text, "Charge : " + augenText(b.schnitt.charge) + " (" +
                                      std::to_string(b.schnitt.baguettes) + " baguette" +
                                      (b.schnitt.baguettes == 1 ? "" : "s") + ", " +
                                      std::to_string(b.schnitt.coursons) + " courson" +
                                      (b.schnitt.coursons == 1 ? "" : "s") + ")."});
    } else {
        aus.push_back({art::text, "Hors de l'hiver : la taille n'est pas contrôlée."});
    }
    // The check has its own winter flag, separate from that of schnitt tested above.
    if (b.pruef.winter) {
        aus.push_back({art::titel, std::string("Contrôle de la taille") +
                                       (b.regel ? std::string(" (") + b.regel->name + ")" : "") +
                                       " : " + (b.pruef.passt() ? "conforme" : "non conforme")});
        for (const pruefPunkt& p : b.pruef.punkte)
            aus.push_back({p.passt ? art::passt : art::weicht, p.text});
    }
    // This heading is added even when neither a message nor a forecast follows it.
    aus.push_back({art::titel, "Prévisions"});
    // The message does not exclude the forecasts; whatever values the report holds are still given
    // after it.
    if (!b.vorschauMeldung.empty())
        aus.push_back({art::text, b.vorschauMeldung});
    if (b.austrieb)
        aus.push_back(
            {art::text, "Au prochain débourrement : " + std::to_string(b.austrieb->triebe) +
                            " pousse" + (b.austrieb->triebe == 1 ? "" : "s") + "."});
    if (b.ernte)
        aus.push_back({art::text, "À la prochaine vendange : " + std::to_string(b.ernte->trauben) +
                                      " grappe" + (b.ernte->trauben == 1 ? "" : "s") + "."});
    return aus;
}

} // namespace taille
