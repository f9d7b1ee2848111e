#pragma once

// How the tests print Qt's small values, in every file that compares them: a file without it
// would make GoogleTest print their bytes, and the printers of all files of a binary are one.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <ostream>

inline void PrintTo(const QSize& groesse, std::ostream* aus)
{
    *aus << groesse.width() << "x" << groesse.height();
}

inline void PrintTo(const QPoint& punkt, std::ostream* aus)
{
    *aus << "(" << punkt.x() << ", " << punkt.y() << ")";
}

inline void PrintTo(const QRect& rechteck, std::ostream* aus)
{
    *aus << rechteck.width() << "x" << rechteck.height() << " at (" << rechteck.x() << ", "
         << rechteck.y() << ")";
}
