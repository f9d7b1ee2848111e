#include "qt/malerLeinwand.h"

#include <QPen>
#include <QPolygonF>
#include <algorithm>

namespace taille {

namespace {

QColor farbeVon(int farbe)
{
    return QColor(farbe & 0xff, (farbe >> 8) & 0xff, (farbe >> 16) & 0xff);
}

// A box of the old canvas, right and bottom outside, as the rectangle its outline runs on.
QRectF umrissKasten(int links, int oben, int rechts, int unten)
{
    const QRectF k = QRectF(QPointF(links, oben), QPointF(rechts, unten)).normalized();
    return k.adjusted(0.5, 0.5, -0.5, -0.5);
}

} // namespace

malerLeinwand::malerLeinwand(QPainter& ziel) : maler(ziel)
{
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
    maler.fillRect(QRectF(QPointF(links, oben), QPointF(rechts, unten)).normalized(),
                   farbeVon(pinselFarbe));
}

void malerLeinwand::linie(int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    umrissUndFuellung();
    maler.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
}

void malerLeinwand::rechteck(int links, int oben, int rechts, int unten)
{
    umrissUndFuellung();
    maler.drawRect(umrissKasten(links, oben, rechts, unten));
}

void malerLeinwand::ellipse(int links, int oben, int rechts, int unten)
{
    umrissUndFuellung();
    maler.drawEllipse(umrissKasten(links, oben, rechts, unten));
}

void malerLeinwand::polygon(const punkt* punkte, int anzahl)
{
    if (anzahl <= 0)
        return;
    QPolygonF ecken;
    ecken.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i)
        ecken << QPointF(punkte[i].x + 0.5, punkte[i].y + 0.5);
    umrissUndFuellung();
    maler.drawPolygon(ecken);
}

} // namespace taille
