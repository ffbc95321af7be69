/*
 * Builds the 19-DOF humanoid: the same legs and body as the 17-DOF robot, with arms that end in a
 * gripper body carrying two sliding claws. Its joint table repeats the 17-DOF order but inserts a
 * gripper joint after each arm, so the right side shifts by one and the head becomes joint 19.
 * Gripper joints move only through applyTile, which sets claw one to -|G| and claw two to +|G|
 * along y, where G is the tile's gripper reading.
 */
#include "robot19dof.h"

#include "humanoid_parts.h"

namespace {

using R = ROBOT19DOF_3D;
using robot3d::Axis;
using robot3d::singleTurn;

constexpr char kForearm[] = "qrc:/obj/robot19dof/leftforearm.obj";
constexpr char kGripperBody[] = "qrc:/obj/robot19dof/claws1.obj";
constexpr char kClaw[] = "qrc:/obj/robot19dof/claws2.obj";

// The gripper slides claw one toward -y and claw two toward +y.
constexpr robot3d::Joint<R> claws(robot3d::Pivot<R> one, robot3d::Pivot<R> two)
{
    // With clawOneSign -1, a reading of 5 or -5 puts claw one at y = -5 and claw two at y = +5.
    // setAxisOffset keeps the x and z of both claws' translations.
    return robot3d::gripper<R>(one, two, Axis::Y, -1.0f);
}

// The 17-DOF robot's joints with a gripper after each arm (joints 9 and 18).
const robot3d::Joint<R> kJoints[] = {
    singleTurn<R>(&R::left_leg_foot, Axis::Z, +1),       singleTurn<R>(&R::left_leg_calf, Axis::X, -1),
    singleTurn<R>(&R::left_leg_knee, Axis::X, +1),       singleTurn<R>(&R::left_leg_upper, Axis::X, -1),
    singleTurn<R>(&R::left_leg_root, Axis::Z, -1),       singleTurn<R>(&R::left_hand_shoulder, Axis::X, +1),
    singleTurn<R>(&R::left_hand_bigarm, Axis::Y, +1),    singleTurn<R>(&R::left_hand_forearm, Axis::Y, +1),
    claws(&R::left_hand_claw_one, &R::left_hand_claw_two),
    singleTurn<R>(&R::right_leg_foot, Axis::Z, -1),      singleTurn<R>(&R::right_leg_calf, Axis::X, +1),
    singleTurn<R>(&R::right_leg_knee, Axis::X, -1),      singleTurn<R>(&R::right_leg_upper, Axis::X, +1),
    singleTurn<R>(&R::right_leg_root, Axis::Z, +1),      singleTurn<R>(&R::right_hand_shoulder, Axis::X, -1),
    singleTurn<R>(&R::right_hand_bigarm, Axis::Y, +1),   singleTurn<R>(&R::right_hand_forearm, Axis::Y, +1),
    claws(&R::right_hand_claw_one, &R::right_hand_claw_two),
    singleTurn<R>(&R::center_body_head, Axis::Y, -1),
};

// An arm to its forearm, then the gripper body on the forearm and its two
// claws on the body; the claws' pivots start at the body's origin and their
// meshes stand 42 apart on either side of it.
void buildArm(R *robot, bool left)
{
    const humanoid::ArmChain<R> arm(left);
    const robot3d::Pivot<R> body = left ? &R::left_hand_claws : &R::right_hand_claws;
    const robot3d::Pivot<R> one = left ? &R::left_hand_claw_one : &R::right_hand_claw_one;
    const robot3d::Pivot<R> two = left ? &R::left_hand_claw_two : &R::right_hand_claw_two;
    robot3d::PivotNode<R> pivots[7];
    humanoid::armPivots(arm, left, pivots);
    // The gripper body hangs from the forearm at the offset humanoid::sided gives for this side.
    // Because the claws are its children, the gripper follows every arm joint above it.
    pivots[4] = {"claws", body, arm.forearm, humanoid::sided(left, {-30, -24.5f, 30.2f}), {}};
    // The claw pivots start with zero translation at the body's origin; applyTile later overwrites
    // only their y coordinate.
    pivots[5] = {"claw_one", one, body, {}, {}};
    pivots[6] = {"claw_two", two, body, {}, {}};
    // Rows 0 to 3 come from armMeshes, and rows 4 to 6 are added here. They may name the gripper
    // pivots because buildLimb creates every pivot before any mesh.
    robot3d::MeshNode<R> meshes[7];
    humanoid::armMeshes(arm, left, kForearm, left ? QVector3D(0, -135, 0) : QVector3D(0, -45, 0), meshes);
    const QRgb colour = humanoid::armColour(left);
    // Both claws share this y turn, 135 on the left and -135 on the right. Their rotations differ
    // only in z: -90 for claw one and 90 for claw two.
    const float turn = left ? 135 : -135;
    meshes[4] = {"claws_mesh", body, kGripperBody, {}, left ? QVector3D(0, 45, 90) : QVector3D(180, 135, 90), colour};
    // The two claw meshes differ only in the sign of their middle offset, 42 here and -42 for claw
    // two, as passed to sided.
    meshes[5] = {"claw_one_mesh", one, kClaw, humanoid::sided(left, {-39, 42, 39}), {0, turn, -90}, colour};
    meshes[6] = {"claw_two_mesh", two, kClaw, humanoid::sided(left, {-39, -42, 39}), {0, turn, 90}, colour};
    robot3d::buildLimb(robot, humanoid::armPrefix(left), pivots, meshes);
}

} // namespace

ROBOT19DOF_3D::ROBOT19DOF_3D(Qt3DCore::QNode *parent) : Qt3DCore::QEntity(parent)
{
    robot3d::addOwnComponents(this, &m_mesh, &m_transform);
    left_leg();
    left_hand();
    right_leg();
    right_hand();
    center_body();
}

ROBOT19DOF_3D::~ROBOT19DOF_3D() = default;

const robot3d::JointTable<ROBOT19DOF_3D> &ROBOT19DOF_3D::joints()
{
    // Same Single arithmetic as the 17-DOF table. The gripper rows carry sign 0, and applyTile
    // ignores reading.angle for them.
    static const robot3d::JointTable<R> table = robot3d::jointTable(kJoints, kalovan::AngleArithmetic::Single);
    return table;
}

void ROBOT19DOF_3D::left_leg()
{
    humanoid::buildLeg(this, true);
}

void ROBOT19DOF_3D::left_hand()
{
    buildArm(this, true);
}

void ROBOT19DOF_3D::right_leg()
{
    humanoid::buildLeg(this, false);
}

void ROBOT19DOF_3D::right_hand()
{
    buildArm(this, false);
}

void ROBOT19DOF_3D::center_body()
{
    humanoid::buildBodyWithHead(this);
}
