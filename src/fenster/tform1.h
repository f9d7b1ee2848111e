#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QPolygon>
#include <QTimer>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/fensterZustand.h"
#include "app/sitzung.h"
#include "fenster/dateiDialoge.h"
#include "fenster/fensterMenues.h"
#include "fenster/hintergrundLauf.h"
#include "klasse/uebung.h"
#include "qt/qtLeinwand.h"

class QAction;
class QCoreApplication;
class QFileDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace taille {

class THilfform;
class lektionSpieler;
class bilanAnsicht;
class praesentation;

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
    // The middle button moves the view; the wheel zooms, in eighths of a degree, about x, y.
    void OnSchiebenStart(int x, int y);
    void OnSchieben(int x, int y);
    void OnRad(int achtelGrad, int x, int y);
    void OnVerlassen();

public:
    // While the window is busy the paint box shows this picture and asks for no new one.
    void standbildZeigen(const QImage& bild);
    void standbildAus();
    // Marks what a cut press would remove, over the picture; empty lines hide the mark.
    // text, beside the pointer, says what the cut keeps ("garde 2 yeux").
    void schnittMarkeSetzen(const std::vector<QPolygon>& linien, const QPoint& knoten, bool an,
                            const QString& text = {});
    bool schnittMarkeSichtbar() const { return markeAn; }
    const QString& schnittMarkeText() const { return markeText; }
    // Drawn over the picture on the screen only: never part of the picture or its trace.
    std::function<void(QPainter&)> ueberlagerung;
    QPoint schnittMarkeKnoten() const { return markeKnoten; }
    // Done once, just after the next picture is on the screen (at once when none will come).
    void nachDemBild(std::function<void()> folge);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const qtLeinwand& leinwandBild;
    bool veraltet = true;
    QImage standbild;
    bool standbildAn = false;
    bool schiebt = false;
    std::vector<QPolygon> markeLinien;
    QPoint markeKnoten;
    QString markeText;
    bool markeAn = false;
    std::function<void()> danach;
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

    // The history and the lessons (tform1Verlauf.cpp).
    sitzung& verlauf() { return sitz; }
    // The one way of the window's commands: the moves that waited first, the report's hooks
    // around a season step, in the background with the busy feedback what may take long, the
    // file and the chart of a new vine, then (with zeigen) the labels and panels. Returns what
    // the user must be told, which the caller shows as it sees fit.
    std::string befehlTun(const befehl& b, bool zeigen = true);
    // Performs one command through the history, and nothing around it.
    std::string tun(const befehl& b);
    // Tells the user when the pictures begin to find no memory.
    void bildFolgen();
    // The window takes the client size the state has (a lesson's resize), as far as the screen
    // lets it: the paint box then fits in the window as it did in the recorded session.
    void clientGroesseFolgen();
    // Commands von to bis of a lesson, one piece of work in the background; the first message.
    std::string lektionTun(const std::vector<befehl>& befehle, std::size_t von, std::size_t bis);
    // The same for the lesson's player, then the picture, the labels and the window's size of
    // the state reached, as after every step; the first message, for meldung.
    std::string lektionSpielen(const std::vector<befehl>& befehle, std::size_t von,
                               std::size_t bis);
    // Tells the user, in a box and in the status bar.
    void meldung(const std::string& text);
    void annulerClick();
    void retablirClick();
    void historiqueClick();
    void leconSpeichernClick();
    void leconOeffnenClick();
    // Opens the lesson in the player; false, with nothing changed, when it cannot be understood.
    bool lektionOeffnen(const QString& pfad);
    lektionSpieler* spieler() const { return lektionsSpieler; }
    // The player's "enregistrer la leçon…": the lesson it plays, where the user chooses.
    void lektionAlsDateiSichern(const std::vector<befehl>& befehle);

    // Desktop habits beside the old window (tform1Desktop.cpp).
    // Asks whether to save a vine that changed since it was last saved or opened. False when
    // the user chose "Annuler" or saving failed: whatever was about to happen must not.
    bool aenderungenSichern();
    bool hatAenderungen();
    // Opens a vine as "ouvr." does after its dialog, with its checks and messages.
    void dateiOeffnen(const QString& pfad);
    // Saves under the vine's own file name, asking for one when it has none or when neu is set.
    bool vigneEnregistrer(bool neu);
    void einpassenClick();
    void exportierenClick();
    void druckenClick();

    enum class bildFormat { png1, png2, png4, svg, pdf };
    // Writes the current picture; empty text on success, else the message shown.
    std::string bildExportieren(const QString& pfad, bildFormat format);
    // The current picture with its month and year onto the printer's page.
    bool seiteDrucken(QPrinter& drucker);
    // What the status bar says now.
    QString statusText() const;
    QString letzteMeldungText() const { return letzteMeldung; }
    // The vine's file as the history has it for the state now; empty for a new vine.
    QString vigneDatei() const;
    bool istBeschaeftigt() const { return hintergrund.laeuft(); }
    // The look ahead, the report and the check of the pruning (bilanAnsicht.cpp).
    bilanAnsicht* lehre() { return lehrAnsicht.get(); }
    // The folder the file dialogs open in: the last one used, by any of them.
    const QString& dialogOrdnerJetzt() const { return dialoge.zuletzt(); }
    void setzeDialogOrdner(const QString& ordner) { dialoge.ordnerSetzen(ordner); }
    // The action of a menu entry or key of the window.
    QAction* menueAktion(menuePunkt p) const { return menues[p]; }
    // F11, and F9 for the docks (projektor.cpp).
    praesentation* praesentationsModus() const { return vortrag; }
    // "appliquer la taille proposée": the program's own pruning, as one action.
    void vorschlagAnwendenClick();

    enum class antwort { enregistrer, nePasEnregistrer, annuler };

    // The class (tform1Klasse.cpp): the exercises, the handout and two prunings compared.
    // Starts the exercise as its menu entry does; false, with nothing changed, when it cannot.
    bool uebungStarten(const uebung& u);
    // A file handed to the program (its command line, a drop on the window): an exercise, a
    // lesson or a vine by its extension, each as its menu opens it, the question included.
    void dateiNachArtOeffnen(const QString& pfad);
    void uebungOeffnenClick();
    void uebungSpeichernClick();
    void aufgabeZeigenClick();
    void ficheClick();
    void ficheDruckenClick();
    void vergleichenClick();
    // The exercise under way, until another vine takes its place.
    const std::optional<uebung>& uebungJetzt() const { return aktuelleUebung; }
    const std::vector<uebung>& uebungenDesProgramms() const { return ausgelieferteUebungen; }
    // The handout for the learner onto the printer, or as a PDF at pfad without one; empty
    // text, or the message.
    std::string ficheSchreiben(QPagedPaintDevice* drucker, const QString& pfad,
                               const QString& schueler);

protected:
    // The class's questions: the learner's name, the exercise's title, statement and system,
    // the files; empty or false when cancelled.
    virtual QString schuelerName(bool& ok);
    virtual bool uebungAngaben(uebung& u);
    virtual QString uebungZumSpeichern();
    virtual QString uebungZumOeffnen();
    virtual QString ficheZiel();
    virtual QStringList vergleichDateien();
    // Shows the statement beside the window, without stopping the learner.
    virtual void aufgabeZeigen(const uebung& u);

    bool eventFilter(QObject* objekt, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Where the user wants the vine saved or opened from; empty when the dialog is cancelled.
    virtual QString dateiZumSpeichern();
    virtual QString dateiZumOeffnen();
    virtual QString lektionZumSpeichern();
    virtual QString lektionZumOeffnen();
    // Asked before a lesson replaces the vine; false keeps everything as it is.
    virtual bool vorLektionFragen() { return aenderungenSichern(); }

    // The unsaved-changes question, the export's file and format, the print dialog. The
    // question also offers to save the session's lesson while it was never saved
    // (lektionAuchSichern then says whether the user wants it).
    virtual antwort aenderungenFrage();
    bool lektionUngesichert() const { return !lektionGesichert && sitz.fertigeSchritte() > 0; }
    bool lektionAuchSichern = false;
    // "enregistrer la leçon…" with its dialog; false when cancelled or not written.
    bool lektionSichern();
    virtual QString exportZiel(bildFormat& format);
    virtual bool druckDialog(QPrinter& drucker);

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
    fensterMenues menues;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Datei1 = nullptr;
    QAction* laden1 = nullptr;
    QAction* speichern1 = nullptr;
    QAction* ende1 = nullptr;
    QMenu* Hilfe1 = nullptr;
    QAction* Anleitung1 = nullptr;
    QMenu* Edition1 = nullptr;
    QAction* annuler1 = nullptr;
    QAction* retablir1 = nullptr;
    QAction* historique1 = nullptr;
    QAction* leconSpeichern1 = nullptr;
    QAction* leconOeffnen1 = nullptr;

    // Beside them: the status bar, "enregistrer" (Ctrl+S: the file's own name, asked only the
    // first time), export, print, the menu "vue" with "ajuster", and Ctrl+N for "New".
    QStatusBar* statusLeiste = nullptr;
    QAction* enregistrer1 = nullptr;
    QAction* exporter1 = nullptr;
    QAction* imprimer1 = nullptr;
    QMenu* Ansicht1 = nullptr;
    QAction* ajuster1 = nullptr;
    QAction* nouvelle1 = nullptr;
    // The menu "bilan": the look ahead, the report and the check of the pruning.
    QMenu* Bilan1 = nullptr;

    void FormCreate();
    void steuerelementeAnlegen();
    void menueAnlegen();
    // The one way of the menu entries and the window's keys: the moves that waited, then the
    // entry's handler.
    void menueTun(menuePunkt p);
    void cursorLaden();
    // Labels, the undo button, the paint box's size and cursor, then a repaint. With nachBild
    // (a move through the history) the cut mark and the panels follow once the picture is
    // shown, hidden or waiting meanwhile, so that the picture answers first.
    void zeigeZustand(bool nachBild = false);
    void nachBildFolgen();
    bool nachBildFaellig = false;
    // Pointer moves that come while the window is busy wait until it has nothing else to do;
    // every other command first catches up with them, finding the state every move would leave.
    void zuegeNachholen();
    // While a bend drag lasts the view stays as it is: the wood follows the pointer through the
    // screen-to-world mapping of the press, and a new mapping would make it jump.
    bool biegeZugLaeuft() const;
    // A command of the view (pan, zoom, fit); dropped while a bend drag lasts.
    void ansichtBefehl(befehlArt art);
    bool spielerPruefen(befehlArt art);
    void lektionsGroesseNachholen();
    // The history's menu items as the history stands.
    void verlaufZeigen();

    void desktopAnlegen();
    void klasseAnlegen();
    // Another vine takes the exercise's place (New, an open, a lesson).
    void uebungVergessen();
    void statusZeigen();
    QString statusText(long long zweige) const;
    // The export without its guard against a full memory.
    std::string bildSchreiben(const QString& pfad, bildFormat format);
    // New and open begin a new vine file in the history; undo and redo go back to the file
    // of the vine they bring back, with the state it was saved in.
    void gesichertMerken(const QString& datei);
    // The first line says in plain words what happened to the file, the core's text follows.
    void dateiMeldung(const QString& pfad, const std::string& text, bool laden);
    using hintergrundFortschritt = hintergrundLauf::fortschritt;
    // Work on the vine off the user-interface thread, through the window's runner.
    std::string imHintergrund(const std::function<std::string()>& arbeit,
                              const hintergrundFortschritt* fortschritt = nullptr);
    void schiebenStart(int x, int y);
    void schieben(int x, int y);
    void rad(int achtelGrad, int x, int y);
    // One notch: the zoom, then the pans that bring the point under the pointer back.
    void radZoom(bool hinein, int x, int y);
    void schnittMarkeZeigen(int x, int y);
    // Where the pointer is over the paint box, for the mark of the cut tool.
    void zeigerMerken(int x, int y);

    QString letzteMeldung;
    QLabel* statusLinks = nullptr;
    QLabel* statusRechts = nullptr;
    bool groesseNachholen = false;
    // While a lesson plays, the session keeps the lesson's client size even where this screen
    // cannot give it: the view follows the size, and the lesson's presses must land on the
    // parts they were made on. The window's own size follows when the learner takes over.
    bool lektionsGroesse = false;
    bool groesseNachLektion = false;
    bool bildFehltGemeldet = false;
    QPoint schiebePunkt;
    // Where the pointer was last over the paint box, for the mark of the cut tool.
    QPoint letzterZeiger;
    bool zeigerImBild = false;
    int radRest = 0;
    // The world point the wheel zooms about, kept while the pointer and the view stay as the
    // wheel left them, so that the 10-pixel steps do not add up over the notches.
    struct radAnker {
        QPoint pixel;
        double weltX = 0.0, weltY = 0.0;
        double versatzX = 0.0, versatzY = 0.0, massstab = 0.0, mitteX = 0.0, mitteY = 0.0;
    };
    std::optional<radAnker> radPunkt;

    fensterZustand kern;
    // Every command of the window goes through it: the history and the lesson.
    sitzung sitz{kern};
    qtLeinwand leinwand;
    std::map<int, QCursor> cursorTafel;
    THilfform* Hilfform = nullptr;
    int gezeigterCursor = -1;
    bool erstellt = false;
    std::vector<punkt> wartendeZuege;
    QTimer zugTimer;
    lektionSpieler* lektionsSpieler = nullptr;
    std::unique_ptr<bilanAnsicht> lehrAnsicht;
    praesentation* vortrag = nullptr;
    hintergrundLauf hintergrund{*this};
    dateiDialoge dialoge;
    QMenu* Klasse1 = nullptr;
    QAction* aufgabe1 = nullptr;
    std::vector<uebung> ausgelieferteUebungen;
    std::optional<uebung> aktuelleUebung;
    QString letzterSchueler;
    bool lektionGesichert = false;
    QPointer<QDialog> aufgabeDialog;

public:
    // The comparison last shown, while it is open.
    QPointer<QDialog> vergleichDialog;
};

// The mark of what a cut would remove, over the picture (tform1Desktop.cpp).
void schnittMarkeMalen(QPainter& maler, const std::vector<QPolygon>& linien, const QPoint& knoten,
                       const QString& text);

// Qt's own French texts for the dialogs and standard buttons; false when they are not installed.
bool franzoesischLaden(QCoreApplication& anwendung);

// The program's icon, or a null icon when the picture or Qt's svg support is missing.
QIcon programmSymbol();

} // namespace taille
