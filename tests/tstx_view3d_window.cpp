// The 3D window on a real display: the "3D Virtual" action opens it for the
// configured spider, it renders the robot, a tile turns a joint on screen,
// a second trigger is ignored, and closing it (or the main window) ends the
// view and the tiles' wiring; reopening starts afresh.
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <Qt3DCore/QTransform>
#include <Qt3DRender/QCamera>

#include <memory>

#include "servo.h"
#include "spider18dof.h"
#include "spider8dof.h"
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

QImage grab(widget3D *view)
{
    return view->screen()->grabWindow(view->winId()).toImage();
}

// Grabs the 3D window until it shows the whole robot at rest: its green
// body among clearly more than background, the same in two grabs in a row
// (meshes load in the background), or until 10 s have passed.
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
        const testkit::FrameCensus census = testkit::frameCensus(frame, kBackground);
        if (frame == previous && census.green > 200 && census.drawn > frame.width() * frame.height() / 50)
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
    void spiderWindowRendersAndFollowsTheTiles_data();
    void spiderWindowRendersAndFollowsTheTiles();
    void closingTheMainWindowClosesTheView();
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

void TestView3dWindow::spiderWindowRendersAndFollowsTheTiles_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("key");
    QTest::addColumn<float>("cameraZ");
    QTest::newRow("8-DOF Spider") << "8-DOF Spider" << "Spider8DOF3" << 500.0f;
    QTest::newRow("18-DOF Spider") << "18-DOF Spider" << "Spider18DOF3" << 1300.0f;
}

void TestView3dWindow::spiderWindowRendersAndFollowsTheTiles()
{
    QFETCH(QString, panel);
    QFETCH(QString, key);
    QFETCH(float, cameraZ);
    IsolatedHome home;
    // Joint 3 of either spider (a hip or a root, turning a whole leg about
    // the body's axis) on channel 5.
    home.writeSettings({{"Panel", panel}, {key, "5"}});
    Widget w(0);
    w.show();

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

    // The robot on screen: clearly more than background, with its green body.
    const QImage first = settledFrame(view);
    const testkit::FrameCensus census = testkit::frameCensus(first, kBackground);
    if (qEnvironmentVariableIsSet("KALOVAN_VIEW3D_SHOTS"))
        first.save(qEnvironmentVariable("KALOVAN_VIEW3D_SHOTS") + QLatin1Char('/') + panel + QStringLiteral(".png"));
    QVERIFY2(census.drawn > first.width() * first.height() / 50, qPrintable(QString::number(census.drawn)));
    QVERIFY2(census.green > 200, qPrintable(QString::number(census.green)));

    // Moving the tile turns the joint, and the picture changes with it.
    model *joint = w.view3d->spider8DOF ? w.view3d->spider8DOF->left_one_hip : w.view3d->spider18DOF->left_one_root;
    w.servo[4]->setValue(2200);
    QVERIFY(joint->transform()->rotationZ() != 0.0f);
    const QImage turned = settledFrame(view);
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
    const char *tileSlot = panel.startsWith(QLatin1String("8-")) ? SLOT(slotSpider8dof_servo(int))
                                                                   : SLOT(slotSpider18dof_servo(int));
    QVERIFY(!QObject::disconnect(w.servo[4], SIGNAL(sigValueChanged(int)), &w, tileSlot));

    // Reopening builds a new scene in its start pose.
    w.ui->action3D_Virtual->trigger();
    QVERIFY(w.view3dOpen);
    QVERIFY(w.view3d && w.view3d != view.data());
    QCOMPARE(w.view3d->cameraEntity->position(), QVector3D(0, 0, cameraZ));
    model *fresh = w.view3d->spider8DOF ? w.view3d->spider8DOF->left_one_hip : w.view3d->spider18DOF->left_one_root;
    QCOMPARE(fresh->transform()->rotationZ(), 0.0f);
    QVERIFY(testkit::frameCensus(settledFrame(w.view3d), kBackground).green > 200);
    closeAndSettle(w.view3dContainer);
    QVERIFY(!w.view3dOpen);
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
}

QTEST_MAIN(TestView3dWindow)
#include "tstx_view3d_window.moc"
