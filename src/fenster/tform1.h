#pragma once

#include <QCursor>
#include <QIcon>
#include <QMainWindow>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "app/fensterZustand.h"
#include "qt/qtLeinwand.h"

class QAction;
class QCoreApplication;
class QFileDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace taille {

class THilfform;

// The paint box: shows the picture that the last walk left in the canvas. It asks for a
// new walk only when that picture no longer fits (first show, new size).
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    TPaintBox(const qtLeinwand& bild, QWidget* parent);

signals:
    void OnPaint();
    void OnMouseDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnMouseUp(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const qtLeinwand& leinwandBild;
    bool veraltet = true;
};

// The main window. Every handler calls the core and then shows what the core's state says.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The window that "manual   " shows; the application owns it.
    void setzeHilfform(THilfform* fenster) { Hilfform = fenster; }

    fensterZustand& zustand() { return kern; }
    // The cursor that the paint box shows for one of the state's cursor numbers.
    QCursor cursorFuer(int nummer) const;

    void FormResize();
    void PaintBox1Paint();
    void NeuClick();
    void hochClick();
    void runterClick();
    void linksClick();
    void rechtsClick();
    void grossClick();
    void kleinClick();
    void Anleitung1Click();
    void wachsenClick();
    void schneidenClick();
    void biegenClick();
    void PaintBox1MouseDown(int x, int y);
    void PaintBox1MouseMove(int x, int y);
    void PaintBox1MouseUp(int x, int y);
    void rueckClick();
    void laden1Click();
    void speichern1Click();
    void ende1Click();

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

    // Where the user wants the vine saved or opened from; empty when the dialog is cancelled.
    virtual QString dateiZumSpeichern();
    virtual QString dateiZumOeffnen();

private:
    // The controls keep their names; tests and tools find them by these object names.
    TPaintBox* PaintBox1 = nullptr;
    QPushButton* wachsen = nullptr;
    QPushButton* schneiden = nullptr;
    QPushButton* biegen = nullptr;
    QPushButton* Neu = nullptr;
    QPushButton* rueck = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Monatl = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* BMod = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QToolButton* hoch = nullptr;
    QToolButton* runter = nullptr;
    QToolButton* links = nullptr;
    QToolButton* rechts = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QToolButton* gross = nullptr;
    QToolButton* klein = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Datei1 = nullptr;
    QAction* laden1 = nullptr;
    QAction* speichern1 = nullptr;
    QAction* ende1 = nullptr;
    QMenu* Hilfe1 = nullptr;
    QAction* Anleitung1 = nullptr;

    void FormCreate();
    void steuerelementeAnlegen();
    void menueAnlegen();
    void cursorLaden();
    // Labels, the undo button, the paint box's size and cursor, then a repaint.
    void zeigeZustand();
    // Pointer moves that come while the window is busy wait until it has nothing else to do;
    // every other command first catches up with them, finding the state every move would leave.
    void zuegeNachholen();
    void meldung(const std::string& text);

    fensterZustand kern;
    qtLeinwand leinwand;
    std::map<int, QCursor> cursorTafel;
    THilfform* Hilfform = nullptr;
    QString letzteGespeicherte;
    QString letzteGeoeffnete;
    int gezeigterCursor = -1;
    bool erstellt = false;
    std::vector<punkt> wartendeZuege;
    QTimer zugTimer;
};

// Qt's own French texts for the dialogs and standard buttons; false when they are not installed.
bool franzoesischLaden(QCoreApplication& anwendung);

// The program's icon, or a null icon when the picture or Qt's svg support is missing.
QIcon programmSymbol();

} // namespace taille
