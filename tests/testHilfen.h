#pragma once

// What many test programs need: files read and written whole, scratch folders, ordinary shoots.

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/zweig.h"

namespace taille::testHilfen {

namespace fs = std::filesystem;

// The bytes of a file; empty when it cannot be read.
inline std::string dateiLesen(const fs::path& pfad)
{
    std::ifstream ein(pfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>());
}

inline void dateiSchreiben(const fs::path& pfad, std::string_view daten)
{
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    aus.write(daten.data(), static_cast<std::streamsize>(daten.size()));
}

// A new empty folder of its own under the temporary folder, named after name; empty on failure.
inline fs::path neuerOrdner(const std::string& name)
{
    std::string muster = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
    if (::mkdtemp(muster.data()) == nullptr)
        return {};
    return muster;
}

// A shoot as the growth makes one (30 nodes, 17 buds), drawing its 17 numbers from z.
inline std::unique_ptr<zweig> ueblicherTrieb(zufall& z, double winkel)
{
    return zweig::Create(z, 30, winkel, 4.0, 0.1, 17, 1.0, false);
}

// Runs the work in a child process and tells what became of it: its text, or that it was
// still busy after the given seconds (0: no limit).
inline std::string imKind(const std::function<std::string()>& arbeit, unsigned sekunden = 0)
{
    int rohr[2];
    if (::pipe(rohr) != 0)
        return "no pipe";
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(rohr[0]);
        ::alarm(sekunden);
        // The child must never go on into the other tests.
        std::string text;
        try {
            text = arbeit();
        } catch (...) {
            text = "the work threw";
        }
        const ssize_t geschrieben = ::write(rohr[1], text.data(), text.size());
        ::_exit(geschrieben == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    ::close(rohr[1]);
    std::string text;
    char stueck[4096];
    for (ssize_t n; (n = ::read(rohr[0], stueck, sizeof stueck)) > 0;)
        text.append(stueck, static_cast<std::size_t>(n));
    ::close(rohr[0]);
    int status = 0;
    ::waitpid(kind, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return "still busy after " + std::to_string(sekunden) + " s";
    return text;
}

} // namespace taille::testHilfen
