// The robots' joints as the main window moves them: from the tiles (through
// the wiring the 3D view makes while it is open), by the ticks of a run line
// and of a single channel's move (through the tick dispatch), the grippers,
// and what happens around closing. The view is built offscreen without its
// window.
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <Qt3DCore/QTransform>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

#include "manipulator5dof.h"
#include "manipulator6dof.h"
#include "model.h"
#include "robot10dof.h"
#include "robot17dof.h"
#include "robot19dof.h"
#include "robot4dof.h"
#include "robot_kinds.h"
#include "servo.h"
#include "spider18dof.h"
#include "spider8dof.h"
#include "testkit.h"
#include "view3dkit.h"
#include "widget.h"
#include "widget3d.h"

using testkit::IsolatedHome;
using namespace testkit::panels;

namespace {

// Joint number to the text of its channel key.
using JointMap = QMap<int, QString>;

// One pivot's angle about one axis.
struct Angle {
    QString pivot;
    char axis;
    float degrees;
};

// Joint j on channel j unless the map says otherwise (joint -> channel text).
QMap<QString, QVariant> jointSettings(const QString &panel, const JointMap &map = {})
{
    const kalovan::RobotKind *kind = kalovan::robotKindForPanel(panel);
    QMap<QString, QVariant> keys{{QStringLiteral("Panel"), panel}};
    for (int j = 1; j <= kind->joints(); ++j)
        keys.insert(kalovan::jointKey(*kind, j), map.value(j, QString::number(j)));
    return keys;
}

// The robot the view shows, whichever kind it is.
Qt3DCore::QEntity *robotOf(const widget3D &view)
{
    for (Qt3DCore::QEntity *robot :
         {static_cast<Qt3DCore::QEntity *>(view.spider8DOF), static_cast<Qt3DCore::QEntity *>(view.spider18DOF),
          static_cast<Qt3DCore::QEntity *>(view.manipulator5DOF),
          static_cast<Qt3DCore::QEntity *>(view.manipulator6DOF), static_cast<Qt3DCore::QEntity *>(view.robot4DOF),
          static_cast<Qt3DCore::QEntity *>(view.robot10DOF), static_cast<Qt3DCore::QEntity *>(view.robot17DOF),
          static_cast<Qt3DCore::QEntity *>(view.robot19DOF)})
        if (robot)
            return robot;
    return nullptr;
}

// The signature SLOT() gives the tile slot of a panel's robot.
QByteArray tileSlot(const QString &panel)
{
    return QByteArray("1") + kalovan::robotKindForPanel(panel)->tileSlot;
}

// A main window of the given board mode whose panel is a robot, with its 3D
// view open (no window around it).
// Main windows are costly to build: the tests in a row that use one panel,
// joint map and board mode share one, each opening a view of its own (a
// robot in its start pose) on tiles back at their defaults. Only one is kept:
// each new window restyles every window there is.
struct SharedWindow {
    QString key;
    IsolatedHome home;
    std::unique_ptr<Widget> w;
};

std::unique_ptr<SharedWindow> &sharedWindows()
{
    static std::unique_ptr<SharedWindow> window;
    return window;
}

// The shared window of a key, built with these settings on first use, with
// its tiles back at their defaults.
Widget *sharedWindow(const QString &key, const QMap<QString, QVariant> &keys, int boardMode)
{
    const QString fullKey = key + QLatin1Char('/') + QString::number(boardMode);
    std::unique_ptr<SharedWindow> &shared = sharedWindows();
    if (!shared || shared->key != fullKey) {
        shared.reset();
        shared = std::make_unique<SharedWindow>();
        shared->key = fullKey;
        shared->home.writeSettings(keys);
        shared->w = std::make_unique<Widget>(boardMode);
        // Kept for many tests: no port rescans meanwhile.
        shared->w->portScanTimer->stop();
    }
    Widget *w = shared->w.get();
    for (Servo *tile : w->servo) {
        // Restyling a tile is slow: only those a test moved.
        if (tile->getValue() == 1500 && tile->slider_minimum() == 500 && tile->slider_maximum() == 2500)
            continue;
        tile->horizontalSlider->setRange(500, 2500);
        tile->dgdd->setRange(500, 2500);
        tile->setValue(1500);
    }
    return w;
}

Widget *sharedWindow(const QString &panel, const JointMap &map, int boardMode)
{
    QString key = panel;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        key += QStringLiteral("/%1=%2").arg(it.key()).arg(it.value());
    return sharedWindow(key, jointSettings(panel, map), boardMode);
}

struct OpenView {
    OpenView(const QString &panel, const JointMap &map = {}, int boardMode = 0)
        : w(sharedWindow(panel, map, boardMode)), view(testkit::openBareView(*w)), robot(robotOf(*view))
    {
    }
    // The view goes here unless it was closed already. Its main window may
    // be gone by now: a later view of another panel replaces the shared one.
    ~OpenView() { delete view; }
    float angle(const QString &pivot, char axis) const
    {
        const model *node = testkit::sceneNode(robot, pivot);
        const QVector3D e = testkit::eulerAngles(node);
        return axis == 'x' ? e.x() : axis == 'y' ? e.y() : e.z();
    }
    void setAngle(const QString &pivot, char axis, float degrees)
    {
        Qt3DCore::QTransform *t = testkit::sceneNode(robot, pivot)->transform();
        if (axis == 'x')
            t->setRotationX(degrees);
        else if (axis == 'y')
            t->setRotationY(degrees);
        else
            t->setRotationZ(degrees);
    }
    // A joint's pivots as the slots set them: a knee of the 8-DOF spider
    // carries its upper link and its foot along with its lower link.
    QList<Angle> jointAngles(const QString &pivot, char axis, float degrees) const
    {
        QList<Angle> angles{{pivot, axis, degrees}};
        if (pivot.endsWith(QLatin1String("mid_down"))) {
            const QString leg = pivot.left(pivot.size() - int(qstrlen("mid_down")));
            angles << Angle{leg + "mid_up", 'y', degrees} << Angle{leg + "foot", 'y', float(double(degrees) * -1.3)};
        }
        return angles;
    }
    // Every pivot's Euler angles, to see what a slot changed.
    QMap<QString, QVector3D> pose() const
    {
        QMap<QString, QVector3D> all;
        for (const model *node : robot->findChildren<model *>())
            all.insert(node->objectName(), testkit::eulerAngles(node));
        return all;
    }
    void moveTile(int channel, int value, int min = 500, int max = 2500)
    {
        Servo *tile = w->servo[channel - 1];
        tile->horizontalSlider->setRange(min, max);
        tile->dgdd->setRange(min, max);
        tile->setValue(value);
    }
    QVector3D place(const QString &pivot) const
    {
        return testkit::sceneNode(robot, pivot)->transform()->translation();
    }
    // Ticks as the animation threads deliver them, through the dispatch by
    // panel name.
    void runTick(int channel, float target, float step)
    {
        std::array<float, 32> targets{};
        std::array<float, 32> steps{};
        targets[channel - 1] = target;
        steps[channel - 1] = step;
        w->slotcommand_3d(targets.data(), steps.data());
    }
    void moveTick(int channel, float target, float step)
    {
        w->slota_sync_command_3d(channel - 1, target, step);
    }

    Widget *w;
    QPointer<widget3D> view;
    Qt3DCore::QEntity *robot;
};

// The pose with some angles changed.
QMap<QString, QVector3D> changed(QMap<QString, QVector3D> pose, const QList<Angle> &angles)
{
    for (const Angle &a : angles) {
        QVector3D &e = pose[a.pivot];
        e[a.axis - 'x'] = a.degrees;
    }
    return pose;
}

void comparePoses(const QMap<QString, QVector3D> &got, const QMap<QString, QVector3D> &want)
{
    QCOMPARE(got.keys(), want.keys());
    for (auto it = want.cbegin(); it != want.cend(); ++it)
        QVERIFY2(got.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: (%2, %3, %4)")
                                .arg(it.key())
                                .arg(got.value(it.key()).x())
                                .arg(got.value(it.key()).y())
                                .arg(got.value(it.key()).z())));
}

} // namespace

Q_DECLARE_METATYPE(QList<Angle>)

class TestView3dJoints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void tileTurnsJoints_data();
    void tileTurnsJoints();
    void equalLimitsStillGiveAnAngle();
    void runTickSteps_data();
    void runTickSteps();
    void runTickSkipsJointsWithoutChannel();
    void moveTickTurnsOnlyItsChannel_data();
    void moveTickTurnsOnlyItsChannel();
    void gripperFollowsItsTile_data();
    void gripperFollowsItsTile();
    void ticksLeaveTheClawsAlone_data();
    void ticksLeaveTheClawsAlone();
    void ticksOfAnotherPanelNameGoNowhere();

    void wiringReadsTheJointKeys_data();
    void wiringReadsTheJointKeys();
    void wiringPerBoardKind_data();
    void wiringPerBoardKind();
    void disconnectUnwiresEveryJoint();
    void wiringTwiceKeepsOneConnection();
    void defaultPanelWiresNothing();
    void nothingMovesOnceTheViewIsClosing();
};

void TestView3dJoints::initTestCase()
{
    qputenv("QT3D_RENDERER", "opengl");
}

void TestView3dJoints::init()
{
    testkit::failOnConnectWarnings();
}

void TestView3dJoints::cleanupTestCase()
{
    sharedWindows().reset();
}

void TestView3dJoints::tileTurnsJoints_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<JointMap>("map");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<Angle>>("angles");
    const JointMap own;
    QTest::newRow("8: hip joint 3 at 500") << kSpider8 << own << 3 << 500 << 2500 << 500
                                           << QList<Angle>{{"left_one_hip", 'z', 90}};
    QTest::newRow("8: knee joint 4 at 500")
        << kSpider8 << own << 4 << 500 << 2500 << 500
        << QList<Angle>{{"left_one_mid_down", 'y', -90}, {"left_one_mid_up", 'y', -90}, {"left_one_foot", 'y', 117}};
    QTest::newRow("8: knee joint 1 at 30 degrees")
        << kSpider8 << own << 1 << 500 << 2300 << 1700
        << QList<Angle>{{"right_two_mid_down", 'y', -30}, {"right_two_mid_up", 'y', -30}, {"right_two_foot", 'y', 39}};
    QTest::newRow("8: hip joint 7 at 2500") << kSpider8 << own << 7 << 500 << 2500 << 2500
                                            << QList<Angle>{{"right_one_hip", 'z', -90}};
    QTest::newRow("8: joints 2 and 3 on one channel")
        << kSpider8 << JointMap{{2, "6"}, {3, "6"}, {6, "2"}} << 6 << 500 << 2500 << 1000
        << QList<Angle>{{"right_two_hip", 'z', 45}, {"left_one_hip", 'z', 45}};
    QTest::newRow("18: foot joint 1 at 500") << kSpider18 << own << 1 << 500 << 2500 << 500
                                             << QList<Angle>{{"left_one_foot", 'y', -90}};
    QTest::newRow("18: root joint 10 at 500") << kSpider18 << own << 10 << 500 << 2500 << 500
                                              << QList<Angle>{{"right_one_root", 'z', 90}};
    QTest::newRow("18: middle joint 11 at 1000") << kSpider18 << own << 11 << 500 << 2500 << 1000
                                                 << QList<Angle>{{"right_one_middle", 'x', -45}};
    QTest::newRow("18: foot joint 12 at 1000") << kSpider18 << own << 12 << 500 << 2500 << 1000
                                               << QList<Angle>{{"right_one_foot", 'x', 45}};
    QTest::newRow("18: joints 3 and 10 on one channel")
        << kSpider18 << JointMap{{10, "3"}} << 3 << 500 << 2500 << 2000
        << QList<Angle>{{"left_one_root", 'z', 45}, {"right_one_root", 'z', -45}};
    QTest::newRow("18: narrow tile keeps the origin 500") << kSpider18 << own << 14 << 1000 << 2000 << 1250
                                                          << QList<Angle>{{"right_two_middle", 'y', -45}};
    QTest::newRow("4: foot joint 1 at 2500") << kRobot4 << own << 1 << 500 << 2500 << 2500
                                             << QList<Angle>{{"left_leg_foot", 'z', -90}};
    QTest::newRow("4: foot joint 4 at 2500") << kRobot4 << own << 4 << 500 << 2500 << 2500
                                             << QList<Angle>{{"right_leg_foot", 'z', 90}};
    QTest::newRow("4: joints 2 and 3 on one channel")
        << kRobot4 << JointMap{{3, "2"}} << 2 << 500 << 2500 << 1000
        << QList<Angle>{{"left_leg_middle", 'y', -45}, {"right_leg_middle", 'y', -45}};
    QTest::newRow("10: knee joint 3 at 500") << kRobot10 << own << 3 << 500 << 2500 << 500
                                             << QList<Angle>{{"left_leg_knee", 'x', -90}};
    QTest::newRow("10: knee joint 8 at 500") << kRobot10 << own << 8 << 500 << 2500 << 500
                                             << QList<Angle>{{"right_leg_knee", 'x', 90}};
    QTest::newRow("10: root joint 6 at 2000") << kRobot10 << own << 6 << 500 << 2500 << 2000
                                              << QList<Angle>{{"right_leg_root", 'z', 45}};
    QTest::newRow("17: foot joint 1 at 2000") << kRobot17 << own << 1 << 500 << 2500 << 2000
                                              << QList<Angle>{{"left_leg_foot", 'z', 45}};
    QTest::newRow("17: foot joint 9 at 2000") << kRobot17 << own << 9 << 500 << 2500 << 2000
                                              << QList<Angle>{{"right_leg_foot", 'z', -45}};
    QTest::newRow("17: head at 500") << kRobot17 << own << 17 << 500 << 2500 << 500
                                     << QList<Angle>{{"center_body_head", 'y', 90}};
    QTest::newRow("17: head at 2500") << kRobot17 << own << 17 << 500 << 2500 << 2500
                                      << QList<Angle>{{"center_body_head", 'y', -90}};
    QTest::newRow("17: shoulder joint 14 at 1000") << kRobot17 << own << 14 << 500 << 2500 << 1000
                                                   << QList<Angle>{{"right_hand_shoulder", 'x', 45}};
    QTest::newRow("17: bigarms 7 and 15 on one channel")
        << kRobot17 << JointMap{{15, "7"}} << 7 << 500 << 2500 << 2000
        << QList<Angle>{{"left_hand_bigarm", 'y', 45}, {"right_hand_bigarm", 'y', 45}};
    QTest::newRow("19: foot joint 1 at 2000") << kRobot19 << own << 1 << 500 << 2500 << 2000
                                              << QList<Angle>{{"left_leg_foot", 'z', 45}};
    QTest::newRow("19: foot joint 10 at 2000") << kRobot19 << own << 10 << 500 << 2500 << 2000
                                               << QList<Angle>{{"right_leg_foot", 'z', -45}};
    QTest::newRow("19: forearm joint 17 at 1000") << kRobot19 << own << 17 << 500 << 2500 << 1000
                                                  << QList<Angle>{{"right_hand_forearm", 'y', -45}};
    QTest::newRow("19: head joint 19 at 500") << kRobot19 << own << 19 << 500 << 2500 << 500
                                              << QList<Angle>{{"center_body_head", 'y', 90}};
    QTest::newRow("5: turntable joint 5 at 500") << kArm5 << own << 5 << 500 << 2500 << 500
                                                 << QList<Angle>{{"center_body_second_hand", 'y', 90}};
    QTest::newRow("5: forearm joint 2 at 2000") << kArm5 << own << 2 << 500 << 2500 << 2000
                                                << QList<Angle>{{"center_body_forearm", 'z', 45}};
    QTest::newRow("6: gripper body joint 2 at 2500") << kArm6 << own << 2 << 500 << 2500 << 2500
                                                     << QList<Angle>{{"center_body_claws", 'x', -90}};
    QTest::newRow("6: turntable joint 6 at 500") << kArm6 << own << 6 << 500 << 2500 << 500
                                                 << QList<Angle>{{"center_body_second_hand", 'y', 90}};
    QTest::newRow("6: fifth hand joint 3 at 1000") << kArm6 << own << 3 << 500 << 2500 << 1000
                                                   << QList<Angle>{{"center_body_fifth_hand", 'z', 45}};
}

void TestView3dJoints::tileTurnsJoints()
{
    QFETCH(QString, panel);
    QFETCH(JointMap, map);
    QFETCH(int, channel);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(QList<Angle>, angles);
    OpenView v(panel, map);
    const QMap<QString, QVector3D> before = v.pose();
    // The tile's own change signal reaches the robot through the wiring.
    v.moveTile(channel, value, min, max);
    comparePoses(v.pose(), changed(before, angles));
    // Back to the middle of a default tile: every joint moved is at rest again.
    v.moveTile(channel, 1500);
    comparePoses(v.pose(), before);
}

void TestView3dJoints::equalLimitsStillGiveAnAngle()
{
    OpenView v(kSpider18);
    v.moveTile(13, 1000);
    QCOMPARE(v.angle("right_two_root", 'z'), 45.0f);
    // A tile whose limits are equal has no range to scale by: its value still
    // maps as on a default tile, never to an angle that is not a number.
    v.moveTile(13, 500, 500, 500);
    QCOMPARE(v.angle("right_two_root", 'z'), 90.0f);
    OpenView v8(kSpider8);
    v8.moveTile(5, 1500, 1500, 1500);
    QCOMPARE(v8.angle("left_two_foot", 'y'), 0.0f);
    QVERIFY(std::isfinite(v8.angle("left_two_mid_down", 'y')));
}

void TestView3dJoints::runTickSteps_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("joint");
    QTest::addColumn<QString>("pivot");
    QTest::addColumn<char>("axis");
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("target");
    QTest::addColumn<float>("step");
    QTest::addColumn<float>("end");
    // Joint 4 of the 8-DOF spider (sign +): target 150 is the goal 60.
    QTest::newRow("8: step would reach the goal") << kSpider8 << 4 << "left_one_mid_down" << 'y' << 58.0f << 150.0f
                                                  << 2.0f << 58.0f;
    QTest::newRow("8: step short of the goal") << kSpider8 << 4 << "left_one_mid_down" << 'y' << 58.0f << 150.0f
                                               << 1.5f << 59.5f;
    QTest::newRow("8: step 0") << kSpider8 << 4 << "left_one_mid_down" << 'y' << 58.0f << 150.0f << 0.0f << 58.0f;
    // Target 44.5: joint 3's goal 45.5 is cut to 45, joint 1's keeps 45.5,
    // joint 4's -45.5 is cut to -45.
    QTest::newRow("8: joint 3 goal cut to 45") << kSpider8 << 3 << "left_one_hip" << 'z' << 44.5f << 44.5f << 0.5f
                                               << 44.5f;
    QTest::newRow("8: joint 1 goal keeps 45.5") << kSpider8 << 1 << "right_two_mid_down" << 'y' << 44.5f << 44.5f
                                                << 0.5f << 45.0f;
    QTest::newRow("8: joint 4 goal cut to -45") << kSpider8 << 4 << "left_one_mid_down" << 'y' << -44.5f << 44.5f
                                                << 0.5f << -44.5f;
    QTest::newRow("8: joint 2 goal keeps its fraction") << kSpider8 << 2 << "right_two_hip" << 'z' << 44.5f << 44.5f
                                                        << 0.5f << 45.0f;
    QTest::newRow("18: joint 5 from 50") << kSpider18 << 5 << "left_two_middle" << 'y' << 50.0f << 30.0f << 5.0f
                                         << 55.0f;
    QTest::newRow("18: joint 5 from 57") << kSpider18 << 5 << "left_two_middle" << 'y' << 57.0f << 30.0f << 5.0f
                                         << 57.0f;
    QTest::newRow("18: joint 4 from 0") << kSpider18 << 4 << "left_two_foot" << 'y' << 0.0f << 30.0f << 5.0f
                                        << -5.0f;
    QTest::newRow("18: joint 5 goal not cut") << kSpider18 << 5 << "left_two_middle" << 'y' << 45.0f << 44.5f
                                              << 0.25f << 45.25f;
    QTest::newRow("18: joint 17 about x") << kSpider18 << 17 << "right_three_middle" << 'x' << 0.0f << 120.0f
                                          << 3.0f << 3.0f;
    // Target 30: the goal is 60 for a sign - joint, -60 for a sign + one.
    QTest::newRow("4: foot joint 1, sign -") << kRobot4 << 1 << "left_leg_foot" << 'z' << 0.0f << 30.0f << 2.0f
                                             << 2.0f;
    QTest::newRow("4: foot joint 4, sign +") << kRobot4 << 4 << "right_leg_foot" << 'z' << 0.0f << 30.0f << 2.0f
                                             << -2.0f;
    QTest::newRow("10: root joint 5 near its goal") << kRobot10 << 5 << "left_leg_root" << 'z' << 59.0f << 30.0f
                                                    << 2.0f << 59.0f;
    QTest::newRow("10: calf joint 9") << kRobot10 << 9 << "right_leg_calf" << 'x' << 0.0f << 30.0f << 2.0f << -2.0f;
    QTest::newRow("17: foot joint 1") << kRobot17 << 1 << "left_leg_foot" << 'z' << 0.0f << 30.0f << 2.0f << -2.0f;
    QTest::newRow("17: foot joint 9") << kRobot17 << 9 << "right_leg_foot" << 'z' << 0.0f << 30.0f << 2.0f << 2.0f;
    QTest::newRow("17: head joint 17") << kRobot17 << 17 << "center_body_head" << 'y' << 0.0f << 30.0f << 2.0f
                                       << 2.0f;
    QTest::newRow("19: foot joint 10") << kRobot19 << 10 << "right_leg_foot" << 'z' << 0.0f << 30.0f << 2.0f
                                       << 2.0f;
    QTest::newRow("19: head joint 19") << kRobot19 << 19 << "center_body_head" << 'y' << 0.0f << 30.0f << 2.0f
                                       << 2.0f;
    QTest::newRow("5: fourth hand joint 3") << kArm5 << 3 << "center_body_fourth_hand" << 'z' << 0.0f << 30.0f
                                            << 2.0f << 2.0f;
    QTest::newRow("6: gripper body joint 2") << kArm6 << 2 << "center_body_claws" << 'x' << 0.0f << 30.0f << 2.0f
                                             << 2.0f;
}

void TestView3dJoints::runTickSteps()
{
    QFETCH(QString, panel);
    QFETCH(int, joint);
    QFETCH(QString, pivot);
    QFETCH(char, axis);
    QFETCH(float, start);
    QFETCH(float, target);
    QFETCH(float, step);
    QFETCH(float, end);
    OpenView v(panel);
    for (const Angle &a : v.jointAngles(pivot, axis, start))
        v.setAngle(a.pivot, a.axis, a.degrees);
    const QMap<QString, QVector3D> before = v.pose();
    v.runTick(joint, target, step);
    // Every other joint got step 0 and stays.
    comparePoses(v.pose(), changed(before, v.jointAngles(pivot, axis, end)));
}

void TestView3dJoints::runTickSkipsJointsWithoutChannel()
{
    // Joint 3 has no key, joint 4 names channel 40, which no board has.
    OpenView v(kSpider18, {{3, ""}, {4, "40"}});
    QCOMPARE(v.w->jointChannel[2], -1);
    QCOMPARE(v.w->jointChannel[3], 39);
    // Arrays longer than the board's 32 channels: a joint read at index 39
    // would find a target and a step there and move.
    std::array<float, 64> targets{};
    std::array<float, 64> steps{};
    targets.fill(0.0f);
    steps.fill(1.0f);
    const QMap<QString, QVector3D> before = v.pose();
    v.w->slotSpider18dof_run(targets.data(), steps.data());
    const QMap<QString, QVector3D> after = v.pose();
    QCOMPARE(after.value("left_one_root"), before.value("left_one_root"));
    QCOMPARE(after.value("left_two_foot"), before.value("left_two_foot"));
    // The joints with channels did step (toward 90 for sign +, -90 for sign -).
    QCOMPARE(v.angle("left_one_foot", 'y'), -1.0f);
    QCOMPARE(v.angle("left_one_middle", 'y'), 1.0f);
}

void TestView3dJoints::moveTickTurnsOnlyItsChannel_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<JointMap>("map");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QList<Angle>>("angles");
    QTest::addColumn<int>("boardMode");
    JointMap shifted;
    for (int j = 1; j <= 18; ++j)
        shifted.insert(j, QString::number(j + 10));
    shifted.insert(13, "5");
    QTest::newRow("18: only joint 13 on channel 5") << kSpider18 << shifted << 5
                                                   << QList<Angle>{{"right_two_root", 'z', 5}} << 0;
    QTest::newRow("18: a channel no joint is on") << kSpider18 << shifted << 4 << QList<Angle>{} << 0;
    QTest::newRow("8: hip joint 6 cut to whole degrees") << kSpider8 << JointMap{} << 6
                                                          << QList<Angle>{{"left_two_hip", 'z', 5}} << 0;
    QTest::newRow("8: knee joint 8 with its links")
        << kSpider8 << JointMap{} << 8
        << QList<Angle>{{"right_one_mid_down", 'y', -5}, {"right_one_mid_up", 'y', -5}, {"right_one_foot", 'y', 6.5f}}
        << 0;
    QTest::newRow("10: only joint 2") << kRobot10 << JointMap{} << 2 << QList<Angle>{{"left_leg_calf", 'x', 5}} << 0;
    QTest::newRow("17: bigarms 7 and 15 on one channel") << kRobot17 << JointMap{{15, "7"}} << 7
                                                          << QList<Angle>{{"left_hand_bigarm", 'y', -5},
                                                                          {"right_hand_bigarm", 'y', -5}} << 0;
    // A channel shared by a gripper and a turning joint: only the joint steps.
    QTest::newRow("6: gripper and joint 2 on one channel") << kArm6 << JointMap{{2, "1"}} << 1
                                                           << QList<Angle>{{"center_body_claws", 'x', 5}} << 0;
    QTest::newRow("5: the gripper's channel alone") << kArm5 << JointMap{} << 1 << QList<Angle>{} << 0;
    QTest::newRow("19: a gripper's channel alone") << kRobot19 << JointMap{} << 9 << QList<Angle>{} << 0;
    // On the async board the 8-DOF spider follows the moves only through
    // these ticks: each joint its own channel, joint j on channel 9 - j.
    JointMap reversed;
    for (int j = 1; j <= 8; ++j)
        reversed.insert(j, QString::number(9 - j));
    QTest::newRow("8 async: knee joint 1 on channel 8")
        << kSpider8 << reversed << 8
        << QList<Angle>{{"right_two_mid_down", 'y', 5}, {"right_two_mid_up", 'y', 5}, {"right_two_foot", 'y', -6.5f}}
        << 1;
    QTest::newRow("8 async: hip joint 3 on channel 6") << kSpider8 << reversed << 6
                                                        << QList<Angle>{{"left_one_hip", 'z', 5}} << 1;
    QTest::newRow("8 async: knee joint 8 on channel 1")
        << kSpider8 << reversed << 1
        << QList<Angle>{{"right_one_mid_down", 'y', -5}, {"right_one_mid_up", 'y', -5}, {"right_one_foot", 'y', 6.5f}}
        << 1;
    QTest::newRow("8 async: a channel no joint is on") << kSpider8 << reversed << 9 << QList<Angle>{} << 1;
}

void TestView3dJoints::moveTickTurnsOnlyItsChannel()
{
    QFETCH(QString, panel);
    QFETCH(JointMap, map);
    QFETCH(int, channel);
    QFETCH(QList<Angle>, angles);
    QFETCH(int, boardMode);
    OpenView v(panel, map, boardMode);
    const QMap<QString, QVector3D> before = v.pose();
    // Target 30 is the goal 60 for a sign - joint and -60 for a sign + one.
    v.moveTick(channel, 30.0f, 5.0f);
    comparePoses(v.pose(), changed(before, angles));
}

void TestView3dJoints::gripperFollowsItsTile_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("joint");
    QTest::addColumn<QString>("claws");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<QVector3D>("one");
    QTest::addColumn<QVector3D>("two");
    // The arms slide along z, claw one to +|G|; the 19-DOF robot along y,
    // claw one to -|G|.
    QTest::newRow("5: 1700") << kArm5 << 1 << "center_body_" << 500 << 2500 << 1700 << QVector3D(0, 0, 6.6f)
                             << QVector3D(0, 0, -6.6f);
    QTest::newRow("5: 1500 is open") << kArm5 << 1 << "center_body_" << 500 << 2500 << 1500 << QVector3D()
                                     << QVector3D();
    QTest::newRow("5: 500 closes") << kArm5 << 1 << "center_body_" << 500 << 2500 << 500 << QVector3D(0, 0, 33)
                                   << QVector3D(0, 0, -33);
    QTest::newRow("5: 2500 closes too") << kArm5 << 1 << "center_body_" << 500 << 2500 << 2500
                                        << QVector3D(0, 0, 33) << QVector3D(0, 0, -33);
    QTest::newRow("6: 1700") << kArm6 << 1 << "center_body_" << 500 << 2500 << 1700 << QVector3D(0, 0, 6.6f)
                             << QVector3D(0, 0, -6.6f);
    QTest::newRow("19 left: 1000") << kRobot19 << 9 << "left_hand_" << 500 << 2500 << 1000
                                   << QVector3D(0, -16.5f, 0) << QVector3D(0, 16.5f, 0);
    QTest::newRow("19 left: 2500") << kRobot19 << 9 << "left_hand_" << 500 << 2500 << 2500 << QVector3D(0, -33, 0)
                                   << QVector3D(0, 33, 0);
    QTest::newRow("19 right: 1000") << kRobot19 << 18 << "right_hand_" << 500 << 2500 << 1000
                                    << QVector3D(0, -16.5f, 0) << QVector3D(0, 16.5f, 0);
    // A narrow tile: G = 66, the claws pass each other.
    QTest::newRow("19 right: narrow tile at 2000") << kRobot19 << 18 << "right_hand_" << 1000 << 2000 << 2000
                                                   << QVector3D(0, -66, 0) << QVector3D(0, 66, 0);
}

void TestView3dJoints::gripperFollowsItsTile()
{
    QFETCH(QString, panel);
    QFETCH(int, joint);
    QFETCH(QString, claws);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(QVector3D, one);
    QFETCH(QVector3D, two);
    OpenView v(panel);
    const QMap<QString, QVector3D> before = v.pose();
    v.moveTile(joint, value, min, max);
    // The offset is worked out in single precision: 6.6 is near enough.
    QVERIFY2(qFuzzyCompare(v.place(claws + "claw_one"), one), qPrintable(claws));
    QVERIFY2(qFuzzyCompare(v.place(claws + "claw_two"), two), qPrintable(claws));
    // A gripper turns nothing.
    comparePoses(v.pose(), before);
}

void TestView3dJoints::ticksLeaveTheClawsAlone_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("joint");
    QTest::addColumn<QString>("claws");
    QTest::newRow("5-DOF") << kArm5 << 1 << "center_body_";
    QTest::newRow("6-DOF") << kArm6 << 1 << "center_body_";
    QTest::newRow("19-DOF left") << kRobot19 << 9 << "left_hand_";
    QTest::newRow("19-DOF right") << kRobot19 << 18 << "right_hand_";
}

void TestView3dJoints::ticksLeaveTheClawsAlone()
{
    QFETCH(QString, panel);
    QFETCH(int, joint);
    QFETCH(QString, claws);
    OpenView v(panel);
    v.moveTile(joint, 1000);
    const QVector3D one = v.place(claws + "claw_one");
    const QVector3D two = v.place(claws + "claw_two");
    QVERIFY(one != QVector3D());
    v.runTick(joint, 0.0f, 5.0f);
    v.moveTick(joint, 180.0f, 5.0f);
    QCOMPARE(v.place(claws + "claw_one"), one);
    QCOMPARE(v.place(claws + "claw_two"), two);
}

void TestView3dJoints::ticksOfAnotherPanelNameGoNowhere()
{
    OpenView v(kRobot17);
    const QMap<QString, QVector3D> before = v.pose();
    // The dispatch compares the panel name exactly.
    v.w->panelName = QStringLiteral("17-dof robot");
    v.runTick(1, 30.0f, 2.0f);
    v.moveTick(1, 30.0f, 2.0f);
    comparePoses(v.pose(), before);
    v.w->panelName = kRobot17;
    v.runTick(1, 30.0f, 2.0f);
    QCOMPARE(v.angle("left_leg_foot", 'z'), -2.0f);
}

void TestView3dJoints::wiringReadsTheJointKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("wired");
    QTest::newRow("channel 7") << "7" << 6 << true;
    QTest::newRow("channel 32") << "32" << 31 << true;
    QTest::newRow("missing key") << QString() << -1 << false;
    QTest::newRow("not a number") << "seven" << -1 << false;
    QTest::newRow("zero") << "0" << -1 << false;
    QTest::newRow("past the board") << "33" << 32 << false;
    QTest::newRow("too big for 32 bits") << "99999999999" << -1 << false;
}

void TestView3dJoints::wiringReadsTheJointKeys()
{
    QFETCH(QString, text);
    QFETCH(int, entry);
    QFETCH(bool, wired);
    IsolatedHome home;
    QMap<QString, QVariant> keys = jointSettings(kSpider18, {{2, "20"}});
    if (text.isNull())
        keys.remove(QStringLiteral("Spider18DOF1"));
    else
        keys.insert(QStringLiteral("Spider18DOF1"), text);
    home.writeSettings(keys);
    Widget w(0);
    w.jointChannel[18] = 77;
    widget3D *view = testkit::openBareView(w);
    QCOMPARE(w.jointChannel[0], entry);
    QCOMPARE(w.jointChannel[1], 19);
    QCOMPARE(w.jointChannel[17], 17);
    QCOMPARE(w.jointChannel[18], 77);
    if (wired) {
        w.servo[entry]->setValue(500);
        QCOMPARE(view->spider18DOF->left_one_foot->transform()->rotationY(), -90.0f);
    }
    // Channel 20 drives joint 2 and no tile drives joint 1 through it.
    w.servo[19]->setValue(500);
    QCOMPARE(view->spider18DOF->left_one_middle->transform()->rotationY(), 90.0f);
    QCOMPARE(view->spider18DOF->left_one_foot->transform()->rotationY(), wired ? -90.0f : 0.0f);
    delete view;
    QVERIFY(!w.view3dOpen);
}

void TestView3dJoints::wiringPerBoardKind_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("boardMode");
    QTest::addColumn<bool>("wired");
    for (const QString &panel : kPanels) {
        QTest::addRow("%s, sync board", qPrintable(panel)) << panel << 0 << true;
        // Only the 8-DOF spider is not wired on the async board.
        QTest::addRow("%s, async board", qPrintable(panel)) << panel << 1 << (panel != kSpider8);
    }
}

void TestView3dJoints::wiringPerBoardKind()
{
    QFETCH(QString, panel);
    QFETCH(int, boardMode);
    QFETCH(bool, wired);
    // Every robot's joints on channel j + 8, the last joint on channel 9 as
    // well as joint 1; one window of the board kind serves every panel.
    QMap<QString, QVariant> keys;
    for (const QString &p : kPanels) {
        const kalovan::RobotKind *k = kalovan::robotKindForPanel(p);
        JointMap map;
        for (int j = 1; j <= k->joints(); ++j)
            map.insert(j, QString::number(j + 8));
        map.insert(k->joints(), "9");
        keys.insert(jointSettings(p, map));
    }
    Widget &w = *sharedWindow(QStringLiteral("every robot"), keys, boardMode);
    w.panelName = panel;
    const kalovan::RobotKind *kind = kalovan::robotKindForPanel(panel);
    std::fill(std::begin(w.jointChannel), std::end(w.jointChannel), 77);
    widget3D *view = testkit::openBareView(w);
    QVERIFY(robotOf(*view));
    // The map is read on both board kinds, wired or not: the animation
    // ticks turn the joints by it.
    for (int j = 1; j < kind->joints(); ++j)
        QCOMPARE(w.jointChannel[j - 1], j + 7);
    QCOMPARE(w.jointChannel[kind->joints() - 1], 8);
    // Entries past the robot's joints are never written.
    QCOMPARE(w.jointChannel[31], 77);
    const QByteArray slot = tileSlot(panel);
    // Taking the connections away tells whether there were: one on each
    // mapped tile, even on the tile of two joints.
    for (int c = 9; c < 8 + kind->joints(); ++c) {
        QVERIFY2(QObject::disconnect(w.servo[c - 1], SIGNAL(sigValueChanged(int)), &w, slot.constData()) == wired,
                 qPrintable(QString::number(c)));
        QVERIFY(!QObject::disconnect(w.servo[c - 1], SIGNAL(sigValueChanged(int)), &w, slot.constData()));
    }
    QVERIFY(!QObject::disconnect(w.servo[8 + kind->joints() - 1], SIGNAL(sigValueChanged(int)), &w, slot.constData()));
    delete view;
}

void TestView3dJoints::disconnectUnwiresEveryJoint()
{
    // Joints 4 and 5 both on channel 5.
    OpenView v(kSpider18, {{4, "5"}});
    v.moveTile(5, 1000);
    QCOMPARE(v.angle("left_two_foot", 'y'), -45.0f);
    QCOMPARE(v.angle("left_two_middle", 'y'), 45.0f);
    v.w->slotAction3D_signals_disconnect();
    QVERIFY(!QObject::disconnect(v.w->servo[4], SIGNAL(sigValueChanged(int)), v.w,
                                 SLOT(slotSpider18dof_servo(int))));
    v.moveTile(5, 2000);
    QCOMPARE(v.angle("left_two_foot", 'y'), -45.0f);
    QCOMPARE(v.angle("left_two_middle", 'y'), 45.0f);
    // A second disconnect finds nothing left and complains about nothing;
    // wiring again follows the tile once more.
    v.w->slotAction3D_signals_disconnect();
    v.w->slotAction3D_signals_connect();
    v.moveTile(5, 1500);
    QCOMPARE(v.angle("left_two_foot", 'y'), 0.0f);
}

void TestView3dJoints::wiringTwiceKeepsOneConnection()
{
    // The window opened during a run is wired by the opening and again at
    // the run's end; each run pass wires it once more.
    OpenView v(kRobot10, {{2, "1"}});
    QSettings *settings = v.w->settings;
    const int settingsObjects = v.w->findChildren<QSettings *>().size();
    for (int pass = 0; pass < 3; ++pass) {
        v.w->slotAction3D_signals_disconnect();
        v.w->slotAction3D_signals_connect();
    }
    v.w->slotAction3D_signals_connect();
    // One settings object, read again each time, and nothing left behind.
    QCOMPARE(v.w->settings, settings);
    QCOMPARE(v.w->findChildren<QSettings *>().size(), settingsObjects);
    // Tile 1 drives joints 1 and 2 through one connection.
    const QByteArray slot = tileSlot(kRobot10);
    QVERIFY(QObject::disconnect(v.w->servo[0], SIGNAL(sigValueChanged(int)), v.w, slot.constData()));
    QVERIFY(!QObject::disconnect(v.w->servo[0], SIGNAL(sigValueChanged(int)), v.w, slot.constData()));
    v.w->slotAction3D_signals_connect();
    v.moveTile(1, 500);
    QCOMPARE(v.angle("left_leg_foot", 'z'), -90.0f);
    QCOMPARE(v.angle("left_leg_calf", 'x'), 90.0f);
}

void TestView3dJoints::defaultPanelWiresNothing()
{
    IsolatedHome home;
    home.writeSettings({{"Panel", "Default"}, {"Spider18DOF1", "3"}});
    Widget w(0);
    w.jointChannel[0] = 77;
    QSettings *before = w.settings;
    // Another writer changes the file meanwhile (as the Configuration dialog
    // does): the wiring reads it as it is now.
    home.writeSettings({{"Panel", "Default"}, {"Spider18DOF1", "4"}, {"Robot4DOF1", "6"}});
    w.slotAction3D_signals_connect();
    QCOMPARE(w.settings, before);
    QCOMPARE(w.settings->value("Robot4DOF1").toString(), QStringLiteral("6"));
    QCOMPARE(w.jointChannel[0], 77);
    for (Servo *tile : w.servo)
        for (const QString &panel : kPanels)
            QVERIFY(!QObject::disconnect(tile, SIGNAL(sigValueChanged(int)), &w, tileSlot(panel).constData()));
}

void TestView3dJoints::nothingMovesOnceTheViewIsClosing()
{
    OpenView v(kSpider18);
    SPIDER18DOF_3D *robot = v.view->spider18DOF;
    // Ticks and tile calls that come while the view is being destroyed (its
    // close signal has cleared the open flag) leave its robot alone.
    int during = 0;
    connect(v.view, &widget3D::close_windows, this, [&] {
        QVERIFY(!v.w->view3dOpen);
        std::array<float, 32> targets{};
        std::array<float, 32> steps{};
        steps.fill(5.0f);
        v.w->slotSpider18dof_run(targets.data(), steps.data());
        v.w->slotSpider18dof_async(0, 0.0f, 5.0f);
        v.w->servo[0]->setValue(500);
        v.w->slotSpider18dof_servo(1);
        during = robot->left_one_foot->transform()->rotationY() == 0.0f ? 1 : -1;
    });
    delete v.view;
    QCOMPARE(during, 1);
    QVERIFY(!v.w->view3dOpen);
}

QTEST_MAIN(TestView3dJoints)
#include "tst_view3d_joints.moc"
