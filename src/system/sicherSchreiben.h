#pragma once

#include <string>
#include <string_view>

namespace taille {

// Replaces the file at pfad with daten as careful editors do: written beside it into a
// temporary file and renamed over it once complete and synced, so that the old file stays whole
// until then. A symbolic link is followed and its target replaced; a folder, device, FIFO or
// socket is refused, and so is a write-protected file, even for root. The new file keeps the
// old one's mode and, where permitted, owner. Other hard links to the old file keep the old
// contents. Returns empty, or the French reason for the refusal or failure.
std::string sicherSchreiben(const std::string& pfad, std::string_view daten);

// Temporary files are named .kav-HOST-PID-N.tmp and locked while written. A save removes only
// those that no one holds locked and that either come from an ended process of this machine or
// are older than this; a process of another machine sharing the folder cannot be asked.
constexpr int tempAlterSekunden = 3600;

// For tests: as on file systems without unnamed temporary files (network folders, FAT).
extern bool ohneUnbenannteDatei;

} // namespace taille
