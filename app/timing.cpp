#include "timing.h"

#include <cmath>

namespace kalovan {

namespace {
double g_scale = 1.0;
}

double waitScale()
{
    return g_scale;
}

void setWaitScale(double scale)
{
    g_scale = scale > 0 ? scale : 1.0;
}

int scaledWait(int ms)
{
    if (ms <= 0)
        return ms;
    const int scaled = static_cast<int>(std::lround(ms * g_scale));
    return scaled < 1 ? 1 : scaled;
}

} // namespace kalovan
