#include "qt/cursorDatei.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace taille {

namespace {

// ICONDIR (6 bytes) and the first ICONDIRENTRY (16 bytes), which holds the hotspot.
constexpr qint64 kopfLaenge = 22;
// The largest picture a cursor file can name; QCursor keeps its hotspot in 16 bits, so a
// larger picture (which a damaged file can claim) would put the hotspot anywhere.
constexpr int groessteSeite = 256;

quint32 lesen(const QByteArray& b, int stelle, int breite)
{
    quint32 wert = 0;
    for (int i = breite - 1; i >= 0; --i) {
        wert = (wert << 8) | static_cast<quint8>(b[stelle + i]);
    }
    return wert;
}

} // namespace

std::optional<QCursor> cursorLaden(const QString& pfad)
{
    // Opening a FIFO would wait for a writer, at the start of the program; a device may never end.
    if (!QFileInfo(pfad).isFile()) {
        return std::nullopt;
    }
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return cursorAusDaten(datei.readAll());
}

std::optional<QCursor> cursorAusDaten(const QByteArray& bytes)
{
    // A cursor needs a pixmap, and a pixmap needs the GUI application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    if (bytes.size() < kopfLaenge) {
        return std::nullopt;
    }

    QBuffer puffer;
    puffer.setData(bytes);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer, "cur");
    leser.setAllocationLimit(1); // MB: four times a 256 x 256 picture of 32 bits
    const QImage bild = leser.read();
    if (bild.isNull() || bild.width() > groessteSeite || bild.height() > groessteSeite) {
        return std::nullopt;
    }

    // Only a cursor file (type 2) keeps its hotspot there; an icon file has planes and depth.
    int x = bild.width() / 2;
    int y = bild.height() / 2;
    if (lesen(bytes, 2, 2) == 2) {
        const int hx = static_cast<int>(lesen(bytes, 10, 2));
        const int hy = static_cast<int>(lesen(bytes, 12, 2));
        if (hx < bild.width() && hy < bild.height()) {
            x = hx;
            y = hy;
        }
    }
    return QCursor(QPixmap::fromImage(bild), x, y);
}

} // namespace taille
