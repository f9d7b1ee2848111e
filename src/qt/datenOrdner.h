#pragma once

#include <QString>

namespace taille {

// Where a data file of the program (cursor, help text) is found: the working directory first,
// then the program's own folder, then ../share/taille beside it. Empty when it is nowhere.
QString datenDatei(const QString& name);
// The same for a folder of data files (the exercises).
QString datenOrdner(const QString& name);

} // namespace taille
