#pragma once

#include <QFile>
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
