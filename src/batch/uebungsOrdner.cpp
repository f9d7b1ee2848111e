#include <filesystem>
#include <system_error>

#include "skript/skript.h"

namespace taille {

// Found as the window finds its data files: the working directory, the program's own folder,
// then ../share/taille beside it. The batch driver runs without a Qt application, which would
// know the program's folder, so it asks the system.
std::string uebungsOrdner()
{
    namespace fs = std::filesystem;
    std::error_code fehler;
    std::vector<fs::path> orte{"exercices"};
    const fs::path programm = fs::read_symlink("/proc/self/exe", fehler);
    if (!fehler) {
        orte.push_back(programm.parent_path() / "exercices");
        orte.push_back(programm.parent_path() / ".." / "share" / "taille" / "exercices");
    }
    for (const fs::path& ort : orte)
        if (fs::is_directory(ort, fehler))
            return fs::absolute(ort, fehler).lexically_normal().string();
    return {};
}

} // namespace taille
