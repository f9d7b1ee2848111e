/*
 * Finds a data file or folder by trying a short list of places in order and returning the first
 * match of the wanted kind as a clean absolute path.
 */
#include "qt/datenOrdner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace taille {

namespace {

QString suchen(const QString& name, bool ordner)
{
    // An empty name would otherwise turn the program's own folder into a match for a folder
    // search.
    if (name.isEmpty()) {
        return {};
    }
    // The bare name first: the old program found its files in the working directory.
    QStringList orte{name};
    // applicationDirPath needs the application object; without it only the bare name is tried.
    if (QCoreApplication::instance() != nullptr) {
        const QString programmOrdner = QCoreApplication::applicationDirPath();
        orte << programmOrdner + QLatin1Char('/') + name
             << programmOrdner + QStringLiteral("/../share/taille/") + name;
    }
    for (const QString& ort : orte) {
        const QFileInfo info(ort);
        if (ordner ? info.isDir() : info.isFile()) {
            return QDir::cleanPath(info.absoluteFilePath());
        }
    }
    return {};
}

} // namespace

QString datenDatei(const QString& name)
{
    return suchen(name, false);
}

QString datenOrdner(const QString& name)
{
    return suchen(name, true);
}

} // namespace taille
