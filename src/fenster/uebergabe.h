#pragma once

// Qt is built without ThreadSanitizer, so it does not see how QtConcurrent::run hands work to a
// pool thread and its result back: what the work reads and writes would look like a race with
// the thread that started it. The two hand-offs are told to it here; other builds get nothing.
#if defined(__SANITIZE_THREAD__)
#define TAILLE_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAILLE_TSAN 1
#endif
#endif

#ifdef TAILLE_TSAN
#include <sanitizer/tsan_interface.h>

#include <atomic>
#include <cstdint>
#include <thread>
#endif

namespace taille {

// On the side that hands over: everything done before is seen by whoever takes it at wo.
inline void uebergeben(const void* wo)
{
#ifdef TAILLE_TSAN
    __tsan_release(const_cast<void*>(wo));
#else
    (void)wo;
#endif
}

// On the side that takes over, after Qt handed it what was handed over at wo.
inline void uebernehmen(const void* wo)
{
#ifdef TAILLE_TSAN
    __tsan_acquire(const_cast<void*>(wo));
#else
    (void)wo;
#endif
}

// Qt makes the task of QtConcurrent::run inside it and hands it to the pool unseen: the task
// waits at its start until the thread that started it says it is handed over. Only in builds
// under ThreadSanitizer; elsewhere these do nothing.
#ifdef TAILLE_TSAN
inline std::atomic<std::uint64_t> auftraegeBegonnen{0};
inline std::atomic<std::uint64_t> auftraegeUebergeben{0};
#endif

// Before QtConcurrent::run.
inline void auftragBeginnen()
{
#ifdef TAILLE_TSAN
    auftraegeBegonnen.fetch_add(1, std::memory_order_acq_rel);
#endif
}

// After QtConcurrent::run has returned.
inline void auftragUebergeben()
{
#ifdef TAILLE_TSAN
    auftraegeUebergeben.store(auftraegeBegonnen.load(std::memory_order_acquire),
                              std::memory_order_release);
#endif
}

// First thing in the task.
inline void auftragAbwarten()
{
#ifdef TAILLE_TSAN
    const std::uint64_t meiner = auftraegeBegonnen.load(std::memory_order_acquire);
    while (auftraegeUebergeben.load(std::memory_order_acquire) < meiner)
        std::this_thread::yield();
#endif
}

} // namespace taille
