// What the browser page gets of the command table: every menu and entry with its texts, keys and
// flags, and the keys written as the window's French menus write them.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <gtest/gtest.h>

#include <string>

#include "app/befehlsTafel.h"
#include "web/seitenMenue.h"

using namespace taille;

namespace {

// The length goes along because a string_view need not end in a null character.
QString tafelText(std::string_view t)
{
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

// The keys of one table field as the JSON should list them, in the field's order: "F2; Ctrl+B"
// becomes two entries.
QJsonArray tastenListe(std::string_view tasten)
{
    QJsonArray liste;
    // Splitting an empty text gives one empty string, so a field without keys would become a list
    // of one entry instead of none.
    if (!tasten.empty())
        for (const QString& t : tafelText(tasten).split(QStringLiteral("; ")))
            liste.append(t);
    return liste;
}

// The JSON names an entry's menu by its head's name, so the enum value is looked up here. Without
// a matching head the result is an empty string.
QString kopfName(menueArt menue)
{
    for (const menueKopf& k : menueKoepfe())
        if (k.menue == menue)
            return tafelText(k.name);
    return {};
}

// Qt's French words for the window's run of this test, taken away after it.
struct franzoesisch {
    // Declared before geladen, whose initialiser loads into it, and kept as long as it is
    // installed, since Qt does not take ownership.
    QTranslator uebersetzung;
    // True only if the words were both found and installed. The tests stop when it is false, as
    // the expected key names would then not be French.
    bool geladen =
        uebersetzung.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(&uebersetzung);
    // Runs before the members are destroyed, so Qt lets go of the translator while it still
    // exists. If nothing was installed, the call has no effect.
    ~franzoesisch() { QCoreApplication::removeTranslator(&uebersetzung); }
};

// The yardstick for the page's key texts: Qt reads the key by its portable English names and
// writes it in the words of the installed translator. So a franzoesisch has to be alive in the
// caller.
QString fensterText(const QString& taste)
{
    return QKeySequence::fromString(taste, QKeySequence::PortableText)
        .toString(QKeySequence::NativeText);
}

} // namespace

TEST(seitenMenue, theJsonHoldsEveryMenuAndEntryOfTheTableInItsOrder)
{
    franzoesisch fr;
    ASSERT_TRUE(fr.geladen) << "qtbase_fr (qt6-translations-l10n)";
    QJsonParseError fehler{};
    const QJsonDocument d =
        QJsonDocument::fromJson(QByteArray::fromStdString(seitenMenueJson()), &fehler);
    ASSERT_EQ(fehler.error, QJsonParseError::NoError) << fehler.errorString().toStdString();
    const QJsonArray koepfe = d[QStringLiteral("koepfe")].toArray();
    // Has to end the test on a mismatch, because the loop indexes the table with positions of the
    // JSON and could run past its end.
    ASSERT_EQ(koepfe.size(), static_cast<qsizetype>(menueKoepfe().size()));
    for (qsizetype k = 0; k < koepfe.size(); ++k) {
        const menueKopf& kopf = menueKoepfe()[static_cast<std::size_t>(k)];
        EXPECT_EQ(koepfe[k][QStringLiteral("name")].toString().toStdString(), kopf.name);
        EXPECT_EQ(koepfe[k][QStringLiteral("text")].toString().toStdString(), kopf.text);
    }
    const QJsonArray eintraege = d[QStringLiteral("eintraege")].toArray();
    ASSERT_EQ(eintraege.size(), static_cast<qsizetype>(menueTafel().size()));
    for (qsizetype k = 0; k < eintraege.size(); ++k) {
        const menueEintrag& e = menueTafel()[static_cast<std::size_t>(k)];
        SCOPED_TRACE(std::string(e.name));
        const QJsonObject o = eintraege[k].toObject();
        EXPECT_EQ(o[QStringLiteral("name")].toString().toStdString(), e.name);
        EXPECT_EQ(o[QStringLiteral("menue")].toString().toStdString(),
                  kopfName(e.menue).toStdString());
        EXPECT_EQ(o[QStringLiteral("text")].toString().toStdString(), e.text);
        EXPECT_EQ(o[QStringLiteral("tasten")].toArray(), tastenListe(e.tasten));
        EXPECT_EQ(o[QStringLiteral("seitenTasten")].toArray(), tastenListe(e.seitenTasten));
        // The default is the opposite of the expected value, so a field that is missing or no
        // boolean fails instead of passing by chance: where trennerDavor is true, the default is
        // false.
        EXPECT_EQ(o[QStringLiteral("trennerDavor")].toBool(!e.trennerDavor), e.trennerDavor);
        EXPECT_EQ(o[QStringLiteral("umschaltbar")].toBool(!e.umschaltbar), e.umschaltbar);
        EXPECT_EQ(o[QStringLiteral("fensterTaste")].toBool(!e.fensterTaste), e.fensterTaste);
        // This flag is the negation of the table's, so ohneSeite itself serves as the default that
        // must fail.
        EXPECT_EQ(o[QStringLiteral("seite")].toBool(e.ohneSeite), !e.ohneSeite);
        // The key a menu shows: the page's own where it has one, else the window's first.
        const QJsonArray gezeigt = tastenListe(e.seitenTasten).isEmpty()
                                       ? tastenListe(e.tasten)
                                       : tastenListe(e.seitenTasten);
        // Only the first key of the chosen list is shown; an entry with neither kind of key has to
        // give an empty text.
        EXPECT_EQ(o[QStringLiteral("tastenText")].toString().toStdString(),
                  gezeigt.isEmpty() ? std::string()
                                    : fensterText(gezeigt[0].toString()).toStdString());
    }
}

TEST(seitenMenue, aKeyReadsAsInTheWindowsFrenchMenus)
{
    franzoesisch fr;
    ASSERT_TRUE(fr.geladen) << "qtbase_fr (qt6-translations-l10n)";
    // Tests the yardstick itself first: if Qt wrote English here, the comparisons below would ask
    // the page for English words.
    ASSERT_EQ(fensterText(QStringLiteral("Ctrl+Shift+S")), QStringLiteral("Ctrl+Maj+S"));
    QStringList tasten;
    for (const menueEintrag& e : menueTafel()) {
        // An empty field is skipped, as splitting it would add an empty key to the list.
        if (!e.tasten.empty())
            tasten += tafelText(e.tasten).split(QStringLiteral("; "));
        if (!e.seitenTasten.empty())
            tasten += tafelText(e.seitenTasten).split(QStringLiteral("; "));
    }
    // Every other word the page knows, so that a key the table takes later reads right too.
    tasten +=
        {QStringLiteral("Del"),       QStringLiteral("Ins"),        QStringLiteral("Home"),
         QStringLiteral("End"),       QStringLiteral("PgUp"),       QStringLiteral("PgDown"),
         QStringLiteral("Return"),    QStringLiteral("Enter"),      QStringLiteral("Space"),
         QStringLiteral("Backspace"), QStringLiteral("Tab"),        QStringLiteral("Print"),
         QStringLiteral("Esc"),       QStringLiteral("Shift+Left"), QStringLiteral("Alt+Right"),
         QStringLiteral("Meta+F4"),   QStringLiteral("Ctrl+Num+5"), QStringLiteral("Shift++")};
    // Goes on after a mismatch and names the key, so one run shows every key that reads
    // differently. In "Shift++" the plus is both the separator and the key.
    for (const QString& t : tasten)
        EXPECT_EQ(tastenText(t.toStdString()), fensterText(t).toStdString()) << t.toStdString();
}
