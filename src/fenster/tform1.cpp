/*
 * Builds the main window and turns clicks, menu entries, pointer moves and resizes into commands
 * for the core. The core draws into a canvas that the paint box copies to the screen, and
 * zeigeZustand then brings labels, box size, cursor, cut mark and panels in line with the core.
 * While work runs in the background the paint box shows a held picture, and resizes, repaints and
 * waiting pointer moves leave the core alone. The constructor's order matters, since each later
 * step uses objects made by the earlier ones.
 */
#include "fenster/tform1.h"

#include "fenster/bilanAnsicht.h"

#include <QDebug>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QTranslator>
#include <cmath>
#include <utility>

#include "fenster/hilfform.h"
#include "fenster/projektor.h"
#include "fenster/qtText.h"
#include "qt/cursorDatei.h"
#include "qt/datenOrdner.h"

namespace taille {

namespace {

const QString fensterTitel = QStringLiteral("demonstration de taille           ");

// Sized in pixels, not points, because the controls it labels have fixed pixel geometry.
QFont comicSchrift(int pixel, bool fett)
{
    QFont schrift(QStringLiteral("Comic Sans MS"));
    // Without Comic Sans or its stand-in, a plain sans reads better than a script face.
    schrift.setStyleHint(QFont::SansSerif);
    schrift.setPixelSize(pixel);
    schrift.setBold(fett);
    return schrift;
}

// Sets a text colour for the enabled states only: a disabled control stays greyed out.
void setzeTextFarbe(QWidget* w, QPalette::ColorRole rolle, const QColor& farbe)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Active, rolle, farbe);
    palette.setColor(QPalette::Inactive, rolle, farbe);
    w->setPalette(palette);
}

// Takes the bytes as code page 1252 straight away, where alsText tries UTF-8 first. It serves the
// core's labels for season and mode.
QString alsText1252(const std::string& bytes)
{
    return QString::fromStdString(cp1252NachUtf8(bytes));
}

// Rounds down, not towards zero: during a drag past the left edge -0.5 has to become -1, outside
// the box, and not 0.
int pixel(double wert)
{
    return static_cast<int>(std::floor(wert));
}

} // namespace

TPaintBox::TPaintBox(const qtLeinwand& bild, QWidget* parent) : QWidget(parent), leinwandBild(bild)
{
    // Hover matters: the cut tool turns its cursor along the branch under the pointer.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole box
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    // What waits for this picture comes once it is on the screen, which is only after the
    // paint event has returned.
    const auto folge = qScopeGuard([this] {
        // Emptied as it is handed over, so the follow-up runs once. The guard also covers the
        // early return for the held picture.
        if (danach)
            QTimer::singleShot(0, this, std::exchange(danach, nullptr));
    });
    QPainter maler(this);
    // While the picture is held, neither OnPaint nor the canvas is touched, since the background
    // work may be drawing into it.
    if (standbildAn) {
        maler.drawImage(0, 0, standbild);
        return;
    }
    // Asks for a new picture when the box was resized or the canvas has another size, for example
    // a box of 600 by 441 over a canvas of 593 by 441. The slot runs directly within the emit, so
    // the canvas is ready for the drawing below. The flag is cleared first, so a request raised
    // during the drawing is kept.
    if (veraltet || leinwandBild.bild().size() != size()) {
        veraltet = false;
        emit OnPaint();
    }
    // On a screen of several device pixels per pixel each pixel of the picture becomes a whole
    // square of them, never a blur.
    maler.setRenderHint(QPainter::SmoothPixmapTransform, false);
    maler.drawImage(0, 0, leinwandBild.bild());
    if (ueberlagerung)
        ueberlagerung(maler);
    if (markeAn)
        schnittMarkeMalen(maler, markeLinien, markeKnoten, markeText);
}

// Only notes the change; the paint event that follows a resize does the drawing.
void TPaintBox::resizeEvent(QResizeEvent*)
{
    veraltet = true;
}

// The middle button starts a shift of the view, and until its release moves go out as OnSchieben
// instead of OnMouseMove. Other buttons are all reported alike as OnMouseDown.
void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    const int x = pixel(event->position().x());
    const int y = pixel(event->position().y());
    if (event->button() == Qt::MiddleButton) {
        schiebt = true;
        emit OnSchiebenStart(x, y);
        return;
    }
    emit OnMouseDown(x, y);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    const int x = pixel(event->position().x());
    const int y = pixel(event->position().y());
    if (schiebt) {
        emit OnSchieben(x, y);
        return;
    }
    emit OnMouseMove(x, y);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the middle button ends the shift; the release of another button goes on as an ordinary
    // OnMouseUp.
    if (event->button() == Qt::MiddleButton && schiebt) {
        schiebt = false;
        return;
    }
    emit OnMouseUp(pixel(event->position().x()), pixel(event->position().y()));
}

void TPaintBox::wheelEvent(QWheelEvent* event)
{
    // The turn is passed on unscaled, in Qt's eighths of a degree: one notch of a common wheel is
    // 120, and a purely sideways turn gives 0.
    emit OnRad(event->angleDelta().y(), pixel(event->position().x()), pixel(event->position().y()));
    event->accept();
}

void TPaintBox::leaveEvent(QEvent*)
{
    // No more moves come once the pointer is outside, so the mark would stay at its last place.
    if (markeAn) {
        markeAn = false;
        update();
    }
    emit OnVerlassen();
}

// Holds this picture for repaints until standbildAus. It asks for no repaint itself; one that
// comes from elsewhere, as when a covered window is uncovered, finds the held picture.
void TPaintBox::standbildZeigen(const QImage& bild)
{
    standbild = bild;
    standbildAn = true;
}

void TPaintBox::standbildAus()
{
    standbildAn = false;
    standbild = QImage();
    update();
}

// Keeps one follow-up at a time: a second call before the paint event replaces the first. A
// hidden, empty or minimised box may get no paint event at all, so there the follow-up goes to the
// event loop directly; otherwise update() makes sure that a paint event comes.
void TPaintBox::nachDemBild(std::function<void()> folge)
{
    danach = std::move(folge);
    if (!isVisible() || size().isEmpty() || window()->isMinimized())
        QTimer::singleShot(0, this, std::exchange(danach, nullptr));
    else
        update();
}

void TPaintBox::schnittMarkeSetzen(const std::vector<QPolygon>& linien, const QPoint& knoten,
                                   bool an, const QString& text)
{
    // Already off and staying off: no repaint, which matters because zeigeZustand calls this after
    // commands in other modes too. Switching off a shown mark still repaints, to wipe it away.
    if (!an && !markeAn)
        return;
    markeLinien = linien;
    markeKnoten = knoten;
    markeText = an ? text : QString();
    markeAn = an;
    update();
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    // A vine, a lesson or an exercise dropped on the window opens as from its menu.
    setAcceptDrops(true);
    // A picture of a big vine takes longer than the pointer waits between two moves. A move
    // into an idle window is done at once; those that come while it is busy are done together
    // once the queue is empty, with one picture, so the picture is never more than one behind.
    zugTimer.setSingleShot(true);
    zugTimer.setInterval(0);
    connect(&zugTimer, &QTimer::timeout, this, &TForm1::zuegeNachholen);
    // The work draws the next picture into the canvas; until then the screen keeps the last.
    hintergrund.vorher = [this] { PaintBox1->standbildZeigen(leinwand.bild()); };
    // Runs after the background work. The held picture goes first, then a resize that FormResize
    // put off is made up for; its flag is cleared beforehand, because FormResize may set it again.
    hintergrund.nachher = [this] {
        PaintBox1->standbildAus();
        if (groesseNachholen) {
            groesseNachholen = false;
            FormResize();
        }
    };
    setWindowTitle(fensterTitel);
    // Controls, menus and status bar have to exist before FormCreate, which measures the bars and
    // fills the labels. The panels in turn need the paint box and the menus, and the presentation
    // needs the panels.
    steuerelementeAnlegen();
    menueAnlegen();
    desktopAnlegen();
    move(196, 103);
    resize(705, 512);
    FormCreate();
    lehrAnsicht = std::make_unique<bilanAnsicht>(*this, kern, *PaintBox1, menues);
    // FormCreate's zeigeZustand ran before the panels existed and skipped them, so they get their
    // first state here.
    lehrAnsicht->zustandGeaendert();
    vortrag = new praesentation(*this, *lehrAnsicht, menues);
    klasseAnlegen();
}

TForm1::~TForm1()
{
    // The panels go first, while the core and the paint box they were given still exist.
    lehrAnsicht.reset();
    // The child widgets outlive these members; nothing may reach the core any more.
    centralWidget()->removeEventFilter(this);
    erstellt = false;
    // Takes back the pointer given in FormCreate, so that the core keeps no link to a canvas about
    // to be destroyed.
    kern.setzeLeinwand(nullptr);
}

// Places the controls at fixed pixel positions without a layout. The small lambdas each make one
// kind of control, so a change to a font or a width is made once for its kind.
void TForm1::steuerelementeAnlegen()
{
    auto* flaeche = new QWidget(this);
    flaeche->setObjectName(QStringLiteral("klientFlaeche"));
    flaeche->setFont(comicSchrift(11, false));
    setCentralWidget(flaeche);

    PaintBox1 = new TPaintBox(leinwand, flaeche);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // The size is a first value; zeigeZustand replaces it with the one the core reports and leaves
    // the position alone.
    PaintBox1->setGeometry(88, 8, 593, 441);
    connect(PaintBox1, &TPaintBox::OnPaint, this, &TForm1::PaintBox1Paint);
    connect(PaintBox1, &TPaintBox::OnMouseDown, this, &TForm1::PaintBox1MouseDown);
    connect(PaintBox1, &TPaintBox::OnMouseMove, this, &TForm1::PaintBox1MouseMove);
    connect(PaintBox1, &TPaintBox::OnMouseUp, this, &TForm1::PaintBox1MouseUp);

    auto knopf = [flaeche](const char* name, const QString& text, int oben, int pixel) {
        auto* b = new QPushButton(text, flaeche);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(8, oben, 75, 25);
        b->setFont(comicSchrift(pixel, true));
        return b;
    };
    wachsen = knopf("wachsen", QStringLiteral("pousser"), 16, 12);
    setzeTextFarbe(wachsen, QPalette::ButtonText, QColor(0, 128, 0));
    schneiden = knopf("schneiden", QStringLiteral(" tailler "), 48, 12);
    setzeTextFarbe(schneiden, QPalette::ButtonText, QColor(0, 128, 128));
    biegen = knopf("biegen", QStringLiteral("courbe"), 80, 12);
    Neu = knopf("Neu", QStringLiteral("New"), 112, 12);
    rueck = knopf("rueck", QStringLiteral("  retour  "), 144, 11);
    setzeTextFarbe(rueck, QPalette::ButtonText, Qt::black);
    // Nothing can be undone yet; from here on zeigeZustand sets this from the core.
    rueck->setEnabled(false);
    connect(wachsen, &QPushButton::clicked, this, &TForm1::wachsenClick);
    connect(schneiden, &QPushButton::clicked, this, &TForm1::schneidenClick);
    connect(biegen, &QPushButton::clicked, this, &TForm1::biegenClick);
    connect(Neu, &QPushButton::clicked, this, &TForm1::NeuClick);
    connect(rueck, &QPushButton::clicked, this, &TForm1::rueckClick);

    // The boxes keep their captions on the frame line, so the controls laid out inside them
    // stay clear of it; Fusion would put the caption above the frame.
    QStyle* rahmenStil = QStyleFactory::create(QStringLiteral("Windows"));
    // setStyle does not take ownership, so the window owns the style the four boxes share. If the
    // style cannot be made, they keep the application's.
    if (rahmenStil)
        rahmenStil->setParent(this);
    auto gruppe = [flaeche, rahmenStil](const char* name, const QString& text, int oben,
                                        int hoehe) {
        auto* g = new QGroupBox(text, flaeche);
        g->setObjectName(QLatin1String(name));
        if (rahmenStil)
            g->setStyle(rahmenStil);
        g->setGeometry(8, oben, 73, hoehe);
        return g;
    };
    auto etikett = [](const char* name, QGroupBox* g, const QColor& farbe) {
        auto* l = new QLabel(g);
        l->setObjectName(QLatin1String(name));
        l->setFont(comicSchrift(11, true));
        setzeTextFarbe(l, QPalette::WindowText, farbe);
        // Five pixels is a placeholder width; zeigeZustand fits the label to its text.
        l->setGeometry(8, 16, 5, 16);
        return l;
    };
    GroupBox1 = gruppe("GroupBox1", QStringLiteral("saison    "), 192, 41);
    Monatl = etikett("Monatl", GroupBox1, QColor(0, 128, 0));
    GroupBox2 = gruppe("GroupBox2", QStringLiteral("mode "), 240, 41);
    BMod = etikett("BMod", GroupBox2, QColor(128, 0, 0));

    auto schnellKnopf = [](const char* name, QGroupBox* g, const QRect& ort, const QString& tipp) {
        auto* b = new QToolButton(g);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(ort);
        b->setToolTip(tipp);
        // Speed buttons never took the keyboard focus.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    GroupBox3 = gruppe("GroupBox3", QStringLiteral("navigation"), 288, 73);
    hoch = schnellKnopf("hoch", GroupBox3, {24, 16, 17, 17}, QStringLiteral("vers le haut"));
    runter = schnellKnopf("runter", GroupBox3, {24, 48, 17, 17}, QStringLiteral("vers le bas"));
    links = schnellKnopf("links", GroupBox3, {8, 32, 17, 17}, QStringLiteral("vers la gauche"));
    rechts = schnellKnopf("rechts", GroupBox3, {40, 32, 17, 17}, QStringLiteral("vers la droite"));
    connect(hoch, &QToolButton::clicked, this, &TForm1::hochClick);
    connect(runter, &QToolButton::clicked, this, &TForm1::runterClick);
    connect(links, &QToolButton::clicked, this, &TForm1::linksClick);
    connect(rechts, &QToolButton::clicked, this, &TForm1::rechtsClick);

    GroupBox4 = gruppe("GroupBox4", QStringLiteral("   zoom    "), 368, 65);
    gross = schnellKnopf("gross", GroupBox4, {8, 24, 23, 22}, QStringLiteral("agrandir"));
    klein = schnellKnopf("klein", GroupBox4, {40, 24, 23, 22}, QStringLiteral("réduire"));
    for (QToolButton* b : {gross, klein})
        b->setFont(comicSchrift(16, false));
    gross->setText(QStringLiteral("+"));
    klein->setText(QStringLiteral("-"));
    connect(gross, &QToolButton::clicked, this, &TForm1::grossClick);
    connect(klein, &QToolButton::clicked, this, &TForm1::kleinClick);

    // The navigation and zoom buttons are left out, as they take no focus.
    setTabOrder(wachsen, schneiden);
    setTabOrder(schneiden, biegen);
    setTabOrder(biegen, Neu);
    setTabOrder(Neu, rueck);
}

// The members are shortcuts to actions and menus held by menues, fetched once so that the rest of
// the class can use them by name. Entries that can be ticked are not connected to menueTun, which
// is why it does nothing for them.
void TForm1::menueAnlegen()
{
    menues = menuesAnlegen(*this);
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Datei1 = menues[menueArt::datei];
    Edition1 = menues[menueArt::edition];
    Ansicht1 = menues[menueArt::ansicht];
    Klasse1 = menues[menueArt::klasse];
    Bilan1 = menues[menueArt::bilan];
    Hilfe1 = menues[menueArt::hilfe];
    laden1 = menues[menuePunkt::oeffnen];
    speichern1 = menues[menuePunkt::enregistrerSous];
    ende1 = menues[menuePunkt::fin];
    Anleitung1 = menues[menuePunkt::anleitung];
    annuler1 = menues[menuePunkt::annuler];
    retablir1 = menues[menuePunkt::retablir];
    historique1 = menues[menuePunkt::historique];
    leconSpeichern1 = menues[menuePunkt::leconEnregistrer];
    leconOeffnen1 = menues[menuePunkt::leconOuvrir];
    enregistrer1 = menues[menuePunkt::enregistrer];
    exporter1 = menues[menuePunkt::exporter];
    imprimer1 = menues[menuePunkt::imprimer];
    ajuster1 = menues[menuePunkt::ajuster];
    nouvelle1 = menues[menuePunkt::nouvelleVigne];
    aufgabe1 = menues[menuePunkt::aufgabe];
    // What is ticked on and off, its owner follows; everything else comes here.
    for (const menueEintrag& e : menueTafel())
        if (!e.umschaltbar)
            connect(menues[e.punkt], &QAction::triggered, this,
                    [this, p = e.punkt] { menueTun(p); });
}

void TForm1::menueTun(menuePunkt p)
{
    // Every entry acts on the vine the pointer left, and a dialog shows it so: the moves that
    // waited come first.
    zuegeNachholen();
    switch (p) {
    case menuePunkt::oeffnen:
        laden1Click();
        break;
    // The same method as for saving under a new name, which passes true.
    case menuePunkt::enregistrer:
        vigneEnregistrer(false);
        break;
    case menuePunkt::enregistrerSous:
        speichern1Click();
        break;
    case menuePunkt::leconOuvrir:
        leconOeffnenClick();
        break;
    case menuePunkt::leconEnregistrer:
        leconSpeichernClick();
        break;
    case menuePunkt::exporter:
        exportierenClick();
        break;
    case menuePunkt::imprimer:
        druckenClick();
        break;
    case menuePunkt::fin:
        ende1Click();
        break;
    case menuePunkt::annuler:
        annulerClick();
        break;
    case menuePunkt::retablir:
        retablirClick();
        break;
    case menuePunkt::historique:
        historiqueClick();
        break;
    case menuePunkt::ajuster:
        einpassenClick();
        break;
    case menuePunkt::agrandir:
        grossClick();
        break;
    case menuePunkt::reduire:
        kleinClick();
        break;
    case menuePunkt::haut:
        hochClick();
        break;
    case menuePunkt::bas:
        runterClick();
        break;
    case menuePunkt::gauche:
        linksClick();
        break;
    case menuePunkt::droite:
        rechtsClick();
        break;
    case menuePunkt::panneaux:
        vortrag->panneauxUmschalten();
        break;
    // Unticking fires toggled, and that ends the presentation; the leaving entry needs no path of
    // its own.
    case menuePunkt::praesentationVerlassen:
        vortrag->praesentationAktion->setChecked(false);
        break;
    case menuePunkt::uebungOeffnen:
        uebungOeffnenClick();
        break;
    case menuePunkt::uebungSpeichern:
        uebungSpeichernClick();
        break;
    case menuePunkt::aufgabe:
        aufgabeZeigenClick();
        break;
    case menuePunkt::fiche:
        ficheClick();
        break;
    case menuePunkt::ficheDrucken:
        ficheDruckenClick();
        break;
    case menuePunkt::vergleichen:
        vergleichenClick();
        break;
    case menuePunkt::vorschlagAnwenden:
        vorschlagAnwendenClick();
        break;
    case menuePunkt::regeln:
        lehrAnsicht->regelnDialog();
        break;
    case menuePunkt::anleitung:
        Anleitung1Click();
        break;
    case menuePunkt::nouvelleVigne:
        NeuClick();
        break;
    // Ticked entries do not arrive here. Naming them instead of writing a default lets the
    // compiler warn when a new entry has no case.
    case menuePunkt::praesentation:
    case menuePunkt::vorschau:
    case menuePunkt::bilan:
    case menuePunkt::marken:
    case menuePunkt::vorschlag:
        break;
    }
}

void TForm1::FormCreate()
{
    // The canvas comes before the start command, so that the core has something to draw into.
    kern.setzeLeinwand(&leinwand);
    // The client area is what lies below the menu bar.
    int menueHoehe = MainMenu1->heightForWidth(width());
    // A negative height means that the menu bar gives no height for a width; its size hint then
    // stands in.
    if (menueHoehe < 0)
        menueHoehe = MainMenu1->sizeHint().height();
    // The window is not shown yet, so the client height is worked out by hand: 512 with a menu bar
    // of 22 and a status bar of 20 would leave 470.
    tun(befehlMit(befehlArt::start, width(),
                  height() - menueHoehe - statusLeiste->sizeHint().height()));
    cursorLaden();
    zeigeZustand();
    // The filter and the flag come last, so that resizes during the set-up above do not reach
    // FormResize.
    centralWidget()->installEventFilter(this);
    erstellt = true;
    gesichertMerken({});
}

// Fills cursorTafel, from the cursor numbers the core uses to loaded cursors. A file that is
// absent or unreadable leaves its number out, and cursorFuer answers such a number with the arrow.
void TForm1::cursorLaden()
{
    struct eintrag {
        int nummer;
        const char* datei;
    };
    constexpr eintrag dateien[] = {{31, "Cursor1.cur"}, {32, "Cursor2.cur"}, {33, "Cursor3.cur"},
                                   {34, "Cursor4.cur"}, {35, "Cursor5.cur"}, {30, "wachs.cur"},
                                   {29, "hand.cur"}};
    for (const eintrag& e : dateien) {
        const QString pfad = datenDatei(QLatin1String(e.datei));
        // The program goes on with the arrow; the note on stderr tells an installer why.
        if (pfad.isEmpty()) {
            qWarning().noquote()
                << QStringLiteral("taille : curseur introuvable : %1").arg(QLatin1String(e.datei));
            continue;
        }
        // The qualifier is needed: inside the class the plain name finds this method and not the
        // free function that reads a file.
        if (const std::optional<QCursor> cursor = taille::cursorLaden(pfad))
            cursorTafel[e.nummer] = *cursor;
        else
            qWarning().noquote() << QStringLiteral("taille : curseur illisible : %1").arg(pfad);
    }
}

QCursor TForm1::cursorFuer(int nummer) const
{
    const auto gefunden = cursorTafel.find(nummer);
    if (gefunden == cursorTafel.end())
        return QCursor(Qt::ArrowCursor);
    return gefunden->second;
}

// Brings the window in line with the core after a command. With nachBild the cheap parts are done
// at once, while the cut mark and the panels' full update wait until the new picture is on the
// screen, where nachBildFolgen does them.
void TForm1::zeigeZustand(bool nachBild)
{
    // A later call without nachBild clears the flag, so a follow-up still waiting from an earlier
    // call finds nothing left to do.
    nachBildFaellig = nachBild;
    Monatl->setText(alsText1252(kern.monatLabel()));
    Monatl->resize(Monatl->sizeHint().width(), 16);
    BMod->setText(alsText1252(kern.modusLabel()));
    BMod->resize(BMod->sizeHint().width(), 16);
    rueck->setEnabled(kern.rueckAktiv());
    verlaufZeigen();
    // A very small window could make the core's size negative; the box then becomes empty.
    const QSize groesse(std::max(0, kern.paintBoxBreite()), std::max(0, kern.paintBoxHoehe()));
    if (PaintBox1->size() != groesse)
        PaintBox1->resize(groesse);
    // The cursor is set only when its number changes, not after each pointer move.
    if (kern.werkzeug.cursorNummer != gezeigterCursor) {
        gezeigterCursor = kern.werkzeug.cursorNummer;
        PaintBox1->setCursor(cursorFuer(gezeigterCursor));
    }
    // The mark follows every new picture and view, not only the pointer. Its search walks the
    // whole vine: after a move through the history it waits for the picture, hidden meanwhile.
    if (kern.werkzeug.modus == werkzeugModus::schneiden && zeigerImBild && !nachBild)
        schnittMarkeZeigen(letzterZeiger.x(), letzterZeiger.y());
    else
        PaintBox1->schnittMarkeSetzen({}, {}, false);
    PaintBox1->update();
    statusZeigen();
    if (lehrAnsicht) {
        // The panels are either told to take note now, with the full update to follow, or updated
        // at once.
        if (nachBild)
            lehrAnsicht->zustandNotieren();
        else
            lehrAnsicht->zustandGeaendert();
    }
    if (nachBild)
        PaintBox1->nachDemBild([this] { nachBildFolgen(); });
}

void TForm1::nachBildFolgen()
{
    // Another command since showed everything itself; while the window works on its thread
    // the vine is not to be read, and the command after that work shows everything.
    if (!nachBildFaellig || hintergrund.laeuft())
        return;
    // Cleared before the work, so the follow-up is done once per request.
    nachBildFaellig = false;
    if (kern.werkzeug.modus == werkzeugModus::schneiden && zeigerImBild)
        schnittMarkeZeigen(letzterZeiger.x(), letzterZeiger.y());
    if (lehrAnsicht)
        lehrAnsicht->zustandGeaendert();
}

bool TForm1::biegeZugLaeuft() const
{
    return kern.werkzeug.biegeZugLaeuft();
}

// The common way for shifting and zooming from buttons and menu. During a bending drag the command
// is dropped, not kept for later.
void TForm1::ansichtBefehl(befehlArt art)
{
    if (!biegeZugLaeuft())
        befehlTun(befehlMit(art));
}

// An empty text means there is nothing to say, so callers can pass a command's result straight in.
// The status bar gets the first line, the box the whole text: "a" and "b" on two lines show as "a"
// below and as both in the box. The status is set first because the box blocks until it is closed.
void TForm1::meldung(const std::string& text)
{
    if (text.empty())
        return;
    const QString zeigen = sichtbar(alsText(text), true);
    letzteMeldung = zeigen.section(QLatin1Char('\n'), 0, 0);
    statusZeigen();
    QMessageBox::warning(this, meldungTitel(), zeigen);
}

// Watches the central widget instead of the window, because docks and bars change its size while
// the window keeps its own. The event is passed on, so the widget still handles it.
bool TForm1::eventFilter(QObject* objekt, QEvent* event)
{
    if (erstellt && objekt == centralWidget() && event->type() == QEvent::Resize)
        FormResize();
    return QMainWindow::eventFilter(objekt, event);
}

// A resize during a lesson's own sizing or during background work is only noted. The size is read
// when the command finally runs, so several put-off resizes end in one command with the last size.
void TForm1::FormResize()
{
    if (lektionsGroesse)
        groesseNachLektion = true;
    else if (hintergrund.laeuft())
        groesseNachholen = true;
    else
        befehlTun(befehlMit(befehlArt::groesseOhneMalen, centralWidget()->width(),
                            centralWidget()->height()));
}

// Answers OnPaint from the paint box. During background work it does nothing, because the canvas
// and the core are then in use on another thread.
void TForm1::PaintBox1Paint()
{
    // Within the paint event: the labels and panels are not touched.
    if (!hintergrund.laeuft())
        befehlTun(befehlMit(befehlArt::malen), false);
}

void TForm1::NeuClick()
{
    // The vine is replaced only if aenderungenSichern returns true; otherwise it stays as it is.
    if (aenderungenSichern())
        befehlTun(befehlMit(befehlArt::neu));
}

void TForm1::hochClick()
{
    ansichtBefehl(befehlArt::hoch);
}

void TForm1::runterClick()
{
    ansichtBefehl(befehlArt::runter);
}

void TForm1::linksClick()
{
    ansichtBefehl(befehlArt::links);
}

void TForm1::rechtsClick()
{
    ansichtBefehl(befehlArt::rechts);
}

void TForm1::grossClick()
{
    ansichtBefehl(befehlArt::gross);
}

void TForm1::kleinClick()
{
    ansichtBefehl(befehlArt::klein);
}

void TForm1::Anleitung1Click()
{
    if (Hilfform)
        Hilfform->exec();
}

void TForm1::wachsenClick()
{
    // The command's text goes to meldung, so a refusal or an error is shown and an empty result
    // stays silent.
    meldung(befehlTun(befehlMit(befehlArt::wachsen, 1)));
}

void TForm1::schneidenClick()
{
    befehlTun(befehlMit(befehlArt::schneiden));
}

void TForm1::biegenClick()
{
    befehlTun(befehlMit(befehlArt::biegen));
}

void TForm1::PaintBox1MouseDown(int x, int y)
{
    zeigerMerken(x, y);
    meldung(befehlTun(befehlMit(befehlArt::druecken, x, y)));
}

// A running timer means busy. With moves A, B and C in quick succession, A is done at once and
// starts the timer; B and C are kept, and the timer then does both with one picture. Their order
// is kept, because a drag depends on its path.
void TForm1::PaintBox1MouseMove(int x, int y)
{
    zeigerMerken(x, y);
    if (zugTimer.isActive()) {
        wartendeZuege.push_back({x, y});
        return;
    }
    befehlTun(befehlMit(befehlArt::bewegen, x, y));
    zugTimer.start();
}

// Called by the timer and before each menu command. During background work the moves stay in the
// list for a later call.
void TForm1::zuegeNachholen()
{
    if (wartendeZuege.empty() || hintergrund.laeuft())
        return;
    std::vector<punkt> zuege;
    // Swapped out before they are carried out, so that moves arriving meanwhile land in an empty
    // list and are not lost or done twice.
    zuege.swap(wartendeZuege);
    sitz.zuegeAusfuehren(zuege);
    zeigeZustand();
    // Busy until the queue is empty again: what comes meanwhile waits for the next round.
    zugTimer.start();
}

void TForm1::PaintBox1MouseUp(int x, int y)
{
    befehlTun(befehlMit(befehlArt::loslassen, x, y));
}

void TForm1::rueckClick()
{
    befehlTun(befehlMit(befehlArt::rueck));
}

// Without a command, the hint that vorschlagBefehl filled in says why, and the window is
// refreshed. With one, the command's own text comes first and the hint is shown only if that text
// is empty, so one message box appears at most.
void TForm1::vorschlagAnwendenClick()
{
    if (!lehrAnsicht)
        return;
    std::string hinweis;
    const std::optional<befehl> b = lehrAnsicht->vorschlagBefehl(hinweis);
    if (!b) {
        meldung(hinweis);
        zeigeZustand();
        return;
    }
    // A big vine's cuts copy it for "retour" each time: done as a season's work is.
    const std::string text = befehlTun(*b);
    meldung(text.empty() && !hinweis.empty() ? hinweis : text);
}

void TForm1::laden1Click()
{
    // Unsaved changes are settled before the file dialog opens, so a refusal costs no choice of
    // file. An empty path afterwards means that none was chosen.
    if (!aenderungenSichern())
        return;
    const QString pfad = dateiZumOeffnen();
    if (pfad.isEmpty())
        return;
    dateiOeffnen(pfad);
}

void TForm1::speichern1Click()
{
    vigneEnregistrer(true);
}

void TForm1::ende1Click()
{
    close();
}

QString TForm1::dateiZumSpeichern()
{
    return dialoge.vigneZumSpeichern(this);
}

QString TForm1::dateiZumOeffnen()
{
    return dialoge.vigneZumOeffnen(this);
}

// Loads Qt's own French texts, for standard buttons and dialogs. main calls it before it builds a
// window, so those texts are French from the start. On failure it returns false and Qt's texts
// stay untranslated.
bool franzoesischLaden(QCoreApplication& anwendung)
{
    auto* uebersetzung = new QTranslator(&anwendung);
    if (!uebersetzung->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Frees the translator right away; otherwise it would stay with the application, unused,
        // until the end.
        delete uebersetzung;
        return false;
    }
    return QCoreApplication::installTranslator(uebersetzung);
}

// Gives an empty icon when Qt has no reader for SVG or the file is not found, and the program then
// runs without an icon of its own.
QIcon programmSymbol()
{
    if (!QImageReader::supportedImageFormats().contains("svg"))
        return {};
    const QString pfad = datenDatei(QStringLiteral("taille.svg"));
    if (pfad.isEmpty())
        return {};
    return QIcon(pfad);
}

} // namespace taille
