#include "files/kavdatei.h"

#include "system/sicherSchreiben.h"
#include "system/systemDatei.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taille {

// Where the records come from: the bytes of a file in memory, or the file itself.
class satzQuelle {
public:
    virtual ~satzQuelle() = default;
    // Fills the record and returns its size: satzGroesse, less for a record cut short by the end,
    // 0 at the end, -1 on a failing read (errno is set).
    virtual long naechster(std::uint8_t* ziel) = 0;
};

namespace {

using bytes = std::vector<std::uint8_t>;
using datenSicht = std::span<const std::uint8_t>;

// Where the fields lie in a zweigSatz. Both record kinds share the buffer, so a writer
// touches only its own fields and the rest goes out as the buffer held it.
namespace kopf {
constexpr int draht = 8; // three Doubles
constexpr int versatzX = 32;
constexpr int versatzY = 40;
constexpr int mitteX = 48;
constexpr int massstab = 56;
constexpr int mitteY = 64;
constexpr int monat = 96;
constexpr int zugZiel = 100;
} // namespace kopf

namespace ast {
constexpr int geschnitten = 0;
constexpr int stamm = 1;
constexpr int lebendig = 2;
constexpr int daempfung = 8;
constexpr int kraft = 16;
constexpr int winkel = 24;
constexpr int basisRichtung = 32;
constexpr int gliedLaenge = 40;
constexpr int kruemmung = 48;
constexpr int dicke = 56;
constexpr int laenge = 72;
constexpr int laengeVorSchnitt = 76;
constexpr int augen = 80;
constexpr int generation = 84;
constexpr int alter = 88;
constexpr int farbe = 92;
constexpr int augenSeite = 96;   // 18 Integers
constexpr int augenKnoten = 168; // 18 Integers
constexpr int triebe = 240;      // 18 Booleans
} // namespace ast

constexpr int tiefeMax = 1000;

void intSchreiben(zweigSatz& satz, int pos, int wert)
{
    const auto u = static_cast<std::uint32_t>(wert);
    for (int i = 0; i < 4; ++i)
        satz[pos + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

void doubleSchreiben(zweigSatz& satz, int pos, double wert)
{
    const auto u = __builtin_bit_cast(std::uint64_t, wert);
    for (int i = 0; i < 8; ++i)
        satz[pos + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

void boolSchreiben(zweigSatz& satz, int pos, bool wert)
{
    satz[pos] = wert ? 1 : 0;
}

int intLesen(const std::uint8_t* satz, int pos)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(satz[pos + i]) << (8 * i);
    return static_cast<int>(u);
}

double doubleLesen(const std::uint8_t* satz, int pos)
{
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<std::uint64_t>(satz[pos + i]) << (8 * i);
    return __builtin_bit_cast(double, u);
}

// Files written by hand or by other tools may hold any byte here.
bool boolLesen(const std::uint8_t* satz, int pos)
{
    return satz[pos] != 0;
}

std::string ladeFehler(const std::string& pfad, const std::string& problem)
{
    return "Impossible d'ouvrir " + inAnfuehrung(pfad) + " : " + problem + ".";
}

// A lesson chosen by mistake: a text that starts, past a byte order mark, blank lines and
// comments, with its "start" line. Seen in the bytes of the first record alone.
bool lektionsAnfang(const std::uint8_t* daten, long n)
{
    std::string_view text(reinterpret_cast<const char*>(daten), static_cast<std::size_t>(n));
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t ende = text.find('\n');
        std::string_view zeile = text.substr(0, ende);
        zeile.remove_prefix(std::min(zeile.find_first_not_of(" \t"), zeile.size()));
        if (zeile.starts_with("start ") || zeile.starts_with("start\t"))
            return true;
        if (ende == std::string_view::npos || !(zeile.empty() || zeile == "\r" || zeile[0] == '#'))
            return false;
        text.remove_prefix(ende + 1);
    }
    return false;
}

std::string speicherFehler(const std::string& pfad, const std::string& problem)
{
    return "Impossible d'enregistrer " + inAnfuehrung(pfad) + " : " + problem + ".";
}

void zweigSchreiben(zweigSatz& satz, const zweig& z, bytes& aus)
{
    boolSchreiben(satz, ast::geschnitten, z.geschnitten);
    boolSchreiben(satz, ast::stamm, z.stamm);
    boolSchreiben(satz, ast::lebendig, z.lebendig);
    doubleSchreiben(satz, ast::daempfung, z.daempfung);
    doubleSchreiben(satz, ast::kraft, z.kraft);
    doubleSchreiben(satz, ast::winkel, z.winkel);
    doubleSchreiben(satz, ast::basisRichtung, z.basisRichtung);
    doubleSchreiben(satz, ast::gliedLaenge, z.gliedLaenge);
    doubleSchreiben(satz, ast::kruemmung, z.kruemmung);
    doubleSchreiben(satz, ast::dicke, z.dicke);
    intSchreiben(satz, ast::laenge, z.laenge);
    intSchreiben(satz, ast::laengeVorSchnitt, z.laengeVorSchnitt);
    intSchreiben(satz, ast::augen, z.augen);
    intSchreiben(satz, ast::generation, z.generation);
    intSchreiben(satz, ast::alter, z.alter);
    intSchreiben(satz, ast::farbe, z.farbe);
    for (int i = 0; i < augenFelderMax; ++i) {
        const bool da = i < z.augenFelder;
        intSchreiben(satz, ast::augenSeite + 4 * i, da ? z.augenSeite[i] : 0);
        intSchreiben(satz, ast::augenKnoten + 4 * i, da ? z.augenKnoten[i] : 0);
        boolSchreiben(satz, ast::triebe + i, da && z.triebe[i] != nullptr);
    }
    aus.insert(aus.end(), satz.begin(), satz.end());
    for (int i = 0; i < z.augenFelder; ++i)
        if (z.triebe[i])
            zweigSchreiben(satz, *z.triebe[i], aus);
}

std::string ausserhalb(const std::string& feld, int wert, const std::string& bereich)
{
    return feld + " " + std::to_string(wert) + " hors des limites (" + bereich + ")";
}

std::string endlichPruefen(double wert, const char* name)
{
    if (!std::isfinite(wert))
        return std::string(name) + " n'est pas un nombre fini";
    return {};
}

// Far beyond any branch the program grows. Below it the sums and products of the shape stay
// finite, so that what the program writes back it can read again.
constexpr double zahlGrenze = 1e100;

std::string zahlPruefen(double wert, const char* name)
{
    if (std::string problem = endlichPruefen(wert, name); !problem.empty())
        return problem;
    if (std::abs(wert) > zahlGrenze)
        return std::string(name) + " hors des limites (au plus 1e100 en valeur absolue)";
    return {};
}

std::string kopfPruefen(const std::uint8_t* s)
{
    const std::pair<int, const char*> zahlen[] = {
        {kopf::draht, "hauteur du fil 1"},      {kopf::draht + 8, "hauteur du fil 2"},
        {kopf::draht + 16, "hauteur du fil 3"}, {kopf::versatzX, "décalage horizontal"},
        {kopf::versatzY, "décalage vertical"},  {kopf::mitteX, "centre horizontal"},
        {kopf::mitteY, "centre vertical"},      {kopf::massstab, "échelle"}};
    for (const auto& [pos, name] : zahlen)
        if (std::string problem = endlichPruefen(doubleLesen(s, pos), name); !problem.empty())
            return problem;
    if (!(doubleLesen(s, kopf::massstab) > 0.0))
        return "échelle nulle ou négative";
    const int monat = intLesen(s, kopf::monat);
    if (monat < 1 || monat > 12)
        return ausserhalb("mois", monat, "1 à 12");
    const int zugZiel = intLesen(s, kopf::zugZiel);
    if (zugZiel < 0 || zugZiel == 3 || zugZiel > zugZielZweig)
        return ausserhalb("cible de déplacement", zugZiel, "0 à 2 ou 4");
    return {};
}

std::string astPruefen(const std::uint8_t* s)
{
    const std::pair<int, const char*> zahlen[] = {{ast::daempfung, "amortissement"},
                                                  {ast::kraft, "vigueur"},
                                                  {ast::winkel, "angle"},
                                                  {ast::gliedLaenge, "longueur d'entre-nœud"},
                                                  {ast::kruemmung, "courbure"},
                                                  {ast::dicke, "épaisseur"}};
    for (const auto& [pos, name] : zahlen)
        if (std::string problem = zahlPruefen(doubleLesen(s, pos), name); !problem.empty())
            return problem;
    // The shape divides by node * damping + length, which a negative damping can make zero.
    if (doubleLesen(s, ast::daempfung) < 0.0)
        return "amortissement négatif";
    // A negative vigour would shorten a growing branch below no length at all.
    if (doubleLesen(s, ast::kraft) < 0.0)
        return "vigueur négative";
    // The layout sums the angles of every branch above; each is bounded, the sum only finite.
    if (std::string problem =
            endlichPruefen(doubleLesen(s, ast::basisRichtung), "direction de base");
        !problem.empty())
        return problem;
    const int laenge = intLesen(s, ast::laenge);
    if (laenge < 0 || laenge > knotenFelder - 1)
        return ausserhalb("longueur", laenge, "0 à 30");
    const int vorSchnitt = intLesen(s, ast::laengeVorSchnitt);
    if (vorSchnitt < 0 || vorSchnitt > knotenFelder - 1)
        return ausserhalb("longueur avant la taille", vorSchnitt, "0 à 30");
    const int augen = intLesen(s, ast::augen);
    if (augen < 0 || augen > augenFelderMax - 1)
        return ausserhalb("nombre d'yeux", augen, "0 à 17");
    for (int i = 0; i < augenFelderMax; ++i) {
        const int knoten = intLesen(s, ast::augenKnoten + 4 * i);
        if (knoten < 0 || knoten > knotenFelder - 1)
            return ausserhalb("nœud de l'œil " + std::to_string(i + 1), knoten, "0 à 30");
        const int seite = intLesen(s, ast::augenSeite + 4 * i);
        if (seite < -2 || seite > 2)
            return ausserhalb("côté de l'œil " + std::to_string(i + 1), seite, "-2 à 2");
    }
    return {};
}

class datenQuelle final : public satzQuelle {
public:
    explicit datenQuelle(datenSicht inhalt) : daten(inhalt) {}
    long naechster(std::uint8_t* ziel) override
    {
        const std::size_t n = std::min<std::size_t>(satzGroesse, daten.size() - pos);
        std::memcpy(ziel, daten.data() + pos, n);
        pos += n;
        return static_cast<long>(n);
    }

private:
    datenSicht daten;
    std::size_t pos = 0;
};

// Reads in pieces, so that only the records the tree needs are ever read.
class dateiQuelle final : public satzQuelle {
public:
    explicit dateiQuelle(int offen) : fd(offen), puffer(1 << 16) {}
    long naechster(std::uint8_t* ziel) override
    {
        std::size_t n = 0;
        while (n < satzGroesse) {
            if (pos == voll) {
                const ssize_t gelesen = ::read(fd, puffer.data(), puffer.size());
                if (gelesen < 0 && errno == EINTR)
                    continue;
                if (gelesen < 0)
                    return -1;
                if (gelesen == 0)
                    break;
                pos = 0;
                voll = static_cast<std::size_t>(gelesen);
            }
            const std::size_t stueck = std::min(satzGroesse - n, voll - pos);
            std::memcpy(ziel + n, puffer.data() + pos, stueck);
            pos += stueck;
            n += stueck;
        }
        return static_cast<long>(n);
    }

private:
    int fd;
    std::vector<std::uint8_t> puffer;
    std::size_t pos = 0;
    std::size_t voll = 0;
};

void uebernehmen(const std::uint8_t* s, zweig& z)
{
    z.geschnitten = boolLesen(s, ast::geschnitten);
    z.stamm = boolLesen(s, ast::stamm);
    z.lebendig = boolLesen(s, ast::lebendig);
    z.daempfung = doubleLesen(s, ast::daempfung);
    z.kraft = doubleLesen(s, ast::kraft);
    z.winkel = doubleLesen(s, ast::winkel);
    z.basisRichtung = doubleLesen(s, ast::basisRichtung);
    z.gliedLaenge = doubleLesen(s, ast::gliedLaenge);
    z.kruemmung = doubleLesen(s, ast::kruemmung);
    z.dicke = doubleLesen(s, ast::dicke);
    z.laenge = intLesen(s, ast::laenge);
    z.laengeVorSchnitt = intLesen(s, ast::laengeVorSchnitt);
    z.augen = intLesen(s, ast::augen);
    z.generation = intLesen(s, ast::generation);
    z.alter = intLesen(s, ast::alter);
    z.farbe = intLesen(s, ast::farbe);
    for (int i = 0; i < z.augenFelder; ++i) {
        z.augenSeite[i] = intLesen(s, ast::augenSeite + 4 * i);
        z.augenKnoten[i] = intLesen(s, ast::augenKnoten + 4 * i);
    }
    z.formen();
}

// Reads, checks and builds the branches record by record, in the reader's order; the first
// record that is not sound stops it with the reason. The tree it builds is the caller's to drop.
class baumLeser {
public:
    baumLeser(satzQuelle& q, zweigSatz& s, zufall& z, std::uint64_t grenze)
        : quelle(q), satz(s), zufallsFolge(z), erlaubt(grenze)
    {
    }

    // A branch at this level of the tree; the stock is level 1. The records are read straight
    // into satz, as the format wants; the shoots' records overwrite it, so the flags are kept.
    // Without a branch the records are only checked, and nothing is built or drawn.
    bool lesen(zweig* z, int tiefe)
    {
        std::array<std::uint8_t, satzGroesse> roh{};
        const long n = quelle.naechster(roh.data());
        if (n == 0)
            return true; // the file ends here; the branch keeps its constructor state
        ++gelesen;
        if (n < 0) {
            fehler = systemFehler(errno, false);
            return false;
        }
        if (n < static_cast<long>(satzGroesse)) {
            fehler = "la branche n° " + std::to_string(gelesen) + " est coupée avant sa fin";
            return false;
        }
        const std::uint8_t* s = roh.data();
        if (std::string problem = astPruefen(s); !problem.empty()) {
            fehler = "branche n° " + std::to_string(gelesen) + ", " + problem;
            return false;
        }
        // Every branch read is made with 17 buds.
        const int felder = z ? z->augenFelder : augenFelderMax;
        std::array<bool, augenFelderMax> triebFlags{};
        for (int i = 0; i < felder; ++i)
            triebFlags[i] = boolLesen(s, ast::triebe + i);
        if (z) {
            std::memcpy(satz.data(), s, satzGroesse);
            uebernehmen(s, *z);
        }
        const std::size_t nummer = gelesen;
        for (int i = 0; i < felder; ++i) {
            if (!triebFlags[i])
                continue;
            if (tiefe >= tiefeMax) {
                fehler = "la branche n° " + std::to_string(nummer) +
                         " porte un rameau au-delà de " + std::to_string(tiefeMax) + " niveaux";
                return false;
            }
            // The file may have grown since its size was weighed.
            if (++erzeugt > erlaubt) {
                zuGross = true;
                return false;
            }
            if (z)
                z->triebe[i] = zweig::Create(zufallsFolge, 30, 0.0, 4.0, 0.1, 17, 1.0, false);
            if (!lesen(z ? z->triebe[i].get() : nullptr, tiefe + 1))
                return false;
        }
        return true;
    }

    std::string fehler;
    bool zuGross = false;

private:
    satzQuelle& quelle;
    zweigSatz& satz;
    zufall& zufallsFolge;
    std::uint64_t erlaubt;
    std::size_t gelesen = 0;
    std::uint64_t erzeugt = 1; // the stock
};

// What opening would say of these bytes, without building anything.
std::string pruefen(const bytes& aus)
{
    if (std::string problem = kopfPruefen(aus.data()); !problem.empty())
        return "en-tête, " + problem;
    datenQuelle quelle(datenSicht(aus).subspan(satzGroesse));
    zweigSatz satz{};
    zufall keineZiehung;
    baumLeser leser(quelle, satz, keineZiehung, UINT64_MAX);
    return leser.lesen(nullptr, 1) ? std::string() : leser.fehler;
}

// Below these a season step cannot carry a vine beyond what a file may hold: a vigour and a
// spread of the buds below 1e80 give shoots a vigour below 1e79, and the segments, at least 1
// long, keep the slope of a branch within one.
constexpr double zahmGrenze = 1e80;

bool zahm(const zweig& z, int tiefe)
{
    if (tiefe >= tiefeMax || !(z.gliedLaenge >= 1.0) || !(z.kraft >= 0.0))
        return false;
    for (const double wert :
         {z.daempfung, z.kraft, z.winkel, z.basisRichtung, z.gliedLaenge, z.kruemmung, z.dicke})
        if (!(std::abs(wert) <= zahmGrenze))
            return false;
    for (int k = 0; k < knotenFelder; ++k)
        if (!(std::abs(z.knotenX[k]) <= zahmGrenze) || !(std::abs(z.knotenY[k]) <= zahmGrenze))
            return false;
    for (const auto& trieb : z.triebe)
        if (trieb && !zahm(*trieb, tiefe + 1))
            return false;
    return true;
}

// The records of the header and of every branch, assembled in satz as the format wants.
bytes saetzeBauen(zweigSatz& satz, const rebe& r, const ansicht& sicht, const drahtHoehen& draht,
                  int zugZiel)
{
    bytes aus;
    aus.reserve(satzGroesse * (1 + static_cast<std::size_t>(r.stock ? r.stock->zweigAnzahl() : 0)));
    doubleSchreiben(satz, kopf::massstab, sicht.massstab);
    doubleSchreiben(satz, kopf::versatzX, sicht.versatzX);
    doubleSchreiben(satz, kopf::versatzY, sicht.versatzY);
    doubleSchreiben(satz, kopf::mitteX, sicht.mitteX);
    doubleSchreiben(satz, kopf::mitteY, sicht.mitteY);
    intSchreiben(satz, kopf::monat, r.monat);
    intSchreiben(satz, kopf::zugZiel, zugZiel);
    for (int k = 0; k < 3; ++k)
        doubleSchreiben(satz, kopf::draht + 8 * k, draht[k]);
    aus.insert(aus.end(), satz.begin(), satz.end());
    if (r.stock)
        zweigSchreiben(satz, *r.stock, aus);
    return aus;
}

} // namespace

const char* const lektionStattRebe = "c'est une le\xC3\xA7on de taille, pas une vigne";

std::string rebenDatei::speichern(const std::string& pfad, const rebe& r, const ansicht& sicht,
                                  const drahtHoehen& draht, int zugZiel)
{
    std::string problem;
    try {
        const bytes aus = saetzeBauen(satz, r, sicht, draht, zugZiel);
        // Whatever the program saves it must open again; the step and the tools keep to that,
        // and this is the last guard before the old file is replaced.
        if (std::string nichtLesbar = pruefen(aus); !nichtLesbar.empty())
            return speicherFehler(pfad,
                                  "la vigne ne pourrait pas être rouverte (" + nichtLesbar + ")");
        problem = sicherSchreiben(
            pfad, std::string_view(reinterpret_cast<const char*>(aus.data()), aus.size()));
    } catch (const std::bad_alloc&) {
        // The temporary file is gone with its holders; the old file was never touched.
        problem = "la m\xC3\xA9moire ne suffit pas pour \xC3\xA9"
                  "crire cette vigne";
    }
    return problem.empty() ? problem : speicherFehler(pfad, problem);
}

std::string kavDateiHolen(const std::string& pfad, std::string& bytes, std::uint64_t erlaubt)
{
    // Weighed before it is read, as an open weighs it.
    if (std::uint64_t groesse = 0; regulaereDateiGroesse(pfad, groesse)) {
        const std::uint64_t saetze = groesse / satzGroesse + (groesse % satzGroesse != 0);
        if (saetze > 1 && saetze - 1 > erlaubt)
            return ladeFehler(pfad, "la m\xC3\xA9moire ne suffit pas pour cette vigne (" +
                                        std::to_string(saetze - 1) + " branches au plus)");
    }
    if (const int fehler = ganzeDateiLesen(pfad, bytes); fehler != keinFehler)
        return ladeFehler(pfad, systemFehler(fehler, false));
    return {};
}

std::string rebenDatei::satzFuellen(const rebe& r, const ansicht& sicht, const drahtHoehen& draht,
                                    int zugZiel)
{
    try {
        saetzeBauen(satz, r, sicht, draht, zugZiel);
    } catch (const std::bad_alloc&) {
        // The reserve comes first: satz is as before.
        return "M\xC3\xA9moire insuffisante pour enregistrer cette vigne.";
    }
    return {};
}

std::string rebenDatei::wiederLesbar(const rebe& r, const ansicht& sicht, const drahtHoehen& draht,
                                     int zugZiel) const
{
    zweigSatz kopie = satz;
    return pruefen(saetzeBauen(kopie, r, sicht, draht, zugZiel));
}

bool grenzenNah(const rebe& r)
{
    return r.stock && !zahm(*r.stock, 1);
}

bool sicherungGrenzenNah(const rebe& r)
{
    return r.sicherung && !zahm(*r.sicherung, 1);
}

std::string rebenDatei::oeffnen(const std::string& pfad, zufall& zufallsFolge, inhalt& aus,
                                std::uint64_t erlaubt)
{
    if (pfad.find('\0') != std::string::npos)
        return ladeFehler(pfad, "le nom contient un caractère nul");
#ifdef TAILLE_DATEIEN_IM_SPEICHER
    std::string bytes;
    if (const int fehler = ganzeDateiLesen(pfad, bytes); fehler != keinFehler)
        return ladeFehler(pfad, systemFehler(fehler, false));
    return lesen(pfad, bytes, zufallsFolge, aus, erlaubt);
#else
    // Not blocking: a FIFO without a writer would otherwise hold the open forever.
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return ladeFehler(pfad, systemFehler(errno, false));
    dateiHalter datei(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return ladeFehler(pfad, systemFehler(errno, false));
    if (S_ISDIR(info.st_mode))
        return ladeFehler(pfad, systemFehler(EISDIR, false));
    // A device or a pipe may never end.
    if (!S_ISREG(info.st_mode))
        return ladeFehler(pfad, systemFehler(keineDatei, false));
    dateiQuelle quelle(fd);
    return lesenAus(pfad, quelle, static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0)),
                    zufallsFolge, aus, erlaubt);
#endif
}

std::string rebenDatei::lesen(const std::string& name, const std::string& bytes,
                              zufall& zufallsFolge, inhalt& aus, std::uint64_t erlaubt)
{
    datenQuelle quelle(
        datenSicht(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return lesenAus(name, quelle, bytes.size(), zufallsFolge, aus, erlaubt);
}

std::string rebenDatei::lesenAus(const std::string& name, satzQuelle& quelle, std::uint64_t groesse,
                                 zufall& zufallsFolge, inhalt& aus, std::uint64_t erlaubt)
{
    const std::string zuWenigSpeicher = "la m\xC3\xA9moire ne suffit pas pour cette vigne";
    // Weighed before anything is read: each record may become a branch, and the old vine and its
    // undo copy stay until the new one is complete.
    const std::uint64_t saetze = groesse / satzGroesse + (groesse % satzGroesse != 0);
    if (saetze > 1 && saetze - 1 > erlaubt)
        return ladeFehler(name, zuWenigSpeicher + " (" + std::to_string(saetze - 1) +
                                    " branches au plus)");

    zweigSatz kopfSatz{};
    const long n = quelle.naechster(kopfSatz.data());
    if (n < 0)
        return ladeFehler(name, systemFehler(errno, false));
    if (n == 0)
        return ladeFehler(name, "le fichier est vide");
    const bool lektion = lektionsAnfang(kopfSatz.data(), n);
    if (n < static_cast<long>(satzGroesse))
        return ladeFehler(name, lektion ? lektionStattRebe
                                        : "ce fichier n'est pas une vigne (il est trop court)");
    if (std::string problem = kopfPruefen(kopfSatz.data()); !problem.empty())
        return ladeFehler(name, lektion ? lektionStattRebe : "en-tête, " + problem);

    // The new vine is built aside, record by record: a bad record or a vine too big for the
    // memory leaves the old vine, the record buffer and the random sequence as they were.
    const zufall zufallVorher = zufallsFolge;
    const zweigSatz satzVorher = satz;
    const auto zurueck = [&](const std::string& problem) {
        zufallsFolge = zufallVorher;
        satz = satzVorher;
        return ladeFehler(name, problem);
    };
    try {
        std::unique_ptr<zweig> neu = rebe::neuerStock(zufallsFolge);
        satz = kopfSatz;
        baumLeser leser(quelle, satz, zufallsFolge, erlaubt);
        if (!leser.lesen(neu.get(), 1)) {
            neu.reset();
            return zurueck(leser.zuGross ? zuWenigSpeicher : leser.fehler);
        }
        aus.stock = std::move(neu);
    } catch (const std::bad_alloc&) {
        return zurueck(zuWenigSpeicher);
    }
    const std::uint8_t* s = kopfSatz.data();
    aus.massstab = doubleLesen(s, kopf::massstab);
    aus.versatzX = doubleLesen(s, kopf::versatzX);
    aus.versatzY = doubleLesen(s, kopf::versatzY);
    aus.mitteX = doubleLesen(s, kopf::mitteX);
    aus.mitteY = doubleLesen(s, kopf::mitteY);
    aus.monat = intLesen(s, kopf::monat);
    aus.zugZiel = intLesen(s, kopf::zugZiel);
    for (int k = 0; k < 3; ++k)
        aus.draht[k] = doubleLesen(s, kopf::draht + 8 * k);
    return {};
}

} // namespace taille
