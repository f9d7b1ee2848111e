/*
 * Replays stored fuzz inputs as ordinary tests, one test for each file. The folders are listed
 * while the tests are being registered; each file found is paired with the function its folder
 * name stands for. The test reads the file, hands its bytes to that function and expects an empty
 * string, which means no problem.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzEingaben.h"
#include "testHilfen.h"

namespace taille {
namespace {

namespace fs = std::filesystem;

using eingabe = std::string (*)(std::string_view);

struct fuzzZiel {
    const char* name;
    eingabe ausfuehren;
};

constexpr fuzzZiel fuzzZiele[] = {
    {"kavdatei", kavdateiEingabe},
    {"skript", skriptEingabe},
    {"hilfetext", hilfetextEingabe},
    {"cursor", cursorEingabe},
};

// What a fuzzer found, and the seeds it starts from, under fuzz/regressions and fuzz/corpus.
struct fuzzFall {
    std::string name;
    eingabe ausfuehren = nullptr;
    fs::path datei;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// fuzzFall. A failure then shows the path.
void PrintTo(const fuzzFall& fall, std::ostream* aus)
{
    *aus << fall.datei.string();
}

// GoogleTest allows only letters, digits and underscores here, so "a-1.txt" becomes "a_1_txt".
// Names must still differ afterwards, as duplicates are refused. The unsigned char matters because
// isalnum is undefined for negative values.
std::string testName(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return text;
}

std::vector<fuzzFall> alleFaelle()
{
    std::vector<fuzzFall> faelle;
    for (const char* art : {"regressions", "corpus"}) {
        for (const fuzzZiel& ziel : fuzzZiele) {
            const fs::path ordner = fs::path(TAILLE_FUZZ_ORDNER) / art / ziel.name;
            if (!fs::is_directory(ordner))
                continue;
            std::vector<fs::path> dateien;
            for (const auto& eintrag : fs::directory_iterator(ordner))
                if (eintrag.is_regular_file())
                    dateien.push_back(eintrag.path());
            // A directory is listed in no fixed order; sorting keeps the order of the tests the
            // same from run to run.
            std::sort(dateien.begin(), dateien.end());
            for (const fs::path& datei : dateien)
                faelle.push_back(
                    {testName(std::string(art) + "_" + ziel.name + "_" + datei.filename().string()),
                     ziel.ausfuehren, datei});
        }
    }
    return faelle;
}

class fuzzEingabe : public ::testing::TestWithParam<fuzzFall> {};

TEST_P(fuzzEingabe, runsThroughItsFuzzTargetWithoutAProblem)
{
    ASSERT_TRUE(fs::is_regular_file(GetParam().datei)) << "cannot read " << GetParam().datei;
    const std::string daten = testHilfen::dateiLesen(GetParam().datei);
    EXPECT_EQ(GetParam().ausfuehren(daten), "");
}

INSTANTIATE_TEST_SUITE_P(gefunden, fuzzEingabe, ::testing::ValuesIn(alleFaelle()),
                         [](const auto& fall) { return fall.param.name; });

} // namespace
} // namespace taille
