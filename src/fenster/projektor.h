#pragma once

// The window on a small screen or a projector: docks that scroll instead of pushing the window
// past the screen, a window kept on its screen, the presentation mode, a status bar whose texts
// shorten instead of overlapping, and a place for the lesson player beside the look ahead.

#include <QFont>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

#include "fenster/fensterMenues.h"

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QScrollArea;
class QWidget;

namespace taille {

class bilanAnsicht;

// A dock's page inside a scroll area: the dock may then be smaller than the page would like,
// and the page scrolls instead of the window growing past the screen.
QScrollArea* rollbareSeite(QWidget* seite, QWidget* eltern);

// The room the window's frame has on its screen; empty without a screen.
QRect fensterPlatz(const QWidget& fenster);
// Moves the window back onto its screen and, where it is larger than the screen, shrinks it to
// fit. A maximised or full-screen window is the window system's to place.
void aufBildschirmHalten(QWidget& fenster);
// Grows the window by this much (negative shrinks), as far as its screen leaves room; false
// when it cannot change.
bool fensterWachsen(QWidget& fenster, int breite, int hoehe);

// Where a tool window of this size goes: within the screen, clear of the look-ahead dock when
// anywhere can be, and covering as little of the paint box as it can.
QPoint spielerOrt(const QMainWindow& fenster, const QSize& groesse, const QDockWidget* frei,
                  const QWidget* bild);

// A label of the status bar: it takes no more room than the bar leaves it and shortens its text
// with "…" instead, the whole text in its tooltip.
class kurzEtikett : public QLabel {
    Q_OBJECT
public:
    explicit kurzEtikett(QWidget* eltern);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // What the label shows at its present width.
    QString gezeigterText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The presentation mode (F11): full screen, larger text in the menus, the status bar and the
// docks, and one key (F9) that hides the docks or brings them back, so that the picture takes
// all the room the screen has.
class praesentation : public QObject {
    Q_OBJECT
public:
    praesentation(QMainWindow& fenster, bilanAnsicht& lehre, const fensterMenues& menues);

    bool an() const { return aktiv; }
    void umschalten(bool einschalten);
    // Hides the docks that are shown, or shows again those hidden so.
    void panneauxUmschalten();

    QAction* praesentationAktion = nullptr;
    QAction* panneauxAktion = nullptr;
    QAction* verlassenAktion = nullptr;
    // The factor of the text in presentation mode.
    static constexpr double schriftFaktor = 1.5;

private:
    struct schrift {
        QPointer<QWidget> teil;
        QFont vorher;
        bool eigene = false; // the widget had a font of its own
    };
    void schriftVergroessern();
    void schriftZurueck();
    std::vector<QDockWidget*> docks() const;

    QMainWindow& fenster;
    bilanAnsicht& lehre;
    bool aktiv = false;
    bool warMaximiert = false;
    QRect vorherOrt;
    std::vector<schrift> schriften;
    // The docks shown before presentation, and those F9 hid.
    std::vector<QDockWidget*> vorherSichtbar;
    std::vector<QDockWidget*> versteckt;
};

} // namespace taille
