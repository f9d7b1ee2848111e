#pragma once

// The tests start the batch driver and the PDF tools with fork and exec rather than QProcess: Qt
// starts a child with clone(CLONE_VM | CLONE_VFORK), which ThreadSanitizer cannot follow; the
// child then runs on the sanitizer's own state until it execs and leaves it reporting races
// between threads that were well ordered.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

struct prozessErgebnis {
    bool beendet = false; // ended by itself within the time
    int code = -1;        // its exit code, when it ended so
    QByteArray aus;
    QByteArray fehler;
};

// Runs programm (looked for on PATH when it has no slash) with its arguments, ein on its
// standard input, in ordner when given; waits at most wartenMs.
inline prozessErgebnis prozessLaufen(const QString& programm, const QStringList& argumente,
                                     const QByteArray& ein = {}, const QString& ordner = {},
                                     int wartenMs = 60000)
{
    prozessErgebnis ergebnis;
    QTemporaryFile eingabe, ausgabe, fehler;
    if (!eingabe.open() || !ausgabe.open() || !fehler.open())
        return ergebnis;
    if (eingabe.write(ein) != ein.size() || !eingabe.flush() || !eingabe.seek(0))
        return ergebnis;
    // Everything the child needs is made before the fork: it may only call what is safe there.
    std::vector<std::string> worte{QFile::encodeName(programm).toStdString()};
    for (const QString& a : argumente)
        worte.push_back(QFile::encodeName(a).toStdString());
    std::vector<char*> argv;
    for (std::string& w : worte)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string wo = QFile::encodeName(ordner).toStdString();
    const int fdEin = eingabe.handle();
    const int fdAus = ausgabe.handle();
    const int fdFehler = fehler.handle();

    const pid_t kind = ::fork();
    if (kind < 0)
        return ergebnis;
    if (kind == 0) {
        if (::dup2(fdEin, 0) < 0 || ::dup2(fdAus, 1) < 0 || ::dup2(fdFehler, 2) < 0)
            ::_exit(126);
        if (!wo.empty() && ::chdir(wo.c_str()) != 0)
            ::_exit(126);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }

    int status = 0;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(wartenMs);
    for (;;) {
        const pid_t fertig = ::waitpid(kind, &status, WNOHANG);
        if (fertig == kind)
            break;
        if (fertig < 0)
            return ergebnis;
        if (std::chrono::steady_clock::now() > ende) {
            ::kill(kind, SIGKILL);
            ::waitpid(kind, &status, 0);
            return ergebnis;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ergebnis.beendet = WIFEXITED(status);
    ergebnis.code = ergebnis.beendet ? WEXITSTATUS(status) : -1;
    // The child wrote through descriptors of its own: read the files again from their start.
    QFile a(ausgabe.fileName()), f(fehler.fileName());
    if (a.open(QIODevice::ReadOnly))
        ergebnis.aus = a.readAll();
    if (f.open(QIODevice::ReadOnly))
        ergebnis.fehler = f.readAll();
    return ergebnis;
}
