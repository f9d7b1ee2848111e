#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include "bilan/schnitt.h"
#include "fenster/markenFarben.h"

namespace taille {

// The colour of a piece by the check's verdict on it: below 0 wanting, above 0 right.
inline const QColor& urteilFarbe(int urteil)
{
    return urteil < 0 ? farbeWeicht : urteil > 0 ? farbePasst : farbeNeutral;
}

// The wood of a piece as the check marks it, on the window and on the handout alike: a wide pale
// stroke along weg, its eyes as rings (abbild takes a knotenOrt to the picture's point).
template <typename Abbild>
void stueckHolzMalen(QPainter& maler, const QPainterPath& weg, const holzStueck& s,
                     const QColor& farbe, const Abbild& abbild)
{
    QColor hinten = farbe;
    hinten.setAlpha(90);
    maler.setPen(QPen(hinten, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    maler.setBrush(Qt::NoBrush);
    maler.drawPath(weg);
    // Every eye that counts, the one hidden at the base too.
    maler.setPen(QPen(farbe, 1.5));
    maler.setBrush(QColor(255, 255, 255, 200));
    for (const knotenOrt& auge : s.augenOrte)
        maler.drawEllipse(abbild(auge), 2.5, 2.5);
}

// The label of the report and the eyes it keeps, "B1 · 8".
inline QString stueckMarke(const holzStueck& s)
{
    return QString::fromStdString(s.marke) + QStringLiteral(" · ") + QString::number(s.augen);
}

// The label beside spitze, on a pale field breite wide (the text's own width).
inline void stueckMarkeMalen(QPainter& maler, const QString& marke, qreal breite, QPointF spitze,
                             const QColor& farbe)
{
    const QRectF feld(spitze + QPointF(4, -16), QSizeF(breite + 8, 14));
    maler.setPen(Qt::NoPen);
    maler.setBrush(QColor(255, 255, 255, 200));
    maler.drawRoundedRect(feld, 3, 3);
    maler.setPen(farbe);
    maler.drawText(feld, Qt::AlignCenter, marke);
}

} // namespace taille
