/*
 * Builds the 6-DOF arm's scene tree and its joint table. The constructor adds the entity's own
 * mesh and transform, then center_body writes the shared lower-arm rows and this arm's fifth hand,
 * gripper body and claw rows and hands them to buildLimb under the "center_body_" prefix. joints()
 * builds its table from kJoints once, on first call, in single precision.
 */
#include "manipulator6dof.h"

#include "manipulator_parts.h"

namespace {

using M = MANIPULATOR6DOF_3D;
using robot3d::Axis;
using robot3d::singleTurn;

// Joint 2 turns the claws pivot about x with sign -1; the second hand, about y, is joint 6.
const robot3d::Joint<M> kJoints[] = {
    manipulator::gripper<M>(),
    singleTurn<M>(&M::center_body_claws, Axis::X, -1),
    singleTurn<M>(&M::center_body_fifth_hand, Axis::Z, -1),
    singleTurn<M>(&M::center_body_fourth_hand, Axis::Z, +1),
    singleTurn<M>(&M::center_body_third_hand, Axis::Z, +1),
    singleTurn<M>(&M::center_body_second_hand, Axis::Y, -1),
};

} // namespace

MANIPULATOR6DOF_3D::MANIPULATOR6DOF_3D(Qt3DCore::QNode *parent) : Qt3DCore::QEntity(parent)
{
    robot3d::addOwnComponents(this, &m_mesh, &m_transform);
    center_body();
}

MANIPULATOR6DOF_3D::~MANIPULATOR6DOF_3D() = default;

const robot3d::JointTable<MANIPULATOR6DOF_3D> &MANIPULATOR6DOF_3D::joints()
{
    static const robot3d::JointTable<M> table = robot3d::jointTable(kJoints, kalovan::AngleArithmetic::Single);
    return table;
}

// The lower arm, the fifth hand on the fourth, the gripper body on the fifth
// and both claws on the gripper body.
void MANIPULATOR6DOF_3D::center_body()
{
    using manipulator::kColour;
    // Eight rows: lowerArmPivots first, then the fifth hand, the claws pivot and the two claws,
    // each after its parent.
    robot3d::PivotNode<M> pivots[8];
    manipulator::lowerArmPivots(pivots);
    pivots[4] = {"fifth_hand", &M::center_body_fifth_hand, &M::center_body_fourth_hand, {0, 94.5f, -50.5f}, {}};
    pivots[5] = {"claws", &M::center_body_claws, &M::center_body_fifth_hand, {46.5f, 28.8f, 46.5f}, {}};
    // Both claws hang on the claws pivot, so turning joint 2 carries them along.
    pivots[6] = {"claw_one", &M::center_body_claw_one, &M::center_body_claws, {}, {}};
    pivots[7] = {"claw_two", &M::center_body_claw_two, &M::center_body_claws, {}, {}};
    robot3d::MeshNode<M> meshes[8];
    manipulator::lowerArmMeshes(meshes);
    meshes[4] = {"fifth_hand_mesh", &M::center_body_fifth_hand, "qrc:/obj/manipulator6dof/fifth_hand.obj", {},
                 {-90, 90, 0}, kColour};
    // Unlike the 5-DOF arm, the gripper body sits on its own turning pivot rather than on the
    // forearm.
    meshes[5] = {"claws_mesh", &M::center_body_claws, manipulator::kGripperBody, {}, {90, 90, 0}, kColour};
    meshes[6] = {"claw_one_mesh", &M::center_body_claw_one, manipulator::kClaw, {55, -0.75f, -42.5f}, {0, -90, 0},
                 kColour};
    meshes[7] = {"claw_two_mesh", &M::center_body_claw_two, manipulator::kClaw, {55, 0.75f, 42.5f}, {0, -90, 180},
                 kColour};
    robot3d::buildLimb(this, QLatin1String("center_body_"), pivots, meshes);
}
