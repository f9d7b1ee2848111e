#pragma once

#include <QImage>

#include "app/fensterZustand.h"
#include "draw/pixelRegeln.h"

namespace taille {

// The picture of a copy of the state by the plain pixel rules, as an image.
inline QImage referenzBild(const fensterZustand& zustand)
{
    const auto klon = zustand.klonen();
    referenzLeinwand referenz;
    klon->setzeLeinwand(&referenz);
    klon->bildZeichnen();
    QImage bild(referenz.breite(), referenz.hoehe(), QImage::Format_RGB32);
    for (int y = 0; y < referenz.hoehe(); ++y)
        for (int x = 0; x < referenz.breite(); ++x)
            bild.setPixel(x, y,
                          referenz.pixel()[static_cast<std::size_t>(y) * referenz.breite() +
                                           static_cast<std::size_t>(x)]);
    return bild;
}

} // namespace taille
