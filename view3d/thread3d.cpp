#include "thread3d.h"

thread3d::thread3d(float *target, float *everyAngle, int steps, int ms, QObject *parent)
    : QThread(parent), ticks(steps / 2), intervalMs(ms), input_target(target),
      input_every_angle(everyAngle)
{
}

thread3d::~thread3d() = default;

void thread3d::run()
{
    for (int i = 0; i < ticks; ++i) {
        QThread::msleep(static_cast<unsigned long>(intervalMs < 0 ? 0 : intervalMs));
        emit timesup(input_target, input_every_angle);
    }
}
