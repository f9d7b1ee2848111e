/*
 * Works on the window state from outside: it fingerprints the vine, names its year and month,
 * previews a cut, fits the view and carries out pruning plans. The preview and the view fitting
 * both visit shoots through gezeichneteTriebe, so they cover the same wood. Node positions are
 * read as they are stored in the branches, so they are as recent as the last layout. A plan is
 * first parsed into steps, then checked against the vine, then performed through the state's own
 * cut and bend methods.
 */
#include "app/bedienung.h"
#include "model/jahreslauf.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/legen.h"

namespace taille {

namespace {

// FNV-1a over the values as they lie in memory: equal vines give equal numbers on every run.
class mischer {
public:
    template <typename T> void operator()(const T& wert)
    {
        // A double goes in by its bit pattern, so 0.0 and -0.0 count as different. Other types are
        // widened to 64 bits first, so the width of a field has no influence on the number.
        if constexpr (std::is_same_v<T, double>)
            bytes(__builtin_bit_cast(std::uint64_t, wert));
        else
            bytes(static_cast<std::uint64_t>(wert));
    }
    std::uint64_t wert() const { return h; }

private:
    void bytes(std::uint64_t v)
    {
        // Shifting takes the lowest byte first whatever the byte order of the machine.
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 1099511628211u;
        }
    }
    std::uint64_t h = 14695981039346656037u;
};

// Every field that the vine file keeps, in the order of its record; basisRichtung is left
// out: the next picture derives it again from the rest.
void zweigMischen(mischer& m, const zweig& z)
{
    m(z.geschnitten);
    m(z.stamm);
    m(z.lebendig);
    m(z.daempfung);
    m(z.kraft);
    m(z.winkel);
    m(z.gliedLaenge);
    m(z.kruemmung);
    m(z.dicke);
    m(z.laenge);
    m(z.laengeVorSchnitt);
    m(z.augen);
    m(z.generation);
    m(z.alter);
    m(z.farbe);
    // Whether a slot holds a shoot is mixed in for every slot before the shoots themselves follow.
    // Without it, the same shoot on bud 1 or on bud 2 could give the same sequence of values.
    for (int i = 0; i < augenFelderMax; ++i) {
        m(z.augenSeite[i]);
        m(z.augenKnoten[i]);
        m(z.triebe[i] != nullptr);
    }
    for (const auto& trieb : z.triebe)
        if (trieb)
            zweigMischen(m, *trieb);
}

// The shoots that the picture walk reaches.
template <typename F> void gezeichneteTriebe(const zweig& z, F&& f)
{
    triebeAmAst(z, [&](int i, int) {
        if (z.triebe[i])
            f(i, *z.triebe[i]);
    });
}

// The lines of the picture from node von to the tip: node j to j + 1 for j < n - 1.
std::vector<punkt> astLinie(const fensterZustand& zustand, const zweig& z, int von)
{
    const int n = std::min(z.laenge, knotenFelder - 1);
    std::vector<punkt> linie;
    // A cut at node 0 asks for the line from node -1, which starts at node 0 instead.
    for (int j = std::max(von, 0); j < n; ++j)
        linie.push_back({zustand.bildschirmX(z.knotenX[j]), zustand.bildschirmY(z.knotenY[j])});
    return linie;
}

void ganzerZweig(const fensterZustand& zustand, const zweig& z, schnittVorschau& v)
{
    // A single point makes no line, but the shoots of such a branch are still visited.
    if (std::vector<punkt> linie = astLinie(zustand, z, 0); linie.size() >= 2)
        v.linien.push_back(std::move(linie));
    gezeichneteTriebe(z, [&](int, const zweig& trieb) { ganzerZweig(zustand, trieb, v); });
}

// A bounding box in vine coordinates, y growing downwards. It starts inside out, so the first
// finite point sets all four sides.
struct rahmen {
    double links = std::numeric_limits<double>::infinity();
    double oben = std::numeric_limits<double>::infinity();
    double rechts = -std::numeric_limits<double>::infinity();
    double unten = -std::numeric_limits<double>::infinity();

    void dazu(double x, double y)
    {
        // A point with one unusable coordinate is dropped whole; an infinite one would stretch the
        // box without end.
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        links = std::min(links, x);
        rechts = std::max(rechts, x);
        oben = std::min(oben, y);
        unten = std::max(unten, y);
    }
};

void zweigRahmen(const zweig& z, rahmen& r)
{
    const int n = std::min(z.laenge, knotenFelder - 1);
    for (int j = 0; j < n; ++j)
        r.dazu(z.knotenX[j], z.knotenY[j]);
    gezeichneteTriebe(z, [&](int, const zweig& trieb) { zweigRahmen(trieb, r); });
}

} // namespace

std::uint64_t rebenStand(const fensterZustand& z)
{
    mischer m;
    m(z.rebe.monat);
    for (double hoehe : z.draht)
        m(hoehe);
    // The presence of the stock is mixed in as well, so a state without one differs from a state
    // with one from here on.
    m(z.rebe.stock != nullptr);
    if (z.rebe.stock)
        zweigMischen(m, *z.rebe.stock);
    return m.wert();
}

int rebenJahr(const fensterZustand& z)
{
    if (!z.rebe.stock || z.rebe.stock->alter < 0)
        return 1;
    // Ages 0 to 11 give year 1, age 12 gives year 2.
    return z.rebe.stock->alter / 12 + 1;
}

int kalenderMonat(int monat)
{
    if (monat < 1 || monat > 12)
        return 0;
    return monat == 1 ? 12 : monat - 1;
}

const char* monatsNameUtf8(int monat)
{
    static const char* const namen[] = {
        "janvier", "f\303\251vrier", "mars",      "avril",   "mai",      "juin",
        "juillet", "ao\303\273t",    "septembre", "octobre", "novembre", "d\303\251cembre"};
    const int kalender = kalenderMonat(monat);
    return kalender ? namen[kalender - 1] : "";
}

long long zweigZahl(const fensterZustand& z)
{
    return z.rebe.stock ? z.rebe.stock->zweigAnzahl() : 0;
}

schnittVorschau schnittVorschauBerechnen(fensterZustand& z, int x, int y)
{
    schnittVorschau v;
    // The search below writes its result into z.rebe.treffer, which is why z is not const here.
    // Without a stock or an earlier hit, the preview stays empty.
    if (!z.rebe.stock || !z.rebe.treffer)
        return v;
    // The search of the press itself, with its radius; its hit is put back at once, so that
    // what the hover and the next press do stays exactly as before.
    zweig* vorherTreffer = z.rebe.treffer;
    const int vorherKnoten = z.rebe.trefferKnoten;
    const punkt welt = z.weltPunkt(x, y);
    z.angeklickt(*z.rebe.stock, welt.x, welt.y, 10000);
    const zweig* ziel = z.rebe.treffer;
    const int k = z.rebe.trefferKnoten;
    z.rebe.treffer = vorherTreffer;
    z.rebe.trefferKnoten = vorherKnoten;
    if (k < 0 || k >= ziel->laenge)
        return v;

    // Set only once the node is known to lie on the branch; callers must look at vorhanden before
    // they use the other fields.
    v.vorhanden = true;
    v.knoten = {z.bildschirmX(ziel->knotenX[k]), z.bildschirmY(ziel->knotenY[k])};
    // Wood of this year and last: older wood breaks no bud again.
    if (ziel->alter <= 20)
        v.augen = augenNachSchnitt(*ziel, k);
    // The cut keeps the nodes below k, so the line into node k goes as well.
    if (std::vector<punkt> linie = astLinie(z, *ziel, k - 1); linie.size() >= 2)
        v.linien.push_back(std::move(linie));
    // Counts the buds below the cut by walking nodes and buds together, which relies on
    // augenKnoten rising strictly. With buds at nodes 2, 5 and 9 and k = 6 it ends at 2, so the
    // shoots from bud index 2 on are shown as going. A bud at node k itself goes too.
    int bleibend = 0;
    for (int i = 0; i < k && bleibend < ziel->augenFelder; ++i)
        if (i == ziel->augenKnoten[bleibend])
            ++bleibend;
    gezeichneteTriebe(*ziel, [&](int i, const zweig& trieb) {
        if (i >= bleibend)
            ganzerZweig(z, trieb, v);
    });
    return v;
}

int augenNachSchnitt(const zweig& z, int knoten)
{
    // A node outside the branch means no cut: the buds within the present length are counted, and
    // knoten is set to z.laenge as a mark that a real cut node, being smaller, can never equal.
    int bleibend = 0;
    if (knoten < 0 || knoten >= z.laenge) {
        for (int j = 0; j < std::min(z.augen, z.augenFelder) && z.augenKnoten[j] < z.laenge; ++j)
            ++bleibend;
        knoten = z.laenge;
    } else {
        for (int i = 0; i < knoten && bleibend < z.augenFelder; ++i)
            if (i == z.augenKnoten[bleibend])
                ++bleibend;
    }
    const int augen = knoten == z.laenge ? z.augen : bleibend;
    int anzahl = 0;
    // On the stock only the last stockObereAugen places below augen count. A bud that already has
    // a shoot is not counted but still takes up its place among them.
    for (int j = 0; j < bleibend && j < z.augenFelder; ++j)
        if (!z.triebe[j] && (!z.stamm || j >= augen - stockObereAugen))
            ++anzahl;
    return anzahl;
}

namespace {

// Leaves and clusters reach past the nodes that carry them.
constexpr double blattRand = 30.0;

rahmen rebenRahmen(const fensterZustand& z)
{
    // The foot of the vine goes in first, so the box is finite even without a stock.
    rahmen r;
    r.dazu(stockLage.x, stockLage.y);
    if (z.rebe.stock)
        zweigRahmen(*z.rebe.stock, r);
    return r;
}

bool einpassbar(const ansicht& a)
{
    // The smallest accepted box, 41 by 21 pixels, still leaves 13 by 13 after the margins that
    // eingepasst takes off, so the scale comes out positive.
    return a.paintBreite > 40 && a.paintHoehe > 20;
}

// The view a shown in, fitted to the vine and the wires as ansichtEinpassen fits it.
ansicht eingepasst(const fensterZustand& z, ansicht a)
{
    const int breite = a.paintBreite;
    const int hoehe = a.paintHoehe;
    rahmen r = rebenRahmen(z);
    for (double d : z.draht)
        r.dazu(stockLage.x, d);
    // The margin on both sides makes this at least 60, so the divisions below never meet a zero,
    // even for a bare stock position.
    const double weltBreite = r.rechts - r.links + 2 * blattRand;
    const double weltHoehe = r.unten - r.oben + 2 * blattRand;
    // The wire handles take the strip at the left.
    constexpr int griffStreifen = 24;
    const double frei = breite - griffStreifen - 4;
    // The tighter direction decides. A free area of 600 by 400 pixels for a world of 300 by 400
    // gives min(2, 1) = 1.
    const double massstab =
        std::clamp(std::min(frei / weltBreite, (hoehe - 8) / weltHoehe), 0.02, 8.0);
    a.massstab = massstab;
    a.mitteX = breite / 2.0;
    a.mitteY = hoehe / 2.0;
    const double zielX = griffStreifen + frei / 2.0;
    const double zielY = hoehe / 2.0;
    // Solves mitte + (welt + versatz) * massstab = ziel for the middle of the box. At width 628,
    // mitteX is 314 and zielX is 324; with scale 2 and the middle of the box at 100 the offset is
    // 5 - 100 = -95.
    a.versatzX = (zielX - a.mitteX) / massstab - (r.links + r.rechts) / 2.0;
    a.versatzY = (zielY - a.mitteY) / massstab - (r.oben + r.unten) / 2.0;
    return a;
}

} // namespace

ansicht umfassendeAnsicht(const fensterZustand& z, const ansicht& a)
{
    const rahmen r = rebenRahmen(z);
    // Only the vine with its leaf margin is tested here, not the wires; these count once a new fit
    // is made.
    const bool ganz = a.bildschirmX(r.links - blattRand) >= 0 &&
                      a.bildschirmX(r.rechts + blattRand) < a.paintBreite &&
                      a.bildschirmY(r.oben - blattRand) >= 0 &&
                      a.bildschirmY(r.unten + blattRand) < a.paintHoehe;
    return ganz || !einpassbar(a) ? a : eingepasst(z, a);
}

void ansichtUmfassen(fensterZustand& z)
{
    z.ansicht = umfassendeAnsicht(z, z.ansicht);
    z.bildZeichnen();
}

void ansichtEinpassen(fensterZustand& z)
{
    // A box too small to fit into leaves the view alone and draws nothing, whereas ansichtUmfassen
    // draws in either case.
    if (!einpassbar(z.ansicht))
        return;
    z.ansicht = eingepasst(z, z.ansicht);
    z.bildZeichnen();
}

namespace {

// One step of a plan. An empty pfad means the stock itself; a is the cut node or the curvature in
// hundredths, b the damping in thirds and used by bends only.
struct planSchritt {
    bool biegen = false;
    std::vector<int> pfad;
    int a = 0, b = 0;
};

bool zahlLesen(std::string_view text, int& wert)
{
    // The length limit keeps the sum far inside long long, so the range check at the end sees the
    // true value. On failure wert is left as it was.
    if (text.empty() || text.size() > 11)
        return false;
    long long v = 0;
    std::size_t k = text[0] == '-' ? 1 : 0;
    if (k == text.size())
        return false;
    for (; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9')
            return false;
        v = v * 10 + (text[k] - '0');
    }
    v = text[0] == '-' ? -v : v;
    if (v < -1000000 || v > 1000000)
        return false;
    wert = static_cast<int>(v);
    return true;
}

// Empty pieces are kept, so "s..3" yields an empty bud number, which zahlLesen then refuses. The
// pieces point into text and must not outlive it.
std::vector<std::string_view> teilen(std::string_view text, char zeichen)
{
    std::vector<std::string_view> teile;
    std::size_t anfang = 0;
    for (;;) {
        const std::size_t ende = text.find(zeichen, anfang);
        teile.push_back(text.substr(anfang, ende == std::string_view::npos ? ende : ende - anfang));
        if (ende == std::string_view::npos)
            return teile;
        anfang = ende + 1;
    }
}

// Checks the form only: whether a node or branch exists is left to the vine. Blanks alone make a
// valid plan without steps. After a failure schritte may already hold earlier steps, so it counts
// only when the result is true.
bool planLesen(const std::string& plan, std::vector<planSchritt>& schritte)
{
    for (std::string_view wort : teilen(plan, ' ')) {
        if (wort.empty())
            continue;
        const std::vector<std::string_view> t = teilen(wort, ':');
        planSchritt s;
        if (t.size() == 3 && t[0] == "c")
            s.biegen = false;
        else if (t.size() == 4 && t[0] == "b")
            s.biegen = true;
        else
            return false;
        const std::vector<std::string_view> pfad = teilen(t[1], '.');
        if (pfad.empty() || pfad[0] != "s")
            return false;
        // "s.3.0" becomes the path {3, 0}: from the stock to the shoot of bud 3, and from there to
        // the shoot of its bud 0.
        for (std::size_t k = 1; k < pfad.size(); ++k) {
            int j = 0;
            if (!zahlLesen(pfad[k], j) || j < 0 || j >= augenFelderMax)
                return false;
            s.pfad.push_back(j);
        }
        if (!zahlLesen(t[2], s.a) || (s.biegen && !zahlLesen(t[3], s.b)))
            return false;
        schritte.push_back(std::move(s));
    }
    return true;
}

} // namespace

zweig* astAmPfad(zweig* z, const std::vector<int>& pfad)
{
    // An empty path gives z back, null included; the pointer belongs to the tree and is good only
    // until a cut removes that branch.
    for (int j : pfad) {
        if (!z || j < 0 || j >= z->augenFelder || !z->triebe[static_cast<std::size_t>(j)])
            return nullptr;
        z = z->triebe[static_cast<std::size_t>(j)].get();
    }
    return z;
}

std::string planPruefen(const std::string& plan)
{
    std::vector<planSchritt> schritte;
    return planLesen(plan, schritte) ? std::string() : "not a pruning plan: " + plan;
}

std::string planAnwenden(fensterZustand& z, const std::string& plan)
{
    std::vector<planSchritt> schritte;
    if (!planLesen(plan, schritte))
        return "la taille propos\xC3\xA9"
               "e est illisible";
    // Every branch of the plan must be there before anything is cut: a cut may take away wood
    // that a later step names, so each is looked up again when its turn comes.
    for (const planSchritt& s : schritte)
        if (!astAmPfad(z.rebe.stock.get(), s.pfad))
            return "la taille propos\xC3\xA9"
                   "e ne correspond pas \xC3\xA0 cette vigne";
    for (const planSchritt& s : schritte) {
        zweig* ast = astAmPfad(z.rebe.stock.get(), s.pfad);
        if (!ast)
            return "la taille propos\xC3\xA9"
                   "e ne correspond plus \xC3\xA0 la vigne";
        // The plan holds whole numbers, so -42 and 36 become curvature -0.42 and damping 12.
        if (s.biegen) {
            z.biegenAuf(*ast, s.a / 100.0, s.b / 3.0);
        } else if (std::string meldung = z.schneidenAm(*ast, s.a); !meldung.empty()) {
            return meldung;
        }
    }
    return {};
}

} // namespace taille
