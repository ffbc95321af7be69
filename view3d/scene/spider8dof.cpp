/*
 * Builds the 8-DOF spider's scene graph and joint table from constant data. buildLeg turns each of
 * the four Leg records into five pivots and four meshes and hands them to robot3d::buildLimb under
 * the leg's prefix; the body is one pivot with one mesh. kJoints maps the eight joints onto
 * pivots: a hip turns one pivot about z, and a knee turns three pivots about y together. joints()
 * builds its table once.
 */
#include "spider8dof.h"

namespace {

using S = SPIDER8DOF_3D;
using robot3d::Axis;
using robot3d::Pivot;

const char kRootLeft[] = "qrc:/obj/spider8dof/leftroot.obj";
const char kRootRight[] = "qrc:/obj/spider8dof/rightroot.obj";
const char kUpperLink[] = "qrc:/obj/spider8dof/mid_up.obj";
const char kLowerLeft[] = "qrc:/obj/spider8dof/leftmid_down.obj";
const char kLowerRight[] = "qrc:/obj/spider8dof/rightmid_down.obj";
const char kFoot[] = "qrc:/obj/spider8dof/foot_bottom.obj";
const char kBody[] = "qrc:/obj/spider8dof/body.obj";

// One leg: hip (on the body), root (the hip's fixed turn about z), the lower
// and upper knee links on the root, and the foot at the end of the lower link.
struct Leg {
    const char *prefix;
    // hip is the only parentless pivot of a leg. midDown and midUp both hang on root, and foot
    // hangs on midDown only.
    Pivot<S> hip, root, midDown, midUp, foot;
    // hipAt places the hip on the body; midDownAt and midUpAt are offsets from root, and footAt is
    // an offset from midDown.
    QVector3D hipAt, midDownAt, midUpAt, footAt;
    // Fixed turn of root about z relative to hip: 45 on the left legs, -45 on the right.
    float rootTurn;
    const char *rootMesh;
    // The lower-link mesh differs by side, while the upper link and the foot use one mesh for all
    // legs.
    const char *midDownMesh;
    QVector3D rootMeshTurn, midUpMeshTurn, midDownMeshTurn, footMeshTurn;
    QRgb colour;
};

const Leg kLeftOne = {"left_one_", &S::left_one_hip, &S::left_one_root, &S::left_one_mid_down,
                      &S::left_one_mid_up, &S::left_one_foot,
                      {-35.4f, 23.15f, -39.5f}, {-27.8f, -33, 17}, {-39.2f, 1, 38.5f},
                      {-42.52f, 14.87f, -8.53f}, 45, kRootLeft, kLowerLeft,
                      {180, 180, 0}, {0, 149, 0}, {0, 180, -90}, {-90, 90, 0}, qRgb(100, 200, 100)};
const Leg kLeftTwo = {"left_two_", &S::left_two_hip, &S::left_two_root, &S::left_two_mid_down,
                      &S::left_two_mid_up, &S::left_two_foot,
                      {35.4f, 68.67f, -39.5f}, {27.8f, 33, 17}, {39.2f, -1, 38.5f},
                      {42.52f, -14.87f, -8.53f}, 45, kRootLeft, kLowerLeft,
                      {180, 180, 180}, {0, -149, 180}, {0, 180, 90}, {90, 90, 0}, qRgb(200, 0, 100)};
// right_one's hip is left_one's mirrored in x (35.4 against -35.4), and right_two's hip mirrors
// left_two's the same way.
const Leg kRightOne = {"right_one_", &S::right_one_hip, &S::right_one_root, &S::right_one_mid_down,
                       &S::right_one_mid_up, &S::right_one_foot,
                       {35.4f, 23.15f, -39.5f}, {27.8f, -33, 17}, {39.2f, -12, 38.5f},
                       {42.52f, 38.5f, -8.53f}, -45, kRootRight, kLowerRight,
                       {-90, 90, 0}, {0, -149, 180}, {0, 180, 90}, {90, 90, 0}, qRgb(255, 160, 160)};
const Leg kRightTwo = {"right_two_", &S::right_two_hip, &S::right_two_root, &S::right_two_mid_down,
                       &S::right_two_mid_up, &S::right_two_foot,
                       {-35.4f, 68.67f, -39.5f}, {-27.8f, 33, 17}, {-39.2f, 12, 38.5f},
                       {-42.52f, -38.5f, -8.53f}, -45, kRootRight, kLowerRight,
                       {90, -90, 180}, {0, 149, 0}, {0, 180, -90}, {-90, 90, 0}, qRgb(100, 200, 200)};

void buildLeg(S *robot, const Leg &leg)
{
    // root has no offset, so it sits at the hip's origin and only adds rootTurn.
    const robot3d::PivotNode<S> pivots[] = {
        {"hip", leg.hip, nullptr, leg.hipAt, {}},
        {"root", leg.root, leg.hip, {}, {0, 0, leg.rootTurn}},
        {"mid_down", leg.midDown, leg.root, leg.midDownAt, {}},
        {"mid_up", leg.midUp, leg.root, leg.midUpAt, {}},
        {"foot", leg.foot, leg.midDown, leg.footAt, {}},
    };
    // One mesh per pivot except hip, each tinted with the leg's colour.
    const robot3d::MeshNode<S> meshes[] = {
        {"root_mesh", leg.root, leg.rootMesh, {}, leg.rootMeshTurn, leg.colour},
        {"mid_up_mesh", leg.midUp, kUpperLink, {}, leg.midUpMeshTurn, leg.colour},
        {"mid_down_mesh", leg.midDown, leg.midDownMesh, {}, leg.midDownMeshTurn, leg.colour},
        {"foot_mesh", leg.foot, kFoot, {}, leg.footMeshTurn, leg.colour},
    };
    robot3d::buildLimb(robot, QLatin1String(leg.prefix), pivots, meshes);
}

// A knee turns both links by the joint angle and the foot back by 1.3 times
// it; the lower link's angle is the joint's.
constexpr robot3d::Joint<S> knee(Pivot<S> midDown, Pivot<S> midUp, Pivot<S> foot, int sign,
                                 bool wholeDegreeGoal)
{
    // The 3 after the pivot list is its length. With factors 1.0, 1.0 and -1.3, a joint angle of
    // 20 turns midDown and midUp by 20 about y and the foot by -26.
    return {sign, {{midDown, Axis::Y, 1.0}, {midUp, Axis::Y, 1.0}, {foot, Axis::Y, -1.3}}, 3,
            wholeDegreeGoal, nullptr, nullptr, Axis::Z, 1.0f};
}

constexpr robot3d::Joint<S> hip(Pivot<S> pivot, bool wholeDegreeGoal)
{
    // Every hip uses the same axis and sign; only the whole-degree flag varies.
    return robot3d::singleTurn<S>(pivot, Axis::Z, -1, wholeDegreeGoal);
}

// The animation goals of joints 3 to 8 are whole degrees; those of the
// right_two leg (joints 1 and 2) keep their fraction.
const robot3d::Joint<S> kJoints[] = {
    knee(&S::right_two_mid_down, &S::right_two_mid_up, &S::right_two_foot, -1, false),
    hip(&S::right_two_hip, false),
    hip(&S::left_one_hip, true),
    knee(&S::left_one_mid_down, &S::left_one_mid_up, &S::left_one_foot, +1, true),
    knee(&S::left_two_mid_down, &S::left_two_mid_up, &S::left_two_foot, -1, true),
    hip(&S::left_two_hip, true),
    hip(&S::right_one_hip, true),
    knee(&S::right_one_mid_down, &S::right_one_mid_up, &S::right_one_foot, +1, true),
};

} // namespace

// Builds the four legs, then the body.
SPIDER8DOF_3D::SPIDER8DOF_3D(Qt3DCore::QNode *parent) : Qt3DCore::QEntity(parent)
{
    robot3d::addOwnComponents(this, &m_mesh, &m_transform);
    left_one();
    left_two();
    right_one();
    right_two();
    center_body();
}

SPIDER8DOF_3D::~SPIDER8DOF_3D() = default;

const robot3d::JointTable<SPIDER8DOF_3D> &SPIDER8DOF_3D::joints()
{
    // Built once, on the first call. The entries run right_two knee and hip, left_one hip and
    // knee, left_two knee and hip, then right_one hip and knee, so knee and hip swap places from
    // one leg to the next.
    static const robot3d::JointTable<S> table = robot3d::jointTable(kJoints, kalovan::AngleArithmetic::Double);
    return table;
}

void SPIDER8DOF_3D::left_one()
{
    buildLeg(this, kLeftOne);
}

void SPIDER8DOF_3D::left_two()
{
    buildLeg(this, kLeftTwo);
}

void SPIDER8DOF_3D::right_one()
{
    buildLeg(this, kRightOne);
}

void SPIDER8DOF_3D::right_two()
{
    buildLeg(this, kRightTwo);
}

void SPIDER8DOF_3D::center_body()
{
    static const robot3d::PivotNode<S> pivots[] = {{"center_body_root", &S::center_body_root, nullptr, {}, {}}};
    // A single body mesh, turned -90 about x.
    static const robot3d::MeshNode<S> meshes[] = {
        {"center_body_mesh", &S::center_body_root, kBody, {}, {-90, 0, 0}, qRgb(0, 206, 28)}};
    robot3d::buildLimb(this, QString(), pivots, meshes);
}
