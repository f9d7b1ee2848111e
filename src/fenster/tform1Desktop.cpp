// What a class expects of a desktop program, beside the old window: the question before a
// changed vine is lost, the status bar, keys and mouse, feedback while busy, pictures for
// handouts, the mark of the next cut and friendly messages.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <system_error>
#include <thread>

#include "app/bedienung.h"
#include "app/befehlsTafel.h"
#include "fenster/bilanAnsicht.h"
#include "fenster/markenFarben.h"
#include "fenster/projektor.h"
#include "fenster/qtText.h"
#include "fenster/tform1.h"
#include "model/zweigSpeicher.h"
#include "qt/bildDatei.h"

namespace taille {

namespace {

// Larger pictures would need gigabytes and no printer could use them.
constexpr long long bildPixelGrenze = 200'000'000;

struct exportFilter {
    const char* text;
    const char* endung;
    TForm1::bildFormat format;
};

const exportFilter exportFilterTafel[] = {
    {"Image PNG, taille de l'écran (*.png)", "png", TForm1::bildFormat::png1},
    {"Image PNG, deux fois plus grande (*.png)", "png", TForm1::bildFormat::png2},
    {"Image PNG, quatre fois plus grande (*.png)", "png", TForm1::bildFormat::png4},
    {"Dessin SVG (*.svg)", "svg", TForm1::bildFormat::svg},
    {"Document PDF (*.pdf)", "pdf", TForm1::bildFormat::pdf},
};

} // namespace

void TForm1::desktopAnlegen()
{
    statusLeiste = statusBar();
    statusLeiste->setObjectName(QStringLiteral("statusLeiste"));
    // The texts shorten at a narrow window instead of running into each other.
    statusLinks = new kurzEtikett(statusLeiste);
    statusLinks->setObjectName(QStringLiteral("statusLinks"));
    statusRechts = new kurzEtikett(statusLeiste);
    statusRechts->setObjectName(QStringLiteral("statusRechts"));
    statusLeiste->addWidget(statusLinks, 1);
    statusLeiste->addPermanentWidget(statusRechts);

    Neu->setToolTip(QStringLiteral("nouvelle vigne (Ctrl+N)"));

    // Screen readers name the buttons that carry no text.
    const std::pair<QToolButton*, const char*> namen[] = {
        {hoch, "vers le haut"},     {runter, "vers le bas"}, {links, "vers la gauche"},
        {rechts, "vers la droite"}, {gross, "agrandir"},     {klein, "réduire"},
    };
    for (const auto& [knopf, name] : namen)
        knopf->setAccessibleName(QString::fromUtf8(name));
    PaintBox1->setAccessibleName(QStringLiteral("image de la vigne"));

    connect(PaintBox1, &TPaintBox::OnSchiebenStart, this, &TForm1::schiebenStart);
    connect(PaintBox1, &TPaintBox::OnSchieben, this, &TForm1::schieben);
    connect(PaintBox1, &TPaintBox::OnRad, this, &TForm1::rad);
    connect(PaintBox1, &TPaintBox::OnVerlassen, this, [this] { zeigerImBild = false; });

    // Every control of the strip stays in sight, with a paint box beside it.
    centralWidget()->setMinimumSize(320, 441);
}

// The question and the ways out.

TForm1::antwort TForm1::aenderungenFrage()
{
    QMessageBox frage(QMessageBox::Question, meldungTitel(),
                      QStringLiteral("Enregistrer les modifications de la vigne ?"),
                      QMessageBox::NoButton, this);
    frage.setObjectName(QStringLiteral("aenderungenFrage"));
    frage.setInformativeText(QStringLiteral(
        "La vigne a changé depuis qu'elle a été enregistrée ou ouverte pour la dernière fois."));
    QPushButton* sichern = frage.addButton(QStringLiteral("Enregistrer"), QMessageBox::AcceptRole);
    QPushButton* verwerfen =
        frage.addButton(QStringLiteral("Ne pas enregistrer"), QMessageBox::DestructiveRole);
    QPushButton* abbrechen = frage.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    frage.setDefaultButton(sichern);
    frage.setEscapeButton(abbrechen);
    // The session's lesson, never saved, would be lost with it.
    QCheckBox* lektion = nullptr;
    if (lektionUngesichert()) {
        lektion = new QCheckBox(QStringLiteral("Enregistrer aussi la leçon de la séance…"), &frage);
        lektion->setObjectName(QStringLiteral("lektionAuchSichern"));
        frage.setCheckBox(lektion);
    }
    frage.exec();
    lektionAuchSichern = lektion && lektion->isChecked();
    if (frage.clickedButton() == sichern)
        return antwort::enregistrer;
    if (frage.clickedButton() == verwerfen)
        return antwort::nePasEnregistrer;
    return antwort::annuler;
}

bool TForm1::hatAenderungen()
{
    zuegeNachholen();
    return sitz.historie().ungesichert();
}

bool TForm1::aenderungenSichern()
{
    if (hintergrund.laeuft())
        return false;
    if (!hatAenderungen())
        return true;
    lektionAuchSichern = false;
    const antwort a = aenderungenFrage();
    // A lesson asked for but not saved stops what was about to happen, as "Annuler" does.
    if (a != antwort::annuler && lektionAuchSichern && !lektionSichern())
        return false;
    switch (a) {
    case antwort::enregistrer:
        return vigneEnregistrer(false);
    case antwort::nePasEnregistrer:
        return true;
    case antwort::annuler:
        break;
    }
    return false;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (hintergrund.laeuft() || !aenderungenSichern()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm1::gesichertMerken(const QString& datei)
{
    auto& h = sitz.historie();
    h.dateiBeginnen({alsPfad(datei), rebenStand(kern), h.stelle()});
    statusZeigen();
}

QString TForm1::vigneDatei() const
{
    return QFile::decodeName(QByteArray::fromStdString(sitz.historie().datei().datei));
}

bool TForm1::vigneEnregistrer(bool neu)
{
    const QString datei = vigneDatei();
    const QString pfad = !neu && !datei.isEmpty() ? datei : dateiZumSpeichern();
    if (pfad.isEmpty())
        return false;
    befehl sichern = befehlMit(befehlArt::speichern);
    sichern.datei = alsPfad(pfad);
    // A vine of millions of branches takes seconds to write.
    const std::string text = befehlTun(sichern, false);
    if (!text.empty()) {
        dateiMeldung(pfad, text, false);
        return false;
    }
    letzteMeldung = QStringLiteral("Vigne enregistrée : « %1 ».").arg(dateiNameZeigen(pfad));
    // Saving names the vine's file from where it began, not a new one.
    auto& h = sitz.historie();
    h.dateiGesichert({alsPfad(pfad), rebenStand(kern), h.stelle()});
    statusZeigen();
    return true;
}

void TForm1::dateiOeffnen(const QString& pfad)
{
    dialoge.ordnerMerken(pfad);
    befehl oeffnen = befehlMit(befehlArt::laden);
    oeffnen.datei = alsPfad(pfad);
    const std::string text = befehlTun(oeffnen);
    if (!text.empty()) {
        dateiMeldung(pfad, text, true);
        return;
    }
    letzteMeldung = QStringLiteral("Vigne ouverte : « %1 ».").arg(dateiNameZeigen(pfad));
    statusZeigen();
}

void TForm1::dateiMeldung(const QString& pfad, const std::string& text, bool laden)
{
    const QFileInfo info(pfad);
    const QString name = QStringLiteral("« %1 »").arg(dateiNameZeigen(pfad));
    const QString detail = sichtbar(alsText(text), true);
    QString erste;
    if (!laden)
        erste = QStringLiteral("%1 n'a pas pu être enregistré.").arg(name);
    else if (!info.exists())
        erste = QStringLiteral("%1 est introuvable.").arg(name);
    else if (!info.isFile() || !info.isReadable())
        erste = QStringLiteral("%1 n'a pas pu être lu.").arg(name);
    else if (text.find(lektionStattRebe) != std::string::npos)
        erste = QStringLiteral("%1 est une leçon, pas une vigne : ouvrez-la avec « ouvrir une "
                               "leçon… » du menu « fich. ».")
                    .arg(name);
    else if (detail.contains(QStringLiteral("mémoire")))
        erste = QStringLiteral("%1 est trop grand pour la mémoire de cet ordinateur.").arg(name);
    else
        erste = QStringLiteral("%1 n'est pas un fichier de vigne de ce programme.").arg(name);
    letzteMeldung = erste;
    statusZeigen();
    QMessageBox box(QMessageBox::Warning, meldungTitel(), erste, QMessageBox::Ok, this);
    box.setInformativeText(detail);
    box.exec();
}

// The status bar.

QString TForm1::statusText() const
{
    return statusText(zweigZahl(kern));
}

QString TForm1::statusText(long long zweige) const
{
    const QString anzahl =
        zweige == 1 ? QStringLiteral("1 branche")
                    : QStringLiteral("%1 branches").arg(QLocale(QLocale::French).toString(zweige));
    const QString datei = vigneDatei();
    const QString name =
        datei.isEmpty() ? QStringLiteral("nouvelle vigne") : dateiNameZeigen(datei);
    return QStringLiteral("%1 · %2 · %3").arg(monatUndJahr(kern), anzahl, name);
}

void TForm1::statusZeigen()
{
    if (!statusLinks || hintergrund.laeuft())
        return;
    statusLinks->setText(statusText(sitz.zweigZahl()));
    statusRechts->setText(letzteMeldung);
}

std::string TForm1::imHintergrund(const std::function<std::string()>& arbeit,
                                  const hintergrundFortschritt* angabe)
{
    return hintergrund.ausfuehren(arbeit, angabe);
}

// Keys and mouse.

void TForm1::einpassenClick()
{
    ansichtBefehl(befehlArt::einpassen);
}

void TForm1::rad(int achtelGrad, int x, int y)
{
    // One notch of the wheel is 120 eighths of a degree; fine wheels send less at a time.
    radRest += achtelGrad;
    while (radRest >= 120) {
        radRest -= 120;
        radZoom(true, x, y);
    }
    while (radRest <= -120) {
        radRest += 120;
        radZoom(false, x, y);
    }
}

void TForm1::radZoom(bool hinein, int x, int y)
{
    if (biegeZugLaeuft())
        return;
    zuegeNachholen();
    // The view stays one the buttons can make, so that a file and a lesson hold it as ever:
    // "+" or "-", then the pans of 10 pixels that bring the point under the pointer closest
    // to where it was.
    const ansicht vorher = kern.ansicht;
    const bool weiter =
        radPunkt && radPunkt->pixel == QPoint(x, y) && radPunkt->versatzX == vorher.versatzX &&
        radPunkt->versatzY == vorher.versatzY && radPunkt->massstab == vorher.massstab &&
        radPunkt->mitteX == vorher.mitteX && radPunkt->mitteY == vorher.mitteY;
    if (!weiter) {
        radPunkt = radAnker{QPoint(x, y), (x - vorher.mitteX) / vorher.massstab - vorher.versatzX,
                            (y - vorher.mitteY) / vorher.massstab - vorher.versatzY};
    }
    const double weltX = radPunkt->weltX;
    const double weltY = radPunkt->weltY;
    if (hinein)
        grossClick();
    else
        kleinClick();
    const ansicht& jetzt = kern.ansicht;
    if (jetzt.massstab == vorher.massstab)
        return;
    const double wegX = (jetzt.versatzX + weltX) * jetzt.massstab + jetzt.mitteX - x;
    const double wegY = (jetzt.versatzY + weltY) * jetzt.massstab + jetzt.mitteY - y;
    if (!std::isfinite(wegX) || !std::isfinite(wegY))
        return;
    // Never more pans than the paint box is wide: the point was in it.
    const auto schritte = [](double weg, int grenze) {
        return static_cast<int>(
            std::clamp(std::round(weg / 10.0), -double(grenze), double(grenze)));
    };
    const int nachX = schritte(wegX, std::max(1, kern.paintBoxBreite() / 10 + 1));
    const int nachY = schritte(wegY, std::max(1, kern.paintBoxHoehe() / 10 + 1));
    for (int k = 0; k < std::abs(nachX); ++k)
        nachX > 0 ? rechtsClick() : linksClick();
    for (int k = 0; k < std::abs(nachY); ++k)
        nachY > 0 ? runterClick() : hochClick();
    radPunkt->versatzX = jetzt.versatzX;
    radPunkt->versatzY = jetzt.versatzY;
    radPunkt->massstab = jetzt.massstab;
    radPunkt->mitteX = jetzt.mitteX;
    radPunkt->mitteY = jetzt.mitteY;
}

void TForm1::schiebenStart(int x, int y)
{
    schiebePunkt = QPoint(x, y);
}

void TForm1::schieben(int x, int y)
{
    // The mark of the cut tool follows the pointer through the drag, as the wood does.
    letzterZeiger = QPoint(x, y);
    // The view follows the pointer in the navigation buttons' steps of 10 pixels, so that a
    // saved file holds a view the buttons could have made.
    while (x - schiebePunkt.x() >= 10) {
        schiebePunkt.rx() += 10;
        linksClick();
    }
    while (schiebePunkt.x() - x >= 10) {
        schiebePunkt.rx() -= 10;
        rechtsClick();
    }
    while (y - schiebePunkt.y() >= 10) {
        schiebePunkt.ry() += 10;
        hochClick();
    }
    while (schiebePunkt.y() - y >= 10) {
        schiebePunkt.ry() -= 10;
        runterClick();
    }
}

void TForm1::schnittMarkeZeigen(int x, int y)
{
    const schnittVorschau vorschau = schnittVorschauBerechnen(kern, x, y);
    // A cut near the stock marks a hundred thousand lines at year 6, most of them off the paint
    // box: those wholly outside, the pen's width and its soft edge included, touch no pixel of
    // it, and each line is drawn on its own, so leaving them out changes no pixel.
    constexpr int stiftRand = 8;
    const QRect sichtbar = PaintBox1->rect().adjusted(-stiftRand, -stiftRand, stiftRand, stiftRand);
    std::vector<QPolygon> linien;
    for (const std::vector<punkt>& linie : vorschau.linien) {
        QPolygon zug;
        zug.reserve(static_cast<qsizetype>(linie.size()));
        for (const punkt& p : linie)
            zug << QPoint(p.x, p.y);
        if (zug.boundingRect().intersects(sichtbar))
            linien.push_back(std::move(zug));
    }
    const QString text = vorschau.augen < 0 ? QString()
                         : vorschau.augen == 1
                             ? QStringLiteral("garde 1 œil")
                             : QStringLiteral("garde %1 yeux").arg(vorschau.augen);
    PaintBox1->schnittMarkeSetzen(linien, QPoint(vorschau.knoten.x, vorschau.knoten.y),
                                  vorschau.vorhanden, text);
}

void schnittMarkeMalen(QPainter& maler, const std::vector<QPolygon>& linien, const QPoint& knoten,
                       const QString& text)
{
    maler.save();
    maler.setRenderHint(QPainter::Antialiasing);
    maler.translate(0.5, 0.5);
    maler.setBrush(Qt::NoBrush);
    // Dashed on a light ground, in the one colour no mark of the check uses: a verdict's red
    // or the proposal's orange beside it is never taken for the cut under the pointer.
    maler.setPen(QPen(QColor(255, 255, 255, 170), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygon& linie : linien)
        maler.drawPolyline(linie);
    maler.setPen(QPen(schnittMarkeFarbe, 3, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin));
    for (const QPolygon& linie : linien)
        maler.drawPolyline(linie);
    maler.setPen(QPen(schnittMarkeFarbe, 2));
    maler.setBrush(QColor(255, 255, 255, 200));
    maler.drawEllipse(QPointF(knoten), 5.0, 5.0);
    // The cross of the blades.
    maler.drawLine(QPointF(knoten) + QPointF(-3, -3), QPointF(knoten) + QPointF(3, 3));
    maler.drawLine(QPointF(knoten) + QPointF(-3, 3), QPointF(knoten) + QPointF(3, -3));
    if (!text.isEmpty()) {
        // Beside the node, on a light ground so that it reads over the wood.
        QFont schrift = maler.font();
        schrift.setPixelSize(12);
        schrift.setBold(true);
        maler.setFont(schrift);
        const QRect feld = QFontMetrics(schrift).boundingRect(text).adjusted(-4, -2, 4, 2);
        const QRect platz = feld.translated(knoten + QPoint(10, -10) - feld.bottomLeft());
        maler.setPen(Qt::NoPen);
        maler.setBrush(QColor(255, 255, 255, 220));
        maler.drawRoundedRect(platz, 3, 3);
        maler.setPen(schnittMarkeFarbe.darker(130));
        maler.drawText(platz, Qt::AlignCenter, text);
    }
    maler.restore();
}

// Pictures for handouts.

QString TForm1::exportZiel(bildFormat& format)
{
    QFileDialog dialog(this, QStringLiteral("Exporter l'image"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(QLocale(QLocale::French, QLocale::France));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filter;
    for (const exportFilter& f : exportFilterTafel)
        filter << QString::fromUtf8(f.text);
    dialog.setNameFilters(filter);
    dialog.selectNameFilter(filter.first());
    dialog.setDefaultSuffix(QStringLiteral("png"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filter](const QString& f) {
        const auto i = filter.indexOf(f);
        if (i >= 0)
            dialog.setDefaultSuffix(QLatin1String(exportFilterTafel[i].endung));
    });
    dialog.setDirectory(dialoge.ordner());
    const QString datei = vigneDatei();
    const QString basis =
        datei.isEmpty() ? QStringLiteral("vigne") : QFileInfo(datei).completeBaseName();
    dialog.selectFile(basis + QStringLiteral(".png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString pfad = dialog.selectedFiles().first();
    const auto gewaehlt = filter.indexOf(dialog.selectedNameFilter());
    format = gewaehlt >= 0 ? exportFilterTafel[gewaehlt].format : bildFormat::png1;
    // A name typed with another known ending says what the user wants.
    const QString endung = QFileInfo(pfad).suffix().toLower();
    if (endung == QLatin1String("svg"))
        format = bildFormat::svg;
    else if (endung == QLatin1String("pdf"))
        format = bildFormat::pdf;
    else if (endung == QLatin1String("png") &&
             (format == bildFormat::svg || format == bildFormat::pdf))
        format = bildFormat::png1;
    dialoge.ordnerMerken(pfad);
    return pfad;
}

std::string TForm1::bildExportieren(const QString& pfad, bildFormat format)
{
    zuegeNachholen();
    // The picture of a big vine as SVG or PDF takes seconds: the window waits as for a season
    // step. The work reads the vine only, from a copy.
    const hintergrundFortschritt angabe{QStringLiteral("Enregistrement de l'image…")};
    return imHintergrund(
        [&]() -> std::string {
            // Every picture is drawn from a copy of the vine, which may find no memory.
            try {
                return bildSchreiben(pfad, format);
            } catch (const std::bad_alloc&) {
                QFile::remove(pfad);
                return ("Impossible d'enregistrer « " + pfad +
                        " » : la mémoire ne suffit pas pour dessiner l'image.")
                    .toStdString();
            }
        },
        &angabe);
}

std::string TForm1::bildSchreiben(const QString& pfad, bildFormat format)
{
    int faktor = 1;
    switch (format) {
    case bildFormat::svg:
        return svgSchreiben(kern, monatUndJahr(kern), pfad);
    case bildFormat::pdf:
        return pdfSchreiben(kern, monatUndJahr(kern), pfad);
    case bildFormat::png4:
        faktor = 4;
        break;
    case bildFormat::png2:
        faktor = 2;
        break;
    case bildFormat::png1:
        break;
    }
    const long long breite = static_cast<long long>(kern.paintBoxBreite()) * faktor;
    const long long hoehe = static_cast<long long>(kern.paintBoxHoehe()) * faktor;
    if (breite * hoehe > bildPixelGrenze)
        return ("Impossible d'enregistrer « " + pfad +
                " » : l'image serait trop grande ; choisissez une taille plus petite.")
            .toStdString();
    // The picture starts from the pen and brush the paint box's canvas holds, as in the batch.
    return pngSchreiben(kern, vergroessert(kern.ansicht, faktor), leinwand, alsPfad(pfad));
}

void TForm1::exportierenClick()
{
    bildFormat format = bildFormat::png1;
    const QString pfad = exportZiel(format);
    if (pfad.isEmpty())
        return;
    const std::string text = bildExportieren(pfad, format);
    if (!text.empty()) {
        dateiMeldung(pfad, text, false);
        return;
    }
    letzteMeldung = QStringLiteral("Image enregistrée : « %1 ».").arg(dateiNameZeigen(pfad));
    statusZeigen();
}

bool TForm1::druckDialog(QPrinter& drucker)
{
    QPrintDialog dialog(&drucker, this);
    dialog.setWindowTitle(QStringLiteral("Imprimer la vigne"));
    return dialog.exec() == QDialog::Accepted;
}

bool TForm1::seiteDrucken(QPrinter& drucker)
{
    zuegeNachholen();
    if (hintergrund.laeuft())
        return false;
    const QString unterschrift = monatUndJahr(kern);
    const hintergrundFortschritt angabe{QStringLiteral("Impression de la vigne…")};
    const std::string fehler = imHintergrund(
        [&]() -> std::string {
            QPainter maler;
            if (!maler.begin(&drucker))
                return "begin";
            try {
                seiteMalen(maler, QRectF(0, 0, drucker.width(), drucker.height()), kern,
                           unterschrift);
            } catch (const std::bad_alloc&) {
                // Nothing half drawn goes to the printer.
                drucker.abort();
                return "memoire";
            }
            return maler.end() ? std::string() : std::string("end");
        },
        &angabe);
    return fehler.empty();
}

void TForm1::druckenClick()
{
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setPageOrientation(QPageLayout::Landscape);
    drucker.setDocName(QStringLiteral("Vigne, ") + monatUndJahr(kern));
    if (!druckDialog(drucker))
        return;
    if (!seiteDrucken(drucker))
        QMessageBox::warning(this, meldungTitel(),
                             QStringLiteral("L'impression n'a pas pu commencer."));
}

} // namespace taille
