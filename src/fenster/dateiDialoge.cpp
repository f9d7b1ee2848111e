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
    for (qsizetype i = 0; i + 1 < teile.size(); i += 2) {
        QString text = teile[i];
        QString muster = teile[i + 1];
        muster.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (muster == QLatin1String("*.*"))
            muster = QStringLiteral("*");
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

QString dateiDialoge::vigneZumSpeichern(QWidget* eltern)
{
    QFileDialog dialog(eltern);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(franzoesisch());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filter = qtFilter(kavFilter);
    dialog.setNameFilters(filter);
    dialog.selectNameFilter(filter.first());
    dialog.setDefaultSuffix(QStringLiteral("kav"));
    dialog.setDirectory(ordner());
    // Like the old dialog, it offers the name chosen last time.
    if (!letzteGespeicherte.isEmpty())
        dialog.selectFile(QFileInfo(letzteGespeicherte).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    letzteGespeicherte = dialog.selectedFiles().first();
    ordnerMerken(letzteGespeicherte);
    return letzteGespeicherte;
}

QString dateiDialoge::vigneZumOeffnen(QWidget* eltern)
{
    QFileDialog dialog(eltern);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(franzoesisch());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filter = qtFilter(kavFilter);
    dialog.setNameFilters(filter);
    dialog.selectNameFilter(filter.first());
    dialog.setDirectory(ordner());
    if (!letzteGeoeffnete.isEmpty() && QFileInfo(letzteGeoeffnete).absolutePath() == ordner())
        dialog.selectFile(QFileInfo(letzteGeoeffnete).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    letzteGeoeffnete = dialog.selectedFiles().first();
    ordnerMerken(letzteGeoeffnete);
    return letzteGeoeffnete;
}

QString dateiDialoge::lektionZumSpeichern(QWidget* eltern)
{
    QFileDialog dialog(eltern);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(QLocale(QLocale::French, QLocale::France));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({lektionFilter, alleFilter});
    dialog.setDefaultSuffix(QStringLiteral("lecon"));
    dialog.setDirectory(ordner());
    if (!letzteLektion.isEmpty())
        dialog.selectFile(QFileInfo(letzteLektion).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    letzteLektion = dialog.selectedFiles().first();
    ordnerMerken(letzteLektion);
    return letzteLektion;
}

QString dateiDialoge::lektionZumOeffnen(QWidget* eltern)
{
    QFileDialog dialog(eltern);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(QLocale(QLocale::French, QLocale::France));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({lektionFilter, alleFilter});
    dialog.setDirectory(ordner());
    if (!letzteLektion.isEmpty() && QFileInfo(letzteLektion).absolutePath() == ordner())
        dialog.selectFile(QFileInfo(letzteLektion).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    letzteLektion = dialog.selectedFiles().first();
    ordnerMerken(letzteLektion);
    return letzteLektion;
}

// Folders of the file dialogs: the documents first, then the last one used in this run.

QString dateiDialoge::ordner() const
{
    if (!letzterOrdner.isEmpty())
        return letzterOrdner;
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!dokumente.isEmpty() && QFileInfo(dokumente).isDir())
        return dokumente;
    return QDir::homePath();
}

void dateiDialoge::ordnerMerken(const QString& datei)
{
    letzterOrdner = QFileInfo(datei).absolutePath();
}

} // namespace taille
