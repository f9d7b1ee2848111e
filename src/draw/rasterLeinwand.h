#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "draw/leinwand.h"
#include "draw/pixelRegeln.h"

namespace taille {

// The canvas that every picture a user sees goes through: the pixel rules of referenzLeinwand,
// written straight into an image in memory. Between bildBeginnen and bildBeenden it keeps the
// shapes that reach the image in a compact list and draws them at the end, the image split into
// bands drawn on several cores; outside a picture each shape is drawn at once.
class rasterLeinwand : public leinwand, public teilbareLeinwand {
public:
    rasterLeinwand();
    ~rasterLeinwand() override;
    rasterLeinwand(const rasterLeinwand&) = delete;
    rasterLeinwand& operator=(const rasterLeinwand&) = delete;

    void bildBeginnen(int breite, int hoehe) override;
    void bildBeenden() override;
    void bildAbbrechen() override;
    std::uint64_t bildSpeicher(int breite, int hoehe) const override;

    void fuellen(int links, int oben, int rechts, int unten) override;
    void linie(int x1, int y1, int x2, int y2) override;
    void rechteck(int links, int oben, int rechts, int unten) override;
    void ellipse(int links, int oben, int rechts, int unten) override;
    void polygon(const punkt* punkte, int anzahl) override;
    bool sichtbar(long long links, long long oben, long long rechts,
                  long long unten) const override;

    // The marked subtree's shapes are remembered; on the first picture of it alone the shapes
    // before and after it are drawn into two images of their own, which every further picture
    // of the subtree only copies around its own shapes.
    void teilbaumBeginnen() override;
    void teilbaumBeenden() override;
    void bildKennung(const void* wer, std::uint64_t nummer) override;
    bool teilbildBeginnen(const void* wer, std::uint64_t nummer) override;
    // The same for the ground under the rest of the picture, kept as an image of its own.
    void grundBeenden() override;
    bool grundbildBeginnen(const void* wer, std::uint64_t nummer) override;

    // Subtrees are drawn at the same time onto canvases of their own; their shapes are put in
    // their places before the picture is rasterised.
    teilbareLeinwand* teilbar() override;
    void teilStelle(std::size_t k) override;
    leinwand& teilLeinwand(std::size_t k) override;
    void teileEinfuegen(std::size_t anzahl) override;

    // Where the pixels go; set by the owner of the image, at the latest in bildBeginnen.
    void zielSetzen(const pixelBild& bild) { ziel = bild; }
    const pixelBild& zielBild() const { return ziel; }

    // Bands drawn at the same time; 0 picks by the machine and the picture's size.
    int baender = 0;
    // Shapes kept by the last picture, for measurements and tests.
    std::size_t formAnzahl() const { return formenGesamt; }
    // Whether the last picture drew only a marked subtree.
    bool warTeilbild() const { return letztesTeilbild && teilArt == ebene::teilbaum; }
    // Whether the last picture drew only the ground.
    bool warGrundbild() const { return letztesTeilbild && teilArt == ebene::grund; }

    // One shape with the pen and brush it was drawn with, and the pixel rows it can reach.
    struct form {
        enum class art : std::uint8_t { fuellen, linie, rechteck, ellipse, polygon };
        art typ;
        bool pinselKlar;
        std::int32_t stiftBreite;
        std::uint32_t stift, pinsel;
        std::int32_t a, b, c, d; // corners or end points; a polygon: first point, count
        // The pixels it can reach inside the image, both ends included.
        std::int32_t vonY, bisY, vonX, bisX;
    };

private:
    // What a picture in the making holds besides its shapes, as before any picture.
    void bildStandLeeren();
    struct stiftStand {
        int stiftFarbe, stiftBreite, pinselFarbe;
        bool pinselKlar;
    };
    static constexpr std::size_t keine = static_cast<std::size_t>(-1);

    stiftStand stand() const { return {stiftFarbe, stiftBreite, pinselFarbe, pinselKlar}; }
    void standSetzen(const stiftStand& s);
    void aufnehmen(const form& f);
    void umrissAufnehmen(form::art typ, int links, int oben, int rechts, int unten);
    // A polygon's corners are ecken[f.a] on.
    void zeichnenIn(const form& f, const punkt* ecken, const pixelBild& bild, long long vonY,
                    long long bisY) const;
    template <typename S>
    void formZeichnen(const form& f, const punkt* ecken, long long vonY, long long bisY,
                      long long breite, bool umrissZuerst, const S& s) const;
    void formenZeichnen(const form* von, const form* bis, const punkt* ecken, const pixelBild& bild,
                        long long vonY, long long bisY) const;
    // Shapes von to bis of the picture in its order, their rows vonY to bisY.
    void listeZeichnen(std::size_t von, std::size_t bis, const pixelBild& bild, long long vonY,
                       long long bisY) const;
    void abschnitteOrdnen();
    // How many bands pay for a picture of this many shapes.
    int bandZahl(std::size_t formAnzahl) const;
    // Calls arbeit(k, vonY, bisY) for bands k that together cover the image, at the same time.
    void inBaendern(int anzahl, const std::function<void(int, long long, long long)>& arbeit);
    void baenderVorbereiten();
    // The shapes of the picture that reach band k, in order.
    void bandZeichnen(int k, long long vonY, long long bisY) const;
    // What a picture of a part alone redraws: the marked subtree, or the ground under the rest.
    enum class ebene : std::uint8_t { teilbaum, grund };
    bool teilbildAnfangen(const void* wer, std::uint64_t nummer, ebene art);
    void teilbildBeenden();

    pixelBild ziel;
    bool sammeln = false;
    std::vector<form> formen;
    std::vector<punkt> punkte;

    // The marked subtree of the last whole picture: its shapes are formen[teilVon, teilBis).
    std::size_t teilVon = keine;
    std::size_t teilBis = keine;
    stiftStand teilAnfang{};
    stiftStand bildEnde{};
    std::size_t punkteImBild = 0;
    const void* kennungWer = nullptr;
    std::uint64_t kennungNummer = 0;
    bool teilbild = false;
    ebene teilArt = ebene::teilbaum;
    // The ground of the last whole picture: formen[0, grundBis), begun with grundAnfang.
    std::size_t grundBis = keine;
    stiftStand grundAnfang{};
    std::vector<form> teilFormen;
    // The image before the whole picture, and once a part is drawn alone the images of the
    // shapes before it and after it (0 where none lies).
    std::vector<std::uint32_t> grund, vorher, nachher;
    bool ebenenBereit = false;
    bool letztesTeilbild = false;

    // Where the subtrees drawn elsewhere go: after formen[form], with the brush the walk had
    // set there (-1 where it has set none since the place before) and the pen.
    struct stelle {
        std::size_t form;
        int pinselFarbe, stiftFarbe, stiftBreite;
    };
    std::vector<stelle> stellen;
    std::vector<std::unique_ptr<rasterLeinwand>> teilFlaechen;
    std::size_t teileAnzahl = 0;
    // A piece of the picture: shapes von to bis of the own list (quelle -1) or of subtree quelle.
    struct abschnitt {
        int quelle;
        std::size_t von, bis;
    };
    std::vector<abschnitt> abschnitte;
    std::size_t formenGesamt = 0;
    // The bands of a picture with many shapes: each row's band, and the shapes reaching each.
    int listenBaender = 1;
    std::vector<std::uint8_t> zeilenBand;
    const std::vector<std::uint8_t>* bandTabelle = nullptr;
    std::vector<std::vector<std::uint32_t>> bandListen;
    // How many subtrees had been handed over when the mark began and ended.
    std::size_t teilVonStellen = 0;
    std::size_t teilBisStellen = 0;
    bool istTeil = false;
};

} // namespace taille
