/*
 * Runs the file dialogs for vines and lessons through one routine, waehlen, to which the four
 * public methods hand the mode, the filters, a suffix for saving and the member holding the last
 * name. An accepted choice updates that name and the folder; a cancelled dialog leaves both as
 * they were. The folder is common to both kinds of file, so a saved lesson moves where the next
 * vine dialog starts. Vines keep the saved and the opened name apart, while lessons share one.
 */
#include "fenster/dateiDialoge.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace taille {

namespace {

const QString kavFilter = QStringLiteral("Kavendateien (*.kav)|*.kav|Alle Dateien (*.*)|*.*");
const QString lektionFilter = QStringLiteral("Leçons (*.lecon)");
const QString alleFilter = QStringLiteral("Tous les fichiers (*)");

// "Text|pattern|Text|pattern" as Qt wants it. Qt reads the patterns from the parentheses of
// the text, and here "*.*" would hide every file without a dot, so it becomes "*".
QStringList qtFilter(const QString& filter)
{
    const QStringList teile = filter.split(QLatin1Char('|'));
    QStringList ergebnis;
    // Takes text and pattern in pairs; a last text without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < teile.size(); i += 2) {
        QString text = teile[i];
        QString muster = teile[i + 1];
        muster.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (muster == QLatin1String("*.*"))
            muster = QStringLiteral("*");
        // The text's own parentheses go before the pattern is appended: "Alle Dateien (*.*)" with
        // "*.*" becomes "Alle Dateien (*)".
        const qsizetype klammer = text.indexOf(QLatin1Char('('));
        if (klammer >= 0)
            text = text.left(klammer).trimmed();
        ergebnis << text + QStringLiteral(" (") + muster + QLatin1Char(')');
    }
    return ergebnis;
}

QLocale franzoesisch()
{
    return QLocale(QLocale::French, QLocale::France);
}

} // namespace

QString dateiDialoge::waehlen(QWidget* eltern, bool speichern, const QStringList& filter,
                              const QString& endung, QString& letzte)
{
    QFileDialog dialog(eltern);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(franzoesisch());
    dialog.setAcceptMode(speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filter);
    // Needs at least one filter; the first is the one preselected.
    dialog.selectNameFilter(filter.first());
    if (speichern)
        dialog.setDefaultSuffix(endung);
    // Set before selectFile below, which gets a bare file name and looks for it in the dialog's
    // current folder.
    dialog.setDirectory(ordner());
    // Like the old dialog, a save offers the name chosen last time.
    if (!letzte.isEmpty() && (speichern || QFileInfo(letzte).absolutePath() == ordner()))
        dialog.selectFile(QFileInfo(letzte).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    letzte = dialog.selectedFiles().first();
    ordnerMerken(letzte);
    return letzte;
}

QString dateiDialoge::vigneZumSpeichern(QWidget* eltern)
{
    return waehlen(eltern, true, qtFilter(kavFilter), QStringLiteral("kav"), letzteGespeicherte);
}

QString dateiDialoge::vigneZumOeffnen(QWidget* eltern)
{
    return waehlen(eltern, false, qtFilter(kavFilter), {}, letzteGeoeffnete);
}

QString dateiDialoge::lektionZumSpeichern(QWidget* eltern)
{
    return waehlen(eltern, true, {lektionFilter, alleFilter}, QStringLiteral("lecon"),
                   letzteLektion);
}

QString dateiDialoge::lektionZumOeffnen(QWidget* eltern)
{
    return waehlen(eltern, false, {lektionFilter, alleFilter}, {}, letzteLektion);
}

// Folders of the file dialogs: the documents first, then the last one used in this run.

QString dateiDialoge::ordner() const
{
    if (!letzterOrdner.isEmpty())
        return letzterOrdner;
    // The system may name a documents folder that does not exist, hence the isDir test before the
    // home folder is the last resort.
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!dokumente.isEmpty() && QFileInfo(dokumente).isDir())
        return dokumente;
    return QDir::homePath();
}

void dateiDialoge::ordnerMerken(const QString& datei)
{
    // The same absolute form that waehlen compares with ordner(): "/a/b/x.kav" gives "/a/b".
    letzterOrdner = QFileInfo(datei).absolutePath();
}

} // namespace taille
