// The main window's slots that pose the robot of the open 3D window: from a
// tile (tile slots), one step of a run line (run-tick slots) and one step of
// a single channel's move (async-tick slots).
#include "widget.h"

#include "manipulator5dof.h"
#include "manipulator6dof.h"
#include "robot10dof.h"
#include "robot17dof.h"
#include "robot19dof.h"
#include "robot4dof.h"
#include "robot_build.h"
#include "servo.h"
#include "spider18dof.h"
#include "spider8dof.h"
#include "widget3d.h"

namespace {

// The robot of the open 3D window, or null once the window is closing or
// closed: an animation may still tick after its robot is gone.
template <class Robot>
Robot *openRobot(const Widget &w, Robot *widget3D::*member)
{
    return w.view3dOpen && w.view3d ? w.view3d->*member : nullptr;
}

// What the tile of a 1-based channel gives its joints right now.
robot3d::TileReading readTile(Servo *tile, kalovan::AngleArithmetic arithmetic)
{
    const int min = tile->slider_minimum();
    const int max = tile->slider_maximum();
    const int value = tile->getValue();
    return {kalovan::tileJointAngle(value, min, max, arithmetic), kalovan::gripperOffset(value, min, max)};
}

template <class Robot>
void turnFromTile(const Widget &w, Robot *widget3D::*member, int channel)
{
    Robot *robot = openRobot(w, member);
    if (!robot || channel < 1 || channel > 32)
        return;
    const robot3d::JointTable<Robot> &table = Robot::joints();
    robot3d::applyTile(*robot, table, w.jointChannel, channel - 1, readTile(w.servo[channel - 1], table.arithmetic));
}

template <class Robot>
void runLineTick(const Widget &w, Robot *widget3D::*member, const float *targets, const float *steps)
{
    if (Robot *robot = openRobot(w, member))
        robot3d::runTick(*robot, Robot::joints(), w.jointChannel, targets, steps);
}

template <class Robot>
void moveTick(const Widget &w, Robot *widget3D::*member, int channel, float target, float step)
{
    if (Robot *robot = openRobot(w, member))
        robot3d::channelTick(*robot, Robot::joints(), w.jointChannel, channel, target, step);
}

} // namespace

void Widget::slotSpider8dof_servo(int channel)
{
    turnFromTile(*this, &widget3D::spider8DOF, channel);
}

void Widget::slotSpider8dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, &widget3D::spider8DOF, input_target, input_every_angle);
}

void Widget::slotSpider8dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, &widget3D::spider8DOF, input_id, input_target, input_every_angle);
}

void Widget::slotSpider18dof_servo(int channel)
{
    turnFromTile(*this, &widget3D::spider18DOF, channel);
}

void Widget::slotSpider18dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, &widget3D::spider18DOF, input_target, input_every_angle);
}

void Widget::slotSpider18dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, &widget3D::spider18DOF, input_id, input_target, input_every_angle);
}

void Widget::slotManipulator5dof_servo(int channel)
{
    turnFromTile(*this, &widget3D::manipulator5DOF, channel);
}

void Widget::slotManipulator5dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, &widget3D::manipulator5DOF, input_target, input_every_angle);
}

void Widget::slotManipulator5dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, &widget3D::manipulator5DOF, input_id, input_target, input_every_angle);
}

void Widget::slotManipulator6dof_servo(int channel)
{
    turnFromTile(*this, &widget3D::manipulator6DOF, channel);
}

void Widget::slotManipulator6dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, &widget3D::manipulator6DOF, input_target, input_every_angle);
}

void Widget::slotManipulator6dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, &widget3D::manipulator6DOF, input_id, input_target, input_every_angle);
}

void Widget::slotRobot4dof_servo(int channel)
{
    turnFromTile(*this, &widget3D::robot4DOF, channel);
}

void Widget::slotRobot4dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, &widget3D::robot4DOF, input_target, input_every_angle);
}

void Widget::slotRobot4dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, &widget3D::robot4DOF, input_id, input_target, input_every_angle);
}

void Widget::slotRobot10dof_servo(int channel)
{
    turnFromTile(*this, &widget3D::robot10DOF, channel);
}

void Widget::slotRobot10dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, &widget3D::robot10DOF, input_target, input_every_angle);
}

void Widget::slotRobot10dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, &widget3D::robot10DOF, input_id, input_target, input_every_angle);
}

void Widget::slotRobot17dof_servo(int channel)
{
    turnFromTile(*this, &widget3D::robot17DOF, channel);
}

void Widget::slotRobot17dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, &widget3D::robot17DOF, input_target, input_every_angle);
}

void Widget::slotRobot17dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, &widget3D::robot17DOF, input_id, input_target, input_every_angle);
}

void Widget::slotRobot19dof_servo(int channel)
{
    turnFromTile(*this, &widget3D::robot19DOF, channel);
}

void Widget::slotRobot19dof_run(float *input_target, float *input_every_angle)
{
    runLineTick(*this, &widget3D::robot19DOF, input_target, input_every_angle);
}

void Widget::slotRobot19dof_async(int input_id, float input_target, float input_every_angle)
{
    moveTick(*this, &widget3D::robot19DOF, input_id, input_target, input_every_angle);
}
