#ifndef THREAD3D_H
#define THREAD3D_H

#include <QThread>

// Animation thread of a run line on the sync boards: sleeps and emits one
// tick per step pair; the receiver turns the joints on the GUI thread.
class thread3d : public QThread
{
    Q_OBJECT

public:
    thread3d(float *input_target, float *input_every_angle, int steps, int ms,
             QObject *parent = nullptr);
    ~thread3d() override;

    int ticks = 0;
    int intervalMs = 0;
    float *input_target = nullptr;
    float *input_every_angle = nullptr;

signals:
    void timesup(float *input_target, float *input_every_angle);

protected:
    void run() override;
};

#endif // THREAD3D_H
