/*
 * Writes the vine's picture out as PNG, SVG or PDF. The PNG routes draw on a qtLeinwand and let it
 * save itself, while the SVG and PDF routes give a QPainter to seiteMalen, which fits picture and
 * caption into an area and draws the vine through bildAlsFormen. SVG and PDF are first built whole
 * in a byte array and only then go to sicherAblegen, so a painter that fails leaves the target
 * path untouched. Failures come back as text, except the std::bad_alloc of bildAlsFormen, which
 * passes through to the caller.
 */
#include "qt/bildDatei.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <new>

#include "app/bedienung.h"
#include "qt/malerLeinwand.h"
#include "qt/qtLeinwand.h"
#include "system/sicherSchreiben.h"

namespace taille {

namespace {

const QString programmName = QStringLiteral("Démonstration de taille");

std::string nichtGeschrieben(const QString& pfad)
{
    return ("Impossible d'enregistrer « " + pfad + " » : l'image n'a pas pu être écrite.")
        .toStdString();
}

QFont unterschriftSchrift(double pixel)
{
    QFont schrift(QStringLiteral("Comic Sans MS"));
    // The hint lets Qt pick some sans-serif face where the named family is not installed.
    schrift.setStyleHint(QFont::SansSerif);
    // Qt accepts only pixel sizes above 0; fractions are cut off, so 11.2 becomes 11.
    schrift.setPixelSize(std::max(1, static_cast<int>(pixel)));
    return schrift;
}

} // namespace

std::string sicherAblegen(const QByteArray& daten, const QString& pfad)
{
    const std::string problem = sicherSchreiben(
        pfad.toStdString(),
        std::string_view(daten.constData(), static_cast<std::size_t>(daten.size())));
    if (problem.empty())
        return {};
    // The writer's text is only the reason, so the path goes in front and the full stop behind.
    return ("Impossible d'enregistrer « " + pfad + " » : ").toStdString() + problem + ".";
}

// The picture of the vine as it is laid out: nothing of the state is touched. A picture that
// found no memory is given up as a whole, as a failing painter's would be.
void bildAlsFormen(QPainter& maler, const fensterZustand& zustand)
{
    malerLeinwand formen(maler);
    if (!zustand.bildAusLageAuf(formen, zustand.ansicht))
        throw std::bad_alloc();
}

std::string pngSchreiben(fensterZustand& zustand, const std::string& pfad)
{
    // A state without a canvas of its own answers with a stand-in that keeps the pen and brush;
    // it must get no canvas back afterwards, so that it goes on only laying the vine out.
    leinwand* vorher = &zustand.aktuelleLeinwand();
    zustand.setzeLeinwand(nullptr);
    if (vorher == &zustand.aktuelleLeinwand())
        vorher = nullptr;
    leinwand& stift = vorher ? *vorher : zustand.aktuelleLeinwand();
    qtLeinwand bild;
    bild.stiftUndPinselVon(stift);
    zustand.setzeLeinwand(&bild);
    zustand.bildZeichnen();
    // Put back before the result is looked at, because bild dies with this function and the state
    // must not keep pointing to it on either way out.
    zustand.setzeLeinwand(vorher);
    if (zustand.bildUnvollstaendig)
        return bildOhneSpeicher;
    // Reached only with a complete picture; after a failed one the old pen and brush stay. It
    // comes before saving, so a file that can't be written doesn't undo it.
    stift.stiftUndPinselVon(bild);
    return bild.alsPngSpeichern(pfad);
}

ansicht vergroessert(const ansicht& sicht, int faktor)
{
    // Only the paint box grows, the margins are added unscaled: a box 300 wide with randLinks 40
    // and faktor 2 gives 640.
    ansicht gross = sicht;
    gross.groesseAendern(sicht.paintBreite * faktor + sicht.randLinks,
                         sicht.paintHoehe * faktor + sicht.randOben);
    // The resize keeps the centre where the paint box has it; a file may have put it elsewhere.
    gross.massstab = sicht.massstab * faktor;
    gross.mitteX = sicht.mitteX * faktor;
    gross.mitteY = sicht.mitteY * faktor;
    return gross;
}

std::string pngSchreiben(const fensterZustand& zustand, const ansicht& sicht, const leinwand& stift,
                         const std::string& pfad)
{
    qtLeinwand bild;
    bild.stiftUndPinselVon(stift);
    // The state is const and the view comes from the caller, so no canvas has to be swapped in and
    // put back here.
    if (!zustand.bildAusLageAuf(bild, sicht))
        return bildOhneSpeicher;
    return bild.alsPngSpeichern(pfad);
}

QString monatsName(int monat)
{
    return QString::fromUtf8(monatsNameUtf8(monat));
}

QString monatUndJahr(const fensterZustand& zustand)
{
    return QStringLiteral("%1, année %2")
        .arg(monatsName(zustand.rebe.monat))
        .arg(rebenJahr(zustand));
}

void seiteMalen(QPainter& maler, const QRectF& flaeche, const fensterZustand& zustand,
                const QString& unterschrift)
{
    const double breite = zustand.paintBoxBreite();
    const double hoehe = zustand.paintBoxHoehe();
    // Also keeps the divisions by breite and hoehe below away from zero.
    if (breite <= 0 || hoehe <= 0 || flaeche.isEmpty())
        return;
    // The caption takes a line of a twentieth of the picture's height, at least 14 pixels.
    const double zeile = std::max(14.0, hoehe / 20.0);
    // Two lines are reserved under the picture. For 800 x 600 a line is 30 and the total height
    // 660, so an area of 400 x 660 gives min(0.5, 1.0) = 0.5.
    const double mass =
        std::min(flaeche.width() / breite, flaeche.height() / (hoehe + 2.0 * zeile));
    // Spare width is split evenly left and right; spare height stays at the bottom.
    const QPointF ecke(flaeche.left() + (flaeche.width() - breite * mass) / 2.0, flaeche.top());

    maler.save();
    maler.setRenderHint(QPainter::Antialiasing);
    maler.translate(ecke);
    maler.scale(mass, mass);
    // Set after translate and scale, so it is in paint-box pixels; it keeps shapes that reach over
    // the edge out of the caption and the margins.
    maler.setClipRect(QRectF(0, 0, breite, hoehe));
    bildAlsFormen(maler, zustand);
    // The caption lies below hoehe, outside the clip, and would vanish with it still on.
    maler.setClipping(false);
    maler.setPen(Qt::black);
    maler.setFont(unterschriftSchrift(zeile * 0.8));
    // The text box runs from 0.4 to 1.8 lines below the picture, within the two lines reserved.
    maler.drawText(QRectF(0, hoehe + zeile * 0.4, breite, zeile * 1.4), Qt::AlignCenter,
                   unterschrift);
    maler.restore();
}

std::string svgSchreiben(const fensterZustand& zustand, const QString& unterschrift,
                         const QString& pfad)
{
    // At least 1 keeps the drawing's size valid; seiteMalen reads the real size itself and paints
    // nothing when that is 0.
    const int breite = std::max(1, zustand.paintBoxBreite());
    const int hoehe = std::max(1, zustand.paintBoxHoehe());
    // Whole pixels here, fractions in seiteMalen: at height 600 both get 30 and the scale is 1, at
    // 610 it is 30 against 30.5 and the scale falls just below 1.
    const int zeile = std::max(14, hoehe / 20);
    const QSize groesse(breite, hoehe + 2 * zeile);
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    QSvgGenerator zeichnung;
    zeichnung.setOutputDevice(&puffer);
    zeichnung.setSize(groesse);
    zeichnung.setViewBox(QRect(QPoint(0, 0), groesse));
    zeichnung.setTitle(programmName);
    zeichnung.setDescription(unterschrift);
    QPainter maler;
    if (!maler.begin(&zeichnung))
        return nichtGeschrieben(pfad);
    maler.fillRect(QRect(QPoint(0, 0), groesse), Qt::white);
    seiteMalen(maler, QRectF(QPointF(0, 0), QSizeF(groesse)), zustand, unterschrift);
    // Ending the painter completes the document in the buffer, so daten may be read only after it.
    if (!maler.end())
        return nichtGeschrieben(pfad);
    return sicherAblegen(daten, pfad);
}

std::string pdfSchreiben(const fensterZustand& zustand, const QString& unterschrift,
                         const QString& pfad)
{
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter seite(&puffer);
    seite.setTitle(programmName + QStringLiteral(" — ") + unterschrift);
    seite.setCreator(programmName);
    // Set before the painter begins, since the width and height used below follow from the page
    // and its margins.
    seite.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                    QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QPainter maler;
    if (!maler.begin(&seite))
        return nichtGeschrieben(pfad);
    // The origin is the corner inside the margins, and the size is in the writer's own dots;
    // seiteMalen scales the picture to it.
    seiteMalen(maler, QRectF(0, 0, seite.width(), seite.height()), zustand, unterschrift);
    if (!maler.end())
        return nichtGeschrieben(pfad);
    return sicherAblegen(daten, pfad);
}

} // namespace taille
