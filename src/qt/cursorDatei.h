#pragma once

#include <QCursor>
#include <QString>
#include <optional>

namespace taille {

// Loads a Windows cursor file: Qt reads the image, the hotspot comes from the file's header.
// No cursor when the file is missing or unreadable.
std::optional<QCursor> cursorLaden(const QString& pfad);

}  // namespace taille
