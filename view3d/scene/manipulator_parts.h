#ifndef KALOVAN_MANIPULATOR_PARTS_H
#define KALOVAN_MANIPULATOR_PARTS_H

// What the two arms share: the base (on the robot), the turntable (second
// hand) on it, and the two links above it (third and fourth hand), each under
// the one before, with their meshes; and the gripper both arms have as
// joint 1, whose claws slide along z, claw one toward +|G|.

#include <QRgb>
#include <QVector3D>

#include "robot_build.h"

namespace manipulator {

constexpr QRgb kColour = qRgb(100, 255, 255);
constexpr char kClaw[] = "qrc:/obj/robot19dof/claws2.obj";
constexpr char kGripperBody[] = "qrc:/obj/robot19dof/claws1.obj";

// Writes the four pivot rows of the lower arm to out[0..3].
template <class R>
void lowerArmPivots(robot3d::PivotNode<R> *out)
{
    out[0] = {"base", &R::center_body_base, nullptr, {}, {}};
    out[1] = {"second_hand", &R::center_body_second_hand, &R::center_body_base, {}, {}};
    out[2] = {"third_hand", &R::center_body_third_hand, &R::center_body_second_hand, {0, 14, 25.5f}, {}};
    out[3] = {"fourth_hand", &R::center_body_fourth_hand, &R::center_body_third_hand, {0, 104, -1.5f}, {}};
}

// Writes the four mesh rows of the lower arm to out[0..3].
template <class R>
void lowerArmMeshes(robot3d::MeshNode<R> *out)
{
    out[0] = {"base_mesh", &R::center_body_base, "qrc:/obj/robot17dof/head.obj", {}, {0, 180, 0}, kColour};
    out[1] = {"second_hand_mesh", &R::center_body_second_hand, "qrc:/obj/manipulator5dof/second_hand.obj", {},
              {0, 90, 180}, kColour};
    out[2] = {"third_hand_mesh", &R::center_body_third_hand, "qrc:/obj/manipulator5dof/third_hand.obj", {},
              {0, 90, 180}, kColour};
    out[3] = {"fourth_hand_mesh", &R::center_body_fourth_hand, "qrc:/obj/manipulator5dof/fourth_hand.obj", {},
              {-90, 90, 0}, kColour};
}

template <class R>
constexpr robot3d::Joint<R> gripper()
{
    return robot3d::gripper<R>(&R::center_body_claw_one, &R::center_body_claw_two, robot3d::Axis::Z, 1.0f);
}

} // namespace manipulator

#endif
