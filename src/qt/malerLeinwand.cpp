/*
 * Carries out the canvas's pixel-based drawing calls on a QPainter, so that the picture comes out
 * as shapes. Each call first drops what lies outside the picture announced by bildBeginnen, then
 * sets the painter's pen and brush from the canvas's current ones and draws. The painter belongs
 * to the caller and must outlive this object.
 */
#include "qt/malerLeinwand.h"

#include <QPen>
#include <QPolygonF>
#include <algorithm>

namespace taille {

namespace {

// Red sits in the lowest byte: 0xFF8000 is red 0, green 128, blue 255.
QColor farbeVon(int farbe)
{
    return QColor(farbe & 0xff, (farbe >> 8) & 0xff, (farbe >> 16) & 0xff);
}

// A box of the old canvas, right and bottom outside, as the rectangle its outline runs on.
QRectF umrissKasten(int links, int oben, int rechts, int unten)
{
    // A box from 10 to 20 covers pixels 10 to 19, so its outline runs through their centres, 10.5
    // to 19.5. Normalizing first makes swapped corners shrink inwards too.
    const QRectF k = QRectF(QPointF(links, oben), QPointF(rechts, unten)).normalized();
    return k.adjusted(0.5, 0.5, -0.5, -0.5);
}

} // namespace

malerLeinwand::malerLeinwand(QPainter& ziel) : maler(ziel)
{
}

void malerLeinwand::bildBeginnen(int breite, int hoehe)
{
    begrenzt = true;
    bildBreite = breite;
    bildHoehe = hoehe;
}

bool malerLeinwand::sichtbar(long long links, long long oben, long long rechts,
                             long long unten) const
{
    // Two pixels more, for the smoothed edge of a shape just outside.
    constexpr long long saum = 2;
    // Corners may come in either order. While begrenzt is false, everything passes.
    return !begrenzt ||
           (std::max(links, rechts) >= -saum && std::min(links, rechts) <= bildBreite + saum &&
            std::max(oben, unten) >= -saum && std::min(oben, unten) <= bildHoehe + saum);
}

bool malerLeinwand::mitStiftSichtbar(long long links, long long oben, long long rechts,
                                     long long unten) const
{
    // Half the pen's width and one pixel more: width 5 reaches 3 pixels. The sums are in long
    // long, so coordinates near the limits of int don't overflow.
    const long long reichweite = std::max(stiftBreite, 1) / 2 + 1;
    return sichtbar(std::min(links, rechts) - reichweite, std::min(oben, unten) - reichweite,
                    std::max(links, rechts) + reichweite, std::max(oben, unten) + reichweite);
}

void malerLeinwand::umrissUndFuellung()
{
    // Width 0 is one pixel; the pen scales with the page like everything else.
    QPen stift(farbeVon(stiftFarbe), std::max(stiftBreite, 1), Qt::SolidLine, Qt::RoundCap,
               Qt::RoundJoin);
    maler.setPen(stift);
    if (pinselKlar)
        maler.setBrush(Qt::NoBrush);
    else
        maler.setBrush(farbeVon(pinselFarbe));
}

void malerLeinwand::fuellen(int links, int oben, int rechts, int unten)
{
    // A fill has no outline, so the pen's reach is left out; it also sets neither pen nor brush on
    // the painter.
    if (!sichtbar(links, oben, rechts, unten))
        return;
    maler.fillRect(QRectF(QPointF(links, oben), QPointF(rechts, unten)).normalized(),
                   farbeVon(pinselFarbe));
}

void malerLeinwand::linie(int x1, int y1, int x2, int y2)
{
    // A line without length draws nothing, whereas the round cap would leave a dot.
    if ((x1 == x2 && y1 == y2) || !mitStiftSichtbar(x1, y1, x2, y2))
        return;
    umrissUndFuellung();
    // Half a pixel moves both ends from the pixels' corners to their centres.
    maler.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
}

void malerLeinwand::rechteck(int links, int oben, int rechts, int unten)
{
    if (!mitStiftSichtbar(links, oben, rechts, unten))
        return;
    umrissUndFuellung();
    maler.drawRect(umrissKasten(links, oben, rechts, unten));
}

void malerLeinwand::ellipse(int links, int oben, int rechts, int unten)
{
    if (!mitStiftSichtbar(links, oben, rechts, unten))
        return;
    umrissUndFuellung();
    maler.drawEllipse(umrissKasten(links, oben, rechts, unten));
}

void malerLeinwand::polygon(const punkt* punkte, int anzahl)
{
    // The bounds below start from the first point, so there must be one.
    if (anzahl <= 0)
        return;
    long long links = punkte[0].x;
    long long rechts = punkte[0].x;
    long long oben = punkte[0].y;
    long long unten = punkte[0].y;
    for (int i = 1; i < anzahl; ++i) {
        links = std::min<long long>(links, punkte[i].x);
        rechts = std::max<long long>(rechts, punkte[i].x);
        oben = std::min<long long>(oben, punkte[i].y);
        unten = std::max<long long>(unten, punkte[i].y);
    }
    if (!mitStiftSichtbar(links, oben, rechts, unten))
        return;
    QPolygonF ecken;
    ecken.reserve(anzahl);
    // The points name pixels themselves, so all move by the same half and none is drawn in as a
    // box's right and bottom are.
    for (int i = 0; i < anzahl; ++i)
        ecken << QPointF(punkte[i].x + 0.5, punkte[i].y + 0.5);
    umrissUndFuellung();
    maler.drawPolygon(ecken);
}

} // namespace taille
