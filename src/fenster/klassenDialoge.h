#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "bilan/bilanz.h"
#include "klasse/uebung.h"
#include "klasse/vergleich.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace taille {

// The statement of the exercise under way, beside the window; it does not stop the learner.
class aufgabeFenster : public QDialog {
    Q_OBJECT
public:
    aufgabeFenster(const uebung& u, QWidget* eltern);
};

// "enregistrer comme exercice…": its title, statement and system.
class uebungAngabenDialog : public QDialog {
    Q_OBJECT
public:
    uebungAngabenDialog(const uebung& vorschlag, QWidget* eltern);
    // The title, statement and system as typed; the name and the lesson are the caller's.
    uebung angaben() const;

    QLineEdit* titel = nullptr;
    QPlainTextEdit* aufgabe = nullptr;
    QComboBox* system = nullptr;
};

// One side of "comparer…", with its pictures.
struct vergleichsBild {
    vergleichsSeite seite;
    QImage jetzt;       // the vine, its pieces marked
    QImage austrieb;    // right after the next bud break
    QImage ernte;       // at the next harvest
    std::string fehler; // why the side could not be read
};

// "comparer…": both vines side by side, their reports and looks ahead, the differences below.
class vergleichFenster : public QDialog {
    Q_OBJECT
public:
    vergleichFenster(const vergleichsBild& erste, const vergleichsBild& zweite, QWidget* eltern);
    std::vector<std::string> unterschiedListe;
};

} // namespace taille
