/*
 * Builds the 4-DOF biped: each leg is a middle pivot on the robot entity with a foot pivot under
 * it, plus a lone waist pivot, each with its mesh, all from static tables. The joint table runs
 * left foot, left middle, right middle, right foot. The feet roll about z with opposite signs, and
 * both middles swing about y with sign +1.
 */
#include "robot4dof.h"

namespace {

using R = ROBOT4DOF_3D;
using robot3d::Axis;

// Every mesh of a part gets that part's diffuse colour: one for each leg and one for the body.
constexpr QRgb kLeftLeg = qRgb(100, 255, 255);
constexpr QRgb kRightLeg = qRgb(200, 200, 100);
constexpr QRgb kBody = qRgb(0, 206, 28);

const robot3d::Joint<R> kJoints[] = {
    robot3d::singleTurn<R>(&R::left_leg_foot, Axis::Z, -1),
    robot3d::singleTurn<R>(&R::left_leg_middle, Axis::Y, +1),
    robot3d::singleTurn<R>(&R::right_leg_middle, Axis::Y, +1),
    robot3d::singleTurn<R>(&R::right_leg_foot, Axis::Z, +1),
};

} // namespace

ROBOT4DOF_3D::ROBOT4DOF_3D(Qt3DCore::QNode *parent) : Qt3DCore::QEntity(parent)
{
    robot3d::addOwnComponents(this, &m_mesh, &m_transform);
    left_leg();
    right_leg();
    center_body();
}

ROBOT4DOF_3D::~ROBOT4DOF_3D() = default;

const robot3d::JointTable<ROBOT4DOF_3D> &ROBOT4DOF_3D::joints()
{
    static const robot3d::JointTable<R> table = robot3d::jointTable(kJoints, kalovan::AngleArithmetic::Single);
    return table;
}

void ROBOT4DOF_3D::left_leg()
{
    // The middle pivots sit at x = -34.75 and +34.75 from the robot origin, and each foot at y
    // -81.4, z 46.1 from its middle. A parent row must come before its child, because buildLimb
    // reads robot->*p.parent as it goes.
    static const robot3d::PivotNode<R> pivots[] = {
        {"left_leg_middle", &R::left_leg_middle, nullptr, {-34.75f, 0, 0}, {}},
        {"left_leg_foot", &R::left_leg_foot, &R::left_leg_middle, {0, -81.4f, 46.1f}, {}},
    };
    static const robot3d::MeshNode<R> meshes[] = {
        {"left_leg_foot_mesh", &R::left_leg_foot, "qrc:/obj/robot4dof/leftfoot.obj", {}, {}, kLeftLeg},
        {"left_leg_middle_mesh", &R::left_leg_middle, "qrc:/obj/robot4dof/leftmiddle.obj", {}, {0, 90, 0}, kLeftLeg},
    };
    // An empty prefix keeps the table names as the node names; these already carry the side.
    robot3d::buildLimb(this, QString(), pivots, meshes);
}

void ROBOT4DOF_3D::right_leg()
{
    static const robot3d::PivotNode<R> pivots[] = {
        {"right_leg_middle", &R::right_leg_middle, nullptr, {34.75f, 0, 0}, {}},
        {"right_leg_foot", &R::right_leg_foot, &R::right_leg_middle, {0, -81.4f, 46.1f}, {}},
    };
    static const robot3d::MeshNode<R> meshes[] = {
        {"right_leg_foot_mesh", &R::right_leg_foot, "qrc:/obj/robot4dof/rightfoot.obj", {}, {0, 180, 0}, kRightLeg},
        {"right_leg_middle_mesh", &R::right_leg_middle, "qrc:/obj/robot4dof/rightmiddle.obj", {}, {0, -90, 0},
         kRightLeg},
    };
    robot3d::buildLimb(this, QString(), pivots, meshes);
}

void ROBOT4DOF_3D::center_body()
{
    // No joint names the waist, so tiles and ticks leave it where it was built.
    static const robot3d::PivotNode<R> pivots[] = {{"center_body_waist", &R::center_body_waist, nullptr, {}, {}}};
    static const robot3d::MeshNode<R> meshes[] = {
        {"center_body_waist_mesh", &R::center_body_waist, "qrc:/obj/robot4dof/waist.obj", {}, {0, 180, 0}, kBody}};
    robot3d::buildLimb(this, QString(), pivots, meshes);
}
