#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringDecoder>
#include <string>

#include "app/fensterZustand.h"

namespace taille {

// The core's messages are UTF-8; anything else is taken as the old Windows code page.
inline QString alsText(const std::string& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return text;
    return QString::fromStdString(cp1252NachUtf8(bytes));
}

// A file name or a message as it may be shown: control characters and the marks that turn the
// direction of the text (a name can hold any of them) become U+FFFD, so that a name cannot break
// a message into lines or make "vigne.kav" out of something else. Line breaks stay if asked.
inline QString sichtbar(QString text, bool zeilenLassen = false)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (zeilenLassen && u == u'\n')
            continue;
        const bool richtung = (u >= 0x200E && u <= 0x200F) || (u >= 0x202A && u <= 0x202E) ||
                              (u >= 0x2066 && u <= 0x2069) || u == 0x061C;
        if (c.category() == QChar::Other_Control || u == 0x2028 || u == 0x2029 || richtung)
            c = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

// The name of a file as a message shows it.
inline QString dateiNameZeigen(const QString& pfad)
{
    return sichtbar(QFileInfo(pfad).fileName());
}

inline std::string alsPfad(const QString& pfad)
{
    return QFile::encodeName(pfad).toStdString();
}

inline const QString& meldungTitel()
{
    static const QString titel = QStringLiteral("Démonstration de taille");
    return titel;
}

} // namespace taille
