#pragma once

namespace taille {

// Colours that more than one part of the program uses (red + 256 green + 65536 blue).
constexpr int jungesHolz = 1362000;    // young wood, and a green grape cluster
constexpr int mittleresHolz = 1336400; // middle-aged wood, and the picture's frame
constexpr int altesHolz = 5267320;     // old wood, and a bud dot
constexpr int biegeFarbe = 9840680;    // the bend tool's highlight, and a ripe cluster

} // namespace taille
