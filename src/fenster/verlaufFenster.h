#pragma once

#include <QDialog>
#include <vector>

#include "app/befehl.h"
#include "app/sitzung.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace taille {

class TForm1;

// "historique…": the actions with the season they happened in; the one chosen is the position
// whose state the vine goes to, the state after that action (0: the start).
class verlaufListe : public QDialog {
    Q_OBJECT
public:
    verlaufListe(const sitzung& s, QWidget* parent);
    int gewaehlt() const;

    QListWidget* liste = nullptr;
    QLabel* hinweis = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The player of a lesson opened in the window: each position shows the state the session had
// after that step, replayed in the window itself. Whatever the learner does in the window
// then goes on from there, and the player steps aside.
class lektionSpieler : public QDialog {
    Q_OBJECT
public:
    lektionSpieler(TForm1& fenster, const QString& name, std::vector<befehl> befehle,
                   std::vector<lektionsSchritt> schritte);

    // Replays the lesson up to the end of this step; 0 is its start.
    void gehe(int ziel);
    int position() const { return pos; }
    int schrittAnzahl() const { return static_cast<int>(schritte.size()) - 1; }
    bool spielt() const { return fuettert; }

    QListWidget* liste = nullptr;
    QLabel* stand = nullptr;
    QPushButton* debut = nullptr;
    QPushButton* precedent = nullptr;
    QPushButton* suivant = nullptr;
    QPushButton* fin = nullptr;
    // The teacher's notes on the step shown, the list without undone branches and repeats,
    // a note added, the lesson with its notes saved.
    QLabel* notiz = nullptr;
    QCheckBox* nurWichtige = nullptr;
    QPushButton* annoter = nullptr;
    QPushButton* speichern = nullptr;

    // Names the step and notes a comment and a question on it (empty: none); the lesson then
    // holds them right after the step.
    void annotieren(int schritt, const std::string& name, const std::string& kommentar,
                    const std::string& frage);
    const std::vector<befehl>& lektion() const { return befehle; }
    const std::vector<lektionsSchritt>& lektionsSchritte() const { return schritte; }
    // The step each row of the list stands for.
    const std::vector<std::size_t>& reihenSchritte() const { return reihen; }

private:
    void zeigen();
    void listeFuellen();
    void annotierenDialog();
    void speichernClick();

    TForm1& fenster;
    std::vector<befehl> befehle;
    std::vector<lektionsSchritt> schritte;
    std::vector<std::size_t> reihen;
    int pos = -1;
    bool fuettert = false;
};

} // namespace taille
