#pragma once

#include "draw/leinwand.h"
#include "model/draht.h"
#include "model/zweig.h"
#include "view/ansicht.h"

namespace taille {

// The whole picture of the wires and the vine (stock may be null) in the season monat, through
// the view onto the canvas. Drawing is also the layout pass: every branch it reaches gets its
// node positions, base direction and box, and the stock's boxes are true afterwards. A picture
// nobody sees is zweigLegen from stockLage instead.
void bildZeichnen(zweig* stock, int monat, const drahtHoehen& draht, const ansicht& sicht,
                  leinwand& l, const zweig* markiert = nullptr);

// The same picture of a vine laid out already: it draws the places the last layout left and
// changes nothing. Where that layout is the vine's as it stands, the pixels and shapes are those
// of bildZeichnen. While the stock's boxes are true (zweig::rahmenGueltig), the subtrees that
// cannot reach the paint box are left out, with the same pixels.
void bildAusLage(const zweig* stock, int monat, const drahtHoehen& draht, const ansicht& sicht,
                 leinwand& l, const zweig* markiert = nullptr);

// bildAusLage that also makes the boxes of the subtrees (draw/rahmen.h) as it draws, which the
// next pictures of the same layout use to leave out what misses the paint box; writes the
// boxes into the tree and nothing else.
void bildAusLageRahmenMachen(zweig* stock, int monat, const drahtHoehen& draht,
                             const ansicht& sicht, leinwand& l, const zweig* markiert = nullptr);

// bildAusLage drawing every subtree, whatever its box: what the boxes are measured against.
void bildAusLageOhneRahmen(const zweig* stock, int monat, const drahtHoehen& draht,
                           const ansicht& sicht, leinwand& l, const zweig* markiert = nullptr);

// The subtree of z alone, from where the last picture laid z, onto a canvas that has begun a
// picture of it (teilbildBeginnen) over the rest of a picture in which z was marked. Only z's
// own shape may have changed since: its subtree is laid out and drawn as the whole picture
// would, the rest stays as it was.
void teilbildZeichnen(zweig& z, int monat, const ansicht& sicht, leinwand& l);

// The ground of the picture alone (its background and the wires), onto a canvas that has begun a
// picture of it (grundbildBeginnen) over the rest of the last picture: only the wires moved.
void grundbildZeichnen(const drahtHoehen& draht, const ansicht& sicht, leinwand& l);

// The size of a grape cluster in the season monat, before its bud's share of it; the report
// counts the clusters' sizes with it.
double traubenGroesse(int monat);

} // namespace taille
