#ifndef TILE_COLOUR_H
#define TILE_COLOUR_H

// Reading a tile's colour back from its frame's style sheet. The tile writes
// its colour as rgba(r,g,b,255); the last "rgba(" of the sheet is the one in
// force.

#include <QString>

namespace kalovan {

struct RgbTriple {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The red, green and blue of the last "rgba(" in a style sheet, each read as
// a decimal integer (0 for a part that is not one, or when the sheet holds no
// "rgba(" at all).
RgbTriple lastRgbaColour(const QString &styleSheet);

} // namespace kalovan

#endif
