// The 3D module is loaded on first use: the program starts without Qt 3D,
// a missing module is reported when a 3D window is asked for, and a loaded
// module makes views and tells when one goes. This program does not link
// the module; it finds it where the build put it, as the program does.
#include <QAction>
#include <QFile>
#include <QTest>
#include <QWindow>

#include "testkit.h"
#include "ui_Widget.h"
#include "view3d_module.h"
#include "widget.h"

using testkit::IsolatedHome;
using testkit::MessageBoxDismisser;

namespace {

// Whether a library whose file name contains `name` is mapped into this
// process.
bool libraryMapped(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains(name);
}

} // namespace

class TestView3dModule : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // In this order: once loaded, the module stays.
    void mainWindowStartsWithoutQt3d();
    void missingModuleIsReported();
    void moduleLoadsOnFirstUse();
};

void TestView3dModule::init()
{
    testkit::failOnConnectWarnings();
}

void TestView3dModule::mainWindowStartsWithoutQt3d()
{
    IsolatedHome home;
    home.writeSettings({{"Panel", "8-DOF Spider"}});
    Widget w(0);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!libraryMapped("libQt63DCore"));
    QVERIFY(!libraryMapped("kalovan_view3d"));
}

void TestView3dModule::missingModuleIsReported()
{
    IsolatedHome home;
    home.writeSettings({{"Panel", "8-DOF Spider"}});
    kalovan::setView3dModuleFile(QStringLiteral("/nonexistent/kalovan_view3d"));
    Widget w(0);
    MessageBoxDismisser boxes;
    w.ui->action3D_Virtual->trigger();
    QVERIFY(boxes.waitForBoxes(1));
    QCOMPARE(boxes.seen().first().title, QStringLiteral("warning"));
    QVERIFY2(boxes.seen().first().text.startsWith(QStringLiteral("The 3D view could not be loaded: ")),
             qPrintable(boxes.seen().first().text));
    QVERIFY(boxes.seen().first().text.contains(QStringLiteral("/nonexistent/")));
    QCOMPARE(boxes.seen().first().icon, QMessageBox::Warning);
    QVERIFY(!w.view3dOpen);
    QVERIFY(!w.view3d);
    QVERIFY(!w.view3dContainer);
    QVERIFY(!kalovan::view3dModule());
    kalovan::setView3dModuleFile(QString());
}

void TestView3dModule::moduleLoadsOnFirstUse()
{
    QString error;
    kalovan::View3dModule *module = kalovan::view3dModule(&error);
    QVERIFY2(module, qPrintable(error));
    QVERIFY(libraryMapped("libQt63DCore"));
    QCOMPARE(kalovan::view3dModule(), module);

    widget3D *view = module->createWindow(QStringLiteral("8-DOF Spider"));
    QWindow *window = module->window(view);
    QVERIFY(window);
    bool announced = false;
    QObject context;
    module->whenClosing(view, &context, [&announced] { announced = true; });
    delete window;
    QVERIFY(announced);
}

QTEST_MAIN(TestView3dModule)
#include "tst_view3d_module.moc"
