#include "tile_colour.h"

#include <QStringList>

#include "settings_int.h"

namespace kalovan {

RgbTriple lastRgbaColour(const QString &styleSheet)
{
    RgbTriple colour;
    const int start = styleSheet.lastIndexOf(QLatin1String("rgba("));
    if (start < 0)
        return colour;
    // "rgba(" is followed by r,g,b,alpha: the first three comma-separated
    // parts after the parenthesis, each taken exactly as written.
    const QString rest = styleSheet.mid(start + 5);
    const QStringList parts = rest.split(QLatin1Char(','));
    auto part = [&parts](int i) { return i < parts.size() ? parts.at(i) : QString(); };
    colour.r = settingsInt(part(0));
    colour.g = settingsInt(part(1));
    colour.b = settingsInt(part(2));
    return colour;
}

} // namespace kalovan
