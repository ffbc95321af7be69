#ifndef KALOVAN_ROBOT_BUILD_H
#define KALOVAN_ROBOT_BUILD_H

// What every robot of the 3D window shares, written once and fed by each
// robot's tables: building a limb (its pivot nodes, then the mesh nodes under
// them) and moving joints (from a tile, or one animation step at a time).
//
// A robot class keeps its pivots as public `model *` members; the tables name
// them by pointer to member, so a robot is its tables plus a few lines.

#include <cmath>
#include <cstddef>

#include <QRgb>
#include <QString>
#include <QVector3D>

#include "joint_math.h"
#include "model.h"

namespace Qt3DCore {
class QEntity;
class QTransform;
}
namespace Qt3DRender {
class QMesh;
}

namespace robot3d {

enum class Axis { X, Y, Z };

template <class Robot>
using Pivot = model *Robot::*;

// A pivot: its parent (null for the robot entity), its place relative to the
// parent and its fixed Euler angles x, y, z in degrees (all 0 for a joint
// that starts at rest).
template <class Robot>
struct PivotNode {
    const char *name;
    Pivot<Robot> pivot;
    Pivot<Robot> parent;
    QVector3D translation;
    QVector3D rotation;
};

// A mesh under a pivot: its file (a "qrc:/obj/..." URL), placement, fixed
// Euler angles and diffuse colour.
template <class Robot>
struct MeshNode {
    const char *name;
    Pivot<Robot> pivot;
    const char *source;
    QVector3D translation;
    QVector3D rotation;
    QRgb colour;
};

// A pivot a joint turns, about one axis, by the joint angle times `factor`.
template <class Robot>
struct Turn {
    Pivot<Robot> pivot;
    Axis axis;
    double factor;
};

// One joint: the pivots it turns (the first one's angle is read back as the
// joint's angle), the sign it applies the tile angle with, and whether its
// animation goal is cut to whole degrees. A gripper joint instead slides two
// claws in opposite directions along `slide`, claw one toward clawOneSign.
template <class Robot>
struct Joint {
    int sign;
    Turn<Robot> turns[3];
    int turnCount;
    bool wholeDegreeGoal;
    Pivot<Robot> clawOne;
    Pivot<Robot> clawTwo;
    Axis slide;
    float clawOneSign;

    bool isGripper() const { return clawOne != nullptr; }
};

// The joint of one pivot about one axis, the common kind.
template <class Robot>
constexpr Joint<Robot> singleTurn(Pivot<Robot> pivot, Axis axis, int sign, bool wholeDegreeGoal = false)
{
    return {sign, {{pivot, axis, 1.0}, {}, {}}, 1, wholeDegreeGoal, nullptr, nullptr, Axis::Z, 1.0f};
}

// A gripper joint: moved only by its tile, never by an animation.
template <class Robot>
constexpr Joint<Robot> gripper(Pivot<Robot> clawOne, Pivot<Robot> clawTwo, Axis slide, float clawOneSign)
{
    return {0, {}, 0, false, clawOne, clawTwo, slide, clawOneSign};
}

// A robot's joints in joint order (joint j at index j - 1) and how its tile
// angle is computed.
template <class Robot>
struct JointTable {
    const Joint<Robot> *joints;
    int count;
    kalovan::AngleArithmetic arithmetic;
};

// The table of a robot's joint array.
template <class Robot, std::size_t N>
constexpr JointTable<Robot> jointTable(const Joint<Robot> (&joints)[N], kalovan::AngleArithmetic arithmetic)
{
    return {joints, int(N), arithmetic};
}

// The two values one tile gives every joint of its channel.
struct TileReading {
    float angle;    // the joint angle before its sign
    float gripper;  // the claw offset before its absolute value
};

// ---- helpers of the templates below (robot_build.cpp) ----

// Creates a pivot under parent, named, placed and turned.
model *makePivot(Qt3DCore::QNode *parent, const QString &name, const QVector3D &translation,
                 const QVector3D &rotation);
// Creates a mesh node under pivot with its own Phong material.
void makeMeshNode(model *pivot, const QString &name, const char *source, const QVector3D &translation,
                  const QVector3D &rotation, QRgb colour);
// The robot entity's own mesh (never given a source) and transform, added as
// its components.
void addOwnComponents(Qt3DCore::QEntity *robot, Qt3DRender::QMesh **mesh,
                      Qt3DCore::QTransform **transform);

float axisAngle(const model *pivot, Axis axis);
void setAxisAngle(model *pivot, Axis axis, float degrees);
void setAxisOffset(model *pivot, Axis axis, float offset);

// ---- building ----

// Creates a limb: its pivots in table order, each under its parent, then its
// mesh nodes in table order. Node names are the limb's prefix followed by the
// table's name ("left_one_" + "hip").
template <class Robot, std::size_t P, std::size_t M>
void buildLimb(Robot *robot, const QString &prefix, const PivotNode<Robot> (&pivots)[P],
               const MeshNode<Robot> (&meshes)[M])
{
    for (const PivotNode<Robot> &p : pivots) {
        Qt3DCore::QNode *parent = p.parent ? static_cast<Qt3DCore::QNode *>(robot->*p.parent)
                                           : static_cast<Qt3DCore::QNode *>(robot);
        robot->*p.pivot = makePivot(parent, prefix + QLatin1String(p.name), p.translation, p.rotation);
    }
    for (const MeshNode<Robot> &m : meshes)
        makeMeshNode(robot->*m.pivot, prefix + QLatin1String(m.name), m.source, m.translation, m.rotation,
                     m.colour);
}

// ---- moving ----

// Sets every pivot of a rotating joint from the joint angle k. A factor other
// than 1 is applied in double precision and rounded once.
template <class Robot>
void setJointAngle(Robot &robot, const Joint<Robot> &joint, float k)
{
    for (int i = 0; i < joint.turnCount; ++i) {
        const Turn<Robot> &turn = joint.turns[i];
        setAxisAngle(robot.*turn.pivot, turn.axis, static_cast<float>(double(k) * turn.factor));
    }
}

// One animation step of a rotating joint toward the target T of its channel.
template <class Robot>
void stepJoint(Robot &robot, const Joint<Robot> &joint, float target, float step)
{
    const Turn<Robot> &reference = joint.turns[0];
    const float current = axisAngle(robot.*reference.pivot, reference.axis);
    const float goal = kalovan::jointGoal(target, joint.sign, joint.wholeDegreeGoal);
    float next = current;
    if (kalovan::stepTowardGoal(current, goal, step, &next))
        setJointAngle(robot, joint, next);
}

// A tile of 0-based channel `channel` changed: every joint mapped to it
// follows, a rotating joint to sign * angle, a gripper to its claw offset.
template <class Robot>
void applyTile(Robot &robot, const JointTable<Robot> &table, const int *jointChannel, int channel,
               const TileReading &reading)
{
    for (int j = 0; j < table.count; ++j) {
        if (jointChannel[j] != channel)
            continue;
        const Joint<Robot> &joint = table.joints[j];
        if (joint.isGripper()) {
            const float offset = joint.clawOneSign * std::abs(reading.gripper);
            setAxisOffset(robot.*joint.clawOne, joint.slide, offset);
            setAxisOffset(robot.*joint.clawTwo, joint.slide, -offset);
        } else {
            setJointAngle(robot, joint, static_cast<float>(joint.sign) * reading.angle);
        }
    }
}

// One tick of a run line: every rotating joint steps toward its channel's
// target by its channel's step (0 for the channels the line does not name).
// A joint without a channel of the board has no target and stays.
template <class Robot>
void runTick(Robot &robot, const JointTable<Robot> &table, const int *jointChannel,
             const float *targets, const float *steps)
{
    for (int j = 0; j < table.count; ++j) {
        const int channel = jointChannel[j];
        if (table.joints[j].isGripper() || channel < 0 || channel >= 32)
            continue;
        stepJoint(robot, table.joints[j], targets[channel], steps[channel]);
    }
}

// One tick of a single channel's move: only the rotating joints on it step.
template <class Robot>
void channelTick(Robot &robot, const JointTable<Robot> &table, const int *jointChannel, int channel,
                 float target, float step)
{
    for (int j = 0; j < table.count; ++j)
        if (jointChannel[j] == channel && !table.joints[j].isGripper())
            stepJoint(robot, table.joints[j], target, step);
}

} // namespace robot3d

#endif
