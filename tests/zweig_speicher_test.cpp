#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <new>
#include <string>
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

// The address space the process has mapped, from the kernel's own count.
std::uint64_t adressraumBytes()
{
    std::ifstream status("/proc/self/status");
    std::string wort;
    while (status >> wort) {
        if (wort == "VmSize:") {
            std::uint64_t kb = 0;
            status >> kb;
            return kb * 1024;
        }
    }
    return 0;
}

} // namespace

// Under a limit on the address space (ulimit -v, RLIMIT_AS) the branches must fit as long as
// the memory they take fits: a block may not reserve more address space than it holds. The
// general allocator's aligned blocks reserved twice their size and ran out at half the need.
TEST(zweigSpeicher, branchesFitAnAddressSpaceLimitAsLargeAsTheirBlocks)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer maps memory of its own and ends the process under the limit";
#endif
    struct fall {
        blockHerkunft herkunft;
        bool passt;
    };
    for (const fall f :
         {fall{blockHerkunft::seiten, true}, fall{blockHerkunft::allgemein, false}}) {
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            if (!blockHerkunftWaehlen(f.herkunft))
                ::_exit(4);
            const auto stand = zweigSpeicherStand::jetzt();
            constexpr std::uint64_t mib = std::uint64_t{1} << 20;
            const std::uint64_t bloecke = 48 * mib / stand.blockGroesse;
            const std::size_t anzahl = bloecke * stand.plaetzeJeBlock;
            std::vector<std::unique_ptr<zweig>> liste;
            liste.reserve(anzahl);
            // Room for the blocks, one more for finding an aligned place, 16 MiB for the rest.
            const rlimit grenze{adressraumBytes() + (bloecke + 1) * stand.blockGroesse + 16 * mib,
                                RLIM_INFINITY};
            if (::setrlimit(RLIMIT_AS, &grenze) != 0)
                ::_exit(3);
            try {
                zufall z;
                for (std::size_t k = 0; k < anzahl; ++k)
                    liste.push_back(neuerZweig(z));
            } catch (const std::bad_alloc&) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), f.passt ? 0 : 1)
            << (f.herkunft == blockHerkunft::seiten ? "pages" : "general allocator")
            << " (1: out of memory, 3: no limit, 4: blocks of another origin exist)";
    }
}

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
