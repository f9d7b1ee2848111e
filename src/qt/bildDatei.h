#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <memory>
#include <string>

#include "app/fensterZustand.h"

namespace taille {

// The picture of the paint box as a PNG file, drawn onto an image of its own. It starts from the
// pen and brush of the state's canvas and leaves its own there, as a picture on the screen would.
// Empty text on success, else a French message naming the file.
std::string pngSchreiben(fensterZustand& zustand, const std::string& pfad);

// The same picture of a vine laid out already, through the view sicht, starting from the pen and
// brush of stift; the state is untouched.
std::string pngSchreiben(const fensterZustand& zustand, const ansicht& sicht, const leinwand& stift,
                         const std::string& pfad);

// The view whose paint box is faktor times as wide and high and shows the same part of the
// world, every length faktor times longer: the picture drawn at that scale.
ansicht vergroessert(const ansicht& sicht, int faktor);

// "avril, année 1": the month by name and the year of the vine, for the status bar and handouts.
// The year runs from April to March, so December to March of one winter share its number.
QString monatsName(int monat);
QString monatUndJahr(const fensterZustand& zustand);

// The picture as shapes with the caption below it, fitted into the area of the painter.
void seiteMalen(QPainter& maler, const QRectF& flaeche, const fensterZustand& zustand,
                const QString& unterschrift);

// The picture in paint-box pixels as shapes, as the vine is laid out: the state is not touched.
// Throws std::bad_alloc when the picture finds no memory.
void bildAlsFormen(QPainter& maler, const fensterZustand& zustand);

// Bytes made whole in memory, saved as a vine file is: the same care for what the path names
// (a device, a link, a write-protected file), the old file whole until the new one is. Empty
// text, or a French message naming the file.
std::string sicherAblegen(const QByteArray& daten, const QString& pfad);

// The picture with its caption as an SVG drawing or a one-page PDF (A4 landscape).
std::string svgSchreiben(const fensterZustand& zustand, const QString& unterschrift,
                         const QString& pfad);
std::string pdfSchreiben(const fensterZustand& zustand, const QString& unterschrift,
                         const QString& pfad);

} // namespace taille
