/*
 * Builds the 18-DOF spider's scene graph from constant leg tables and describes how its joints
 * turn. Each leg is one Leg record. buildLeg turns it into a chain of pivots, with a mount at the
 * head when the record has one. buildLegFrom then adds the leg's three meshes and hands both lists
 * to robot3d::buildLimb under the leg's name prefix. The constructor builds the six legs and then
 * the body, and joints() wraps kJoints in a table that is made once.
 */
#include "spider18dof.h"

namespace {

using S = SPIDER18DOF_3D;
using robot3d::Axis;
using robot3d::Pivot;

const char kRootLeft[] = "qrc:/obj/spider18dof/leftroot.obj";
const char kRootRight[] = "qrc:/obj/spider18dof/rightroot.obj";
const char kMiddleLink[] = "qrc:/obj/spider18dof/legmiddle.obj";
const char kFootLeft[] = "qrc:/obj/spider18dof/leftfoot.obj";
const char kFootRight[] = "qrc:/obj/spider18dof/rightfoot.obj";
const char kBody[] = "qrc:/obj/spider18dof/body.obj";

// One leg: an optional mount (front and rear legs), the root, the middle
// link's fixed base, the middle link and the foot.
struct Leg {
    // Name prefix passed to robot3d::buildLimb; it matches the member names, as left_one_ does for
    // left_one_root.
    const char *prefix;
    // Members of S that receive the leg's parts. mount is null for the two middle legs, and
    // buildLeg chooses the pivot list by that test.
    Pivot<S> mount, root, middleBase, middle, foot;
    // Read only when mount is set: mountAt places the mount, and mountTurn is its fixed turn about
    // z.
    QVector3D mountAt;
    float mountTurn;
    // rootAt places the root relative to the mount, or with no parent when there is no mount; the
    // front and rear legs leave it empty, so their root sits at the mount's origin. middleBaseAt
    // and footAt are offsets from the root and the middle link.
    QVector3D rootAt, middleBaseAt, middleBaseTurn, footAt;
    const char *rootMesh;
    const char *footMesh;
    // Per-mesh turns, applied to the mesh on the root, middle and foot pivots.
    QVector3D rootMeshTurn, middleMeshTurn, footMeshTurn;
    QRgb colour;
};

const Leg kLeftOne = {"left_one_", &S::left_one_mount, &S::left_one_root, &S::left_one_middle_base,
                      &S::left_one_middle, &S::left_one_foot,
                      {-39, 72.3f, 52.25f}, -60, {}, {-28.05f, 25.5f, -46.5f}, {0, 45, 0}, {-84.76f, 0, 0},
                      kRootLeft, kFootLeft, {0, -90, 0}, {180, 0, 0}, {0, 180, 0}, qRgb(100, 255, 255)};
// A middle leg: mountAt and mountTurn are unused, and rootAt puts the root straight on the body at
// z 52.25.
const Leg kLeftTwo = {"left_two_", nullptr, &S::left_two_root, &S::left_two_middle_base,
                      &S::left_two_middle, &S::left_two_foot,
                      {}, 0, {-64.5f, 0, 52.25f}, {-28.05f, 25.5f, -46.5f}, {0, 45, 0}, {-84.76f, 0, 0},
                      kRootLeft, kFootLeft, {0, -90, 0}, {180, 0, 0}, {0, 180, 0}, qRgb(100, 200, 100)};
const Leg kLeftThree = {"left_three_", &S::left_three_mount, &S::left_three_root, &S::left_three_middle_base,
                        &S::left_three_middle, &S::left_three_foot,
                        {-39, -72.25f, 52.3f}, 60, {}, {-28.05f, 25.5f, -46.5f}, {0, 45, 0}, {-84.76f, 0, 0},
                        kRootLeft, kFootLeft, {0, -90, 0}, {180, 0, 0}, {0, 180, 0}, qRgb(200, 200, 100)};
const Leg kRightOne = {"right_one_", &S::right_one_mount, &S::right_one_root, &S::right_one_middle_base,
                       &S::right_one_middle, &S::right_one_foot,
                       {39, 72.25f, 52.3f}, -30, {}, {-27, 28, -46.5f}, {45, 0, 0}, {2, 84.76f, 0},
                       kRootRight, kFootRight, {0, -90, 0}, {180, 0, 90}, {180, 0, 90}, qRgb(200, 0, 100)};
// right_two differs from right_one and right_three: its middle base turns {0, 135, 0} instead of
// {45, 0, 0}, its middle and foot meshes are unturned, and its joints turn about Y where theirs
// turn about X.
const Leg kRightTwo = {"right_two_", nullptr, &S::right_two_root, &S::right_two_middle_base,
                       &S::right_two_middle, &S::right_two_foot,
                       {}, 0, {64.5f, 0, 52.25f}, {28.05f, 27.5f, -46.5f}, {0, 135, 0}, {-84.76f, -2, 0},
                       kRootRight, kFootRight, {-90, -90, 0}, {}, {}, qRgb(200, 100, 200)};
const Leg kRightThree = {"right_three_", &S::right_three_mount, &S::right_three_root,
                         &S::right_three_middle_base, &S::right_three_middle, &S::right_three_foot,
                         {39, -72.25f, 52.3f}, -150, {}, {-27, 28, -46.5f}, {45, 0, 0}, {2, 84.76f, 0},
                         kRootRight, kFootRight, {0, -90, 0}, {180, 0, 90}, {180, 0, 90}, qRgb(255, 160, 160)};

// P is deduced from the array passed in: 5 pivots for a mounted leg, 4 otherwise.
template <std::size_t P>
void buildLegFrom(S *robot, const Leg &leg, const robot3d::PivotNode<S> (&pivots)[P])
{
    // Every leg gets the same three meshes, one on each moving pivot; the middle link uses one
    // model shared by all legs.
    const robot3d::MeshNode<S> meshes[] = {
        {"root_mesh", leg.root, leg.rootMesh, {}, leg.rootMeshTurn, leg.colour},
        {"middle_mesh", leg.middle, kMiddleLink, {}, leg.middleMeshTurn, leg.colour},
        {"foot_mesh", leg.foot, leg.footMesh, {}, leg.footMeshTurn, leg.colour},
    };
    robot3d::buildLimb(robot, QLatin1String(leg.prefix), pivots, meshes);
}

void buildLeg(S *robot, const Leg &leg)
{
    // In both lists each pivot's parent comes earlier, and the first pivot has no parent.
    if (leg.mount) {
        const robot3d::PivotNode<S> pivots[] = {
            {"mount", leg.mount, nullptr, leg.mountAt, {0, 0, leg.mountTurn}},
            {"root", leg.root, leg.mount, leg.rootAt, {}},
            {"middle_base", leg.middleBase, leg.root, leg.middleBaseAt, leg.middleBaseTurn},
            {"middle", leg.middle, leg.middleBase, {}, {}},
            {"foot", leg.foot, leg.middle, leg.footAt, {}},
        };
        buildLegFrom(robot, leg, pivots);
    } else {
        const robot3d::PivotNode<S> pivots[] = {
            {"root", leg.root, nullptr, leg.rootAt, {}},
            {"middle_base", leg.middleBase, leg.root, leg.middleBaseAt, leg.middleBaseTurn},
            {"middle", leg.middle, leg.middleBase, {}, {}},
            {"foot", leg.foot, leg.middle, leg.footAt, {}},
        };
        buildLegFrom(robot, leg, pivots);
    }
}

// Forwards to singleTurn so the kJoints table stays short.
constexpr robot3d::Joint<S> turn(Pivot<S> pivot, Axis axis, int sign)
{
    return robot3d::singleTurn<S>(pivot, axis, sign);
}

// The left legs number their joints foot, middle, root; the right legs root,
// middle, foot.
const robot3d::Joint<S> kJoints[] = {
    turn(&S::left_one_foot, Axis::Y, +1),      turn(&S::left_one_middle, Axis::Y, -1),
    turn(&S::left_one_root, Axis::Z, +1),      turn(&S::left_two_foot, Axis::Y, +1),
    turn(&S::left_two_middle, Axis::Y, -1),    turn(&S::left_two_root, Axis::Z, +1),
    turn(&S::left_three_foot, Axis::Y, +1),    turn(&S::left_three_middle, Axis::Y, -1),
    turn(&S::left_three_root, Axis::Z, +1),    turn(&S::right_one_root, Axis::Z, -1),
    turn(&S::right_one_middle, Axis::X, +1),   turn(&S::right_one_foot, Axis::X, -1),
    turn(&S::right_two_root, Axis::Z, -1),     turn(&S::right_two_middle, Axis::Y, -1),
    turn(&S::right_two_foot, Axis::Y, +1),     turn(&S::right_three_root, Axis::Z, -1),
    turn(&S::right_three_middle, Axis::X, +1), turn(&S::right_three_foot, Axis::X, -1),
};

} // namespace

SPIDER18DOF_3D::SPIDER18DOF_3D(Qt3DCore::QNode *parent) : Qt3DCore::QEntity(parent)
{
    robot3d::addOwnComponents(this, &m_mesh, &m_transform);
    left_one();
    left_two();
    left_three();
    right_one();
    right_two();
    right_three();
    center_body();
}

SPIDER18DOF_3D::~SPIDER18DOF_3D() = default;

const robot3d::JointTable<SPIDER18DOF_3D> &SPIDER18DOF_3D::joints()
{
    // Built once, on the first call, from kJoints' 18 entries: three per leg, with the legs in the
    // order left_one, left_two, left_three, right_one, right_two, right_three.
    static const robot3d::JointTable<S> table = robot3d::jointTable(kJoints, kalovan::AngleArithmetic::Single);
    return table;
}

void SPIDER18DOF_3D::left_one()
{
    buildLeg(this, kLeftOne);
}

void SPIDER18DOF_3D::left_two()
{
    buildLeg(this, kLeftTwo);
}

void SPIDER18DOF_3D::left_three()
{
    buildLeg(this, kLeftThree);
}

void SPIDER18DOF_3D::right_one()
{
    buildLeg(this, kRightOne);
}

void SPIDER18DOF_3D::right_two()
{
    buildLeg(this, kRightTwo);
}

void SPIDER18DOF_3D::right_three()
{
    buildLeg(this, kRightThree);
}

void SPIDER18DOF_3D::center_body()
{
    // The body is one parentless pivot carrying two plates. The second plate is the same mesh
    // raised 52.25 along z, the height at which the middle roots and the mounts sit (52.25 to
    // 52.3).
    static const robot3d::PivotNode<S> pivots[] = {{"center_body_root", &S::center_body_root, nullptr, {}, {}}};
    static const robot3d::MeshNode<S> meshes[] = {
        {"center_body_mesh", &S::center_body_root, kBody, {}, {90, 0, 0}, qRgb(0, 206, 28)},
        {"center_body_mesh_2", &S::center_body_root, kBody, {0, 0, 52.25f}, {90, 0, 0}, qRgb(0, 206, 28)},
    };
    // An empty prefix leaves the body's names as written.
    robot3d::buildLimb(this, QString(), pivots, meshes);
}
