#ifndef KALOVAN_HUMANOID_PARTS_H
#define KALOVAN_HUMANOID_PARTS_H

// What the 10-, 17- and 19-DOF humanoids share: their legs (five joints in
// one chain from the hip down to the foot, on the robot10dof meshes), their
// waist, and for the two larger ones the chest-to-forearm arms and the neck
// and head. Each robot class has the same member names, so one template per
// part builds it for any of them.

#include <QRgb>
#include <QString>
#include <QVector3D>

#include "robot_build.h"

namespace humanoid {

constexpr QRgb kLeftLeg = qRgb(100, 255, 255);
constexpr QRgb kRightLeg = qRgb(200, 200, 100);
constexpr QRgb kLeftArm = qRgb(100, 200, 100);
constexpr QRgb kRightArm = qRgb(255, 160, 160);
constexpr QRgb kWaist = qRgb(0, 206, 28);
constexpr QRgb kHead = qRgb(200, 0, 100);

// A right-side pivot sits where its left-side twin sits, mirrored in x.
inline QVector3D sided(bool left, const QVector3D &leftPlace)
{
    return left ? leftPlace : QVector3D(-leftPlace.x(), leftPlace.y(), leftPlace.z());
}

// One leg: root, upper, knee, calf and foot, each under the one before, then
// one mesh on each, in the same order.
template <class R>
void buildLeg(R *robot, bool left)
{
    using P = robot3d::Pivot<R>;
    const P root = left ? &R::left_leg_root : &R::right_leg_root;
    const P upper = left ? &R::left_leg_upper : &R::right_leg_upper;
    const P knee = left ? &R::left_leg_knee : &R::right_leg_knee;
    const P calf = left ? &R::left_leg_calf : &R::right_leg_calf;
    const P foot = left ? &R::left_leg_foot : &R::right_leg_foot;
    const robot3d::PivotNode<R> pivots[] = {
        {"root", root, nullptr, sided(left, {-55.75f, -28.5f, -3.1f}), {}},
        {"upper", upper, root, sided(left, {-25, -64, -26.45f}), {}},
        {"knee", knee, upper, sided(left, {-1.5f, -80, 0}), {}},
        {"calf", calf, knee, sided(left, {1.5f, -64, 0}), {}},
        {"foot", foot, calf, sided(left, {25.5f, -46, 25}), {}},
    };
    const QRgb colour = left ? kLeftLeg : kRightLeg;
    const robot3d::MeshNode<R> meshes[] = {
        {"root_mesh", root, left ? "qrc:/obj/robot10dof/leftroot.obj" : "qrc:/obj/robot10dof/rightroot.obj", {},
         {0, 180, 180}, colour},
        {"upper_mesh", upper, left ? "qrc:/obj/robot10dof/leftupper.obj" : "qrc:/obj/robot10dof/rightupper.obj", {},
         left ? QVector3D(180, -90, 90) : QVector3D(0, -90, 90), colour},
        {"knee_mesh", knee, left ? "qrc:/obj/robot10dof/leftknee.obj" : "qrc:/obj/robot10dof/rightknee.obj", {},
         left ? QVector3D(90, 180, 0) : QVector3D(90, 0, 0), colour},
        {"calf_mesh", calf, left ? "qrc:/obj/robot10dof/leftcalf.obj" : "qrc:/obj/robot10dof/rightcalf.obj", {},
         left ? QVector3D(180, 0, 90) : QVector3D(0, 180, 90), colour},
        {"foot_mesh", foot, left ? "qrc:/obj/robot10dof/leftfoot.obj" : "qrc:/obj/robot10dof/rightfoot.obj", {},
         left ? QVector3D(0, 0, 0) : QVector3D(0, 180, 0), colour},
    };
    robot3d::buildLimb(robot, QLatin1String(left ? "left_leg_" : "right_leg_"), pivots, meshes);
}

// The arm's pivots up to the forearm: chest (on the robot), shoulder, bigarm
// and forearm, each under the one before.
template <class R>
struct ArmChain {
    robot3d::Pivot<R> chest, shoulder, bigarm, forearm;

    explicit ArmChain(bool left)
        : chest(left ? &R::left_hand_chest : &R::right_hand_chest),
          shoulder(left ? &R::left_hand_shoulder : &R::right_hand_shoulder),
          bigarm(left ? &R::left_hand_bigarm : &R::right_hand_bigarm),
          forearm(left ? &R::left_hand_forearm : &R::right_hand_forearm)
    {
    }
};

inline QRgb armColour(bool left)
{
    return left ? kLeftArm : kRightArm;
}

// Writes the chain's four pivot rows to out[0..3].
template <class R>
void armPivots(const ArmChain<R> &arm, bool left, robot3d::PivotNode<R> *out)
{
    out[0] = {"chest", arm.chest, nullptr, sided(left, {-70.25f, 57, -30}), {}};
    out[1] = {"shoulder", arm.shoulder, arm.chest, sided(left, {-2, 0, 0}), {}};
    out[2] = {"bigarm", arm.bigarm, arm.shoulder, sided(left, {-26.52f, 25, 21.35f}), {}};
    out[3] = {"forearm", arm.forearm, arm.bigarm, sided(left, {-66.8f, 0, 66.8f}), {}};
}

// Writes the chain's four mesh rows to out[0..3]: the chest, shoulder and
// bigarm meshes both humanoids share, and the robot's own forearm.
template <class R>
void armMeshes(const ArmChain<R> &arm, bool left, const char *forearm, const QVector3D &forearmTurn,
               robot3d::MeshNode<R> *out)
{
    const QRgb colour = armColour(left);
    out[0] = {"chest_mesh", arm.chest,
              left ? "qrc:/obj/robot17dof/leftchest.obj" : "qrc:/obj/robot17dof/rightchest.obj", {},
              left ? QVector3D(180, 0, 90) : QVector3D(-180, 0, -90), colour};
    out[1] = {"shoulder_mesh", arm.shoulder, "qrc:/obj/robot17dof/shoulder.obj", {},
              left ? QVector3D(180, 0, 90) : QVector3D(180, 0, -90), colour};
    out[2] = {"bigarm_mesh", arm.bigarm,
              left ? "qrc:/obj/robot17dof/leftbigarm.obj" : "qrc:/obj/robot17dof/rightbigarm.obj", {},
              left ? QVector3D(0, -135, 0) : QVector3D(90, 135, 0), colour};
    out[3] = {"forearm_mesh", arm.forearm, forearm, {}, forearmTurn, colour};
}

inline QLatin1String armPrefix(bool left)
{
    return QLatin1String(left ? "left_hand_" : "right_hand_");
}

// The waist, and for the robots with a head the neck on the waist and the
// head on the neck.
template <class R>
void buildWaist(R *robot)
{
    const robot3d::PivotNode<R> pivots[] = {{"center_body_waist", &R::center_body_waist, nullptr, {}, {}}};
    const robot3d::MeshNode<R> meshes[] = {{"center_body_waist_mesh", &R::center_body_waist,
                                            "qrc:/obj/robot10dof/waist.obj", {}, {0, 180, 180}, kWaist}};
    robot3d::buildLimb(robot, QString(), pivots, meshes);
}

template <class R>
void buildBodyWithHead(R *robot)
{
    const robot3d::PivotNode<R> pivots[] = {
        {"waist", &R::center_body_waist, nullptr, {}, {}},
        {"neck", &R::center_body_neck, &R::center_body_waist, {0, 14.5f, -30.1f}, {}},
        {"head", &R::center_body_head, &R::center_body_neck, {0, 52, -0.1f}, {}},
    };
    const robot3d::MeshNode<R> meshes[] = {
        {"waist_mesh", &R::center_body_waist, "qrc:/obj/robot10dof/waist.obj", {}, {0, 180, 180}, kWaist},
        {"neck_mesh", &R::center_body_neck, "qrc:/obj/robot17dof/neck.obj", {}, {0, 90, 90}, kHead},
        {"head_mesh", &R::center_body_head, "qrc:/obj/robot17dof/head.obj", {}, {180, -90, 0}, kHead},
    };
    robot3d::buildLimb(robot, QLatin1String("center_body_"), pivots, meshes);
}

} // namespace humanoid

#endif
