/*
 * Judges a winter pruning by the figures of a training system and words each finding as a French
 * sentence. schnittPruefen chooses the checks by the vine's formation year; the methods of pruefer
 * then append findings to one shared pruefung, from which passt and stueckUrteil draw the verdict.
 * The standard figures stand in lehrbuch and are not altered, while a regelTafel holds its own
 * copy that setzen changes after checking key, range and order of bounds. Findings name pieces by
 * their index in bild.stuecke, so they hold only for the picture they were made from.
 */
#include "bilan/erziehung.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace taille {

namespace {

// Equal bounds collapse to one figure: 2 and 2 give "2", 6 and 10 give "6 à 10".
std::string spanne(int von, int bis)
{
    return von == bis ? std::to_string(von)
                      : std::to_string(von) + " \xC3\xA0 " + std::to_string(bis);
}

// The singular is used only when both bounds are 1; "1 à 2" already takes the plural.
std::string augenSpanne(int von, int bis)
{
    return spanne(von, bis) + (von == bis && von == 1 ? " \xC5\x93il" : " yeux");
}

// Only 1 takes the singular; 0 is worded with the plural.
std::string anzahlText(int n, const char* einzahl, const char* mehrzahl)
{
    return std::to_string(n) + " " + (n == 1 ? einzahl : mehrzahl);
}

// "une", "deux", "3": a count in words, as a sentence says it.
std::string zahlWort(int n, bool weiblich)
{
    return n == 1 ? (weiblich ? "une" : "un") : n == 2 ? "deux" : std::to_string(n);
}

// "1", "1 à 10", "une", "deux à trois" would read oddly: a span keeps its figures.
std::string spanneWort(int von, int bis, bool weiblich)
{
    return von == bis ? zahlWort(von, weiblich) : spanne(von, bis);
}

std::string pixel(double wert)
{
    // Rounds for the wording only; the checks compare the unrounded distance.
    return std::to_string(static_cast<long long>(std::lround(wert))) + " px";
}

// The year the arm of a cordon is laid along the wire; the spurs come the year after.
constexpr int royatArmJahr = 3;

// Works for the length of one schnittPruefen call: it holds references only, so the picture, the
// rule and the result must outlive it. The order of the three fields matters, because it is
// initialised by position.
struct pruefer {
    const schnittBild& bild;
    const erziehungsRegel& r;
    pruefung& p;

    // Every finding of the struct passes through here, in the order in which it will be shown. An
    // empty piece list means that the finding concerns the vine as a whole, and stueckUrteil then
    // marks no piece for it.
    void punkt(bool passt, std::string text, std::vector<int> stuecke = {})
    {
        p.punkte.push_back({passt, std::move(text), std::move(stuecke)});
    }

    // The index is not checked; callers must pass one taken from bild.stuecke, as the lists made
    // by von are.
    const holzStueck& s(int k) const { return bild.stuecke[static_cast<std::size_t>(k)]; }
    std::string t(int k) const { return stueckTitel(s(k)); }

    // The young stock and the trunk are left out, since they have checks of their own in the first
    // two winters. A piece has one art, so the lists for canes and spurs never share an index.
    std::vector<int> von(holzArt art) const
    {
        std::vector<int> liste;
        for (std::size_t k = 0; k < bild.stuecke.size(); ++k)
            if (!bild.stuecke[k].stock && !bild.stuecke[k].tronc && bild.stuecke[k].art == art)
                liste.push_back(static_cast<int>(k));
        return liste;
    }

    std::string marken(const std::vector<int>& liste) const
    {
        std::string m;
        // Six marks at most keep the sentence readable; with eight pieces, six are named and an
        // ellipsis stands for the rest.
        for (std::size_t k = 0; k < liste.size() && k < 6; ++k)
            m += (k ? ", " : "") + s(liste[k]).marke;
        if (liste.size() > 6)
            m += "\xE2\x80\xA6";
        return m;
    }

    // The first winter: the young stock is itself one-year wood and is cut back to a few buds.
    void ersterWinter()
    {
        for (std::size_t k = 0; k < bild.stuecke.size(); ++k) {
            const holzStueck& st = bild.stuecke[k];
            if (!st.stock)
                continue;
            const int i = static_cast<int>(k);
            const std::string soll = augenSpanne(r.rabattAugenMin, r.rabattAugenMax);
            // Being uncut is tested first, so an uncut stock is told to be cut back whatever its
            // bud count. With 2 to 3 buds allowed, a cut stock of 5 is too long, one of 1 too
            // short. The cut goes on the bud after the last one kept, hence the maximum plus one:
            // the 4th for 3 buds.
            if (!st.geschnitten)
                punkt(false,
                      t(i) + " : le jeune cep n'est pas taill\xC3\xA9, rabattez-le \xC3\xA0 " +
                          soll + " (coupez sur le " + std::to_string(r.rabattAugenMax + 1) +
                          "e \xC5\x93il \xC3\xA0 partir du sol)",
                      {i});
            else if (st.augen > r.rabattAugenMax)
                punkt(false,
                      t(i) + " : rabattu trop long, rabattez-le \xC3\xA0 " + soll +
                          " (coupez sur le " + std::to_string(r.rabattAugenMax + 1) +
                          "e \xC5\x93il \xC3\xA0 partir du sol)",
                      {i});
            else if (st.augen < r.rabattAugenMin)
                punkt(false,
                      t(i) + " : rabattu trop court, gardez " + soll +
                          " pour avoir le choix du futur tronc",
                      {i});
            else
                punkt(true,
                      t(i) + " : jeune cep rabattu \xC3\xA0 " + augenText(st.augen) +
                          ", ses pousses donneront le futur tronc",
                      {i});
        }
    }

    // The second winter: one shoot is kept as the trunk, cut where the trunk is to end.
    void zweiterWinter()
    {
        // Splits the pieces into trunk candidates and the rest. The rest are each told to go,
        // whatever is then found about the trunk.
        std::vector<int> troncs;
        for (std::size_t k = 0; k < bild.stuecke.size(); ++k)
            if (bild.stuecke[k].tronc)
                troncs.push_back(static_cast<int>(k));
        std::vector<int> andere;
        for (std::size_t k = 0; k < bild.stuecke.size(); ++k)
            if (!bild.stuecke[k].tronc)
                andere.push_back(static_cast<int>(k));
        for (int k : andere)
            punkt(false,
                  t(k) + " : en 2e ann\xC3\xA9"
                         "e on ne garde que le futur tronc, enlevez-le",
                  {k});
        // With several candidates it is open which one will stay, so they share one finding and
        // none is judged for length.
        if (troncs.size() > 1) {
            punkt(false,
                  std::to_string(troncs.size()) + " sarments gard\xC3\xA9s (" + marken(troncs) +
                      ") : gardez-en un seul, le plus droit, pour former le tronc, et enlevez les "
                      "autres en coupant sur leur premier \xC5\x93il",
                  troncs);
            return;
        }
        if (troncs.empty())
            return;
        const int k = troncs.front();
        const holzStueck& st = s(k);
        // Y grows downwards, so the ground's coordinate less the tip's is the height above the
        // ground.
        const double hoehe = bild.bodenY - st.spitzeY;
        // Without a wire the trunk is measured from the ground. A limit of 0 switches the height
        // test off, so any cut trunk then passes.
        if (r.ohneDraht()) {
            const std::string grenze = std::to_string(r.troncHoeheMax) + " px du sol";
            if (!st.geschnitten)
                punkt(false,
                      t(k) + " : coupez-le \xC3\xA0 la hauteur du futur tronc, " + grenze +
                          " au plus",
                      {k});
            else if (r.troncHoeheMax > 0 && hoehe > r.troncHoeheMax)
                punkt(false,
                      t(k) + " : coup\xC3\xA9 \xC3\xA0 " + pixel(hoehe) +
                          " du sol, trop haut pour un " + r.name + " : coupez-le plus bas (" +
                          grenze + " au plus)",
                      {k});
            else
                punkt(true,
                      t(k) + " : coup\xC3\xA9 \xC3\xA0 " + pixel(hoehe) +
                          " du sol, il formera un tronc court",
                      {k});
            return;
        }
        // Positive when the tip is below the wire: a wire at y 300 and a tip at y 320 give 20.
        const double unterDraht = st.spitzeY - bild.erstesDraht;
        // Has to come before the distance tests: a weak shoot cut back to a few buds ends far
        // below the wire, yet is a valid choice that puts the trunk off by a year.
        if (st.geschnitten && st.augen <= r.rabattAugenMax) {
            punkt(true,
                  t(k) + " : rabattu \xC3\xA0 " + augenText(st.augen) +
                      ", le tronc se formera l'an prochain",
                  {k});
        } else if (unterDraht <= 0) {
            // Reaching the wire counts as passing it, and this is tested before the missing cut,
            // so the advice is to cut at the wire and not to cut back.
            punkt(false,
                  t(k) + " : il d\xC3\xA9passe le 1er fil, coupez-le juste au-dessous du fil", {k});
        } else if (!st.geschnitten) {
            punkt(false,
                  t(k) + " : il n'atteint pas le 1er fil, rabattez-le \xC3\xA0 " +
                      augenSpanne(r.rabattAugenMin, r.rabattAugenMin) +
                      " : le tronc se formera l'an prochain",
                  {k});
        } else if (unterDraht > r.troncAbstandMax + st.ast->gliedLaenge) {
            // The slack is troncAbstandMax plus the shoot's own gliedLaenge: with 30 and, say, 12,
            // a cut up to 42 px below the wire passes. st.ast must be set for a cut trunk that
            // gets this far.
            punkt(false,
                  t(k) + " : il s'arr\xC3\xAAte \xC3\xA0 " + pixel(unterDraht) +
                      " sous le 1er fil, coupez le futur tronc juste au-dessous du fil",
                  {k});
        } else {
            punkt(true, t(k) + " : coup\xC3\xA9 juste au-dessous du 1er fil, il formera le tronc",
                  {k});
        }
    }

    // Judges one cane by its buds, for both baguetten and cordonArm. With bounds of 6 and 10, a
    // cut cane of 12 is too long and one of 5 too short; an uncut cane of 8 gets no finding, while
    // uncut ones of 5 or 12 are both told to be cut to the span.
    void laengeBaguette(int k)
    {
        const holzStueck& st = s(k);
        const std::string mass = " (" + augenSpanne(r.baguetteAugenMin, r.baguetteAugenMax) + ")";
        // Uncut wood is never praised; within the bounds it is not blamed either.
        if (!st.geschnitten && st.augen >= r.baguetteAugenMin && st.augen <= r.baguetteAugenMax)
            return;
        if (!st.geschnitten)
            punkt(false,
                  t(k) +
                      " : non taill\xC3\xA9"
                      "e, taillez-la \xC3\xA0 " +
                      augenSpanne(r.baguetteAugenMin, r.baguetteAugenMax),
                  {k});
        else if (st.augen > r.baguetteAugenMax)
            punkt(false,
                  t(k) + " : trop longue pour un " + r.name + mass + ", coupez-la \xC3\xA0 " +
                      augenText(r.baguetteAugenMax) + " au plus",
                  {k});
        else if (st.augen < r.baguetteAugenMin)
            punkt(false,
                  t(k) + " : trop courte pour un " + r.name + mass +
                      ", gardez un sarment plus long",
                  {k});
        else
            punkt(true, t(k) + " : bonne longueur" + mass, {k});
    }

    // Only a cane lying on the first wire passes; any other position is quoted in the finding.
    // zweck is added to the praise alone, so that cordonArm can say what the cane is for.
    void amDraht(int k, const char* zweck)
    {
        const holzStueck& st = s(k);
        if (st.lage.draht == 1)
            punkt(true,
                  t(k) +
                      " : pli\xC3\xA9"
                      "e le long du 1er fil" +
                      zweck,
                  {k});
        else
            punkt(false,
                  t(k) + ", " + st.lage.text +
                      " : pliez-la (arcure) et attachez-la sur le fil porteur, le 1er fil, avec "
                      "\xC2\xAB courbe \xC2\xBB",
                  {k});
    }

    void baguetten(const std::vector<int>& liste)
    {
        const int soll = r.baguettenAnzahl;
        const int ist = static_cast<int>(liste.size());
        // In a system without canes, each one is told to become a spur. The return skips the tests
        // of count, length and wire, which would have no meaning here.
        if (soll == 0) {
            for (int k : liste)
                punkt(false,
                      t(k) + " : un " + r.name +
                          " ne garde que des coursons, taillez-la en courson de " +
                          augenSpanne(r.coursonAugenMin, r.coursonAugenMax),
                      {k});
            return;
        }
        // The number of canes gives exactly one finding. The pieces are attached where there are
        // any, so a surplus marks all the canes and not just the extra ones.
        if (ist == soll)
            punkt(true, anzahlText(ist, "baguette", "baguettes") + " pour un " + r.name, liste);
        else if (ist == 0)
            punkt(false, std::string("pas de baguette : un ") + r.name + " en garde " +
                             zahlWort(soll, true) + " de " +
                             augenSpanne(r.baguetteAugenMin, r.baguetteAugenMax) +
                             ", prise sur un sarment pr\xC3\xA8s de la t\xC3\xAAte du cep");
        else if (ist > soll)
            punkt(false,
                  anzahlText(ist, "baguette", "baguettes") + " (" + marken(liste) + ") : un " +
                      r.name + " en garde " + zahlWort(soll, true) +
                      ", gardez la mieux plac\xC3\xA9"
                      "e et enlevez les autres",
                  liste);
        else
            punkt(false,
                  anzahlText(ist, "baguette", "baguettes") + " (" + marken(liste) + ") : un " +
                      r.name + " en garde " + zahlWort(soll, true),
                  liste);
        // Length and position are judged for every cane, surplus ones included, because any of
        // them may be the one that is kept.
        for (int k : liste) {
            laengeBaguette(k);
            if (r.baguetteAmDraht)
                amDraht(k, "");
        }
        // The sides are compared only when there are exactly two canes; with any other number this
        // test is silent. A cane in the middle belongs to no side and so fails the pair.
        if (r.zweiSeiten && ist == 2) {
            const seite a = s(liste[0]).richtung, b = s(liste[1]).richtung;
            if (a == b || a == seite::mitte || b == seite::mitte)
                punkt(false,
                      s(liste[0]).marke + " et " + s(liste[1]).marke +
                          " ne partent pas chacune d'un c\xC3\xB4t\xC3\xA9 : pliez l'une vers la "
                          "gauche et l'autre vers la droite",
                      liste);
            else
                punkt(true, "une baguette de chaque c\xC3\xB4t\xC3\xA9 du tronc", liste);
        }
    }

    void coursons(const std::vector<int>& liste, const std::vector<int>& baguetten)
    {
        const int ist = static_cast<int>(liste.size());
        const std::string soll = spanneWort(r.coursonsMin, r.coursonsMax, false);
        // Both bounds are allowed values. If the minimum is 0 and there is no spur, neither branch
        // reports anything.
        if (ist < r.coursonsMin || ist > r.coursonsMax) {
            if (ist == 0)
                punkt(false, std::string("pas de courson : un ") + r.name + " en garde " + soll);
            else
                punkt(false,
                      anzahlText(ist, "courson", "coursons") + " (" + marken(liste) + ") : un " +
                          r.name + " en garde " + soll,
                      liste);
        } else if (ist > 0) {
            punkt(true, anzahlText(ist, "courson", "coursons") + " pour un " + r.name, liste);
        }
        const std::string mass = augenSpanne(r.coursonAugenMin, r.coursonAugenMax);
        // Too many or too few buds is reported whether or not the spur was cut, but praise needs a
        // cut, as it does for the canes.
        for (int k : liste) {
            const int augen = s(k).augen;
            if (augen > r.coursonAugenMax)
                punkt(false,
                      t(k) + " : trop long pour un " + r.name + " (" + mass +
                          "), taillez-le \xC3\xA0 " + augenText(r.coursonAugenMax),
                      {k});
            else if (augen < r.coursonAugenMin)
                punkt(false, t(k) + " : trop court pour un " + r.name + " (" + mass + ")", {k});
            else if (s(k).geschnitten)
                punkt(true, t(k) + " : bonne longueur (" + mass + ")", {k});
        }
        if (r.rappelUnterBaguette)
            rappel(liste, baguetten);
    }

    // Each cane wants a spur of its own, no higher than it and, in a double, on its side.
    void rappel(const std::vector<int>& liste, const std::vector<int>& baguetten)
    {
        // Says whether spur k can serve cane b. A smaller basisY means higher on the vine, so a
        // higher spur is refused and one at equal height accepted. Where two sides are wanted, a
        // spur in the middle suits either cane; otherwise the spur's place must match the cane's
        // direction.
        const auto passend = [&](int k, int b) {
            if (s(k).basisY < s(b).basisY)
                return false;
            return !r.zweiSeiten || s(k).stelle == seite::mitte || s(k).stelle == s(b).richtung;
        };
        // Each cane its own spur, the nearest that fits; of the orders of the canes (there are
        // few) the one that gives the most of them a spur.
        const auto zuordnen = [&](const std::vector<int>& reihe) {
            // Gives the canes spurs in the order of reihe and returns cane index to spur index. A
            // cane that finds no match is simply missing from the map, which is why the size of
            // the map measures how good an order is.
            std::map<int, int> paar;
            std::vector<int> frei = liste;
            for (int b : reihe) {
                auto bester = frei.end();
                double besterAbstand = 0.0;
                for (auto k = frei.begin(); k != frei.end(); ++k) {
                    if (!passend(*k, b))
                        continue;
                    const double dx = s(*k).basisX - s(b).basisX, dy = s(*k).basisY - s(b).basisY;
                    // The squared distance ranks the spurs just as well as the root would.
                    const double abstand = dx * dx + dy * dy;
                    // The strict comparison leaves a tie with the spur that comes first in the
                    // list.
                    if (bester == frei.end() || abstand < besterAbstand) {
                        bester = k;
                        besterAbstand = abstand;
                    }
                }
                if (bester != frei.end()) {
                    // The spur must be read before it is erased, since erasing invalidates the
                    // iterator. Removing it keeps one spur from serving two canes.
                    paar[b] = *bester;
                    frei.erase(bester);
                }
            }
            return paar;
        };
        std::vector<int> reihe = baguetten;
        std::map<int, int> paar = zuordnen(reihe);
        // Taking the nearest spur can starve a later cane: if cane A fits spurs 1 and 2 but is
        // nearer to 1, and cane B fits only 1, then A first serves one cane and B first serves
        // both. Four canes mean 24 orders at most; beyond that the given order stands.
        if (reihe.size() <= 4) {
            // next_permutation runs through all orders only when it starts from the sorted one.
            std::sort(reihe.begin(), reihe.end());
            do {
                std::map<int, int> anders = zuordnen(reihe);
                // Only a larger pairing replaces the one found, so the order given by the caller
                // wins a draw.
                if (anders.size() > paar.size())
                    paar = std::move(anders);
            } while (std::next_permutation(reihe.begin(), reihe.end()));
        }
        // After this, frei holds the spurs that serve no cane; they explain below why a cane went
        // without.
        std::vector<int> frei = liste;
        for (const auto& [b, k] : paar)
            frei.erase(std::remove(frei.begin(), frei.end(), k), frei.end());
        for (int b : baguetten) {
            if (const auto gefunden = paar.find(b); gefunden != paar.end()) {
                punkt(true, s(gefunden->second).marke + " : courson de rappel sous " + s(b).marke,
                      {gefunden->second, b});
                continue;
            }
            // For a cane without a spur, a left-over spur above it is the first explanation
            // sought, because swapping the two roles would mend it. A left-over spur that is not
            // higher can only have failed on its side, or zuordnen would have given it to this
            // cane; hence the second message. With none left over, a spur is missing altogether.
            const auto hoeher = std::find_if(frei.begin(), frei.end(),
                                             [&](int k) { return s(k).basisY < s(b).basisY; });
            if (hoeher != frei.end())
                punkt(false,
                      s(*hoeher).marke + " : courson au-dessus de la baguette " + s(b).marke +
                          ", gardez le sarment le plus bas comme courson et le plus haut comme "
                          "baguette",
                      {*hoeher, b});
            else if (!frei.empty() && r.zweiSeiten)
                punkt(false,
                      "pas de courson de rappel du c\xC3\xB4t\xC3\xA9 de " + s(b).marke +
                          " : gardez un courson de " +
                          augenSpanne(r.coursonAugenMin, r.coursonAugenMax) +
                          " de ce c\xC3\xB4t\xC3\xA9, au-dessous de la baguette",
                      {b});
            else
                punkt(false,
                      "pas de courson de rappel sous " + s(b).marke + " : gardez un courson de " +
                          augenSpanne(r.coursonAugenMin, r.coursonAugenMax) + " au-dessous d'elle",
                      {b});
        }
    }

    void kopf(const std::vector<int>& stuecke)
    {
        // A limit of 0 switches off the whole check, the test for old wood included.
        if (r.kopfNaeheMax <= 0 || stuecke.empty())
            return;
        bool alleNah = true;
        // Old wood is a fault only where the trunk or a spur offered younger wood.
        const bool besserDa =
            std::any_of(bild.stuecke.begin(), bild.stuecke.end(),
                        [](const holzStueck& st) { return st.auf != traegerArt::altholz; });
        for (int k : stuecke) {
            // Old wood is tested before distance, so a piece gets one finding here and not two. If
            // all the pieces stand on old wood, besserDa is false and they are judged by distance
            // alone.
            if (s(k).auf == traegerArt::altholz && besserDa) {
                alleNah = false;
                punkt(false,
                      t(k) + " : sur le vieux bois d'une ancienne baguette, enlevez celle-ci et "
                             "prenez le bois sur le courson de l'an dernier",
                      {k});
            } else if (s(k).abstandKopf > r.kopfNaeheMax) {
                alleNah = false;
                punkt(false,
                      t(k) + " : loin de la t\xC3\xAAte du cep (\xC3\xA0 " +
                          pixel(s(k).abstandKopf) + ", " + std::to_string(r.kopfNaeheMax) +
                          " px au plus), gardez le bois du haut du tronc",
                      {k});
            }
        }
        // The praise is given once for all the pieces, and only if none of them had a finding
        // above.
        if (alleNah)
            punkt(true, "bois gard\xC3\xA9 pr\xC3\xA8s de la t\xC3\xAAte du cep", stuecke);
    }

    // From the fourth winter a Guyot's cane comes from last year's spur.
    void erneuerung(const std::vector<int>& baguetten)
    {
        if (bild.formJahr < 4)
            return;
        // Wood on the trunk is a fault only where a spur of last year offered better.
        const bool zapfenDa =
            std::any_of(bild.stuecke.begin(), bild.stuecke.end(),
                        [](const holzStueck& st) { return st.auf == traegerArt::zapfen; });
        // A cane on the trunk passes without a word when no spur was there to supply one. A cane
        // on other wood gets no finding here; old wood is dealt with in kopf.
        for (int b : baguetten)
            if (s(b).auf == traegerArt::zapfen)
                punkt(true, s(b).marke + " : prise sur le courson de l'an dernier", {b});
            else if (s(b).auf == traegerArt::stamm && zapfenDa)
                punkt(false,
                      t(b) + " : prise sur le tronc, pas sur le courson de l'an dernier ; "
                             "prenez la baguette sur le courson, c'est lui qui garde la "
                             "t\xC3\xAAte basse",
                      {b});
    }

    void cordon(const std::vector<int>& liste)
    {
        std::vector<int> ab, unten;
        for (int k : liste) {
            // On the arm, or on last year's spur on it.
            if (!s(k).traeger || s(k).arm == s(k).ast || s(k).armLage.draht != 1)
                ab.push_back(k);
            else if (!s(k).nachOben)
                unten.push_back(k);
        }
        // The number of spurs has already been judged in coursons, so an empty list needs no
        // second finding.
        if (liste.empty())
            return;
        if (ab.empty())
            punkt(true, "coursons sur un bras couch\xC3\xA9 le long du 1er fil", liste);
        else
            punkt(false,
                  anzahlText(static_cast<int>(ab.size()), "courson", "coursons") + " (" +
                      marken(ab) + ") hors du bras couch\xC3\xA9 le long du 1er fil : enlevez-les",
                  ab);
        for (int k : unten)
            punkt(false, t(k) + " : sous le bras, gardez les coursons du dessus du bras", {k});
        if (r.coursonAbstandMin <= 0)
            return;
        // Sorting a copy along x makes neighbours on the arm adjacent in the list, so comparing
        // each spur with the one before it is enough. The caller's order stays as it was for the
        // finding at the end.
        std::vector<int> reihe = liste;
        std::sort(reihe.begin(), reihe.end(),
                  [&](int a, int b) { return s(a).basisX < s(b).basisX; });
        bool eng = false;
        for (std::size_t k = 1; k < reihe.size(); ++k) {
            const double dx = s(reihe[k]).basisX - s(reihe[k - 1]).basisX;
            const double dy = s(reihe[k]).basisY - s(reihe[k - 1]).basisY;
            const double abstand = std::sqrt(dx * dx + dy * dy);
            // With a minimum of 30 px and level bases at x 100, 120 and 160, the first two are 20
            // px apart and are reported as a pair, while the last two, 40 px apart, pass.
            if (abstand < r.coursonAbstandMin) {
                eng = true;
                punkt(false,
                      s(reihe[k - 1]).marke + " et " + s(reihe[k]).marke + " \xC3\xA0 " +
                          pixel(abstand) + " l'un de l'autre : espacez les coursons d'au moins " +
                          std::to_string(r.coursonAbstandMin) + " px, enlevez-en un",
                      {reihe[k - 1], reihe[k]});
            }
        }
        // A single spur has no neighbour, so there is no spacing to praise.
        if (!eng && reihe.size() > 1)
            punkt(true,
                  "coursons espac\xC3\xA9s d'au moins " + std::to_string(r.coursonAbstandMin) +
                      " px le long du bras",
                  liste);
    }

    // The arm of a cordon, laid along the wire in its third winter.
    void cordonArm(const std::vector<int>& baguetten, const std::vector<int>& coursonListe)
    {
        // One cane alone gives no finding about the count; its length and position are judged
        // below.
        if (baguetten.empty())
            punkt(false, "pas de baguette : la 3e ann\xC3\xA9"
                         "e, gardez un sarment du haut du "
                         "tronc et couchez-le le long du 1er fil, il formera le bras du cordon");
        else if (baguetten.size() > 1)
            punkt(false,
                  anzahlText(static_cast<int>(baguetten.size()), "baguette", "baguettes") + " (" +
                      marken(baguetten) +
                      ") : le bras du cordon se forme d'une seule, enlevez les autres",
                  baguetten);
        // The cane bounds of the system apply here although a cordon keeps no canes in later
        // years, which is why its entry in lehrbuch carries them.
        for (int k : baguetten) {
            laengeBaguette(k);
            amDraht(k, ", elle formera le bras du cordon");
        }
        // In this winter each spur is to be removed, however well cut it is.
        for (int k : coursonListe)
            punkt(false,
                  t(k) + " : la 3e ann\xC3\xA9"
                         "e d'un cordon, on ne garde que le bras, "
                         "enlevez-le",
                  {k});
    }

    void krone(const std::vector<int>& liste)
    {
        // Without spurs no arms can be counted, and the trunk's height is not judged either.
        if (liste.empty())
            return;
        std::set<const zweig*> arme;
        bool links = false, rechts = false;
        for (int k : liste) {
            // Several spurs may stand on one arm; the set lets each arm count once, so three spurs
            // on two arms give 2. The arm is dereferenced just below, so every spur in the list
            // must have one.
            if (!arme.insert(s(k).arm).second)
                continue;
            const zweig& a = *s(k).arm;
            // The last node has index laenge - 1. The clamp keeps it inside the node array; a
            // length of 0 gives node 0, hence no offset and no side.
            const int spitze = std::clamp(a.laenge - 1, 0, knotenFelder - 1);
            // Where the arm points from its base: the lean of the trunk says nothing of it.
            const double dx = a.knotenX[spitze] - a.knotenX[0];
            // An arm whose tip is within 4 px of its base sideways counts as upright and belongs
            // to neither side.
            links = links || dx < -4.0;
            rechts = rechts || dx > 4.0;
        }
        const int n = static_cast<int>(arme.size());
        // A minimum of 0 means that the system sets no number of arms, and then neither finding is
        // made.
        if (r.armeMin > 0 && (n < r.armeMin || n > r.armeMax))
            punkt(false,
                  anzahlText(n, "bras", "bras") + " : un " + r.name + " en porte " +
                      spanne(r.armeMin, r.armeMax) + ", chacun avec un ou deux coursons",
                  liste);
        else if (r.armeMin > 0)
            punkt(true, anzahlText(n, "bras", "bras") + " pour un " + r.name, liste);
        // Reported only when arms lean to one side and none to the other; with a single arm there
        // is no spread to judge.
        if (n >= 2 && links != rechts)
            punkt(false,
                  std::string("tous les bras partent ") +
                      (links ? "\xC3\xA0 gauche" : "\xC3\xA0 droite") +
                      " : gardez des bras r\xC3\xA9partis tout autour du tronc",
                  liste);
        else if (n >= 2)
            punkt(true, "bras r\xC3\xA9partis autour du tronc", liste);
        const double hoehe = bild.bodenY - bild.kopfY;
        // Only a trunk above the limit is mentioned; one within it gets no praise, and a limit of
        // 0 turns the test off.
        if (r.troncHoeheMax > 0 && hoehe > r.troncHoeheMax)
            punkt(false, "tronc haut de " + pixel(hoehe) + " : un " + r.name +
                             " se forme sur un tronc court (" + std::to_string(r.troncHoeheMax) +
                             " px au plus)");
    }

    void charge(bool mitGrenze)
    {
        // A vine with no buds is reported in every year, even when mitGrenze is false and the
        // upper limit is left aside as in the first two winters.
        if (bild.charge == 0) {
            punkt(false, "aucun \xC5\x93il gard\xC3\xA9 sur du bois d'un an : le cep ne "
                         "d\xC3\xA9"
                         "bourrera pas");
            return;
        }
        if (!mitGrenze)
            return;
        const std::string text = "charge de " + augenText(bild.charge);
        // The limit itself is still allowed: with 12 as the maximum, 12 buds pass and 13 are too
        // many.
        if (bild.charge > r.chargeMax)
            punkt(false, text + " : trop forte (" + augenText(r.chargeMax) + " au plus)");
        else
            punkt(true, text + " : convenable (" + augenText(r.chargeMax) + " au plus)");
    }
};

// Entries are filled by position, after the system, its name and its key, so two swapped whole
// numbers would still compile. In each entry the load is the sum of the upper figures: 1 cane of
// 10 buds and 1 spur of 2 make 12, two of each make 24, and 10 spurs of 2 make 20. The first entry
// is also the fallback of regelFuer and regelTafel::fuer, so it must stay first and the list must
// not be empty.
const std::vector<erziehungsRegel> lehrbuch{
    // canes, their buds, spurs, their buds, load, renewal spur, cane on wire, arm on wire, two
    // sides, head, spur spacing, arms, trunk height, cut back in the first winter, trunk below
    // the wire
    {erziehung::guyotSimple,
     "Guyot simple",
     "guyot-simple",
     1,
     6,
     10,
     1,
     1,
     2,
     2,
     12,
     true,
     true,
     false,
     false,
     50,
     0,
     0,
     0,
     0,
     2,
     3,
     30},
    {erziehung::guyotDouble,
     "Guyot double",
     "guyot-double",
     2,
     6,
     10,
     2,
     2,
     2,
     2,
     24,
     true,
     true,
     false,
     true,
     90,
     0,
     0,
     0,
     0,
     2,
     3,
     30},
    {erziehung::royat,
     "cordon de Royat",
     "royat",
     0,
     6,
     10,
     3,
     10,
     1,
     2,
     20,
     false,
     false,
     true,
     false,
     0,
     30,
     0,
     0,
     0,
     2,
     3,
     30},
    {erziehung::gobelet,
     "gobelet",
     "gobelet",
     0,
     0,
     0,
     3,
     6,
     2,
     2,
     12,
     false,
     false,
     false,
     false,
     80,
     0,
     3,
     5,
     120,
     2,
     3,
     30},
};

// Ties the name of a setting to the field it changes through a pointer to member, so setting,
// listing and comparing can share one table. min and max are both allowed values.
struct regelFeld {
    const char* name;
    int erziehungsRegel::*feld;
    int min, max;
    const char* text;
};

// A figure that has no row here cannot be set, and a difference in it would go unnoticed by
// geaendert and operator==. The order of the rows is the order in which werte, felder, schluessel
// and geaendert list them.
const regelFeld regelFelder[] = {
    {"baguettes", &erziehungsRegel::baguettenAnzahl, 0, 4,
     "baguettes gard\xC3\xA9"
     "es"},
    {"baguette-yeux-min", &erziehungsRegel::baguetteAugenMin, 4, 30, "yeux par baguette, au moins"},
    {"baguette-yeux-max", &erziehungsRegel::baguetteAugenMax, 4, 30, "yeux par baguette, au plus"},
    {"coursons-min", &erziehungsRegel::coursonsMin, 0, 30, "coursons, au moins"},
    {"coursons-max", &erziehungsRegel::coursonsMax, 0, 30, "coursons, au plus"},
    {"courson-yeux-min", &erziehungsRegel::coursonAugenMin, 1, 3, "yeux par courson, au moins"},
    {"courson-yeux-max", &erziehungsRegel::coursonAugenMax, 1, 3, "yeux par courson, au plus"},
    {"charge-max", &erziehungsRegel::chargeMax, 1, 200, "charge du cep, en yeux, au plus"},
    {"tete", &erziehungsRegel::kopfNaeheMax, 0, 1000,
     "distance \xC3\xA0 la t\xC3\xAAte du cep, en px, au plus (0 : sans limite)"},
    {"ecart-coursons", &erziehungsRegel::coursonAbstandMin, 0, 1000,
     "\xC3\xA9"
     "cart entre coursons du cordon, en px, au moins"},
    {"bras-min", &erziehungsRegel::armeMin, 0, 12, "bras du gobelet, au moins"},
    {"bras-max", &erziehungsRegel::armeMax, 0, 12, "bras du gobelet, au plus"},
    {"tronc-max", &erziehungsRegel::troncHoeheMax, 0, 1000,
     "hauteur du tronc, en px, au plus (0 : sans limite)"},
    {"rabat-yeux-min", &erziehungsRegel::rabattAugenMin, 1, 3,
     "1re ann\xC3\xA9"
     "e : yeux gard\xC3\xA9s, au moins"},
    {"rabat-yeux-max", &erziehungsRegel::rabattAugenMax, 1, 3,
     "1re ann\xC3\xA9"
     "e : yeux gard\xC3\xA9s, au plus"},
    {"sous-fil-max", &erziehungsRegel::troncAbstandMax, 1, 1000,
     "2e ann\xC3\xA9"
     "e : tronc arr\xC3\xAAt\xC3\xA9 sous le 1er fil, en px, au plus"},
};

// Pairs of a lower and an upper bound that must stay in order.
const std::pair<const char*, const char*> regelPaare[] = {
    {"baguette-yeux-min", "baguette-yeux-max"}, {"coursons-min", "coursons-max"},
    {"courson-yeux-min", "courson-yeux-max"},   {"bras-min", "bras-max"},
    {"rabat-yeux-min", "rabat-yeux-max"},
};

// Returns null for an unknown name. setzen tests this for the name it is given but not for those
// from regelPaare, so each name in those pairs must have a row in regelFelder.
const regelFeld* feldMitName(std::string_view name)
{
    for (const regelFeld& f : regelFelder)
        if (name == f.name)
            return &f;
    return nullptr;
}

} // namespace

const std::vector<erziehungsRegel>& erziehungsRegeln()
{
    return lehrbuch;
}

// An art without an entry gets the first system, so callers have a valid reference in any case.
const erziehungsRegel& regelFuer(erziehung art)
{
    for (const erziehungsRegel& r : erziehungsRegeln())
        if (r.art == art)
            return r;
    return erziehungsRegeln().front();
}

// The key must match exactly; unlike regelFuer this returns null when nothing does, so that setzen
// can refuse an unknown system.
const erziehungsRegel* regelMitKennung(std::string_view kennung)
{
    for (const erziehungsRegel& r : erziehungsRegeln())
        if (kennung == r.kennung)
            return &r;
    return nullptr;
}

// Starts as a copy of the standard figures, so changes stay in this table and lehrbuch remains the
// measure for geaendert.
regelTafel::regelTafel() : systeme(lehrbuch)
{
}

// The reference points into this table and must not outlive it. setzen assigns in place, so a
// reference already held shows the new figures afterwards.
const erziehungsRegel& regelTafel::fuer(erziehung art) const
{
    for (const erziehungsRegel& r : systeme)
        if (r.art == art)
            return r;
    return systeme.front();
}

// Takes a key such as "royat.coursons-max" and a whole number as text. Returns an empty string
// when the figure is set, otherwise the message why not, with the table left as it was.
std::string regelTafel::setzen(std::string_view schluessel, std::string_view wert)
{
    // The first dot parts system and figure. Without a dot both lookups are skipped, and the key
    // is reported as unknown.
    const std::size_t punkt = schluessel.find('.');
    const erziehungsRegel* system =
        punkt == std::string_view::npos ? nullptr : regelMitKennung(schluessel.substr(0, punkt));
    const regelFeld* f =
        punkt == std::string_view::npos ? nullptr : feldMitName(schluessel.substr(punkt + 1));
    if (!system || !f)
        return "r\xC3\xA8gle inconnue : " + std::string(schluessel);
    int zahl = 0;
    const auto [ende, fehler] = std::from_chars(wert.data(), wert.data() + wert.size(), zahl);
    // The whole text must be a number: "12x" stops short of the end, while an empty text or one
    // too large for an int sets the error code.
    if (fehler != std::errc() || ende != wert.data() + wert.size() || zahl < f->min ||
        zahl > f->max)
        return "valeur hors des limites pour " + std::string(schluessel) + " (" +
               std::to_string(f->min) + " \xC3\xA0 " + std::to_string(f->max) + ")";
    // The change is tried on a copy, so a refused value leaves no trace in the table.
    erziehungsRegel neu = fuer(system->art);
    neu.*(f->feld) = zahl;
    // Checks all pairs of the system, not just the one touched. Two bounds therefore have to be
    // moved in a workable order: the goblet starts with 0 and 0 buds per cane, so
    // baguette-yeux-max must be raised before baguette-yeux-min can be set to 4.
    for (const auto& [unten, oben] : regelPaare)
        if (neu.*(feldMitName(unten)->feld) > neu.*(feldMitName(oben)->feld))
            return std::string(schluessel) + " : " + unten + " doit rester au plus " + oben;
    for (erziehungsRegel& r : systeme)
        if (r.art == system->art)
            r = neu;
    return {};
}

std::vector<std::pair<std::string, int>> regelTafel::werte(erziehung art) const
{
    std::vector<std::pair<std::string, int>> liste;
    const erziehungsRegel& r = fuer(art);
    for (const regelFeld& f : regelFelder)
        liste.emplace_back(f.name, r.*(f.feld));
    return liste;
}

// Lists what differs from the standard, for instance "guyot-simple.charge-max 14". A figure set
// back to its standard value drops out of the list again.
std::vector<std::string> regelTafel::geaendert() const
{
    std::vector<std::string> zeilen;
    for (const erziehungsRegel& r : systeme) {
        const erziehungsRegel& standard = regelFuer(r.art);
        for (const regelFeld& f : regelFelder)
            if (r.*(f.feld) != standard.*(f.feld))
                zeilen.push_back(std::string(r.kennung) + "." + f.name + " " +
                                 std::to_string(r.*(f.feld)));
    }
    return zeilen;
}

bool regelTafel::operator==(const regelTafel& andere) const
{
    // Both tables are measured against the same standard in the same order, so equal lists of
    // changes mean equal figures in all the rows of regelFelder.
    return geaendert() == andere.geaendert();
}

std::vector<regelTafel::feld> regelTafel::felder()
{
    std::vector<feld> liste;
    for (const regelFeld& f : regelFelder)
        liste.push_back({f.name, f.text, f.min, f.max});
    return liste;
}

// Gives the names without the system and dot that setzen expects in front of them.
std::vector<std::string> regelTafel::schluessel()
{
    std::vector<std::string> liste;
    for (const regelFeld& f : regelFelder)
        liste.emplace_back(f.name);
    return liste;
}

bool pruefung::passt() const
{
    // True when there are no findings at all, as outside winter, so winter has to be looked at
    // first, as berichtZeilen does.
    return std::all_of(punkte.begin(), punkte.end(), [](const pruefPunkt& p) { return p.passt; });
}

// One verdict per piece: 0 when no finding names it, 1 when all that do are met, -1 otherwise.
// stuecke should be the size of the list that was judged.
std::vector<int> pruefung::stueckUrteil(std::size_t stuecke) const
{
    std::vector<int> urteil(stuecke, 0);
    // A piece departs when one finding about it departs.
    for (const pruefPunkt& p : punkte)
        for (int k : p.stuecke) {
            // An index outside the requested size is skipped rather than written past the end.
            if (k < 0 || static_cast<std::size_t>(k) >= stuecke)
                continue;
            int& u = urteil[static_cast<std::size_t>(k)];
            // Once at -1 a piece stays there: met, not met, met gives 1, -1, -1.
            u = !p.passt ? -1 : u == -1 ? -1 : 1;
        }
    return urteil;
}

// The years are divided as in schnittPruefen, and the two must change together. In year 3 a cordon
// is told to lay its arm, while the other systems are already at the production pruning.
std::string formJahrText(const schnittBild& bild, const erziehungsRegel& regel)
{
    if (!bild.winter)
        return {};
    if (bild.formJahr <= 1)
        return "1re ann\xC3\xA9"
               "e : rabattre le jeune cep";
    if (bild.formJahr == 2)
        return "2e ann\xC3\xA9"
               "e : former le tronc";
    if (regel.art == erziehung::royat && bild.formJahr == royatArmJahr)
        return "3e ann\xC3\xA9"
               "e : coucher le bras du cordon";
    return std::to_string(bild.formJahr) + "e ann\xC3\xA9"
                                           "e : taille de production";
}

// Picks the checks by formation year: cutting back in the first winter, the trunk in the second,
// the arm in a cordon's third, and the production pruning after that. Each stage returns early, so
// the rules for grown vines are not applied to a young one.
pruefung schnittPruefen(const schnittBild& bild, const erziehungsRegel& regel)
{
    pruefung p;
    p.winter = bild.winter;
    // Outside winter the result stays without findings, and its winter flag tells the reader that
    // nothing was judged.
    if (!bild.winter)
        return p;
    pruefer pr{bild, regel, p};
    // The first winter is excepted because ersterWinter has its own advice for an uncut stock.
    if (bild.ungeschnitten && bild.formJahr >= 2) {
        // Judging every cane of a vine nobody pruned tells nothing; one finding says it.
        pr.punkt(false,
                 "la vigne n'a pas \xC3\xA9t\xC3\xA9 taill\xC3\xA9"
                 "e : " +
                     anzahlText(static_cast<int>(bild.stuecke.size()), "sarment", "sarments") +
                     ", " + augenText(bild.charge) +
                     " ; taillez-la avant le d\xC3\xA9"
                     "bourrement (voir \xC2\xAB taille "
                     "propos\xC3\xA9"
                     "e \xC2\xBB)");
        return p;
    }
    if (bild.formJahr <= 1) {
        pr.ersterWinter();
        // In the first two winters the vine is still being formed, so only a complete lack of buds
        // is reported, not the upper limit.
        pr.charge(false);
        return p;
    }
    if (bild.formJahr == 2) {
        pr.zweiterWinter();
        pr.charge(false);
        return p;
    }
    const std::vector<int> baguetten = pr.von(holzArt::baguette);
    const std::vector<int> coursonListe = pr.von(holzArt::courson);
    // Canes come before spurs, so kopf reports on them in that order.
    std::vector<int> alle = baguetten;
    alle.insert(alle.end(), coursonListe.begin(), coursonListe.end());
    if (regel.art == erziehung::royat && bild.formJahr == royatArmJahr) {
        pr.cordonArm(baguetten, coursonListe);
        pr.charge(true);
        return p;
    }
    // The order of the calls is the order of the findings in the report: canes, spurs, their place
    // on the vine, then the load.
    pr.baguetten(baguetten);
    pr.coursons(coursonListe, baguetten);
    // Renewal from last year's spur is asked only of systems that want a spur below the cane; in
    // lehrbuch these are the two Guyots.
    if (regel.rappelUnterBaguette)
        pr.erneuerung(baguetten);
    pr.kopf(alle);
    if (regel.armAmDraht)
        pr.cordon(coursonListe);
    // Either figure is enough to call krone, which tests each of the two for 0 itself. Setting a
    // trunk limit for another system therefore brings in the arm spread test as well.
    if (regel.armeMin > 0 || regel.troncHoeheMax > 0)
        pr.krone(coursonListe);
    pr.charge(true);
    return p;
}

} // namespace taille
