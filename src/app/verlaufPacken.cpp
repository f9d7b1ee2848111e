#include "app/verlaufPacken.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>

#include "draw/faeden.h"

namespace taille {

namespace {

using feld = std::array<double, knotenFelder>;

// What a branch holds beside the fields that are always written.
enum : std::uint8_t {
    istStamm = 1,
    istGeschnitten = 2,
    istLebendig = 4,
    winkelAusForm = 8, // knotenWinkel below its length as formen gives it
    dickenAusForm = 16,
    lageAusWinkeln = 32, // knotenX and knotenY as knotenLegen gives them from the first node
    augenKlein = 64,     // every bud entry fits a byte
    ohneLage = 128,      // knotenX and knotenY all zero: never laid out, as an undo copy
};

// How far formen writes the node entries, and knotenLegen.
int formBis(const zweig& z)
{
    return std::clamp(z.laenge, 0, knotenFelder);
}

int lageBis(const zweig& z)
{
    return std::max(1, formBis(z));
}

bool bitGleich(const feld& a, const feld& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(feld)) == 0;
}

bool nullBits(const feld& f)
{
    static const feld null{};
    return bitGleich(f, null);
}

class schreiber {
public:
    explicit schreiber(std::vector<std::uint8_t>& b) : bytes(b) {}

    template <class T> void wert(const T& w)
    {
        // Grown and copied into rather than inserted from a range: GCC 12 at -O3 takes the
        // range insert of one byte for an overflow.
        const std::size_t alt = bytes.size();
        bytes.resize(alt + sizeof(T));
        std::memcpy(bytes.data() + alt, &w, sizeof(T));
    }

    // The entries from ab on up to the last that is not all zero bits.
    void rest(const feld& f, int ab)
    {
        int ende = ab;
        for (int i = ab; i < knotenFelder; ++i) {
            std::uint64_t bits;
            std::memcpy(&bits, &f[static_cast<std::size_t>(i)], sizeof bits);
            if (bits != 0)
                ende = i + 1;
        }
        wert(static_cast<std::uint8_t>(ende - ab));
        for (int i = ab; i < ende; ++i)
            wert(f[static_cast<std::size_t>(i)]);
    }

    void ganz(const feld& f)
    {
        for (double d : f)
            wert(d);
    }

    std::vector<std::uint8_t>& bytes;
    // Branches to work the shape and the layout out again in, one pair for every branch a
    // writer packs instead of two new ones each. Every field formen and knotenLegen read is
    // set before, and the arrays they write are copied in whole, so nothing of the last
    // branch stays.
    zweig form;
    zweig lage;
};

class leser {
public:
    explicit leser(const std::vector<std::uint8_t>& b) : bytes(b) {}

    template <class T> T wert()
    {
        if (bytes.size() - stelle < sizeof(T))
            throw std::logic_error("packed state cut short");
        T w;
        std::memcpy(&w, bytes.data() + stelle, sizeof(T));
        stelle += sizeof(T);
        return w;
    }

    void rest(feld& f, int ab)
    {
        const int n = wert<std::uint8_t>();
        for (int i = ab; i < ab + n && i < knotenFelder; ++i)
            f[static_cast<std::size_t>(i)] = wert<double>();
    }

    void ganz(feld& f)
    {
        for (double& d : f)
            d = wert<double>();
    }

    const std::vector<std::uint8_t>& bytes;
    std::size_t stelle = 0;
};

// The branch's own fields, without its shoots.
void felderPacken(const zweig& z, schreiber& s)
{
    std::uint32_t kinder = 0;
    for (std::size_t i = 0; i < z.triebe.size(); ++i)
        if (z.triebe[i])
            kinder |= std::uint32_t{1} << i;
    // The shape and the layout as the same code works them out again from the other fields:
    // where that gives the very bits, the entries are left out.
    zweig& form = s.form;
    form.winkel = z.winkel;
    form.kruemmung = z.kruemmung;
    form.daempfung = z.daempfung;
    form.laenge = z.laenge;
    form.dicke = z.dicke;
    form.knotenWinkel = z.knotenWinkel;
    form.dicken = z.dicken;
    form.formen();
    const bool formWinkel = bitGleich(form.knotenWinkel, z.knotenWinkel);
    const bool formDicken = bitGleich(form.dicken, z.dicken);
    zweig& lage = s.lage;
    lage.laenge = z.laenge;
    lage.gliedLaenge = z.gliedLaenge;
    lage.knotenWinkel = z.knotenWinkel;
    lage.knotenX = z.knotenX;
    lage.knotenY = z.knotenY;
    lage.knotenLegen(z.basisRichtung, z.knotenX[0], z.knotenY[0]);
    const bool lageAbgeleitet =
        bitGleich(lage.knotenX, z.knotenX) && bitGleich(lage.knotenY, z.knotenY);
    const bool lageNull = nullBits(z.knotenX) && nullBits(z.knotenY);
    bool klein = true;
    for (std::size_t i = 0; i < augenFelderMax; ++i)
        klein = klein && z.augenSeite[i] >= -128 && z.augenSeite[i] <= 127 &&
                z.augenKnoten[i] >= -128 && z.augenKnoten[i] <= 127;
    std::uint8_t art = 0;
    art |= z.stamm ? istStamm : 0;
    art |= z.geschnitten ? istGeschnitten : 0;
    art |= z.lebendig ? istLebendig : 0;
    art |= formWinkel ? winkelAusForm : 0;
    art |= formDicken ? dickenAusForm : 0;
    art |= lageAbgeleitet ? lageAusWinkeln : 0;
    art |= klein ? augenKlein : 0;
    art |= lageNull ? ohneLage : 0;
    s.wert(kinder);
    s.wert(art);
    for (double d :
         {z.daempfung, z.kraft, z.winkel, z.basisRichtung, z.gliedLaenge, z.kruemmung, z.dicke})
        s.wert(d);
    for (int i :
         {z.alter, z.laenge, z.laengeVorSchnitt, z.augen, z.generation, z.farbe, z.augenFelder})
        s.wert(i);
    for (std::size_t i = 0; i < augenFelderMax; ++i) {
        if (klein) {
            s.wert(static_cast<std::int8_t>(z.augenSeite[i]));
            s.wert(static_cast<std::int8_t>(z.augenKnoten[i]));
        } else {
            s.wert(z.augenSeite[i]);
            s.wert(z.augenKnoten[i]);
        }
    }
    if (formWinkel)
        s.rest(z.knotenWinkel, formBis(z));
    else
        s.ganz(z.knotenWinkel);
    if (formDicken)
        s.rest(z.dicken, formBis(z));
    else
        s.ganz(z.dicken);
    if (!lageNull && lageAbgeleitet) {
        s.wert(z.knotenX[0]);
        s.wert(z.knotenY[0]);
        s.rest(z.knotenX, lageBis(z));
        s.rest(z.knotenY, lageBis(z));
    } else if (!lageNull) {
        s.ganz(z.knotenX);
        s.ganz(z.knotenY);
    }
}

void zweigPacken(const zweig& z, schreiber& s)
{
    felderPacken(z, s);
    for (const std::unique_ptr<zweig>& trieb : z.triebe)
        if (trieb)
            zweigPacken(*trieb, s);
}

// Subtrees this many branches below the root are packed on several threads, each into bytes of
// its own, put in their place in the order of one walk; fewer than packTeileMindestens are not
// worth the threads.
constexpr int packTiefe = 3;
constexpr std::size_t packTeileMindestens = 32;
// A thread pays only with hundreds of subtrees of its own (and keeps its allocator arena).
constexpr std::size_t teileJeFaden = 512;

void teileSammeln(const zweig& z, int tiefe, std::vector<const zweig*>& teile)
{
    for (const std::unique_ptr<zweig>& trieb : z.triebe) {
        if (!trieb)
            continue;
        if (tiefe + 1 == packTiefe)
            teile.push_back(trieb.get());
        else
            teileSammeln(*trieb, tiefe + 1, teile);
    }
}

void obenPacken(const zweig& z, int tiefe, const std::vector<std::vector<std::uint8_t>>& stuecke,
                std::size_t& naechstes, schreiber& s)
{
    felderPacken(z, s);
    for (const std::unique_ptr<zweig>& trieb : z.triebe) {
        if (!trieb)
            continue;
        if (tiefe + 1 == packTiefe) {
            const std::vector<std::uint8_t>& stueck = stuecke[naechstes++];
            s.bytes.insert(s.bytes.end(), stueck.begin(), stueck.end());
        } else {
            obenPacken(*trieb, tiefe + 1, stuecke, naechstes, s);
        }
    }
}

void gleichzeitigPacken(const zweig& wurzel, schreiber& s)
{
    std::vector<const zweig*> teile;
    teileSammeln(wurzel, 0, teile);
    if (teile.size() < packTeileMindestens) {
        zweigPacken(wurzel, s);
        return;
    }
    std::vector<std::vector<std::uint8_t>> stuecke(teile.size());
    std::atomic<std::size_t> naechste{0};
    gleichzeitig(
        static_cast<int>(std::min<std::size_t>(fadenZahl(), teile.size() / teileJeFaden + 1)), [&] {
            for (std::size_t k; (k = naechste++) < teile.size();) {
                schreiber eigener(stuecke[k]);
                zweigPacken(*teile[k], eigener);
            }
        });
    std::size_t summe = 0;
    for (const std::vector<std::uint8_t>& stueck : stuecke)
        summe += stueck.size();
    s.bytes.reserve(s.bytes.size() + summe + 4096);
    std::size_t naechstes = 0;
    obenPacken(wurzel, 0, stuecke, naechstes, s);
}

std::unique_ptr<zweig> zweigAuspacken(leser& l)
{
    auto neu = std::make_unique<zweig>();
    zweig& z = *neu;
    const auto kinder = l.wert<std::uint32_t>();
    const auto art = l.wert<std::uint8_t>();
    z.stamm = (art & istStamm) != 0;
    z.geschnitten = (art & istGeschnitten) != 0;
    z.lebendig = (art & istLebendig) != 0;
    for (double* d : {&z.daempfung, &z.kraft, &z.winkel, &z.basisRichtung, &z.gliedLaenge,
                      &z.kruemmung, &z.dicke})
        *d = l.wert<double>();
    for (int* i : {&z.alter, &z.laenge, &z.laengeVorSchnitt, &z.augen, &z.generation, &z.farbe,
                   &z.augenFelder})
        *i = l.wert<int>();
    for (std::size_t i = 0; i < augenFelderMax; ++i) {
        if ((art & augenKlein) != 0) {
            z.augenSeite[i] = l.wert<std::int8_t>();
            z.augenKnoten[i] = l.wert<std::int8_t>();
        } else {
            z.augenSeite[i] = l.wert<int>();
            z.augenKnoten[i] = l.wert<int>();
        }
    }
    if ((art & winkelAusForm) != 0)
        l.rest(z.knotenWinkel, formBis(z));
    else
        l.ganz(z.knotenWinkel);
    if ((art & dickenAusForm) != 0)
        l.rest(z.dicken, formBis(z));
    else
        l.ganz(z.dicken);
    if ((art & (winkelAusForm | dickenAusForm)) != 0) {
        // formen writes both below the length; what was kept whole goes back over it.
        const feld winkel = z.knotenWinkel;
        const feld dicken = z.dicken;
        z.formen();
        if ((art & winkelAusForm) == 0)
            z.knotenWinkel = winkel;
        if ((art & dickenAusForm) == 0)
            z.dicken = dicken;
    }
    const bool gelegt = (art & ohneLage) == 0;
    if (gelegt && (art & lageAusWinkeln) != 0) {
        const double x = l.wert<double>();
        const double y = l.wert<double>();
        l.rest(z.knotenX, lageBis(z));
        l.rest(z.knotenY, lageBis(z));
        z.knotenLegen(z.basisRichtung, x, y);
    } else if (gelegt) {
        l.ganz(z.knotenX);
        l.ganz(z.knotenY);
    }
    for (std::size_t i = 0; i < z.triebe.size(); ++i)
        if ((kinder & (std::uint32_t{1} << i)) != 0)
            z.triebe[i] = zweigAuspacken(l);
    return neu;
}

// Where a reference points: 0 nowhere, 1 into the stock, 2 into the undo copy, with its path.
void verweisPacken(const rebe& r, const zweig* ziel, schreiber& s)
{
    std::vector<int> pfad;
    std::uint8_t baum = 0;
    if (ziel && r.stock && pfadZu(*r.stock, ziel, pfad))
        baum = 1;
    else if (ziel && r.sicherung && pfadZu(*r.sicherung, ziel, pfad))
        baum = 2;
    s.wert(baum);
    s.wert(static_cast<std::uint32_t>(pfad.size()));
    for (int i : pfad)
        s.wert(static_cast<std::uint8_t>(i));
}

zweig* verweisAuspacken(const rebe& r, leser& l)
{
    const auto baum = l.wert<std::uint8_t>();
    const auto n = l.wert<std::uint32_t>();
    zweig* z = baum == 1 ? r.stock.get() : baum == 2 ? r.sicherung.get() : nullptr;
    for (std::uint32_t k = 0; k < n; ++k) {
        const auto i = l.wert<std::uint8_t>();
        z = z && i < augenFelderMax ? z->triebe[i].get() : nullptr;
    }
    return z;
}

void baumPacken(const zweig* z, schreiber& s)
{
    s.wert(static_cast<std::uint8_t>(z ? 1 : 0));
    if (z)
        gleichzeitigPacken(*z, s);
}

std::unique_ptr<zweig> baumAuspacken(leser& l)
{
    return l.wert<std::uint8_t>() != 0 ? zweigAuspacken(l) : nullptr;
}

} // namespace

std::shared_ptr<const rebeStand> verlaufPacken::packen(const rebe& r, const drahtHoehen& draht,
                                                       const zugZustand& zug,
                                                       const rebenDatei& datei)
{
    auto stand = std::make_shared<rebeStand>();
    rebe& ohne = stand->rebe;
    ohne.sicherungMonat = r.sicherungMonat;
    ohne.monat = r.monat;
    ohne.zufallsFolge = r.zufallsFolge;
    ohne.trefferKnoten = r.trefferKnoten;
    ohne.augeMaxY = r.augeMaxY;
    ohne.augeMinY = r.augeMinY;
    ohne.grenzenPruefen = r.grenzenPruefen;
    stand->draht = draht;
    stand->zug = zug;
    stand->datei = datei;
    stand->gepackt = true;
    schreiber s(stand->baeume);
    baumPacken(r.stock.get(), s);
    baumPacken(r.sicherung.get(), s);
    verweisPacken(r, r.aktiv, s);
    verweisPacken(r, r.treffer, s);
    stand->baeume.shrink_to_fit();
    stand->umfang = sizeof(rebeStand) + stand->baeume.capacity();
    return stand;
}

std::shared_ptr<const rebeStand> verlaufPacken::packen(const rebeStand& s)
{
    if (s.gepackt) {
        auto kopie = std::make_shared<rebeStand>(s);
        kopie->geparkt = false;
        return kopie;
    }
    return packen(s.rebe, s.draht, s.zug, s.datei);
}

rebeStand verlaufPacken::auspacken(const rebeStand& s)
{
    if (!s.gepackt)
        return rebeStand{s.rebe, s.draht, s.zug, s.datei, s.umfang};
    rebeStand aus{s.rebe, s.draht, s.zug, s.datei, 0};
    leser l(s.baeume);
    aus.rebe.stock = baumAuspacken(l);
    aus.rebe.sicherung = baumAuspacken(l);
    aus.rebe.aktiv = verweisAuspacken(aus.rebe, l);
    aus.rebe.treffer = verweisAuspacken(aus.rebe, l);
    aus.umfang = s.umfang;
    return aus;
}

} // namespace taille
