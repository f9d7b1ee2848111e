#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace taille {

// Threads that draw a picture at the same time: the machine's, at most sixteen.
inline int fadenZahl()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
}

// Runs arbeit on this thread and on up to faeden - 1 further ones at the same time; arbeit takes
// its pieces of work from a shared counter, so fewer threads (none could be made) do it all too.
// What a thread throws (no memory for its shapes) is thrown here once all have ended; a throw
// left on a thread of its own would end the program.
inline void gleichzeitig(int faeden, const std::function<void()>& arbeit)
{
    std::mutex wache;
    std::exception_ptr fehler;
    const auto sicher = [&] {
        try {
            arbeit();
        } catch (...) {
            const std::lock_guard<std::mutex> gesperrt(wache);
            if (!fehler)
                fehler = std::current_exception();
        }
    };
    std::vector<std::thread> helfer;
    try {
        helfer.reserve(static_cast<std::size_t>(std::max(faeden - 1, 0)));
    } catch (const std::bad_alloc&) {
        faeden = 1;
    }
    for (int k = 1; k < faeden; ++k) {
        try {
            helfer.emplace_back(sicher);
        } catch (const std::system_error&) {
            break;
        }
    }
    sicher();
    for (std::thread& h : helfer)
        h.join();
    if (fehler)
        std::rethrow_exception(fehler);
}

} // namespace taille
