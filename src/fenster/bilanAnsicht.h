#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/befehl.h"
#include "app/sitzung.h"
#include "bilan/bilanz.h"
#include "bilan/vorschlag.h"
#include "fenster/fensterMenues.h"
#include "model/zweigSpeicher.h"

class QAction;
class QChart;
class QChartView;
class QComboBox;
class QDockWidget;
class QLabel;
class QMainWindow;
class QMenu;
class QPainter;
class QProgressBar;
class QPushButton;
class QTextBrowser;

namespace taille {

class TForm1;
class TPaintBox;

// The picture of the look ahead, fitted into its box; a text while there is none.
class vorschauFlaeche : public QWidget {
    Q_OBJECT
public:
    explicit vorschauFlaeche(QWidget* parent);
    void zeigen(const QImage& bild, const QString& text);
    const QImage& bild() const { return gezeigt; }
    const QString& text() const { return hinweis; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage gezeigt;
    QString hinweis;
};

// What a look ahead gives back from its thread.
struct vorschauErgebnis {
    QImage bild; // null unless asked for
    vorschauFund fund;
    // The same for the vine pruned as the program proposes, when it was grown beside.
    bool mitVorschlag = false;
    QImage vorschlagBild;
    vorschauFund vorschlagFund;
};

// What a look ahead is asked to do on its thread.
struct vorschauArbeit {
    int schritte = 0;         // steps to grow to, from the vine
    int bildNach = 0;         // the picture's horizon, 0 for none
    ansicht sicht;            // the view it is drawn through
    std::vector<int> merken;  // the other horizons' steps, kept on the way for their pictures
    bool planAnwenden = true; // the proposed cuts are still to be made on the second copy
};

// The look ahead "l'an prochain", the report "bilan" with its chart, and the marks of the check
// on the paint box. The window tells it of every change and of every season step.
class bilanAnsicht : public QObject {
    Q_OBJECT
public:
    bilanAnsicht(TForm1& fenster, fensterZustand& kern, TPaintBox& paintBox,
                 const fensterMenues& menues);
    ~bilanAnsicht() override;

    // After every command: follows the vine, the wires and the view.
    void zustandGeaendert();
    // After a move through the history, before its picture is shown: the change is noted (the
    // marks hidden, the report said to be in work) and zustandGeaendert follows after the frame.
    void zustandNotieren();
    // Before every season step the user makes, for the chart.
    void vorSchritt();
    // After every command: the chart follows a season step, a new vine (New, an open that
    // worked) and a move through the history, which keeps the chart of each of its states.
    void befehlGefolgt(befehlArt art, bool schritt, bool neueRebe, bool zeigen = true);
    // The chart as it is now belongs to the history's state now (an exercise starts there).
    void chronikMerken();
    // Without zeigen the above only notes; this shows what it noted. Noting touches no
    // widget, so it may run on the thread that does the commands while the window waits.
    void diagrammZeigen();
    // The marks of the check, over the picture; never on the canvas.
    void markenZeichnen(QPainter& maler) const;

    // Empty text on success, else what went wrong.
    QString diagrammAlsPng(const QString& pfad);
    QString verlaufAlsCsv(const QString& pfad);

    // For tests: is a look ahead running or waiting to start; wait for it to end.
    bool beschaeftigt() const;
    void abwarten();
    // For tests: the season steps the look ahead has grown so far, its copies together.
    long long vorschauSchritte() const { return gewachsen; }
    // For tests: how often the vine was read for the report and the marks.
    long long berichteGelesen() const { return gelesen; }

    QDockWidget* vorschauDock = nullptr;
    QDockWidget* bilanDock = nullptr;
    QAction* vorschauAktion = nullptr;
    QAction* bilanAktion = nullptr;
    QAction* markenAktion = nullptr;
    QComboBox* horizontWahl = nullptr;
    QComboBox* systemWahl = nullptr;
    vorschauFlaeche* vorschau = nullptr;
    QProgressBar* fortschritt = nullptr;
    QPushButton* abbrechenKnopf = nullptr;
    QTextBrowser* bericht = nullptr;
    QChartView* diagramm = nullptr;
    // The program's own pruning: shown as marks and beside the look ahead, and made.
    QAction* vorschlagAktion = nullptr;
    QAction* anwendenAktion = nullptr;
    QAction* regelnAktion = nullptr;
    vorschauFlaeche* vorschlagVorschau = nullptr;
    QLabel* vergleich = nullptr;
    // The figures of the check as the teacher set them.
    regelTafel regeln;

    // The command that makes the proposed pruning, or none; then hinweis says why.
    std::optional<befehl> vorschlagBefehl(std::string& hinweis) const;
    const std::optional<vorschlag>& aktuellerVorschlag() const { return vorschlagStand; }
    // A figure a lesson sets while it is played: only noted, shown when the work is done.
    void regelNotieren(const befehl& b);
    // "Réglages de la taille…"; geaendert gets the rules commands the user confirmed.
    void regelnDialog();
    // The figures changed by commands: the check and the proposal follow them.
    void regelnUebernehmen(const std::vector<befehl>& befehle);

    const std::optional<bilanz>& aktuelleBilanz() const { return stand; }
    const chronik& jahre() const { return verlauf; }

protected:
    // The arrow keys stay with the docks' lists and text, not the window's view.
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    // What the look ahead and the report follow: the session's counters of what changed, and
    // whether the proposal is shown, which is the panel's own choice.
    struct folge {
        sitzung::revision stand;
        bool vorschlag = false;
        bool operator==(const folge&) const = default;
    };
    folge jetzigeFolge() const;
    // The same vine, wires and proposal: what the copies grow from, whatever the view.
    static bool gleicheRebe(const folge& a, const folge& b);

    void nachSchritt();
    void neueRebe();
    void jahreFolgen();
    void docksAnlegen(const fensterMenues& menues);
    void diagrammAnlegen(QWidget* seite);
    // Shows or hides a dock, growing or shrinking the window so that the paint box keeps its size.
    void dockUmschalten(QDockWidget* dock, bool sichtbar);
    void neuBerechnen();
    // The report of the vine as it stands, as far as anybody looks at it.
    void berichtRechnen();
    // A bend or wire drag is under way.
    bool zieht() const;
    // A change during a drag: noted once, the rest waits for the drag's end.
    void zugFolgen();
    // After a pause without changes: the report if it waited, then the look ahead.
    void zeitUm();
    void auftragStarten();
    void auftragFertig();
    // The look ahead is called off, unless it grows the vine as it stands and only the view or
    // the horizon changed; the user's "annuler" calls it off always.
    void abbrechen(bool immer = false);
    // The grown copies are dropped: the vine they grew from is gone, or they weigh too much.
    void vorschauVergessen();
    void abgebrochenZeigen();
    void berichtZeigen();
    QString berichtHtml; // what the report shows
    horizont gewaehlterHorizont() const;
    const erziehungsRegel& gewaehltesSystem() const;

    TForm1& fenster;
    sitzung& sitz;
    fensterZustand& kern;
    TPaintBox& paintBox;
    std::optional<bilanz> stand;
    std::optional<folge> gerechnet; // what the panels last followed
    chronik verlauf;
    // The chart after each step, New and open, by the window's history position.
    QTimer verzoegerung;
    QFutureWatcher<vorschauErgebnis> beobachter;
    std::unique_ptr<zweigSpeicherGeteilt> geteilt;
    // The copies the look ahead grows, kept for the next picture of the same vine: a view, a
    // size or a horizon of their own is drawn from them without growing them again.
    std::unique_ptr<vorschauLauf> laufend;          // the copy the look ahead grows
    std::unique_ptr<vorschauLauf> laufendVorschlag; // the copy pruned as proposed
    std::string laufenderPlan;                      // its cuts, read by the worker
    vorschauArbeit laufendeArbeit;                  // what the worker is asked, read by it
    bool planAngewandt = false;                     // made on laufendVorschlag
    std::optional<folge> gewachsenAus;              // what the copies grew from
    long long gewachsen = 0;
    long long gelesen = 0;
    long long schritteVorher = 0; // the copies' steps when the work began
    std::optional<vorschlag> vorschlagStand;
    bool vorschlagGezeigt() const;
    // What the second picture says when there is no proposal to grow.
    QString vorschlagHinweisText() const;
    // The marks drawn once into a layer of their own, again only when what they show changed:
    // a vine never pruned has thousands of pieces, and the paint box repaints often.
    void markenMalen(QPainter& maler) const;
    std::uint64_t markenRevision = 0; // counts what the marks show
    mutable QImage markenEbene;
    mutable std::optional<std::pair<std::uint64_t, folge>> markenEbeneFuer;
    bool laeuft = false;
    bool veraltet = true;         // the report waits for the end of a press
    bool imZug = false;           // a drag is under way: the panels follow at its end
    bool wartetAufBild = false;   // a change noted follows once the picture is shown
    bool vorschauFaellig = false; // a look ahead waits for its pause
    bool abgebrochen = false;     // by the user: waits for "calculer"
    int bildSchritte = 0;
    QChart* chart = nullptr;
};

} // namespace taille
