// The run and move animation with the 3D view open (offscreen, no window
// around it): a run line or a tile move becomes an animation thread whose
// ticks step the robot's joints, every thread ends and is freed, and ticks
// stop reaching the robot once its view is closed.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <Qt3DCore/QTransform>

#include <memory>

#include "model.h"
#include "robot10dof.h"
#include "servo.h"
#include "testkit.h"
#include "thread3d.h"
#include "view3dkit.h"
#include "widget.h"
#include "widget3d.h"

using testkit::IsolatedHome;

namespace {

// A main window of the 10-DOF robot, joint j on channel j, with its view
// open and the animation's tick interval set.
struct AnimatedView {
    explicit AnimatedView(int boardMode = 0, int tickMs = 1)
    {
        QMap<QString, QVariant> keys{{QStringLiteral("Panel"), QStringLiteral("10-DOF Robot")}};
        for (int j = 1; j <= 10; ++j)
            keys.insert(QStringLiteral("Robot10DOF%1").arg(j), QString::number(j));
        home.writeSettings(keys);
        w = std::make_unique<Widget>(boardMode);
        w->portScanTimer->stop();
        timing = std::make_unique<testkit::TimingBase>(*w, tickMs);
        view = testkit::openBareView(*w);
    }
    ~AnimatedView()
    {
        if (w && w->view3dOpen)
            delete view;
    }
    // Joint 1 (sign +1, about z) on channel 1 and joint 2 (sign -1, about x)
    // on channel 2.
    float joint1() const { return view->robot10DOF->left_leg_foot->transform()->rotationZ(); }
    float joint2() const { return view->robot10DOF->left_leg_calf->transform()->rotationX(); }
    // The value a channel had before the change being sent.
    void previous(int channel, int value) { w->servo[channel - 1]->previousValue = value; }
    void run(const char *line)
    {
        QByteArray bytes(line);
        w->command_3d(bytes);
    }

    IsolatedHome home;
    std::unique_ptr<Widget> w;
    std::unique_ptr<testkit::TimingBase> timing;
    widget3D *view = nullptr;
};

// Waits until no animation thread but the idle one of each main window is
// left.
bool threadsFreed(int expected, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (thread3d::alive() != expected && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return thread3d::alive() == expected;
}

} // namespace

class TestView3dAnimation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void runLineTicksEveryChannel();
    void runLinePlaysToTheLastTick_data();
    void runLinePlaysToTheLastTick();
    void linesInQuickSuccessionTickTogether();
    void tileMoveTicksItsChannel();
    void asyncTileCommandAnimatesTheMove();
    void closingTheViewEndsTheAnimation();
    void closingTheMainWindowEndsTheAnimation();
};

void TestView3dAnimation::initTestCase()
{
    qputenv("QT3D_RENDERER", "opengl");
}

void TestView3dAnimation::init()
{
    testkit::failOnConnectWarnings();
}

void TestView3dAnimation::runLineTicksEveryChannel()
{
    AnimatedView v(0, 20);
    const int idle = thread3d::alive();
    thread3d *idleThread = v.w->animThread;
    QVERIFY(idleThread && !idleThread->isRunning());
    v.previous(1, 1500);
    v.previous(2, 500);
    v.run("#1P2500#2P1500T200D0");
    QPointer<thread3d> thread = v.w->animThread;
    QVERIFY(thread && thread != idleThread);
    QVERIFY(!thread->parent());
    QCOMPARE(thread->intervalMs, 20);
    QSignalSpy ticks(thread.data(), &thread3d::timesup);
    // 200 ms: 20 steps, 10 ticks. Channel 1 from 90.09 to 180.09, channel 2
    // from 0.09 to 90.09: 9 degrees a tick each; the others stay.
    const float *targets = thread->input_target;
    const float *steps = thread->input_every_angle;
    QCOMPARE(targets[0], 180.09f);
    QCOMPARE(targets[1], 90.09f);
    QCOMPARE(steps[0], 9.0f);
    QCOMPARE(steps[1], 9.0f);
    for (int i = 2; i < 32; ++i) {
        QCOMPARE(targets[i], 0.0f);
        QCOMPARE(steps[i], 0.0f);
    }
    QVERIFY(ticks.wait(2000));
    QCOMPARE(ticks.first().at(0).value<float *>(), targets);
    QCOMPARE(ticks.first().at(1).value<float *>(), steps);
    // Joint 1 heads for 90.09, joint 2 (sign -1) for -0.09: 10 ticks of 9
    // take joint 1 to 90; joint 2 is already within a step of its goal.
    QTRY_COMPARE(v.joint1(), 90.0f);
    QCOMPARE(v.joint2(), 0.0f);
    // The thread ends after its last tick and is freed; the window's pointer
    // goes back to the idle thread.
    QVERIFY(threadsFreed(idle));
    QVERIFY(!thread);
    QCOMPARE(v.w->animThread, idleThread);
    QVERIFY(ticks.size() <= 10);
}

void TestView3dAnimation::runLinePlaysToTheLastTick_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<float>("joint1");
    // Joint 1 starts at 0 and heads for 90.09 in steps of 1.8 (tile 1 was
    // 1500): after 50 ticks it stands at 90.
    QTest::newRow("move time 1000") << QByteArray("#1P2500T1000D0") << 90.0f;
    QTest::newRow("lower case") << QByteArray("#1p2500t1000d0") << 90.0f;
    // 30 ms: one tick of two thirds of the distance, 60 degrees.
    QTest::newRow("move time 30") << QByteArray("#1P2500T30") << 60.0f;
    // Lines that play nothing end at once.
    QTest::newRow("no move time") << QByteArray("#1P2500D1000") << 0.0f;
    QTest::newRow("no T and no D") << QByteArray("#1P2500") << 0.0f;
    QTest::newRow("negative move time") << QByteArray("#1P2500T-1000") << 0.0f;
    QTest::newRow("move time 19") << QByteArray("#1P2500T19") << 0.0f;
    QTest::newRow("channel 0") << QByteArray("#0P2500T1000") << 0.0f;
    QTest::newRow("channel 33") << QByteArray("#33P2500T1000") << 0.0f;
    QTest::newRow("no position") << QByteArray("T1000D0") << 0.0f;
}

void TestView3dAnimation::runLinePlaysToTheLastTick()
{
    QFETCH(QByteArray, line);
    QFETCH(float, joint1);
    AnimatedView v;
    const int idle = thread3d::alive();
    v.previous(1, 1500);
    v.w->command_3d(line);
    QVERIFY(threadsFreed(idle));
    // The last tick was delivered before its thread was freed.
    QVERIFY2(qAbs(v.joint1() - joint1) < 1e-3f, qPrintable(QString::number(v.joint1())));
    QCOMPARE(v.joint2(), 0.0f);
}

void TestView3dAnimation::linesInQuickSuccessionTickTogether()
{
    // Ticks of 20 ms: the first line plays for a second, far longer than it
    // takes to start the second.
    AnimatedView v(0, 20);
    const int idle = thread3d::alive();
    v.previous(1, 1500);
    v.previous(2, 1500);
    v.run("#1P2500T1000D0");
    QPointer<thread3d> first = v.w->animThread;
    v.run("#2P500T1000D0");
    QPointer<thread3d> second = v.w->animThread;
    QVERIFY(first && second && first != second);
    // The first keeps ticking while the second starts.
    QVERIFY(first->isRunning());
    QTRY_VERIFY(v.joint1() > 0.0f && v.joint2() > 0.0f);
    QVERIFY(threadsFreed(idle));
    QVERIFY(!first && !second);
    // Joint 2 (sign -1) heads for 90 - 0.09 from 0 by 1.8 a tick: the 50th
    // tick would pass it.
    QVERIFY(qAbs(v.joint1() - 90.0f) < 1e-3f);
    QVERIFY2(qAbs(v.joint2() - 88.2f) < 1e-3f, qPrintable(QString::number(v.joint2())));
}

void TestView3dAnimation::tileMoveTicksItsChannel()
{
    AnimatedView v(1, 1);
    const int idle = thread3d::alive();
    v.previous(1, 1500);
    QByteArray command("#1P2500T900\r\n");
    // From 90 to 180 in 90 steps: 45 ticks of 2. Joint 1 heads for 180 - 90
    // = 90 from 0; the 45th tick would reach the goal, so it stops at 88.
    v.w->async_command_3d(command);
    QCOMPARE(thread3d::alive(), idle + 1);
    QVERIFY(threadsFreed(idle));
    QCOMPARE(v.joint1(), 88.0f);
    QCOMPARE(v.joint2(), 0.0f);
    // Commands without a tile move start nothing.
    for (const char *text : {"", "#1P2500\r\n", "#1p2500t1000", "#40P2500T1000"}) {
        QByteArray other(text);
        v.w->async_command_3d(other);
        QCOMPARE(thread3d::alive(), idle);
    }
}

void TestView3dAnimation::asyncTileCommandAnimatesTheMove()
{
    // On the async board a tile's command unwires the tiles from the robot
    // and animates the move instead.
    AnimatedView v(1, 1);
    const int idle = thread3d::alive();
    Servo *tile = v.w->servo[1];
    tile->lineEdit->setText(QStringLiteral("200"));
    tile->previousValue = 1500;
    tile->setValue(500);
    tile->changeValue();
    // The tile slot no longer gets the tile's changes...
    QVERIFY(!QObject::disconnect(tile, SIGNAL(sigValueChanged(int)), v.w.get(), SLOT(slotRobot10dof_servo(int))));
    // ...and the move played: joint 2 (sign -1) from 0 toward 90 - 0 = 90 in
    // 10 ticks of 9, the last one not taken. Had the tile slot turned it, it
    // would stand at 90.
    QVERIFY(threadsFreed(idle));
    QCOMPARE(v.joint2(), 81.0f);
}

void TestView3dAnimation::closingTheViewEndsTheAnimation()
{
    AnimatedView v(0, 20);
    const int idle = thread3d::alive();
    v.previous(1, 1500);
    // 9999 ms: 499 ticks, some 10 s at 20 ms a tick.
    v.run("#1P2500T9999");
    QByteArray move("#2P2500T9999\r\n");
    v.w->async_command_3d(move);
    QCOMPARE(thread3d::alive(), idle + 2);
    QTRY_VERIFY(v.joint1() > 0.0f);
    QElapsedTimer clock;
    clock.start();
    delete v.view;
    QVERIFY(!v.w->view3dOpen);
    // Both end at their next tick and are freed (playing on, they would take
    // ten seconds); whatever was still queued found no robot.
    QVERIFY(threadsFreed(idle, 5000));
    QVERIFY(clock.elapsed() < 5000);
}

void TestView3dAnimation::closingTheMainWindowEndsTheAnimation()
{
    const int before = thread3d::alive();
    AnimatedView v(0, 20);
    v.previous(1, 1500);
    v.run("#1P2500T9999");
    QCOMPARE(thread3d::alive(), before + 2);
    QVERIFY(v.w->animThread->isRunning());
    // The main window goes while the line still ticks (its view is left
    // over): the thread is ended and waited for, never left running.
    widget3D *view = v.view;
    v.timing.reset();
    QElapsedTimer clock;
    clock.start();
    v.w.reset();
    // Waited out, the line would take ten seconds.
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(threadsFreed(before, 5000));
    delete view;
}

QTEST_MAIN(TestView3dAnimation)
#include "tst_view3d_animation.moc"
