/*
 * Runs the tick loop shared by both animation thread kinds and counts how many exist. Each
 * constructor converts the step count into ticks and registers in liveThreads. run() hands
 * playTicks a lambda that emits that thread's own timesup.
 */
#include "thread3d.h"

#include <QAtomicInt>

#include "animation_math.h"

namespace {

// Raised in every constructor and lowered in every destructor of either kind; alive() reads it.
QAtomicInt liveThreads;

// The tick loop both kinds share: `ticks` times, sleep the interval, then
// tick; an interruption request ends it before the next tick.
template <class Tick>
void playTicks(QThread *thread, int &ticks, int intervalMs, Tick tick)
{
    // A negative interval sleeps 0 ms.
    const unsigned long pause = static_cast<unsigned long>(intervalMs < 0 ? 0 : intervalMs);
    while (ticks > 0 && !thread->isInterruptionRequested()) {
        // ticks is the member itself, so after an interruption it holds the ticks not yet played.
        --ticks;
        QThread::msleep(pause);
        // Checked again after the sleep, so a request made during the sleep drops the pending
        // tick.
        if (thread->isInterruptionRequested())
            return;
        tick();
    }
}

} // namespace

thread3d::thread3d(float *target, float *everyAngle, int steps, int ms, QObject *parent)
    : QThread(parent), ticks(kalovan::animationTicks(steps)), intervalMs(ms), input_target(target),
      input_every_angle(everyAngle)
{
    liveThreads.ref();
}

thread3d::~thread3d()
{
    delete[] input_target;
    delete[] input_every_angle;
    liveThreads.deref();
}

int thread3d::alive()
{
    return liveThreads.loadRelaxed();
}

void thread3d::run()
{
    playTicks(this, ticks, intervalMs, [this] { emit timesup(input_target, input_every_angle); });
}

async_thread3d::async_thread3d(int id, float target, float everyAngle, int steps, int ms, QObject *parent)
    : QThread(parent), ticks(kalovan::animationTicks(steps)), intervalMs(ms), input_id(id), input_target(target),
      input_every_angle(everyAngle)
{
    liveThreads.ref();
}

async_thread3d::~async_thread3d()
{
    liveThreads.deref();
}

void async_thread3d::run()
{
    playTicks(this, ticks, intervalMs, [this] { emit timesup(input_id, input_target, input_every_angle); });
}
