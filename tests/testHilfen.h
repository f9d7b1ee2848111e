#pragma once

// What many test programs need: files read and written whole, scratch folders, ordinary shoots.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include <stdlib.h>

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

} // namespace taille::testHilfen
