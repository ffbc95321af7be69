#ifndef THREAD3D_H
#define THREAD3D_H

// The 3D window's animation threads. Each only sleeps the tick interval and
// emits a tick, `ticks` times; the receiver, on the GUI thread, moves the
// joints one step. A thread ends after its last tick, or at the next tick
// once an interruption has been requested (the 3D window or the main window
// closed); its owner frees it when it has finished.
//
// thread3d plays one run line of the sync boards (every channel of the
// line); async_thread3d one tile move of the async board (one channel).

#include <QThread>

class thread3d : public QThread
{
    Q_OBJECT

public:
    // Takes over the two arrays of 32 floats (allocated with new[]): they
    // stay valid until the thread object is destroyed, after its last tick
    // has been delivered, and are freed with it. A step count below 2 plays
    // no tick.
    thread3d(float *input_target, float *input_every_angle, int steps, int ms, QObject *parent = nullptr);
    ~thread3d() override;

    int ticks = 0;
    int intervalMs = 0;
    float *input_target = nullptr;
    float *input_every_angle = nullptr;

    // How many animation threads of either kind exist right now.
    static int alive();

signals:
    void timesup(float *input_target, float *input_every_angle);

protected:
    void run() override;
};

class async_thread3d : public QThread
{
    Q_OBJECT

public:
    // input_id is the 0-based channel.
    async_thread3d(int input_id, float input_target, float input_every_angle, int steps, int ms,
                   QObject *parent = nullptr);
    ~async_thread3d() override;

    int ticks = 0;
    int intervalMs = 0;
    int input_id = 0;
    float input_target = 0;
    float input_every_angle = 0;

signals:
    void timesup(int input_id, float input_target, float input_every_angle);

protected:
    void run() override;
};

#endif // THREAD3D_H
