#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/zweig.h"
#include "model/zweigSpeicher.h"
#include "testHilfen.h"

using namespace taille;
using namespace taille::testHilfen;

namespace {

std::unique_ptr<zweig> neuerZweig(zufall& z)
{
    return ueblicherTrieb(z, 1.0);
}

std::vector<std::unique_ptr<zweig>> zweige(zufall& z, std::size_t anzahl)
{
    std::vector<std::unique_ptr<zweig>> liste;
    for (std::size_t k = 0; k < anzahl; ++k)
        liste.push_back(neuerZweig(z));
    return liste;
}

} // namespace

TEST(zweigSpeicher, branchesOfMoreThanABlockGetSlotsOfTheirOwn)
{
    zufall z;
    const auto vorher = zweigSpeicherStand::jetzt();
    const std::size_t anzahl = 2 * vorher.plaetzeJeBlock + 5;
    auto liste = zweige(z, anzahl);
    EXPECT_EQ(zweigSpeicherStand::jetzt().zweige, vorher.zweige + anzahl);
    EXPECT_GE(zweigSpeicherStand::jetzt().benutzteBloecke, vorher.benutzteBloecke + 2);

    std::vector<std::uintptr_t> orte;
    for (const auto& p : liste) {
        orte.push_back(reinterpret_cast<std::uintptr_t>(p.get()));
        EXPECT_EQ(orte.back() % alignof(zweig), 0u);
    }
    std::sort(orte.begin(), orte.end());
    for (std::size_t k = 1; k < orte.size(); ++k)
        ASSERT_GE(orte[k] - orte[k - 1], sizeof(zweig)) << "branches overlap";

    // Every branch keeps what was written into it while the others are made and freed.
    for (std::size_t k = 0; k < liste.size(); ++k)
        liste[k]->laenge = static_cast<int>(k);
    for (std::size_t k = 0; k < liste.size(); k += 2)
        liste[k].reset();
    auto neue = zweige(z, anzahl / 2);
    for (std::size_t k = 1; k < liste.size(); k += 2)
        EXPECT_EQ(liste[k]->laenge, static_cast<int>(k));
}

TEST(zweigSpeicher, aFreedSlotIsTheNextOneHandedOut)
{
    zufall z;
    auto halter = neuerZweig(z);
    auto a = neuerZweig(z);
    const zweig* ort = a.get();
    a.reset();
    auto b = neuerZweig(z);
    EXPECT_EQ(b.get(), ort);
}

TEST(zweigSpeicher, freedMemoryIsKeptOnlyAsLongAsAsMuchIsInUse)
{
    zufall z;
    const auto vorher = zweigSpeicherStand::jetzt();
    const std::size_t drei = 3 * vorher.plaetzeJeBlock;
    auto vigne = zweige(z, drei);
    auto kopie = zweige(z, drei);
    const auto beide = zweigSpeicherStand::jetzt();

    // The copy's memory waits for the next copy, which then needs no new block.
    kopie.clear();
    const auto nachKopie = zweigSpeicherStand::jetzt();
    EXPECT_GE(nachKopie.leereBloecke, vorher.leereBloecke + 2);
    EXPECT_LE(nachKopie.leereBloecke, nachKopie.benutzteBloecke);
    kopie = zweige(z, drei);
    EXPECT_EQ(zweigSpeicherStand::jetzt().benutzteBloecke, beide.benutzteBloecke);

    // Once the vine is gone too, no more is kept than the rest of the process uses.
    kopie.clear();
    vigne.clear();
    const auto danach = zweigSpeicherStand::jetzt();
    EXPECT_EQ(danach.zweige, vorher.zweige);
    EXPECT_EQ(danach.benutzteBloecke, vorher.benutzteBloecke);
    EXPECT_LE(danach.leereBloecke, danach.benutzteBloecke);
}

TEST(zweigSpeicher, aWholeTreeIsFreedWithItsRoot)
{
    zufall z;
    const auto vorher = zweigSpeicherStand::jetzt();
    auto stock = neuerZweig(z);
    for (auto& trieb : stock->triebe) {
        trieb = neuerZweig(z);
        trieb->triebe[3] = neuerZweig(z);
    }
    EXPECT_EQ(stock->zweigAnzahl(), 37);
    EXPECT_EQ(zweigSpeicherStand::jetzt().zweige, vorher.zweige + 37);
    stock.reset();
    EXPECT_EQ(zweigSpeicherStand::jetzt().zweige, vorher.zweige);
}
