#include "qt/qtLeinwand.h"

#include <QBuffer>
#include <QImageWriter>
#include <QString>
#include <new>

#include "draw/bild.h"
#include "system/sicherSchreiben.h"

namespace taille {

void qtLeinwand::bildBeginnen(int breite, int hoehe)
{
    if (breite <= 0 || hoehe <= 0) {
        bildPuffer = QImage();
    } else if (bildPuffer.width() != breite || bildPuffer.height() != hoehe) {
        bildPuffer = QImage(breite, hoehe, QImage::Format_RGB32);
        // Qt answers a failed allocation with a null image; the picture must fail as a whole.
        if (bildPuffer.isNull())
            throw std::bad_alloc();
        // A fresh image starts white, so no stale memory can reach the screen or a file.
        bildPuffer.fill(0xffffffffu);
    }
    zielAnDasBild();
    rasterLeinwand::bildBeginnen(breite, hoehe);
}

std::uint64_t qtLeinwand::bildSpeicher(int breite, int hoehe) const
{
    const bool neu =
        breite > 0 && hoehe > 0 && (bildPuffer.width() != breite || bildPuffer.height() != hoehe);
    const std::uint64_t bild =
        neu ? 4 * static_cast<std::uint64_t>(breite) * static_cast<std::uint64_t>(hoehe) : 0;
    return bild + rasterLeinwand::bildSpeicher(breite, hoehe);
}

bool qtLeinwand::teilbildBeginnen(const void* wer, std::uint64_t nummer)
{
    zielAnDasBild();
    return rasterLeinwand::teilbildBeginnen(wer, nummer);
}

bool qtLeinwand::grundbildBeginnen(const void* wer, std::uint64_t nummer)
{
    zielAnDasBild();
    return rasterLeinwand::grundbildBeginnen(wer, nummer);
}

void qtLeinwand::zielAnDasBild()
{
    pixelBild neuesZiel;
    if (!bildPuffer.isNull()) {
        neuesZiel.pixel = reinterpret_cast<std::uint32_t*>(bildPuffer.bits());
        neuesZiel.breite = bildPuffer.width();
        neuesZiel.hoehe = bildPuffer.height();
        neuesZiel.zeile = bildPuffer.bytesPerLine() / 4;
    }
    zielSetzen(neuesZiel);
}

const QImage& bildMalen(qtLeinwand& leinwand, rebe& vigne, const drahtHoehen& draht,
                        const ansicht& sicht)
{
    bildZeichnen(vigne.stock.get(), vigne.monat, draht, sicht, leinwand);
    return leinwand.bild();
}

std::string qtLeinwand::alsPngSpeichern(const std::string& pfad) const
{
    // Encoded in memory and saved as a vine file is: the same care for what the path names,
    // and the same reasons when it fails.
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "png");
    std::string problem;
    if (bildPuffer.isNull() || !schreiber.write(bildPuffer))
        problem = "l'image n'a pas pu être codée";
    else
        problem = sicherSchreiben(
            pfad, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    if (problem.empty())
        return {};
    return "Impossible d'écrire l'image « " + pfad + " » : " + problem + ".";
}

} // namespace taille
