// The robots' scene trees (every pivot and mesh node: parent, place, fixed
// angles, mesh file and colour) and the 3D window's camera, light, robot
// set-ups, mouse and wheel, built offscreen without rendering.
#include <QMouseEvent>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QFirstPersonCameraController>
#include <Qt3DExtras/QForwardRenderer>
#include <Qt3DExtras/QPhongMaterial>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraLens>
#include <Qt3DRender/QMesh>
#include <Qt3DRender/QPointLight>

#include <functional>
#include <memory>

#include "manipulator5dof.h"
#include "manipulator6dof.h"
#include "model.h"
#include "robot10dof.h"
#include "robot17dof.h"
#include "robot19dof.h"
#include "robot4dof.h"
#include "spider18dof.h"
#include "spider8dof.h"
#include "testkit.h"
#include "view3dkit.h"
#include "widget3d.h"

using testkit::sceneNode;
using namespace testkit::panels;

namespace {

// A robot built under a plain root, as the 3D window builds it.
struct BuiltRobot {
    // Owns the root. The robot is created as the root's child, so destroying a BuiltRobot destroys
    // the robot's whole tree with it.
    std::unique_ptr<Qt3DCore::QEntity> root{new Qt3DCore::QEntity};
    // The entity the factory made under root. It is not owned here; the root owns it.
    Qt3DCore::QEntity *robot = nullptr;
};

// Adapts each robot class's constructor to one function-pointer type, so build can keep all eight
// factories in one map.
template <class Robot>
Qt3DCore::QEntity *create(Qt3DCore::QNode *parent)
{
    return new Robot(parent);
}

// Builds a panel's robot under a fresh root. The panel must be one of the eight keys of the map
// below, which are the same panel names that rowsOf and memberFor use.
BuiltRobot build(const QString &panel)
{
    // Built once per process. A panel added here needs a matching entry in rowsOf's tables and in
    // memberFor's map.
    static const QMap<QString, Qt3DCore::QEntity *(*)(Qt3DCore::QNode *)> factories = {
        {kSpider8, &create<SPIDER8DOF_3D>},     {kSpider18, &create<SPIDER18DOF_3D>},
        {kArm5, &create<MANIPULATOR5DOF_3D>},   {kArm6, &create<MANIPULATOR6DOF_3D>},
        {kRobot4, &create<ROBOT4DOF_3D>},       {kRobot10, &create<ROBOT10DOF_3D>},
        {kRobot17, &create<ROBOT17DOF_3D>},     {kRobot19, &create<ROBOT19DOF_3D>},
    };
    BuiltRobot built;
    // The factory parents the new robot to the root, so ownership passes to the unique_ptr held by
    // built.
    built.robot = factories.value(panel)(built.root.get());
    // Moving the unique_ptr out keeps the root, and so the robot, alive for the caller.
    return built;
}

// The window's member for a panel's robot.
Qt3DCore::QEntity *memberFor(const widget3D &view, const QString &panel)
{
    // Rebuilt on each call because it reads the view's current member pointers. An unknown panel
    // gives a null entity.
    const QMap<QString, Qt3DCore::QEntity *> members = {
        {kSpider8, view.spider8DOF}, {kSpider18, view.spider18DOF}, {kArm5, view.manipulator5DOF},
        {kArm6, view.manipulator6DOF}, {kRobot4, view.robot4DOF},   {kRobot10, view.robot10DOF},
        {kRobot17, view.robot17DOF}, {kRobot19, view.robot19DOF}};
    return members.value(panel);
}

// The robot a window shows, whichever member holds it.
Qt3DCore::QEntity *robotOf(const widget3D &view)
{
    // The eight robot members in one list, so the loop can check that at most one of them is set.
    const QList<Qt3DCore::QEntity *> robots = {view.spider8DOF,       view.spider18DOF, view.manipulator5DOF,
                                               view.manipulator6DOF,  view.robot4DOF,   view.robot10DOF,
                                               view.robot17DOF,       view.robot19DOF};
    // Stays null when no member holds a robot, as in a window whose panel matches none.
    Qt3DCore::QEntity *shown = nullptr;
    for (Qt3DCore::QEntity *robot : robots) {
        // A second non-null member makes the result null, so comparing it with memberFor fails
        // when two robots were built.
        if (robot && shown)
            return nullptr; // never two
        if (robot)
            shown = robot;
    }
    return shown;
}

// One expected scene node. It is one data row of sceneNodes, and the unit that
// sceneHoldsTheTablesOnly and checkMembers count.
struct NodeRow {
    QString name;
    // A non-empty parent is matched by the parent's objectName, not by pointer.
    QString parent; // empty: the robot entity
    // Compared exactly with the node's transform translation.
    QVector3D translation;
    // Euler angles in degrees, compared through testkit::eulerAngles.
    QVector3D rotation;
    // A qrc URL string. The empty string also means the node's mesh component has no source.
    QString mesh;   // empty: a pivot
    // Checked only on mesh rows; pivot rows leave it default.
    QColor colour;
};

// Adds one data row. The values must follow the order of the addColumn calls in sceneNodes_data.
void addRow(const QString &panel, const NodeRow &row)
{
    // The tag is the panel followed by the node name, so tags stay unique while node names are
    // unique within a panel.
    QTest::addRow("%s %s", qPrintable(panel), qPrintable(row.name))
        << panel << row.name << row.parent << row.translation << row.rotation << row.mesh << row.colour;
}

// Turns a file stem into its resource URL in the 8-DOF spider folder, e.g. "body" gives
// qrc:/obj/spider8dof/body.obj.
QString spider8Mesh(const char *file)
{
    return QStringLiteral("qrc:/obj/spider8dof/%1.obj").arg(QLatin1String(file));
}

// Same as spider8Mesh, for the 18-DOF spider's folder.
QString spider18Mesh(const char *file)
{
    return QStringLiteral("qrc:/obj/spider18dof/%1.obj").arg(QLatin1String(file));
}

// The 8-DOF spider's legs as its node tables give them, column by column.
struct Spider8Leg {
    // Prefix of every node name of the leg, joined to each suffix by an underscore.
    const char *leg;
    // Translations of the four placed pivots. hip hangs from the robot, mid_down and mid_up from
    // root, and foot from mid_down, as spider8Rows wires them.
    QVector3D hip, midDown, midUp, foot;
    // The root pivot's only rotation, about z.
    float rootZ;
    // File stem of the root mesh, which differs between the left and right legs.
    const char *rootMesh;
    // Euler turns of the root and mid_up meshes, which sit at their pivot's origin.
    QVector3D rootMeshTurn, midUpMeshTurn;
    // File stem of the mid_down mesh, also side dependent.
    const char *midDownMesh;
    QVector3D midDownMeshTurn, footMeshTurn;
    // Shared by all four meshes of the leg.
    QColor colour;
};

// One entry per leg, four in all; spider8Rows expands each into nine rows.
const Spider8Leg kSpider8Legs[] = {
    {"left_one", {-35.4f, 23.15f, -39.5f}, {-27.8f, -33, 17}, {-39.2f, 1, 38.5f}, {-42.52f, 14.87f, -8.53f}, 45,
     "leftroot", {180, 180, 0}, {0, 149, 0}, "leftmid_down", {0, 180, -90}, {-90, 90, 0}, QColor(100, 200, 100)},
    {"left_two", {35.4f, 68.67f, -39.5f}, {27.8f, 33, 17}, {39.2f, -1, 38.5f}, {42.52f, -14.87f, -8.53f}, 45,
     "leftroot", {180, 180, 180}, {0, -149, 180}, "leftmid_down", {0, 180, 90}, {90, 90, 0}, QColor(200, 0, 100)},
    {"right_one", {35.4f, 23.15f, -39.5f}, {27.8f, -33, 17}, {39.2f, -12, 38.5f}, {42.52f, 38.5f, -8.53f}, -45,
     "rightroot", {-90, 90, 0}, {0, -149, 180}, "rightmid_down", {0, 180, 90}, {90, 90, 0}, QColor(255, 160, 160)},
    {"right_two", {-35.4f, 68.67f, -39.5f}, {-27.8f, 33, 17}, {-39.2f, 12, 38.5f}, {-42.52f, -38.5f, -8.53f}, -45,
     "rightroot", {90, -90, 180}, {0, 149, 0}, "rightmid_down", {0, 180, -90}, {-90, 90, 0}, QColor(100, 200, 200)},
};

// Each leg gives five pivots and four meshes; the body adds a pivot and a mesh. That is 4 × 9 + 2
// = 38 rows, 21 of them pivots, which checkMembers matches against the 21 entries of
// kSpider8Members.
QList<NodeRow> spider8Rows()
{
    QList<NodeRow> rows;
    for (const Spider8Leg &l : kSpider8Legs) {
        // E.g. "left_one" becomes "left_one_", so the hip row is named "left_one_hip".
        const QString leg = QLatin1String(l.leg) + QLatin1Char('_');
        // The tests look nodes up by name, so row order does not matter; only names, parents and
        // values do.
        rows << NodeRow{leg + "hip", {}, l.hip, {}, {}, {}}
             << NodeRow{leg + "root", leg + "hip", {}, {0, 0, l.rootZ}, {}, {}}
             << NodeRow{leg + "mid_down", leg + "root", l.midDown, {}, {}, {}}
             << NodeRow{leg + "mid_up", leg + "root", l.midUp, {}, {}, {}}
             << NodeRow{leg + "foot", leg + "mid_down", l.foot, {}, {}, {}}
             << NodeRow{leg + "root_mesh", leg + "root", {}, l.rootMeshTurn, spider8Mesh(l.rootMesh), l.colour}
             << NodeRow{leg + "mid_up_mesh", leg + "mid_up", {}, l.midUpMeshTurn, spider8Mesh("mid_up"), l.colour}
             << NodeRow{leg + "mid_down_mesh", leg + "mid_down", {}, l.midDownMeshTurn, spider8Mesh(l.midDownMesh),
                        l.colour}
             << NodeRow{leg + "foot_mesh", leg + "foot", {}, l.footMeshTurn, spider8Mesh("foot_bottom"), l.colour};
    }
    // The body pivot has neither place nor turn and hangs straight from the robot entity.
    rows << NodeRow{"center_body_root", {}, {}, {}, {}, {}}
         << NodeRow{"center_body_mesh", "center_body_root", {}, {-90, 0, 0}, spider8Mesh("body"), QColor(0, 206, 28)};
    return rows;
}

// The 18-DOF spider's legs; a leg without a mount has an empty mount turn.
struct Spider18Leg {
    // Name prefix of the leg's nodes, as in Spider8Leg.
    const char *leg;
    // Whether the leg has an extra mount pivot above its root; four of the six legs do.
    bool mounted;
    // Translation of the mount, read only when mounted is true.
    QVector3D mount;
    // The mount's rotation about z, read only when mounted is true.
    float mountZ;
    // The root's translation, which is empty on mounted legs because their place is in the mount.
    // Then middle_base's place and turn, and the foot's place.
    QVector3D root, middleBase, middleBaseTurn, foot;
    // "left" or "right", put in front of the root and foot mesh stems.
    const char *side;
    // Euler turns of the leg's three meshes.
    QVector3D rootMeshTurn, middleMeshTurn, footMeshTurn;
    QColor colour;
};

// Six legs. left_two and right_two have no mount, so their roots carry the translation and hang
// directly from the robot.
const Spider18Leg kSpider18Legs[] = {
    {"left_one", true, {-39, 72.3f, 52.25f}, -60, {}, {-28.05f, 25.5f, -46.5f}, {0, 45, 0}, {-84.76f, 0, 0},
     "left", {0, -90, 0}, {180, 0, 0}, {0, 180, 0}, QColor(100, 255, 255)},
    {"left_two", false, {}, 0, {-64.5f, 0, 52.25f}, {-28.05f, 25.5f, -46.5f}, {0, 45, 0}, {-84.76f, 0, 0},
     "left", {0, -90, 0}, {180, 0, 0}, {0, 180, 0}, QColor(100, 200, 100)},
    {"left_three", true, {-39, -72.25f, 52.3f}, 60, {}, {-28.05f, 25.5f, -46.5f}, {0, 45, 0}, {-84.76f, 0, 0},
     "left", {0, -90, 0}, {180, 0, 0}, {0, 180, 0}, QColor(200, 200, 100)},
    {"right_one", true, {39, 72.25f, 52.3f}, -30, {}, {-27, 28, -46.5f}, {45, 0, 0}, {2, 84.76f, 0},
     "right", {0, -90, 0}, {180, 0, 90}, {180, 0, 90}, QColor(200, 0, 100)},
    {"right_two", false, {}, 0, {64.5f, 0, 52.25f}, {28.05f, 27.5f, -46.5f}, {0, 135, 0}, {-84.76f, -2, 0},
     "right", {-90, -90, 0}, {}, {}, QColor(200, 100, 200)},
    {"right_three", true, {39, -72.25f, 52.3f}, -150, {}, {-27, 28, -46.5f}, {45, 0, 0}, {2, 84.76f, 0},
     "right", {0, -90, 0}, {180, 0, 90}, {180, 0, 90}, QColor(255, 160, 160)},
};

// Each leg gives an optional mount, four pivots and three meshes; the body adds three rows. That
// is 4 × 8 + 2 × 7 + 3 = 49 rows, 29 of them pivots, matching the 29 entries of kSpider18Members.
QList<NodeRow> spider18Rows()
{
    QList<NodeRow> rows;
    for (const Spider18Leg &l : kSpider18Legs) {
        const QString leg = QLatin1String(l.leg) + QLatin1Char('_');
        const QString side = QLatin1String(l.side);
        // Only mounted legs get a mount row, which then becomes the root's parent.
        if (l.mounted)
            rows << NodeRow{leg + "mount", {}, l.mount, {0, 0, l.mountZ}, {}, {}};
        // A root without a mount gets an empty parent, meaning the robot entity. middle sits at
        // its parent's origin with no turn.
        rows << NodeRow{leg + "root", l.mounted ? leg + "mount" : QString(), l.root, {}, {}, {}}
             << NodeRow{leg + "middle_base", leg + "root", l.middleBase, l.middleBaseTurn, {}, {}}
             << NodeRow{leg + "middle", leg + "middle_base", {}, {}, {}, {}}
             << NodeRow{leg + "foot", leg + "middle", l.foot, {}, {}, {}}
             << NodeRow{leg + "root_mesh", leg + "root", {}, l.rootMeshTurn,
                        spider18Mesh(qPrintable(side + "root")), l.colour}
             << NodeRow{leg + "middle_mesh", leg + "middle", {}, l.middleMeshTurn, spider18Mesh("legmiddle"), l.colour}
             << NodeRow{leg + "foot_mesh", leg + "foot", {}, l.footMeshTurn, spider18Mesh(qPrintable(side + "foot")),
                        l.colour};
    }
    // The two body meshes share file, turn and colour. The second sits 52.25 up along z and needs
    // its own name, because sceneNodes expects exactly one node per name.
    rows << NodeRow{"center_body_root", {}, {}, {}, {}, {}}
         << NodeRow{"center_body_mesh", "center_body_root", {}, {90, 0, 0}, spider18Mesh("body"), QColor(0, 206, 28)}
         << NodeRow{"center_body_mesh_2", "center_body_root", {0, 0, 52.25f}, {90, 0, 0}, spider18Mesh("body"),
                    QColor(0, 206, 28)};
    return rows;
}

// Resource URL of an OBJ file given as "folder/stem", e.g. "robot4dof/waist" gives
// qrc:/obj/robot4dof/waist.obj.
QString meshUrl(const char *folderAndFile)
{
    return QStringLiteral("qrc:/obj/%1.obj").arg(QLatin1String(folderAndFile));
}

// A pivot row and a mesh row; a pivot's name is its member's.
NodeRow pivot(const QString &name, const QString &parent, const QVector3D &at = {})
{
    // A pivot row has no turn, mesh or colour; `at` defaults to the origin.
    return {name, parent, at, {}, {}, {}};
}

// A mesh row hanging from its pivot, placed at `at` and turned by `turn`.
NodeRow meshOn(const QString &pivotName, const char *file, const QVector3D &turn, QRgb colour,
               const QVector3D &at = {}, const QString &name = QString())
{
    // The name defaults to pivotName + "_mesh"; an explicit name is needed when one pivot carries
    // two meshes. QColor(QRgb) takes the red, green and blue from the value and is opaque.
    return {name.isEmpty() ? pivotName + "_mesh" : name, pivotName, at, turn, meshUrl(file), QColor(colour)};
}

// Mesh colours as 0xRRGGBB values, shared by the humanoid tables.
const QRgb kLeftLeg = 0x64ffff;
const QRgb kRightLeg = 0xc8c864;
const QRgb kGreen = 0x00ce1c;
const QRgb kLeftArm = 0x64c864;
const QRgb kRightArm = 0xffa0a0;
const QRgb kHead = 0xc80064;

// Each leg has a middle and a foot pivot, and the waist adds one: five pivots, matching
// kRobot4Members, plus one mesh on each.
QList<NodeRow> robot4Rows()
{
    return {pivot("left_leg_middle", {}, {-34.75f, 0, 0}),
            pivot("left_leg_foot", "left_leg_middle", {0, -81.4f, 46.1f}),
            meshOn("left_leg_foot", "robot4dof/leftfoot", {0, 0, 0}, kLeftLeg),
            meshOn("left_leg_middle", "robot4dof/leftmiddle", {0, 90, 0}, kLeftLeg),
            pivot("right_leg_middle", {}, {34.75f, 0, 0}),
            pivot("right_leg_foot", "right_leg_middle", {0, -81.4f, 46.1f}),
            meshOn("right_leg_foot", "robot4dof/rightfoot", {0, 180, 0}, kRightLeg),
            meshOn("right_leg_middle", "robot4dof/rightmiddle", {0, -90, 0}, kRightLeg),
            pivot("center_body_waist", {}),
            meshOn("center_body_waist", "robot4dof/waist", {0, 180, 0}, kGreen)};
}

// The humanoid legs, as the 10-, 17- and 19-DOF tables give them.
QList<NodeRow> legRows()
{
    // Each leg chains five pivots, root → upper → knee → calf → foot, with its root directly under
    // the robot. The right leg mirrors the left in x.
    return {pivot("left_leg_root", {}, {-55.75f, -28.5f, -3.1f}),
            pivot("left_leg_upper", "left_leg_root", {-25, -64, -26.45f}),
            pivot("left_leg_knee", "left_leg_upper", {-1.5f, -80, 0}),
            pivot("left_leg_calf", "left_leg_knee", {1.5f, -64, 0}),
            pivot("left_leg_foot", "left_leg_calf", {25.5f, -46, 25}),
            meshOn("left_leg_root", "robot10dof/leftroot", {0, 180, 180}, kLeftLeg),
            meshOn("left_leg_upper", "robot10dof/leftupper", {180, -90, 90}, kLeftLeg),
            meshOn("left_leg_knee", "robot10dof/leftknee", {90, 180, 0}, kLeftLeg),
            meshOn("left_leg_calf", "robot10dof/leftcalf", {180, 0, 90}, kLeftLeg),
            meshOn("left_leg_foot", "robot10dof/leftfoot", {0, 0, 0}, kLeftLeg),
            pivot("right_leg_root", {}, {55.75f, -28.5f, -3.1f}),
            pivot("right_leg_upper", "right_leg_root", {25, -64, -26.45f}),
            pivot("right_leg_knee", "right_leg_upper", {1.5f, -80, 0}),
            pivot("right_leg_calf", "right_leg_knee", {-1.5f, -64, 0}),
            pivot("right_leg_foot", "right_leg_calf", {-25.5f, -46, 25}),
            meshOn("right_leg_root", "robot10dof/rightroot", {0, 180, 180}, kRightLeg),
            meshOn("right_leg_upper", "robot10dof/rightupper", {0, -90, 90}, kRightLeg),
            meshOn("right_leg_knee", "robot10dof/rightknee", {90, 0, 0}, kRightLeg),
            meshOn("right_leg_calf", "robot10dof/rightcalf", {0, 180, 90}, kRightLeg),
            meshOn("right_leg_foot", "robot10dof/rightfoot", {0, 180, 0}, kRightLeg)};
}

// The humanoid legs plus the waist: 11 pivots, matching kRobot10Members.
QList<NodeRow> robot10Rows()
{
    return legRows() << pivot("center_body_waist", {})
                     << meshOn("center_body_waist", "robot10dof/waist", {0, 180, 180}, kGreen);
}

// The arms up to the forearm, the waist, neck and head of the two humanoids.
QList<NodeRow> upperBodyRows(const char *leftForearm, const QVector3D &leftForearmTurn, const char *rightForearm,
                             const QVector3D &rightForearmTurn)
{
    // Only the forearm mesh differs between the two humanoids, so its file and turn are
    // parameters. Each arm chains chest → shoulder → bigarm → forearm under the robot; neck and
    // head hang from the waist.
    return {pivot("left_hand_chest", {}, {-70.25f, 57, -30}),
            pivot("left_hand_shoulder", "left_hand_chest", {-2, 0, 0}),
            pivot("left_hand_bigarm", "left_hand_shoulder", {-26.52f, 25, 21.35f}),
            pivot("left_hand_forearm", "left_hand_bigarm", {-66.8f, 0, 66.8f}),
            meshOn("left_hand_chest", "robot17dof/leftchest", {180, 0, 90}, kLeftArm),
            meshOn("left_hand_shoulder", "robot17dof/shoulder", {180, 0, 90}, kLeftArm),
            meshOn("left_hand_bigarm", "robot17dof/leftbigarm", {0, -135, 0}, kLeftArm),
            meshOn("left_hand_forearm", leftForearm, leftForearmTurn, kLeftArm),
            pivot("right_hand_chest", {}, {70.25f, 57, -30}),
            pivot("right_hand_shoulder", "right_hand_chest", {2, 0, 0}),
            pivot("right_hand_bigarm", "right_hand_shoulder", {26.52f, 25, 21.35f}),
            pivot("right_hand_forearm", "right_hand_bigarm", {66.8f, 0, 66.8f}),
            meshOn("right_hand_chest", "robot17dof/rightchest", {-180, 0, -90}, kRightArm),
            meshOn("right_hand_shoulder", "robot17dof/shoulder", {180, 0, -90}, kRightArm),
            meshOn("right_hand_bigarm", "robot17dof/rightbigarm", {90, 135, 0}, kRightArm),
            meshOn("right_hand_forearm", rightForearm, rightForearmTurn, kRightArm),
            pivot("center_body_waist", {}),
            pivot("center_body_neck", "center_body_waist", {0, 14.5f, -30.1f}),
            pivot("center_body_head", "center_body_neck", {0, 52, -0.1f}),
            meshOn("center_body_waist", "robot10dof/waist", {0, 180, 180}, kGreen),
            meshOn("center_body_neck", "robot17dof/neck", {0, 90, 90}, kHead),
            meshOn("center_body_head", "robot17dof/head", {180, -90, 0}, kHead)};
}

// 10 leg pivots plus 11 upper-body pivots, matching the 21 entries of humanoidMembers.
QList<NodeRow> robot17Rows()
{
    return legRows() + upperBodyRows("robot17dof/leftforearm", {90, 45, 0}, "robot17dof/rightforearm", {0, -45, 0});
}

// The humanoid layout plus, on each forearm, a claws pivot with two claw pivots. That makes 27
// pivots, matching kRobot19Members.
QList<NodeRow> robot19Rows()
{
    QList<NodeRow> rows = legRows()
                          + upperBodyRows("robot19dof/leftforearm", {0, -135, 0}, "robot19dof/leftforearm",
                                          {0, -45, 0});
    // The claw pivots sit at the claws pivot's origin; their meshes carry the offset instead,
    // through meshOn's `at`.
    rows << pivot("left_hand_claws", "left_hand_forearm", {-30, -24.5f, 30.2f})
         << pivot("left_hand_claw_one", "left_hand_claws") << pivot("left_hand_claw_two", "left_hand_claws")
         << meshOn("left_hand_claws", "robot19dof/claws1", {0, 45, 90}, kLeftArm)
         << meshOn("left_hand_claw_one", "robot19dof/claws2", {0, 135, -90}, kLeftArm, {-39, 42, 39})
         << meshOn("left_hand_claw_two", "robot19dof/claws2", {0, 135, 90}, kLeftArm, {-39, -42, 39})
         << pivot("right_hand_claws", "right_hand_forearm", {30, -24.5f, 30.2f})
         << pivot("right_hand_claw_one", "right_hand_claws") << pivot("right_hand_claw_two", "right_hand_claws")
         << meshOn("right_hand_claws", "robot19dof/claws1", {180, 135, 90}, kRightArm)
         << meshOn("right_hand_claw_one", "robot19dof/claws2", {0, -135, -90}, kRightArm, {39, 42, 39})
         << meshOn("right_hand_claw_two", "robot19dof/claws2", {0, -135, 90}, kRightArm, {39, -42, 39});
    // 20 leg rows, 22 upper-body rows and 12 claw rows.
    return rows;
}

// The arms' base, turntable and two lower links.
QList<NodeRow> lowerArmRows()
{
    // The one colour used by every mesh of the arms.
    const QRgb c = 0x64ffff;
    // The base hangs straight from the robot, and the second, third and fourth links chain above
    // it. These four pivots and their meshes are shared by both arms.
    return {pivot("center_body_base", {}),
            pivot("center_body_second_hand", "center_body_base"),
            pivot("center_body_third_hand", "center_body_second_hand", {0, 14, 25.5f}),
            pivot("center_body_fourth_hand", "center_body_third_hand", {0, 104, -1.5f}),
            meshOn("center_body_base", "robot17dof/head", {0, 180, 0}, c),
            meshOn("center_body_second_hand", "manipulator5dof/second_hand", {0, 90, 180}, c),
            meshOn("center_body_third_hand", "manipulator5dof/third_hand", {0, 90, 180}, c),
            meshOn("center_body_fourth_hand", "manipulator5dof/fourth_hand", {-90, 90, 0}, c)};
}

QList<NodeRow> arm5Rows()
{
    // Same colour as in lowerArmRows.
    const QRgb c = 0x64ffff;
    // Adds a forearm and two claw pivots, 7 pivots in all, matching kArm5Members. The forearm
    // carries two meshes, and the second is renamed so names stay unique.
    return lowerArmRows() << pivot("center_body_forearm", "center_body_fourth_hand", {0, 94.5f, -0.5f})
                          << pivot("center_body_claw_one", "center_body_forearm")
                          << pivot("center_body_claw_two", "center_body_forearm")
                          << meshOn("center_body_forearm", "robot19dof/leftforearm", {0, 90, 90}, c)
                          << meshOn("center_body_forearm", "robot19dof/claws1", {0, 90, 0}, c,
                                    {-0.7f, 42.57f, -25.5f}, "center_body_palm_mesh")
                          << meshOn("center_body_claw_one", "robot19dof/claws2", {90, 0, 90}, c, {-1, 97.5f, -68.5f})
                          << meshOn("center_body_claw_two", "robot19dof/claws2", {90, 0, -90}, c, {-1, 97.5f, 17});
}

QList<NodeRow> arm6Rows()
{
    // Same colour as in lowerArmRows.
    const QRgb c = 0x64ffff;
    // Adds a fifth link above the fourth, a claws pivot above it, and two claw pivots: 8 pivots,
    // matching kArm6Members.
    return lowerArmRows() << pivot("center_body_fifth_hand", "center_body_fourth_hand", {0, 94.5f, -50.5f})
                          << pivot("center_body_claws", "center_body_fifth_hand", {46.5f, 28.8f, 46.5f})
                          << pivot("center_body_claw_one", "center_body_claws")
                          << pivot("center_body_claw_two", "center_body_claws")
                          << meshOn("center_body_fifth_hand", "manipulator6dof/fifth_hand", {-90, 90, 0}, c)
                          << meshOn("center_body_claws", "robot19dof/claws1", {90, 90, 0}, c)
                          << meshOn("center_body_claw_one", "robot19dof/claws2", {0, -90, 0}, c, {55, -0.75f, -42.5f})
                          << meshOn("center_body_claw_two", "robot19dof/claws2", {0, -90, 180}, c, {55, 0.75f, 42.5f});
}

// The expected node table of a panel. The panel must be one of the eight keys.
QList<NodeRow> rowsOf(const QString &panel)
{
    // Keyed by the same panel names as build's factories.
    static const QMap<QString, QList<NodeRow> (*)()> tables = {
        {kSpider8, &spider8Rows}, {kSpider18, &spider18Rows}, {kArm5, &arm5Rows},     {kArm6, &arm6Rows},
        {kRobot4, &robot4Rows},   {kRobot10, &robot10Rows},   {kRobot17, &robot17Rows}, {kRobot19, &robot19Rows},
    };
    // Runs the builder on each call, so every caller gets its own list.
    return tables.value(panel)();
}

// The pivot members of each robot with the node each must hold.
template <class Robot>
using Members = QList<QPair<model *Robot::*, const char *>>;

// Written out by hand. Order is free, because checkMembers sorts the names before comparing.
const Members<SPIDER8DOF_3D> kSpider8Members = {
    {&SPIDER8DOF_3D::center_body_root, "center_body_root"},
    {&SPIDER8DOF_3D::left_one_foot, "left_one_foot"},       {&SPIDER8DOF_3D::left_one_mid_up, "left_one_mid_up"},
    {&SPIDER8DOF_3D::left_one_mid_down, "left_one_mid_down"}, {&SPIDER8DOF_3D::left_one_hip, "left_one_hip"},
    {&SPIDER8DOF_3D::left_one_root, "left_one_root"},       {&SPIDER8DOF_3D::left_two_foot, "left_two_foot"},
    {&SPIDER8DOF_3D::left_two_mid_up, "left_two_mid_up"},   {&SPIDER8DOF_3D::left_two_mid_down, "left_two_mid_down"},
    {&SPIDER8DOF_3D::left_two_hip, "left_two_hip"},         {&SPIDER8DOF_3D::left_two_root, "left_two_root"},
    {&SPIDER8DOF_3D::right_one_mid_up, "right_one_mid_up"}, {&SPIDER8DOF_3D::right_one_mid_down, "right_one_mid_down"},
    {&SPIDER8DOF_3D::right_one_hip, "right_one_hip"},       {&SPIDER8DOF_3D::right_one_foot, "right_one_foot"},
    {&SPIDER8DOF_3D::right_one_root, "right_one_root"},     {&SPIDER8DOF_3D::right_two_mid_up, "right_two_mid_up"},
    {&SPIDER8DOF_3D::right_two_mid_down, "right_two_mid_down"}, {&SPIDER8DOF_3D::right_two_hip, "right_two_hip"},
    {&SPIDER8DOF_3D::right_two_foot, "right_two_foot"},     {&SPIDER8DOF_3D::right_two_root, "right_two_root"},
};

// The 18-DOF spider's list. It includes a mount member for each of the four mounted legs, 29
// entries in all.
const Members<SPIDER18DOF_3D> kSpider18Members = {
    {&SPIDER18DOF_3D::center_body_root, "center_body_root"},
    {&SPIDER18DOF_3D::left_one_foot, "left_one_foot"},
    {&SPIDER18DOF_3D::left_one_middle, "left_one_middle"},
    {&SPIDER18DOF_3D::left_one_middle_base, "left_one_middle_base"},
    {&SPIDER18DOF_3D::left_one_root, "left_one_root"},
    {&SPIDER18DOF_3D::left_one_mount, "left_one_mount"},
    {&SPIDER18DOF_3D::left_two_foot, "left_two_foot"},
    {&SPIDER18DOF_3D::left_two_middle_base, "left_two_middle_base"},
    {&SPIDER18DOF_3D::left_two_middle, "left_two_middle"},
    {&SPIDER18DOF_3D::left_two_root, "left_two_root"},
    {&SPIDER18DOF_3D::left_three_foot, "left_three_foot"},
    {&SPIDER18DOF_3D::left_three_middle, "left_three_middle"},
    {&SPIDER18DOF_3D::left_three_root, "left_three_root"},
    {&SPIDER18DOF_3D::left_three_middle_base, "left_three_middle_base"},
    {&SPIDER18DOF_3D::left_three_mount, "left_three_mount"},
    {&SPIDER18DOF_3D::right_one_foot, "right_one_foot"},
    {&SPIDER18DOF_3D::right_one_middle, "right_one_middle"},
    {&SPIDER18DOF_3D::right_one_root, "right_one_root"},
    {&SPIDER18DOF_3D::right_one_middle_base, "right_one_middle_base"},
    {&SPIDER18DOF_3D::right_one_mount, "right_one_mount"},
    {&SPIDER18DOF_3D::right_two_foot, "right_two_foot"},
    {&SPIDER18DOF_3D::right_two_middle, "right_two_middle"},
    {&SPIDER18DOF_3D::right_two_root, "right_two_root"},
    {&SPIDER18DOF_3D::right_two_middle_base, "right_two_middle_base"},
    {&SPIDER18DOF_3D::right_three_foot, "right_three_foot"},
    {&SPIDER18DOF_3D::right_three_middle, "right_three_middle"},
    {&SPIDER18DOF_3D::right_three_root, "right_three_root"},
    {&SPIDER18DOF_3D::right_three_middle_base, "right_three_middle_base"},
    {&SPIDER18DOF_3D::right_three_mount, "right_three_mount"},
};

// Pairs a member pointer with the member's own name as a string, so the expected node name always
// equals the member's name.
#define MEMBER(Robot, name) {&Robot::name, #name}

// The five pivots of robot4Rows.
const Members<ROBOT4DOF_3D> kRobot4Members = {
    MEMBER(ROBOT4DOF_3D, center_body_waist), MEMBER(ROBOT4DOF_3D, left_leg_middle),
    MEMBER(ROBOT4DOF_3D, left_leg_foot),     MEMBER(ROBOT4DOF_3D, right_leg_middle),
    MEMBER(ROBOT4DOF_3D, right_leg_foot),
};

// The eleven pivots of robot10Rows.
const Members<ROBOT10DOF_3D> kRobot10Members = {
    MEMBER(ROBOT10DOF_3D, center_body_waist), MEMBER(ROBOT10DOF_3D, left_leg_root),
    MEMBER(ROBOT10DOF_3D, left_leg_upper),    MEMBER(ROBOT10DOF_3D, left_leg_knee),
    MEMBER(ROBOT10DOF_3D, left_leg_calf),     MEMBER(ROBOT10DOF_3D, left_leg_foot),
    MEMBER(ROBOT10DOF_3D, right_leg_root),    MEMBER(ROBOT10DOF_3D, right_leg_upper),
    MEMBER(ROBOT10DOF_3D, right_leg_knee),    MEMBER(ROBOT10DOF_3D, right_leg_calf),
    MEMBER(ROBOT10DOF_3D, right_leg_foot),
};

// The members the two humanoids share.
template <class R>
Members<R> humanoidMembers()
{
    // The 21 pivots both humanoids share: the legs, the arms up to the forearm, and the waist,
    // neck and head.
    return {MEMBER(R, center_body_waist),   MEMBER(R, center_body_head),   MEMBER(R, center_body_neck),
            MEMBER(R, left_leg_root),       MEMBER(R, left_leg_upper),     MEMBER(R, left_leg_knee),
            MEMBER(R, left_leg_calf),       MEMBER(R, left_leg_foot),      MEMBER(R, left_hand_chest),
            MEMBER(R, left_hand_shoulder),  MEMBER(R, left_hand_bigarm),   MEMBER(R, left_hand_forearm),
            MEMBER(R, right_leg_root),      MEMBER(R, right_leg_upper),    MEMBER(R, right_leg_knee),
            MEMBER(R, right_leg_calf),      MEMBER(R, right_leg_foot),     MEMBER(R, right_hand_chest),
            MEMBER(R, right_hand_shoulder), MEMBER(R, right_hand_bigarm),  MEMBER(R, right_hand_forearm)};
}

// The 17-DOF robot has exactly the shared members.
const Members<ROBOT17DOF_3D> kRobot17Members = humanoidMembers<ROBOT17DOF_3D>();
// Adds the six claw pivots of the 19-DOF robot, 27 in all.
const Members<ROBOT19DOF_3D> kRobot19Members = humanoidMembers<ROBOT19DOF_3D>() + Members<ROBOT19DOF_3D>{
    MEMBER(ROBOT19DOF_3D, left_hand_claws),     MEMBER(ROBOT19DOF_3D, left_hand_claw_one),
    MEMBER(ROBOT19DOF_3D, left_hand_claw_two),  MEMBER(ROBOT19DOF_3D, right_hand_claws),
    MEMBER(ROBOT19DOF_3D, right_hand_claw_one), MEMBER(ROBOT19DOF_3D, right_hand_claw_two)};

// The members the two arms share.
template <class M>
Members<M> armMembers()
{
    // The base, three links and two claws that both arms have.
    return {MEMBER(M, center_body_base), MEMBER(M, center_body_second_hand), MEMBER(M, center_body_third_hand),
            MEMBER(M, center_body_fourth_hand), MEMBER(M, center_body_claw_one), MEMBER(M, center_body_claw_two)};
}

// Plus the forearm: 7.
const Members<MANIPULATOR5DOF_3D> kArm5Members =
    armMembers<MANIPULATOR5DOF_3D>() + Members<MANIPULATOR5DOF_3D>{MEMBER(MANIPULATOR5DOF_3D, center_body_forearm)};
// Plus the fifth link and the claws pivot: 8.
const Members<MANIPULATOR6DOF_3D> kArm6Members = armMembers<MANIPULATOR6DOF_3D>() + Members<MANIPULATOR6DOF_3D>{
    MEMBER(MANIPULATOR6DOF_3D, center_body_fifth_hand), MEMBER(MANIPULATOR6DOF_3D, center_body_claws)};

#undef MEMBER

// Every pivot member holds the pivot node of its name, without a mesh; and
// every pivot of the node table has its member.
template <class Robot>
void checkMembers(const QString &panel, const Members<Robot> &members)
{
    // One robot is built, and every member pointer is read from it.
    const BuiltRobot built = build(panel);
    // The static_cast relies on build(panel) making a Robot. pivotMembers passes matching panel
    // and class pairs.
    const Robot &robot = *static_cast<const Robot *>(built.robot);
    QStringList named;
    for (const auto &member : members) {
        // Reads the member through its pointer-to-member, e.g.
        // robot.*&SPIDER8DOF_3D::left_one_hip.
        const model *node = robot.*member.first;
        // The member's name is the failure message. A failing check returns only from this helper;
        // pivotMembers goes on to the next robot, and the test is still marked failed.
        QVERIFY2(node, member.second);
        QCOMPARE(node->objectName(), QLatin1String(member.second));
        // Pivots carry a mesh component with an empty source.
        QVERIFY2(node->mesh()->source().isEmpty(), member.second);
        named << QLatin1String(member.second);
    }
    // The table's pivots are its rows without a mesh.
    QStringList pivots;
    for (const NodeRow &row : rowsOf(panel))
        if (row.mesh.isEmpty())
            pivots << row.name;
    // Sorting makes the comparison ignore order. A name missing or repeated on either side still
    // shows up as a difference.
    named.sort();
    pivots.sort();
    QCOMPARE(named, pivots);
}

// A robot's own mesh and transform, when it is of this class.
template <class Robot>
bool ownComponents(Qt3DCore::QEntity *entity, Qt3DRender::QMesh **mesh, Qt3DCore::QTransform **transform)
{
    // Null when the entity is of another robot class, so the caller can try each class in turn.
    auto *robot = dynamic_cast<Robot *>(entity);
    if (!robot)
        return false;
    *mesh = robot->mesh();
    *transform = robot->transform();
    return true;
}

// Only the Phong materials attached to this node as components, not those of its children.
QList<Qt3DExtras::QPhongMaterial *> materialsOf(const model *node)
{
    return node->componentsOfType<Qt3DExtras::QPhongMaterial>();
}

// A small arm with a gripper, as the arm robots will use the joint tables: a
// wrist turned about x and two claws under it.
struct GripperArm : Qt3DCore::QEntity {
    // Filled by buildLimb from GripperFixture's pivot table; null before that.
    model *wrist = nullptr;
    model *claw_one = nullptr;
    model *claw_two = nullptr;
};

// One data row of gripperSlidesItsClaws.
struct GripperCase {
    // The axis along which both claws slide.
    robot3d::Axis slide;
    // +1 or -1: which way claw one moves. Claw two always gets the opposite sign.
    float clawOneSign;
};

// Builds the arm and its joint table: joint 1 the gripper, joint 2 the wrist
// (sign -1); both on channel index 4.
struct GripperFixture {
    // joints is filled before the body builds the arm. The joints hold only member pointers, so
    // the pivots need not exist yet.
    explicit GripperFixture(const GripperCase &c)
        : joints{robot3d::gripper<GripperArm>(&GripperArm::claw_one, &GripperArm::claw_two, c.slide, c.clawOneSign),
                 robot3d::singleTurn<GripperArm>(&GripperArm::wrist, robot3d::Axis::X, -1)}
    {
        // Columns: node name, member, parent member (null for the arm itself), translation and
        // rotation. The wrist's translation is checked later as (0, 90, 0).
        static const robot3d::PivotNode<GripperArm> pivots[] = {
            {"wrist", &GripperArm::wrist, nullptr, {0, 90, 0}, {}},
            {"claw_one", &GripperArm::claw_one, &GripperArm::wrist, {}, {}},
            {"claw_two", &GripperArm::claw_two, &GripperArm::wrist, {}, {}},
        };
        static const robot3d::MeshNode<GripperArm> meshes[] = {
            {"claw_mesh", &GripperArm::claw_one, "qrc:/obj/test/claw.obj", {0, 0, -40}, {}, 0x64ffff}};
        // Names each node with the "arm_" prefix, e.g. claw_one becomes arm_claw_one, and fills
        // the matching members.
        robot3d::buildLimb(&arm, QStringLiteral("arm_"), pivots, meshes);
    }
    // Declared before joints and table, so it is built first and destroyed last.
    GripperArm arm;
    robot3d::Joint<GripperArm> joints[2];
    // Reads joints, which is declared just above and so is already built. The count 2 must match
    // joints' length.
    robot3d::JointTable<GripperArm> table{joints, 2, kalovan::AngleArithmetic::Single};
    // Maps each joint index to a channel index: both joints listen to channel 4, and every later
    // entry is zero.
    int jointChannel[32] = {4, 4};
};

// Sends a mouse event of the given kind straight to the window.
void mouse(QWindow *window, QEvent::Type type, const QPointF &at, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The global position is taken from the window, so it agrees with the local point.
    QMouseEvent event(type, at, window->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers synchronously, so the view's state can be checked on the next line.
    QCoreApplication::sendEvent(window, &event);
}

// A wheel event at (10, 10) with no pixel delta and an angle delta of verticalDelta in y.
void wheel(QWindow *window, int verticalDelta)
{
    // The last argument says the delta is not inverted.
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, verticalDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered synchronously, like mouse().
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

// Builds each robot, and the 3D window with its camera, light and controller, offscreen without
// rendering. Every test makes its own objects, so no state passes between slots.
class TestView3dScene : public QObject
{
    Q_OBJECT

private slots:
    // Sets the renderer before any window is made.
    void initTestCase();
    // Runs before every test function.
    void init();

    // One row per node of every panel's table.
    void sceneNodes_data();
    void sceneNodes();
    // One row per panel.
    void sceneHoldsTheTablesOnly_data();
    void sceneHoldsTheTablesOnly();
    // Not data-driven: checks all eight robots in one run.
    void pivotMembers();

    // Two axis and sign combinations for the test gripper.
    void gripperSlidesItsClaws_data();
    void gripperSlidesItsClaws();

    // One row per panel with its expected camera distance and robot pose.
    void windowSetUp_data();
    void windowSetUp();
    // A panel name that matches no robot.
    void windowWithoutRobot();
    void closingAnnouncesItselfFirst();
    void rightDragTurnsTheRobot();
    void rightPressKeepsTheLastPoint();
    // One row per mouse button.
    void cursorFollowsTheButtons_data();
    void cursorFollowsTheButtons();
    void wheelMovesTheCamera();
};

// Runs once, before any widget3D is made.
void TestView3dScene::initTestCase()
{
    // Set before the first window exists, so its aspect engine picks up the OpenGL renderer.
    qputenv("QT3D_RENDERER", "opengl");
}

void TestView3dScene::init()
{
    // Makes any failing signal-slot connection fail the test.
    testkit::failOnConnectWarnings();
}

void TestView3dScene::sceneNodes_data()
{
    // The column order matches NodeRow and addRow.
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QVector3D>("translation");
    QTest::addColumn<QVector3D>("rotation");
    QTest::addColumn<QString>("mesh");
    QTest::addColumn<QColor>("colour");
    // Every panel's whole table. A node in a robot but not in its table is caught by
    // sceneHoldsTheTablesOnly, not here.
    for (const QString &panel : kPanels)
        for (const NodeRow &row : rowsOf(panel))
            addRow(panel, row);
}

void TestView3dScene::sceneNodes()
{
    QFETCH(QString, panel);
    QFETCH(QString, node);
    QFETCH(QString, parent);
    QFETCH(QVector3D, translation);
    QFETCH(QVector3D, rotation);
    QFETCH(QString, mesh);
    QFETCH(QColor, colour);
    // A fresh robot for each row; its tree is freed when built goes out of scope.
    const BuiltRobot built = build(panel);
    // findChildren searches the whole subtree, so requiring one match also catches a duplicate
    // name.
    const QList<model *> named = built.robot->findChildren<model *>(node);
    QCOMPARE(named.size(), 1);
    const model *n = named.first();
    // An empty parent column means the node is a direct child of the robot entity.
    if (parent.isEmpty())
        QCOMPARE(n->parent(), built.robot);
    else
        QCOMPARE(n->parent()->objectName(), parent);
    QCOMPARE(n->transform()->translation(), translation);
    // The rotation is compared as Euler angles rather than as a quaternion.
    QCOMPARE(testkit::eulerAngles(n), rotation);
    // A pivot row's empty mesh string gives an empty QUrl, matching a mesh with no source.
    QCOMPARE(n->mesh()->source(), QUrl(mesh));
    const QList<Qt3DExtras::QPhongMaterial *> materials = materialsOf(n);
    // Pivots carry no material, and their colour column is never checked.
    if (mesh.isEmpty()) {
        QVERIFY(materials.isEmpty());
        return;
    }
    QCOMPARE(materials.size(), 1);
    // The table's colour is the diffuse one.
    QCOMPARE(materials.first()->diffuse(), colour);
    // The material is parented to its own node.
    QCOMPARE(materials.first()->parent(), n);
    // The material's other properties stay the toolkit's.
    const Qt3DExtras::QPhongMaterial defaults;
    QCOMPARE(materials.first()->ambient(), defaults.ambient());
    QCOMPARE(materials.first()->specular(), defaults.specular());
    QCOMPARE(materials.first()->shininess(), defaults.shininess());
    // A mesh node is a leaf.
    QVERIFY(n->findChildren<model *>().isEmpty());
}

void TestView3dScene::sceneHoldsTheTablesOnly_data()
{
    // The only column is the panel.
    QTest::addColumn<QString>("panel");
    for (const QString &panel : kPanels)
        QTest::newRow(qPrintable(panel)) << panel;
}

void TestView3dScene::sceneHoldsTheTablesOnly()
{
    QFETCH(QString, panel);
    const BuiltRobot built = build(panel);
    // Counts every model descendant. Any node beyond the table fails here, even when every row
    // passes sceneNodes.
    QCOMPARE(built.robot->findChildren<model *>().size(), rowsOf(panel).size());
    // The robot's own components: a mesh without source and the transform
    // the window places it with.
    const auto meshes = built.robot->componentsOfType<Qt3DRender::QMesh>();
    const auto transforms = built.robot->componentsOfType<Qt3DCore::QTransform>();
    // Exactly one mesh and one transform on the robot entity itself.
    QCOMPARE(meshes.size(), 1);
    QCOMPARE(transforms.size(), 1);
    // The robot's own mesh has no source, so the robot shows nothing but its children.
    QVERIFY(meshes.first()->source().isEmpty());
    // Exactly two components, so nothing beyond the mesh and transform is attached.
    QCOMPARE(built.robot->components().size(), 2);
    Qt3DRender::QMesh *ownMesh = nullptr;
    Qt3DCore::QTransform *ownTransform = nullptr;
    // Tries each class until one matches; fails when the robot is none of the eight.
    QVERIFY(ownComponents<SPIDER8DOF_3D>(built.robot, &ownMesh, &ownTransform)
            || ownComponents<SPIDER18DOF_3D>(built.robot, &ownMesh, &ownTransform)
            || ownComponents<MANIPULATOR5DOF_3D>(built.robot, &ownMesh, &ownTransform)
            || ownComponents<MANIPULATOR6DOF_3D>(built.robot, &ownMesh, &ownTransform)
            || ownComponents<ROBOT4DOF_3D>(built.robot, &ownMesh, &ownTransform)
            || ownComponents<ROBOT10DOF_3D>(built.robot, &ownMesh, &ownTransform)
            || ownComponents<ROBOT17DOF_3D>(built.robot, &ownMesh, &ownTransform)
            || ownComponents<ROBOT19DOF_3D>(built.robot, &ownMesh, &ownTransform));
    // The class's accessors must return those very components.
    QCOMPARE(ownMesh, meshes.first());
    QCOMPARE(ownTransform, transforms.first());
}

// Each call pairs a panel with its class and member list. The static_cast in checkMembers needs
// each pair to match.
void TestView3dScene::pivotMembers()
{
    checkMembers<SPIDER8DOF_3D>(kSpider8, kSpider8Members);
    checkMembers<SPIDER18DOF_3D>(kSpider18, kSpider18Members);
    checkMembers<MANIPULATOR5DOF_3D>(kArm5, kArm5Members);
    checkMembers<MANIPULATOR6DOF_3D>(kArm6, kArm6Members);
    checkMembers<ROBOT4DOF_3D>(kRobot4, kRobot4Members);
    checkMembers<ROBOT10DOF_3D>(kRobot10, kRobot10Members);
    checkMembers<ROBOT17DOF_3D>(kRobot17, kRobot17Members);
    checkMembers<ROBOT19DOF_3D>(kRobot19, kRobot19Members);
}

void TestView3dScene::gripperSlidesItsClaws_data()
{
    // The axis travels as an int and later indexes the QVector3D directly, as x, y or z.
    QTest::addColumn<int>("slide");
    QTest::addColumn<float>("clawOneSign");
    // Axis z with claw one to the plus side.
    QTest::newRow("along z, claw one to +") << int(robot3d::Axis::Z) << 1.0f;
    // Axis y with claw one to the minus side.
    QTest::newRow("along y, claw one to -") << int(robot3d::Axis::Y) << -1.0f;
}

void TestView3dScene::gripperSlidesItsClaws()
{
    QFETCH(int, slide);
    QFETCH(float, clawOneSign);
    // Builds the arm and its two joints, each on channel 4.
    GripperFixture f({robot3d::Axis(slide), clawOneSign});
    // buildLimb put the prefix on the pivot's name.
    QCOMPARE(f.arm.claw_one->objectName(), QStringLiteral("arm_claw_one"));
    // The pivot table's translation reached the wrist.
    QCOMPARE(f.arm.wrist->transform()->translation(), QVector3D(0, 90, 0));
    QVector3D one;
    QVector3D two;
    // E.g. along z with sign +1, claw one should end at (0, 0, 16.5) and claw two at (0, 0,
    // -16.5).
    one[slide] = clawOneSign * 16.5f;
    two[slide] = -clawOneSign * 16.5f;
    // A tile at 1000 of 500 to 2500: angle -45, claw offset -16.5.
    robot3d::applyTile(f.arm, f.table, f.jointChannel, 4, {-45.0f, -16.5f});
    QCOMPARE(f.arm.claw_one->transform()->translation(), one);
    QCOMPARE(f.arm.claw_two->transform()->translation(), two);
    // The wrist's sign -1 turns the tile's angle -45 into 45 about x.
    QCOMPARE(f.arm.wrist->transform()->rotationX(), 45.0f);
    // Both ends of the tile close the gripper alike.
    robot3d::applyTile(f.arm, f.table, f.jointChannel, 4, {-90.0f, 16.5f});
    // With the offset's sign reversed, claw one still ends where it did; the wrist meanwhile goes
    // to 90.
    QCOMPARE(f.arm.claw_one->transform()->translation(), one);
    // Another channel moves nothing.
    robot3d::applyTile(f.arm, f.table, f.jointChannel, 5, {0.0f, 0.0f});
    // No joint is mapped to channel 5, so neither claws nor wrist move.
    QCOMPARE(f.arm.claw_one->transform()->translation(), one);
    QCOMPARE(f.arm.wrist->transform()->rotationX(), 90.0f);
    // Animation ticks step the wrist and leave the claws where they are.
    float targets[32] = {};
    float steps[32] = {};
    targets[4] = 30.0f;
    steps[4] = 5.0f;
    // The wrist steps 5 from 90 toward the target 30, giving 85; the claws are not stepped.
    robot3d::runTick(f.arm, f.table, f.jointChannel, targets, steps);
    QCOMPARE(f.arm.wrist->transform()->rotationX(), 85.0f);
    // Steps channel 4 alone by the same rule: 85 becomes 80.
    robot3d::channelTick(f.arm, f.table, f.jointChannel, 4, 30.0f, 5.0f);
    QCOMPARE(f.arm.wrist->transform()->rotationX(), 80.0f);
    QCOMPARE(f.arm.claw_one->transform()->translation(), one);
    QCOMPARE(f.arm.claw_two->transform()->translation(), two);
}

void TestView3dScene::windowSetUp_data()
{
    QTest::addColumn<QString>("panel");
    // The camera's starting z for the panel.
    QTest::addColumn<float>("cameraZ");
    // The robot's Euler turn from the window's set-up.
    QTest::addColumn<QVector3D>("turn");
    // The robot's translation from the window's set-up.
    QTest::addColumn<QVector3D>("place");
    // The spiders are turned about x and stay at the origin. The arms are only moved along y, and
    // the humanoids are turned about y and moved as well.
    QTest::newRow("8-DOF Spider") << kSpider8 << 500.0f << QVector3D(-65, 0, 0) << QVector3D();
    QTest::newRow("18-DOF Spider") << kSpider18 << 1300.0f << QVector3D(-65, 0, 0) << QVector3D();
    QTest::newRow("5-DOF Manipulator") << kArm5 << 1000.0f << QVector3D() << QVector3D(0, -150, 0);
    QTest::newRow("6-DOF Manipulator") << kArm6 << 1000.0f << QVector3D() << QVector3D(0, -170, 0);
    QTest::newRow("4-DOF Robot") << kRobot4 << 600.0f << QVector3D(0, -30, 0) << QVector3D(0, 30, 0);
    QTest::newRow("10-DOF Robot") << kRobot10 << 800.0f << QVector3D(0, -30, 0) << QVector3D(0, 150, 0);
    QTest::newRow("17-DOF Robot") << kRobot17 << 1100.0f << QVector3D(0, -30, 0) << QVector3D(0, 100, 0);
    QTest::newRow("19-DOF Robot") << kRobot19 << 1200.0f << QVector3D(0, -30, 0) << QVector3D(30, 100, 0);
}

void TestView3dScene::windowSetUp()
{
    QFETCH(QString, panel);
    QFETCH(float, cameraZ);
    QFETCH(QVector3D, turn);
    QFETCH(QVector3D, place);
    // Built directly from the panel name; it is never shown.
    widget3D view(panel);
    QCOMPARE(view.currentPanel, panel);
    // No mouse position has been taken yet.
    QCOMPARE(view.lastMousePos, QPointF(0, 0));
    // The default frame graph's background colour.
    QCOMPARE(view.defaultFrameGraph()->clearColor(), QColor(77, 77, 79));

    Qt3DRender::QCamera *camera = view.cameraEntity;
    // The cameraEntity member and the window's own camera are the same object.
    QCOMPARE(camera, view.camera());
    QCOMPARE(camera->projectionType(), Qt3DRender::QCameraLens::PerspectiveProjection);
    QCOMPARE(camera->position(), QVector3D(0, 0, cameraZ));
    QCOMPARE(camera->viewCenter(), QVector3D(0, 0, 0));
    QCOMPARE(camera->upVector(), QVector3D(0, 1, 0));
    // The far plane is 2000, which is also where wheelMovesTheCamera finds the camera stops.
    QCOMPARE(camera->farPlane(), 2000.0f);
    // The aspect ratio must be finite even though the window never gets a size on screen.
    QVERIFY(std::isfinite(camera->aspectRatio()));

    QVERIFY(view.rootEntity);
    const auto lights = view.rootEntity->findChildren<Qt3DRender::QPointLight *>();
    // Exactly one light in the scene, with a fixed colour and intensity.
    QCOMPARE(lights.size(), 1);
    QCOMPARE(lights.first()->color(), QColor(186, 184, 184));
    QCOMPARE(lights.first()->intensity(), 1.5f);
    // The light hangs on an entity directly under the root.
    auto *lightEntity = qobject_cast<Qt3DCore::QEntity *>(lights.first()->parent());
    QVERIFY(lightEntity);
    QCOMPARE(lightEntity->parent(), view.rootEntity);
    const auto lightPlace = lightEntity->componentsOfType<Qt3DCore::QTransform>();
    QCOMPARE(lightPlace.size(), 1);
    // The light stays where the camera started, whatever the set-up did.
    QCOMPARE(lightPlace.first()->translation(), QVector3D(0, 0, 1000));

    // Exactly one first-person controller, driving the window's camera.
    const auto controllers = view.rootEntity->findChildren<Qt3DExtras::QFirstPersonCameraController *>();
    QCOMPARE(controllers.size(), 1);
    QCOMPARE(controllers.first()->camera(), camera);

    // The panel's member holds the robot, and no other member holds one.
    Qt3DCore::QEntity *robot = memberFor(view, panel);
    // The panel's own member is set.
    QVERIFY(robot);
    // Null here would mean two robots were built.
    QCOMPARE(robotOf(view), robot);
    // The robot hangs directly from the root entity.
    QCOMPARE(robot->parent(), view.rootEntity);
    // Takes first(); sceneHoldsTheTablesOnly shows a robot has exactly one transform.
    const auto pose = robot->componentsOfType<Qt3DCore::QTransform>().first();
    // Compared with the data row's turn and place.
    QCOMPARE(testkit::eulerAngles(pose), turn);
    QCOMPARE(pose->translation(), place);
}

void TestView3dScene::windowWithoutRobot()
{
    // The lower-case name matches no panel, so no robot is built and the camera stays at 1000
    // instead of a panel's distance.
    widget3D view(QStringLiteral("8-dof spider"));
    // Not even the spider members are set.
    QVERIFY(!view.spider8DOF && !view.spider18DOF);
    QCOMPARE(view.cameraEntity->position(), QVector3D(0, 0, 1000));
    // Dragging without a robot turns nothing and breaks nothing.
    mouse(&view, QEvent::MouseMove, QPointF(300, 10), Qt::NoButton, Qt::RightButton);
    // Only the point is taken.
    QCOMPARE(view.lastMousePos, QPointF(300, 10));
}

void TestView3dScene::closingAnnouncesItselfFirst()
{
    // On the heap, so the test decides when it is deleted.
    auto *view = new widget3D(kSpider18);
    int announced = 0;
    bool robotThere = false;
    // Counts the calls and records whether the robot's tree still exists when the signal arrives.
    connect(view, &widget3D::close_windows, this, [&] {
        ++announced;
        robotThere = view->spider18DOF && view->spider18DOF->left_one_root
                     && view->spider18DOF->left_one_root->transform();
    });
    // Deleting the window emits close_windows while the robot is still in place.
    delete view;
    // Emitted exactly once.
    QCOMPARE(announced, 1);
    QVERIFY(robotThere);
}

void TestView3dScene::rightDragTurnsTheRobot()
{
    widget3D view(kSpider8);
    Qt3DCore::QTransform *pose = view.spider8DOF->transform();
    // A left press and release at (100, 100) records the point the drag starts from.
    mouse(&view, QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton);
    mouse(&view, QEvent::MouseButtonRelease, QPointF(100, 100), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(view.lastMousePos, QPointF(100, 100));
    // 400 pixels right with the right button held: 400 degrees, kept as 40.
    mouse(&view, QEvent::MouseMove, QPointF(500, 100), Qt::NoButton, Qt::RightButton);
    // 400 mod 360 gives 40 about y.
    QCOMPARE(pose->rotationY(), 40.0f);
    // The x turn is untouched: still the 8-DOF set-up's -65.
    QCOMPARE(pose->rotationX(), -65.0f);
    // Less than a pixel turns nothing, but the point is taken to the nearest pixel.
    mouse(&view, QEvent::MouseMove, QPointF(500.9, 100.4), Qt::NoButton, Qt::RightButton);
    QCOMPARE(pose->rotationY(), 40.0f);
    // 500.9 rounds to 501 and 100.4 to 100.
    QCOMPARE(view.lastMousePos, QPointF(501, 100));
    // Down 10 pixels: 10 degrees about x; up 300 more: -365 kept as -5.
    mouse(&view, QEvent::MouseMove, QPointF(501, 110), Qt::NoButton, Qt::RightButton);
    // -65 + 10 = -55.
    QCOMPARE(pose->rotationX(), -55.0f);
    // From 110 up to -200 is 310 pixels: -55 - 310 = -365, kept as -5.
    mouse(&view, QEvent::MouseMove, QPointF(501, -200), Qt::NoButton, Qt::RightButton);
    QCOMPARE(pose->rotationX(), -5.0f);
    QCOMPARE(pose->rotationY(), 40.0f);
    // A move without the right button only takes the point.
    mouse(&view, QEvent::MouseMove, QPointF(0, 0), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(pose->rotationY(), 40.0f);
    QCOMPARE(view.lastMousePos, QPointF(0, 0));
}

void TestView3dScene::rightPressKeepsTheLastPoint()
{
    widget3D view(kSpider18);
    Qt3DCore::QTransform *pose = view.spider18DOF->transform();
    mouse(&view, QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton);
    mouse(&view, QEvent::MouseButtonRelease, QPointF(50, 50), Qt::LeftButton, Qt::NoButton);
    // A right press does not record its own point.
    mouse(&view, QEvent::MouseButtonPress, QPointF(200, 50), Qt::RightButton, Qt::RightButton);
    // Still the point of the left press.
    QCOMPARE(view.lastMousePos, QPointF(50, 50));
    // The drag is measured from the left press, not from the right press.
    mouse(&view, QEvent::MouseMove, QPointF(210, 50), Qt::NoButton, Qt::RightButton);
    // 210 - 50 = 160 degrees about y, from the 18-DOF spider's starting y turn of 0.
    QCOMPARE(pose->rotationY(), 160.0f);
}

void TestView3dScene::cursorFollowsTheButtons_data()
{
    QTest::addColumn<int>("button");
    // Whether pressing the button shows the closed hand.
    QTest::addColumn<bool>("grabs");
    QTest::newRow("left") << int(Qt::LeftButton) << true;
    QTest::newRow("right") << int(Qt::RightButton) << true;
    // The middle button leaves the cursor as it is.
    QTest::newRow("middle") << int(Qt::MiddleButton) << false;
}

void TestView3dScene::cursorFollowsTheButtons()
{
    QFETCH(int, button);
    QFETCH(bool, grabs);
    widget3D view(kSpider8);
    // The cursor shape before any press.
    const Qt::CursorShape normal = view.cursor().shape();
    const auto b = Qt::MouseButton(button);
    mouse(&view, QEvent::MouseButtonPress, QPointF(30, 40), b, b);
    QCOMPARE(view.cursor().shape(), grabs ? Qt::ClosedHandCursor : normal);
    // Only a left press records its point; otherwise the point stays at (0, 0), as the window
    // starts.
    QCOMPARE(view.lastMousePos, b == Qt::LeftButton ? QPointF(30, 40) : QPointF(0, 0));
    mouse(&view, QEvent::MouseButtonRelease, QPointF(30, 40), b, Qt::NoButton);
    // Every release brings back the cursor shape from before the press.
    QCOMPARE(view.cursor().shape(), normal);
}

void TestView3dScene::wheelMovesTheCamera()
{
    // The 8-DOF spider's camera starts at 500.
    widget3D view(kSpider8);
    Qt3DRender::QCamera *camera = view.cameraEntity;
    // Each forward notch moves the camera 10 further out: 500 becomes 510.
    wheel(&view, 120);
    QCOMPARE(camera->position(), QVector3D(0, 0, 510));
    for (int i = 0; i < 200; ++i)
        wheel(&view, 120);
    // 200 more notches would pass 2000, but the camera stops at 2000.
    QCOMPARE(camera->position(), QVector3D(0, 0, 2000));
    wheel(&view, -120);
    // A notch back: 2000 - 10.
    QCOMPARE(camera->position(), QVector3D(0, 0, 1990));
    // A purely horizontal roll counts as a roll back.
    wheel(&view, 0);
    // 1990 - 10.
    QCOMPARE(camera->position(), QVector3D(0, 0, 1980));
    for (int i = 0; i < 300; ++i)
        wheel(&view, -120);
    // Never onto the view centre, where the camera would have no direction.
    QCOMPARE(camera->position(), QVector3D(0, 0, 10));
    // The lower stop of 10 keeps the camera off the view centre.
    QVERIFY(camera->position() != camera->viewCenter());
    // x and y stay as they are.
    camera->setPosition(QVector3D(7, -3, 100));
    wheel(&view, 120);
    // Only z changes: 100 + 10.
    QCOMPARE(camera->position(), QVector3D(7, -3, 110));
}

// Runs the private slots in the order they are declared.
QTEST_MAIN(TestView3dScene)
#include "tst_view3d_scene.moc"
