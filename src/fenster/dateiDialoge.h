#pragma once

#include <QString>

class QWidget;

namespace taille {

// The window's file dialogs for vines and lessons, in French, with the folder and the names
// they offer from the last time in this run. Empty when the dialog is cancelled.
class dateiDialoge {
public:
    QString vigneZumSpeichern(QWidget* eltern);
    QString vigneZumOeffnen(QWidget* eltern);
    QString lektionZumSpeichern(QWidget* eltern);
    QString lektionZumOeffnen(QWidget* eltern);

    // The folder the dialogs start in, and the one of a file the user chose.
    QString ordner() const;
    void ordnerMerken(const QString& datei);
    // The folder last used, empty before any; set from the program's settings.
    const QString& zuletzt() const { return letzterOrdner; }
    void ordnerSetzen(const QString& ordner) { letzterOrdner = ordner; }

private:
    // One dialog of the program's kind: French, in the shared folder, offering the name chosen
    // last time (an open only when that file lies in the folder shown).
    QString waehlen(QWidget* eltern, bool speichern, const QStringList& filter,
                    const QString& endung, QString& letzte);

    QString letzterOrdner;
    QString letzteGespeicherte;
    QString letzteGeoeffnete;
    QString letzteLektion;
};

} // namespace taille
