/*
 * Checks the help text shipped as hilfe.doc against what the program expects of it. The first two
 * tests look at the raw bytes, for line ends and for the encoding. The other two decode the bytes
 * from Windows-1252 and compare the text with the names of the controls and with the month names
 * the program itself gives. Each test reads the file anew through one helper.
 */
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <string>

#include "app/bedienung.h"

namespace taille {
namespace {

// ASSERT macros need a void function, so a file that won't open is noted with ADD_FAILURE and an
// empty array comes back.
QByteArray hilfeBytes()
{
    QFile datei(QStringLiteral(TAILLE_DATEN_QUELLE "/hilfe.doc"));
    if (!datei.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read hilfe.doc";
        return {};
    }
    return datei.readAll();
}

// The old run time splits lines at CR only and stops at Ctrl-Z, so a stray LF or Ctrl-Z would
// run paragraphs together or cut the text short.
TEST(hilfeDatei, endsEveryLineWithCrLfAndHasNoCtrlZ)
{
    const QByteArray b = hilfeBytes();
    ASSERT_FALSE(b.isEmpty());
    EXPECT_TRUE(b.endsWith("\r\n"));
    EXPECT_FALSE(b.contains('\x1a'));
    // Both directions are checked, an LF without its CR and a CR without its LF. The index tests
    // come first, so that neither end of the array is overrun.
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] == '\n') {
            ASSERT_TRUE(i > 0 && b[i - 1] == '\r') << "LF alone at byte " << i;
        } else if (b[i] == '\r') {
            ASSERT_TRUE(i + 1 < b.size() && b[i + 1] == '\n') << "CR alone at byte " << i;
        }
    }
}

TEST(hilfeDatei, isWindows1252AndNotUtf8)
{
    const QByteArray b = hilfeBytes();
    for (const char c : {'\x81', '\x8d', '\x8f', '\x90', '\x9d'}) {
        // The cast to uchar comes first because char may be signed: byte 81 hex would otherwise be
        // reported as -127 instead of 129.
        EXPECT_FALSE(b.contains(c)) << "byte undefined in Windows-1252: " << int(uchar(c));
    }
    QStringDecoder decoder("windows-1252");
    const QString text = decoder(b);
    EXPECT_TRUE(text.contains(QStringLiteral("été"))) << "é must be the single byte 0xE9";
    // In UTF-8 é is the two bytes C3 A9, and C3 read as Windows-1252 is Ã, so this letter gives a
    // wrongly saved file away.
    EXPECT_FALSE(text.contains(QStringLiteral("Ã"))) << "looks like UTF-8";
}

TEST(hilfeDatei, namesEveryControlOfTheMainWindow)
{
    QStringDecoder decoder("windows-1252");
    const QString text = decoder(hilfeBytes());
    for (const char* name : {"pousser",
                             "tailler",
                             "courbe",
                             "New",
                             "retour",
                             "navigation",
                             "zoom",
                             "fich.",
                             "ouvr.",
                             "enreg.",
                             "fin",
                             "aide",
                             "manual",
                             "saison",
                             "mode",
                             "print.",
                             "été",
                             "autom",
                             "hiver",
                             "aucun",
                             "couper",
                             "bilan",
                             "l'an prochain",
                             "marquer la taille dans l'image",
                             "années",
                             "enregistrer",
                             "exporter l'image…",
                             "imprimer…",
                             "vue",
                             "ajuster",
                             "édition",
                             "annuler",
                             "rétablir",
                             "historique…",
                             "enregistrer la leçon…",
                             "ouvrir une leçon…"}) {
        // The name must stand in guillemets with no-break spaces inside. A plain search for "fin"
        // would also be met by "enfin", and "mode" by "modes". With ordinary spaces the name is
        // not found.
        EXPECT_TRUE(text.contains(QStringLiteral("«\u00a0") + QString::fromUtf8(name) +
                                  QStringLiteral("\u00a0»")))
            << name;
    }
}

// Where the help ties a month's number to its name ("le mois 4, mars", "de décembre à mars
// (mois 1 à 4)"), the name is the one the status bar and the report give that month.
TEST(hilfeDatei, namesEachMonthAsTheProgramDoes)
{
    QStringDecoder decoder("windows-1252");
    const QString text = decoder(hilfeBytes());
    const auto name = [](const QString& monat) {
        return std::string(monatsNameUtf8(monat.toInt()));
    };
    // Counted over both loops, because a help text reworded past the patterns would otherwise pass
    // without a single comparison.
    int gefunden = 0;
    // Without the Unicode option \w stops at an accented letter, and "février" would be captured
    // as "f".
    const QRegularExpression einzeln(QStringLiteral("mois (\\d+)(?:,| est) (\\w+)"),
                                     QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = einzeln.globalMatch(text); it.hasNext(); ++gefunden) {
        const QRegularExpressionMatch m = it.next();
        EXPECT_EQ(m.captured(2).toStdString(), name(m.captured(1)));
    }
    // Groups 1 and 2 are the names, 3 and 4 their numbers: "de décembre à mars (mois 1 à 4)" pairs
    // décembre with 1 and mars with 4. The single pattern skips this form, since neither a comma
    // nor "est" follows the number.
    const QRegularExpression spanne(QStringLiteral("de (\\w+) à (\\w+) \\(mois (\\d+) à (\\d+)\\)"),
                                    QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = spanne.globalMatch(text); it.hasNext(); ++gefunden) {
        const QRegularExpressionMatch m = it.next();
        EXPECT_EQ(m.captured(1).toStdString(), name(m.captured(3)));
        EXPECT_EQ(m.captured(2).toStdString(), name(m.captured(4)));
    }
    EXPECT_GE(gefunden, 4);
}

} // namespace
} // namespace taille
