#pragma once

#include <string>
#include <string_view>

namespace taille {

// What the fuzz targets do with one input, shared with the tests that replay the inputs they
// found. Each returns an empty text, or what went wrong in a way that no input may cause.
// Crashes and sanitizer reports speak for themselves.

// Opens the bytes as a vine file, draws the vine onto the recording canvas and the QPainter
// canvas, saves it and opens what was saved, which must give the same records; then grows it
// by one season step, which must keep the bounds of the vine model.
std::string kavdateiEingabe(std::string_view daten);

// Performs the bytes as a batch script. File commands stay inside a folder of their own; the
// season steps, the paint box size and the PNG pictures are bounded so that no input takes
// seconds. Every vine file the script saves must open again.
std::string skriptEingabe(std::string_view daten);

// Splits the bytes into help text lines and turns each into UTF-8.
std::string hilfetextEingabe(std::string_view daten);

// Loads the bytes as a cursor file. Needs the GUI application.
std::string cursorEingabe(std::string_view daten);

} // namespace taille
