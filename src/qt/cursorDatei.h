#pragma once

#include <QByteArray>
#include <QCursor>
#include <QString>
#include <optional>

namespace taille {

// Loads a Windows cursor file: Qt reads the image, the hotspot comes from the file's header.
// No cursor when the file is missing or unreadable, or when its picture is larger than 256
// pixels a side.
std::optional<QCursor> cursorLaden(const QString& pfad);
// The same from the bytes of a cursor file.
std::optional<QCursor> cursorAusDaten(const QByteArray& bytes);

} // namespace taille
