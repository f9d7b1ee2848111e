/*
 * Exercises saving a vine to a .kav file and opening it again. Such a file is a row of 264-byte
 * records: a header with view, wires, season and drag target, then the branches in pre-order,
 * whose flag bytes announce their shoots. Many tests save a six-branch vine, edit the raw bytes
 * and open the result, and whole states are compared as text to show that nothing else changed.
 * Saving and opening share one record buffer in the state, so bytes of one record can turn up in
 * another. The last tests grow or pan vines from edited files and check that they still save in a
 * form that opens.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "app/fensterZustand.h"
#include "testHilfen.h"

namespace taille {
namespace {

namespace fs = std::filesystem;
using namespace testHilfen;
using bytes = std::vector<std::uint8_t>;

constexpr int satz = satzGroesse;
constexpr int clientBreite = 689; // versatzX -297, mitteX 297
constexpr int clientHoehe = 458;  // versatzY -221, mitteY 221

bytes dateiBytes(const fs::path& pfad)
{
    const std::string inhalt = dateiLesen(pfad);
    return bytes(inhalt.begin(), inhalt.end());
}

// The qualified call inside picks the text helper of testHilfen; unqualified, the name would find
// this overload itself.
void dateiSchreiben(const fs::path& pfad, const bytes& daten)
{
    testHilfen::dateiSchreiben(
        pfad, std::string_view(reinterpret_cast<const char*>(daten.data()), daten.size()));
}

// Writes the lowest byte first, whatever the byte order of the machine. With wert 1362000
// (0x14C850) and breite 4 the bytes are 50 C8 14 00. The range from pos to pos + breite must lie
// inside b, as nothing is checked, and breite may be at most 8 to keep the shift within 64 bits.
void leSetzen(bytes& b, std::size_t pos, std::uint64_t wert, int breite)
{
    for (int i = 0; i < breite; ++i)
        b[pos + i] = static_cast<std::uint8_t>(wert >> (8 * i));
}

// satzNummer 0 is the header and pos counts from the start of the record, so record 3 with pos 72
// writes at byte 3 * 264 + 72 = 864. The cast to unsigned keeps negative values as two's
// complement: -1 becomes four FF bytes.
void intSetzen(bytes& b, int satzNummer, int pos, std::int32_t wert)
{
    leSetzen(b, satzNummer * satz + pos, static_cast<std::uint32_t>(wert), 4);
}

void doubleSetzen(bytes& b, int satzNummer, int pos, double wert)
{
    std::uint64_t u;
    // Copies the bit pattern, so that NaN and infinity reach the file exactly as given.
    std::memcpy(&u, &wert, 8);
    leSetzen(b, satzNummer * satz + pos, u, 8);
}

// The caller must make sure that von + anzahl does not pass the end of b; the iterators are not
// checked.
bytes teil(const bytes& b, std::size_t von, std::size_t anzahl)
{
    return bytes(b.begin() + von, b.begin() + von + anzahl);
}

// Every field of the subtree, doubles exactly; node arrays only where they are in use.
void baumText(const zweig& z, std::ostringstream& aus)
{
    // Hexadecimal floats lose no digits, so two finite doubles give the same text only if they are
    // equal. The format stays set on the stream and so holds for the shoots written further down.
    aus << std::hexfloat << '{' << z.stamm << z.geschnitten << z.lebendig << ' ' << z.daempfung
        << ' ' << z.kraft << ' ' << z.winkel << ' ' << z.basisRichtung << ' ' << z.gliedLaenge
        << ' ' << z.kruemmung << ' ' << z.dicke << ' ' << z.laenge << ' ' << z.laengeVorSchnitt
        << ' ' << z.augen << ' ' << z.generation << ' ' << z.alter << ' ' << z.farbe << ' '
        << z.augenFelder << " |";
    // Nodes from laenge on are left out, because stale values there do not make two branches
    // different. The smaller of the two bounds also keeps the loop inside the arrays.
    for (int i = 0; i < std::min(z.laenge, knotenFelder); ++i)
        aus << ' ' << z.knotenX[i] << ',' << z.knotenY[i] << ',' << z.knotenWinkel[i] << ','
            << z.dicken[i];
    aus << " |";
    for (int i = 0; i < augenFelderMax; ++i)
        aus << ' ' << z.augenSeite[i] << '/' << z.augenKnoten[i];
    for (int i = 0; i < augenFelderMax; ++i) {
        if (z.triebe[i]) {
            // The slot number goes into the text, so the same shoot on another slot counts as a
            // difference.
            aus << " [" << i << "]";
            baumText(*z.triebe[i], aus);
        }
    }
    aus << '}';
}

// A missing tree becomes "none", which lets an absent undo copy be compared like any other.
std::string baumText(const zweig* z)
{
    std::ostringstream aus;
    if (z)
        baumText(*z, aus);
    else
        aus << "none";
    return aus.str();
}

// All that a refused open must leave alone; the object identities only when asked for.
std::string zustandText(const fensterZustand& f, bool zeiger = true)
{
    std::ostringstream aus;
    // The active and the hit branch are recorded here only as being the stock or not. That stays
    // comparable between two states, whose objects have different addresses.
    aus << std::hexfloat << baumText(f.rebe.stock.get()) << '\n'
        << baumText(f.rebe.sicherung.get()) << '\n'
        << (f.rebe.aktiv == f.rebe.stock.get()) << (f.rebe.treffer == f.rebe.stock.get()) << '\n'
        << f.ansicht.massstab << ' ' << f.ansicht.versatzX << ' ' << f.ansicht.versatzY << ' '
        << f.ansicht.mitteX << ' ' << f.ansicht.mitteY << ' ' << f.draht[0] << ' ' << f.draht[1]
        << ' ' << f.draht[2] << '\n'
        << f.rebe.monat << ' ' << f.werkzeug.zug.zugZiel << ' '
        << static_cast<int>(f.werkzeug.modus) << ' ' << f.werkzeug.zug.gedrueckt << ' '
        << f.rebe.sicherungMonat << ' ' << f.ansicht.randLinks << ' ' << f.ansicht.randOben << ' '
        << f.ansicht.fensterBreite << ' ' << f.ansicht.fensterHoehe << ' ' << f.paintBoxBreite()
        << ' ' << f.paintBoxHoehe() << '\n'
        << f.monatLabel() << '|' << f.modusLabel() << '|' << f.rueckAktiv() << '\n'
        << f.rebe.zufallsFolge.seed << ' ' << f.rebe.zufallsFolge.gezogen << '\n';
    for (const auto b : f.datei.satz)
        aus << static_cast<int>(b) << ',';
    // Addresses show whether the very same objects survived. They have to be left out when two
    // separate states are compared, or when a step may put back an equal vine in new objects.
    if (zeiger)
        aus << '\n'
            << f.rebe.stock.get() << ' ' << f.rebe.sicherung.get() << ' ' << f.rebe.aktiv << ' '
            << f.rebe.treffer;
    return aus.str();
}

// Hangs a new shoot on the given slot and returns a reference to it, valid as long as the slot
// owns it. A shoot already on that slot is destroyed. Odd slots get the angle 1.1 and even ones
// -0.9. Creating it draws from the random sequence of the state, so the order of calls affects the
// buds.
zweig& triebAnhaengen(fensterZustand& f, zweig& eltern, int slot, int laenge, int alter)
{
    auto neu =
        zweig::Create(f.rebe.zufallsFolge, 30, (slot % 2 ? 1.1 : -0.9), 4.0, 0.1, 17, 1.0, false);
    neu->laenge = laenge;
    neu->alter = alter;
    neu->generation = eltern.generation + 1;
    neu->faerben();
    // Has to come after the length is set, since the node arrays are derived from the fields. A
    // caller that changes the shape afterwards has to call it again.
    neu->formen();
    eltern.triebe[slot] = std::move(neu);
    return *eltern.triebe[slot];
}

// A vine of six branches whose fields differ from the defaults, and a view off the start-up one.
// Pre-order: stock, A (stock slot 1), A0 (A slot 0), A16 (A slot 16), B (stock slot 4),
// B2 (B slot 2). With the header that is records 0 to 6.
void weinstockBauen(fensterZustand& f)
{
    // The stock must exist already, so formCreate has to run on the state before this.
    zweig& s = *f.rebe.stock;
    s.laenge = 9;
    s.alter = 20;
    s.dicke = 3.25;
    s.faerben();
    s.formen();
    zweig& a = triebAnhaengen(f, s, 1, 12, 7);
    a.geschnitten = true;
    a.laengeVorSchnitt = 20;
    a.augen = 9;
    a.kraft = 1.37;
    a.kruemmung = -0.23;
    a.daempfung = 13.5;
    a.gliedLaenge = 5.25;
    a.augenSeite[2] = -2;
    // The fields above were changed after the shoot was shaped. Without a second shaping the node
    // arrays would be out of date, and the comparison with a reopened vine, whose arrays are
    // derived afresh, would fail.
    a.formen();
    triebAnhaengen(f, a, 0, 4, 1);
    zweig& a16 = triebAnhaengen(f, a, 16, 6, 2);
    a16.kruemmung = 0.4;
    a16.formen();
    zweig& b = triebAnhaengen(f, s, 4, 30, 3);
    b.lebendig = false;
    zweig& b2 = triebAnhaengen(f, b, 2, 12, 0);
    b2.stamm = true; // any flag is taken as it stands

    f.ansicht.massstab = 1.44;
    f.ansicht.versatzX = -250.5;
    f.ansicht.versatzY = -180.25;
    f.ansicht.mitteX = 300.0;
    f.ansicht.mitteY = 211.5;
    f.rebe.monat = 9;
    f.werkzeug.zug.zugZiel = 1;
    f.draht = {-12.5, 3.0, 20.75};
    f.bildZeichnen();
}

// Gives each test a folder of its own and a state f that has just been through formCreate. Tests
// that count random draws or expect an untouched record buffer rely on that fresh start.
class kavDatei : public ::testing::Test {
protected:
    void SetUp() override
    {
        ordner = neuerOrdner("kavdatei");
        ASSERT_FALSE(ordner.empty());
        f.formCreate(clientBreite, clientHoehe);
    }
    void TearDown() override { fs::remove_all(ordner); }

    std::string pfad(const std::string& name) const { return (ordner / name).string(); }

    // Lists the names directly in the folder, without descending. Comparing two such sets shows
    // whether a save left a temporary file behind.
    std::set<std::string> ordnerInhalt() const
    {
        std::set<std::string> namen;
        for (const auto& eintrag : fs::directory_iterator(ordner))
            namen.insert(eintrag.path().filename().string());
        return namen;
    }

    // The six-branch vine saved by a state of its own, so that f is still fresh.
    bytes weinstockDatei()
    {
        fensterZustand quelle;
        quelle.formCreate(clientBreite, clientHoehe);
        weinstockBauen(quelle);
        const std::string ziel = pfad("quelle.kav");
        // A fatal assertion cannot be used here, because it returns without a value and this
        // method has to return the bytes.
        EXPECT_EQ(quelle.speichern(ziel), "");
        return dateiBytes(ziel);
    }

    fs::path ordner;
    fensterZustand f;
};

TEST_F(kavDatei, aYoungStockSavesAsHeaderAndOneRecordWithEveryFieldAtItsOffset)
{
    ASSERT_EQ(f.speichern(pfad("jung.kav")), "");
    const bytes datei = dateiBytes(pfad("jung.kav"));
    ASSERT_EQ(datei.size(), 528u);

    // Everything not set below is expected to be zero: the first wire, basisRichtung at offset 32
    // of the stock, the gaps, and the 18 shoot flags from offset 240, as a young stock has no
    // shoots. The doubles are given as bit patterns, so the test does not depend on its own
    // conversion.
    bytes erwartet(528, 0);
    // Header: wires 0, 4, 8; pan -297, -221; centre 297, 221; zoom 1; season 5; drag target 4.
    leSetzen(erwartet, 16, 0x4010000000000000, 8);
    leSetzen(erwartet, 24, 0x4020000000000000, 8);
    leSetzen(erwartet, 32, 0xC072900000000000, 8);
    leSetzen(erwartet, 40, 0xC06BA00000000000, 8);
    leSetzen(erwartet, 48, 0x4072900000000000, 8);
    leSetzen(erwartet, 56, 0x3FF0000000000000, 8);
    leSetzen(erwartet, 64, 0x406BA00000000000, 8);
    leSetzen(erwartet, 96, 5, 4);
    leSetzen(erwartet, 100, 4, 4);
    // The stock: not cut, trunk, alive.
    const std::size_t s = satz;
    erwartet[s + 1] = 1;
    erwartet[s + 2] = 1;
    leSetzen(erwartet, s + 8, 0x4034000000000000, 8);  // daempfung 20
    leSetzen(erwartet, s + 16, 0x3FF0000000000000, 8); // kraft 1
    leSetzen(erwartet, s + 24, 0x4008552E8777604B, 8); // winkel pi - 0.1
    leSetzen(erwartet, s + 40, 0x4010000000000000, 8); // gliedLaenge 4
    leSetzen(erwartet, s + 48, 0x3FB999999999999A, 8); // kruemmung 0.1
    leSetzen(erwartet, s + 56, 0x3FF0000000000000, 8); // dicke 1
    leSetzen(erwartet, s + 64, 0x406BA00000000000, 8); // the header's mitteY, left in the buffer
    leSetzen(erwartet, s + 72, 4, 4);
    leSetzen(erwartet, s + 76, 30, 4);
    leSetzen(erwartet, s + 80, 17, 4);
    leSetzen(erwartet, s + 92, 1362000, 4);
    // The stock has 17 buds in 18 fields, so the last entry of both tables is 0.
    const int seiten[18] = {1, -1, 1, -2, 1, -2, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, 0};
    const int knoten[18] = {1, 2, 4, 6, 7, 9, 11, 13, 14, 16, 18, 19, 21, 23, 25, 26, 28, 0};
    for (int i = 0; i < 18; ++i) {
        leSetzen(erwartet, s + 96 + 4 * i, static_cast<std::uint32_t>(seiten[i]), 4);
        leSetzen(erwartet, s + 168 + 4 * i, static_cast<std::uint32_t>(knoten[i]), 4);
    }

    // Compares byte by byte so that a failure names the offset, from which the field can be read
    // off.
    for (std::size_t i = 0; i < erwartet.size(); ++i)
        EXPECT_EQ(static_cast<int>(datei[i]), static_cast<int>(erwartet[i])) << "byte " << i;
}

TEST_F(kavDatei, aSavedVineOpensAsTheSameTreeViewWiresSeasonAndDragTarget)
{
    weinstockBauen(f);
    f.werkzeug.modus = werkzeugModus::schneiden;
    ASSERT_EQ(f.speichern(pfad("rund.kav")), "");

    fensterZustand g;
    g.formCreate(clientBreite, clientHoehe);
    // The two states are put into different modes on purpose. The mode is not part of the file, so
    // the open must end in keins, whatever either state had before.
    g.werkzeug.modus = werkzeugModus::biegen;
    ASSERT_EQ(g.laden(pfad("rund.kav")), "");

    // g laid its vine out afresh, so equal node arrays show they were derived again.
    EXPECT_EQ(baumText(g.rebe.stock.get()), baumText(f.rebe.stock.get()));
    EXPECT_EQ(g.ansicht.massstab, f.ansicht.massstab);
    EXPECT_EQ(g.ansicht.versatzX, f.ansicht.versatzX);
    EXPECT_EQ(g.ansicht.versatzY, f.ansicht.versatzY);
    EXPECT_EQ(g.ansicht.mitteX, f.ansicht.mitteX);
    EXPECT_EQ(g.ansicht.mitteY, f.ansicht.mitteY);
    EXPECT_EQ(g.draht, f.draht);
    EXPECT_EQ(g.rebe.monat, 9);
    EXPECT_EQ(g.werkzeug.zug.zugZiel, 1);
    // The label is Windows-1252, where E9 is the accented e.
    EXPECT_EQ(g.monatLabel(), " \xE9t\xE9  ");
    EXPECT_EQ(g.werkzeug.modus, werkzeugModus::keins);
    EXPECT_EQ(g.modusLabel(), "aucun ");
    EXPECT_EQ(g.rebe.aktiv, g.rebe.stock.get());
    EXPECT_EQ(g.rebe.treffer, g.rebe.stock.get());
    // The start-up stock took 17 draws, and opening creates each of the six branches with 17 more:
    // 17 + 102 = 119.
    EXPECT_EQ(g.rebe.zufallsFolge.gezogen, 17u + 17u * 6u);
}

// Offset 64 holds mitteY in the header but no field of a branch. Writing a branch leaves those
// eight bytes of the shared buffer alone, so the header's value runs through all records of the
// file.
TEST_F(kavDatei, everyBranchRecordRepeatsTheHeadersMitteY)
{
    const bytes datei = weinstockDatei();
    ASSERT_EQ(datei.size(), 7u * satz);
    const bytes mitteY = {0x00, 0x00, 0x00, 0x00, 0x00, 0x70, 0x6A, 0x40}; // 211.5
    EXPECT_EQ(teil(datei, 64, 8), mitteY);
    for (int k = 1; k < 7; ++k)
        EXPECT_EQ(teil(datei, k * satz + 64, 8), mitteY) << "record " << k;
}

// The bytes a header does not use: the flags and gap, the branch counters, bud entries 2 on.
const std::pair<int, int> kopfUngenutzt[] = {{0, 8}, {72, 96}, {104, 264}};

// The header fills in only its own fields, and the rest of the buffer goes out as the previous
// save left it. The first save therefore shows zeros there, and the second shows the bytes of B2,
// which was written last.
TEST_F(kavDatei, aHeaderCarriesTheBytesOfTheLastRecordOfTheEarlierSave)
{
    weinstockBauen(f);
    ASSERT_EQ(f.speichern(pfad("erst.kav")), "");
    ASSERT_EQ(f.speichern(pfad("zweit.kav")), "");
    const bytes erst = dateiBytes(pfad("erst.kav"));
    const bytes zweit = dateiBytes(pfad("zweit.kav"));
    ASSERT_EQ(erst.size(), 7u * satz);
    ASSERT_EQ(zweit.size(), erst.size());

    for (const auto& [von, bis] : kopfUngenutzt) {
        EXPECT_EQ(teil(erst, von, bis - von), bytes(bis - von, 0)) << "first save, " << von;
        EXPECT_EQ(teil(zweit, von, bis - von), teil(erst, 6 * satz + von, bis - von))
            << "second save, " << von;
    }
    // B2, the last branch in pre-order: trunk flag set, laenge 12.
    EXPECT_EQ(zweit[1], 1);
    // Offset 72 is the length in a branch record but unused in a header, so B2's 12 shows through.
    EXPECT_EQ(teil(zweit, 72, 4), (bytes{12, 0, 0, 0}));
    // The branch records are the same in both saves; only the unused header bytes differ.
    EXPECT_EQ(teil(zweit, satz, zweit.size() - satz), teil(erst, satz, erst.size() - satz));
}

TEST_F(kavDatei, aHeaderAfterAnOpenCarriesTheLastRecordReadNotTrailingOnes)
{
    bytes datei = weinstockDatei();
    const bytes letzter = teil(datei, 6 * satz, satz);
    // One whole surplus record with a byte value that would be easy to recognise if the open took
    // it into the buffer.
    datei.insert(datei.end(), satz, 0xAB);
    dateiSchreiben(pfad("mit-rest.kav"), datei);

    ASSERT_EQ(f.laden(pfad("mit-rest.kav")), "");
    EXPECT_EQ(bytes(f.datei.satz.begin(), f.datei.satz.end()), letzter);
    ASSERT_EQ(f.speichern(pfad("danach.kav")), "");
    const bytes danach = dateiBytes(pfad("danach.kav"));
    for (const auto& [von, bis] : kopfUngenutzt)
        EXPECT_EQ(teil(danach, von, bis - von), teil(letzter, von, bis - von)) << von;
}

// With no stock record in the file, the open falls back on a freshly reset stock but keeps the
// view, wires, season and drag target of the header. The window size comes from the last resize,
// not from the file.
TEST_F(kavDatei, aHeaderOnlyFileOpensAsTheResetStockWithTheHeadersView)
{
    const bytes datei = weinstockDatei();
    dateiSchreiben(pfad("kopf.kav"), teil(datei, 0, satz));
    f.formResize(801, 600); // the reset takes the client size as last measured
    f.draht = {1.0, 2.0, 3.0};

    ASSERT_EQ(f.laden(pfad("kopf.kav")), "");

    // The same point of the random sequence as New right after start-up.
    fensterZustand vergleich;
    vergleich.formCreate(clientBreite, clientHoehe);
    // New spends the second set of 17 draws, just as the reset in the open does. Only then do the
    // buds of the two stocks agree.
    vergleich.neuClick();
    EXPECT_EQ(baumText(f.rebe.stock.get()), baumText(vergleich.rebe.stock.get()));
    EXPECT_EQ(f.ansicht.massstab, 1.44);
    EXPECT_EQ(f.ansicht.versatzX, -250.5);
    EXPECT_EQ(f.ansicht.versatzY, -180.25);
    EXPECT_EQ(f.ansicht.mitteX, 300.0);
    EXPECT_EQ(f.ansicht.mitteY, 211.5);
    EXPECT_EQ(f.draht, (std::array<double, 3>{-12.5, 3.0, 20.75}));
    EXPECT_EQ(f.rebe.monat, 9);
    EXPECT_EQ(f.werkzeug.zug.zugZiel, 1);
    EXPECT_EQ(f.ansicht.fensterBreite, 801);
    EXPECT_EQ(f.ansicht.fensterHoehe, 600);
    // The drawing area is the client area less 95 in width and 16 in height, here 706 by 584.
    EXPECT_EQ(f.paintBoxBreite(), 801 - 95);
    EXPECT_EQ(f.paintBoxHoehe(), 600 - 16);
    EXPECT_EQ(bytes(f.datei.satz.begin(), f.datei.satz.end()), teil(datei, 0, satz));
}

// One way to spoil a good file: machen edits the bytes in place, and problem has to occur in the
// message that refuses the result.
struct schlechteDatei {
    const char* fall;
    std::function<void(bytes&)> machen;
    const char* problem; // a piece of the message
};

// A chain of shoots below the stock, `ebenen` levels with the stock; the deepest announces one
// more shoot when `weiter` is set.
void ketteMachen(bytes& b, int ebenen, bool weiter)
{
    // The template is record 6, the leaf B2, so b must still hold the seven records of the
    // six-branch vine. It has to be copied before the resize below cuts b down to its header.
    bytes vorlage = teil(b, 6 * satz, satz);
    for (int i = 0; i < 18; ++i)
        vorlage.at(240 + i) = 0;
    b.resize(satz);
    for (int ebene = 1; ebene <= ebenen; ++ebene) {
        b.insert(b.end(), vorlage.begin(), vorlage.end());
        // Sets the flag of slot 3 in the record just appended. Each record announces the next one,
        // so the last must stay clear unless a missing shoot is wanted. With 1000 levels and
        // weiter set, the file has 1000 branch records and announces a branch on level 1001.
        if (ebene < ebenen || weiter)
            b[b.size() - satz + 240 + 3] = 1;
    }
}

void textSetzen(bytes& b, const std::string& text)
{
    b.assign(text.begin(), text.end());
}

TEST_F(kavDatei, aBadFileIsRefusedWithAMessageAndChangesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each case starts from the good file, where record 0 is the header and records 1 to 6 are
    // stock, A, A0, A16, B and B2. The integer cases sit just outside the range: laenge, for
    // example, may be 30 but not 31 or -1. Messages count buds and wires from one, so entry 17 of
    // augenKnoten is reported as bud 18, and the wire at offset 16 as wire 2.
    const schlechteDatei faelle[] = {
        {"empty", [](bytes& b) { b.clear(); }, "vide"},
        {"shorter than a header", [](bytes& b) { b.resize(100); },
         "ce fichier n'est pas une vigne (il est trop court)"},
        // A lesson chosen in place of a vine is named as one, short or long.
        {"a short lesson", [](bytes& b) { textSetzen(b, "start 697 466\ngrow 3\n"); },
         "c'est une leçon de taille, pas une vigne"},
        {"a lesson as the program writes it",
         [](bytes& b) {
             // The row of 400 # signs makes the text longer than a header, so its length alone
             // cannot give it away.
             textSetzen(b, "# Leçon de taille : taille-batch la rejoue jusqu'au même état.\n"
                           "start 697 466\npaint\n" +
                               std::string(400, '#') + "\n");
         },
         "c'est une leçon de taille, pas une vigne"},
        {"a lesson from Windows",
         [](bytes& b) {
             // A byte order mark, a blank line, an indented comment and a tab all stand before the
             // start command, and none of them may hide it. The 100 repeated lines add 600 bytes,
             // which takes the text past the size of a header.
             std::string t = "\xEF\xBB\xBF\r\n  # \r\n\tstart 697 466\r\n";
             for (int k = 0; k < 100; ++k)
                 t += "grow\r\n";
             textSetzen(b, t);
         },
         "c'est une leçon de taille, pas une vigne"},
        {"a text whose start comes too late to be seen",
         [](bytes& b) { textSetzen(b, "# " + std::string(300, 'x') + "\nstart 697 466\n"); },
         "en-tête"},
        {"cut inside the stock", [](bytes& b) { b.resize(satz + 100); }, "branche n° 1 est coupée"},
        {"cut inside the last shoot", [](bytes& b) { b.resize(b.size() - 10); }, "coupée"},
        {"laenge 31", [](bytes& b) { intSetzen(b, 3, 72, 31); }, "longueur 31"},
        {"laenge -1", [](bytes& b) { intSetzen(b, 1, 72, -1); }, "longueur -1"},
        {"laengeVorSchnitt 31", [](bytes& b) { intSetzen(b, 2, 76, 31); }, "avant la taille 31"},
        {"augen 18", [](bytes& b) { intSetzen(b, 4, 80, 18); }, "yeux 18"},
        {"augen -1", [](bytes& b) { intSetzen(b, 1, 80, -1); }, "yeux -1"},
        {"augenKnoten 31", [](bytes& b) { intSetzen(b, 5, 168 + 4 * 17, 31); }, "œil 18 31"},
        {"augenKnoten -1", [](bytes& b) { intSetzen(b, 1, 168, -1); }, "œil 1 -1"},
        {"augenSeite 3", [](bytes& b) { intSetzen(b, 6, 96 + 4 * 5, 3); }, "côté de l'œil 6 3"},
        {"augenSeite -3", [](bytes& b) { intSetzen(b, 2, 96, -3); }, "côté de l'œil 1 -3"},
        {"monat 0", [](bytes& b) { intSetzen(b, 0, 96, 0); }, "mois 0"},
        {"monat 13", [](bytes& b) { intSetzen(b, 0, 96, 13); }, "mois 13"},
        {"zugZiel 3", [](bytes& b) { intSetzen(b, 0, 100, 3); }, "déplacement 3"},
        {"zugZiel -1", [](bytes& b) { intSetzen(b, 0, 100, -1); }, "déplacement -1"},
        {"zugZiel 5", [](bytes& b) { intSetzen(b, 0, 100, 5); }, "déplacement 5"},
        {"a wire NaN", [nan](bytes& b) { doubleSetzen(b, 0, 16, nan); }, "fil 2"},
        {"versatzX -inf", [inf](bytes& b) { doubleSetzen(b, 0, 32, -inf); }, "horizontal"},
        {"kruemmung inf", [inf](bytes& b) { doubleSetzen(b, 4, 48, inf); }, "courbure"},
        {"basisRichtung NaN", [nan](bytes& b) { doubleSetzen(b, 1, 32, nan); }, "direction"},
        {"massstab 0", [](bytes& b) { doubleSetzen(b, 0, 56, 0.0); }, "échelle nulle"},
        {"massstab negative", [](bytes& b) { doubleSetzen(b, 0, 56, -1.5); }, "échelle nulle"},
        {"massstab NaN", [nan](bytes& b) { doubleSetzen(b, 0, 56, nan); }, "échelle n'est pas"},
        // Finite, yet the node angles of the shape would overflow to infinity.
        {"kruemmung -5e307", [](bytes& b) { doubleSetzen(b, 2, 48, -5e307); }, "courbure hors"},
        {"gliedLaenge 1e101", [](bytes& b) { doubleSetzen(b, 5, 40, 1e101); }, "nœud hors"},
        // A growing branch would shorten below no length.
        {"kraft -3", [](bytes& b) { doubleSetzen(b, 1, 16, -3.0); }, "vigueur négative"},
        {"kraft 1e101", [](bytes& b) { doubleSetzen(b, 1, 16, 1e101); }, "vigueur hors"},
        // Node 1 of a branch of length 12 would divide by 1 * -12 + 12.
        {"daempfung -12", [](bytes& b) { doubleSetzen(b, 2, 8, -12.0); }, "amortissement négatif"},
        {"a shoot announced at level 1001", [](bytes& b) { ketteMachen(b, 1000, true); },
         "1000 niveaux"},
        {"a chain of 1001 records", [](bytes& b) { ketteMachen(b, 1001, false); }, "1000 niveaux"},
    };

    weinstockBauen(f);
    f.werkzeug.modus = werkzeugModus::schneiden;
    // An undo copy is present as well, so the comparison also covers the backup tree and its
    // month.
    f.rebe.stock->kopieren(f.rebe.zufallsFolge, f.rebe.sicherung);
    f.rebe.sicherungMonat = 8;
    ASSERT_EQ(f.speichern(pfad("vorher.kav")), ""); // leaves bytes in the buffer
    const bytes gut = dateiBytes(pfad("vorher.kav"));

    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        // Every case edits a fresh copy, so the damage does not add up from one case to the next.
        bytes b = gut;
        fall.machen(b);
        const std::string ziel = pfad("schlecht.kav");
        dateiSchreiben(ziel, b);
        const std::string vorher = zustandText(f);
        const std::string meldung = f.laden(ziel);
        EXPECT_NE(meldung.find(ziel), std::string::npos) << meldung;
        EXPECT_NE(meldung.find(fall.problem), std::string::npos) << meldung;
        // Addresses are included here: a refused open must keep the very objects, not put equal
        // ones in their place.
        EXPECT_EQ(zustandText(f), vorher);
    }

    // A path with no file and a path to a folder fail before any content is read, and they too
    // must leave the state alone.
    for (const std::string& ziel : {pfad("fehlt.kav"), ordner.string()}) {
        SCOPED_TRACE(ziel);
        const std::string vorher = zustandText(f);
        const std::string meldung = f.laden(ziel);
        EXPECT_NE(meldung.find(ziel), std::string::npos) << meldung;
        EXPECT_EQ(zustandText(f), vorher);
    }
    EXPECT_NE(f.laden(pfad("fehlt.kav")).find("n'existe pas"), std::string::npos);
    EXPECT_NE(f.laden(ordner.string()).find("dossier"), std::string::npos);
}

// The counterpart of the two refused chains: 1000 levels, counting the stock, is the deepest tree
// that opens.
TEST_F(kavDatei, aTreeOfAThousandLevelsOpens)
{
    bytes b = weinstockDatei();
    ketteMachen(b, 1000, false);
    dateiSchreiben(pfad("tief.kav"), b);
    ASSERT_EQ(f.laden(pfad("tief.kav")), "");
    int ebenen = 0;
    // Follows slot 3, the one that ketteMachen uses for every link.
    for (const zweig* z = f.rebe.stock.get(); z; z = z->triebe[3].get())
        ++ebenen;
    EXPECT_EQ(ebenen, 1000);
    EXPECT_EQ(f.rebe.stock->zweigAnzahl(), 1000);
}

// Each flag is set to 7 where it was zero, so a reader that accepts only 1 would show up here.
TEST_F(kavDatei, anyBooleanByteOtherThanZeroReadsTrue)
{
    bytes b = weinstockDatei();
    b[1 * satz + 0] = 7;       // the stock's geschnitten
    b[5 * satz + 2] = 7;       // B's lebendig, saved false
    b[1 * satz + 240 + 9] = 7; // a shoot on the stock's slot 9, after B's subtree
    const bytes b2 = teil(b, 6 * satz, satz);
    // Slot 9 comes after slot 4, so in pre-order the announced shoot is read after B and its
    // child. Its record therefore belongs at the end of the file, and a copy of B2 fills it.
    b.insert(b.end(), b2.begin(), b2.end());
    dateiSchreiben(pfad("sieben.kav"), b);

    ASSERT_EQ(f.laden(pfad("sieben.kav")), "");
    EXPECT_TRUE(f.rebe.stock->geschnitten);
    ASSERT_NE(f.rebe.stock->triebe[4], nullptr);
    EXPECT_TRUE(f.rebe.stock->triebe[4]->lebendig);
    ASSERT_NE(f.rebe.stock->triebe[9], nullptr);
    EXPECT_EQ(f.rebe.stock->triebe[9]->laenge, 12);
    EXPECT_TRUE(f.rebe.stock->triebe[9]->stamm);
}

// A file may stop between two records, though not inside one. Shoots that were announced but have
// no record stay as they were created. B2 never comes into being, since only B's missing record
// could have announced it.
TEST_F(kavDatei, aFileEndingAtARecordBoundaryLeavesTheMissingShootsAsCreated)
{
    const bytes datei = weinstockDatei();
    dateiSchreiben(pfad("kurz.kav"), teil(datei, 0, 4 * satz)); // header, stock, A, A0
    ASSERT_EQ(f.laden(pfad("kurz.kav")), "");

    const zweig& a = *f.rebe.stock->triebe[1];
    ASSERT_NE(a.triebe[0], nullptr);
    EXPECT_EQ(a.triebe[0]->laenge, 4);
    // Created in pre-order: the stock, A, A0, then A16 and B whose records are missing.
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen, 17u + 17u * 5u);
    zufall folge;
    // Passes over 68 draws: 17 for the start-up stock and 17 each for stock, A and A0. The next
    // two sets belong to A16 and B in this order, so the loop below has to visit them in the same
    // order.
    for (int i = 0; i < 17 * 4; ++i)
        folge.naechste();
    for (const zweig* fehlt : {a.triebe[16].get(), f.rebe.stock->triebe[4].get()}) {
        ASSERT_NE(fehlt, nullptr);
        const auto wieNeu = ueblicherTrieb(folge, 0.0);
        EXPECT_EQ(fehlt->laenge, 30);
        EXPECT_EQ(fehlt->winkel, 0.0);
        EXPECT_EQ(fehlt->kruemmung, 0.1);
        EXPECT_FALSE(fehlt->stamm);
        EXPECT_EQ(fehlt->augenSeite, wieNeu->augenSeite);
        EXPECT_EQ(fehlt->augenKnoten, wieNeu->augenKnoten);
        // Not shaped: formen would have set the node angles and thicknesses.
        EXPECT_EQ(fehlt->knotenWinkel, wieNeu->knotenWinkel);
        EXPECT_EQ(fehlt->dicken, wieNeu->dicken);
        // Without a record there are no flags to read, so the shoot has no shoots of its own.
        EXPECT_EQ(fehlt->zweigAnzahl(), 1);
    }
    // Both sequences have now made 102 draws and must stand at the same point.
    EXPECT_EQ(f.rebe.zufallsFolge.seed, folge.seed);
    // The buffer still holds A0, the last record that was really read.
    EXPECT_EQ(bytes(f.datei.satz.begin(), f.datei.satz.end()), teil(datei, 3 * satz, satz));
}

TEST_F(kavDatei, recordsAfterTheLastBranchAreIgnoredUnchecked)
{
    const bytes datei = weinstockDatei();
    dateiSchreiben(pfad("sauber.kav"), datei);
    fensterZustand sauber;
    sauber.formCreate(clientBreite, clientHoehe);
    ASSERT_EQ(sauber.laden(pfad("sauber.kav")), "");

    bytes mitRest = datei;
    mitRest.insert(mitRest.end(), satz + 100, 0xFF); // laenge -1, NaN doubles, a cut record
    dateiSchreiben(pfad("rest.kav"), mitRest);
    ASSERT_EQ(f.laden(pfad("rest.kav")), "");
    // The two states own different objects, so the addresses are left out.
    EXPECT_EQ(zustandText(f, false), zustandText(sauber, false));
}

// The undo copy must remain the same object with the same content, even though the vine beside it
// is replaced. Hit node, cursor and start size are not in the file, and the open does not reset
// them either.
TEST_F(kavDatei, anOpenKeepsTheUndoCopyAndWhatTheViewResetDoesNotTouch)
{
    weinstockBauen(f);
    f.rebe.stock->kopieren(f.rebe.zufallsFolge, f.rebe.sicherung);
    f.rebe.sicherungMonat = 7;
    f.rebe.trefferKnoten = 5;
    f.werkzeug.cursorNummer = cursorHand;
    const zweig* sicherung = f.rebe.sicherung.get();
    const std::string sicherungVorher = baumText(sicherung);
    const bytes datei = weinstockDatei();
    // Header and stock alone make a valid file, with a tree that clearly differs from the one in
    // f.
    dateiSchreiben(pfad("andere.kav"), teil(datei, 0, 2 * satz));

    ASSERT_EQ(f.laden(pfad("andere.kav")), "");
    EXPECT_EQ(f.rebe.sicherung.get(), sicherung);
    EXPECT_EQ(baumText(f.rebe.sicherung.get()), sicherungVorher);
    EXPECT_EQ(f.rebe.sicherungMonat, 7);
    EXPECT_TRUE(f.rueckAktiv());
    EXPECT_EQ(f.rebe.trefferKnoten, 5);
    EXPECT_EQ(f.werkzeug.cursorNummer, cursorHand);
    EXPECT_EQ(f.ansicht.startBreite, clientBreite);
    EXPECT_EQ(f.ansicht.startHoehe, clientHoehe);
}

TEST_F(kavDatei, aFailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    weinstockBauen(f);
    const std::string alt = pfad("alt.kav");
    ASSERT_EQ(f.speichern(alt), "");
    const bytes altInhalt = dateiBytes(alt);
    // Drops A with its two shoots, so a save that did reach the old file would change its content.
    f.rebe.stock->triebe[1].reset(); // the vine changes, the old file must not
    const std::set<std::string> inhalt = ordnerInhalt();
    const zweigSatz satzVorher = f.datei.satz;

    // A folder that does not exist: nothing was written, so the buffer is as before.
    const std::string ohneOrdner = pfad("fehlt/x.kav");
    std::string meldung = f.speichern(ohneOrdner);
    EXPECT_NE(meldung.find(ohneOrdner), std::string::npos) << meldung;
    EXPECT_NE(meldung.find("n'existe pas"), std::string::npos) << meldung;
    EXPECT_EQ(f.datei.satz, satzVorher);
    EXPECT_EQ(ordnerInhalt(), inhalt);

    // A folder where the file should go.
    const std::string ordnerZiel = pfad("ziel.kav");
    fs::create_directory(ordnerZiel);
    // A file inside keeps the target folder from being empty, so neither a rename over it nor a
    // simple removal could succeed unnoticed.
    dateiSchreiben(fs::path(ordnerZiel) / "drin", {1, 2, 3});
    const std::set<std::string> mitOrdner = ordnerInhalt();
    meldung = f.speichern(ordnerZiel);
    EXPECT_NE(meldung.find(ordnerZiel), std::string::npos) << meldung;
    EXPECT_NE(meldung.find("dossier"), std::string::npos) << meldung;
    EXPECT_EQ(ordnerInhalt(), mitOrdner);
    EXPECT_EQ(dateiBytes(fs::path(ordnerZiel) / "drin"), (bytes{1, 2, 3}));

    // A write that fails halfway, over the old file; the size limit holds for root as well.
    rlimit grenzeVorher{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &grenzeVorher), 0);
    rlimit grenze = grenzeVorher;
    // The vine is now stock, B and B2, which with the header makes 4 * 264 = 1056 bytes. A limit
    // of 1000 therefore breaks the write inside the last record. Only the soft limit is lowered,
    // so it can be raised again afterwards.
    grenze.rlim_cur = 1000;
    // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error that the save can report.
    const auto signalVorher = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &grenze), 0);
    meldung = f.speichern(alt);
    // The limit holds for the whole process, so it is restored before anything else is written,
    // the old signal handling after it.
    setrlimit(RLIMIT_FSIZE, &grenzeVorher);
    std::signal(SIGXFSZ, signalVorher);
    EXPECT_NE(meldung.find(alt), std::string::npos) << meldung;
    EXPECT_EQ(dateiBytes(alt), altInhalt);
    EXPECT_EQ(ordnerInhalt(), mitOrdner);
}

// Shows that size alone does not stop an open or a save, as long as the depth stays small.
TEST_F(kavDatei, aHundredThousandBranchFileOpensAndSavesWhole)
{
    // Every branch of five levels carries 18 shoots: 1 + 18 + 18^2 + 18^3 + 18^4 branches.
    const bytes vorlage = weinstockDatei();
    bytes b = teil(vorlage, 0, satz);
    // Record 2 is A. Its copies differ only in the 18 shoot flags: all set for levels 1 to 4, all
    // clear for the leaves on level 5.
    bytes voll = teil(vorlage, 2 * satz, satz);
    bytes blatt = voll;
    std::fill(voll.begin() + 240, voll.begin() + 258, 1);
    std::fill(blatt.begin() + 240, blatt.begin() + 258, 0);
    // Appends a branch before its shoots, which is the pre-order the reader expects. It is a
    // std::function so that it can call itself by name.
    std::function<void(int)> anhaengen = [&](int ebene) {
        const bytes& r = ebene < 5 ? voll : blatt;
        b.insert(b.end(), r.begin(), r.end());
        if (ebene < 5)
            for (int i = 0; i < 18; ++i)
                anhaengen(ebene + 1);
    };
    anhaengen(1);
    // The sum is 1 + 18 + 324 + 5832 + 104976 = 111151 branches. With the header that makes 111152
    // records, or 29344128 bytes.
    constexpr long long anzahl = 1 + 18 + 18 * 18 + 18 * 18 * 18 + 18 * 18 * 18 * 18;
    ASSERT_EQ(b.size(), static_cast<std::size_t>(satz * (anzahl + 1)));
    dateiSchreiben(pfad("gross.kav"), b);

    ASSERT_EQ(f.laden(pfad("gross.kav")), "");
    EXPECT_EQ(f.rebe.stock->zweigAnzahl(), anzahl);
    EXPECT_EQ(f.rebe.zufallsFolge.gezogen, 17u + 17u * anzahl);
    ASSERT_EQ(f.speichern(pfad("gross2.kav")), "");
    EXPECT_EQ(dateiBytes(pfad("gross2.kav")).size(), b.size());
}

} // namespace
} // namespace taille

namespace taille {
namespace {

// A round trip with a foreign file: machen edits the bytes before the open, and tun then works on
// the opened vine. The name becomes part of the test name, so it must be unique and may hold only
// letters, digits and underscores.
struct wiederFall {
    const char* name;
    std::function<void(bytes&)> machen;
    std::function<void(fensterZustand&)> tun;
};

// googletest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const wiederFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class wiederOeffnen : public kavDatei, public ::testing::WithParamInterface<wiederFall> {};

// A file that opens, then what the user does to its vine: the save goes through and the saved
// file opens again. A step refused on the way changes nothing.
TEST_P(wiederOeffnen, whatTheProgramSavesOpensAgain)
{
    bytes b = weinstockDatei();
    GetParam().machen(b);
    dateiSchreiben(pfad("fremd.kav"), b);
    ASSERT_EQ(f.laden(pfad("fremd.kav")), "");
    GetParam().tun(f);
    ASSERT_EQ(f.speichern(pfad("gespeichert.kav")), "");
    fensterZustand leser;
    leser.formCreate(clientBreite, clientHoehe);
    EXPECT_EQ(leser.laden(pfad("gespeichert.kav")), "");
}

// A step may be refused with a message, and then the state must read as before; accepted steps are
// not compared. The fatal assertion leaves only this function, so the calling test carries on with
// its save.
void wachsen(fensterZustand& f, int schritte)
{
    for (int s = 0; s < schritte; ++s) {
        const std::string vorher = zustandText(f, false);
        if (!f.wachsenClick().empty()) {
            ASSERT_EQ(zustandText(f, false), vorher) << "step " << s;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    alle, wiederOeffnen,
    ::testing::Values(wiederFall{"vigourAndSegmentLengthAtTheBound",
                                 [](bytes& b) {
                                     // 1e100 is the largest vigour and segment length tried that
                                     // still opens, as 1e101 is refused. Growing from here is what
                                     // could push a value past the bound.
                                     doubleSetzen(b, 1, 16, 1e100);
                                     doubleSetzen(b, 1, 40, 1e100);
                                     intSetzen(b, 1, 88, 0); // young, so that it lengthens
                                 },
                                 [](fensterZustand& f) { wachsen(f, 2); }},
                      // Long shoots in the age that breaks its buds, one below the other.
                      wiederFall{"aThousandLevelsGrownTwoYears",
                                 [](bytes& b) {
                                     ketteMachen(b, 1000, false);
                                     // Record 0 is the header, so the thousand branches are
                                     // records 1 to 1000.
                                     for (int k = 1; k <= 1000; ++k) {
                                         intSetzen(b, k, 72, 30);
                                         intSetzen(b, k, 88, 9);
                                     }
                                 },
                                 [](fensterZustand& f) { wachsen(f, 24); }},
                      wiederFall{"aTinySegmentLength",
                                 [](bytes& b) {
                                     for (int k = 1; k <= 6; ++k)
                                         doubleSetzen(b, k, 40, 1e-300);
                                 },
                                 [](fensterZustand& f) { wachsen(f, 14); }},
                      wiederFall{"theSmallestScalePanned",
                                 [](bytes& b) { doubleSetzen(b, 0, 56, 5e-324); },
                                 [](fensterZustand& f) {
                                     // The scale 5e-324 is the smallest positive double and passes
                                     // the check against zero. Dividing 1 by it already overflows
                                     // to infinity, and a file with an infinite offset would be
                                     // refused, so panning must not leave one behind.
                                     f.hochClick();
                                     f.linksClick();
                                     f.runterClick();
                                     f.rechtsClick();
                                 }}),
    [](const auto& fall) { return std::string(fall.param.name); });

// The step a vine at the bounds cannot take is refused with a message, and the vine, the tool
// and the random sequence stay as they were.
TEST_F(kavDatei, aStepThatWouldGrowBeyondWhatAFileHoldsIsTakenBackWithAMessage)
{
    bytes b = weinstockDatei();
    // With vigour and segment length both at 1e100, the first growing step is already the one that
    // must be refused.
    doubleSetzen(b, 1, 16, 1e100);
    doubleSetzen(b, 1, 40, 1e100);
    intSetzen(b, 1, 88, 0); // the stock young again, so that it lengthens
    dateiSchreiben(pfad("fremd.kav"), b);
    ASSERT_EQ(f.laden(pfad("fremd.kav")), "");
    const std::string vorher = zustandText(f, false);
    const std::string meldung = f.wachsenClick();
    EXPECT_NE(meldung.find("impossible à rouvrir"), std::string::npos) << meldung;
    // Addresses are left out, so the vine put back may be an equal one in new objects.
    EXPECT_EQ(zustandText(f, false), vorher);
}

// Only a vine from a file is looked over for the bounds before a step, and only until a step
// finds it well within them; the program's own vine never is, however big it grows.
TEST_F(kavDatei, theBoundsAreLookedForOnlyInAVineFromAFileUntilItIsFoundTame)
{
    wachsen(f, 14);
    EXPECT_FALSE(f.rebe.grenzenPruefen);
    ASSERT_EQ(f.speichern(pfad("eigen.kav")), "");
    ASSERT_EQ(f.laden(pfad("eigen.kav")), "");
    // Opening sets the flag even for a file the program saved itself, since the open does not tell
    // the two apart. The next step finds the vine well within the bounds and clears it.
    EXPECT_TRUE(f.rebe.grenzenPruefen);
    ASSERT_EQ(f.wachsenClick(), "");
    EXPECT_FALSE(f.rebe.grenzenPruefen);

    bytes b = weinstockDatei();
    doubleSetzen(b, 1, 16, 1e100);
    dateiSchreiben(pfad("fremd.kav"), b);
    ASSERT_EQ(f.laden(pfad("fremd.kav")), "");
    // The message is not looked at, because the flag must stay set whether this step is taken or
    // refused: a vigour this close to the bound is not tame.
    f.wachsenClick();
    EXPECT_TRUE(f.rebe.grenzenPruefen);
}

} // namespace
} // namespace taille
