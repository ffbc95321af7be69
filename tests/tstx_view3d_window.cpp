// The 3D window on a real display: the "3D Virtual" action opens it for the
// configured robot, it renders the robot, a tile turns a joint on screen,
// a second trigger is ignored, and closing it (or the main window) ends the
// view and the tiles' wiring; reopening starts afresh. The window draws
// nothing while nothing moves, and draws again whatever moves. A run with the
// window open animates every line and leaves no animation thread behind.
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QWheelEvent>
#include <QTest>
#include <Qt3DCore/QTransform>
#include <Qt3DRender/QCamera>

#include <algorithm>
#include <memory>

#include "boardport.h"
#include "deletion_watch.h"
#include "fake_runs.h"
#include "model.h"
#include "motionkit.h"
#include "robot10dof.h"
#include "robot_kinds.h"
#include "servo.h"
#include "thread3d.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "ui_widget3d.h"
#include "view3dkit.h"
#include "widget.h"
#include "widget3d.h"

using testkit::IsolatedHome;
using testkit::MessageBoxDismisser;

namespace {

const QColor kBackground(77, 77, 79);
// How far from its window's edges a robot at rest stays, in pixels.
const int kEdgeBand = 6;

QImage grab(widget3D *view)
{
    return view->screen()->grabWindow(view->winId()).toImage();
}

// Whether a frame shows a robot: its body colour (green for the walkers,
// cyan for the arms) among clearly more than background.
bool showsRobot(const QImage &frame)
{
    const testkit::FrameCensus census = testkit::frameCensus(frame, kBackground);
    return std::max(census.green, census.cyan) > 200 && census.drawn > frame.width() * frame.height() / 50;
}

// Grabs the 3D window until it shows the whole robot at rest, the same in
// two grabs in a row (meshes load in the background), or until 10 s have
// passed.
QImage settledFrame(widget3D *view)
{
    QElapsedTimer clock;
    clock.start();
    QImage previous;
    QImage frame;
    while (clock.elapsed() < 10000) {
        QTest::qWait(150);
        previous = frame;
        frame = grab(view);
        if (frame == previous && showsRobot(frame))
            break;
    }
    return frame;
}

// How many pixels two frames of one size differ in.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

void closeAndSettle(QWidget *window)
{
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(50);
}

} // namespace

class TestView3dWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaultPanelOpensNothing_data();
    void defaultPanelOpensNothing();
    void robotWindowRendersAndFollowsTheTiles_data();
    void robotWindowRendersAndFollowsTheTiles();
    void restingWindowRedrawsWhatMoves_data();
    void restingWindowRedrawsWhatMoves();
    void closingTheMainWindowClosesTheView();
    void runWithTheWindowOpenAnimatesEveryLine();
};

void TestView3dWindow::initTestCase()
{
    // As the program does at start.
    qputenv("QT3D_RENDERER", "opengl");
}

void TestView3dWindow::init()
{
    testkit::failOnConnectWarnings();
}

void TestView3dWindow::defaultPanelOpensNothing_data()
{
    QTest::addColumn<QString>("panel");
    QTest::newRow("Default") << "Default";
    QTest::newRow("no panel") << QString();
}

void TestView3dWindow::defaultPanelOpensNothing()
{
    QFETCH(QString, panel);
    IsolatedHome home;
    if (!panel.isNull())
        home.writeSettings({{"Panel", panel}});
    Widget w(0);
    MessageBoxDismisser boxes;
    w.ui->action3D_Virtual->trigger();
    QVERIFY(boxes.waitForBoxes(1));
    QCOMPARE(boxes.seen().first().title, QStringLiteral("warning"));
    QCOMPARE(boxes.seen().first().text, QStringLiteral("Try other panel."));
    QCOMPARE(boxes.seen().first().icon, QMessageBox::Warning);
    QCOMPARE(boxes.seen().first().buttons, QStringList{QStringLiteral("Cancel")});
    QVERIFY(!w.view3dOpen);
    QVERIFY(!w.view3d);
    QVERIFY(!w.view3dContainer);
}

void TestView3dWindow::robotWindowRendersAndFollowsTheTiles_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("key");
    QTest::addColumn<float>("cameraZ");
    QTest::addColumn<QString>("pivot");
    // A joint that turns a large part of each robot: a spider's hip, an arm's
    // lower link, a leg's hip, a humanoid's shoulder.
    QTest::newRow("8-DOF Spider") << "8-DOF Spider" << "Spider8DOF3" << 500.0f << "left_one_hip";
    QTest::newRow("18-DOF Spider") << "18-DOF Spider" << "Spider18DOF3" << 1300.0f << "left_one_root";
    QTest::newRow("5-DOF Manipulator") << "5-DOF Manipulator" << "Manipulator5DOF4" << 1000.0f
                                       << "center_body_third_hand";
    QTest::newRow("6-DOF Manipulator") << "6-DOF Manipulator" << "Manipulator6DOF5" << 1000.0f
                                       << "center_body_third_hand";
    QTest::newRow("4-DOF Robot") << "4-DOF Robot" << "Robot4DOF2" << 600.0f << "left_leg_middle";
    QTest::newRow("10-DOF Robot") << "10-DOF Robot" << "Robot10DOF5" << 800.0f << "left_leg_root";
    QTest::newRow("17-DOF Robot") << "17-DOF Robot" << "Robot17DOF6" << 1100.0f << "left_hand_shoulder";
    QTest::newRow("19-DOF Robot") << "19-DOF Robot" << "Robot19DOF6" << 1200.0f << "left_hand_shoulder";
}

void TestView3dWindow::robotWindowRendersAndFollowsTheTiles()
{
    QFETCH(QString, panel);
    QFETCH(QString, key);
    QFETCH(float, cameraZ);
    QFETCH(QString, pivot);
    IsolatedHome home;
    // The joint on channel 5.
    home.writeSettings({{"Panel", panel}, {key, "5"}});
    Widget w(0);
    w.show();
    const testkit::RenderedFrames frames;

    w.ui->action3D_Virtual->trigger();
    QVERIFY(w.view3dOpen);
    QPointer<QWidget> container = w.view3dContainer;
    QPointer<widget3D> view = w.view3d;
    QVERIFY(container && view);
    QVERIFY(container->isVisible());
    QVERIFY(!container->parent());
    QCOMPARE(container->windowTitle(), QStringLiteral("Zembrix -- Kalovan     ") + panel);
    QCOMPARE(container->size(), QSize(500, 500));
    QVERIFY(container->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(container->objectName(), QStringLiteral("widget3d"));
    QCOMPARE(w.view3dUi->spinBox->value(), 15);
    QCOMPARE(w.view3dUi->spinBox->maximum(), 100);
    QCOMPARE(w.view3dUi->label->text(),
             QStringLiteral("Because the computer system can not achieve accurate microsecond timing."));
    QCOMPARE(w.view3dUi->gridLayout->count(), 1);
    QWidget *windowContainer = w.view3dUi->gridLayout->itemAt(0)->widget();
    QVERIFY(windowContainer);
    QCOMPARE(windowContainer->parentWidget(), container.data());
    QVERIFY(windowContainer->inherits("QWindowContainer"));

    // The robot on screen.
    const QImage first = settledFrame(view);
    if (qEnvironmentVariableIsSet("KALOVAN_VIEW3D_SHOTS"))
        first.save(qEnvironmentVariable("KALOVAN_VIEW3D_SHOTS") + QLatin1Char('/') + panel + QStringLiteral(".png"));
    const testkit::FrameCensus census = testkit::frameCensus(first, kBackground);
    QVERIFY2(showsRobot(first), qPrintable(QStringLiteral("drawn %1, green %2, cyan %3")
                                               .arg(census.drawn)
                                               .arg(census.green)
                                               .arg(census.cyan)));

    // The whole robot stands inside the window in its start pose, clear of
    // the window's edges: by its meshes' geometry, and on the screen.
    const QStringList offScreen = testkit::meshesOffScreen(view, kEdgeBand);
    QVERIFY2(offScreen.isEmpty(), qPrintable(offScreen.join(QStringLiteral(", "))));
    QCOMPARE(testkit::drawnPixelsAtEdges(first, kBackground, kEdgeBand), 0);

    // At rest the window draws nothing. Moving the tile turns the joint,
    // which is drawn, and the picture changes with it.
    QVERIFY2(frames.waitForRest(view), "a window at rest goes on drawing");
    const int drawnAtRest = frames.count();
    const model *joint = testkit::sceneNode(view->rootEntity, pivot);
    QVERIFY(joint);
    w.servo[4]->setValue(2200);
    QVERIFY(testkit::eulerAngles(joint) != QVector3D());
    QVERIFY(frames.waitForMoreThan(drawnAtRest));
    const QImage turned = settledFrame(view);
    if (qEnvironmentVariableIsSet("KALOVAN_VIEW3D_SHOTS"))
        turned.save(qEnvironmentVariable("KALOVAN_VIEW3D_SHOTS") + QLatin1Char('/') + panel
                    + QStringLiteral(" turned.png"));
    QVERIFY2(differingPixels(turned, first) >= 200, qPrintable(QString::number(differingPixels(turned, first))));

    // The window is open already: a second trigger changes nothing.
    w.ui->action3D_Virtual->trigger();
    QCOMPARE(w.view3dContainer, container.data());
    QCOMPARE(w.view3d, view.data());

    // Closing: the view goes with the window, and the tiles no longer reach it.
    closeAndSettle(container);
    QVERIFY(!container);
    QVERIFY(!view);
    QVERIFY(!w.view3dOpen);
    const QByteArray tileSlot = QByteArray("1") + kalovan::robotKindForPanel(panel)->tileSlot;
    QVERIFY(!QObject::disconnect(w.servo[4], SIGNAL(sigValueChanged(int)), &w, tileSlot.constData()));

    // Reopening builds a new scene in its start pose.
    w.ui->action3D_Virtual->trigger();
    QVERIFY(w.view3dOpen);
    QVERIFY(w.view3d && w.view3d != view.data());
    QCOMPARE(w.view3d->cameraEntity->position(), QVector3D(0, 0, cameraZ));
    QCOMPARE(testkit::eulerAngles(testkit::sceneNode(w.view3d->rootEntity, pivot)), QVector3D());
    // The spiders show that the new scene renders as the first did.
    if (panel.endsWith(QLatin1String("Spider")))
        QVERIFY(showsRobot(settledFrame(w.view3d)));
    closeAndSettle(w.view3dContainer);
    QVERIFY(!w.view3dOpen);
}

void TestView3dWindow::restingWindowRedrawsWhatMoves_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a run line's animation") << "run line";
    QTest::newRow("a drag with the right button") << "right drag";
    QTest::newRow("the wheel") << "wheel";
}

void TestView3dWindow::restingWindowRedrawsWhatMoves()
{
    QFETCH(QString, change);
    IsolatedHome home;
    home.writeSettings({{"Panel", "10-DOF Robot"}, {"Robot10DOF5", "5"}});
    Widget w(0);
    w.show();
    const testkit::RenderedFrames frames;
    w.ui->action3D_Virtual->trigger();
    QPointer<widget3D> view = w.view3d;
    QVERIFY(view);
    const QImage before = settledFrame(view);
    QVERIFY(showsRobot(before));
    QVERIFY2(frames.waitForRest(view), "a window at rest goes on drawing");
    const int drawnAtRest = frames.count();

    const Qt3DCore::QTransform *hip = view->robot10DOF->left_leg_root->transform();
    const QPointF middle(view->width() / 2.0, view->height() / 2.0);
    if (change == QLatin1String("run line")) {
        // Joint 5 from 1500 to 2500 in 15 ticks of 2 ms.
        const int idle = thread3d::alive();
        w.view3dUi->spinBox->setValue(2);
        QByteArray line("#5P2500T300");
        w.command_3d(line);
        QTRY_COMPARE(thread3d::alive(), idle);
        QVERIFY(hip->rotationZ() != 0.0f);
    } else if (change == QLatin1String("right drag")) {
        // 60 pixels to the right turn the robot 60 degrees about y.
        const float aboutY = view->robot10DOF->transform()->rotationY();
        QMouseEvent move(QEvent::MouseMove, middle + QPointF(60, 0), view->mapToGlobal(middle + QPointF(60, 0)),
                         Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        view->lastMousePos = middle;
        QCoreApplication::sendEvent(view, &move);
        QCOMPARE(view->robot10DOF->transform()->rotationY(), aboutY + 60.0f);
    } else {
        // 30 steps back: 300 units farther away.
        for (int step = 0; step < 30; ++step) {
            QWheelEvent wheel(middle, view->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &wheel);
        }
        QCOMPARE(view->cameraEntity->position(), QVector3D(0, 0, 1100));
    }
    QVERIFY(frames.waitForMoreThan(drawnAtRest));
    const QImage after = settledFrame(view);
    QVERIFY2(differingPixels(after, before) >= 200, qPrintable(QString::number(differingPixels(after, before))));
    // Once it has been drawn, the window rests again.
    QVERIFY2(frames.waitForRest(view), "the window goes on drawing after the change");
    closeAndSettle(w.view3dContainer);
}

void TestView3dWindow::closingTheMainWindowClosesTheView()
{
    IsolatedHome home;
    home.writeSettings({{"Panel", "18-DOF Spider"}});
    auto w = std::make_unique<Widget>(0);
    w->show();
    w->ui->action3D_Virtual->trigger();
    QPointer<QWidget> container = w->view3dContainer;
    QPointer<widget3D> view = w->view3d;
    QVERIFY(container && view);
    QTest::qWait(200);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!container);
    QVERIFY(!view);
    QVERIFY(!w->view3dOpen);
    // The closed view's form stays with the main window, and goes with it.
    const testkit::DeletionWatch form(w->view3dUi);
    w.reset();
    QVERIFY(form.deleted());
}

void TestView3dWindow::runWithTheWindowOpenAnimatesEveryLine()
{
    testkit::BoardWindow world;
    QMap<QString, QVariant> keys{{QStringLiteral("Panel"), QStringLiteral("10-DOF Robot")}};
    for (int j = 1; j <= 10; ++j)
        keys.insert(QStringLiteral("Robot10DOF%1").arg(j), QString::number(j));
    world.home.writeSettings(keys);
    Widget *w = world.makeWindow(0);
    w->show();
    const int idle = thread3d::alive();
    thread3d *idleThread = w->animThread;

    // Line 0 leaves the robot as it is; line 1 raises joint 1 (channel 1,
    // sign +1), line 2 joint 2 (channel 2, sign -1), line 3 takes both back.
    motionkit::chooseGroup(w, 0, QStringLiteral("#1P1500#2P1500T300D0\n#1P2500T300D0\n#2P500T300D0\n"
                                                "#1P1500#2P1500T300D0"));
    w->ui->action3D_Virtual->trigger();
    QVERIFY(w->view3dOpen);
    QPointer<widget3D> view = w->view3d;
    w->view3dUi->spinBox->setValue(2);
    const model *joint1 = view->robot10DOF->left_leg_foot;
    const model *joint2 = view->robot10DOF->left_leg_calf;
    QVERIFY(world.openPort());
    auto *lines = new RunLineBoard(&world.board);
    // The tiles the cursor sets on the way send their own moves too: those
    // are left unanswered, so that each line waits for its own "OK". A line
    // is answered once its animation has played its last tick (its thread,
    // started as the line went out, frees itself then), and the joints are
    // read at that moment: the highest each joint gets during the run.
    lines->silent = [](int, const QString &) { return true; };
    QObject scope; // the answers' connections end with the test
    QVector3D highest;
    const auto answerOncePlayed = [&] {
        highest.setX(std::max(highest.x(), joint1->transform()->rotationZ()));
        highest.setY(std::max(highest.y(), joint2->transform()->rotationX()));
        world.board.send("OK");
    };
    lines->onLine = [&](int, const QString &line) {
        if (!line.contains(QLatin1Char('T')))
            return;
        const QPointer<thread3d> playing = w->animThread;
        if (!playing || playing == idleThread)
            answerOncePlayed();
        else
            connect(playing, &QObject::destroyed, &scope, answerOncePlayed);
    };

    QTest::mouseClick(w->ui->btnRun, Qt::LeftButton);
    const QStringList runLines = lines->lines().filter(QStringLiteral("T"));
    QCOMPARE(runLines, QStringList({"#1P1500#2P1500T300D0", "#1P2500T300D0", "#2P500T300D0",
                                    "#1P1500#2P1500T300D0"}));
    // 300 ms in 30 steps of 6 degrees, two a tick: line 1 takes joint 1 up
    // to 90 (short of 90.09), line 2 joint 2 to 84 (the next tick would pass
    // 89.91), line 3 both back down, to 6 and 0 (short of 0.09 and -0.09).
    QCOMPARE(highest, QVector3D(90, 84, 0));
    QTRY_COMPARE(thread3d::alive(), idle);
    QVERIFY2(qAbs(joint1->transform()->rotationZ() - 6.0f) < 1e-3f,
             qPrintable(QString::number(joint1->transform()->rotationZ())));
    QVERIFY2(qAbs(joint2->transform()->rotationX()) < 1e-3f,
             qPrintable(QString::number(joint2->transform()->rotationX())));
    QCOMPARE(w->animThread, idleThread);

    // The run wired the tiles again at its end: once each.
    const char *tileSlot = SLOT(slotRobot10dof_servo(int));
    QVERIFY(QObject::disconnect(w->servo[0], SIGNAL(sigValueChanged(int)), w, tileSlot));
    QVERIFY(!QObject::disconnect(w->servo[0], SIGNAL(sigValueChanged(int)), w, tileSlot));
    closeAndSettle(w->view3dContainer);
    QVERIFY(!view);
}

QTEST_MAIN(TestView3dWindow)
#include "tstx_view3d_window.moc"
