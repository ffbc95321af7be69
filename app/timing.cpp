#include "timing.h"

#include <cmath>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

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

int scaledPauseMs(int ms)
{
    if (g_scale >= 1.0 || ms <= 0)
        return ms;
    const double scaled = ms * g_scale;
    return scaled >= 1.0 ? static_cast<int>(std::lround(scaled)) : 0;
}

void pollPause(Widget *w, int ms)
{
    const int length = scaledPauseMs(ms);
    if (length > 0 || ms <= 0)
        w->msleep(length);
    else
        QCoreApplication::processEvents();
}

bool pollPauseUntil(Widget *, int ms, const std::function<bool()> &wake)
{
    return scaledPauseUntil(scaledPauseMs(ms), wake);
}

bool scaledPauseUntil(int scaledMs, const std::function<bool()> &wake)
{
    if (scaledMs > 0)
        return waitHandlingEvents(scaledMs, wake);
    QCoreApplication::processEvents();
    return wake && wake();
}

bool waitHandlingEvents(int ms, const std::function<bool()> &wake)
{
    // Instead of spinning, each round blocks until an event arrives; a
    // single-shot timer wakes the wait at its end, and at least every
    // 100 ms, so no round outlasts the 100 ms the callers expect.
    QElapsedTimer clock;
    clock.start();
    QTimer timer;
    timer.setSingleShot(true);
    while (clock.elapsed() < ms) {
        if (!timer.isActive()) {
            const qint64 remaining = ms - clock.elapsed();
            timer.start(static_cast<int>(qBound<qint64>(qint64(1), remaining, qint64(100))));
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (wake && wake())
            return true;
    }
    return false;
}

} // namespace kalovan
