#pragma once

#include <algorithm>
#include <functional>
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
inline void gleichzeitig(int faeden, const std::function<void()>& arbeit)
{
    std::vector<std::thread> helfer;
    for (int k = 1; k < faeden; ++k) {
        try {
            helfer.emplace_back(arbeit);
        } catch (const std::system_error&) {
            break;
        }
    }
    arbeit();
    for (std::thread& h : helfer)
        h.join();
}

} // namespace taille
