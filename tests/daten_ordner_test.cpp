/*
 * Checks the order in which datenDatei searches: the working directory, then the program's folder,
 * then share/taille beside that folder. Each table row says which places hold the file and which
 * one must win; SetUp turns the row into real files, the test looks up the bare name, and TearDown
 * removes them. The working directory belongs to the whole process, so it is saved before the
 * change and restored afterwards.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "qt/datenOrdner.h"

namespace taille {
namespace {

// Powers of two, so that places combine into a mask. Bit i stands for pfade[i]: shareOrdner is 4,
// or 1 << 2, and belongs to pfade[2].
enum ort { arbeitsOrdner = 1, programmOrdner = 2, shareOrdner = 4 };

struct fundFall {
    const char* name;
    int vorhanden; // the places that hold the file
    int erwartet;  // the place it is to be found in, 0 for nowhere
};

const fundFall fundFaelle[] = {
    {"workingDirectoryBeforeProgramFolder", arbeitsOrdner | programmOrdner, arbeitsOrdner},
    {"workingDirectoryBeforeAllOthers", arbeitsOrdner | programmOrdner | shareOrdner,
     arbeitsOrdner},
    {"programFolderBeforeShare", programmOrdner | shareOrdner, programmOrdner},
    {"programFolderAlone", programmOrdner, programmOrdner},
    {"shareAlone", shareOrdner, shareOrdner},
    {"nowhere", 0, 0},
};

void PrintTo(const fundFall& f, std::ostream* aus)
{
    *aus << f.name;
}

// Puts a file of a name no one else uses into the chosen places, with the working directory
// moved to a fresh folder, and removes the files afterwards. The share folder beside the test
// binary stays: tests running in parallel may be using it.
class datenDateiTest : public ::testing::TestWithParam<fundFall> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(arbeit.isValid());
        altesArbeitsOrdner = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(arbeit.path()));
        // The process number keeps parallel runs apart, the case name the rows within one run.
        name = QStringLiteral("datenDatei-%1-%2.txt")
                   .arg(QCoreApplication::applicationPid())
                   .arg(QString::fromLatin1(GetParam().name));
        const QString programm = QCoreApplication::applicationDirPath();
        pfade[0] = QDir(arbeit.path()).filePath(name);
        pfade[1] = QDir(programm).filePath(name);
        ASSERT_TRUE(QDir(programm).mkpath(QStringLiteral("../share/taille")));
        // The ".." is folded away because the test compares this path with the result as plain
        // text.
        pfade[2] = QDir::cleanPath(programm + QStringLiteral("/../share/taille/") + name);
        for (int i = 0; i < 3; ++i) {
            if (GetParam().vorhanden & (1 << i)) {
                QFile datei(pfade[i]);
                // Opening for writing is enough to create the file, which stays empty.
                ASSERT_TRUE(datei.open(QIODevice::WriteOnly)) << pfade[i].toStdString();
            }
        }
    }

    void TearDown() override
    {
        // Removing a file that was never created merely returns false, so all three paths can be
        // tried.
        for (const QString& pfad : pfade) {
            QFile::remove(pfad);
        }
        // Leaves the temporary folder before the destructor of arbeit deletes it.
        QDir::setCurrent(altesArbeitsOrdner);
    }

    QTemporaryDir arbeit;
    QString altesArbeitsOrdner;
    QString name;
    QString pfade[3];
};

TEST_P(datenDateiTest, findsTheFileInTheFirstPlaceThatHasIt)
{
    const QString gefunden = datenDatei(name);
    switch (GetParam().erwartet) {
    case 0:
        EXPECT_TRUE(gefunden.isEmpty()) << gefunden.toStdString();
        break;
    case arbeitsOrdner:
        // Both sides are resolved, so a relative path or one through a symbolic link still counts
        // as the same file.
        EXPECT_EQ(QFileInfo(gefunden).canonicalFilePath(), QFileInfo(pfade[0]).canonicalFilePath());
        break;
    case programmOrdner:
        EXPECT_EQ(gefunden, pfade[1]);
        break;
    case shareOrdner:
        EXPECT_EQ(gefunden, pfade[2]);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(alle, datenDateiTest, ::testing::ValuesIn(fundFaelle),
                         [](const auto& fall) { return std::string(fall.param.name); });

TEST(datenDatei, aFolderOfThatNameIsNoFile)
{
    QTemporaryDir arbeit;
    ASSERT_TRUE(arbeit.isValid());
    const QString alt = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(arbeit.path()));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("hilfe-ordner.doc")));
    EXPECT_TRUE(datenDatei(QStringLiteral("hilfe-ordner.doc")).isEmpty());
    QDir::setCurrent(alt);
}

} // namespace
} // namespace taille
