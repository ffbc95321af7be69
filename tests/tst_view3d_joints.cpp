// The two spiders' joints as the main window moves them: from the tiles
// (through the wiring the 3D view makes while it is open), by the ticks of a
// run line and of a single channel's move, and what happens around closing.
// The view is built offscreen without its window.
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <Qt3DCore/QTransform>

#include <array>
#include <memory>

#include "model.h"
#include "servo.h"
#include "spider18dof.h"
#include "spider8dof.h"
#include "testkit.h"
#include "view3dkit.h"
#include "widget.h"
#include "widget3d.h"

using testkit::IsolatedHome;

namespace {

const QString kSpider8 = QStringLiteral("8-DOF Spider");
const QString kSpider18 = QStringLiteral("18-DOF Spider");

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
    const bool small = panel == kSpider8;
    const QString prefix = small ? QStringLiteral("Spider8DOF") : QStringLiteral("Spider18DOF");
    QMap<QString, QVariant> keys{{QStringLiteral("Panel"), panel}};
    for (int j = 1; j <= (small ? 8 : 18); ++j)
        keys.insert(prefix + QString::number(j), map.value(j, QString::number(j)));
    return keys;
}

// A main window of the given board mode whose panel is a spider, with its
// 3D view open (no window around it).
struct OpenView {
    OpenView(const QString &panel, const JointMap &map = {}, int boardMode = 0)
    {
        home.writeSettings(jointSettings(panel, map));
        w = std::make_unique<Widget>(boardMode);
        view = testkit::openBareView(*w);
        robot = view->spider8DOF ? static_cast<Qt3DCore::QEntity *>(view->spider8DOF)
                                 : static_cast<Qt3DCore::QEntity *>(view->spider18DOF);
    }
    ~OpenView()
    {
        if (w->view3dOpen)
            delete view;
    }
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
    void runTick(int channel, float target, float step)
    {
        std::array<float, 32> targets{};
        std::array<float, 32> steps{};
        targets[channel - 1] = target;
        steps[channel - 1] = step;
        if (view->spider8DOF)
            w->slotSpider8dof_run(targets.data(), steps.data());
        else
            w->slotSpider18dof_run(targets.data(), steps.data());
    }
    void moveTick(int channel, float target, float step)
    {
        if (view->spider8DOF)
            w->slotSpider8dof_async(channel - 1, target, step);
        else
            w->slotSpider18dof_async(channel - 1, target, step);
    }

    IsolatedHome home;
    std::unique_ptr<Widget> w;
    widget3D *view = nullptr;
    Qt3DCore::QEntity *robot = nullptr;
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

    void tileTurnsJoints_data();
    void tileTurnsJoints();
    void equalLimitsStillGiveAnAngle();
    void runTickSteps_data();
    void runTickSteps();
    void runTickSkipsJointsWithoutChannel();
    void moveTickTurnsOnlyItsChannel_data();
    void moveTickTurnsOnlyItsChannel();

    void wiringReadsTheJointKeys_data();
    void wiringReadsTheJointKeys();
    void wiringPerBoardKind_data();
    void wiringPerBoardKind();
    void disconnectUnwiresEveryJoint();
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
    JointMap shifted;
    for (int j = 1; j <= 18; ++j)
        shifted.insert(j, QString::number(j + 10));
    shifted.insert(13, "5");
    QTest::newRow("18: only joint 13 on channel 5") << kSpider18 << shifted << 5
                                                   << QList<Angle>{{"right_two_root", 'z', 5}};
    QTest::newRow("18: a channel no joint is on") << kSpider18 << shifted << 4 << QList<Angle>{};
    QTest::newRow("8: hip joint 6 cut to whole degrees") << kSpider8 << JointMap{} << 6
                                                          << QList<Angle>{{"left_two_hip", 'z', 5}};
    QTest::newRow("8: knee joint 8 with its links")
        << kSpider8 << JointMap{} << 8
        << QList<Angle>{{"right_one_mid_down", 'y', -5}, {"right_one_mid_up", 'y', -5}, {"right_one_foot", 'y', 6.5f}};
}

void TestView3dJoints::moveTickTurnsOnlyItsChannel()
{
    QFETCH(QString, panel);
    QFETCH(JointMap, map);
    QFETCH(int, channel);
    QFETCH(QList<Angle>, angles);
    OpenView v(panel, map);
    const QMap<QString, QVector3D> before = v.pose();
    // Target 30 is the goal 60 for a sign - joint and -60 for a sign + one.
    v.moveTick(channel, 30.0f, 5.0f);
    comparePoses(v.pose(), changed(before, angles));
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
    QTest::newRow("8-DOF, sync board") << kSpider8 << 0 << true;
    QTest::newRow("8-DOF, async board") << kSpider8 << 1 << false;
    QTest::newRow("18-DOF, sync board") << kSpider18 << 0 << true;
    QTest::newRow("18-DOF, async board") << kSpider18 << 1 << true;
}

void TestView3dJoints::wiringPerBoardKind()
{
    QFETCH(QString, panel);
    QFETCH(int, boardMode);
    QFETCH(bool, wired);
    IsolatedHome home;
    home.writeSettings(jointSettings(panel, {{1, "9"}}));
    Widget w(boardMode);
    w.jointChannel[0] = 77;
    widget3D *view = testkit::openBareView(w);
    QCOMPARE(w.jointChannel[0], wired ? 8 : 77);
    const char *slot = panel == kSpider8 ? SLOT(slotSpider8dof_servo(int)) : SLOT(slotSpider18dof_servo(int));
    // Taking the connection away tells whether there was one.
    QCOMPARE(QObject::disconnect(w.servo[8], SIGNAL(sigValueChanged(int)), &w, slot), wired);
    delete view;
}

void TestView3dJoints::disconnectUnwiresEveryJoint()
{
    // Joints 4 and 5 both on channel 5: the tile is wired twice.
    OpenView v(kSpider18, {{4, "5"}});
    v.moveTile(5, 1000);
    QCOMPARE(v.angle("left_two_foot", 'y'), -45.0f);
    QCOMPARE(v.angle("left_two_middle", 'y'), 45.0f);
    QSettings *before = v.w->settings;
    v.w->slotAction3D_signals_disconnect();
    QVERIFY(v.w->settings != before);
    QVERIFY(!QObject::disconnect(v.w->servo[4], SIGNAL(sigValueChanged(int)), v.w.get(),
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

void TestView3dJoints::defaultPanelWiresNothing()
{
    IsolatedHome home;
    home.writeSettings({{"Panel", "Default"}, {"Spider18DOF1", "3"}});
    Widget w(0);
    w.jointChannel[0] = 77;
    QSettings *before = w.settings;
    w.slotAction3D_signals_connect();
    QVERIFY(w.settings != before);
    QCOMPARE(w.settings->parent(), &w);
    QCOMPARE(w.jointChannel[0], 77);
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
