#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace taille {

// Where speicherGrenzeErmitteln looks; tests pass roots of their own and fixed limits.
struct speicherQuellen {
    std::string procWurzel = "/proc";
    std::string sysWurzel = "/sys";
    std::optional<std::uint64_t> physisch;   // bytes of physical memory; else the system's
    std::optional<std::uint64_t> adressRaum; // RLIMIT_AS; else getrlimit (nullopt: none)
    std::optional<std::uint64_t> datenRaum;  // RLIMIT_DATA; likewise
    bool grenzenFragen = true;               // false: no rlimit beyond the two above
};

// The bytes the program may still take for its vines: the lowest of half the physical memory,
// the room left under the memory limit of the process's cgroup and of every cgroup above it
// (v2 memory.max, v1 memory.limit_in_bytes, each less what the group uses), and the room left
// under RLIMIT_AS and RLIMIT_DATA. Beyond a cgroup's limit the kernel kills the process without
// a word, so this is asked before memory is taken, not after it ran out.
std::uint64_t speicherGrenzeErmitteln();
std::uint64_t speicherGrenzeErmitteln(const speicherQuellen& quellen);

// What one more branch costs at most: the object and the allocator's bookkeeping.
extern const std::uint64_t bytesJeZweig;

// How many more branches fit under the limit, beside every branch the program holds now.
std::uint64_t zweigPlaetze(std::uint64_t speicherGrenze);

} // namespace taille
