/*
 * Checks how the help text is cut into lines and how it is read from disk. The line rules are
 * tried on byte strings in memory through hilfeZeilen, and the fixture tests then write files into
 * a folder of their own and read them with hilfeDateiLesen. That result carries lines and an error
 * text: a missing file leaves both empty, while a path that exists but cannot serve as a text
 * gives a message and no lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "help/hilfeText.h"
#include "testHilfen.h"

namespace taille {
namespace {

namespace fs = std::filesystem;
using zeilen = std::vector<std::string>;

struct textFall {
    const char* fall;
    std::string bytes;
    zeilen erwartet;
};

TEST(hilfeText, linesFollowTheOldRunTimesTextFileRules)
{
    // A CR ends a line and takes one directly following LF with it, and 0x1A ends the whole text.
    // In "un\r\n\ndeux" the CR closes "un", the first LF is swallowed, and the second becomes the
    // first character of "\ndeux". The case with a zero byte passes its length of 3, since a
    // string built from a bare pointer would stop after "a".
    const textFall faelle[] = {
        {"empty", "", {}},
        {"CRLF lines", "un\r\ndeux\r\n", {"un", "deux"}},
        {"a final line without CR counts", "un\r\ndeux", {"un", "deux"}},
        {"nothing follows a final CR", "un\r", {"un"}},
        {"a lone CR ends a line", "un\rdeux", {"un", "deux"}},
        {"LF alone ends nothing", "un\ndeux\ntrois", {"un\ndeux\ntrois"}},
        {"only the first LF after CR is skipped", "un\r\n\ndeux", {"un", "\ndeux"}},
        {"empty lines", "\r\n\r\n", {"", ""}},
        {"Ctrl-Z ends the text", "un\r\ndeux\x1A\r\ntrois\r\n", {"un", "deux"}},
        {"Ctrl-Z first", std::string("\x1A") + "un\r\n", {}},
        {"Ctrl-Z right after CR", "un\r\x1A\ndeux", {"un"}},
        {"bytes stay Windows-1252", "\xE9t\xE9 \x80\r\n", {"\xE9t\xE9 \x80"}},
        {"a zero byte is text", std::string("a\0b", 3), {std::string("a\0b", 3)}},
    };
    for (const auto& fall : faelle) {
        // Names the table row in a failure message, as all rows share the one assertion below.
        SCOPED_TRACE(fall.fall);
        EXPECT_EQ(hilfeZeilen(fall.bytes), fall.erwartet);
    }
}

TEST(hilfeText, aLineMayBeOfAnyLength)
{
    const std::string lang(300000, 'x');
    // The parentheses around the expected list are needed: the macro would otherwise split its
    // arguments at the comma inside the braces.
    EXPECT_EQ(hilfeZeilen(lang + "\r\nfin"), (zeilen{lang, "fin"}));
}

class hilfeDatei : public ::testing::Test {
protected:
    void SetUp() override
    {
        ordner = testHilfen::neuerOrdner("hilfetext");
        // With an empty folder path, the files of the tests would be created relative to the
        // working directory.
        ASSERT_FALSE(ordner.empty());
    }
    void TearDown() override { fs::remove_all(ordner); }

    fs::path ordner;
};

TEST_F(hilfeDatei, aMissingFileGivesNoLinesAndNoMessage)
{
    const hilfeText text = hilfeDateiLesen((ordner / "hilfe.doc").string());
    EXPECT_TRUE(text.zeilen.empty());
    EXPECT_EQ(text.fehler, "");
}

TEST_F(hilfeDatei, anEmptyFileGivesNoLines)
{
    std::ofstream(ordner / "hilfe.doc").close();
    const hilfeText text = hilfeDateiLesen((ordner / "hilfe.doc").string());
    EXPECT_TRUE(text.zeilen.empty());
    EXPECT_EQ(text.fehler, "");
}

TEST_F(hilfeDatei, aFileIsReadByTheTextRules)
{
    // The literal's 0x1A escape ends before "p", which is no hex digit. The text stops there, so
    // "plus rien" must not appear, while "La vigne" counts although no CR closes it.
    std::ofstream(ordner / "hilfe.doc", std::ios::binary) << "Taille\r\n\r\nLa vigne\x1Aplus rien";
    const hilfeText text = hilfeDateiLesen((ordner / "hilfe.doc").string());
    EXPECT_EQ(text.zeilen, (zeilen{"Taille", "", "La vigne"}));
    EXPECT_EQ(text.fehler, "");
}

TEST_F(hilfeDatei, aFileThatCannotBeReadGivesAMessageNamingIt)
{
    const std::string pfad = (ordner / "hilfe.doc").string();
    // A folder under the file's name makes reading fail for root too, which withdrawn read
    // permission would not.
    fs::create_directory(pfad);
    const hilfeText text = hilfeDateiLesen(pfad);
    EXPECT_TRUE(text.zeilen.empty());
    EXPECT_NE(text.fehler.find(pfad), std::string::npos) << text.fehler;
}

// The same French texts as the vine file's: a path through a file names the element at fault.
TEST_F(hilfeDatei, aPathThroughAFileSaysSoAsTheVineFileDoes)
{
    // An ordinary file stands where the path needs a folder. Unlike a plainly missing help file,
    // this must not pass silently.
    std::ofstream(ordner / "fichier").close();
    const std::string pfad = (ordner / "fichier" / "hilfe.doc").string();
    const hilfeText text = hilfeDateiLesen(pfad);
    EXPECT_TRUE(text.zeilen.empty());
    EXPECT_EQ(text.fehler, "Impossible de lire le texte d'aide « " + pfad +
                               " » : un élément du chemin n'est pas un dossier.");
}

// The help text is read at start: a FIFO would hold the program there for ever, a device might
// never end. Should the read block again, the alarm ends the test.
TEST_F(hilfeDatei, aFifoOrADeviceGivesAMessageAtOnce)
{
    const std::string rohr = (ordner / "hilfe.doc").string();
    ASSERT_EQ(mkfifo(rohr.c_str(), 0600), 0);
    // Both elements must be std::string for the braced list to have a single deduced type.
    for (const std::string& pfad : {rohr, std::string("/dev/zero")}) {
        // SIGALRM kills the process by default, so the alarm has to be cancelled after the read,
        // or it would strike a later test.
        alarm(5);
        const hilfeText text = hilfeDateiLesen(pfad);
        alarm(0);
        EXPECT_TRUE(text.zeilen.empty()) << pfad;
        EXPECT_NE(text.fehler.find("pas un fichier ordinaire"), std::string::npos) << text.fehler;
    }
}

} // namespace
} // namespace taille
