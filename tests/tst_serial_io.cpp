// The serial read/write primitives against a fake board on a pseudo-terminal.
#include <QComboBox>
#include <QPointer>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>

#include "boardport.h"
#include "exchange.h"
#include "fakeboard.h"
#include "firmware_image.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

// Tests the window's serial and TCP send and read calls against a fake board on a pseudo-terminal.
// Before each test, init builds a world whose board end is already open, while the window's own
// port stays closed until a test calls openPort. That lets the closed-port cases see the "NOT
// opened yet" log line and the raised runStop and groupStop flags. Once the port is open, the
// other cases compare the exact bytes the board received or the bytes the window read back.
class TestSerialIo : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void closedPortRule_data();
    void closedPortRule();
    void writesTextAsLatin1();
    void writesBytesInPiecesAndNeverPastTheData_data();
    void writesBytesInPiecesAndNeverPastTheData();
    void readsWhatArrived();
    void sendCommandAddsLineEndAndDropsEmpty();
    void sendCommandGoesToTcpOnlyWhenActive();
    void piecesWithAPauseArriveWhole();
    void boardBurstLargerThanTheLineHoldsArrivesWhole();
    void waitUntilTakenEndsWithEveryByteInThePort_data();
    void waitUntilTakenEndsWithEveryByteInThePort();
    void isConnectedIsTheLinkState();
    void startUartNeedsAPortName();
    void startUartFailureReplacesThePort();
    void stopUartSaysGoodbye_data();
    void stopUartSaysGoodbye();

private:
    // Opens the fake board's port in the window as the connect button would.
    void openPort();

};

void TestSerialIo::init()
{
    // The board's side must be open here. Each test then opens the window's side itself, or leaves
    // it closed on purpose.
    startWorld(0);
    QVERIFY(board->isOpen());
}

void TestSerialIo::cleanup()
{
    endWorld();
}

void TestSerialIo::openPort()
{
    QVERIFY(testkit::openBoardPort(w, *board));
}

void TestSerialIo::closedPortRule_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("writeMyCom") << 0;
    QTest::newRow("writeMyCom_For_QByteArray") << 1;
    QTest::newRow("readMyCom") << 2;
    QTest::newRow("readMyCom_For_QByteArray") << 3;
}

void TestSerialIo::closedPortRule()
{
    QFETCH(int, operation);
    // The port list starts empty, so the name added here is the one the "NOT opened yet" log line
    // carries.
    w->ui->combSerialNo->addItem(QStringLiteral("ttyUSB7"));
    w->ui->sysViewer->clear();
    // Both flags are cleared first, so the checks below show that the failing call itself raised
    // them.
    w->runStop = false;
    w->groupStop = false;
    switch (operation) {
    case 0:
        QCOMPARE(w->writeMyCom(QStringLiteral("~OL")), -1);
        break;
    case 1:
        QCOMPARE(w->writeMyCom_For_QByteArray(QByteArray(10, 'x'), 10, false), -1);
        break;
    case 2:
        QCOMPARE(w->readMyCom(2), QString());
        break;
    case 3:
        QCOMPARE(w->readMyCom_For_QByteArray(2), QByteArray());
        break;
    }
    QCOMPARE(w->ui->sysViewer->toPlainText(), QStringLiteral("ttyUSB7: NOT opened yet"));
    QVERIFY(w->runStop);
    QVERIFY(w->groupStop);
}

void TestSerialIo::writesTextAsLatin1()
{
    openPort();
    QCOMPARE(w->writeMyCom(QStringLiteral("~OL")), 3);
    // "é" becomes the Latin-1 byte 0xE9, and "€" has no Latin-1 form so it goes out as '?'. That
    // is two bytes here and five in all with "~OL".
    QCOMPARE(w->writeMyCom(QStringLiteral("é€")), 2);
    QVERIFY(board->waitForBytes(5));
    QCOMPARE(board->received(), QByteArray("~OL\xE9?"));
}

void TestSerialIo::writesBytesInPiecesAndNeverPastTheData_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");
    QTest::newRow("130 in three pieces") << 130 << 130 << 130;
    QTest::newRow("length 0 writes nothing") << 130 << 0 << 0;
    QTest::newRow("length beyond the data") << 20 << 1000 << 20;
}

void TestSerialIo::writesBytesInPiecesAndNeverPastTheData()
{
    QFETCH(int, size);
    QFETCH(int, length);
    QFETCH(int, expected);
    openPort();
    QByteArray data;
    // Letters cycle A to Z, so a piece sent twice or out of order changes the bytes compared.
    for (int i = 0; i < size; ++i)
        data.append(char('A' + i % 26));
    // In every row the call returns the data's size, while what reaches the board is only
    // data.left(expected).
    QCOMPARE(w->writeMyCom_For_QByteArray(data, length, false), size);
    if (expected > 0)
        QVERIFY(board->waitForBytes(expected));
    // The pause gives any bytes beyond the expected count time to arrive and fail the compare. In
    // the zero-length row it is the only wait.
    testkit::spin(50);
    QCOMPARE(board->received(), data.left(expected));
}

void TestSerialIo::readsWhatArrived()
{
    openPort();
    // Held, the port keeps what arrives until it is read.
    const kalovan::HeldInput held(*w);
    QCOMPARE(w->readMyCom(2), QString());
    board->send(QByteArray("OK\xFF", 3));
    // Waiting until all three bytes sit in the port means the two reads below split them as 2 + 1.
    QTRY_COMPARE(w->serialPort->bytesAvailable() + 0, qint64(3));
    QCOMPARE(w->readMyCom(2), QStringLiteral("OK"));
    // The lone 0xFF byte comes back as the replacement character U+FFFD.
    QCOMPARE(w->readMyCom(1), QString(QChar(0xFFFD)));
    board->send("abc");
    QTRY_COMPARE(w->serialPort->bytesAvailable() + 0, qint64(3));
    // An argument of 0 still returns all three waiting bytes.
    QCOMPARE(w->readMyCom_For_QByteArray(0), QByteArray("abc"));
}

void TestSerialIo::sendCommandAddsLineEndAndDropsEmpty()
{
    openPort();
    w->ui->sysViewer->clear();
    // The empty command must send nothing and log nothing.
    w->sendCommand(QString());
    w->sendCommand(QStringLiteral("#1P1500T100"));
    // 13 bytes are the 11 characters of the command plus "\r\n".
    QVERIFY(board->waitForBytes(13));
    testkit::spin(30);
    QCOMPARE(board->received(), QByteArray("#1P1500T100\r\n"));
    QVERIFY(w->ui->sysViewer->toPlainText().isEmpty());
}

void TestSerialIo::sendCommandGoesToTcpOnlyWhenActive()
{
    openPort();
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(client.waitForConnected(3000));
    QVERIFY(server.waitForNewConnection(3000));
    QTcpSocket *peer = server.nextPendingConnection();
    // The serial port stays open, so this shows the TCP link is chosen over an open serial port.
    w->tcpSocket = &client;
    w->tcpActive = true;
    w->ui->sysViewer->clear();
    w->sendCommand(QString());
    w->sendCommand(QStringLiteral("G3F2"));
    QByteArray got;
    testkit::waitUntil(
        [&] {
            // The bytes may arrive over several reads, so each poll appends to got. Six bytes are
            // "G3F2" plus "\r\n".
            got += peer->readAll();
            return got.size() >= 6;
        },
        3000);
    // A short pause and one more read would catch any extra bytes, such as some from the empty
    // command.
    testkit::spin(50);
    got += peer->readAll();
    QCOMPARE(got, QByteArray("G3F2\r\n"));
    QVERIFY(board->received().isEmpty());
    QVERIFY(w->ui->sysViewer->toPlainText().isEmpty());
    // The TCP link goes on being chosen even without a socket: nothing is
    // written anywhere and nothing breaks.
    w->tcpSocket = nullptr;
    w->sendCommand(QStringLiteral("G4"));
    testkit::spin(30);
    QVERIFY(board->received().isEmpty());
}

void TestSerialIo::piecesWithAPauseArriveWhole()
{
    openPort();
    QByteArray data;
    for (int i = 0; i < 150; ++i)
        data.append(char('a' + i % 26));
    // With the last argument true, the 150 bytes still arrive whole and in order.
    QCOMPARE(w->writeMyCom_For_QByteArray(data, data.size(), true), 150);
    QVERIFY(board->waitForBytes(150));
    testkit::spin(30);
    QCOMPARE(board->received(), data);
}

void TestSerialIo::boardBurstLargerThanTheLineHoldsArrivesWhole()
{
    // More than the pseudo-terminal holds, sent at once from this thread: the
    // fake board must hand the rest over later instead of waiting for a
    // reader that can only run once it returns.
    openPort();
    // Held: the test reads them, the port must not drop them on arrival.
    const kalovan::HeldInput held(*w);
    // 256 KiB is more than the pseudo-terminal can hold at once.
    const QByteArray burst = testkit::imageBytes(256 * 1024);
    board->send(burst);
    QByteArray got;
    // Each retry appends what one read returned, for up to 20 seconds, until the whole burst has
    // been gathered.
    QTRY_VERIFY_WITH_TIMEOUT((got += w->readMyCom_For_QByteArray(-1)).size() >= burst.size(), 20000);
    QCOMPARE(got, burst);
}

void TestSerialIo::waitUntilTakenEndsWithEveryByteInThePort_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("a few bytes") << 9;
    QTest::newRow("more than the line holds") << 64 * 1024;
}

void TestSerialIo::waitUntilTakenEndsWithEveryByteInThePort()
{
    // Right after a send the bytes are still on their way to the port's
    // queue: the wait must not take that empty queue for bytes taken. A few
    // sends in a row, since the kernel often passes them on at once.
    QFETCH(int, size);
    openPort();
    const kalovan::HeldInput held(*w);
    const QByteArray bytes = testkit::imageBytes(size);
    // Each round reads the queue empty again, so the next round's count starts from zero.
    for (int round = 0; round < 5; ++round) {
        board->send(bytes);
        QVERIFY(board->waitUntilTaken());
        QCOMPARE(w->serialPort->bytesAvailable(), qint64(size));
        QCOMPARE(w->serialPort->readAll(), bytes);
    }
}

void TestSerialIo::isConnectedIsTheLinkState()
{
    // The result is 0 while closed, 2 after a failed connect and 1 once the port is open.
    QCOMPARE(w->isConnected(), 0);
    w->comStatus = ConnectFail;
    QCOMPARE(w->isConnected(), 2);
    openPort();
    QCOMPARE(w->isConnected(), 1);
}

void TestSerialIo::startUartNeedsAPortName()
{
    QCOMPARE(w->ui->combSerialNo->currentText(), QString());
    QVERIFY(!w->startUart());
    QCOMPARE(w->comStatus, int(ConnectClosed));
}

void TestSerialIo::startUartFailureReplacesThePort()
{
    w->ui->combSerialNo->addItem(QStringLiteral("/dev/kalovan-no-such-port"));
    // The QPointer becomes null when the old port object is deleted. The failed start leaves a
    // different, closed port in its place.
    QPointer<QSerialPort> before = w->serialPort;
    QVERIFY(!w->startUart());
    QVERIFY(before.isNull());
    QVERIFY(w->serialPort);
    QVERIFY(!w->serialPort->isOpen());
}

void TestSerialIo::stopUartSaysGoodbye_data()
{
    QTest::addColumn<int>("boardMode");
    QTest::addColumn<QByteArray>("goodbye");
    QTest::newRow("sync") << 0 << QByteArray("~BY");
    QTest::newRow("async") << 1 << QByteArray("~BY\r\n");
}

void TestSerialIo::stopUartSaysGoodbye()
{
    QFETCH(int, boardMode);
    QFETCH(QByteArray, goodbye);
    // A window made in the given board mode replaces the default one. That mode decides whether
    // "\r\n" follows "~BY".
    w = world->makeWindow(boardMode);
    openPort();
    // Nonzero values are set so the checks below can see that stopUart resets both to 0.
    w->boardModel = 32;
    w->firmwareVersion = 26;
    w->stopUart();
    QVERIFY(board->waitForBytes(goodbye.size()));
    testkit::spin(30);
    QCOMPARE(board->received(), goodbye);
    QCOMPARE(w->boardModel, 0);
    QCOMPARE(w->firmwareVersion, 0);
    QVERIFY(!w->serialPort->isOpen());
}

QTEST_MAIN(TestSerialIo)
#include "tst_serial_io.moc"
