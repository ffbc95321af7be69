/*
 * Builds the 5-DOF arm's scene tree and its joint table. The constructor adds the entity's own
 * mesh and transform, then center_body writes the shared lower-arm rows and this arm's forearm,
 * palm and claw rows and hands them to buildLimb under the "center_body_" prefix. joints() builds
 * its table from kJoints once, on first call, in single precision.
 */
#include "manipulator5dof.h"

#include "manipulator_parts.h"

namespace {

using M = MANIPULATOR5DOF_3D;
using robot3d::Axis;
using robot3d::singleTurn;

// Row order is joint order: the gripper is joint 1 and the second hand, turning about y, is joint
// 5.
const robot3d::Joint<M> kJoints[] = {
    manipulator::gripper<M>(),
    singleTurn<M>(&M::center_body_forearm, Axis::Z, +1),
    singleTurn<M>(&M::center_body_fourth_hand, Axis::Z, -1),
    singleTurn<M>(&M::center_body_third_hand, Axis::Z, +1),
    singleTurn<M>(&M::center_body_second_hand, Axis::Y, -1),
};

} // namespace

MANIPULATOR5DOF_3D::MANIPULATOR5DOF_3D(Qt3DCore::QNode *parent) : Qt3DCore::QEntity(parent)
{
    robot3d::addOwnComponents(this, &m_mesh, &m_transform);
    center_body();
}

MANIPULATOR5DOF_3D::~MANIPULATOR5DOF_3D() = default;

const robot3d::JointTable<MANIPULATOR5DOF_3D> &MANIPULATOR5DOF_3D::joints()
{
    static const robot3d::JointTable<M> table = robot3d::jointTable(kJoints, kalovan::AngleArithmetic::Single);
    return table;
}

// The lower arm, the forearm on the fourth hand, and both claws on the
// forearm; the forearm also carries the gripper's palm.
void MANIPULATOR5DOF_3D::center_body()
{
    using manipulator::kColour;
    // lowerArmPivots fills the first rows; rows 4 to 6 are set here, each parent named before its
    // child.
    robot3d::PivotNode<M> pivots[7];
    manipulator::lowerArmPivots(pivots);
    pivots[4] = {"forearm", &M::center_body_forearm, &M::center_body_fourth_hand, {0, 94.5f, -0.5f}, {}};
    pivots[5] = {"claw_one", &M::center_body_claw_one, &M::center_body_forearm, {}, {}};
    pivots[6] = {"claw_two", &M::center_body_claw_two, &M::center_body_forearm, {}, {}};
    robot3d::MeshNode<M> meshes[8];
    manipulator::lowerArmMeshes(meshes);
    meshes[4] = {"forearm_mesh", &M::center_body_forearm, "qrc:/obj/robot19dof/leftforearm.obj", {}, {0, 90, 90},
                 kColour};
    // The palm hangs on the forearm pivot, so it moves with joint 2 but not with the claws.
    meshes[5] = {"palm_mesh", &M::center_body_forearm, manipulator::kGripperBody, {-0.7f, 42.57f, -25.5f},
                 {0, 90, 0}, kColour};
    meshes[6] = {"claw_one_mesh", &M::center_body_claw_one, manipulator::kClaw, {-1, 97.5f, -68.5f}, {90, 0, 90},
                 kColour};
    meshes[7] = {"claw_two_mesh", &M::center_body_claw_two, manipulator::kClaw, {-1, 97.5f, 17}, {90, 0, -90},
                 kColour};
    robot3d::buildLimb(this, QLatin1String("center_body_"), pivots, meshes);
}
