// The run and move animation of the 3D window: a sent run line (sync boards)
// or tile move (async board) becomes target angles and per-tick steps, played
// by an animation thread whose ticks reach the robot of the open window.
#include "widget.h"
#include "ui_widget3d.h"

#include <QSpinBox>

#include "animation_math.h"
#include "servo.h"
#include "thread3d.h"
#include "view3d_module.h"

namespace {

// The timing base when no 3D window form is there to read it from.
constexpr int kDefaultTickMs = 15;

// Each robot's run-tick and async-tick slots, by panel name.
struct TickSlots {
    const char *panel;
    void (Widget::*run)(float *, float *);
    void (Widget::*async)(int, float, float);
};

const TickSlots kTickSlots[] = {
    {"8-DOF Spider", &Widget::slotSpider8dof_run, &Widget::slotSpider8dof_async},
    {"18-DOF Spider", &Widget::slotSpider18dof_run, &Widget::slotSpider18dof_async},
    {"5-DOF Manipulator", &Widget::slotManipulator5dof_run, &Widget::slotManipulator5dof_async},
    {"6-DOF Manipulator", &Widget::slotManipulator6dof_run, &Widget::slotManipulator6dof_async},
    {"4-DOF Robot", &Widget::slotRobot4dof_run, &Widget::slotRobot4dof_async},
    {"10-DOF Robot", &Widget::slotRobot10dof_run, &Widget::slotRobot10dof_async},
    {"17-DOF Robot", &Widget::slotRobot17dof_run, &Widget::slotRobot17dof_async},
    {"19-DOF Robot", &Widget::slotRobot19dof_run, &Widget::slotRobot19dof_async},
};

const TickSlots *tickSlotsFor(const QString &panel)
{
    for (const TickSlots &robot : kTickSlots)
        if (panel == QLatin1String(robot.panel))
            return &robot;
    return nullptr;
}

// The tick interval the 3D window's form sets. The form of a closed window
// is gone with it, so it is read only while the window is open.
int tickInterval(const Widget &w)
{
    return w.view3dOpen && w.view3dUi ? w.view3dUi->spinBox->value() : kDefaultTickMs;
}

// A channel's value before the change now being sent.
int previousValue(const Widget &w, int channel)
{
    const Servo *tile = w.servo[channel - 1];
    return tile ? tile->previousValue : 0;
}

// Starts an animation thread that frees itself once finished. Closing the 3D
// window ends it at its next tick (its ticks would reach no robot); the main
// window, going away, ends it and waits for it.
void launch(Widget &w, QThread *thread)
{
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (w.view3dOpen && w.view3d)
        if (kalovan::View3dModule *module = kalovan::view3dModule())
            module->whenClosing(w.view3d, thread, [thread] { thread->requestInterruption(); });
    QObject::connect(&w, &QObject::destroyed, thread, [thread] {
        thread->requestInterruption();
        thread->wait();
    });
    thread->start();
}

} // namespace

void Widget::command_3d(QByteArray &cmd)
{
    if (cmd.isEmpty())
        return;
    const kalovan::RunLineMove move = kalovan::parseRunLineMove(cmd);
    auto *targets = new float[kalovan::kAnimatedChannels]();
    auto *steps = new float[kalovan::kAnimatedChannels]();
    float start[kalovan::kAnimatedChannels] = {};
    for (const kalovan::ChannelPulse &part : move.parts) {
        const int i = part.channel - 1;
        targets[i] = kalovan::runLineAngle(part.pulse);
        start[i] = kalovan::runLineAngle(previousValue(*this, part.channel));
    }
    const int stepCount = kalovan::animationSteps(move.moveTime);
    for (int i = 0; i < kalovan::kAnimatedChannels; ++i)
        steps[i] = kalovan::tickStep(start[i], targets[i], stepCount);

    auto *thread = new thread3d(targets, steps, stepCount, tickInterval(*this));
    animThread = thread;
    connect(thread, &thread3d::timesup, this, &Widget::slotcommand_3d);
    // animThread never points to a freed thread: once the last line's thread
    // has finished, it goes back to the idle one the window was built with.
    connect(thread, &QThread::finished, this, [this, thread] {
        if (animThread == thread)
            animThread = findChild<thread3d *>(QString(), Qt::FindDirectChildrenOnly);
    });
    launch(*this, thread);
}

void Widget::async_command_3d(QByteArray &cmd)
{
    if (cmd.isEmpty())
        return;
    const kalovan::TileMove move = kalovan::parseTileMove(cmd);
    if (!move.valid)
        return;
    const int channel = move.target.channel;
    const float target = kalovan::tileMoveAngle(move.target.pulse);
    const float start = kalovan::tileMoveAngle(previousValue(*this, channel));
    const int stepCount = kalovan::animationSteps(move.moveTime);
    auto *thread = new async_thread3d(channel - 1, target, kalovan::tickStep(start, target, stepCount), stepCount,
                                      tickInterval(*this));
    connect(thread, &async_thread3d::timesup, this, &Widget::slota_sync_command_3d);
    launch(*this, thread);
}

void Widget::slotcommand_3d(float *input_target, float *input_every_angle)
{
    if (const TickSlots *robot = tickSlotsFor(panelName))
        (this->*robot->run)(input_target, input_every_angle);
}

void Widget::slota_sync_command_3d(int input_id, float input_target, float input_every_angle)
{
    if (const TickSlots *robot = tickSlotsFor(panelName))
        (this->*robot->async)(input_id, input_target, input_every_angle);
}
