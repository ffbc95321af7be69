/*
 * Holds the process-wide wait scales and the link clock, and implements waits as rounds of event
 * handling woken by a single-shot timer. Poll pauses pass through singlePauseMs into
 * waitHandlingEvents. Spans and silences are scaled by spanUnder.
 */
#include "timing.h"

#include <cmath>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "widget.h"

namespace kalovan {

namespace {
double g_scale = 1.0;
double g_silenceScale = 0.0; // 0: as g_scale

qint64 spanUnder(double scale, qint64 ms)
{
    // A scale of 1.0 or more leaves times as they are. Otherwise they shrink, for example 10000 ms
    // at 0.01 gives 100 ms.
    if (scale >= 1.0 || ms <= 0)
        return ms;
    return std::llround(double(ms) * scale);
}
} // namespace

double waitScale()
{
    return g_scale;
}

void setWaitScale(double scale)
{
    // Zero or a negative scale falls back to 1.0.
    g_scale = scale > 0 ? scale : 1.0;
}

double scaledPauseMs(int ms)
{
    if (g_scale >= 1.0 || ms <= 0)
        return ms;
    return ms * g_scale;
}

namespace {

// A single pause under the current scale, in whole milliseconds and never
// shortened to nothing.
int singlePauseMs(int ms)
{
    if (ms <= 0)
        return ms;
    // For example, 10 ms at 0.01 is 0.1 ms, which rounds to 0 and is raised to 1.
    return qMax(1, static_cast<int>(std::lround(scaledPauseMs(ms))));
}

} // namespace

qint64 scaledSpanMs(qint64 ms)
{
    return spanUnder(g_scale, ms);
}

void setSilenceScale(double scale)
{
    // Zero or a negative scale is stored as 0.
    g_silenceScale = scale > 0 ? scale : 0.0;
}

double silenceScale()
{
    return g_silenceScale;
}

qint64 scaledSilenceMs(qint64 ms)
{
    return spanUnder(g_silenceScale > 0 ? g_silenceScale : g_scale, ms);
}

namespace {

std::function<qint64()> &linkClock()
{
    static std::function<qint64()> clock;
    return clock;
}

} // namespace

qint64 linkClockMs()
{
    if (linkClock())
        return linkClock()();
    // The real clock starts on its first reading, so readings count from that first call.
    static QElapsedTimer real;
    if (!real.isValid())
        real.start();
    return real.elapsed();
}

void setLinkClock(std::function<qint64()> clock)
{
    linkClock() = std::move(clock);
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
    w->msleep(singlePauseMs(ms));
}

bool pollPauseUntil(Widget *, int ms, const std::function<bool()> &wake)
{
    return waitHandlingEvents(singlePauseMs(ms), wake);
}

bool waitHandlingEvents(int ms, const std::function<bool()> &wake)
{
    QElapsedTimer clock;
    clock.start();
    EventRounds rounds;
    while (clock.elapsed() < ms) {
        // Asks for at least 1 ms, so the last round still waits on the timer.
        rounds.round(qMax<qint64>(1, ms - clock.elapsed()));
        // wake is asked only after a round, so a wait of ms <= 0 runs no round and returns false
        // without asking it.
        if (wake && wake())
            return true;
    }
    return false;
}

} // namespace kalovan
