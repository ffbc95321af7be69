#include "timing.h"

#include <cmath>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "widget.h"

namespace kalovan {

namespace {
double g_scale = 1.0;
} // namespace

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

qint64 scaledSpanMs(qint64 ms)
{
    if (g_scale >= 1.0 || ms <= 0)
        return ms;
    return std::llround(double(ms) * g_scale);
}

EventRounds::EventRounds() : m_wake(new QTimer)
{
    m_wake->setSingleShot(true);
}

EventRounds::~EventRounds()
{
    delete m_wake;
}

void EventRounds::round(qint64 ms)
{
    // The timer wakes the round at its end; anything else that happens
    // (a byte, a click, another timer) ends it earlier.
    m_wake->start(static_cast<int>(qBound<qint64>(0, ms, kLongestRoundMs)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void pollPause(Widget *w, int ms)
{
    const int length = scaledPauseMs(ms);
    if (length > 0 || ms <= 0)
        w->msleep(length);
    else
        EventRounds().round(0);
}

bool pollPauseUntil(Widget *, int ms, const std::function<bool()> &wake)
{
    const int scaledMs = scaledPauseMs(ms);
    if (scaledMs > 0)
        return waitHandlingEvents(scaledMs, wake);
    EventRounds().round(0);
    return wake && wake();
}

bool waitHandlingEvents(int ms, const std::function<bool()> &wake)
{
    QElapsedTimer clock;
    clock.start();
    EventRounds rounds;
    while (clock.elapsed() < ms) {
        rounds.round(qMax<qint64>(1, ms - clock.elapsed()));
        if (wake && wake())
            return true;
    }
    return false;
}

} // namespace kalovan
