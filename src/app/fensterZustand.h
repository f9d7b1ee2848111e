#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/leinwand.h"
#include "model/zufall.h"
#include "model/zweig.h"

namespace taille {

class satzQuelle;

constexpr int satzGroesse = 264;
using zweigSatz = std::array<std::uint8_t, satzGroesse>;

// Cursor numbers of the paint box; 0 is the default arrow.
constexpr int cursorStandard = 0;
constexpr int cursorHand = 29;
constexpr int cursorWachsen = 30;

// Everything the main window owns except its widgets, with the commands that change it.
// The Qt window and the batch driver forward their events here and then show what the
// state says: the two labels, the undo button's state, the paint box cursor.
class fensterZustand {
public:
    fensterZustand();
    fensterZustand& operator=(const fensterZustand&) = delete;

    // An exact copy of the whole state (tree, undo copy, season, random sequence, view, wires,
    // tools, satz) that draws no random number; it lays out only until given a canvas.
    std::unique_ptr<fensterZustand> klonen() const;

    // Start-up, New, resize, pan and zoom.
    void formCreate(int clientBreite, int clientHoehe);
    void formResize(int clientBreite, int clientHoehe);
    void neuClick();
    void hochClick();
    void runterClick();
    void linksClick();
    void rechtsClick();
    void grossClick();
    void kleinClick();
    void paintBox1Paint();

    // The picture, which is also the layout pass of the vine.
    void bildZeichnen();
    void drahtZeichnen();
    void zweigZeichnen(zweig& z, double richtung, double x, double y);
    void knospeZeichnen(zweig& z, int i, int j, double richtung, double& groesse);
    void blattZeichnen(int monatWert, double d, double s, double x, double y);
    void traubeZeichnen(int monatWert, double d, double s, double x, double y);
    int bildschirmX(double x) const;
    int bildschirmY(double y) const;

    // Season step. They return an empty text, or what the user must be told.
    void stockPruefen();
    bool zweigPruefen(zweig* z);
    void zweigWachsen(zweig& z, int monatWert);
    std::string wachsenSchritt();
    std::string wachsenClick();

    // Tools. The mouse handlers take paint-box pixels; every button acts alike.
    void schneidenClick();
    void biegenClick();
    std::string paintBox1MouseDown(int x, int y);
    void paintBox1MouseMove(int x, int y);
    // Moves that waited while the picture was busy, oldest first: the state afterwards is
    // exactly that of paintBox1MouseMove for each of them, but at most two of them are done.
    void paintBox1MouseMoves(const std::vector<punkt>& zuege);
    void paintBox1MouseUp(int x, int y);
    punkt weltPunkt(int x, int y) const;
    double angeklickt(zweig& z, int x, int y, double radius);
    void rueckClick();

    // Vine files: empty text on success, else a French message naming the file.
    std::string speichern(const std::string& pfad);
    std::string laden(const std::string& pfad);
    // The same open from the bytes of a file; name is only for the message.
    std::string ladenAusDaten(const std::string& name, const std::string& bytes);

    // What the window shows.
    const std::string& monatLabel() const
    {
        return monatText[monat >= 1 && monat <= 12 ? monat : 1];
    }
    const std::string& modusLabel() const
    {
        return modusText[modus >= 0 && modus <= 3 ? modus : 0];
    }
    bool rueckAktiv() const { return sicherung != nullptr; }
    int paintBoxBreite() const { return paintBreite; }
    int paintBoxHoehe() const { return paintHoehe; }

    // The canvas the picture goes to; without one the picture only lays the vine out.
    void setzeLeinwand(leinwand* ziel) { zeichenFlaeche = ziel ? ziel : &leer; }
    leinwand& aktuelleLeinwand() { return *zeichenFlaeche; }

    std::array<int, 15> blattX{};
    std::array<int, 15> blattY{};
    std::array<std::string, 13> monatText{}; // index 1 to 12; texts in Windows-1252
    std::array<std::string, 4> modusText{};
    std::array<int, 9> beereX{};
    std::array<int, 9> beereY{};
    std::array<punkt, 15> blattPunkte{};
    std::array<double, 3> draht{};
    zweig* aktiv = nullptr;
    std::unique_ptr<zweig> stock;
    std::unique_ptr<zweig> sicherung;
    int sicherungMonat = 0;
    zweig* treffer = nullptr;
    int zugZiel = 0;
    double drahtStart = 0.0;
    int trefferKnoten = 0;
    int monat = 0;
    int mausX = 0;
    int mausY = 0;
    int klickX = 0;
    int klickY = 0;
    double versatzX = 0.0;
    double versatzY = 0.0;
    double mitteX = 0.0;
    double mitteY = 0.0;
    double massstab = 0.0;
    int gedrueckt = 0;
    int modus = 0;
    double startKruemmung = 0.0;
    double startDaempfung = 0.0;
    double augeMaxY = 0.0;
    double augeMinY = 0.0;
    int randLinks = 0;
    int fensterBreite = 0;
    int startBreite = 0;
    int startHoehe = 0;
    int randOben = 0;
    int fensterHoehe = 0;
    zweigSatz satz{};

    zufall zufallsFolge;
    int cursorNummer = cursorStandard; // the paint box's cursor
    std::uint64_t bilder = 0;          // pictures and layouts drawn so far, for tests

    // What speicherGrenzeErmitteln found at creation; a bud break, an open or an undo copy whose
    // worst case would not fit is refused.
    std::uint64_t speicherGrenze = 0;

private:
    fensterZustand(const fensterZustand& original);

    // Where a walk lays a branch: the direction at its base and its base point.
    struct lage {
        double richtung, x, y;
    };

    std::unique_ptr<zweig> neuerStock();
    std::string dateiSchreiben(const std::string& pfad);
    std::string ladenAus(const std::string& name, satzQuelle& quelle, std::uint64_t groesse);
    // How many more branches the memory guard lets the program make.
    std::uint64_t zweigeFrei() const;
    void zweigWachsen(zweig& z, int monatWert, const lage* ort);
    // Calls f(i, j) for every bud i that the picture walk meets, at node j, in order.
    template <typename F> static void triebeAmAst(const zweig& z, F&& f)
    {
        int i = 0;
        const int n = std::min(z.laenge, knotenFelder - 1);
        for (int j = 0; j < n && i < z.augenFelder; ++j) {
            if (j == z.augenKnoten[i]) {
                f(i, j);
                i = i + 1;
            }
        }
    }
    void zweigEntfernen(std::unique_ptr<zweig>& trieb);
    void zweigLegen(zweig& z, double richtung, double x, double y);
    bool austriebPasst();
    void paintBoxGroesse();
    void ansichtWieBeimStart();
    std::string schneidenDruck(int x, int y);
    // True when this move alone decided the hit and the cursor, whatever moves came before.
    bool schneidenZeiger(int x, int y);
    void biegenDruck(int x, int y);
    void biegenZug(int x, int y);
    bool zugZeichnet(const punkt& zug) const;

    int paintBreite = 0;
    int paintHoehe = 0;
    double hoeheVorNull = 0.0; // mitteY before the paint box lost its height
    leerLeinwand leer;
    leinwand* zeichenFlaeche = &leer;
};

// Windows-1252 text to UTF-8, for the window and the batch driver.
std::string cp1252NachUtf8(const std::string& text);

} // namespace taille
