#pragma once

#include <cstddef>
#include <cstdint>

namespace taille {

// Where the memory of the branches stands: for the memory guard, tests and measurements.
struct zweigSpeicherStand {
    std::uint64_t zweige = 0;         // branches alive
    std::size_t benutzteBloecke = 0;  // blocks holding branches
    std::size_t leereBloecke = 0;     // blocks kept empty for the next branches
    std::uint32_t plaetzeJeBlock = 0; // branches a block holds
    std::size_t blockGroesse = 0;     // bytes
    std::uint64_t fehlschlaege = 0;   // branches that found no memory, since the start

    static zweigSpeicherStand jetzt();
};

// Where the blocks come from: whole pages of the system, huge pages where it allows them (the
// default), or the 1 MiB blocks of the general allocator that branches once took, which cost
// twice their size in address space and fault in page by page; kept to be measured against.
enum class blockHerkunft { seiten, allgemein };

// Chooses the blocks' origin while no block exists yet (in a fresh process); false when blocks
// of another origin exist already.
bool blockHerkunftWaehlen(blockHerkunft herkunft);

// While one of these lives, branches are made and freed on more than one thread (a look ahead
// grows its copy of the vine beside the window), and every thread takes a lock to do it. Make
// and drop it on the thread that owns the vine, with no other thread making branches then:
// before the other thread starts and after it has ended.
class zweigSpeicherGeteilt {
public:
    zweigSpeicherGeteilt();
    ~zweigSpeicherGeteilt();
    zweigSpeicherGeteilt(const zweigSpeicherGeteilt&) = delete;
    zweigSpeicherGeteilt& operator=(const zweigSpeicherGeteilt&) = delete;
};

// Called before every branch is made, when set: tests let it throw std::bad_alloc to see that
// every command copes with a full memory.
extern void (*vorJedemZweig)();

} // namespace taille
