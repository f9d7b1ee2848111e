/*
 * Exercises cursorLaden from two sides: the cursor files in the data folder must load with the
 * right size, hotspot and transparency, and damaged copies of one of them must give no cursor or
 * one whose hotspot lies inside the picture. Both halves are table driven: gtest runs the test
 * body once per row and names the run after it. The damaged files are made in memory from hand.cur
 * and written to a temporary folder, so the data folder is only read. Separate tests cover paths
 * that are no regular file.
 */
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

#include "qt/cursorDatei.h"

#include <sys/stat.h>
#include <unistd.h>

namespace taille {
namespace {

const QString datenQuelle = QStringLiteral(TAILLE_DATEN_QUELLE);

// Returns an empty array after a failed open. The failure is recorded but does not stop the test,
// so the caller has to check for emptiness itself.
QByteArray dateiLesen(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << pfad.toStdString();
        return {};
    }
    return datei.readAll();
}

struct gelieferterCursor {
    const char* name;
    QPoint hotspot;
};

// Where each picture points: the palm of the hand, the lowest drop of the watering can, and for
// the secateurs the branch held in their open jaws.
const gelieferterCursor gelieferteCursor[] = {
    {"hand.cur", {16, 21}},   {"wachs.cur", {3, 25}},   {"Cursor1.cur", {8, 8}},
    {"Cursor2.cur", {16, 6}}, {"Cursor3.cur", {23, 8}}, {"Cursor4.cur", {6, 16}},
    {"Cursor5.cur", {6, 16}},
};

// gtest finds this overload by the argument's type; without it a failing case would be listed by
// the raw bytes of its row.
void PrintTo(const gelieferterCursor& c, std::ostream* aus)
{
    *aus << c.name;
}

class gelieferteCursorTest : public ::testing::TestWithParam<gelieferterCursor> {};

TEST_P(gelieferteCursorTest, loadsAs32By32WithItsHotspotOnTheOpaquePicture)
{
    const auto cursor = cursorLaden(datenQuelle + QLatin1Char('/') + GetParam().name);
    ASSERT_TRUE(cursor.has_value());
    const QImage bild = cursor->pixmap().toImage();
    ASSERT_EQ(bild.size(), QSize(32, 32));
    EXPECT_EQ(cursor->hotSpot(), GetParam().hotspot);
    EXPECT_EQ(qAlpha(bild.pixel(GetParam().hotspot)), 255);
    EXPECT_EQ(qAlpha(bild.pixel(0, 0)), 0) << "the background must stay transparent";
}

INSTANTIATE_TEST_SUITE_P(alle, gelieferteCursorTest, ::testing::ValuesIn(gelieferteCursor),
                         [](const auto& fall) {
                             // Test names may hold only letters, digits and underscores, so the
                             // extension is dropped: "hand.cur" becomes "hand".
                             std::string name = fall.param.name;
                             return name.substr(0, name.find('.'));
                         });

TEST(schnittCursor, theFiveCutCursorsAreFiveDifferentPictures)
{
    QImage bilder[5];
    for (int i = 0; i < 5; ++i) {
        const auto cursor = cursorLaden(datenQuelle + QStringLiteral("/Cursor%1.cur").arg(i + 1));
        ASSERT_TRUE(cursor.has_value()) << "Cursor" << i + 1;
        bilder[i] = cursor->pixmap().toImage();
    }
    for (int i = 0; i < 5; ++i) {
        // Starting at i + 1 compares each pair once and no picture with itself: 4 + 3 + 2 + 1 = 10
        // comparisons.
        for (int j = i + 1; j < 5; ++j) {
            EXPECT_NE(bilder[i], bilder[j]) << "Cursor" << i + 1 << " and Cursor" << j + 1;
        }
    }
}

// Damaged and foreign files, each made from a good cursor file.
struct kaputteDatei {
    const char* name;
    // Receives its own copy of the good file's bytes and returns the bytes to write to disk.
    std::function<QByteArray(QByteArray)> machen;
    std::optional<QPoint> hotspot; // none: no cursor at all
};

// Stores x in bytes 10 and 11 and y in bytes 12 and 13, low byte first: y = 40 gives 40, 0. The
// array must hold at least 14 bytes.
QByteArray hotspotSetzen(QByteArray b, quint16 x, quint16 y)
{
    b[10] = static_cast<char>(x & 0xFF);
    b[11] = static_cast<char>(x >> 8);
    b[12] = static_cast<char>(y & 0xFF);
    b[13] = static_cast<char>(y >> 8);
    return b;
}

// The start value is fixed, so every run tests the same bytes. The multiplication wraps at 32
// bits, and the top byte is taken because the low bits of such a generator repeat after a short
// period.
QByteArray zufallsBytes(int anzahl)
{
    QByteArray b(anzahl, '\0');
    quint32 s = 12345;
    for (char& c : b) {
        s = s * 1103515245u + 12345u;
        c = static_cast<char>(s >> 24);
    }
    return b;
}

// In a picture of 32 by 32 the last valid coordinate is 31, so 32 is the first one outside. A
// hotspot outside is expected to become the middle, (16, 16), while (31, 31) must survive
// unchanged. Twelve bytes end between the hotspot's x and its y.
const kaputteDatei kaputteDateien[] = {
    {"empty", [](QByteArray) { return QByteArray(); }, std::nullopt},
    {"shorterThanTheHotspot", [](QByteArray b) { return b.left(12); }, std::nullopt},
    {"headerOnly", [](QByteArray b) { return b.left(22); }, std::nullopt},
    {"cutInThePixels", [](QByteArray b) { return b.left(b.size() / 2); }, std::nullopt},
    {"lastByteMissing", [](QByteArray b) { return b.left(b.size() - 1); }, std::nullopt},
    {"randomBytes", [](QByteArray b) { return zufallsBytes(b.size()); }, std::nullopt},
    {"hotspotRightOfTheImage", [](QByteArray b) { return hotspotSetzen(b, 32, 3); },
     QPoint(16, 16)},
    {"hotspotBelowTheImage", [](QByteArray b) { return hotspotSetzen(b, 3, 40); }, QPoint(16, 16)},
    {"hotspotFarOutside", [](QByteArray b) { return hotspotSetzen(b, 0xFFFF, 0xFFFF); },
     QPoint(16, 16)},
    {"hotspotInTheLastPixel", [](QByteArray b) { return hotspotSetzen(b, 31, 31); },
     QPoint(31, 31)},
    {"iconFileHasNoHotspot",
     [](QByteArray b) {
         // an icon keeps planes and bit depth where a cursor keeps its hotspot
         b[2] = 1;
         // Read as a hotspot these values would give (1, 8), which lies inside the picture, so the
         // range check alone cannot lead to the expected middle; the type in byte 2 has to be
         // looked at.
         return hotspotSetzen(b, 1, 8);
     },
     QPoint(16, 16)},
};

void PrintTo(const kaputteDatei& d, std::ostream* aus)
{
    *aus << d.name;
}

class kaputteDateiTest : public ::testing::TestWithParam<kaputteDatei> {
protected:
    QTemporaryDir ordner;
};

TEST_P(kaputteDateiTest, givesNoCursorOrACursorWithASafeHotspot)
{
    ASSERT_TRUE(ordner.isValid());
    const QByteArray gut = dateiLesen(datenQuelle + QStringLiteral("/hand.cur"));
    // Stops here if dateiLesen failed, as the rows that set single bytes need a real file to work
    // on.
    ASSERT_FALSE(gut.isEmpty());
    const QString pfad = ordner.filePath(QStringLiteral("x.cur"));
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(GetParam().machen(gut));
    // Closing flushes the buffered bytes, so cursorLaden sees the whole file.
    datei.close();

    const auto cursor = cursorLaden(pfad);
    // Once both sides agree, a loaded cursor also means that the row has a hotspot, which the
    // block below dereferences.
    ASSERT_EQ(cursor.has_value(), GetParam().hotspot.has_value());
    if (cursor) {
        EXPECT_EQ(cursor->hotSpot(), *GetParam().hotspot);
        EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32));
    }
}

INSTANTIATE_TEST_SUITE_P(alle, kaputteDateiTest, ::testing::ValuesIn(kaputteDateien),
                         [](const auto& fall) { return std::string(fall.param.name); });

TEST(cursorLaden, aMissingFileGivesNoCursor)
{
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    EXPECT_FALSE(cursorLaden(ordner.filePath(QStringLiteral("fehlt.cur"))).has_value());
    EXPECT_FALSE(cursorLaden(ordner.path()).has_value()) << "a folder is no cursor file";
}

// The cursors are loaded at start, where a FIFO would hold the program for ever. Should the
// open block again, the alarm ends the test.
TEST(cursorLaden, aFifoOrADeviceGivesNoCursorAtOnce)
{
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString rohr = ordner.filePath(QStringLiteral("hand.cur"));
    ASSERT_EQ(mkfifo(QFile::encodeName(rohr).constData(), 0600), 0);
    for (const QString& pfad : {rohr, QStringLiteral("/dev/zero")}) {
        // SIGALRM ends the process by default. Each path gets its own five seconds, and alarm(0)
        // cancels the rest so that it cannot strike a later test.
        alarm(5);
        EXPECT_FALSE(cursorLaden(pfad).has_value()) << pfad.toStdString();
        alarm(0);
    }
}

} // namespace
} // namespace taille
