#include "model/zweigSpeicher.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "model/zweig.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TAILLE_SPERREN(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TAILLE_FREIGEBEN(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TAILLE_SPERREN(p, n) ((void)(p), (void)(n))
#define TAILLE_FREIGEBEN(p, n) ((void)(p), (void)(n))
#endif

namespace taille {

namespace {

// A vine grows by hundreds of thousands of branches at a time, and copying it for undo frees
// and makes as many again. The general allocator costs hundreds of instructions per branch
// here and hands the freed memory back to the system, which then clears every page again for
// the next copy. So branches live in blocks of their own, one after another.
constexpr std::size_t blockBytes = std::size_t{1} << 20; // aligned to it: a slot finds its block
// Slots 1408 bytes apart, 48 past a cache line: the walks over the tree measured slowest
// with branches 32 past a line and fastest here, as the general allocator happened to put them.
constexpr std::size_t kopfBytes = 64 + 48;
constexpr std::size_t platzBytes = 1408;
constexpr std::uint32_t platzAnzahl = (blockBytes - kopfBytes) / platzBytes;

static_assert(platzBytes >= sizeof(zweig) && platzBytes % alignof(zweig) == 0 &&
              kopfBytes % alignof(zweig) == 0);

struct block {
    block* vor = nullptr; // in the list of blocks with free slots, or of empty blocks
    block* nach = nullptr;
    void* frei = nullptr;       // slots given back, each holding the next
    std::uint32_t belegt = 0;   // slots in use
    std::uint32_t angelegt = 0; // slots handed out at least once, from the front
};

static_assert(sizeof(block) <= kopfBytes);

struct liste {
    block* erster = nullptr;
    std::size_t anzahl = 0;

    void vorn(block* b)
    {
        b->vor = nullptr;
        b->nach = erster;
        if (erster)
            erster->vor = b;
        erster = b;
        ++anzahl;
    }

    void heraus(block* b)
    {
        if (b->vor)
            b->vor->nach = b->nach;
        else
            erster = b->nach;
        if (b->nach)
            b->nach->vor = b->vor;
        --anzahl;
    }
};

// No destructor: branches of static objects may be freed after this one would have been.
struct vorrat {
    liste offen;                     // blocks with slots in use and slots free
    liste leer;                      // blocks without slots in use, kept for the next branches
    std::size_t benutzt = 0;         // blocks with slots in use
    std::uint64_t lebendeZweige = 0; // branches in all blocks
};

constinit vorrat speicher;

// Written only by the thread that owns the vine, while no other thread makes branches; a thread
// started later sees it set until it has ended, and once it drops to 0 the branches made and
// freed under the lock are seen without it. One thread alone never pays for the lock.
std::atomic<int> teilende{0};
std::mutex sperre;

struct sperreWennGeteilt {
    const bool geteilt = teilende.load(std::memory_order_acquire) > 0;
    sperreWennGeteilt()
    {
        if (geteilt)
            sperre.lock();
    }
    ~sperreWennGeteilt()
    {
        if (geteilt)
            sperre.unlock();
    }
    sperreWennGeteilt(const sperreWennGeteilt&) = delete;
    sperreWennGeteilt& operator=(const sperreWennGeteilt&) = delete;
};

char* platz(block* b, std::uint32_t index)
{
    return reinterpret_cast<char*>(b) + kopfBytes + std::size_t{index} * platzBytes;
}

block* neuerBlock()
{
    if (speicher.leer.erster) {
        block* b = speicher.leer.erster;
        speicher.leer.heraus(b);
        return b;
    }
    void* roh = std::aligned_alloc(blockBytes, blockBytes);
    if (!roh)
        throw std::bad_alloc();
    block* b = new (roh) block;
    TAILLE_SPERREN(platz(b, 0), platzAnzahl * platzBytes);
    return b;
}

} // namespace

void (*vorJedemZweig)() = nullptr;

zweigSpeicherGeteilt::zweigSpeicherGeteilt()
{
    teilende.fetch_add(1, std::memory_order_acq_rel);
}

zweigSpeicherGeteilt::~zweigSpeicherGeteilt()
{
    teilende.fetch_sub(1, std::memory_order_acq_rel);
}

void* zweig::operator new(std::size_t)
{
    if (vorJedemZweig)
        vorJedemZweig();
    const sperreWennGeteilt gesperrt;
    block* b = speicher.offen.erster;
    if (!b) {
        b = neuerBlock();
        speicher.offen.vorn(b);
        ++speicher.benutzt;
    }
    void* p;
    if (b->frei) {
        p = b->frei;
        TAILLE_FREIGEBEN(p, platzBytes);
        b->frei = *static_cast<void**>(p);
    } else {
        p = platz(b, b->angelegt++);
        TAILLE_FREIGEBEN(p, platzBytes);
    }
    if (++b->belegt == platzAnzahl)
        speicher.offen.heraus(b);
    ++speicher.lebendeZweige;
    return p;
}

void zweig::operator delete(void* p) noexcept
{
    if (!p)
        return;
    const sperreWennGeteilt gesperrt;
    auto* b = reinterpret_cast<block*>(reinterpret_cast<std::uintptr_t>(p) & ~(blockBytes - 1));
    *static_cast<void**>(p) = b->frei;
    b->frei = p;
    TAILLE_SPERREN(p, platzBytes);
    --speicher.lebendeZweige;
    if (b->belegt-- == platzAnzahl)
        speicher.offen.vorn(b);
    if (b->belegt != 0)
        return;
    // An empty block starts afresh from its front, so the next tree lies in it in order.
    speicher.offen.heraus(b);
    --speicher.benutzt;
    b->frei = nullptr;
    b->angelegt = 0;
    speicher.leer.vorn(b);
    // As much memory as the branches in use is kept: a copy of the vine or its regrowth after
    // an undo finds it ready. A vine that is gone gives its memory back.
    while (speicher.leer.anzahl > speicher.benutzt) {
        block* ueberzaehlig = speicher.leer.erster;
        speicher.leer.heraus(ueberzaehlig);
        TAILLE_FREIGEBEN(platz(ueberzaehlig, 0), platzAnzahl * platzBytes);
        std::free(ueberzaehlig);
    }
}

zweigSpeicherStand zweigSpeicherStand::jetzt()
{
    const sperreWennGeteilt gesperrt;
    zweigSpeicherStand stand;
    stand.zweige = speicher.lebendeZweige;
    stand.benutzteBloecke = speicher.benutzt;
    stand.leereBloecke = speicher.leer.anzahl;
    stand.plaetzeJeBlock = platzAnzahl;
    stand.blockGroesse = blockBytes;
    return stand;
}

} // namespace taille
