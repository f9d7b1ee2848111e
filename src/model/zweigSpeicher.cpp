#include "model/zweigSpeicher.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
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
// the next copy. So branches live in blocks of their own, one after another, each aligned to
// its size so that a slot finds its block.
//
// A block is one huge page of the processor (2 MiB): the kernel clears and maps it with one
// fault instead of 512, which made the first bud break of a big vine about three times faster
// where free huge pages are at hand.
constexpr std::size_t seitenBlockBytes = std::size_t{2} << 20;
// The general allocator's blocks as they were, kept to be measured against.
constexpr std::size_t allgemeinBlockBytes = std::size_t{1} << 20;
// Slots 1408 bytes apart, 48 past a cache line: the walks over the tree measured slowest
// with branches 32 past a line and fastest here, as the general allocator happened to put them.
constexpr std::size_t kopfBytes = 64 + 48;
constexpr std::size_t platzBytes = 1408;

static_assert(platzBytes >= sizeof(zweig) && platzBytes % alignof(zweig) == 0 &&
              kopfBytes % alignof(zweig) == 0);

#ifndef __EMSCRIPTEN__
// About what a block of small pages takes to fault in, and how many blocks go without huge pages
// once one was slower.
constexpr std::chrono::microseconds kleineSeitenDauer{1000};
constexpr std::uint32_t bloeckeOhneRiesenSeiten = 64;
#endif

constexpr std::uint32_t plaetze(std::size_t blockBytes)
{
    return static_cast<std::uint32_t>((blockBytes - kopfBytes) / platzBytes);
}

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
    blockHerkunft herkunft = blockHerkunft::seiten;
    std::size_t blockBytes = seitenBlockBytes;
    std::uint32_t platzAnzahl = plaetze(seitenBlockBytes);
    std::uint32_t ohneRiesenSeiten = 0; // blocks still to be taken without huge pages
    std::uint64_t fehlschlaege = 0;     // branches that found no memory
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

// Whole pages straight from the system, so that a block takes as much address space as memory:
// under a limit on the address space the vine fits as long as its memory does.
void* seitenHolen()
{
    constexpr std::size_t n = seitenBlockBytes;
#ifdef __EMSCRIPTEN__
    // The WebAssembly heap has no pages to map, and its mmap gives back no part of a mapping:
    // the block comes from the general allocator, aligned all the same.
    void* block = std::aligned_alloc(n, n);
    if (!block)
        throw std::bad_alloc();
    return block;
#else
    const auto ausrichtung = [](void* p) { return reinterpret_cast<std::uintptr_t>(p) % n; };
    constexpr int schutz = PROT_READ | PROT_WRITE;
    constexpr int art = MAP_PRIVATE | MAP_ANONYMOUS;
    // The system puts new mappings next to the last one, so after the first block the next
    // one is mostly aligned already.
    void* roh = ::mmap(nullptr, n, schutz, art, -1, 0);
    if (roh == MAP_FAILED)
        throw std::bad_alloc();
    if (ausrichtung(roh) != 0) {
        // Map a page less than twice the block, then give back what lies before and after it.
        ::munmap(roh, n);
        const std::size_t seite = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t mehr = 2 * n - seite;
        roh = ::mmap(nullptr, mehr, schutz, art, -1, 0);
        if (roh == MAP_FAILED)
            throw std::bad_alloc();
        const std::size_t vorn = ausrichtung(roh) == 0 ? 0 : n - ausrichtung(roh);
        char* anfang = static_cast<char*>(roh);
        if (vorn > 0)
            ::munmap(anfang, vorn);
        if (mehr - vorn > n)
            ::munmap(anfang + vorn + n, mehr - vorn - n);
        roh = anfang + vorn;
    }
    // Where the system allows it the block becomes one huge page, which the kernel clears and
    // maps at once: 0.1 ms where 512 small pages took 0.6 ms. But a virtual machine that hands
    // freed memory back to its host must have a huge page fetched anew, page by page, which
    // took 4 ms; so a huge page slower than small ones turns them off for the next blocks.
    const bool riesig = speicher.ohneRiesenSeiten == 0;
    if (!riesig)
        --speicher.ohneRiesenSeiten;
#ifdef MADV_HUGEPAGE
    if (riesig)
        ::madvise(roh, n, MADV_HUGEPAGE);
#endif
    // The whole block is faulted in at once, which also tells now rather than on a later
    // write that memory is short.
    const auto beginn = std::chrono::steady_clock::now();
#ifdef MADV_POPULATE_WRITE
    if (::madvise(roh, n, MADV_POPULATE_WRITE) != 0 && errno == ENOMEM) {
        ::munmap(roh, n);
        throw std::bad_alloc();
    }
#endif
    if (riesig && std::chrono::steady_clock::now() - beginn > kleineSeitenDauer)
        speicher.ohneRiesenSeiten = bloeckeOhneRiesenSeiten;
    return roh;
#endif
}

block* neuerBlock()
{
    if (speicher.leer.erster) {
        block* b = speicher.leer.erster;
        speicher.leer.heraus(b);
        return b;
    }
    void* roh = speicher.herkunft == blockHerkunft::seiten
                    ? seitenHolen()
                    : std::aligned_alloc(speicher.blockBytes, speicher.blockBytes);
    if (!roh) {
        ++speicher.fehlschlaege;
        throw std::bad_alloc();
    }
    block* b = new (roh) block;
    TAILLE_SPERREN(platz(b, 0), speicher.platzAnzahl * platzBytes);
    return b;
}

void blockZurueck(block* b)
{
    TAILLE_FREIGEBEN(platz(b, 0), speicher.platzAnzahl * platzBytes);
#ifndef __EMSCRIPTEN__
    if (speicher.herkunft == blockHerkunft::seiten) {
        ::munmap(b, speicher.blockBytes);
        return;
    }
#endif
    std::free(b);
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
    if (vorJedemZweig) {
        try {
            vorJedemZweig();
        } catch (...) {
            ++speicher.fehlschlaege;
            throw;
        }
    }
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
    if (++b->belegt == speicher.platzAnzahl)
        speicher.offen.heraus(b);
    ++speicher.lebendeZweige;
    return p;
}

void zweig::operator delete(void* p) noexcept
{
    if (!p)
        return;
    const sperreWennGeteilt gesperrt;
    auto* b =
        reinterpret_cast<block*>(reinterpret_cast<std::uintptr_t>(p) & ~(speicher.blockBytes - 1));
    *static_cast<void**>(p) = b->frei;
    b->frei = p;
    TAILLE_SPERREN(p, platzBytes);
    --speicher.lebendeZweige;
    if (b->belegt-- == speicher.platzAnzahl)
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
        blockZurueck(ueberzaehlig);
    }
}

zweigSpeicherStand zweigSpeicherStand::jetzt()
{
    const sperreWennGeteilt gesperrt;
    zweigSpeicherStand stand;
    stand.zweige = speicher.lebendeZweige;
    stand.fehlschlaege = speicher.fehlschlaege;
    stand.benutzteBloecke = speicher.benutzt;
    stand.leereBloecke = speicher.leer.anzahl;
    stand.plaetzeJeBlock = speicher.platzAnzahl;
    stand.blockGroesse = speicher.blockBytes;
    return stand;
}

bool blockHerkunftWaehlen(blockHerkunft herkunft)
{
    const sperreWennGeteilt gesperrt;
    if (speicher.offen.erster || speicher.leer.erster || speicher.benutzt > 0)
        return herkunft == speicher.herkunft;
    speicher.herkunft = herkunft;
    speicher.blockBytes =
        herkunft == blockHerkunft::seiten ? seitenBlockBytes : allgemeinBlockBytes;
    speicher.platzAnzahl = plaetze(speicher.blockBytes);
    return true;
}

} // namespace taille
