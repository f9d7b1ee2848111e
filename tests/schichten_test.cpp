/*
 * Checks that the folders under the source root keep to their layers, both in what their files
 * include and in what their build files link. One table says which other folders each folder may
 * use. Two checkers take a folder's name and a text, look the folder up in that table and return
 * one line per breach, so an empty list means that all is well. Two tests run them over the real
 * tree and demand an empty list. The other two feed them small made-up texts with a known number
 * of breaches, so that a checker which no longer matched anything would be noticed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each folder of src/ may include besides itself: the layers of src/CMakeLists.txt. The
// core (model to app) includes no Qt header; only qt/, fenster/ and batch/ may.
struct schicht {
    // The first path parts the folder may include, as a complete list: nothing is followed from
    // row to row, so draw names model itself although view already allows it. The folder's own
    // name is left out, since the checks let it pass separately.
    std::set<std::string> darunter;
    bool qt = false;
};

// Has to stand above the table of layers, which copies it while the globals of this file are built
// in the order they are written.
const std::set<std::string> kern{"system", "model", "view", "draw", "season",
                                 "tools",  "files", "help", "app"};

// The union of both sets. The first comes by value, so kern itself stays as it is when a row
// extends it.
std::set<std::string> mit(std::set<std::string> a, const std::set<std::string>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// A folder with sources but no row here is reported as a breach, so a new folder needs its row. A
// row that gives only a set leaves qt false.
const std::map<std::string, schicht> schichten{
    {"system", {{}}},
    {"model", {{}}},
    {"view", {{"model"}}},
    {"draw", {{"view", "model"}}},
    {"season", {{"model"}}},
    {"tools", {{"view", "model"}}},
    {"files", {{"view", "model", "system"}}},
    {"help", {{"system"}}},
    {"app", {{"draw", "season", "tools", "files", "help", "view", "model", "system"}}},
    {"bilan", {kern}},
    // The class: exercises and comparisons, on the report and the check.
    {"klasse", {mit(kern, {"bilan"})}},
    {"qt", {kern, true}},
    // The script language, which both headless drivers speak, has no Qt.
    {"skript", {mit(kern, {"bilan", "klasse"})}},
    {"batch", {mit(kern, {"qt", "bilan", "klasse", "skript"}), true}},
    {"web", {mit(kern, {"bilan", "klasse", "skript"})}},
    // The window reads and writes lessons through the session's own format, not the drivers'.
    {"fenster", {mit(kern, {"qt", "bilan", "klasse"}), true}},
};

// What the folder's file includes against its layer: one line per include it may not have.
std::vector<std::string> verstoesse(const std::string& ordner, const std::string& datei,
                                    std::istream& text)
{
    // Group 1 is the opening mark, group 2 the name between the marks. The anchor at the start
    // keeps out a line that begins with //, while spaces around the # are let through. Static, so
    // that the pattern is built once and not for every file.
    static const std::regex einbinden(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> gefunden;
    const auto ort = schichten.find(ordner);
    // Ends before the text is read: an unknown folder gives exactly one line, however many
    // includes it has.
    if (ort == schichten.end()) {
        gefunden.push_back(datei + ": the folder " + ordner + " has no layer");
        return gefunden;
    }
    const schicht& s = ort->second;
    std::string zeile;
    while (std::getline(text, zeile)) {
        std::smatch m;
        if (!std::regex_search(zeile, m, einbinden))
            continue;
        const std::string name = m[2];
        if (m[1] == "<") {
            // Qt's headers are QName or QtModule/QName.
            if (!s.qt && !name.empty() && name[0] == 'Q')
                gefunden.push_back(datei + " includes the Qt header <" + name + ">");
            // A name in angle brackets is done once the Qt rule has been applied, so <vector>
            // passes in every layer; only quoted names are measured against the table.
            continue;
        }
        const std::size_t strich = name.find('/');
        if (strich == std::string::npos)
            continue; // beside the file itself
        // For "view/ansicht.h" the slash is at 4 and the target is view: in model that is a
        // breach, in draw it is allowed.
        const std::string ziel = name.substr(0, strich);
        if (ziel != ordner && !s.darunter.contains(ziel))
            gefunden.push_back(datei + " includes \"" + name + "\" of a layer above or beside");
    }
    return gefunden;
}

// The libraries a folder's CMakeLists.txt links against its layer, one line per library it may
// not link. An include the layer allows still fails to build without the library; a library
// linked beyond the layer would let a later include slip through.
std::vector<std::string> bindungsVerstoesse(const std::string& ordner, const std::string& text)
{
    // The list may run over several lines, since [^)] matches a line break too; it ends at the
    // first closing bracket.
    static const std::regex binden(R"(target_link_libraries\s*\(([^)]*)\))");
    // The underscore is required, so taille-batch and Qt6::Widgets yield no name and Qt's
    // libraries are not judged here. The target's own name is found as well and passes as the
    // folder itself.
    static const std::regex bibliothek(R"(\btaille_([a-z]+)\b)");
    std::vector<std::string> gefunden;
    const auto ort = schichten.find(ordner);
    if (ort == schichten.end())
        return {ordner + "/CMakeLists.txt: the folder has no layer"};
    for (auto b = std::sregex_iterator(text.begin(), text.end(), binden);
         b != std::sregex_iterator(); ++b) {
        // Kept in a variable of its own because the inner iterator holds positions in this string
        // and would outlive a temporary.
        const std::string liste = (*b)[1];
        for (auto n = std::sregex_iterator(liste.begin(), liste.end(), bibliothek);
             n != std::sregex_iterator(); ++n) {
            // taille_kern is the whole core as one name: the app layer and all below it.
            const std::string name = (*n)[1] == "kern" ? "app" : std::string((*n)[1]);
            // In the app folder taille_kern counts as app and passes as the folder's own; in model
            // it would be a breach. The message gives the name as it was written, not as it was
            // translated.
            if (name != ordner && !ort->second.darunter.contains(name))
                gefunden.push_back(ordner + "/CMakeLists.txt links taille_" + std::string((*n)[1]));
        }
    }
    return gefunden;
}

// For the table of cases: the text stands for one file, whose invented name matters to the
// messages alone.
std::vector<std::string> verstoesse(const std::string& ordner, const std::string& text)
{
    std::istringstream ein(text);
    return verstoesse(ordner, ordner + "/datei.cpp", ein);
}

} // namespace

// Walks one level deep: the files directly in each folder, not those in folders further down.
// Breaches are gathered over the whole tree, so one failing run names them all.
TEST(schichten, noFolderOfTheProgramIncludesALayerAboveItOrQtOutsideTheQtFolders)
{
    const fs::path quelle = TAILLE_QUELLE;
    std::vector<std::string> gefunden;
    int dateien = 0;
    for (const auto& ordner : fs::directory_iterator(quelle)) {
        if (!ordner.is_directory())
            continue;
        for (const auto& eintrag : fs::directory_iterator(ordner.path())) {
            const std::string endung = eintrag.path().extension().string();
            if (endung != ".h" && endung != ".cpp")
                continue;
            std::ifstream text(eintrag.path());
            const std::string name = ordner.path().filename().string();
            for (auto& v : verstoesse(name, name + "/" + eintrag.path().filename().string(), text))
                gefunden.push_back(std::move(v));
            ++dateien;
        }
    }
    // Without this, a folder with no matching files would pass, as there would be no breach to
    // find. At least 41 files must have been looked at.
    EXPECT_GT(dateien, 40);
    std::string liste;
    for (const auto& v : gefunden)
        liste += v + "\n";
    // Compared as text, so that a failure prints the breaches themselves and not just their
    // number.
    EXPECT_EQ(liste, "");
}

TEST(schichten, theCheckFindsWhatALayerMayNotInclude)
{
    struct fall {
        const char* ordner;
        const char* text;
        std::size_t verstoesse;
    };
    // The number counts offending includes, not which ones they are. In the first skript row
    // <QByteArray> breaks the Qt rule and "qt/qtLeinwand.h" the table, which makes 2.
    const fall tafel[] = {
        {"model", "#include \"model/zweig.h\"\n#include <vector>\n", 0},
        {"model", "#include \"view/ansicht.h\"\n", 1},
        {"draw", "#include \"view/ansicht.h\"\n#include \"model/punkt.h\"\n", 0},
        {"season", "#include \"draw/bild.h\"\n", 1},
        {"tools", "  #  include \"app/fensterZustand.h\"\n", 1},
        {"files", "#include <QFile>\n#include <QtCore/QString>\n", 2},
        {"help", "#include \"model/zweig.h\"\n#include \"system/systemDatei.h\"\n", 1},
        {"system", "#include \"model/zweig.h\"\n", 1},
        {"app", "#include \"qt/qtLeinwand.h\"\n#include \"fenster/tform1.h\"\n", 2},
        {"qt", "#include <QImage>\n#include \"draw/leinwand.h\"\n", 0},
        {"qt", "#include \"fenster/tform1.h\"\n", 1},
        {"batch", "#include \"qt/qtLeinwand.h\"\n#include \"app/fensterZustand.h\"\n", 0},
        {"skript", "#include <QByteArray>\n#include \"qt/qtLeinwand.h\"\n", 2},
        {"skript", "#include \"bilan/bilanz.h\"\n#include \"app/befehl.h\"\n", 0},
        {"web", "#include \"skript/skript.h\"\n#include \"batch/x.h\"\n", 1},
        {"fenster", "#include \"skript/skript.h\"\n#include \"batch/x.h\"\n", 2},
        {"fenster", "#include \"app/lektionsFormat.h\"\n#include \"bilan/woerter.h\"\n", 0},
        {"neu", "#include <vector>\n", 1},
        {"model", "// #include would be nice here\n#include \"fuzzEingaben.h\"\n", 0},
    };
    for (const fall& f : tafel) {
        SCOPED_TRACE(std::string(f.ordner) + ": " + f.text);
        EXPECT_EQ(verstoesse(f.ordner, f.text).size(), f.verstoesse);
    }
}

// The build file directly in the source root belongs to no folder and is not looked at; a folder
// without a build file is passed over.
TEST(schichten, noFolderLinksALibraryOfALayerAboveItOrBesideIt)
{
    const fs::path quelle = TAILLE_QUELLE;
    std::string liste;
    int dateien = 0;
    for (const auto& ordner : fs::directory_iterator(quelle)) {
        const fs::path datei = ordner.path() / "CMakeLists.txt";
        if (!ordner.is_directory() || !fs::exists(datei))
            continue;
        std::ifstream ein(datei);
        // Read whole and not line by line, because one link command may span several lines.
        std::stringstream text;
        text << ein.rdbuf();
        for (const auto& v : bindungsVerstoesse(ordner.path().filename().string(), text.str()))
            liste += v + "\n";
        ++dateien;
    }
    // As with the includes, the count rules out a pass over nothing: 13 build files or more.
    EXPECT_GT(dateien, 12);
    EXPECT_EQ(liste, "");
}

TEST(schichten, theCheckFindsWhatAFolderMayNotLink)
{
    struct fall {
        const char* ordner;
        const char* text;
        std::size_t verstoesse;
    };
    // The second row breaks the command after PUBLIC and must still give its one breach,
    // taille_batch: taille_fenster is the folder's own and taille_bilan stands in its row.
    const fall tafel[] = {
        {"fenster",
         "target_link_libraries(taille_fenster PUBLIC taille_qt taille_bilan Qt6::Widgets)", 0},
        {"fenster", "target_link_libraries(taille_fenster PUBLIC\n  taille_batch taille_bilan)", 1},
        {"fenster", "target_link_libraries(taille_fenster PUBLIC taille_skript)", 1},
        {"app", "target_link_libraries(taille_kern INTERFACE taille_app)", 0},
        {"model", "target_link_libraries(taille_model PUBLIC taille_view)", 1},
        {"batch", "target_link_libraries(taille-batch PRIVATE taille_batch taille_skript)", 0},
        {"web", "target_link_libraries(taille_web PUBLIC taille_qt)", 1},
    };
    for (const fall& f : tafel) {
        SCOPED_TRACE(std::string(f.ordner) + ": " + f.text);
        EXPECT_EQ(bindungsVerstoesse(f.ordner, f.text).size(), f.verstoesse);
    }
}
