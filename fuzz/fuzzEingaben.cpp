#include "fuzzEingaben.h"

#include <QByteArray>
#include <QPixmap>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "app/fensterZustand.h"
#include "app/zeilen.h"
#include "draw/protokollLeinwand.h"
#include "help/hilfeText.h"
#include "qt/cursorDatei.h"
#include "qt/qtLeinwand.h"
#include "skript/skript.h"

namespace taille {

namespace {

namespace fs = std::filesystem;

// Two years of growth: fifty branches, every season seen twice. Each further year multiplies the
// vine and the time of every input several times; a longer campaign may ask for more years with
// TAILLE_FUZZ_JAHRE (its findings replay with as many).
int saisonSchritteMax()
{
    static const int schritte = [] {
        const char* jahre = std::getenv("TAILLE_FUZZ_JAHRE");
        const int n = jahre ? std::atoi(jahre) : 0;
        return 12 * (n >= 1 && n <= 8 ? n : 2);
    }();
    return schritte;
}
// The picture of a bigger paint box costs more to fill and to write than it teaches.
constexpr int clientGrenze = 1200;
// Encoding a PNG took most of the time of every input that wrote several; one picture per input
// tries the QPainter canvas just as well.
constexpr int pngMax = 1;
// "paint 300000000" draws for hours; a few repaints show all that many would.
constexpr int malenMax = 8;

// A folder of this process, removed when it ends.
class arbeitsOrdner {
public:
    arbeitsOrdner()
    {
        std::error_code fehler;
        std::string muster = (fs::temp_directory_path(fehler) / "taille-fuzz-XXXXXX").string();
        if (::mkdtemp(muster.data()))
            pfad = muster;
    }
    arbeitsOrdner(const arbeitsOrdner&) = delete;
    arbeitsOrdner& operator=(const arbeitsOrdner&) = delete;
    ~arbeitsOrdner()
    {
        std::error_code fehler;
        if (!pfad.empty())
            fs::remove_all(pfad, fehler);
    }

    // Emptied first, so that no input sees what another one wrote.
    const std::string& leeren()
    {
        std::error_code fehler;
        if (!pfad.empty())
            for (const auto& eintrag : fs::directory_iterator(pfad, fehler))
                fs::remove_all(eintrag.path(), fehler);
        return pfad;
    }

    std::string pfad;
};

arbeitsOrdner& eingabeOrdner()
{
    static arbeitsOrdner ordner;
    return ordner;
}

arbeitsOrdner& pruefOrdner()
{
    static arbeitsOrdner ordner;
    return ordner;
}

std::string dateiLesen(const std::string& pfad)
{
    std::ifstream ein(pfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>());
}

// The header bytes that hold no field repeat whatever record the buffer held before.
bool kopfOhneFeld(std::size_t k)
{
    return k < 8 || (k >= 72 && k < 96) || (k >= 104 && k < satzGroesse);
}

// A vine file the program wrote must open again, and saved once more give the same records.
std::string wiederOeffnen(const std::string& pfad)
{
    const std::string ordner = pruefOrdner().leeren();
    if (ordner.empty())
        return "no folder to check the saved file in";
    const std::string erst = dateiLesen(pfad);
    fensterZustand wieder;
    wieder.formCreate(startClientBreite, startClientHoehe);
    if (std::string meldung = wieder.laden(pfad); !meldung.empty())
        return "the program cannot open the vine it saved: " + meldung;
    const std::string zweitPfad = ordner + "/zweit.kav";
    if (std::string meldung = wieder.speichern(zweitPfad); !meldung.empty())
        return "saving the reopened vine failed: " + meldung;
    const std::string zweit = dateiLesen(zweitPfad);
    if (zweit.size() != erst.size())
        return "the reopened vine saves " + std::to_string(zweit.size()) + " bytes, not " +
               std::to_string(erst.size());
    for (std::size_t k = 0; k < erst.size(); ++k)
        if (erst[k] != zweit[k] && !kopfOhneFeld(k))
            return "the reopened vine saves byte " + std::to_string(k) + " differently";
    return {};
}

// The bounds of the vine model that every branch keeps, whatever its numbers.
std::string baumPruefen(const zweig& z)
{
    if (z.laenge < 0 || z.laenge >= knotenFelder || z.laengeVorSchnitt < 0 ||
        z.laengeVorSchnitt >= knotenFelder)
        return "a branch of length " + std::to_string(z.laenge) + " (before cutting " +
               std::to_string(z.laengeVorSchnitt) + ")";
    if (z.augen < 0 || z.augen >= augenFelderMax)
        return "a branch with " + std::to_string(z.augen) + " buds";
    for (int i = 0; i < augenFelderMax; ++i) {
        if (z.augenKnoten[i] < 0 || z.augenKnoten[i] >= knotenFelder)
            return "a bud at node " + std::to_string(z.augenKnoten[i]);
        if (z.augenSeite[i] < -2 || z.augenSeite[i] > 2)
            return "a bud on side " + std::to_string(z.augenSeite[i]);
    }
    for (const auto& trieb : z.triebe)
        if (trieb)
            if (std::string problem = baumPruefen(*trieb); !problem.empty())
                return problem;
    return {};
}

// Names without a folder, so that every file stays inside the input's folder.
bool nameErlaubt(const std::string& name)
{
    return name.find('/') == std::string::npos && name != "." && name != "..";
}

// One code point per byte, each well formed.
bool utf8ZeichenZaehlen(const std::string& text, std::size_t& anzahl)
{
    anzahl = 0;
    for (std::size_t k = 0; k < text.size(); ++anzahl) {
        const auto b = static_cast<unsigned char>(text[k]);
        const std::size_t laenge = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 0;
        if (laenge == 0 || k + laenge > text.size())
            return false;
        for (std::size_t f = 1; f < laenge; ++f)
            if ((static_cast<unsigned char>(text[k + f]) & 0xC0) != 0x80)
                return false;
        k += laenge;
    }
    return true;
}

} // namespace

std::string kavdateiEingabe(std::string_view daten)
{
    const std::string ordner = eingabeOrdner().leeren();
    if (ordner.empty())
        return "no folder for the saved file";
    fensterZustand f;
    protokollLeinwand protokoll;
    f.setzeLeinwand(&protokoll);
    f.formCreate(startClientBreite, startClientHoehe);
    if (!f.ladenAusDaten("eingabe.kav", std::string(daten)).empty())
        return {};

    // The open drew onto the recording canvas; now the picture the user sees.
    qtLeinwand bild;
    f.setzeLeinwand(&bild);
    f.bildZeichnen();
    const std::string pfad = ordner + "/wieder.kav";
    if (std::string meldung = f.speichern(pfad); !meldung.empty())
        return "saving an opened vine failed: " + meldung;
    if (std::string problem = wiederOeffnen(pfad); !problem.empty())
        return problem;

    // A foreign vine grows as any other and keeps the shape of a vine. Its numbers may run
    // beyond what a file may hold: the growth rules multiply an absurd geometry.
    f.wachsenClick();
    if (std::string problem = baumPruefen(*f.rebe.stock); !problem.empty())
        return "after the season step, " + problem;
    if (std::string meldung = f.speichern(pfad); !meldung.empty())
        return "saving the grown vine failed: " + meldung;
    if (std::string problem = wiederOeffnen(pfad); !problem.empty())
        return "after the season step, " + problem;
    return {};
}

// The lesson of the run, replayed on a fresh driver, reaches the same vine file.
std::string lektionWiederholen(skriptLauf& lauf, const std::string& ordner)
{
    if (!lauf.sitz.lektionGanz())
        return {};
    std::istringstream lektion(lektionText(lauf.sitz.lektion()));
    skriptLauf wieder(startClientBreite, startClientHoehe);
    std::ostringstream meldungen;
    if (skriptAbarbeiten(lektion, wieder, meldungen) == 2)
        return "the lesson of the run cannot be read back: " + meldungen.str();
    const std::string a = ordner + "/lauf-ende.kav";
    const std::string b = ordner + "/lektion-ende.kav";
    if (!lauf.zustand.speichern(a).empty() || !wieder.zustand.speichern(b).empty())
        return {};
    std::string inhaltA;
    std::string inhaltB;
    if (!kavDateiHolen(a, inhaltA).empty() || !kavDateiHolen(b, inhaltB).empty())
        return {};
    if (inhaltA != inhaltB)
        return "the lesson of the run replays to another vine file";
    return {};
}

std::string skriptEingabe(std::string_view daten)
{
    const std::string ordner = eingabeOrdner().leeren();
    if (ordner.empty())
        return "no folder for the script's files";
    skriptLauf lauf(startClientBreite, startClientHoehe);
    std::ostringstream meldungen;
    int schritte = 0;
    int bilder = 0;
    int gemalt = 0;
    std::istringstream skript{std::string(daten)};
    zeilenLeser leser(skript);
    std::string text;
    for (zeilenLeser::ergebnis e; (e = leser.naechste(text)) != zeilenLeser::ergebnis::ende;) {
        if (e == zeilenLeser::ergebnis::zuLang)
            return {}; // the driver stops here
        const skriptZeile zeile = zeileLesen(text);
        if (!zeile.fehler.empty())
            return {}; // the driver stops here
        if (!zeile.aktion)
            continue;
        befehl b = *zeile.aktion;
        switch (b.art) {
        case befehlArt::png:
        case befehlArt::ppm:
            if (bilder++ >= pngMax)
                continue;
            [[fallthrough]];
        case befehlArt::speichern:
        case befehlArt::laden:
        case befehlArt::protokoll:
        case befehlArt::lektionSpeichern:
        case befehlArt::vorschauPng:
        case befehlArt::vorschauProtokoll:
        case befehlArt::bericht:
            if (!nameErlaubt(b.datei))
                continue;
            b.datei = ordner + "/" + b.datei;
            break;
        case befehlArt::vergleichen:
            // Two files read and one written, all in the script's own folder.
            if (!nameErlaubt(b.datei) || b.weitere.size() != 2 || !nameErlaubt(b.weitere[0]) ||
                !nameErlaubt(b.weitere[1]))
                continue;
            b.datei = ordner + "/" + b.datei;
            for (std::string& weitere : b.weitere)
                weitere = ordner + "/" + weitere;
            break;
        case befehlArt::wachsen:
            b.a = std::min(b.a, saisonSchritteMax() - schritte);
            if (b.a <= 0)
                continue;
            schritte += b.a;
            break;
        case befehlArt::malen:
            b.a = std::min(b.a, malenMax - gemalt);
            if (b.a <= 0)
                continue;
            gemalt += b.a;
            break;
        case befehlArt::druecken:
            // A press in grow mode is a season step as well.
            if (lauf.zustand.werkzeug.modus == werkzeugModus::wachsen &&
                schritte++ >= saisonSchritteMax())
                continue;
            break;
        case befehlArt::groesse:
        case befehlArt::groesseOhneMalen:
        case befehlArt::start:
            if (b.a > clientGrenze || b.b > clientGrenze)
                continue;
            break;
        default:
            break;
        }
        const bool gut = lauf.ausfuehren(b, meldungen);
        if (gut && b.art == befehlArt::speichern)
            if (std::string problem = wiederOeffnen(b.datei); !problem.empty())
                return problem;
    }
    return lektionWiederholen(lauf, ordner);
}

std::string hilfetextEingabe(std::string_view daten)
{
    const std::string bytes(daten);
    std::size_t summe = 0;
    for (const std::string& zeile : hilfeZeilen(bytes)) {
        if (zeile.find_first_of("\r\x1A") != std::string::npos)
            return "a help text line holds a CR or a Ctrl-Z";
        summe += zeile.size();
        std::size_t zeichen = 0;
        if (!utf8ZeichenZaehlen(cp1252NachUtf8(zeile), zeichen) || zeichen != zeile.size())
            return "a help text line does not become one UTF-8 character per byte";
    }
    if (summe > bytes.size())
        return "the help text lines hold more bytes than the file";
    return {};
}

std::string cursorEingabe(std::string_view daten)
{
    const auto cursor =
        cursorAusDaten(QByteArray(daten.data(), static_cast<qsizetype>(daten.size())));
    if (!cursor)
        return {};
    const QPixmap bild = cursor->pixmap();
    if (bild.isNull())
        return "a cursor without a picture";
    if (!QRect(QPoint(0, 0), bild.size()).contains(cursor->hotSpot()))
        return "the hotspot lies outside the cursor's picture";
    return {};
}

} // namespace taille
