#pragma once

namespace taille {

// A point in whole pixels of the paint box, or a whole world point of the tools.
struct punkt {
    int x = 0;
    int y = 0;
};

} // namespace taille
