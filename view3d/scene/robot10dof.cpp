#include "robot10dof.h"

#include "humanoid_parts.h"

namespace {

using R = ROBOT10DOF_3D;
using robot3d::Axis;
using robot3d::singleTurn;

// The left leg from the foot up, then the right leg from the hip down: the
// legs' joints are mirror pairs (1 and 10, 2 and 9, ...) of opposite sign.
const robot3d::Joint<R> kJoints[] = {
    singleTurn<R>(&R::left_leg_foot, Axis::Z, +1),   singleTurn<R>(&R::left_leg_calf, Axis::X, -1),
    singleTurn<R>(&R::left_leg_knee, Axis::X, +1),   singleTurn<R>(&R::left_leg_upper, Axis::X, -1),
    singleTurn<R>(&R::left_leg_root, Axis::Z, -1),   singleTurn<R>(&R::right_leg_root, Axis::Z, +1),
    singleTurn<R>(&R::right_leg_upper, Axis::X, +1), singleTurn<R>(&R::right_leg_knee, Axis::X, -1),
    singleTurn<R>(&R::right_leg_calf, Axis::X, +1),  singleTurn<R>(&R::right_leg_foot, Axis::Z, -1),
};

} // namespace

ROBOT10DOF_3D::ROBOT10DOF_3D(Qt3DCore::QNode *parent) : Qt3DCore::QEntity(parent)
{
    robot3d::addOwnComponents(this, &m_mesh, &m_transform);
    left_leg();
    right_leg();
    center_body();
}

ROBOT10DOF_3D::~ROBOT10DOF_3D() = default;

const robot3d::JointTable<ROBOT10DOF_3D> &ROBOT10DOF_3D::joints()
{
    static const robot3d::JointTable<R> table = robot3d::jointTable(kJoints, kalovan::AngleArithmetic::Single);
    return table;
}

void ROBOT10DOF_3D::left_leg()
{
    humanoid::buildLeg(this, true);
}

void ROBOT10DOF_3D::right_leg()
{
    humanoid::buildLeg(this, false);
}

void ROBOT10DOF_3D::center_body()
{
    humanoid::buildWaist(this);
}
