#include <QByteArray>
#include <QtGlobal>
#include <iostream>

#include "skript/skript.h"

int main(int argc, char** argv)
{
    // Nothing here needs a display; should Qt reach for a platform, it must not look for one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::vector<std::string> argumente(argv + 1, argv + argc);
    return taille::batchProgramm(argumente, std::cin, std::cout, std::cerr);
}
