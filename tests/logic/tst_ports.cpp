// Which serial ports the port selector offers.
#include <QTest>

#include "connectguard.h"
#include "ports.h"

class TestOfferedPorts : public QObject
{
    Q_OBJECT

private slots:
    void init() { testkit::failOnConnectWarnings(); }

    void offeredNames_data();
    void offeredNames();
    void offeredKeepsOrder();
};

// Rows show the rule: a name is held back only when it starts with ttyS or ttyAMA, matched
// case-sensitively. So ttys000, usb-ttyS0 and ttyAM0 are still offered.
void TestOfferedPorts::offeredNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("offered");
    QTest::newRow("USB serial") << "ttyUSB0" << true;
    QTest::newRow("USB modem") << "ttyACM3" << true;
    QTest::newRow("built-in serial") << "ttyS0" << false;
    QTest::newRow("built-in serial, two digits") << "ttyS15" << false;
    QTest::newRow("on-board UART") << "ttyAMA0" << false;
    QTest::newRow("prefix only further on") << "usb-ttyS0" << true;
    QTest::newRow("case matters") << "ttys000" << true;
    QTest::newRow("macOS call-out device") << "cu.usbserial-1410" << true;
    QTest::newRow("ttyAM without A") << "ttyAM0" << true;
}

void TestOfferedPorts::offeredNames()
{
    QFETCH(QString, name);
    QFETCH(bool, offered);
    QCOMPARE(kalovan::isOfferedPortName(name), offered);
}

void TestOfferedPorts::offeredKeepsOrder()
{
    // Filtering keeps the input order, ttyUSB1 before ttyACM0 before ttyUSB0, and an empty list
    // gives an empty list.
    QCOMPARE(kalovan::offeredPortNames({"ttyUSB1", "ttyS0", "ttyACM0", "ttyAMA1", "ttyUSB0"}),
             QStringList({"ttyUSB1", "ttyACM0", "ttyUSB0"}));
    QCOMPARE(kalovan::offeredPortNames({}), QStringList());
}

QTEST_GUILESS_MAIN(TestOfferedPorts)
#include "tst_ports.moc"
