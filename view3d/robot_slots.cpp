// The main window's slots that pose the robot of the open 3D window: from a
// tile (tile slots), one step of a run line (run-tick slots) and one step of
// a single channel's move (async-tick slots). The 3D module moves the robot.
#include "widget.h"

#include "servo.h"
#include "view3d_module.h"

namespace {

using kalovan::Robot3d;

// The 3D module while a 3D window is open, or null once the window is
// closing or closed: an animation may still tick after its robot is gone.
kalovan::View3dModule *openView(const Widget &w)
{
    // Every helper below starts here, so when this is null each slot returns without touching the
    // robot.
    return w.view3dOpen && w.view3d ? kalovan::view3dModule() : nullptr;
}

// Hands the module the channel's 0-based index and the tile's value, minimum and maximum as one
// braced argument.
void turnFromTile(const Widget &w, Robot3d robot, int channel)
{
    kalovan::View3dModule *module = openView(w);
    // The range test runs before w.servo[channel - 1] is read, so channel 0 or 33 never indexes
    // it; a channel without a tile is skipped too.
    if (!module || channel < 1 || channel > 32 || !w.servo[channel - 1])
        return;
    Servo *tile = w.servo[channel - 1];
    module->turnFromTile(w.view3d, robot, w.jointChannel, channel - 1,
                         {tile->getValue(), tile->slider_minimum(), tile->slider_maximum()});
}

// targets and steps are forwarded as they come, null included; only the window is checked here.
void runLineTick(const Widget &w, Robot3d robot, const float *targets, const float *steps)
{
    if (kalovan::View3dModule *module = openView(w))
        module->runTick(w.view3d, robot, w.jointChannel, targets, steps);
}

// Unlike turnFromTile, channel goes on without a range check.
void moveTick(const Widget &w, Robot3d robot, int channel, float target, float step)
{
    if (kalovan::View3dModule *module = openView(w))
        module->channelTick(w.view3d, robot, w.jointChannel, channel, target, step);
}

} // namespace

// Each robot has the same three slots; they differ only in the Robot3d tag, which picks the model
// the module poses.
void Widget::slotSpider8dof_servo(int channel)
{
    turnFromTile(*this, Robot3d::Spider8, channel);
}

// input_target and input_every_angle become the targets and steps of runTick.
void Widget::slotSpider8dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, Robot3d::Spider8, input_target, input_every_angle);
}

// input_id is the channel given to channelTick; input_every_angle is its step.
void Widget::slotSpider8dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, Robot3d::Spider8, input_id, input_target, input_every_angle);
}

void Widget::slotSpider18dof_servo(int channel)
{
    turnFromTile(*this, Robot3d::Spider18, channel);
}

void Widget::slotSpider18dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, Robot3d::Spider18, input_target, input_every_angle);
}

void Widget::slotSpider18dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, Robot3d::Spider18, input_id, input_target, input_every_angle);
}

// Manipulator5's joint table has five rows, gripper first.
void Widget::slotManipulator5dof_servo(int channel)
{
    turnFromTile(*this, Robot3d::Manipulator5, channel);
}

void Widget::slotManipulator5dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, Robot3d::Manipulator5, input_target, input_every_angle);
}

void Widget::slotManipulator5dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, Robot3d::Manipulator5, input_id, input_target, input_every_angle);
}

// Manipulator6's joint table has six rows, one more than Manipulator5's: the claws' turn about x.
void Widget::slotManipulator6dof_servo(int channel)
{
    turnFromTile(*this, Robot3d::Manipulator6, channel);
}

void Widget::slotManipulator6dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, Robot3d::Manipulator6, input_target, input_every_angle);
}

void Widget::slotManipulator6dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, Robot3d::Manipulator6, input_id, input_target, input_every_angle);
}

void Widget::slotRobot4dof_servo(int channel)
{
    turnFromTile(*this, Robot3d::Robot4, channel);
}

void Widget::slotRobot4dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, Robot3d::Robot4, input_target, input_every_angle);
}

void Widget::slotRobot4dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, Robot3d::Robot4, input_id, input_target, input_every_angle);
}

void Widget::slotRobot10dof_servo(int channel)
{
    turnFromTile(*this, Robot3d::Robot10, channel);
}

void Widget::slotRobot10dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, Robot3d::Robot10, input_target, input_every_angle);
}

void Widget::slotRobot10dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, Robot3d::Robot10, input_id, input_target, input_every_angle);
}

void Widget::slotRobot17dof_servo(int channel)
{
    turnFromTile(*this, Robot3d::Robot17, channel);
}

void Widget::slotRobot17dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, Robot3d::Robot17, input_target, input_every_angle);
}

void Widget::slotRobot17dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, Robot3d::Robot17, input_id, input_target, input_every_angle);
}

// As with every slot here, a closed window or a missing tile leaves the model as it was.
void Widget::slotRobot19dof_servo(int channel)
{
    turnFromTile(*this, Robot3d::Robot19, channel);
}

void Widget::slotRobot19dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, Robot3d::Robot19, input_target, input_every_angle);
}

void Widget::slotRobot19dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, Robot3d::Robot19, input_id, input_target, input_every_angle);
}
