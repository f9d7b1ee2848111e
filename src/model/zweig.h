#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "model/zahlen.h"
#include "model/zufall.h"

namespace taille {

constexpr int knotenFelder = 31;   // node entries of every branch
constexpr int augenFelderMax = 18; // bud entries of a branch made with 17 buds

// One branch of the vine: the stock, a cane or a shoot. It owns the shoots
// grown from its buds; destroying it destroys its whole subtree.
class zweig final {
public:
    // Branches take their memory from blocks of their own (zweigSpeicher.cpp).
    static void* operator new(std::size_t groesse);
    static void operator delete(void* p) noexcept;

    static std::unique_ptr<zweig> Create(zufall& zufallsFolge, int laenge, double winkel,
                                         double gliedLaenge, double kruemmung, int augen,
                                         double dicke, bool stamm);

    void formen();
    void knotenLegen(double richtung, double x, double y);
    void faerben();

    void altern(int monat);
    void ausrichten(zufall& zufallsFolge, double ziel);
    // Deep copy of this branch and its shoots into ziel, whose old tree is destroyed first.
    void kopieren(zufall& zufallsFolge, std::unique_ptr<zweig>& ziel) const;
    // Exact copy of this subtree, field by field; unlike kopieren it draws no random number.
    std::unique_ptr<zweig> abbild() const;
    // Every field of quelle but its shoots, which stay as they are.
    void felderUebernehmen(const zweig& quelle);

    // Number of branches in this subtree, this one included.
    long long zweigAnzahl() const;

    bool stamm = false;
    // On the stock: the boxes (rahmen...) of the whole tree are those of its nodes as they
    // stand. Whatever lays out or changes a tree without making them anew clears it.
    bool rahmenGueltig = false;
    // What the picture of this subtree can reach, in world units, without the leaves' and
    // clusters' share, which depends on the season (draw/rahmen.h). In the padding between
    // the fields, so that a branch keeps its size.
    float rahmenLinks = 0.0f;
    double daempfung = 0.0;
    bool geschnitten = false;
    float rahmenOben = 0.0f;
    double kraft = 0.0;
    int alter = 0;
    float rahmenRechts = 0.0f;
    double winkel = 0.0;
    double basisRichtung = 0.0;
    double gliedLaenge = 0.0;
    double kruemmung = 0.0;
    double dicke = 0.0;
    std::array<double, knotenFelder> dicken{};
    bool lebendig = false;
    int laenge = 0;
    int laengeVorSchnitt = 0;
    int augen = 0;
    int generation = 0;
    float rahmenUnten = 0.0f;
    std::array<double, knotenFelder> knotenX{};
    std::array<double, knotenFelder> knotenY{};
    int farbe = 0;
    std::array<double, knotenFelder> knotenWinkel{};
    // The bud arrays have augen + 1 entries at creation (augenFelder) and never change length.
    int augenFelder = 0;
    std::array<int, augenFelderMax> augenSeite{};
    std::array<int, augenFelderMax> augenKnoten{};
    std::array<std::unique_ptr<zweig>, augenFelderMax> triebe{};
};

} // namespace taille
