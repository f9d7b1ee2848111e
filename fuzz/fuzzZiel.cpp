// One libFuzzer target; TAILLE_FUZZ_EINGABE names what it does with an input.
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzzEingaben.h"

// The cursor needs the GUI application, without a display. Qt gets a command line of its own,
// the fuzzer's options are not for it, and its warnings about broken inputs are only noise here.
extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QGuiApplication app(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    const std::string problem =
        taille::TAILLE_FUZZ_EINGABE({reinterpret_cast<const char*>(daten), groesse});
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
