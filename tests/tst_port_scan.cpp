// Which serial ports the selector offers and how the rescan follows them.
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTest>
#include <QTimer>

#include "fakeboard.h"
#include "linkkit.h"
#include "port_selector.h"
#include "ports.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

using testkit::comboTexts;
using testkit::IsolatedHome;

class TestPortScan : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void syncItems_data();
    void syncItems();

    void filteredPortsFollowTheSystem();
    void rescanOnlyWithAutoRefresh();
    void timerStopsWhileConnectedAndComesBackFaster();
};

void TestPortScan::init()
{
    // Before each test, any failed signal connection is made to fail the test.
    testkit::failOnConnectWarnings();
}

// syncPortItems keeps the surviving entries in their own order, drops the missing ones, and
// appends new names in system order. The selection is kept when its port survives.
void TestPortScan::syncItems_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("currentAfter");
    QTest::newRow("new port appended") << QStringList{"ttyUSB0"} << "ttyUSB0" << QStringList{"ttyACM0", "ttyUSB0"}
                                       << QStringList{"ttyUSB0", "ttyACM0"} << "ttyUSB0";
    QTest::newRow("two adjacent ports gone")
        << QStringList{"a", "b", "c", "d"} << "d" << QStringList{"a", "d"} << QStringList{"a", "d"} << "d";
    // For example, a,b,c against system c,b,x gives b,c,x: b and c keep their order, and x is
    // appended.
    QTest::newRow("surviving port keeps place and selection")
        << QStringList{"a", "b", "c"} << "b" << QStringList{"c", "b", "x"} << QStringList{"b", "c", "x"} << "b";
    QTest::newRow("everything gone") << QStringList{"a", "b"} << "a" << QStringList{} << QStringList{} << "";
    // Matching is case-sensitive, so ttyusb0 is dropped. ttyUSB0, added to an empty box, becomes
    // current.
    QTest::newRow("names compared exactly")
        << QStringList{"ttyusb0"} << "ttyusb0" << QStringList{"ttyUSB0"} << QStringList{"ttyUSB0"} << "ttyUSB0";
}

void TestPortScan::syncItems()
{
    QFETCH(QStringList, before);
    QFETCH(QString, current);
    QFETCH(QStringList, system);
    QFETCH(QStringList, after);
    QFETCH(QString, currentAfter);
    QComboBox box;
    box.addItems(before);
    box.setCurrentText(current);
    kalovan::syncPortItems(&box, system);
    QCOMPARE(comboTexts(&box), after);
    QCOMPARE(box.currentText(), currentAfter);
}

// The widget's list must be the system ports that pass isOfferedPortName, in the system's order.
void TestPortScan::filteredPortsFollowTheSystem()
{
    IsolatedHome home;
    Widget w(0);
    QStringList expected;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (kalovan::isOfferedPortName(info.portName()))
            expected.append(info.portName());
    QStringList got;
    for (const QSerialPortInfo &info : w.getFilteredSerialPorts())
        got.append(info.portName());
    QCOMPARE(got, expected);
    // The constructor lists exactly those.
    QCOMPARE(comboTexts(w.ui->combSerialNo), expected);
}

void TestPortScan::rescanOnlyWithAutoRefresh()
{
    IsolatedHome home;
    Widget w(0);
    // The timer is stopped so only the explicit calls below rescan.
    w.portScanTimer->stop();
    w.ui->combSerialNo->addItem(QStringLiteral("ghost-port"));
    QPointer<QSerialPort> before = w.serialPort;

    // Without auto refresh, a rescan leaves both the list and the port object as they are.
    w.SerialSacn_new();
    QVERIFY(comboTexts(w.ui->combSerialNo).contains("ghost-port"));
    QCOMPARE(w.serialPort, before.data());

    w.ui->checkBox_autorefresh->setChecked(true);
    w.SerialSacn_new();
    QVERIFY(!comboTexts(w.ui->combSerialNo).contains("ghost-port"));
    // With auto refresh on, the rescan deletes the old port object, which the QPointer shows by
    // going null, and makes a new one.
    QVERIFY(before.isNull());
    QVERIFY(w.serialPort);

    // The timer runs the rescan by itself.
    w.ui->combSerialNo->addItem(QStringLiteral("ghost-port"));
    // QTRY_VERIFY keeps polling, so the 20 ms timer has time to run the rescan by itself.
    w.portScanTimer->start(20);
    QTRY_VERIFY(!comboTexts(w.ui->combSerialNo).contains("ghost-port"));
}

void TestPortScan::timerStopsWhileConnectedAndComesBackFaster()
{
    IsolatedHome home;
    FakeBoard board;
    board.firmware = 40;
    // Shortens the waits the connection makes, so the test runs quickly.
    testkit::ScopedWaitScale fast(0.05);
    Widget w(0);
    QVERIFY(w.portScanTimer->isActive());
    // Scanning starts every 1000 ms and stops once connected.
    QCOMPARE(w.portScanTimer->interval(), 1000);
    linkkit::selectPort(&w, &board);
    w.slotconnectBtnPressed();
    QCOMPARE(w.comStatus, int(ConnectOk));
    QVERIFY(!w.portScanTimer->isActive());

    // A tick that still came while the port is open leaves it alone.
    w.ui->checkBox_autorefresh->setChecked(true);
    QSerialPort *open = w.serialPort;
    // With the port open, even an auto-refresh rescan keeps the same open port and selection.
    w.SerialSacn_new();
    QCOMPARE(w.serialPort, open);
    QVERIFY(w.serialPort->isOpen());
    QCOMPARE(w.ui->combSerialNo->currentText(), board.portName());

    w.ui->checkBox_autorefresh->setChecked(false);
    w.slotconnectBtnPressed();
    QCOMPARE(w.comStatus, int(ConnectClosed));
    QVERIFY(w.portScanTimer->isActive());
    // After disconnecting, scanning resumes every 500 ms.
    QCOMPARE(w.portScanTimer->interval(), 500);
}

QTEST_MAIN(TestPortScan)
#include "tst_port_scan.moc"
