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

#include "model.h"
#include "spider18dof.h"
#include "spider8dof.h"
#include "testkit.h"
#include "view3dkit.h"
#include "widget3d.h"

using testkit::sceneNode;

namespace {

const QString kSpider8 = QStringLiteral("8-DOF Spider");
const QString kSpider18 = QStringLiteral("18-DOF Spider");

// A robot built under a plain root, as the 3D window builds it.
struct BuiltRobot {
    std::unique_ptr<Qt3DCore::QEntity> root{new Qt3DCore::QEntity};
    Qt3DCore::QEntity *robot = nullptr;
};

BuiltRobot build(const QString &panel)
{
    BuiltRobot built;
    if (panel == kSpider8)
        built.robot = new SPIDER8DOF_3D(built.root.get());
    else
        built.robot = new SPIDER18DOF_3D(built.root.get());
    return built;
}

struct NodeRow {
    QString name;
    QString parent; // empty: the robot entity
    QVector3D translation;
    QVector3D rotation;
    QString mesh;   // empty: a pivot
    QColor colour;
};

void addRow(const QString &panel, const NodeRow &row)
{
    QTest::addRow("%s %s", qPrintable(panel.left(panel.indexOf(QLatin1Char('-')) + 4)), qPrintable(row.name))
        << panel << row.name << row.parent << row.translation << row.rotation << row.mesh << row.colour;
}

QString spider8Mesh(const char *file)
{
    return QStringLiteral("qrc:/obj/spider8dof/%1.obj").arg(QLatin1String(file));
}

QString spider18Mesh(const char *file)
{
    return QStringLiteral("qrc:/obj/spider18dof/%1.obj").arg(QLatin1String(file));
}

// The 8-DOF spider's legs as its node tables give them, column by column.
struct Spider8Leg {
    const char *leg;
    QVector3D hip, midDown, midUp, foot;
    float rootZ;
    const char *rootMesh;
    QVector3D rootMeshTurn, midUpMeshTurn;
    const char *midDownMesh;
    QVector3D midDownMeshTurn, footMeshTurn;
    QColor colour;
};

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

QList<NodeRow> spider8Rows()
{
    QList<NodeRow> rows;
    for (const Spider8Leg &l : kSpider8Legs) {
        const QString leg = QLatin1String(l.leg) + QLatin1Char('_');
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
    rows << NodeRow{"center_body_root", {}, {}, {}, {}, {}}
         << NodeRow{"center_body_mesh", "center_body_root", {}, {-90, 0, 0}, spider8Mesh("body"), QColor(0, 206, 28)};
    return rows;
}

// The 18-DOF spider's legs; a leg without a mount has an empty mount turn.
struct Spider18Leg {
    const char *leg;
    bool mounted;
    QVector3D mount;
    float mountZ;
    QVector3D root, middleBase, middleBaseTurn, foot;
    const char *side;
    QVector3D rootMeshTurn, middleMeshTurn, footMeshTurn;
    QColor colour;
};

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

QList<NodeRow> spider18Rows()
{
    QList<NodeRow> rows;
    for (const Spider18Leg &l : kSpider18Legs) {
        const QString leg = QLatin1String(l.leg) + QLatin1Char('_');
        const QString side = QLatin1String(l.side);
        if (l.mounted)
            rows << NodeRow{leg + "mount", {}, l.mount, {0, 0, l.mountZ}, {}, {}};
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
    rows << NodeRow{"center_body_root", {}, {}, {}, {}, {}}
         << NodeRow{"center_body_mesh", "center_body_root", {}, {90, 0, 0}, spider18Mesh("body"), QColor(0, 206, 28)}
         << NodeRow{"center_body_mesh_2", "center_body_root", {0, 0, 52.25f}, {90, 0, 0}, spider18Mesh("body"),
                    QColor(0, 206, 28)};
    return rows;
}

QList<NodeRow> rowsOf(const QString &panel)
{
    return panel == kSpider8 ? spider8Rows() : spider18Rows();
}

// The pivot members of each robot with the node each must hold.
template <class Robot>
using Members = QList<QPair<model *Robot::*, const char *>>;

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

template <class Robot>
void checkMembers(const Robot &robot, const Members<Robot> &members)
{
    for (const auto &member : members) {
        const model *node = robot.*member.first;
        QVERIFY2(node, member.second);
        QCOMPARE(node->objectName(), QLatin1String(member.second));
        QVERIFY2(node->mesh()->source().isEmpty(), member.second);
    }
}

QList<Qt3DExtras::QPhongMaterial *> materialsOf(const model *node)
{
    return node->componentsOfType<Qt3DExtras::QPhongMaterial>();
}

// A small arm with a gripper, as the arm robots will use the joint tables: a
// wrist turned about x and two claws under it.
struct GripperArm : Qt3DCore::QEntity {
    model *wrist = nullptr;
    model *claw_one = nullptr;
    model *claw_two = nullptr;
};

struct GripperCase {
    robot3d::Axis slide;
    float clawOneSign;
};

// Builds the arm and its joint table: joint 1 the gripper, joint 2 the wrist
// (sign -1); both on channel index 4.
struct GripperFixture {
    explicit GripperFixture(const GripperCase &c)
        : joints{robot3d::gripper<GripperArm>(&GripperArm::claw_one, &GripperArm::claw_two, c.slide, c.clawOneSign),
                 robot3d::singleTurn<GripperArm>(&GripperArm::wrist, robot3d::Axis::X, -1)}
    {
        static const robot3d::PivotNode<GripperArm> pivots[] = {
            {"wrist", &GripperArm::wrist, nullptr, {0, 90, 0}, {}},
            {"claw_one", &GripperArm::claw_one, &GripperArm::wrist, {}, {}},
            {"claw_two", &GripperArm::claw_two, &GripperArm::wrist, {}, {}},
        };
        static const robot3d::MeshNode<GripperArm> meshes[] = {
            {"claw_mesh", &GripperArm::claw_one, "qrc:/obj/test/claw.obj", {0, 0, -40}, {}, 0x64ffff}};
        robot3d::buildLimb(&arm, QStringLiteral("arm_"), pivots, meshes);
    }
    GripperArm arm;
    robot3d::Joint<GripperArm> joints[2];
    robot3d::JointTable<GripperArm> table{joints, 2, kalovan::AngleArithmetic::Single};
    int jointChannel[32] = {4, 4};
};

// Sends a mouse event of the given kind straight to the window.
void mouse(QWindow *window, QEvent::Type type, const QPointF &at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, window->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

void wheel(QWindow *window, int verticalDelta)
{
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, verticalDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

class TestView3dScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void sceneNodes_data();
    void sceneNodes();
    void sceneHoldsTheTablesOnly_data();
    void sceneHoldsTheTablesOnly();
    void pivotMembers();

    void gripperSlidesItsClaws_data();
    void gripperSlidesItsClaws();

    void windowSetUp_data();
    void windowSetUp();
    void windowWithoutRobot();
    void closingAnnouncesItselfFirst();
    void rightDragTurnsTheRobot();
    void rightPressKeepsTheLastPoint();
    void cursorFollowsTheButtons_data();
    void cursorFollowsTheButtons();
    void wheelMovesTheCamera();
};

void TestView3dScene::initTestCase()
{
    qputenv("QT3D_RENDERER", "opengl");
}

void TestView3dScene::init()
{
    testkit::failOnConnectWarnings();
}

void TestView3dScene::sceneNodes_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QVector3D>("translation");
    QTest::addColumn<QVector3D>("rotation");
    QTest::addColumn<QString>("mesh");
    QTest::addColumn<QColor>("colour");
    for (const QString &panel : {kSpider8, kSpider18})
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
    const BuiltRobot built = build(panel);
    const QList<model *> named = built.robot->findChildren<model *>(node);
    QCOMPARE(named.size(), 1);
    const model *n = named.first();
    if (parent.isEmpty())
        QCOMPARE(n->parent(), built.robot);
    else
        QCOMPARE(n->parent()->objectName(), parent);
    QCOMPARE(n->transform()->translation(), translation);
    QCOMPARE(testkit::eulerAngles(n), rotation);
    QCOMPARE(n->mesh()->source(), QUrl(mesh));
    const QList<Qt3DExtras::QPhongMaterial *> materials = materialsOf(n);
    if (mesh.isEmpty()) {
        QVERIFY(materials.isEmpty());
        return;
    }
    QCOMPARE(materials.size(), 1);
    QCOMPARE(materials.first()->diffuse(), colour);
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
    QTest::addColumn<QString>("panel");
    QTest::newRow("8-DOF") << kSpider8;
    QTest::newRow("18-DOF") << kSpider18;
}

void TestView3dScene::sceneHoldsTheTablesOnly()
{
    QFETCH(QString, panel);
    const BuiltRobot built = build(panel);
    QCOMPARE(built.robot->findChildren<model *>().size(), rowsOf(panel).size());
    // The robot's own components: a mesh without source and the transform
    // the window places it with.
    const auto meshes = built.robot->componentsOfType<Qt3DRender::QMesh>();
    const auto transforms = built.robot->componentsOfType<Qt3DCore::QTransform>();
    QCOMPARE(meshes.size(), 1);
    QCOMPARE(transforms.size(), 1);
    QVERIFY(meshes.first()->source().isEmpty());
    QCOMPARE(built.robot->components().size(), 2);
    if (auto *s8 = dynamic_cast<SPIDER8DOF_3D *>(built.robot)) {
        QCOMPARE(s8->mesh(), meshes.first());
        QCOMPARE(s8->transform(), transforms.first());
    } else {
        auto *s18 = dynamic_cast<SPIDER18DOF_3D *>(built.robot);
        QVERIFY(s18);
        QCOMPARE(s18->mesh(), meshes.first());
        QCOMPARE(s18->transform(), transforms.first());
    }
}

void TestView3dScene::pivotMembers()
{
    const BuiltRobot s8 = build(kSpider8);
    checkMembers(*static_cast<SPIDER8DOF_3D *>(s8.robot), kSpider8Members);
    const BuiltRobot s18 = build(kSpider18);
    checkMembers(*static_cast<SPIDER18DOF_3D *>(s18.robot), kSpider18Members);
}

void TestView3dScene::gripperSlidesItsClaws_data()
{
    QTest::addColumn<int>("slide");
    QTest::addColumn<float>("clawOneSign");
    QTest::newRow("along z, claw one to +") << int(robot3d::Axis::Z) << 1.0f;
    QTest::newRow("along y, claw one to -") << int(robot3d::Axis::Y) << -1.0f;
}

void TestView3dScene::gripperSlidesItsClaws()
{
    QFETCH(int, slide);
    QFETCH(float, clawOneSign);
    GripperFixture f({robot3d::Axis(slide), clawOneSign});
    QCOMPARE(f.arm.claw_one->objectName(), QStringLiteral("arm_claw_one"));
    QCOMPARE(f.arm.wrist->transform()->translation(), QVector3D(0, 90, 0));
    QVector3D one;
    QVector3D two;
    one[slide] = clawOneSign * 16.5f;
    two[slide] = -clawOneSign * 16.5f;
    // A tile at 1000 of 500 to 2500: angle -45, claw offset -16.5.
    robot3d::applyTile(f.arm, f.table, f.jointChannel, 4, {-45.0f, -16.5f});
    QCOMPARE(f.arm.claw_one->transform()->translation(), one);
    QCOMPARE(f.arm.claw_two->transform()->translation(), two);
    QCOMPARE(f.arm.wrist->transform()->rotationX(), 45.0f);
    // Both ends of the tile close the gripper alike.
    robot3d::applyTile(f.arm, f.table, f.jointChannel, 4, {-90.0f, 16.5f});
    QCOMPARE(f.arm.claw_one->transform()->translation(), one);
    // Another channel moves nothing.
    robot3d::applyTile(f.arm, f.table, f.jointChannel, 5, {0.0f, 0.0f});
    QCOMPARE(f.arm.claw_one->transform()->translation(), one);
    QCOMPARE(f.arm.wrist->transform()->rotationX(), 90.0f);
    // Animation ticks step the wrist and leave the claws where they are.
    float targets[32] = {};
    float steps[32] = {};
    targets[4] = 30.0f;
    steps[4] = 5.0f;
    robot3d::runTick(f.arm, f.table, f.jointChannel, targets, steps);
    QCOMPARE(f.arm.wrist->transform()->rotationX(), 85.0f);
    robot3d::channelTick(f.arm, f.table, f.jointChannel, 4, 30.0f, 5.0f);
    QCOMPARE(f.arm.wrist->transform()->rotationX(), 80.0f);
    QCOMPARE(f.arm.claw_one->transform()->translation(), one);
    QCOMPARE(f.arm.claw_two->transform()->translation(), two);
}

void TestView3dScene::windowSetUp_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<float>("cameraZ");
    QTest::newRow("8-DOF") << kSpider8 << 500.0f;
    QTest::newRow("18-DOF") << kSpider18 << 1300.0f;
}

void TestView3dScene::windowSetUp()
{
    QFETCH(QString, panel);
    QFETCH(float, cameraZ);
    widget3D view(panel);
    QCOMPARE(view.currentPanel, panel);
    QCOMPARE(view.lastMousePos, QPointF(0, 0));
    QCOMPARE(view.defaultFrameGraph()->clearColor(), QColor(77, 77, 79));

    Qt3DRender::QCamera *camera = view.cameraEntity;
    QCOMPARE(camera, view.camera());
    QCOMPARE(camera->projectionType(), Qt3DRender::QCameraLens::PerspectiveProjection);
    QCOMPARE(camera->position(), QVector3D(0, 0, cameraZ));
    QCOMPARE(camera->viewCenter(), QVector3D(0, 0, 0));
    QCOMPARE(camera->upVector(), QVector3D(0, 1, 0));
    QCOMPARE(camera->farPlane(), 2000.0f);
    QVERIFY(std::isfinite(camera->aspectRatio()));

    QVERIFY(view.rootEntity);
    const auto lights = view.rootEntity->findChildren<Qt3DRender::QPointLight *>();
    QCOMPARE(lights.size(), 1);
    QCOMPARE(lights.first()->color(), QColor(186, 184, 184));
    QCOMPARE(lights.first()->intensity(), 1.5f);
    auto *lightEntity = qobject_cast<Qt3DCore::QEntity *>(lights.first()->parent());
    QVERIFY(lightEntity);
    QCOMPARE(lightEntity->parent(), view.rootEntity);
    const auto lightPlace = lightEntity->componentsOfType<Qt3DCore::QTransform>();
    QCOMPARE(lightPlace.size(), 1);
    // The light stays where the camera started, whatever the set-up did.
    QCOMPARE(lightPlace.first()->translation(), QVector3D(0, 0, 1000));

    const auto controllers = view.rootEntity->findChildren<Qt3DExtras::QFirstPersonCameraController *>();
    QCOMPARE(controllers.size(), 1);
    QCOMPARE(controllers.first()->camera(), camera);

    Qt3DCore::QEntity *robot = panel == kSpider8 ? static_cast<Qt3DCore::QEntity *>(view.spider8DOF)
                                                 : static_cast<Qt3DCore::QEntity *>(view.spider18DOF);
    QVERIFY(robot);
    QCOMPARE(robot->parent(), view.rootEntity);
    QCOMPARE(panel == kSpider8 ? view.spider18DOF == nullptr : view.spider8DOF == nullptr, true);
    QVERIFY(!view.robot4DOF && !view.robot10DOF && !view.robot17DOF && !view.robot19DOF);
    QVERIFY(!view.manipulator5DOF && !view.manipulator6DOF);
    const auto pose = robot->componentsOfType<Qt3DCore::QTransform>().first();
    QCOMPARE(pose->rotationX(), -65.0f);
    QCOMPARE(pose->rotationY(), 0.0f);
    QCOMPARE(pose->translation(), QVector3D());
}

void TestView3dScene::windowWithoutRobot()
{
    widget3D view(QStringLiteral("8-dof spider"));
    QVERIFY(!view.spider8DOF && !view.spider18DOF);
    QCOMPARE(view.cameraEntity->position(), QVector3D(0, 0, 1000));
    // Dragging without a robot turns nothing and breaks nothing.
    mouse(&view, QEvent::MouseMove, QPointF(300, 10), Qt::NoButton, Qt::RightButton);
    QCOMPARE(view.lastMousePos, QPointF(300, 10));
}

void TestView3dScene::closingAnnouncesItselfFirst()
{
    auto *view = new widget3D(kSpider18);
    int announced = 0;
    bool robotThere = false;
    connect(view, &widget3D::close_windows, this, [&] {
        ++announced;
        robotThere = view->spider18DOF && view->spider18DOF->left_one_root
                     && view->spider18DOF->left_one_root->transform();
    });
    delete view;
    QCOMPARE(announced, 1);
    QVERIFY(robotThere);
}

void TestView3dScene::rightDragTurnsTheRobot()
{
    widget3D view(kSpider8);
    Qt3DCore::QTransform *pose = view.spider8DOF->transform();
    mouse(&view, QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton);
    mouse(&view, QEvent::MouseButtonRelease, QPointF(100, 100), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(view.lastMousePos, QPointF(100, 100));
    // 400 pixels right with the right button held: 400 degrees, kept as 40.
    mouse(&view, QEvent::MouseMove, QPointF(500, 100), Qt::NoButton, Qt::RightButton);
    QCOMPARE(pose->rotationY(), 40.0f);
    QCOMPARE(pose->rotationX(), -65.0f);
    // Less than a pixel turns nothing, but the point is taken to the nearest pixel.
    mouse(&view, QEvent::MouseMove, QPointF(500.9, 100.4), Qt::NoButton, Qt::RightButton);
    QCOMPARE(pose->rotationY(), 40.0f);
    QCOMPARE(view.lastMousePos, QPointF(501, 100));
    // Down 10 pixels: 10 degrees about x; up 300 more: -365 kept as -5.
    mouse(&view, QEvent::MouseMove, QPointF(501, 110), Qt::NoButton, Qt::RightButton);
    QCOMPARE(pose->rotationX(), -55.0f);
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
    mouse(&view, QEvent::MouseButtonPress, QPointF(200, 50), Qt::RightButton, Qt::RightButton);
    QCOMPARE(view.lastMousePos, QPointF(50, 50));
    // The drag is measured from the left press, not from the right press.
    mouse(&view, QEvent::MouseMove, QPointF(210, 50), Qt::NoButton, Qt::RightButton);
    QCOMPARE(pose->rotationY(), 160.0f);
}

void TestView3dScene::cursorFollowsTheButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("grabs");
    QTest::newRow("left") << int(Qt::LeftButton) << true;
    QTest::newRow("right") << int(Qt::RightButton) << true;
    QTest::newRow("middle") << int(Qt::MiddleButton) << false;
}

void TestView3dScene::cursorFollowsTheButtons()
{
    QFETCH(int, button);
    QFETCH(bool, grabs);
    widget3D view(kSpider8);
    const Qt::CursorShape normal = view.cursor().shape();
    const auto b = Qt::MouseButton(button);
    mouse(&view, QEvent::MouseButtonPress, QPointF(30, 40), b, b);
    QCOMPARE(view.cursor().shape(), grabs ? Qt::ClosedHandCursor : normal);
    QCOMPARE(view.lastMousePos, b == Qt::LeftButton ? QPointF(30, 40) : QPointF(0, 0));
    mouse(&view, QEvent::MouseButtonRelease, QPointF(30, 40), b, Qt::NoButton);
    QCOMPARE(view.cursor().shape(), normal);
}

void TestView3dScene::wheelMovesTheCamera()
{
    widget3D view(kSpider8);
    Qt3DRender::QCamera *camera = view.cameraEntity;
    wheel(&view, 120);
    QCOMPARE(camera->position(), QVector3D(0, 0, 510));
    for (int i = 0; i < 200; ++i)
        wheel(&view, 120);
    QCOMPARE(camera->position(), QVector3D(0, 0, 2000));
    wheel(&view, -120);
    QCOMPARE(camera->position(), QVector3D(0, 0, 1990));
    // A purely horizontal roll counts as a roll back.
    wheel(&view, 0);
    QCOMPARE(camera->position(), QVector3D(0, 0, 1980));
    for (int i = 0; i < 300; ++i)
        wheel(&view, -120);
    // Never onto the view centre, where the camera would have no direction.
    QCOMPARE(camera->position(), QVector3D(0, 0, 10));
    QVERIFY(camera->position() != camera->viewCenter());
    // x and y stay as they are.
    camera->setPosition(QVector3D(7, -3, 100));
    wheel(&view, 120);
    QCOMPARE(camera->position(), QVector3D(7, -3, 110));
}

QTEST_MAIN(TestView3dScene)
#include "tst_view3d_scene.moc"
