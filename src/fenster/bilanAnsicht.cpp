#include "fenster/bilanAnsicht.h"
#include "fenster/markenFarben.h"
#include "fenster/projektor.h"
#include "fenster/stueckMarken.h"
#include "fenster/uebergabe.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtConcurrent/QtConcurrent>
#include <string>
#include <string_view>
#include <utility>

#include "app/bedienung.h"
#include "app/befehlsTafel.h"
#include "fenster/qtText.h"
#include "fenster/tform1.h"
#include "model/jahreslauf.h"
#include "model/speicherGrenze.h"
#include "qt/qtLeinwand.h"
#include "season/saison.h"
#include "system/sicherSchreiben.h"

namespace taille {

namespace {

// A change waits this long for the next one before the look ahead starts: a drag of the bend
// tool would otherwise start one per pointer move.
constexpr int wartezeitMs = 150;
// The report lists this many pieces; a vine never pruned has thousands.
constexpr std::size_t stueckeGezeigt = 40;

QString u8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString zahl(long long n)
{
    return QLocale(QLocale::French).toString(n);
}

// "1 grappe", "12 grappes".
QString anzahl(long long n, const char* einzahl, const char* mehrzahl)
{
    return zahl(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? einzahl : mehrzahl);
}

QString kommaZahl(double wert)
{
    return QLocale(QLocale::French).toString(wert, 'f', 2);
}

const horizont horizonte[] = {horizont::einJahr, horizont::fruehling, horizont::ernte,
                              horizont::zweiJahre};

// Grows the copy step by step on the worker's thread: the picture at the horizon, the figures of
// the report on the way. The copy stays the window's: it is dropped on the window's thread.
// As a vine file is saved: a device, a link, a write-protected file are treated with care, and
// the old file stays whole until the new one is.
QString dateiAblegen(const QString& pfad, std::string_view daten)
{
    const std::string problem = sicherSchreiben(QFile::encodeName(pfad).toStdString(), daten);
    if (problem.empty())
        return {};
    return QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.")
        .arg(sichtbar(pfad), QString::fromStdString(problem));
}

// Grows one copy as far as the look ahead goes, from where it stands, and draws its picture
// through the view of the window: false when the look ahead was called off on the way.
bool kopieWachsen(QPromise<vorschauErgebnis>& versprechen, vorschauLauf* lauf,
                  const vorschauArbeit& arbeit, int fortschrittVon, vorschauFund& fund,
                  QImage& bild)
{
    vorschauAuftrag a;
    a.ziel = arbeit.schritte;
    a.merken = arbeit.merken;
    a.bildBei = arbeit.bildNach;
    a.malen = [&](const fensterZustand& z) {
        qtLeinwand leinwand;
        // The new canes reach past the view of today: the picture then frames the whole vine.
        if (z.bildAusLageAuf(leinwand, umfassendeAnsicht(z, arbeit.sicht)))
            bild = leinwand.bild().copy();
    };
    a.abbruch = [&versprechen] { return versprechen.isCanceled(); };
    a.fortschritt = [&](int k) { versprechen.setProgressValue(fortschrittVon + k); };
    versprechen.setProgressValue(fortschrittVon + std::min(lauf->schritte(), arbeit.schritte));
    if (!lauf->wachsenBis(a))
        return false;
    fund = lauf->fund(arbeit.schritte);
    return true;
}

void vorausRechnen(QPromise<vorschauErgebnis>& versprechen, vorschauLauf* lauf,
                   vorschauLauf* vorschlagLauf, const std::string* plan,
                   const vorschauArbeit* auftrag)
{
    auftragAbwarten();
    uebernehmen(lauf);
    const vorschauArbeit& arbeit = *auftrag;
    // Handed back however the work ends, called off or not.
    const struct amEnde {
        const void* wo;
        ~amEnde() { uebergeben(wo); }
    } ende{lauf};
    vorschauErgebnis ergebnis;
    versprechen.setProgressRange(0, vorschlagLauf ? 2 * arbeit.schritte : arbeit.schritte);
    if (!kopieWachsen(versprechen, lauf, arbeit, 0, ergebnis.fund, ergebnis.bild))
        return;
    if (vorschlagLauf) {
        ergebnis.mitVorschlag = true;
        // The cuts copy a big vine for "retour" each time: done here, not in the window's thread.
        if (arbeit.planAnwenden)
            ergebnis.vorschlagFund.meldung = planAnwenden(vorschlagLauf->zustand(), *plan);
    }
    if (vorschlagLauf && ergebnis.vorschlagFund.meldung.empty()) {
        if (!kopieWachsen(versprechen, vorschlagLauf, arbeit, arbeit.schritte,
                          ergebnis.vorschlagFund, ergebnis.vorschlagBild))
            return;
    }
    uebergeben(lauf);
    versprechen.addResult(std::move(ergebnis));
}

// "12 grappes à la vendange, 10 pousses au printemps" of one look ahead.
QString aussicht(const std::optional<bildZaehlung>& ernte, const std::optional<austriebZahl>& aus)
{
    QStringList teile;
    if (ernte)
        teile << anzahl(ernte->trauben, "grappe", "grappes") +
                     QStringLiteral(" à la vendange (grosseur %1)")
                         .arg(kommaZahl(ernte->traubenGroesse));
    if (aus)
        teile << anzahl(aus->triebe, "pousse", "pousses") + QStringLiteral(" au printemps");
    return teile.join(QStringLiteral(", "));
}

} // namespace

vorschauFlaeche::vorschauFlaeche(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(240, 180);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize vorschauFlaeche::sizeHint() const
{
    return {440, 340};
}

void vorschauFlaeche::zeigen(const QImage& neu, const QString& text)
{
    gezeigt = neu;
    hinweis = text;
    update();
}

void vorschauFlaeche::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.fillRect(rect(), palette().window());
    if (!gezeigt.isNull()) {
        // The exact picture, shrunk to the box when the box is smaller; never blown up.
        QSize groesse = gezeigt.size();
        if (groesse.width() > width() || groesse.height() > height())
            groesse.scale(size(), Qt::KeepAspectRatio);
        const QRect ziel(QPoint((width() - groesse.width()) / 2, 0), groesse);
        maler.setRenderHint(QPainter::SmoothPixmapTransform);
        maler.drawImage(ziel, gezeigt);
        if (!hinweis.isEmpty()) {
            maler.fillRect(ziel, QColor(255, 255, 255, 160));
        }
    }
    if (!hinweis.isEmpty()) {
        maler.setPen(palette().windowText().color());
        maler.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                       hinweis);
    }
}

bilanAnsicht::bilanAnsicht(TForm1& f, fensterZustand& k, TPaintBox& p, const fensterMenues& menues)
    : fenster(f), sitz(f.verlauf()), kern(k), paintBox(p)
{
    verzoegerung.setSingleShot(true);
    verzoegerung.setInterval(wartezeitMs);
    connect(&verzoegerung, &QTimer::timeout, this, &bilanAnsicht::zeitUm);
    connect(&beobachter, &QFutureWatcher<vorschauErgebnis>::finished, this,
            &bilanAnsicht::auftragFertig);
    connect(&beobachter, &QFutureWatcher<vorschauErgebnis>::progressValueChanged, this,
            [this](int wert) { fortschritt->setValue(std::min(wert, fortschritt->maximum())); });
    docksAnlegen(menues);
    paintBox.ueberlagerung = [this](QPainter& maler) { markenZeichnen(maler); };
}

bilanAnsicht::~bilanAnsicht()
{
    paintBox.ueberlagerung = nullptr;
    verzoegerung.stop();
    beobachter.disconnect(this);
    beobachter.cancel();
    beobachter.waitForFinished();
    uebernehmen(laufend.get());
    laufend.reset();
    geteilt.reset();
}

void bilanAnsicht::docksAnlegen(const fensterMenues& menues)
{
    QMainWindow& f = fenster;
    vorschauDock = new QDockWidget(QStringLiteral("l'an prochain"), &f);
    vorschauDock->setObjectName(QStringLiteral("vorschauDock"));
    auto* vorschauSeite = new QWidget(vorschauDock);
    auto* vorschauLayout = new QVBoxLayout(vorschauSeite);
    auto* kopfZeile = new QHBoxLayout;
    kopfZeile->addWidget(new QLabel(QStringLiteral("Voir la vigne :"), vorschauSeite));
    horizontWahl = new QComboBox(vorschauSeite);
    horizontWahl->setObjectName(QStringLiteral("horizontWahl"));
    for (horizont h : horizonte)
        horizontWahl->addItem(QString::fromUtf8(horizontName(h)));
    kopfZeile->addWidget(horizontWahl, 1);
    vorschauLayout->addLayout(kopfZeile);
    auto* bilder = new QHBoxLayout;
    vorschau = new vorschauFlaeche(vorschauSeite);
    vorschau->setObjectName(QStringLiteral("vorschau"));
    bilder->addWidget(vorschau, 1);
    vorschlagVorschau = new vorschauFlaeche(vorschauSeite);
    vorschlagVorschau->setObjectName(QStringLiteral("vorschlagVorschau"));
    vorschlagVorschau->hide();
    bilder->addWidget(vorschlagVorschau, 1);
    vorschauLayout->addLayout(bilder, 1);
    vergleich = new QLabel(vorschauSeite);
    vergleich->setObjectName(QStringLiteral("vergleich"));
    vergleich->setWordWrap(true);
    vergleich->hide();
    vorschauLayout->addWidget(vergleich);
    auto* fussZeile = new QHBoxLayout;
    fortschritt = new QProgressBar(vorschauSeite);
    fortschritt->setObjectName(QStringLiteral("fortschritt"));
    fortschritt->setFormat(QStringLiteral("pas %v sur %m"));
    fussZeile->addWidget(fortschritt, 1);
    abbrechenKnopf = new QPushButton(QStringLiteral("annuler"), vorschauSeite);
    abbrechenKnopf->setObjectName(QStringLiteral("abbrechenKnopf"));
    abbrechenKnopf->setEnabled(false);
    fussZeile->addWidget(abbrechenKnopf);
    vorschauLayout->addLayout(fussZeile);
    vorschauDock->setWidget(rollbareSeite(vorschauSeite, vorschauDock));
    f.addDockWidget(Qt::RightDockWidgetArea, vorschauDock);
    vorschauDock->hide();

    bilanDock = new QDockWidget(QStringLiteral("bilan"), &f);
    bilanDock->setObjectName(QStringLiteral("bilanDock"));
    auto* reiter = new QTabWidget(bilanDock);
    auto* berichtSeite = new QWidget(reiter);
    auto* berichtLayout = new QVBoxLayout(berichtSeite);
    auto* systemZeile = new QHBoxLayout;
    systemZeile->addWidget(new QLabel(QStringLiteral("Système de taille :"), berichtSeite));
    systemWahl = new QComboBox(berichtSeite);
    systemWahl->setObjectName(QStringLiteral("systemWahl"));
    for (const erziehungsRegel& r : erziehungsRegeln())
        systemWahl->addItem(QString::fromUtf8(r.name));
    systemZeile->addWidget(systemWahl, 1);
    berichtLayout->addLayout(systemZeile);
    bericht = new QTextBrowser(berichtSeite);
    bericht->setObjectName(QStringLiteral("bericht"));
    // Low enough for a projector's screen; the verdicts scroll within it.
    bericht->setMinimumHeight(140);
    berichtLayout->addWidget(bericht, 1);
    reiter->addTab(berichtSeite, QStringLiteral("bilan"));
    auto* diagrammSeite = new QWidget(reiter);
    diagrammAnlegen(diagrammSeite);
    reiter->addTab(diagrammSeite, QStringLiteral("années"));
    bilanDock->setWidget(rollbareSeite(reiter, bilanDock));
    f.addDockWidget(Qt::BottomDockWidgetArea, bilanDock);
    bilanDock->hide();

    vorschauAktion = menues[menuePunkt::vorschau];
    bilanAktion = menues[menuePunkt::bilan];
    markenAktion = menues[menuePunkt::marken];
    markenAktion->setChecked(true);
    vorschlagAktion = menues[menuePunkt::vorschlag];
    anwendenAktion = menues[menuePunkt::vorschlagAnwenden];
    regelnAktion = menues[menuePunkt::regeln];
    connect(vorschlagAktion, &QAction::toggled, this, [this](bool) {
        gerechnet.reset();
        neuBerechnen();
    });
    for (QDockWidget* dock : {vorschauDock, bilanDock})
        for (QWidget* teil : dock->findChildren<QWidget*>())
            teil->installEventFilter(this);

    connect(vorschauAktion, &QAction::toggled, this,
            [this](bool an) { dockUmschalten(vorschauDock, an); });
    connect(bilanAktion, &QAction::toggled, this,
            [this](bool an) { dockUmschalten(bilanDock, an); });
    // Closing a dock by its own button unticks its menu item.
    connect(vorschauDock, &QDockWidget::visibilityChanged, this, [this](bool) {
        const QSignalBlocker still(vorschauAktion);
        vorschauAktion->setChecked(!vorschauDock->isHidden());
    });
    connect(bilanDock, &QDockWidget::visibilityChanged, this, [this](bool) {
        const QSignalBlocker still(bilanAktion);
        bilanAktion->setChecked(!bilanDock->isHidden());
    });
    connect(markenAktion, &QAction::toggled, this, [this](bool) {
        ++markenRevision;
        gerechnet.reset();
        neuBerechnen();
    });
    connect(horizontWahl, &QComboBox::currentIndexChanged, this, [this](int) {
        vorschauDock->setWindowTitle(QString::fromUtf8(horizontName(gewaehlterHorizont())));
        gerechnet.reset();
        neuBerechnen();
    });
    connect(systemWahl, &QComboBox::currentIndexChanged, this, [this](int) {
        // The proposal and its look ahead depend on the system too.
        gerechnet.reset();
        neuBerechnen();
    });
    connect(abbrechenKnopf, &QPushButton::clicked, this, [this] {
        if (beschaeftigt()) {
            abgebrochen = true;
            abbrechen(true);
            // A look ahead under way says so when it has ended its step.
            if (!laeuft)
                abgebrochenZeigen();
        } else {
            abgebrochen = false;
            gerechnet.reset();
            neuBerechnen();
        }
    });
}

void bilanAnsicht::abgebrochenZeigen()
{
    abbrechenKnopf->setText(QStringLiteral("calculer"));
    abbrechenKnopf->setEnabled(true);
    vorschau->zeigen(vorschau->bild(),
                     QStringLiteral("Calcul annulé : cliquez sur « calculer » pour le reprendre."));
    berichtZeigen();
}

void bilanAnsicht::diagrammAnlegen(QWidget* seite)
{
    auto* layout = new QVBoxLayout(seite);
    chart = new QChart;
    chart->setTitle(QStringLiteral("Les années de la vigne"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    diagramm = new QChartView(chart, seite);
    diagramm->setObjectName(QStringLiteral("diagramm"));
    diagramm->setRenderHint(QPainter::Antialiasing);
    diagramm->setMinimumHeight(160);
    layout->addWidget(diagramm, 1);
    auto* knoepfe = new QHBoxLayout;
    auto* png = new QPushButton(QStringLiteral("enregistrer l'image…"), seite);
    png->setObjectName(QStringLiteral("diagrammPng"));
    auto* csv = new QPushButton(QStringLiteral("enregistrer les chiffres (CSV)…"), seite);
    csv->setObjectName(QStringLiteral("diagrammCsv"));
    knoepfe->addWidget(png);
    knoepfe->addWidget(csv);
    knoepfe->addStretch(1);
    layout->addLayout(knoepfe);
    const auto speichern = [this](const QString& filter, const QString& endung, auto schreiben) {
        QFileDialog dialog(&fenster);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(filter);
        dialog.setDefaultSuffix(endung);
        // The folder the window's other dialogs were last in.
        if (!fenster.dialogOrdnerJetzt().isEmpty())
            dialog.setDirectory(fenster.dialogOrdnerJetzt());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        fenster.setzeDialogOrdner(QFileInfo(dialog.selectedFiles().first()).absolutePath());
        const QString fehler = (this->*schreiben)(dialog.selectedFiles().first());
        if (!fehler.isEmpty())
            QMessageBox::warning(&fenster, QStringLiteral("Démonstration de taille"), fehler);
    };
    connect(png, &QPushButton::clicked, this, [=] {
        speichern(QStringLiteral("Images PNG (*.png)"), QStringLiteral("png"),
                  &bilanAnsicht::diagrammAlsPng);
    });
    connect(csv, &QPushButton::clicked, this, [=] {
        speichern(QStringLiteral("Fichiers CSV (*.csv)"), QStringLiteral("csv"),
                  &bilanAnsicht::verlaufAlsCsv);
    });
    diagrammZeigen();
}

void bilanAnsicht::dockUmschalten(QDockWidget* dock, bool sichtbar)
{
    if (dock->isHidden() != sichtbar)
        return;
    const QSize vorher = fenster.centralWidget()->size();
    dock->setVisible(sichtbar);
    if (!dock->isFloating()) {
        // The dock takes its room from the paint box; the window grows by as much instead.
        // The layout settles in steps, so this is done until the paint box has its old size.
        for (int k = 0; k < 6; ++k) {
            QApplication::sendPostedEvents();
            fenster.layout()->activate();
            const QSize nachher = fenster.centralWidget()->size();
            if (nachher == vorher)
                break;
            // A paint box held at its minimum hides how much the dock wants.
            QSize mehr = vorher - nachher;
            const QSize mindestens = fenster.centralWidget()->minimumSize();
            if (sichtbar && nachher.width() <= mindestens.width() && mehr.width() > 0)
                mehr.setWidth(std::max(mehr.width(), dock->sizeHint().width()));
            if (sichtbar && nachher.height() <= mindestens.height() && mehr.height() > 0)
                mehr.setHeight(std::max(mehr.height(), dock->sizeHint().height()));
            // Never past the screen: there the dock takes its room from the paint box.
            if (!fensterWachsen(fenster, mehr.width(), mehr.height()))
                break;
        }
        // Grown, the window moves back onto its screen.
        aufBildschirmHalten(fenster);
    }
    if (sichtbar) {
        gerechnet.reset();
        neuBerechnen();
    } else if (vorschauDock->isHidden() && bilanDock->isHidden()) {
        // Nobody looks ahead any more: the grown copies give their memory back.
        abbrechen(true);
        vorschauVergessen();
    }
}

bool bilanAnsicht::eventFilter(QObject* objekt, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* taste = static_cast<QKeyEvent*>(event);
        const bool pfeil = taste->key() == Qt::Key_Up || taste->key() == Qt::Key_Down ||
                           taste->key() == Qt::Key_Left || taste->key() == Qt::Key_Right;
        if (pfeil && (taste->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(objekt, event);
}

bilanAnsicht::folge bilanAnsicht::jetzigeFolge() const
{
    return {sitz.stand(), vorschlagGezeigt()};
}

void bilanAnsicht::zustandGeaendert()
{
    // While the window grows or opens the vine on a thread of its own, the vine is not to be read.
    if (fenster.istBeschaeftigt())
        return;
    if (zieht()) {
        zugFolgen();
        return;
    }
    const bool wartete = std::exchange(wartetAufBild, false);
    if (!imZug && !wartete && gerechnet && jetzigeFolge() == *gerechnet)
        return;
    neuBerechnen();
}

void bilanAnsicht::zustandNotieren()
{
    if (fenster.istBeschaeftigt() || zieht() || wartetAufBild ||
        (!imZug && gerechnet && jetzigeFolge() == *gerechnet)) {
        zustandGeaendert();
        return;
    }
    wartetAufBild = true;
    abbrechen();
    veraltet = true;
    berichtZeigen();
    paintBox.update();
}

void bilanAnsicht::zugFolgen()
{
    // A bend or wire drag changes the vine with every pointer move: the panels stay off its
    // path and follow at its end, the look ahead after its pause as ever.
    if (imZug || (gerechnet && jetzigeFolge() == *gerechnet))
        return;
    imZug = true;
    abbrechen();
    veraltet = true;
    verzoegerung.start();
    berichtZeigen();
    paintBox.update();
}

void bilanAnsicht::neuBerechnen()
{
    const folge jetzt = jetzigeFolge();
    // Only the view moved: the report reads the vine, not the view, and the marks are drawn
    // anew from it through the new view.
    const bool nurAnsicht = gerechnet && gleicheRebe(*gerechnet, jetzt) && !veraltet && !imZug;
    gerechnet = jetzt;
    imZug = false;
    abbrechen();
    if (!nurAnsicht) {
        veraltet = true;
        // While a press of the tools lasts (a bend drag) the vine changes with every move: the
        // report waits for a pause, as the look ahead does, and the marks are not shown
        // meanwhile.
        if (!zieht())
            berichtRechnen();
    }
    vorschauFaellig = (!vorschauDock->isHidden() || !bilanDock->isHidden()) && !abgebrochen;
    if (vorschauFaellig) {
        abbrechenKnopf->setText(QStringLiteral("annuler"));
        abbrechenKnopf->setEnabled(true);
    }
    if (veraltet || vorschauFaellig)
        verzoegerung.start();
    berichtZeigen();
    paintBox.update();
}

bool bilanAnsicht::zieht() const
{
    // A cut leaves the press standing; only the bend tool's ends with the release.
    return kern.werkzeug.biegeZugLaeuft();
}

void bilanAnsicht::berichtRechnen()
{
    // Nobody looks at the report: only the marks of a winter pruning want the vine read.
    const bool winter = schnittZeit(kern.rebe.monat);
    if (!vorschauDock->isHidden() || !bilanDock->isHidden()) {
        stand = bilanzZiehen(kern, gewaehltesSystem(), regeln, sitz.zweigZahl());
    } else if ((markenAktion->isChecked() || vorschlagGezeigt()) && winter) {
        bilanz b;
        b.monat = kern.rebe.monat;
        b.schnitt = schnittLesen(kern);
        b.regel = &gewaehltesSystem();
        b.pruef = schnittPruefen(b.schnitt, regeln.fuer(gewaehltesSystem()));
        b.geaenderteRegeln = regeln.geaendert();
        stand = std::move(b);
    } else {
        stand.reset();
    }
    if (vorschlagGezeigt())
        vorschlagStand = vorschlagMachen(kern, regeln.fuer(gewaehltesSystem()));
    else
        vorschlagStand.reset();
    veraltet = false;
    ++markenRevision;
    ++gelesen;
}

void bilanAnsicht::zeitUm()
{
    // Busy first: while the window works on its thread, the tools' state is not to be read.
    if (fenster.istBeschaeftigt() || zieht()) {
        verzoegerung.start();
        return;
    }
    if (veraltet) {
        berichtRechnen();
        berichtZeigen();
        paintBox.update();
    }
    if (vorschauFaellig)
        auftragStarten();
}

void bilanAnsicht::abbrechen(bool immer)
{
    verzoegerung.stop();
    // Growing the vine as it stands, the work goes on: the next picture is drawn from its copy.
    if (laeuft && (immer || !gewachsenAus || !gleicheRebe(*gewachsenAus, jetzigeFolge())))
        beobachter.cancel();
}

bool bilanAnsicht::gleicheRebe(const folge& a, const folge& b)
{
    return a.stand.holz == b.stand.holz && a.stand.form == b.stand.form &&
           a.vorschlag == b.vorschlag;
}

void bilanAnsicht::vorschauVergessen()
{
    gewachsenAus.reset();
    // Copies in work are dropped when the work has ended.
    if (laeuft)
        return;
    laufend.reset();
    laufendVorschlag.reset();
    planAngewandt = false;
    gewachsenAus.reset();
}

void bilanAnsicht::auftragStarten()
{
    // One copy at a time: a look ahead that was called off ends its step first. Nor is the vine
    // copied while the window changes it on a thread of its own.
    if (laeuft || fenster.istBeschaeftigt()) {
        verzoegerung.start();
        return;
    }
    vorschauFaellig = false;
    const bool vorschauSichtbar = !vorschauDock->isHidden();
    const int monat = kern.rebe.monat;
    bildSchritte = vorschauSichtbar ? horizontSchritte(gewaehlterHorizont(), monat) : 0;
    const int schritte = std::max(bildSchritte, bilanzSchritte(monat));
    const bool mitVorschlag =
        vorschlagGezeigt() && vorschlagStand && !vorschlagStand->schritte.empty();
    const folge jetzt = jetzigeFolge();
    // The copies grown from this vine serve again, as long as the picture wanted is one they
    // went past and kept, or lies ahead of them.
    const auto dienlich = [&](const vorschauLauf* l) {
        return l && !l->verdorben() &&
               (bildSchritte == 0 || l->hatBild(bildSchritte) || bildSchritte > l->schritte());
    };
    // The proposal follows the system and its figures too.
    const bool wieder =
        gewachsenAus && gleicheRebe(*gewachsenAus, jetzt) && dienlich(laufend.get()) &&
        (!mitVorschlag ||
         (dienlich(laufendVorschlag.get()) && vorschlagPlan(*vorschlagStand) == laufenderPlan));
    if (!wieder) {
        vorschauVergessen();
        std::string meldung;
        laufend = vorschauBeginnen(kern, schritte, meldung);
        if (!laufend) {
            const QString text =
                meldung == vorschauOhneSpeicher()
                    ? u8(meldung)
                    : QStringLiteral("La suite ne peut pas être calculée : ") + u8(meldung);
            if (stand)
                stand->vorschauMeldung = meldung;
            abbrechenKnopf->setEnabled(false);
            vorschau->zeigen({}, text);
            berichtZeigen();
            return;
        }
        gewachsenAus = jetzt;
        // Kept here, not handed to Qt's task by value: the worker reads it once it is handed over.
        laufenderPlan.clear();
        if (mitVorschlag) {
            // The same look ahead from the vine pruned as proposed, to set beside the learner's.
            laufenderPlan = vorschlagPlan(*vorschlagStand);
            if (std::unique_ptr<fensterZustand> beschnitten = vorschauKopie(kern))
                laufendVorschlag = std::make_unique<vorschauLauf>(std::move(beschnitten));
        }
    }
    if (!mitVorschlag) {
        laufendVorschlag.reset();
        planAngewandt = false;
    }
    // Branches are made and freed on two threads from now until the look ahead has ended.
    geteilt = std::make_unique<zweigSpeicherGeteilt>();
    laeuft = true;
    vorschauLauf* const vorschlagLauf = mitVorschlag ? laufendVorschlag.get() : nullptr;
    schritteVorher = laufend->schritte() + (vorschlagLauf ? vorschlagLauf->schritte() : 0);
    // The bar counts the steps to the picture's horizon; the report's may go on after it.
    fortschritt->setRange(0, bildSchritte > 0 ? bildSchritte : schritte);
    fortschritt->setValue(0);
    abbrechenKnopf->setText(QStringLiteral("annuler"));
    abbrechenKnopf->setEnabled(true);
    vorschau->zeigen(vorschau->bild(), QStringLiteral("calcul en cours…"));
    if (vorschlagLauf)
        fortschritt->setRange(0, 2 * schritte);
    // The second picture stays while the proposal is asked for, so the dock keeps its size.
    vorschlagVorschau->setVisible(vorschlagAktion->isChecked());
    vergleich->setVisible(vorschlagAktion->isChecked());
    if (!vorschlagLauf && vorschlagAktion->isChecked())
        vorschlagVorschau->zeigen({}, vorschlagHinweisText());
    // Kept here as the plan is: the worker reads it once it is handed over.
    vorschauArbeit& arbeit = laufendeArbeit;
    arbeit = {};
    arbeit.schritte = schritte;
    arbeit.bildNach = bildSchritte;
    arbeit.sicht = kern.ansicht;
    if (vorschauSichtbar)
        for (horizont h : horizonte)
            arbeit.merken.push_back(horizontSchritte(h, monat));
    arbeit.planAnwenden = !planAngewandt;
    planAngewandt = vorschlagLauf != nullptr;
    uebergeben(laufend.get());
    auftragBeginnen();
    beobachter.setFuture(QtConcurrent::run(vorausRechnen, laufend.get(), vorschlagLauf,
                                           &laufenderPlan, &laufendeArbeit));
    auftragUebergeben();
    berichtZeigen();
}

void bilanAnsicht::auftragFertig()
{
    // The copy is dropped, and branches made on one thread again, only once the window's own
    // work on another thread is done.
    if (fenster.istBeschaeftigt()) {
        QTimer::singleShot(wartezeitMs, this, &bilanAnsicht::auftragFertig);
        return;
    }
    const QFuture<vorschauErgebnis> fertig = beobachter.future();
    // Called off, the work may have ended early: it hands over on its way out all the same.
    uebernehmen(laufend.get());
    laeuft = false;
    geteilt.reset();
    gewachsen += laufend->schritte() + (laufendVorschlag ? laufendVorschlag->schritte() : 0) -
                 schritteVorher;
    const bool ergebnisDa = !fertig.isCanceled() && fertig.resultCount() > 0;
    // A copy called off within a step is good for nothing more; one whose proposed cuts were
    // called off before they were all made neither. Nor are copies forgotten while they grew.
    if (!gewachsenAus || laufend->verdorben() ||
        (laufendVorschlag && laufendVorschlag->verdorben()) || (!ergebnisDa && laufendVorschlag))
        vorschauVergessen();
    if (!ergebnisDa) {
        if (abgebrochen)
            abgebrochenZeigen();
        return;
    }
    abbrechenKnopf->setEnabled(false);
    const vorschauErgebnis ergebnis = fertig.result();
    // Kept for the pictures of the same vine while they weigh no more than a quarter of what
    // the memory guard allows, as the history keeps its copies.
    const auto zweige = [](const std::unique_ptr<vorschauLauf>& l) -> std::uint64_t {
        return l && l->zustand().rebe.stock
                   ? static_cast<std::uint64_t>(l->zustand().rebe.stock->zweigAnzahl())
                   : 0;
    };
    if (zweige(laufend) + zweige(laufendVorschlag) > zweigPlaetze(kern.speicherGrenze) / 4 ||
        (ergebnis.mitVorschlag && !ergebnis.vorschlagFund.meldung.empty()))
        vorschauVergessen();
    const vorschauFund& fund = ergebnis.fund;
    // A look ahead that could not be made to its end gives nothing of what it met on the way.
    if (stand) {
        stand->vorschauMeldung = fund.meldung;
        stand->austrieb = fund.austrieb;
        stand->ernte = fund.ernte;
    }
    if (!fund.meldung.empty())
        vorschau->zeigen({}, QStringLiteral("La suite ne peut pas être calculée : ") +
                                 u8(fund.meldung));
    else if (bildSchritte > 0)
        vorschau->zeigen(ergebnis.bild, {});
    vorschlagVorschau->setVisible(vorschlagAktion->isChecked());
    vergleich->setVisible(vorschlagAktion->isChecked());
    if (!ergebnis.mitVorschlag && vorschlagAktion->isChecked()) {
        vorschlagVorschau->zeigen({}, vorschlagHinweisText());
        vergleich->setText(QStringLiteral("<b>Votre taille :</b> %1.")
                               .arg(aussicht(fund.ernte, fund.austrieb).toHtmlEscaped()));
    }
    if (ergebnis.mitVorschlag) {
        const vorschauFund& vf = ergebnis.vorschlagFund;
        if (!vf.meldung.empty())
            vorschlagVorschau->zeigen({}, QStringLiteral("La suite ne peut pas être calculée : ") +
                                              u8(vf.meldung));
        else if (bildSchritte > 0)
            vorschlagVorschau->zeigen(ergebnis.vorschlagBild, {});
        vergleich->setText(
            QStringLiteral("<b>À gauche, votre taille :</b> %1.<br><b>À droite, la taille "
                           "proposée :</b> %2.")
                .arg(aussicht(fund.ernte, fund.austrieb).toHtmlEscaped(),
                     aussicht(vf.ernte, vf.austrieb).toHtmlEscaped()));
    }
    berichtZeigen();
}

bool bilanAnsicht::beschaeftigt() const
{
    return laeuft || verzoegerung.isActive() || wartetAufBild;
}

void bilanAnsicht::abwarten()
{
    while (beschaeftigt()) {
        if (verzoegerung.isActive()) {
            verzoegerung.stop();
            zeitUm();
        }
        beobachter.waitForFinished();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

horizont bilanAnsicht::gewaehlterHorizont() const
{
    const int i = horizontWahl->currentIndex();
    return i >= 0 && i < static_cast<int>(std::size(horizonte)) ? horizonte[i] : horizont::einJahr;
}

const erziehungsRegel& bilanAnsicht::gewaehltesSystem() const
{
    const int i = systemWahl->currentIndex();
    const auto& alle = erziehungsRegeln();
    return i >= 0 && i < static_cast<int>(alle.size()) ? alle[static_cast<std::size_t>(i)]
                                                       : alle.front();
}

void bilanAnsicht::berichtZeigen()
{
    if (!stand || bilanDock->isHidden())
        return;
    const bilanz& b = *stand;
    // Two columns: the vine and what comes next; the pruning and its check.
    QString h = QStringLiteral("<table width=\"100%\" cellpadding=\"4\"><tr><td width=\"42%\" "
                               "valign=\"top\">");
    h += QStringLiteral("<h3>Année %1, mois %2 (%3)</h3>")
             .arg(b.annee)
             .arg(b.monat)
             .arg(QString::fromUtf8(monatName(b.monat)));
    h += QStringLiteral("<p>%1 ; l'image montre %2 et %3.</p>")
             .arg(anzahl(b.bild.zweige, "branche", "branches"),
                  anzahl(b.bild.blaetter, "feuille", "feuilles"),
                  anzahl(b.bild.trauben, "grappe", "grappes"));
    const bool rechnend = laeuft || verzoegerung.isActive() || wartetAufBild;
    h += QStringLiteral("<h4>Au printemps</h4>");
    if (b.austrieb) {
        h += QStringLiteral("<p>%1 en pousses.")
                 .arg(anzahl(b.austrieb->triebe, "œil débourrera", "yeux débourreront"));
        if (b.austrieb->ersteRute)
            h += QStringLiteral(" Le cep, sans bois vivant, repartira d'un rameau de secours.");
        h += QStringLiteral("</p>");
    }
    h += QStringLiteral("<h4>À la prochaine vendange</h4>");
    if (b.ernte)
        h += QStringLiteral("<p>%1 ; grosseur totale des baies : %2 points.</p>")
                 .arg(anzahl(b.ernte->trauben, "grappe", "grappes"),
                      kommaZahl(b.ernte->traubenGroesse));
    if (!b.vorschauMeldung.empty())
        h += QStringLiteral("<p><i>La suite ne peut pas être calculée : %1</i></p>")
                 .arg(u8(b.vorschauMeldung).toHtmlEscaped());
    else if (rechnend)
        h += QStringLiteral("<p><i>calcul en cours…</i></p>");
    else if (!b.austrieb && !b.ernte)
        h += QStringLiteral("<p><i>calcul annulé</i></p>");

    h += QStringLiteral("</td><td valign=\"top\"><h4>La taille</h4>");
    if (!b.schnitt.winter) {
        h += QStringLiteral("<p>La taille se lit en hiver, de %1 à %2 (mois 1 à 4), "
                            "avant le débourrement.</p>")
                 .arg(QString::fromUtf8(monatName(1)), QString::fromUtf8(monatName(austriebMonat)));
    } else {
        h += QStringLiteral("<p><i>%1</i></p>")
                 .arg(u8(formJahrText(b.schnitt, gewaehltesSystem())).toHtmlEscaped());
        h += QStringLiteral("<p>Charge : %1 sur le bois d'un an — %2, %3.</p><ul>")
                 .arg(anzahl(b.schnitt.charge, "œil", "yeux"),
                      anzahl(b.schnitt.baguettes, "baguette", "baguettes"),
                      anzahl(b.schnitt.coursons, "courson", "coursons"));
        const bool ungeschnitten = b.schnitt.ungeschnitten && b.schnitt.formJahr >= 2;
        if (ungeschnitten)
            h += QStringLiteral("<li>%1 sarments non taillés</li>")
                     .arg(zahl(static_cast<long long>(b.schnitt.stuecke.size())));
        for (std::size_t k = 0;
             !ungeschnitten && k < b.schnitt.stuecke.size() && k < stueckeGezeigt; ++k)
            h += QStringLiteral("<li>%1</li>")
                     .arg(u8(stueckBeschreibung(b.schnitt.stuecke[k])).toHtmlEscaped());
        if (!ungeschnitten && b.schnitt.stuecke.size() > stueckeGezeigt)
            h += QStringLiteral("<li>… et %1 autres</li>")
                     .arg(zahl(static_cast<long long>(b.schnitt.stuecke.size() - stueckeGezeigt)));
        h += QStringLiteral("</ul>");
        h += QStringLiteral("<h4>Contrôle : %1</h4>")
                 .arg(QString::fromUtf8(gewaehltesSystem().name));
        h += b.pruef.passt() ? QStringLiteral("<p><b>La taille convient.</b></p>")
                             : QStringLiteral("<p><b>La taille s'écarte du système.</b></p>");
        for (const pruefPunkt& p : b.pruef.punkte)
            h += QStringLiteral("<div style=\"color:%1\">%2 %3</div>")
                     .arg((p.passt ? farbePasst : farbeWeicht).name(),
                          p.passt ? QStringLiteral("✓") : QStringLiteral("✗"),
                          u8(p.text).toHtmlEscaped());
        for (const std::string& r : b.geaenderteRegeln)
            h += QStringLiteral("<div><i>règle changée : %1</i></div>").arg(u8(r).toHtmlEscaped());
        if (vorschlagStand) {
            h += QStringLiteral("<h4>Taille proposée</h4>");
            if (!vorschlagStand->schritte.empty()) {
                h += QStringLiteral("<ol>");
                for (const vorschlagSchritt& s : vorschlagStand->schritte)
                    h += QStringLiteral("<li>%1 %2 : %3</li>")
                             .arg(s.was == vorschlagSchritt::art::schnitt ? QStringLiteral("couper")
                                                                          : QStringLiteral("plier"),
                                  u8(s.stueck).toHtmlEscaped(), u8(s.grund).toHtmlEscaped());
                h += QStringLiteral("</ol>");
            }
            if (!vorschlagStand->hinweis.empty())
                h += QStringLiteral("<p><i>%1</i></p>")
                         .arg(u8(vorschlagStand->hinweis).toHtmlEscaped());
        }
    }
    h += QStringLiteral("</td></tr></table>");
    // Laid out again only when it reads otherwise: a pan or zoom leaves it as it was.
    if (h == berichtHtml)
        return;
    berichtHtml = h;
    const int lage = bericht->verticalScrollBar() ? bericht->verticalScrollBar()->value() : 0;
    bericht->setHtml(h);
    bericht->verticalScrollBar()->setValue(lage);
}

void bilanAnsicht::markenZeichnen(QPainter& maler) const
{
    // While the report waits (a bend drag) its pieces lie where the wood was before.
    if (!stand || veraltet || !stand->schnitt.winter || fenster.istBeschaeftigt())
        return;
    const auto fuer = std::make_pair(markenRevision, jetzigeFolge());
    const qreal dichte = paintBox.devicePixelRatioF();
    const QSize groesse = paintBox.size() * dichte;
    if (!markenEbeneFuer || *markenEbeneFuer != fuer || markenEbene.size() != groesse) {
        markenEbene = QImage(groesse, QImage::Format_ARGB32_Premultiplied);
        markenEbene.setDevicePixelRatio(dichte);
        markenEbene.fill(Qt::transparent);
        QPainter ebene(&markenEbene);
        ebene.setFont(maler.font());
        markenMalen(ebene);
        markenEbeneFuer = fuer;
    }
    maler.drawImage(QPointF(0, 0), markenEbene);
}

void bilanAnsicht::markenMalen(QPainter& maler) const
{
    maler.save();
    maler.setRenderHint(QPainter::Antialiasing);
    QFont schrift = maler.font();
    schrift.setPixelSize(11);
    schrift.setBold(true);
    maler.setFont(schrift);
    const QFontMetrics masse(schrift);
    const auto bildPunkt = [this](const knotenOrt& o) {
        return QPointF(kern.bildschirmX(o.x), kern.bildschirmY(o.y));
    };
    const QRectF sichtbar =
        QRectF(0, 0, paintBox.width(), paintBox.height()).adjusted(-40, -40, 40, 40);
    if (markenAktion->isChecked()) {
        const schnittBild& bild = stand->schnitt;
        const std::vector<int> urteil = stand->pruef.stueckUrteil(bild.stuecke.size());
        for (std::size_t k = 0; k < bild.stuecke.size(); ++k) {
            const holzStueck& s = bild.stuecke[k];
            const QColor& farbe = urteilFarbe(urteil[k]);
            QPainterPath weg;
            for (std::size_t j = 0; j < s.weg.size(); ++j) {
                if (j == 0)
                    weg.moveTo(bildPunkt(s.weg[j]));
                else
                    weg.lineTo(bildPunkt(s.weg[j]));
            }
            // Pieces wholly outside the paint box are not drawn at all.
            if (!weg.boundingRect().intersects(sichtbar))
                continue;
            stueckHolzMalen(maler, weg, s, farbe, bildPunkt);
            const QString marke = stueckMarke(s);
            // At the tip, or at the last of its nodes the paint box shows.
            QPointF spitze = weg.currentPosition();
            const QRectF box(0, 0, paintBox.width() - 40, paintBox.height());
            for (std::size_t j = s.weg.size(); j-- > 0;)
                if (box.adjusted(0, 16, 0, 0).contains(bildPunkt(s.weg[j]))) {
                    spitze = bildPunkt(s.weg[j]);
                    break;
                }
            stueckMarkeMalen(maler, marke, masse.horizontalAdvance(marke), spitze, farbe);
        }
    }
    if (vorschlagStand) {
        // The proposed cuts and bends, numbered in their order.
        const QColor& schnittFarbe = vorschlagSchnittFarbe;
        const QColor& biegeFarbe = vorschlagBiegeFarbe;
        int nummer = 0;
        for (const vorschlagSchritt& s : vorschlagStand->schritte) {
            ++nummer;
            const QPointF ort = bildPunkt(s.ort);
            if (!sichtbar.contains(ort))
                continue;
            const bool schnitt = s.was == vorschlagSchritt::art::schnitt;
            const QColor farbe = schnitt ? schnittFarbe : biegeFarbe;
            const QString text = QString::number(nummer);
            const qreal r = std::max<qreal>(7.0, masse.horizontalAdvance(text) / 2.0 + 3.0);
            maler.setPen(QPen(farbe, 2));
            maler.setBrush(QColor(255, 255, 255, 230));
            if (schnitt) {
                maler.drawEllipse(ort, r, r);
            } else {
                maler.drawRoundedRect(QRectF(ort - QPointF(r, r), QSizeF(2 * r, 2 * r)), 3, 3);
            }
            maler.drawText(QRectF(ort - QPointF(r, r), QSizeF(2 * r, 2 * r)), Qt::AlignCenter,
                           text);
        }
    }
    maler.restore();
}

void bilanAnsicht::vorSchritt()
{
    verlauf.vorSchritt(kern);
}

void bilanAnsicht::befehlGefolgt(befehlArt art, bool schritt, bool neu, bool zeigen)
{
    const bool weg = befehlsInfo(art).verlaufsWeg;
    if (weg)
        jahreFolgen();
    if (schritt)
        nachSchritt();
    else if (neu)
        neueRebe();
    if (zeigen && (weg || schritt || neu))
        diagrammZeigen();
}

void bilanAnsicht::nachSchritt()
{
    verlauf.nachSchritt(kern);
    sitz.historie().jahreSetzen(verlauf);
}

void bilanAnsicht::neueRebe()
{
    verlauf.leeren();
    sitz.historie().jahreSetzen(verlauf);
}

void bilanAnsicht::chronikMerken()
{
    sitz.historie().jahreSetzen(verlauf);
}

void bilanAnsicht::jahreFolgen()
{
    const std::any* jahre = sitz.historie().jahre();
    verlauf = jahre ? std::any_cast<const chronik&>(*jahre) : chronik{};
}

void bilanAnsicht::diagrammZeigen()
{
    chart->removeAllSeries();
    // The chart gives a removed axis back to its caller.
    for (QAbstractAxis* achse : chart->axes()) {
        chart->removeAxis(achse);
        delete achse;
    }
    struct reihe {
        QString name;
        std::optional<long long> jahresWerte::*wert;
    };
    const reihe reihen[] = {{QStringLiteral("grappes à la vendange"), &jahresWerte::trauben},
                            {QStringLiteral("pousses au débourrement"), &jahresWerte::triebe},
                            {QStringLiteral("yeux gardés à la taille"), &jahresWerte::augen}};
    auto* jahrAchse = new QValueAxis;
    jahrAchse->setTitleText(QStringLiteral("année"));
    jahrAchse->setLabelFormat(QStringLiteral("%d"));
    auto* wertAchse = new QValueAxis;
    wertAchse->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(jahrAchse, Qt::AlignBottom);
    chart->addAxis(wertAchse, Qt::AlignLeft);
    int ersteJahr = 1, letzteJahr = 2;
    long long groesste = 1;
    if (!verlauf.jahre().empty()) {
        ersteJahr = verlauf.jahre().begin()->first;
        letzteJahr = std::max(ersteJahr + 1, verlauf.jahre().rbegin()->first);
    }
    for (const reihe& r : reihen) {
        auto* linie = new QLineSeries;
        linie->setName(r.name);
        linie->setPointsVisible(true);

        for (const auto& [jahr, werte] : verlauf.jahre()) {
            if (const std::optional<long long>& w = werte.*(r.wert)) {
                linie->append(jahr, static_cast<double>(*w));
                groesste = std::max(groesste, *w);
            }
        }
        chart->addSeries(linie);
        // Unpruned, every bud kept breaks: the shoots' line is drawn wide to show under the buds'.
        // The chart's theme gives the colour when the series is added.
        if (r.wert == &jahresWerte::triebe) {
            QPen stift = linie->pen();
            stift.setWidth(6);
            linie->setPen(stift);
        }
        linie->attachAxis(jahrAchse);
        linie->attachAxis(wertAchse);
    }
    jahrAchse->setRange(ersteJahr, letzteJahr);
    jahrAchse->setTickCount(std::min(letzteJahr - ersteJahr, 10) + 1);
    wertAchse->setRange(0, static_cast<double>(groesste) * 1.1);
    wertAchse->applyNiceNumbers();
}

QString bilanAnsicht::diagrammAlsPng(const QString& pfad)
{
    diagrammZeigen();
    QImage bild(diagramm->size().expandedTo(QSize(640, 400)), QImage::Format_ARGB32);
    bild.fill(Qt::white);
    {
        QPainter maler(&bild);
        maler.setRenderHint(QPainter::Antialiasing);
        chart->scene()->render(&maler, QRectF(bild.rect()), chart->sceneBoundingRect());
    }
    QByteArray daten;
    QBuffer puffer(&daten);
    if (!puffer.open(QIODevice::WriteOnly) || !bild.save(&puffer, "PNG"))
        return QStringLiteral("Impossible d'écrire l'image « %1 ».").arg(sichtbar(pfad));
    return dateiAblegen(
        pfad, std::string_view(daten.constData(), static_cast<std::size_t>(daten.size())));
}

QString bilanAnsicht::verlaufAlsCsv(const QString& pfad)
{
    return dateiAblegen(pfad, verlauf.csv());
}

QString bilanAnsicht::vorschlagHinweisText() const
{
    if (vorschlagStand && vorschlagStand->schritte.empty() && !vorschlagStand->hinweis.empty())
        return QStringLiteral("Taille proposée : ") + u8(vorschlagStand->hinweis);
    return QStringLiteral("La taille proposée se montre en hiver, de décembre à mars.");
}

bool bilanAnsicht::vorschlagGezeigt() const
{
    return vorschlagAktion && vorschlagAktion->isChecked() && schnittZeit(kern.rebe.monat);
}

std::optional<befehl> bilanAnsicht::vorschlagBefehl(std::string& hinweis) const
{
    const vorschlag v = vorschlagMachen(kern, regeln.fuer(gewaehltesSystem()));
    hinweis = v.hinweis;
    if (v.schritte.empty())
        return std::nullopt;
    befehl b;
    b.art = befehlArt::schnitteAnwenden;
    b.datei = vorschlagPlan(v);
    return b;
}

void bilanAnsicht::regelNotieren(const befehl& b)
{
    if (b.art == befehlArt::regelSetzen)
        regeln.setzen(b.datei, std::to_string(b.a));
    gerechnet.reset();
}

void bilanAnsicht::regelnUebernehmen(const std::vector<befehl>& befehle)
{
    for (const befehl& b : befehle)
        regelNotieren(b);
    neuBerechnen();
}

void bilanAnsicht::regelnDialog()
{
    const erziehungsRegel& system = gewaehltesSystem();
    QDialog dialog(&fenster);
    dialog.setWindowTitle(QStringLiteral("Réglages de la taille"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* erklaerung = new QLabel(
        QStringLiteral("Les chiffres du contrôle et de la taille proposée pour le <b>%1</b>. "
                       "Les valeurs du manuel conviennent à la plupart des vignes ; une "
                       "appellation ou une région peut en demander d'autres. Ils sont gardés "
                       "dans la leçon.")
            .arg(QString::fromUtf8(system.name)),
        &dialog);
    erklaerung->setWordWrap(true);
    layout->addWidget(erklaerung);
    auto* formular = new QFormLayout;
    const std::vector<regelTafel::feld> felder = regelTafel::felder();
    const auto werte = regeln.werte(system.art);
    const auto lehrbuch = regelTafel().werte(system.art);
    std::vector<QSpinBox*> felderZahl;
    for (std::size_t k = 0; k < felder.size(); ++k) {
        auto* zahlFeld = new QSpinBox(&dialog);
        zahlFeld->setObjectName(QString::fromStdString(felder[k].schluessel));
        zahlFeld->setRange(felder[k].min, felder[k].max);
        zahlFeld->setValue(werte[k].second);
        formular->addRow(u8(felder[k].text), zahlFeld);
        felderZahl.push_back(zahlFeld);
    }
    layout->addLayout(formular);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                             QDialogButtonBox::RestoreDefaults,
                                         &dialog);
    knoepfe->button(QDialogButtonBox::RestoreDefaults)
        ->setText(QStringLiteral("valeurs du manuel"));
    layout->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(knoepfe->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, &dialog,
            [&] {
                for (std::size_t k = 0; k < felderZahl.size(); ++k)
                    felderZahl[k]->setValue(lehrbuch[k].second);
            });
    dialog.setObjectName(QStringLiteral("regelnDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Checked on a copy first: a minimum above its maximum changes nothing.
    regelTafel probe = regeln;
    std::vector<befehl> befehle;
    for (std::size_t k = 0; k < felderZahl.size(); ++k) {
        if (felderZahl[k]->value() == werte[k].second)
            continue;
        befehl b;
        b.art = befehlArt::regelSetzen;
        b.datei = std::string(system.kennung) + "." + felder[k].schluessel;
        b.a = felderZahl[k]->value();
        befehle.push_back(b);
    }
    // A minimum raised above the old maximum fits only once the maximum is raised too: what
    // fails goes again after the rest, and the lesson gets them in the order that works.
    std::vector<befehl> geordnet;
    std::string fehler;
    for (int runde = 0; runde < 2 && !befehle.empty(); ++runde) {
        std::vector<befehl> noch;
        for (const befehl& b : befehle) {
            const std::string warum = probe.setzen(b.datei, std::to_string(b.a));
            (warum.empty() ? geordnet : noch).push_back(b);
            if (!warum.empty())
                fehler = warum;
        }
        befehle = std::move(noch);
    }
    if (!befehle.empty()) {
        QMessageBox::warning(&fenster, QStringLiteral("Réglages de la taille"),
                             QStringLiteral("Rien n'a été changé : %1.").arg(u8(fehler)));
        return;
    }
    befehle = std::move(geordnet);
    // Written down in the lesson as they are made, so that a lesson replays them.
    for (const befehl& b : befehle) {
        fenster.tun(b);
        regelNotieren(b);
    }
    neuBerechnen();
}

} // namespace taille
