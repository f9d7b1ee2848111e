#include "qt/datenOrdner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace taille {

QString datenDatei(const QString& name)
{
    if (name.isEmpty()) {
        return {};
    }
    // The bare name first: the old program found its files in the working directory.
    QStringList orte{name};
    if (QCoreApplication::instance() != nullptr) {
        const QString programmOrdner = QCoreApplication::applicationDirPath();
        orte << programmOrdner + QLatin1Char('/') + name
             << programmOrdner + QStringLiteral("/../share/taille/") + name;
    }
    for (const QString& ort : orte) {
        const QFileInfo info(ort);
        if (info.isFile()) {
            return QDir::cleanPath(info.absoluteFilePath());
        }
    }
    return {};
}

} // namespace taille
