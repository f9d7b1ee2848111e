/*
 * Works out a winter pruning for one training rule and writes it down as a list of cuts and bends.
 * vorschlagMachen clones the state and picks a plan by the vine's year and the rule; the planer
 * then carries out each step on the clone as it notes it, so later steps are planned on the vine
 * as already pruned. A plan chooses the wood to keep, clears the rest with aufraeumen, reads the
 * vine again with neuLesen, and only then shortens and bends what stayed. Steps name branches by
 * path and depend on the steps before them, so their order counts. vorschlagPlan and
 * vorschlagZeilen turn the finished list into a compact plan and into text.
 */
#include "bilan/vorschlag.h"

#include "app/bedienung.h"
#include "model/jahreslauf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

namespace taille {

namespace {

// A bend is searched on the grid a drag of the bend tool can reach at zoom 1: the curvature in
// steps of 1/200 and the damping in steps of 1/3.
constexpr int kruemmungSchritte = 400; // -2 to 2
// Index j stands for a damping of j / 3, so 90 means 30.
constexpr int daempfungSchritte = 180; // 0 to 60

// The paths of every branch of the tree, so that pieces read from the state can be named by path.
void pfadeSammeln(const zweig& z, std::vector<int>& pfad,
                  std::map<const zweig*, std::vector<int>>& aus)
{
    // A path is the list of bud slots taken from the stock down to a branch; the stock itself has
    // the empty path. The one vector is shared by the whole walk, so each slot pushed must be
    // popped before the next is tried.
    aus[&z] = pfad;
    for (int j = 0; j < z.augenFelder; ++j)
        if (z.triebe[static_cast<std::size_t>(j)]) {
            pfad.push_back(j);
            pfadeSammeln(*z.triebe[static_cast<std::size_t>(j)], pfad, aus);
            pfad.pop_back();
        }
}

// The node a cut must take so that n buds stay: the node of the next bud, as the help says
// ("to keep two eyes, click on the third").
int schnittKnotenFuer(const zweig& z, int n)
{
    // Several neighbouring nodes can leave the same number of buds; the last of them wins. If cuts
    // at nodes 3, 4 and 5 all leave two buds, the result is 5. It is -1 when no cut from node 1 up
    // leaves exactly n, and callers must check for that.
    int bester = -1;
    for (int k = 1; k < z.laenge; ++k)
        if (augenNachSchnitt(z, k) == n)
            bester = k;
    return bester;
}

// Holds the clone, the rule and the proposal by reference, so all three must outlive it. neuLesen
// has to run before any plan, as pfade and bild are empty until then. Pointers to branches are
// used across readings, but pointers to holzStueck lead into bild.stuecke and end with the next
// neuLesen; the plans therefore keep the ast, not the piece, when they read again.
struct planer {
    fensterZustand& kopie; // the proposal is made on it, step by step
    const erziehungsRegel& r;
    vorschlag& v;
    // Keyed by branches of the clone, never of the caller's vine; the paths are what carries over
    // to the real one.
    std::map<const zweig*, std::vector<int>> pfade;
    schnittBild bild;

    // The pieces as the learner sees them now: their labels stay those of the picture's marks,
    // however the pieces left are numbered once others are gone.
    std::map<const zweig*, std::string> titelAnfang;

    // Needed once before planning and again after cuts, before pieces are looked up or measured.
    // It replaces bild as a whole.
    void neuLesen()
    {
        pfade.clear();
        std::vector<int> pfad;
        pfadeSammeln(*kopie.rebe.stock, pfad, pfade);
        // The plan's cuts lay nothing out; the vine is read as it now lies.
        kopie.bildZeichnen();
        bild = schnittLesen(kopie);
        // Filled at the first reading only. If B1 is cut away and the old B2 would now be numbered
        // B1, the steps still call it B2, as the picture does.
        if (titelAnfang.empty())
            for (const holzStueck& s : bild.stuecke)
                titelAnfang[s.ast] = stueckTitel(s);
    }

    std::string titel(const holzStueck& s) const
    {
        const auto t = titelAnfang.find(s.ast);
        return t != titelAnfang.end() ? t->second : stueckTitel(s);
    }

    // The branch must have been there at the last neuLesen, or at() throws. Path and position are
    // noted before the cut, while the node still exists.
    void schneiden(const zweig* ast, int knoten, std::string grund, std::string stueck,
                   int augenDanach)
    {
        vorschlagSchritt s;
        s.was = vorschlagSchritt::art::schnitt;
        s.pfad = pfade.at(ast);
        s.knoten = knoten;
        s.ort = {ast->knotenX[static_cast<std::size_t>(std::clamp(knoten, 0, knotenFelder - 1))],
                 ast->knotenY[static_cast<std::size_t>(std::clamp(knoten, 0, knotenFelder - 1))]};
        s.grund = std::move(grund);
        s.stueck = std::move(stueck);
        s.augenDanach = augenDanach;
        v.schritte.push_back(s);
        // The plan needs the shape alone: no undo copy of a big vine for every cut.
        kopie.schneidenAm(*astAmPfad(kopie.rebe.stock.get(), s.pfad), knoten, false);
    }

    // A cut at node 1 leaves only the stub at the base, hence 0 buds afterwards.
    void entfernen(const holzStueck& s, const std::string& grund)
    {
        schneiden(s.ast, 1, "enlever : " + grund, titel(s), 0);
    }

    // Cut so that n buds stay; false when the piece cannot keep them.
    bool kuerzen(const holzStueck& s, int n, const std::string& grund)
    {
        // A shoot with fewer buds keeps them all; its tip still goes, so that it is pruned.
        n = std::min(n, s.augen);
        // Asked for 3 buds, an unpruned shoot with 2 is cut so that 2 stay, while one already
        // pruned to 2 is left alone and gives no step.
        if (s.augen == n && s.geschnitten)
            return true;
        const int knoten = schnittKnotenFuer(*s.ast, n);
        // No node leaves n buds, so nothing is cut; that is a success only if the piece already
        // has n.
        if (knoten < 1)
            return s.augen == n;
        schneiden(s.ast, knoten, "tailler \xC3\xA0 " + augenText(n) + " : " + grund, titel(s), n);
        return true;
    }

    // Every piece but the kept ones goes, and old wood that carries only pieces that go.
    void aufraeumen(const std::set<const zweig*>& behalten, const std::string& grund)
    {
        // Both sets start with the pieces themselves; halten then adds the older wood that carries
        // them.
        std::set<const zweig*> mitStueck, mitBehalten;
        for (const holzStueck& s : bild.stuecke) {
            if (!s.ast)
                continue;
            mitStueck.insert(s.ast);
            if (behalten.count(s.ast))
                mitBehalten.insert(s.ast);
        }
        // Which branches hold a piece, or a kept one, in their subtree.
        std::function<std::pair<bool, bool>(const zweig&)> halten =
            [&](const zweig& z) -> std::pair<bool, bool> {
            // Children are asked before the branch is entered, so one walk marks the whole way
            // from a piece down to the stock.
            bool stueck = mitStueck.count(&z) > 0, behalt = mitBehalten.count(&z) > 0;
            for (const auto& t : z.triebe)
                if (t) {
                    const auto [a, b] = halten(*t);
                    stueck = stueck || a;
                    behalt = behalt || b;
                }
            if (stueck)
                mitStueck.insert(&z);
            if (behalt)
                mitBehalten.insert(&z);
            return {stueck, behalt};
        };
        halten(*kopie.rebe.stock);
        // Collected first and cut afterwards, so that the walk does not run over branches while
        // they change. A branch taken into the list is not descended into, so no entry lies within
        // another: an old cane with three unwanted shoots gives one cut, not four.
        std::vector<std::pair<const zweig*, bool>> weg; // the branch, and whether it is a piece
        std::function<void(const zweig&)> gehen = [&](const zweig& z) {
            for (const auto& t : z.triebe) {
                // A branch this short has no node 1 to cut at.
                if (!t || t->laenge < 2)
                    continue;
                const bool stueck =
                    std::any_of(bild.stuecke.begin(), bild.stuecke.end(),
                                [&](const holzStueck& s) { return s.ast == t.get(); });
                // The walk stops at a kept piece, so whatever grows on it stays as well.
                if (behalten.count(t.get()))
                    continue;
                // Wood leading to a kept piece is walked through, not cut. The top branch of the
                // trunk is spared even when nothing on it is kept.
                if (t.get() == bild.stamm || mitBehalten.count(t.get())) {
                    gehen(*t);
                    continue;
                }
                // Old wood without any piece in its subtree is left standing and gives no step.
                if (mitStueck.count(t.get()))
                    weg.emplace_back(t.get(), stueck);
            }
        };
        gehen(*kopie.rebe.stock);
        for (const auto& eintrag : weg) {
            const zweig* ast = eintrag.first;
            const auto s = std::find_if(bild.stuecke.begin(), bild.stuecke.end(),
                                        [ast](const holzStueck& h) { return h.ast == ast; });
            // A piece is removed under its own title and the caller's reason; what is not a piece
            // can only be old wood here and gets a fixed text.
            if (s != bild.stuecke.end())
                entfernen(*s, grund);
            else
                schneiden(ast, 1,
                          "enlever le vieux bois : il a port\xC3\xA9 ses grappes et ne "
                          "d\xC3\xA9"
                          "bourrera plus",
                          "vieux bois", 0);
        }
    }

    // The cane laid along the first wire on the given side: the bend of the grid that brings its
    // nodes nearest the wire.
    void biegen(const zweig* ast, seite richtung, const std::string& stueck,
                const std::string& grund)
    {
        // Cuts made just before do not move the nodes, so the vine is laid out again before any
        // position is read.
        kopie.bildZeichnen();
        zweig& z = *astAmPfad(kopie.rebe.stock.get(), pfade.at(ast));
        const double dxJetzt =
            z.knotenX[static_cast<std::size_t>(std::clamp(z.laenge - 1, 0, knotenFelder - 1))] -
            z.knotenX[0];
        // Already along the first wire and on the right side: no step is noted. A side other than
        // links is treated as rechts throughout this method.
        if (lageLesen(z, kopie.draht).draht == 1 &&
            (richtung == seite::links ? dxJetzt < 0 : dxJetzt > 0))
            return;
        const double alteK = z.kruemmung, alteD = z.daempfung;
        kopie.rahmenVergessen();
        double besteWertung = 1e300;
        int besteK = 0, besteD = 0;
        // Heights grow downwards, so sorting from large to small puts the lowest wire, the first
        // one, at fil[0].
        std::array<double, 3> fil = kopie.draht;
        std::sort(fil.begin(), fil.end(), [](double a, double b) { return a > b; });
        // At least 1, because n divides the sum below and n - 1 is an index.
        const int n = std::clamp(z.laenge, 1, knotenFelder - 1);
        // Tries 401 curvatures with 181 dampings, 72581 bends in all. Only this branch is shaped
        // and laid for each, not the whole vine, which keeps the search affordable. An i of 150
        // gives step -50 and a curvature of -0.5.
        for (int i = 0; i <= kruemmungSchritte; ++i) {
            const int kStufe = i - kruemmungSchritte / 2;
            const double k = kStufe / 100.0;
            for (int j = 0; j <= daempfungSchritte; ++j) {
                z.kruemmung = k;
                z.daempfung = j / 3.0;
                z.formen();
                z.knotenLegen(z.basisRichtung, z.knotenX[0], z.knotenY[0]);
                const drahtBezug lage = lageLesen(z, kopie.draht);
                const double dx = z.knotenX[static_cast<std::size_t>(n - 1)] - z.knotenX[0];
                // A bend counts only if it lies along the first wire with its last node strictly
                // on the wanted side of the base; straight above or below it is refused.
                if (lage.draht != 1 || (richtung == seite::links ? dx >= 0 : dx <= 0))
                    continue;
                double summe = 0.0;
                for (int q = 0; q < n; ++q)
                    summe += std::abs(z.knotenY[static_cast<std::size_t>(q)] - fil[0]);
                // The flattest bend, and of those the gentlest.
                const double wertung = summe / n + std::abs(k) * 0.01;
                // The score is the mean height difference to the wire plus a hundredth of the
                // curvature. At a mean of 3, a curvature of -0.4 scores 3.004 and beats 1.2 with
                // 3.012. Equal scores keep the bend found first.
                if (wertung < besteWertung) {
                    besteWertung = wertung;
                    besteK = kStufe;
                    besteD = j;
                }
            }
        }
        // The search has overwritten the branch. Its old bend is put back, so that the vine is
        // unchanged if no bend fits and biegenAuf otherwise starts from the true state.
        z.kruemmung = alteK;
        z.daempfung = alteD;
        z.formen();
        kopie.bildZeichnen();
        // Still the starting value, so no bend of the grid passed. The caller gets a remark
        // instead of a step, and the cuts already noted remain.
        if (besteWertung == 1e300) {
            v.hinweis = stueck + " ne peut pas \xC3\xAAtre couch\xC3\xA9"
                                 "e le long du 1er fil : la "
                                 "t\xC3\xAAte du cep en est trop loin";
            return;
        }
        vorschlagSchritt s;
        s.was = vorschlagSchritt::art::biegung;
        s.pfad = pfade.at(ast);
        s.kruemmungStufe = besteK;
        s.daempfungStufe = besteD;
        s.ort = {z.knotenX[0], z.knotenY[0]};
        s.stueck = stueck;
        s.grund = grund;
        v.schritte.push_back(s);
        // The same divisors as in the search, so the clone gets exactly the bend that was scored
        // and noted.
        kopie.biegenAuf(z, besteK / 100.0, besteD / 3.0);
    }

    // Finds a kept branch again after neuLesen. Null means that it no longer reads as a piece, and
    // callers then skip it.
    const holzStueck* stueckVon(const zweig* ast) const
    {
        for (const holzStueck& s : bild.stuecke)
            if (s.ast == ast)
                return &s;
        return nullptr;
    }

    // The wood a plan may choose from, best first, as pointers into bild that end with the next
    // neuLesen. The stock is left out. With naheKopf, pieces further from the head than
    // kopfNaeheMax drop out too, unless the rule sets no such limit (0 or less).
    std::vector<const holzStueck*> kandidaten(bool naheKopf) const
    {
        std::vector<const holzStueck*> liste;
        // Wood on old canes only where nothing younger is left, as in a vine left unpruned.
        const bool jungDa =
            std::any_of(bild.stuecke.begin(), bild.stuecke.end(), [](const holzStueck& s) {
                return !s.stock && s.auf != traegerArt::altholz;
            });
        for (const holzStueck& s : bild.stuecke)
            if (!s.stock && (s.auf != traegerArt::altholz || !jungDa) &&
                (!naheKopf || r.kopfNaeheMax <= 0 || s.abstandKopf <= r.kopfNaeheMax))
                liste.push_back(&s);
        // The sorts are stable, so pieces of equal rank keep the order of the reading and the same
        // vine gives the same proposal.
        if (jungDa) {
            // The highest first, as the help chooses.
            std::stable_sort(
                liste.begin(), liste.end(),
                [](const holzStueck* a, const holzStueck* b) { return a->basisY < b->basisY; });
        } else {
            // A vine left unpruned: the wood nearest the head and the first wire, to bring it
            // back low.
            const double hoehe =
                r.ohneDraht() ? bild.kopfY : std::max(bild.kopfY, bild.erstesDraht);
            const auto abstand = [&](const holzStueck* s) {
                const double dx = s->basisX - bild.kopfX, dy = s->basisY - hoehe;
                // The squared distance orders the pieces just as the distance would, without a
                // root.
                return dx * dx + dy * dy;
            };
            std::stable_sort(
                liste.begin(), liste.end(),
                [&](const holzStueck* a, const holzStueck* b) { return abstand(a) < abstand(b); });
        }
        return liste;
    }

    void ersterWinter()
    {
        // A stock already pruned to a count within the rule's range gives no step. One pruned
        // below the minimum gives none either, since kuerzen cannot add buds.
        for (const holzStueck& s : bild.stuecke)
            if (s.stock &&
                (!s.geschnitten || s.augen > r.rabattAugenMax || s.augen < r.rabattAugenMin))
                kuerzen(s, r.rabattAugenMin,
                        "rabattre le jeune cep, ses pousses donneront le futur tronc");
    }

    void zweiterWinter()
    {
        const holzStueck* bester = nullptr;
        double besterQuer = 0.0, besterHoch = 0.0;
        for (const holzStueck& s : bild.stuecke) {
            if (!s.tronc)
                continue;
            // The most upright shoot makes the straightest trunk: the least slope across per
            // height risen, compared crosswise so that no library function decides it.
            const double quer = std::abs(s.spitzeX - s.basisX);
            const double hoch = s.basisY - s.spitzeY;
            // The slopes quer / hoch are compared without dividing. Against a best of 10 across
            // and 50 up, a shoot of 12 across and 80 up wins, as 12 * 50 = 600 is less than 10 *
            // 80 = 800. A shoot that does not rise never replaces another, and any rising one
            // replaces it.
            const bool steiler = !bester           ? true
                                 : hoch <= 0       ? false
                                 : besterHoch <= 0 ? true
                                                   : quer * besterHoch < besterQuer * hoch;
            if (steiler) {
                besterQuer = quer;
                besterHoch = hoch;
                bester = &s;
            }
        }
        std::set<const zweig*> behalten;
        // The branch is remembered because bester points into bild, which neuLesen replaces below.
        const zweig* ast = bester ? bester->ast : nullptr;
        if (ast)
            behalten.insert(ast);
        aufraeumen(behalten, "on ne garde qu'un sarment, le plus droit, pour le tronc");
        if (!ast)
            return;
        neuLesen();
        const holzStueck* t = stueckVon(ast);
        if (!t)
            return;
        const zweig& z = *t->ast;
        int knoten = -1;
        if (r.ohneDraht()) {
            // The first node higher than the allowed trunk. With the ground at 500 and a limit of
            // 100, that is the first node above height 400; cutting there leaves the trunk below
            // the limit.
            for (int k = 1; k < z.laenge && knoten < 0; ++k)
                if (bild.bodenY - z.knotenY[static_cast<std::size_t>(k)] > r.troncHoeheMax)
                    knoten = k;
        } else {
            // The first node at or above the wire, so that the node before it, the top of the
            // future trunk, lies below.
            for (int k = 1; k < z.laenge && knoten < 0; ++k)
                if (z.knotenY[static_cast<std::size_t>(k)] <= bild.erstesDraht)
                    knoten = k;
        }
        // The node under the cut may lie at most troncAbstandMax below the wire. With the wire at
        // 300 and a limit of 20, a node at 315 is near enough and one at 330 is not. The test for
        // knoten > 1 comes first and keeps -1 from being used as an index.
        const bool erreicht = knoten > 1 && bild.erstesDraht + r.troncAbstandMax >=
                                                z.knotenY[static_cast<std::size_t>(knoten - 1)];
        if (knoten > 1 && (r.ohneDraht() || erreicht)) {
            schneiden(t->ast, knoten,
                      r.ohneDraht() ? "couper \xC3\xA0 la hauteur du tronc d'un gobelet, il "
                                      "formera un tronc court"
                                    : "couper juste au-dessous du 1er fil, il formera le tronc",
                      titel(*t), augenNachSchnitt(z, knoten));
        } else if (knoten < 0 && !r.ohneDraht() && !t->geschnitten) {
            kuerzen(*t, r.rabattAugenMin,
                    "il n'atteint pas le 1er fil : rabattu, le tronc se formera l'an prochain");
        } else if (!t->geschnitten) {
            kuerzen(*t, r.rabattAugenMin, "rabattu, le tronc se formera l'an prochain");
        }
    }

    // Buds to leave on each cane: the middle of the rule's range, rounded up, or less if the
    // vine's total charge demands it. For 6 to 10 buds the middle is 8; with a charge of 20, two
    // spurs of 3 and two canes, (20 - 6) / 2 = 7 remains, so 7 is taken. The range wins over the
    // charge, so the result never falls below baguetteAugenMin.
    int baguetteAugen(int baguetten, int coursons) const
    {
        const int ziel = (r.baguetteAugenMin + r.baguetteAugenMax + 1) / 2;
        if (baguetten <= 0)
            return ziel;
        const int rest = (r.chargeMax - coursons * r.coursonAugenMax) / baguetten;
        return std::clamp(std::min(ziel, rest), r.baguetteAugenMin, r.baguetteAugenMax);
    }

    // A cane and its renewal spur: on last year's spur when there is one, else the two highest
    // shoots near the head.
    void guyot()
    {
        // A pair is a cane with its spur, so each needs two shoots; with fewer near the head, the
        // search widens to the whole vine.
        const int paare = r.zweiSeiten ? 2 : 1;
        std::vector<const holzStueck*> frei = kandidaten(true);
        if (static_cast<int>(frei.size()) < 2 * paare)
            frei = kandidaten(false);
        const int caneAugen = baguetteAugen(paare, paare);
        std::vector<std::pair<const holzStueck*, const holzStueck*>> gewaehlt;
        // Chosen wood leaves frei at once, so no shoot can serve twice, as cane and as spur or in
        // both pairs.
        const auto nehmen = [&](const holzStueck* s) {
            frei.erase(std::remove(frei.begin(), frei.end(), s), frei.end());
        };
        // Last year's spurs, the highest first.
        std::vector<const zweig*> zapfen;
        // Each spur enters once, at the place of its first shoot in frei, and so inherits that
        // list's order.
        for (const holzStueck* s : frei)
            if (s->auf == traegerArt::zapfen &&
                std::find(zapfen.begin(), zapfen.end(), s->traeger) == zapfen.end())
                zapfen.push_back(s->traeger);
        for (const zweig* z : zapfen) {
            if (static_cast<int>(gewaehlt.size()) == paare)
                break;
            std::vector<const holzStueck*> darauf;
            for (const holzStueck* s : frei)
                if (s->traeger == z)
                    darauf.push_back(s);
            const holzStueck* cane = nullptr;
            // The first shoot with enough buds for a cane is taken; a spur that carries none is
            // passed over and its shoots stay free for the search below.
            for (const holzStueck* s : darauf)
                if (s->augen >= r.baguetteAugenMin) {
                    cane = s;
                    break;
                }
            if (!cane)
                continue;
            nehmen(cane);
            const holzStueck* spur = nullptr;
            // The renewal spur must not stand higher than the cane. If there is none on this old
            // spur, the place stays empty and is filled further down.
            for (const holzStueck* s : darauf)
                if (s != cane && s->basisY >= cane->basisY && s->augen >= r.coursonAugenMin) {
                    spur = s;
                    break;
                }
            if (spur)
                nehmen(spur);
            gewaehlt.emplace_back(cane, spur);
        }
        // Fills the pairs that last year's spurs did not give. It ends early when no shoot has
        // enough buds left, so a double may get a single cane or none.
        while (static_cast<int>(gewaehlt.size()) < paare) {
            // A cane with a shoot below it for its renewal spur, where there is one.
            const auto mitZapfen = [&](const holzStueck* s) {
                return std::any_of(frei.begin(), frei.end(), [&](const holzStueck* h) {
                    return h != s && h->basisY >= s->basisY && h->augen >= r.coursonAugenMin;
                });
            };
            auto cane = std::find_if(frei.begin(), frei.end(), [&](const holzStueck* s) {
                return s->augen >= r.baguetteAugenMin && mitZapfen(s);
            });
            if (cane == frei.end())
                cane = std::find_if(frei.begin(), frei.end(), [&](const holzStueck* s) {
                    return s->augen >= r.baguetteAugenMin;
                });
            if (cane == frei.end())
                break;
            // The pointer is copied out first, as nehmen erases from frei and so ends the
            // iterator.
            const holzStueck* c = *cane;
            nehmen(c);
            gewaehlt.emplace_back(c, nullptr);
        }
        // In a double the cane standing further left goes to the left.
        std::vector<seite> seiten(gewaehlt.size(), seite::mitte);
        if (gewaehlt.size() == 2) {
            // Bases at the same place count the first cane as the left one, so the two never get
            // the same side.
            const bool ersteLinks = gewaehlt[0].first->basisX <= gewaehlt[1].first->basisX;
            seiten[0] = ersteLinks ? seite::links : seite::rechts;
            seiten[1] = ersteLinks ? seite::rechts : seite::links;
        } else if (gewaehlt.size() == 1) {
            const holzStueck& c = *gewaehlt[0].first;
            // A single cane keeps the side its tip already points to; one that stands straight
            // goes to the right.
            seiten[0] = c.spitzeX < c.basisX ? seite::links : seite::rechts;
        }
        // The spurs that are missing: the highest shoot below each cane, on its side if it can.
        for (std::size_t k = 0; k < gewaehlt.size(); ++k) {
            const holzStueck* cane = gewaehlt[k].first;
            const holzStueck*& spur = gewaehlt[k].second;
            if (spur)
                continue;
            const auto unter = [&, cane](const holzStueck* h) {
                return h->basisY >= cane->basisY && h->augen >= r.coursonAugenMin;
            };
            auto s = std::find_if(frei.begin(), frei.end(), [&](const holzStueck* h) {
                return unter(h) &&
                       (!r.zweiSeiten || h->stelle == seite::mitte || h->stelle == seiten[k]);
            });
            if (s == frei.end())
                s = std::find_if(frei.begin(), frei.end(), unter);
            if (s != frei.end()) {
                spur = *s;
                nehmen(spur);
            }
        }
        std::set<const zweig*> behalten;
        for (const auto& [cane, spur] : gewaehlt) {
            behalten.insert(cane->ast);
            if (spur)
                behalten.insert(spur->ast);
        }
        // Pairs of branches in place of pairs of pieces, since the pieces do not survive the
        // neuLesen after the clearing.
        std::vector<std::pair<const zweig*, const zweig*>> aeste;
        for (const auto& [cane, spur] : gewaehlt)
            aeste.emplace_back(cane->ast, spur ? spur->ast : nullptr);
        aufraeumen(behalten, "un " + std::string(r.name) + " ne garde " +
                                 (paare == 2 ? "que deux baguettes et leurs coursons"
                                             : "qu'une baguette et son courson"));
        neuLesen();
        // All spurs come before the canes in the list of steps. bild is not read again in between,
        // so each piece found here still shows its state after the clearing.
        for (std::size_t k = 0; k < aeste.size(); ++k) {
            const holzStueck* spur = aeste[k].second ? stueckVon(aeste[k].second) : nullptr;
            if (spur)
                kuerzen(*spur, r.coursonAugenMax,
                        "le courson de rappel, au-dessous de la baguette, donnera le bois de "
                        "l'an prochain");
        }
        for (std::size_t k = 0; k < aeste.size(); ++k) {
            const holzStueck* cane = stueckVon(aeste[k].first);
            if (!cane)
                continue;
            const std::string name = titel(*cane);
            // Shortened before it is bent, so that the bend is searched on the cane as it will
            // stay.
            kuerzen(*cane, caneAugen, "la baguette, ses yeux porteront les grappes");
            biegen(aeste[k].first, seiten[k], name,
                   "plier (arcure) et attacher sur le fil porteur, le 1er fil");
        }
    }

    void royatArm()
    {
        const std::vector<const holzStueck*> frei = kandidaten(false);
        // The first candidate long enough for a cane becomes the arm.
        const auto cane = std::find_if(frei.begin(), frei.end(), [&](const holzStueck* s) {
            return s->augen >= r.baguetteAugenMin;
        });
        std::set<const zweig*> behalten;
        if (cane != frei.end())
            behalten.insert((*cane)->ast);
        aufraeumen(behalten, "la 3e ann\xC3\xA9"
                             "e d'un cordon ne garde que le futur bras");
        if (cane == frei.end())
            return;
        const zweig* ast = (*cane)->ast;
        // Taken now because the piece is gone after neuLesen; a cane standing straight is laid to
        // the right.
        const seite richtung = (*cane)->spitzeX < (*cane)->basisX ? seite::links : seite::rechts;
        neuLesen();
        const holzStueck* c = stueckVon(ast);
        if (!c)
            return;
        const std::string name = titel(*c);
        // One cane and no spur, so the whole charge is open to it, within the rule's range.
        kuerzen(*c, baguetteAugen(1, 0), "le futur bras du cordon");
        biegen(ast, richtung, name, "coucher le long du 1er fil : il formera le bras du cordon");
    }

    void royatCoursons()
    {
        // On the arm along the wire, pointing up, spaced along it from its base.
        std::vector<const holzStueck*> auf;
        for (const holzStueck& s : bild.stuecke) {
            // Whether it stands on top of the arm shows in the part a spur keeps.
            const zweig& a = *s.ast;
            // The node just below the cut that would leave the longest spur: for a cut at node 6
            // it is node 5. If it lies higher than the base, the spur will point up, even when the
            // uncut shoot droops further out.
            const int kopfKnoten = std::clamp(schnittKnotenFuer(a, r.coursonAugenMax) - 1, 0,
                                              std::clamp(a.laenge - 1, 0, knotenFelder - 1));
            const bool oben = a.knotenY[static_cast<std::size_t>(kopfKnoten)] < a.knotenY[0];
            if (s.stock || !s.arm || !oben || s.augen < r.coursonAugenMin)
                continue;
            // Only shoots whose arm lies along the first wire are taken in this pass.
            if (lageLesen(*s.arm, kopie.draht).draht == 1)
                auf.push_back(&s);
        }
        // No arm along the wire yet: the spurs stand on the best wood there is, never none.
        if (auf.empty())
            for (const holzStueck* s : kandidaten(false))
                if (s->augen >= r.coursonAugenMin)
                    auf.push_back(s);
        // Nearest the head first, measured across only, so the choice below runs outwards along
        // the arm.
        std::stable_sort(auf.begin(), auf.end(), [&](const holzStueck* a, const holzStueck* b) {
            return std::abs(a->basisX - bild.kopfX) < std::abs(b->basisX - bild.kopfX);
        });
        std::vector<const holzStueck*> gewaehlt;
        for (const holzStueck* s : auf) {
            if (static_cast<int>(gewaehlt.size()) >= r.coursonsMax)
                break;
            // Far enough from every spur chosen so far, in a straight line. With a minimum of 40
            // and bases at 10, 30, 55 and 95 on one height, 30 is dropped and 10, 55 and 95 stay.
            // As the first one is taken unchecked, the wood nearest the head sets the spacing for
            // the rest.
            const bool weit =
                std::all_of(gewaehlt.begin(), gewaehlt.end(), [&](const holzStueck* g) {
                    const double dx = g->basisX - s->basisX, dy = g->basisY - s->basisY;
                    return std::sqrt(dx * dx + dy * dy) >= r.coursonAbstandMin;
                });
            if (weit)
                gewaehlt.push_back(s);
        }
        coursonsBehalten(gewaehlt, "les coursons du dessus du bras, espac\xC3\xA9s le long du fil");
    }

    // The common end of the cordon and gobelet plans: clears all but the chosen spurs, reads
    // again, then shortens each in the order of choice. The pointers in gewaehlt are used only
    // before neuLesen.
    void coursonsBehalten(const std::vector<const holzStueck*>& gewaehlt, const std::string& grund)
    {
        std::set<const zweig*> behalten;
        std::vector<const zweig*> aeste;
        for (const holzStueck* s : gewaehlt) {
            behalten.insert(s->ast);
            aeste.push_back(s->ast);
        }
        aufraeumen(behalten, "un " + std::string(r.name) + " ne garde que ses coursons");
        neuLesen();
        for (const zweig* ast : aeste)
            if (const holzStueck* s = stueckVon(ast))
                kuerzen(*s, r.coursonAugenMax, grund);
    }

    void gobelet()
    {
        const double hoehe = bild.bodenY - bild.kopfY;
        // Only a remark; the spurs are still planned on the trunk as it is.
        if (r.troncHoeheMax > 0 && hoehe > r.troncHoeheMax)
            v.hinweis = "le tronc, haut de " + std::to_string(std::lround(hoehe)) +
                        " px, ne peut plus \xC3\xAAtre abaiss\xC3\xA9 : dans le programme le vieux "
                        "bois ne repart pas, un gobelet se forme d\xC3\xA8s la 2e ann\xC3\xA9"
                        "e";
        // One spur on each arm, the highest; the arms spread around the trunk where they can.
        std::vector<const holzStueck*> frei = kandidaten(true);
        if (frei.empty())
            frei = kandidaten(false);
        std::vector<const holzStueck*> proArm;
        std::set<const zweig*> arme;
        for (const holzStueck* s : frei)
            if (s->augen >= r.coursonAugenMin && arme.insert(s->arm).second)
                proArm.push_back(s);
        const auto seiteVonArm = [&](const holzStueck* s) {
            const zweig& a = *s->arm;
            // An arm that is itself the piece is judged at node 3 at most and not at its far tip;
            // any other arm is judged at its tip. Up to 4 units to either side count as the
            // middle.
            const int spitze = std::clamp(std::min(a.laenge - 1, &a == s->ast ? 3 : a.laenge - 1),
                                          0, knotenFelder - 1);
            const double dx = a.knotenX[static_cast<std::size_t>(spitze)] - a.knotenX[0];
            return dx < -4.0 ? seite::links : dx > 4.0 ? seite::rechts : seite::mitte;
        };
        // One arm more than the minimum, where the maximum allows it: 3 to 5 arms give 4, 3 to 3
        // give 3. The inner max keeps the upper bound from falling below the lower, which
        // std::clamp requires.
        const int ziel = std::clamp(r.armeMin + 1, r.armeMin, std::max(r.armeMax, r.armeMin));
        std::vector<const holzStueck*> gewaehlt;
        // First one on each side, then the highest of the rest.
        for (const seite s : {seite::links, seite::rechts}) {
            const auto g = std::find_if(proArm.begin(), proArm.end(),
                                        [&](const holzStueck* h) { return seiteVonArm(h) == s; });
            if (g != proArm.end())
                gewaehlt.push_back(*g);
        }
        // Arms in the middle can enter only here. coursonsMax limits the count as well, and arms
        // already chosen for a side are skipped.
        for (const holzStueck* s : proArm)
            if (static_cast<int>(gewaehlt.size()) < std::min(ziel, r.coursonsMax) &&
                std::find(gewaehlt.begin(), gewaehlt.end(), s) == gewaehlt.end())
                gewaehlt.push_back(s);
        coursonsBehalten(gewaehlt, "un courson par bras du gobelet");
    }
};

} // namespace

vorschlag vorschlagMachen(const fensterZustand& z, const erziehungsRegel& regel)
{
    vorschlag v;
    // Outside the pruning months or without a stock the proposal has no steps, only the remark.
    if (!schnittZeit(z.rebe.monat) || !z.rebe.stock) {
        v.hinweis = std::string("la taille se propose en hiver, de ") + monatsNameUtf8(1) +
                    " \xC3\xA0 " + monatsNameUtf8(austriebMonat) +
                    ", avant le d\xC3\xA9"
                    "bourrement";
        return v;
    }
    const std::unique_ptr<fensterZustand> kopie = z.klonen();
    // The clone gets no canvas of its own; its bildZeichnen calls are made for the node positions
    // the planning reads.
    kopie->setzeLeinwand(nullptr);
    kopie->bildZeichnen();
    // The planer writes straight into v, so the steps and the remark are there when a plan
    // returns.
    planer p{*kopie, regel, v, {}, {}, {}};
    p.neuLesen();
    // The first two winters form the stock in the same way under each rule; the rule's own plan
    // starts with the third. Anything that is neither royat nor gobelet is planned as a guyot.
    if (p.bild.formJahr <= 1)
        p.ersterWinter();
    else if (p.bild.formJahr == 2)
        p.zweiterWinter();
    else if (regel.art == erziehung::royat && p.bild.formJahr == 3)
        p.royatArm();
    else if (regel.art == erziehung::royat)
        p.royatCoursons();
    else if (regel.art == erziehung::gobelet)
        p.gobelet();
    else
        p.guyot();
    // A plan that found nothing to do says so, but a remark already set, such as a bend that
    // cannot be made, is not overwritten.
    if (v.schritte.empty() && v.hinweis.empty())
        v.hinweis = "la taille convient d\xC3\xA9j\xC3\xA0 : rien \xC3\xA0 couper";
    return v;
}

std::string vorschlagPlan(const vorschlag& v)
{
    // Steps are joined by blanks in the order they must be carried out. A cut at node 3 on the
    // path 2, 0 becomes "c:s.2.0:3"; a bend on the path 1 with steps -50 and 90 becomes
    // "b:s.1:-50:90". The stock has no slots in its path, so a cut on it reads "c:s:3". No steps
    // give an empty text.
    std::string plan;
    for (const vorschlagSchritt& s : v.schritte) {
        if (!plan.empty())
            plan += ' ';
        plan += s.was == vorschlagSchritt::art::schnitt ? "c:s" : "b:s";
        // Appended piece by piece: GCC 12 at -O3 warns of an overlap in "." + std::to_string(j).
        for (int j : s.pfad) {
            plan += '.';
            plan += std::to_string(j);
        }
        plan += ':';
        if (s.was == vorschlagSchritt::art::schnitt) {
            plan += std::to_string(s.knoten);
        } else {
            plan += std::to_string(s.kruemmungStufe);
            plan += ':';
            plan += std::to_string(s.daempfungStufe);
        }
    }
    return plan;
}

// One numbered line for each step, counted from 1, with the remark last and without a number.
std::string vorschlagZeilen(const vorschlag& v)
{
    std::string t;
    int nummer = 0;
    for (const vorschlagSchritt& s : v.schritte) {
        char ort[64];
        std::snprintf(ort, sizeof ort, "(%.0f, %.0f)", s.ort.x, s.ort.y);
        t += std::to_string(++nummer);
        if (s.was == vorschlagSchritt::art::schnitt)
            t += " coupe " + s.stueck + " au n\xC5\x93ud " + std::to_string(s.knoten) + " " + ort;
        else {
            char biegung[96];
            // Turns the grid steps back into values with the divisors of the search: -50 and 90
            // are shown as -0.50 and 30.00.
            std::snprintf(biegung, sizeof biegung, " (courbure %.2f, amortissement %.2f)",
                          s.kruemmungStufe / 100.0, s.daempfungStufe / 3.0);
            t += " courbe " + s.stueck + " depuis " + ort + biegung;
        }
        t += " : " + s.grund + "\n";
    }
    if (!v.hinweis.empty())
        t += "remarque : " + v.hinweis + "\n";
    return t;
}

} // namespace taille
