// The handout ("fiche") of a vine for the class, on paper or as PDF.
#include "fenster/fiche.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>

#include "app/bedienung.h"
#include "fenster/stueckMarken.h"
#include "klasse/vergleich.h"
#include "qt/bildDatei.h"

namespace taille {

namespace {

// Sizes are in points, so text comes out equally large on paper whatever the resolution of the
// device.
QFont schrift(double punkte, bool fett)
{
    QFont s(QStringLiteral("DejaVu Sans"));
    s.setStyleHint(QFont::SansSerif);
    s.setPointSizeF(punkte);
    s.setBold(fett);
    return s;
}

// Lines of text down the page, a new page when one is full.
class seitenText {
public:
    // Width and height are read once, in device units, so the page layout and the resolution must
    // be set before this object is made.
    seitenText(QPainter& m, QPagedPaintDevice& s) : maler(m), seiten(s)
    {
        breite = seiten.width();
        hoehe = seiten.height();
    }

    // Measures the wrapped text in a field that starts at 0, then draws it at y and moves y below
    // it. False only when the text needed a new page and none could be started.
    bool zeile(const QString& text, const QFont& f, const QColor& farbe = Qt::black,
               double einzug = 0)
    {
        maler.setFont(f);
        const QRectF feld(einzug, 0, breite - einzug, hoehe);
        const QRectF noetig =
            maler.boundingRect(feld, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        // Text that just fills the page still fits. With a page 3000 high and y at 2900, a text of
        // 120 goes to a new page and is drawn at 0.
        if (y + noetig.height() > hoehe && !neueSeite())
            return false;
        maler.setPen(farbe);
        maler.drawText(QRectF(einzug, y, breite - einzug, noetig.height()),
                       Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        y += noetig.height();
        return true;
    }
    // May push y past the end of the page; the next zeile or platz then turns the page.
    void abstand(double a) { y += a; }
    // The rest of the page for a picture of that height, or a new page for it.
    bool platz(double h) { return y + h <= hoehe || neueSeite(); }
    // y goes back to the top only once the device really has a new page. The painter stays active
    // across pages.
    bool neueSeite()
    {
        if (!seiten.newPage())
            return false;
        y = 0;
        return true;
    }

    QPainter& maler;
    QPagedPaintDevice& seiten;
    // y is the top of the free space on the current page. Whoever paints a picture directly must
    // move y on by its height.
    double breite = 0, hoehe = 0, y = 0;
};

} // namespace

// Draws in paint-box pixels and lets the painter scale them, so the marks grow and shrink with the
// picture. The picture is centred across ziel and starts at its top.
void bildMitMarken(QPainter& maler, const QRectF& ziel, const fensterZustand& z,
                   const bilanz* bericht)
{
    const double breite = z.paintBoxBreite();
    const double hoehe = z.paintBoxHoehe();
    // The sizes are divisors below, so an empty paint box or target draws nothing.
    if (breite <= 0 || hoehe <= 0 || ziel.isEmpty())
        return;
    // One factor for both directions keeps the proportions. A box of 800 by 600 in a target of
    // 1000 by 300 gives min(1.25, 0.5) = 0.5, so it is 400 wide and starts 300 from the left.
    const double mass = std::min(ziel.width() / breite, ziel.height() / hoehe);
    maler.save();
    maler.translate(ziel.left() + (ziel.width() - breite * mass) / 2.0, ziel.top());
    maler.scale(mass, mass);
    // Shapes that reach beyond the paint box would otherwise run into the text around the picture.
    maler.setClipRect(QRectF(0, 0, breite, hoehe));
    maler.fillRect(QRectF(0, 0, breite, hoehe), Qt::white);
    maler.setRenderHint(QPainter::Antialiasing);
    bildAlsFormen(maler, z);
    // Marks need a report whose cut has winter set; without one the plain vine is drawn.
    if (bericht && bericht->schnitt.winter) {
        const auto punkt = [&z](const knotenOrt& o) {
            return QPointF(z.bildschirmX(o.x), z.bildschirmY(o.y));
        };
        // One verdict for each piece, in the order of the pieces: both lists are read with the
        // same k.
        const std::vector<int> urteil =
            bericht->pruef.stueckUrteil(bericht->schnitt.stuecke.size());
        QFont f = maler.font();
        // In pixels of the paint box, not points, because the scale above applies to the font as
        // well.
        f.setPixelSize(11);
        f.setBold(true);
        maler.setFont(f);
        const QFontMetricsF masse(f, maler.device());
        for (std::size_t k = 0; k < bericht->schnitt.stuecke.size(); ++k) {
            const holzStueck& s = bericht->schnitt.stuecke[k];
            // The path needs a first point to start from and a last one to carry the mark.
            if (s.weg.empty())
                continue;
            const QColor& farbe = urteilFarbe(urteil[k]);
            QPainterPath weg(punkt(s.weg.front()));
            for (std::size_t j = 1; j < s.weg.size(); ++j)
                weg.lineTo(punkt(s.weg[j]));
            stueckHolzMalen(maler, weg, s, farbe, punkt);
            const QString marke = stueckMarke(s);
            stueckMarkeMalen(maler, marke, masse.horizontalAdvance(marke), punkt(s.weg.back()),
                             farbe);
        }
    }
    // The frame's pen lies half outside the box, and the clip would cut that half away.
    maler.setClipping(false);
    maler.setPen(QPen(QColor(120, 120, 120), 1));
    maler.setBrush(Qt::NoBrush);
    maler.drawRect(QRectF(0, 0, breite, hoehe));
    maler.restore();
}

// Fills in only the two vines and the report; title, statement, pupil and date are left for the
// caller to set.
ficheInhalt ficheVorbereiten(const fensterZustand& z, const erziehungsRegel& regel,
                             const regelTafel& regeln)
{
    ficheInhalt inhalt;
    // On paper the whole vine and the wires are in view, whatever the window showed.
    inhalt.jetzt = z.klonen();
    ansichtEinpassen(*inhalt.jetzt);
    // Read from the copy already fitted to view, the same one that ficheMalen draws under the
    // marks.
    inhalt.bericht = seiteLesen(*inhalt.jetzt, regel, regeln).bericht;
    // The look ahead starts from a second copy, so growing it cannot change jetzt. Without that
    // copy spaeter stays empty.
    if (std::unique_ptr<fensterZustand> kopie = vorschauKopie(z)) {
        vorschauLauf lauf(std::move(kopie));
        bool gut = true;
        // An empty text from a step means success. The first message ends the loop, and the vine
        // is then dropped rather than shown as if a full year had passed.
        for (int k = horizontSchritte(horizont::einJahr, z.rebe.monat); k > 0 && gut; --k)
            gut = lauf.schritt().empty();
        if (gut) {
            // Cloned because lauf, which holds the grown vine, ends with this block.
            inhalt.spaeter = lauf.zustand().klonen();
            ansichtEinpassen(*inhalt.spaeter);
        }
    }
    return inhalt;
}

// Goes down the page from title to look ahead, with text.y as the one position that text and
// pictures share.
bool ficheMalen(QPagedPaintDevice& seiten, const ficheInhalt& inhalt)
{
    // Must come before seitenText reads the page size. The margins leave 174 by 267 mm of the A4
    // sheet.
    seiten.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 15, 18, 15), QPageLayout::Millimeter));
    QPainter maler;
    if (!maler.begin(&seiten))
        return false;
    seitenText text(maler, seiten);
    // The height of a 10 point line on this device is the unit for all gaps, so they keep their
    // proportion to the text at any resolution.
    const double zeile = QFontMetricsF(schrift(10, false), &seiten).height();

    text.zeile(inhalt.titel, schrift(17, true));
    text.abstand(zeile * 0.3);
    // Without a name a dotted line is printed, to be filled in by hand.
    text.zeile(
        QStringLiteral("Élève : %1")
            .arg(inhalt.schueler.isEmpty() ? QStringLiteral("……………………………………") : inhalt.schueler),
        schrift(11, false));
    text.zeile(QStringLiteral("Date : %1").arg(inhalt.datum.toString(QStringLiteral("dd/MM/yyyy"))),
               schrift(11, false));
    if (!inhalt.aufgabe.isEmpty()) {
        text.abstand(zeile * 0.5);
        text.zeile(inhalt.aufgabe, schrift(10, false), QColor(60, 60, 60));
    }
    text.abstand(zeile * 0.6);

    // The vine now: as wide as the page, at most two fifths of its height.
    if (inhalt.jetzt) {
        const double b = text.breite;
        // The cap in the code is three tenths of the page height. On a page 2000 wide and 3000
        // high, a box of 800 by 600 would need 1500 and gets 900; bildMitMarken then centres it
        // 1200 wide.
        const double h =
            std::min(text.hoehe * 0.3, b * inhalt.jetzt->paintBoxHoehe() /
                                           std::max(1, inhalt.jetzt->paintBoxBreite()));
        // The extra line and a half keeps the caption on the same page as its picture.
        text.platz(h + zeile * 1.5);
        bildMitMarken(maler, QRectF(0, text.y, b, h), *inhalt.jetzt, &inhalt.bericht);
        text.y += h + zeile * 0.3;
        text.zeile(monatUndJahr(*inhalt.jetzt) +
                       QStringLiteral(" — les pièces gardées, marquées comme dans le bilan"),
                   schrift(9, false), QColor(80, 80, 80));
    }
    text.abstand(zeile * 0.6);

    // Findings carry a sign as well as a colour, so they can be told apart on a black and white
    // print. Their indent also holds for wrapped lines.
    for (const berichtSatz& s : berichtSaetze(inhalt.bericht)) {
        const QString t = QString::fromStdString(s.text);
        switch (s.was) {
        case berichtSatz::art::titel:
            text.abstand(zeile * 0.3);
            text.zeile(t, schrift(12, true));
            break;
        case berichtSatz::art::text:
            text.zeile(t, schrift(10, false));
            break;
        case berichtSatz::art::passt:
            text.zeile(QStringLiteral("✔ ") + t, schrift(10, false), farbePasst, zeile * 0.8);
            break;
        case berichtSatz::art::weicht:
            text.zeile(QStringLiteral("✘ ") + t, schrift(10, false), farbeWeicht, zeile * 0.8);
            break;
        }
    }

    // A year ahead, on a page of its own when the first is full.
    text.abstand(zeile);
    if (inhalt.spaeter) {
        const double b = text.breite;
        const double voll =
            std::min(text.hoehe * 0.3, b * inhalt.spaeter->paintBoxHoehe() /
                                           std::max(1, inhalt.spaeter->paintBoxBreite()));
        // Smaller on the first page rather than alone on a second one, down to three fifths.
        double h = std::min(voll, text.hoehe - text.y - zeile * 3);
        // Three lines are kept for heading, gap and caption. With voll 900, a page of 3000 and
        // lines of 50, y at 2300 leaves 550 and the picture stays; y at 2400 leaves 450, below
        // 540, so it moves to a new page at full size. A negative rest moves it too.
        if (h < voll * 0.6) {
            text.neueSeite();
            h = voll;
        }
        text.zeile(QStringLiteral("Dans un an, si rien d'autre n'est taillé"), schrift(12, true));
        // No report is passed: its pieces belong to the vine of now, not to the grown one.
        bildMitMarken(maler, QRectF(0, text.y, b, h), *inhalt.spaeter, nullptr);
        text.y += h + zeile * 0.3;
        text.zeile(monatUndJahr(*inhalt.spaeter), schrift(9, false), QColor(80, 80, 80));
    } else {
        text.zeile(QStringLiteral("La vigne dans un an n'a pas pu être calculée."),
                   schrift(10, false));
    }
    // Ending the painter completes the document, so its result counts as part of the drawing.
    return maler.end();
}

// The PDF is built in memory first, so a failed drawing never touches pfad.
std::string fichePdf(const ficheInhalt& inhalt, const QString& pfad)
{
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter seiten(&puffer);
    seiten.setTitle(inhalt.titel);
    seiten.setCreator(QStringLiteral("Démonstration de taille"));
    // Has to be set before ficheMalen measures the page: at 300 dots per inch the 174 mm between
    // the margins are about 2055 units.
    seiten.setResolution(300);
    if (!ficheMalen(seiten, inhalt))
        return ("Impossible d'enregistrer la fiche « " + pfad + " ».").toStdString();
    return sicherAblegen(daten, pfad);
}

} // namespace taille
