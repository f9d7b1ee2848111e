/*
 * Keeps windows and docks usable on a small screen or a projector: it wraps pages in scroll areas,
 * holds windows within their screen, finds a place for a tool window, shortens label texts and
 * runs the full-screen mode. The sizing functions share the screen's free room and the frame's
 * extra size, so limits are reckoned for the frame and applied to the client area. The full-screen
 * mode records fonts, geometry and shown docks on the way in and puts them back on the way out, so
 * a change to one direction needs its counterpart in the other.
 */
#include "fenster/projektor.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "fenster/bilanAnsicht.h"

namespace taille {

// The scroll area takes ownership of seite. Its object name follows the page's: a page named
// "bilan" would give "bilanRolle", a page without a name gives plain "rolle".
QScrollArea* rollbareSeite(QWidget* seite, QWidget* eltern)
{
    auto* rolle = new QScrollArea(eltern);
    rolle->setObjectName(seite->objectName().isEmpty()
                             ? QStringLiteral("rolle")
                             : seite->objectName() + QStringLiteral("Rolle"));
    rolle->setFrameShape(QFrame::NoFrame);
    // The page takes all the room there is and scrolls only below its own minimum.
    rolle->setWidgetResizable(true);
    rolle->setWidget(seite);
    return rolle;
}

// The available geometry leaves out what the desktop reserves, such as a task bar. Callers test
// the result with isEmpty before they use it as a limit.
QRect fensterPlatz(const QWidget& fenster)
{
    const QScreen* schirm = fenster.screen();
    if (!schirm)
        schirm = QGuiApplication::primaryScreen();
    return schirm ? schirm->availableGeometry() : QRect();
}

namespace {

bool fensterSystemsSache(const QWidget& fenster)
{
    return fenster.isMaximized() || fenster.isFullScreen() || fenster.isMinimized();
}

// The frame's width and height beyond the client's: zero until the window system has one.
QSize rahmenZugabe(const QWidget& fenster)
{
    return (fenster.frameGeometry().size() - fenster.size()).expandedTo(QSize(0, 0));
}

} // namespace

void aufBildschirmHalten(QWidget& fenster)
{
    if (fensterSystemsSache(fenster))
        return;
    const QRect platz = fensterPlatz(fenster);
    if (platz.isEmpty())
        return;
    // The limit for the client size is the free room less the frame: 1366 by 728 free pixels and a
    // frame that adds 2 by 30 leave 1364 by 698.
    const QSize zugabe = rahmenZugabe(fenster);
    const QSize hoechstens = platz.size() - zugabe;
    // The minimum size is applied last and so wins over the screen's limit.
    if (fenster.width() > hoechstens.width() || fenster.height() > hoechstens.height())
        fenster.resize(fenster.size().boundedTo(hoechstens).expandedTo(fenster.minimumSize()));
    // Read after the resize, so that the place is reckoned with the new size. QRect's right() and
    // bottom() are the last pixels inside, hence the + 1. On a screen 1366 wide, a frame 700 wide
    // at 900 is held to 1366 - 700 = 666 and moves 234 to the left. The outer max lets the left
    // and top edges win when the frame does not fit.
    const QRect rahmen = fenster.frameGeometry();
    const int x =
        std::max(platz.left(), std::min(rahmen.left(), platz.right() + 1 - rahmen.width()));
    const int y =
        std::max(platz.top(), std::min(rahmen.top(), platz.bottom() + 1 - rahmen.height()));
    // Moves by the difference, so that it does not matter how pos() and the frame's corner relate.
    if (x != rahmen.left() || y != rahmen.top())
        fenster.move(fenster.pos() + QPoint(x - rahmen.left(), y - rahmen.top()));
}

bool fensterWachsen(QWidget& fenster, int breite, int hoehe)
{
    if (fensterSystemsSache(fenster))
        return false;
    QSize neu(fenster.width() + breite, fenster.height() + hoehe);
    const QRect platz = fensterPlatz(fenster);
    if (!platz.isEmpty())
        neu = neu.boundedTo(platz.size() - rahmenZugabe(fenster));
    // As above, the minimum has the last word. A size that comes out unchanged, at the screen's
    // limit for instance, returns false, so the caller knows that no room was gained.
    neu = neu.expandedTo(fenster.minimumSize());
    if (neu == fenster.size())
        return false;
    fenster.resize(neu);
    return true;
}

QPoint spielerOrt(const QMainWindow& fenster, const QSize& inhalt, const QDockWidget* frei,
                  const QWidget* bild)
{
    const QRect platz = fensterPlatz(fenster);
    const QRect rahmen = fenster.frameGeometry();
    // Its frame, before it has one: as the window's.
    const QSize groesse = inhalt + rahmenZugabe(fenster);
    // A missing or hidden widget gives an empty rectangle, which costs nothing in the sum below.
    const auto global = [](const QWidget* w) {
        return w && w->isVisible() ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
    };
    const QRect dock = frei ? global(frei) : QRect();
    const QRect bildFlaeche = global(bild);
    constexpr int abstand = 10;
    // Beside the window first, then the screen's corners, the lower ones first: the stock
    // stands low in the middle, the young wood grows upwards.
    std::vector<QPoint> orte = {
        {rahmen.right() + 1 + abstand, rahmen.top()},
        {rahmen.left() - abstand - groesse.width(), rahmen.top()},
    };
    if (!platz.isEmpty()) {
        orte.push_back({platz.left(), platz.bottom() + 1 - groesse.height()});
        orte.push_back(
            {platz.right() + 1 - groesse.width(), platz.bottom() + 1 - groesse.height()});
        orte.push_back(platz.topLeft());
        orte.push_back({platz.right() + 1 - groesse.width(), platz.top()});
    }
    // Wide integers, because the dock's weight multiplies the area: 3840 by 2160 pixels times 1000
    // is about 8.3 thousand million, past the range of a 32-bit int.
    const auto flaeche = [](const QRect& r) {
        return r.isEmpty() ? 0LL : static_cast<long long>(r.width()) * r.height();
    };
    QPoint bester = orte.front();
    // Negative means that no place has been weighed yet; real costs start at zero.
    long long besteKosten = -1;
    for (QPoint ort : orte) {
        if (!platz.isEmpty()) {
            // Pulls places beside the window back onto the screen. The inner max keeps the upper
            // bound from falling below the lower one when the tool window is larger than the
            // screen, which std::clamp does not allow.
            ort.setX(std::clamp(ort.x(), platz.left(),
                                std::max(platz.left(), platz.right() + 1 - groesse.width())));
            ort.setY(std::clamp(ort.y(), platz.top(),
                                std::max(platz.top(), platz.bottom() + 1 - groesse.height())));
        }
        const QRect hier(ort, groesse);
        // Covering the look ahead weighs more than covering any part of the picture.
        const long long kosten = flaeche(hier.intersected(dock)) * 1000 +
                                 flaeche(hier.intersected(bildFlaeche)) +
                                 flaeche(hier.intersected(rahmen)) / 4;
        // Strictly less, so that among equal costs the earlier place in the list wins.
        if (besteKosten < 0 || kosten < besteKosten) {
            besteKosten = kosten;
            bester = ort;
        }
    }
    return bester;
}

kurzEtikett::kurzEtikett(QWidget* eltern) : QLabel(eltern)
{
}

QSize kurzEtikett::minimumSizeHint() const
{
    // Room for the "…" alone.
    const QFontMetrics masse(font());
    return {masse.horizontalAdvance(QStringLiteral("…")) + 2 * margin(),
            QLabel::minimumSizeHint().height()};
}

// Still the width of the whole text: the layout grants it while there is room and otherwise goes
// down towards minimumSizeHint.
QSize kurzEtikett::sizeHint() const
{
    return QLabel::sizeHint();
}

// Cuts the text to the same rectangle paintEvent draws in, so the two must be changed together.
QString kurzEtikett::gezeigterText() const
{
    const QRect feld = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    return fontMetrics().elidedText(text(), Qt::ElideRight, feld.width());
}

void kurzEtikett::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    const QRect feld = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString gezeigt = gezeigterText();
    // The tooltip appears only while the text is cut, and goes away once the label is wide enough
    // again.
    setToolTip(gezeigt == text() ? QString() : text());
    style()->drawItemText(&maler, feld, static_cast<int>(alignment()) | Qt::TextSingleLine,
                          palette(), isEnabled(), gezeigt, foregroundRole());
}

praesentation::praesentation(QMainWindow& f, bilanAnsicht& l, const fensterMenues& menues)
    : QObject(&f), fenster(f), lehre(l)
{
    setObjectName(QStringLiteral("praesentation"));
    praesentationAktion = menues[menuePunkt::praesentation];
    // The tick is the way in: setChecked from code switches the mode just as the menu or the key
    // does.
    connect(praesentationAktion, &QAction::toggled, this, &praesentation::umschalten);
    panneauxAktion = menues[menuePunkt::panneaux];
    // Escape leaves the presentation, as it does in the programs a class knows.
    verlassenAktion = menues[menuePunkt::praesentationVerlassen];
    // While disabled its shortcut does not fire, so Escape stays free outside the presentation.
    verlassenAktion->setEnabled(false);
}

std::vector<QDockWidget*> praesentation::docks() const
{
    return {lehre.vorschauDock, lehre.bilanDock};
}

// The docks are switched through the ticks of their actions, so menu and docks stay in step. What
// gets hidden is remembered first: with only the report open, one press hides it and the next
// brings back that one alone.
void praesentation::panneauxUmschalten()
{
    const auto aktion = [this](QDockWidget* dock) {
        return dock == lehre.vorschauDock ? lehre.vorschauAktion : lehre.bilanAktion;
    };
    std::vector<QDockWidget*> sichtbar;
    for (QDockWidget* dock : docks())
        if (!dock->isHidden())
            sichtbar.push_back(dock);
    if (!sichtbar.empty()) {
        versteckt = sichtbar;
        for (QDockWidget* dock : sichtbar)
            aktion(dock)->setChecked(false);
        return;
    }
    // Nothing hidden by this key yet: it brings both.
    if (versteckt.empty())
        versteckt = docks();
    for (QDockWidget* dock : versteckt)
        aktion(dock)->setChecked(true);
}

void praesentation::umschalten(bool einschalten)
{
    if (einschalten == aktiv)
        return;
    // Set before anything else, so that a call that comes back through the action's signal ends at
    // the test above.
    aktiv = einschalten;
    verlassenAktion->setEnabled(aktiv);
    {
        // Brings the tick in line when the call did not come from the action, without announcing
        // it as a new toggle.
        const QSignalBlocker still(praesentationAktion);
        praesentationAktion->setChecked(aktiv);
    }
    if (aktiv) {
        // State and geometry have to be read before showFullScreen changes them.
        warMaximiert = fenster.isMaximized();
        vorherOrt = fenster.geometry();
        vorherSichtbar.clear();
        for (QDockWidget* dock : docks())
            if (!dock->isHidden())
                vorherSichtbar.push_back(dock);
        // Forgets what F9 hid before the mode began; its first press without a shown dock then
        // brings both.
        versteckt.clear();
        schriftVergroessern();
        fenster.showFullScreen();
        return;
    }
    schriftZurueck();
    if (warMaximiert) {
        fenster.showMaximized();
    } else {
        fenster.showNormal();
    }
    // The docks as they were before the presentation.
    for (QDockWidget* dock : docks()) {
        const bool sollSichtbar =
            std::find(vorherSichtbar.begin(), vorherSichtbar.end(), dock) != vorherSichtbar.end();
        QAction* a = dock == lehre.vorschauDock ? lehre.vorschauAktion : lehre.bilanAktion;
        if (a->isChecked() != sollSichtbar)
            a->setChecked(sollSichtbar);
    }
    // Once the window system has left full screen: not every one gives the old place back.
    QTimer::singleShot(0, this, [this] {
        // The mode may have been switched on again before this runs; the window must then stay as
        // it is.
        if (aktiv)
            return;
        if (!warMaximiert && !fenster.isMaximized())
            fenster.setGeometry(vorherOrt);
        aufBildschirmHalten(fenster);
    });
}

void praesentation::schriftVergroessern()
{
    schriften.clear();
    std::vector<QWidget*> teile = {fenster.menuBar(), fenster.statusBar()};
    for (QDockWidget* dock : docks())
        teile.push_back(dock);
    // The menus open as windows of their own and take no font from the bar.
    for (QMenu* menue : fenster.findChildren<QMenu*>())
        teile.push_back(menue);
    for (QWidget* teil : teile) {
        if (!teil)
            continue;
        // The attribute is read before setFont below, which sets it; afterwards an own font could
        // not be told from an inherited one.
        schriften.push_back({teil, teil->font(), teil->testAttribute(Qt::WA_SetFont)});
        QFont gross = teil->font();
        // A font sized in points reports -1 here. The 0.5 rounds to the nearest pixel: 11 gives
        // 16.5 + 0.5 = 17.
        if (gross.pixelSize() > 0)
            gross.setPixelSize(static_cast<int>(gross.pixelSize() * schriftFaktor + 0.5));
        else
            gross.setPointSizeF(gross.pointSizeF() * schriftFaktor);
        teil->setFont(gross);
    }
}

void praesentation::schriftZurueck()
{
    for (const schrift& s : schriften) {
        // The pointer turns null when the widget was destroyed during the presentation.
        if (!s.teil)
            continue;
        // A widget that took its font from its parent takes it from there again.
        s.teil->setFont(s.eigene ? s.vorher : QFont());
        if (!s.eigene)
            s.teil->setAttribute(Qt::WA_SetFont, false);
    }
    schriften.clear();
}

} // namespace taille
