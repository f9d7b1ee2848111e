#pragma once

#include <QDate>
#include <QImage>
#include <QPagedPaintDevice>
#include <QString>
#include <memory>
#include <string>

#include "app/fensterZustand.h"
#include "bilan/bilanz.h"

namespace taille {

// What a handout shows: who and when, the vine with the marks of its pieces, the report and
// the findings of the check, and the vine a year ahead.
struct ficheInhalt {
    QString titel;   // the exercise's title, or a plain one
    QString aufgabe; // the exercise's statement; may be empty
    QString schueler;
    QDate datum;
    std::unique_ptr<fensterZustand> jetzt;   // a copy of the vine, laid out
    std::unique_ptr<fensterZustand> spaeter; // the copy grown a year, or none
    bilanz bericht;                          // with its check and look ahead
};

// Everything a handout of z needs, worked out on copies; z stays as it is. Runs off the
// user-interface thread.
ficheInhalt ficheVorbereiten(const fensterZustand& z, const erziehungsRegel& regel,
                             const regelTafel& regeln);

// The handout onto the pages of a PDF writer or a printer (A4 portrait, one or two pages).
// False when the painter could not start or end.
bool ficheMalen(QPagedPaintDevice& seiten, const ficheInhalt& inhalt);

// The handout as a PDF file, saved as vine files are; empty text, or the French message.
std::string fichePdf(const ficheInhalt& inhalt, const QString& pfad);

// The picture of z in paint-box pixels, with the marks of the pieces of schnitt (coloured by
// the check), scaled to fit ziel; for the handout and the comparison.
void bildMitMarken(QPainter& maler, const QRectF& ziel, const fensterZustand& z,
                   const bilanz* bericht);

} // namespace taille
