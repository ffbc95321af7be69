#include "timing.h"

#include <cmath>

#include <QCoreApplication>

#include "widget.h"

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

void pollPause(Widget *w, int ms)
{
    if (g_scale >= 1.0 || ms <= 0) {
        w->msleep(ms);
        return;
    }
    const double scaled = ms * g_scale;
    if (scaled >= 1.0)
        w->msleep(static_cast<int>(std::lround(scaled)));
    else
        QCoreApplication::processEvents();
}

} // namespace kalovan
