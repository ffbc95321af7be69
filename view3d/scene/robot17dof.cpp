/*
 * Builds the 17-DOF humanoid's scene and lists its joints. The constructor adds the entity's own
 * mesh and transform, then builds each leg and arm, and finally the body with its head. The legs
 * and body come from shared humanoid helpers and the arms from buildArm below. The static joint
 * table maps joints 1 to 17 onto the pivots those builds store in the robot's members, so it is
 * only safe to use on a fully constructed robot.
 */
#include "robot17dof.h"

#include "humanoid_parts.h"

namespace {

using R = ROBOT17DOF_3D;
using robot3d::Axis;
using robot3d::singleTurn;

// Each side from the foot up, then its arm; the head last. The legs and the
// shoulders are mirror pairs of opposite sign; both bigarms and both
// forearms turn with sign +1.
const robot3d::Joint<R> kJoints[] = {
    singleTurn<R>(&R::left_leg_foot, Axis::Z, +1),       singleTurn<R>(&R::left_leg_calf, Axis::X, -1),
    singleTurn<R>(&R::left_leg_knee, Axis::X, +1),       singleTurn<R>(&R::left_leg_upper, Axis::X, -1),
    singleTurn<R>(&R::left_leg_root, Axis::Z, -1),       singleTurn<R>(&R::left_hand_shoulder, Axis::X, +1),
    singleTurn<R>(&R::left_hand_bigarm, Axis::Y, +1),    singleTurn<R>(&R::left_hand_forearm, Axis::Y, +1),
    singleTurn<R>(&R::right_leg_foot, Axis::Z, -1),      singleTurn<R>(&R::right_leg_calf, Axis::X, +1),
    singleTurn<R>(&R::right_leg_knee, Axis::X, -1),      singleTurn<R>(&R::right_leg_upper, Axis::X, +1),
    singleTurn<R>(&R::right_leg_root, Axis::Z, +1),      singleTurn<R>(&R::right_hand_shoulder, Axis::X, -1),
    singleTurn<R>(&R::right_hand_bigarm, Axis::Y, +1),   singleTurn<R>(&R::right_hand_forearm, Axis::Y, +1),
    singleTurn<R>(&R::center_body_head, Axis::Y, -1),
};

// Fills four pivot rows and four mesh rows through the humanoid helpers; by side it picks only the
// forearm mesh file and that mesh's fixed Euler angles. It then builds the limb under the side's
// name prefix, all pivots first, so every mesh row finds its pivot already created.
void buildArm(R *robot, bool left)
{
    const humanoid::ArmChain<R> arm(left);
    robot3d::PivotNode<R> pivots[4];
    humanoid::armPivots(arm, left, pivots);
    robot3d::MeshNode<R> meshes[4];
    humanoid::armMeshes(arm, left,
                        left ? "qrc:/obj/robot17dof/leftforearm.obj" : "qrc:/obj/robot17dof/rightforearm.obj",
                        left ? QVector3D(90, 45, 0) : QVector3D(0, -45, 0), meshes);
    robot3d::buildLimb(robot, humanoid::armPrefix(left), pivots, meshes);
}

} // namespace

ROBOT17DOF_3D::ROBOT17DOF_3D(Qt3DCore::QNode *parent) : Qt3DCore::QEntity(parent)
{
    robot3d::addOwnComponents(this, &m_mesh, &m_transform);
    left_leg();
    left_hand();
    right_leg();
    right_hand();
    center_body();
}

ROBOT17DOF_3D::~ROBOT17DOF_3D() = default;

const robot3d::JointTable<ROBOT17DOF_3D> &ROBOT17DOF_3D::joints()
{
    // Built on first call only; the table points into kJoints, which has static storage, so the
    // reference stays valid for the whole program. Single is the arithmetic readTile uses to turn
    // this robot's tile into an angle.
    static const robot3d::JointTable<R> table = robot3d::jointTable(kJoints, kalovan::AngleArithmetic::Single);
    return table;
}

void ROBOT17DOF_3D::left_leg()
{
    humanoid::buildLeg(this, true);
}

void ROBOT17DOF_3D::left_hand()
{
    buildArm(this, true);
}

void ROBOT17DOF_3D::right_leg()
{
    humanoid::buildLeg(this, false);
}

void ROBOT17DOF_3D::right_hand()
{
    buildArm(this, false);
}

void ROBOT17DOF_3D::center_body()
{
    humanoid::buildBodyWithHead(this);
}
