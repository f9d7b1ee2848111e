#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include "fenster/einstellungen.h"
#include "fenster/hilfform.h"
#include "fenster/tform1.h"

int main(int argc, char* argv[])
{
    // A whole number of device pixels per pixel keeps the picture's pixels sharp squares.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication anwendung(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.vigne.Taille"));
    taille::franzoesischLaden(anwendung);
    QApplication::setWindowIcon(taille::programmSymbol());

    // A file given by the file manager opens at start; without one nothing changes.
    QCommandLineParser befehlszeile;
    befehlszeile.setApplicationDescription(
        QStringLiteral("Démonstration de taille : apprendre à tailler un pied de vigne."));
    // Qt's own help option describes itself in English, whatever the translation.
    const QCommandLineOption hilfe({QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Affiche cette aide."));
    befehlszeile.addOption(hilfe);
    befehlszeile.addPositionalArgument(QStringLiteral("fichier"),
                                       QStringLiteral("la vigne, la leçon ou l'exercice à ouvrir "
                                                      "(fichier .kav, .lecon ou .exercice)"),
                                       QStringLiteral("[fichier]"));
    befehlszeile.process(anwendung);
    if (befehlszeile.isSet(hilfe))
        befehlszeile.showHelp();

    taille::TForm1 Form1;
    taille::THilfform Hilfform;
    Form1.setzeHilfform(&Hilfform);
    // The user's own settings: ~/.config/vigne/taille.conf on Linux.
    QSettings einstellungen(QStringLiteral("vigne"), QStringLiteral("taille"));
    taille::einstellungenLaden(Form1, einstellungen);
    Form1.show();
    if (!befehlszeile.positionalArguments().isEmpty()) {
        QString datei = befehlszeile.positionalArguments().first();
        if (datei.startsWith(QLatin1String("file:")))
            datei = QUrl(datei).toLocalFile();
        // Once the window is up, so that a message about the file has a window to stand on.
        QTimer::singleShot(0, &Form1, [&Form1, pfad = QFileInfo(datei).absoluteFilePath()] {
            Form1.dateiNachArtOeffnen(pfad);
        });
    }
    const int ergebnis = anwendung.exec();
    taille::einstellungenSichern(Form1, einstellungen);
    return ergebnis;
}
