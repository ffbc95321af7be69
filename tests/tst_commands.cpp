// Tile moves, the master slider and the stop buttons turned into commands,
// checked as the exact bytes a fake board receives on a pseudo-terminal (and
// a local TCP server receives when the TCP link is active).
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>

#include "boardport.h"
#include "fakeboard.h"
#include "motionkit.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

using testkit::IsolatedHome;
using SettingKeys = QMap<QString, QVariant>;

namespace {

// A local TCP server with one accepted client: the window's TCP link.
class TcpPeer
{
public:
    // With no port given, listen takes a free local port. The client's connection only completes
    // later, inside accept.
    TcpPeer()
    {
        server.listen(QHostAddress::LocalHost);
        client = new QTcpSocket;
        client->connectToHost(QHostAddress::LocalHost, server.serverPort());
    }
    // Only the client is deleted here. The accepted socket is a child of the server and goes with
    // it.
    ~TcpPeer() { delete client; }
    // Both sides must finish within 3 s each. A false result means there is no peer, and read must
    // not then be called.
    bool accept()
    {
        if (!client->waitForConnected(3000) || !server.waitForNewConnection(3000))
            return false;
        peer = server.nextPendingConnection();
        return peer != nullptr;
    }
    // Processes events until `count` bytes have come, then a little longer.
    QByteArray read(int count)
    {
        testkit::waitUntil(
            [this, count] {
                // Bytes add to `received` and are never cleared. So read returns everything that
                // has come so far, not only the last `count` bytes.
                received += peer->readAll();
                return received.size() >= count;
            },
            3000);
        // The extra wait lets stray bytes beyond `count` arrive, so the caller's exact comparison
        // catches them.
        testkit::spin(30);
        received += peer->readAll();
        return received;
    }

    QTcpServer server;
    QTcpSocket *client = nullptr;
    QTcpSocket *peer = nullptr;
    // It is shared with any readyRead handler a test connects to `peer`.
    QByteArray received;
};

} // namespace

// board, world, home and w are used here but not declared in this class; they belong to
// testkit::BoardWindowTest.
class TestCommands : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void syncFollowStepSendsPosition();
    void syncReleaseSendsSpeed_data();
    void syncReleaseSendsSpeed();
    void delayAndWaitSelectors_data();
    void delayAndWaitSelectors();
    void asyncReleaseSendsTileMoveTimeAndLogs_data();
    void asyncReleaseSendsTileMoveTimeAndLogs();
    void asyncNumberBoxSendsAtOnce();
    void changeMarksFollowTheCurrentGroup();
    void loadingGroupSendsWithoutMark();

    void syncMasterSlider();
    void asyncMasterSliderSendsOnReleaseOnly();
    void masterSliderLeavesUnusedTilesAlone();
    void pulsesNeverLeaveTheChannelLimits_data();
    void pulsesNeverLeaveTheChannelLimits();
    void handEditedLimitsAreHeld_data();
    void handEditedLimitsAreHeld();

    void stopAll();
    void tileStopSendsStopThenQuery();
    void syncTilesHaveNoStopLink();

    void closedPortSendsNothingAndLogsNothing();
    void failedPortLogsAndRaisesStopFlags();
    void tcpCopyOfEveryCommand();
    void tcpOnlyWhenSerialClosed();
    void nothingGoesOutWhileAnExchangeWaits_data();
    void nothingGoesOutWhileAnExchangeWaits();

private:
    void makeWindow(int boardMode, const SettingKeys &keys = {});
    void openPort();
    // Waits for `expected` at the board and checks nothing more came.
    void expectBytes(const QByteArray &expected);
    // Moves a tile's slider and releases it, as a mouse drag ends.
    static void releaseAt(QSlider *slider, int value);

};

void TestCommands::init()
{
    // A fresh world for each test function means the bytes and settings of one test never reach
    // the next.
    startWorld();
    QVERIFY(board->isOpen());
}

void TestCommands::cleanup()
{
    endWorld();
}

void TestCommands::makeWindow(int boardMode, const SettingKeys &keys)
{
    // Settings are written before the window is built, so it reads them as it starts. An empty map
    // writes nothing and keeps the defaults.
    if (!keys.isEmpty())
        home->writeSettings(keys);
    w = world->makeWindow(boardMode);
}

void TestCommands::openPort()
{
    QVERIFY(testkit::openBoardPort(w, *board));
}

void TestCommands::expectBytes(const QByteArray &expected)
{
    // The board's buffer holds everything since its last clear. So `expected` must repeat earlier
    // bytes, as the follow test does when it calls this twice.
    if (!expected.isEmpty())
        QVERIFY2(board->waitForBytes(expected.size()), board->received().constData());
    // The wait also runs when nothing is expected, so an unwanted byte has time to arrive and fail
    // the comparison.
    testkit::spin(50);
    QCOMPARE(board->received(), expected);
}

void TestCommands::releaseAt(QSlider *slider, int value)
{
    // The value changes while the slider is down. Setting it up again emits sliderReleased, which
    // is what makes send-on-release tiles send.
    slider->setSliderDown(true);
    slider->setValue(value);
    slider->setSliderDown(false);
}

void TestCommands::syncFollowStepSendsPosition()
{
    makeWindow(0);
    openPort();
    const QString logBefore = w->ui->sysViewer->toPlainText();
    // servo[2] is channel 3, and a follow tile sends on each step. Worked example: 1500 + 10 gives
    // 1510, then 1520.
    QTest::keyClick(w->servo[2]->horizontalSlider, Qt::Key_Right);
    QTest::keyClick(w->servo[2]->horizontalSlider, Qt::Key_Right);
    expectBytes("#3P1510\r\n#3P1520\r\n");
    QCOMPARE(w->ui->sysViewer->toPlainText(), logBefore);
    // A follow-mode tile sends nothing more on release.
    w->servo[2]->horizontalSlider->setSliderDown(true);
    w->servo[2]->horizontalSlider->setSliderDown(false);
    expectBytes("#3P1510\r\n#3P1520\r\n");
}

void TestCommands::syncReleaseSendsSpeed_data()
{
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QByteArray>("expected");
    // The delay box text must be a whole 32-bit integer, or the time sent is 0. A negative number
    // is passed through unchanged.
    QTest::newRow("1000") << "1000" << QByteArray("#3P1500T1000\r\n");
    QTest::newRow("not a number") << "fast" << QByteArray("#3P1500T0\r\n");
    QTest::newRow("empty") << "" << QByteArray("#3P1500T0\r\n");
    QTest::newRow("beyond 32 bits") << "99999999999" << QByteArray("#3P1500T0\r\n");
    QTest::newRow("negative") << "-20" << QByteArray("#3P1500T-20\r\n");
}

void TestCommands::syncReleaseSendsSpeed()
{
    QFETCH(QString, speed);
    QFETCH(QByteArray, expected);
    // With S3SlideFollow set to No, tile 3 sends only on release, with the delay box value as T.
    makeWindow(0, {{"S3SlideFollow", "No"}});
    openPort();
    QVERIFY(!w->servo[2]->slideFollow);
    w->ui->combDelay->setEditText(speed);
    // Keys move a send-on-release slider silently; the release sends.
    QTest::keyClick(w->servo[2]->horizontalSlider, Qt::Key_Right);
    expectBytes(QByteArray());
    releaseAt(w->servo[2]->horizontalSlider, 1500);
    expectBytes(expected);
}

void TestCommands::delayAndWaitSelectors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("number") << "750" << 750;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    // Only whole-string integers count, so "12ms" gives 0. 4294967296 does not fit in 32 bits and
    // also gives 0.
    QTest::newRow("mixed") << "12ms" << 0;
    QTest::newRow("beyond 32 bits") << "4294967296" << 0;
}

void TestCommands::delayAndWaitSelectors()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    makeWindow(0);
    w->ui->combDelay->setEditText(text);
    w->ui->combWait->setEditText(QStringLiteral("1"));
    QCOMPARE(w->getDelayms(), value);
    QCOMPARE(w->getWaitms(), 1);
    // Both boxes are parsed the same way, yet each getter reads only its own box.
    w->ui->combWait->setEditText(text);
    QCOMPARE(w->getWaitms(), value);
}

void TestCommands::asyncReleaseSendsTileMoveTimeAndLogs_data()
{
    QTest::addColumn<QString>("moveTime");
    QTest::addColumn<QString>("line");
    // In async mode, T comes from the tile's own move-time box and not from the delay box. An
    // empty box sends T0.
    QTest::newRow("500") << "500" << "#32P2000T500";
    QTest::newRow("empty box") << "" << "#32P2000T0";
}

void TestCommands::asyncReleaseSendsTileMoveTimeAndLogs()
{
    QFETCH(QString, moveTime);
    QFETCH(QString, line);
    makeWindow(1);
    openPort();
    w->ui->combDelay->setEditText(QStringLiteral("1234")); // not used by the async board
    Servo *tile = w->servo[31];
    tile->lineEdit->setText(moveTime);
    // The log is cleared first, so it holds exactly the sent line, without its CRLF.
    w->ui->sysViewer->clear();
    QTest::keyClick(tile->horizontalSlider, Qt::Key_Right);
    expectBytes(QByteArray());
    releaseAt(tile->horizontalSlider, 2000);
    expectBytes(line.toLatin1() + "\r\n");
    QCOMPARE(w->ui->sysViewer->toPlainText(), line);
}

void TestCommands::asyncNumberBoxSendsAtOnce()
{
    makeWindow(1);
    openPort();
    Servo *tile = w->servo[4];
    tile->lineEdit->setText(QStringLiteral("80"));
    // The number box sends at once, with no release needed. Only the Up step (1501) and the
    // finished 900 reach the board.
    QTest::keyClick(tile->dgdd, Qt::Key_Up);
    tile->dgdd->selectAll();
    QTest::keyClicks(tile->dgdd, QStringLiteral("900"));
    expectBytes("#5P1501T80\r\n#5P900T80\r\n");
}

void TestCommands::changeMarksFollowTheCurrentGroup()
{
    makeWindow(0);
    openPort();
    w->ui->comboAG->setCurrentIndex(7);
    QCOMPARE(w->getGroupAG(), 7);
    QTest::keyClick(w->servo[9]->horizontalSlider, Qt::Key_Right);
    expectBytes("#10P1510\r\n");
    // changed is indexed [group][channel], with 256 groups of 33 entries. A sync move marks only
    // the current group, here 7, and the moved channel, 9.
    for (int g = 0; g < 256; ++g)
        for (int c = 0; c < 33; ++c)
            QCOMPARE(w->changed[g][c], (g == 7 && c == 9) ? 1 : 0);
}

void TestCommands::loadingGroupSendsWithoutMark()
{
    makeWindow(0);
    openPort();
    // While a group is loading, a tile still sends but leaves no change mark.
    w->loadingGroup = true;
    w->servo[0]->setValue(1700);
    expectBytes("#1P1700\r\n");
    QCOMPARE(w->changed[0][0], 0);
}

void TestCommands::syncMasterSlider()
{
    // Three tiles in use, the third sending on release.
    SettingKeys keys{{"S3SlideFollow", "No"}};
    // Tiles 4 to 32 are switched off, leaving tiles 1 and 2 following and tile 3 sending on
    // release.
    for (int n = 4; n <= 32; ++n)
        keys.insert(QStringLiteral("Servo%1").arg(n), QStringLiteral("false"));
    makeWindow(0, keys);
    openPort();
    w->ui->combDelay->setEditText(QStringLiteral("300"));
    QSlider *master = w->ui->SliderSetAngle;
    master->setValue(1500);
    // The first setValue happens while the slider is up. Whatever it sent is dropped, so the
    // drag's bytes are checked alone.
    board->clearReceived();
    master->setSliderDown(true);
    master->setValue(1600);
    master->setValue(1700);
    expectBytes("#1P1600\r\n#2P1600\r\n#1P1700\r\n#2P1700\r\n");
    // The release tile's value follows the master during the drag even though it sends nothing
    // until release.
    QCOMPARE(w->servo[2]->getValue(), 1700);
    master->setSliderDown(false);
    expectBytes("#1P1600\r\n#2P1600\r\n#1P1700\r\n#2P1700\r\n#3P1700T300\r\n");
}

void TestCommands::asyncMasterSliderSendsOnReleaseOnly()
{
    SettingKeys keys;
    for (int n = 3; n <= 32; ++n)
        keys.insert(QStringLiteral("Servo%1").arg(n), QStringLiteral("false"));
    makeWindow(1, keys);
    openPort();
    w->servo[0]->lineEdit->setText(QStringLiteral("100"));
    w->servo[1]->lineEdit->setText(QStringLiteral("200"));
    QSlider *master = w->ui->SliderSetAngle;
    master->setSliderDown(true);
    master->setValue(1200);
    master->setValue(1100);
    expectBytes(QByteArray());
    QCOMPARE(w->servo[0]->getValue(), 1500);
    master->setSliderDown(false);
    expectBytes("#1P1100T100\r\n#2P1100T200\r\n");
    // The log's first line comes before these commands, so only the lines after it are compared.
    QCOMPARE(w->ui->sysViewer->toPlainText().split('\n').mid(1),
             (QStringList{"#1P1100T100", "#2P1100T200"}));
}

void TestCommands::masterSliderLeavesUnusedTilesAlone()
{
    makeWindow(0, {{"Servo4", "false"}});
    openPort();
    w->ui->SliderSetAngle->setValue(900);
    // servo[3] is tile 4, switched off, so the master leaves it at 1500 while tile 5 takes 900.
    QCOMPARE(w->servo[3]->getValue(), 1500);
    QCOMPARE(w->servo[4]->getValue(), 900);
    // Channel 32 is awaited as the last one sent, so the check for "#4P" runs after the whole
    // sweep.
    QVERIFY(board->waitForData("#32P900\r\n"));
    QVERIFY(!board->received().contains("#4P"));
}

void TestCommands::pulsesNeverLeaveTheChannelLimits_data()
{
    QTest::addColumn<int>("boardMode");
    QTest::addColumn<QString>("follow");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QByteArray>("expected");
    // Tile 5 is limited to 1000..2000, and the pulse sent is clamped to that range. Follow tiles
    // send no T; release and async tiles send T500.
    QTest::newRow("follow, above") << 0 << "Yes" << 3000 << QByteArray("#5P2000\r\n");
    QTest::newRow("follow, below") << 0 << "Yes" << 200 << QByteArray("#5P1000\r\n");
    QTest::newRow("release, above") << 0 << "No" << 99999 << QByteArray("#5P2000T500\r\n");
    QTest::newRow("release, negative") << 0 << "No" << -7 << QByteArray("#5P1000T500\r\n");
    QTest::newRow("async, above") << 1 << "" << 2600 << QByteArray("#5P2000T500\r\n");
    QTest::newRow("inside the limits") << 0 << "No" << 1234 << QByteArray("#5P1234T500\r\n");
}

void TestCommands::pulsesNeverLeaveTheChannelLimits()
{
    QFETCH(int, boardMode);
    QFETCH(QString, follow);
    QFETCH(int, asked);
    QFETCH(QByteArray, expected);
    SettingKeys keys{{"S5MinValue", "1000"}, {"S5MaxValue", "2000"}, {"S5SlideFollow", follow}};
    // Every channel but 5 is switched off, so exactly one line can reach the board.
    for (int n = 1; n <= 32; ++n)
        if (n != 5)
            keys.insert(QStringLiteral("Servo%1").arg(n), QStringLiteral("false"));
    makeWindow(boardMode, keys);
    openPort();
    w->ui->combDelay->setEditText(QStringLiteral("500"));
    // An editor line or a board reply sets the tile; the master slider's
    // release then makes every tile that does not follow send.
    w->servo[4]->setValue(asked);
    w->ui->SliderSetAngle->setValue(asked);
    w->ui->SliderSetAngle->setSliderDown(true);
    w->ui->SliderSetAngle->setSliderDown(false);
    expectBytes(expected);
    // The tile itself keeps what it was given.
    w->servo[4]->setValue(asked);
    // The clamping applies to the pulse sent, while getValue returns the asked value even outside
    // the limits.
    QCOMPARE(w->servo[4]->getValue(), asked);
}

void TestCommands::handEditedLimitsAreHeld_data()
{
    QTest::addColumn<int>("boardMode");
    QTest::addColumn<QString>("follow");
    QTest::addColumn<int>("dragTo");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("follow, low end") << 0 << "Yes" << -40000 << QByteArray("#2P500\r\n");
    QTest::newRow("release, high end") << 0 << "No" << 40000 << QByteArray("#2P2500T500\r\n");
    QTest::newRow("async, low end") << 1 << "" << -40000 << QByteArray("#2P500T500\r\n");
}

// Limits edited by hand in the file, beyond what the settings pop-up allows,
// are held within 500 to 2500: dragging the tile to its end sends no more.
void TestCommands::handEditedLimitsAreHeld()
{
    QFETCH(int, boardMode);
    QFETCH(QString, follow);
    QFETCH(int, dragTo);
    QFETCH(QByteArray, expected);
    // Limits of -50000 and 50000 in the file are held to 500..2500. So a drag to ±40000 sends 500
    // or 2500.
    makeWindow(boardMode, {{"S2MinValue", "-50000"}, {"S2MaxValue", "50000"}, {"S2SlideFollow", follow}});
    openPort();
    w->ui->combDelay->setEditText(QStringLiteral("500"));
    QSlider *slider = w->servo[1]->horizontalSlider;
    // A follow tile sends as its value changes; the others need the release.
    if (w->servo[1]->slideFollow)
        slider->setValue(dragTo);
    else
        releaseAt(slider, dragTo);
    expectBytes(expected);
}

void TestCommands::stopAll()
{
    makeWindow(1);
    openPort();
    QTest::mouseClick(w->ui->pushButton_Async_StopALL, Qt::LeftButton);
    expectBytes("~STOP=ALL\r\n");
}

void TestCommands::tileStopSendsStopThenQuery()
{
    makeWindow(1);
    openPort();
    QTest::mouseClick(w->servo[11]->pushButton_stop, Qt::LeftButton);
    // servo[11] is channel 12. Its stop sends the stop, then a position query for the same
    // channel.
    expectBytes("~STOP=12\r\n~GET+POS=12\r\n");
}

void TestCommands::syncTilesHaveNoStopLink()
{
    makeWindow(0);
    openPort();
    // In sync mode, neither a tile's stop signal nor the stop-all button sends anything.
    emit w->servo[11]->sigStopRun(12);
    QTest::mouseClick(w->ui->pushButton_Async_StopALL, Qt::LeftButton);
    expectBytes(QByteArray());
}

void TestCommands::closedPortSendsNothingAndLogsNothing()
{
    makeWindow(0);
    // A port name is listed but the port stays closed. So nothing is sent, nothing is logged and
    // both stop flags stay down.
    w->ui->combSerialNo->addItem(QStringLiteral("ttyUSB3"));
    const QString logBefore = w->ui->sysViewer->toPlainText();
    w->runStop = false;
    w->groupStop = false;
    w->servo[0]->setValue(1600);
    w->slotStop_Run(1);
    QCOMPARE(w->ui->sysViewer->toPlainText(), logBefore);
    QVERIFY(!w->runStop);
    QVERIFY(!w->groupStop);
}

void TestCommands::failedPortLogsAndRaisesStopFlags()
{
    makeWindow(0);
    w->ui->combSerialNo->addItem(QStringLiteral("ttyUSB3"));
    // After a failed connect, a send logs the port name with "NOT opened yet" and raises both stop
    // flags.
    w->comStatus = ConnectFail;
    w->ui->sysViewer->clear();
    w->runStop = false;
    w->groupStop = false;
    w->servo[0]->setValue(1600);
    QCOMPARE(w->ui->sysViewer->toPlainText(), QStringLiteral("ttyUSB3: NOT opened yet"));
    QVERIFY(w->runStop);
    QVERIFY(w->groupStop);
}

void TestCommands::tcpCopyOfEveryCommand()
{
    makeWindow(1);
    openPort();
    TcpPeer tcp;
    QVERIFY(tcp.accept());
    // With the TCP link active and the serial port open, each command goes to both, in the same
    // order.
    w->tcpSocket = tcp.client;
    w->tcpActive = true;
    w->servo[2]->lineEdit->setText(QStringLiteral("40"));
    releaseAt(w->servo[2]->horizontalSlider, 1600);
    QTest::mouseClick(w->servo[11]->pushButton_stop, Qt::LeftButton);
    QTest::mouseClick(w->ui->pushButton_Async_StopALL, Qt::LeftButton);
    const QByteArray expected = "#3P1600T40\r\n~STOP=12\r\n~GET+POS=12\r\n~STOP=ALL\r\n";
    expectBytes(expected);
    QCOMPARE(tcp.read(expected.size()), expected);
    // The peer deletes its client when this function ends, so the window's pointer is cleared
    // first.
    w->tcpSocket = nullptr;
}

void TestCommands::tcpOnlyWhenSerialClosed()
{
    makeWindow(0);
    w->ui->combSerialNo->addItem(QStringLiteral("ttyUSB3"));
    TcpPeer tcp;
    QVERIFY(tcp.accept());
    w->tcpSocket = tcp.client;
    w->tcpActive = true;
    const QString logBefore = w->ui->sysViewer->toPlainText();
    // Key_Left steps 1500 down to 1490. With the serial port closed, the command goes only over
    // TCP, unlogged.
    QTest::keyClick(w->servo[6]->horizontalSlider, Qt::Key_Left);
    QCOMPARE(tcp.read(9), QByteArray("#7P1490\r\n"));
    QCOMPARE(w->ui->sysViewer->toPlainText(), logBefore);
    QVERIFY(board->received().isEmpty());
    w->tcpSocket = nullptr;
}

void TestCommands::nothingGoesOutWhileAnExchangeWaits_data()
{
    QTest::addColumn<bool>("tcp"); // the run goes over TCP, the serial port closed
    QTest::newRow("serial port") << false;
    QTest::newRow("TCP link") << true;
}

void TestCommands::nothingGoesOutWhileAnExchangeWaits()
{
    // A run's line waits for its "OK". When it has reached the board, a
    // tile moves, the master slider moves and both stop commands are asked
    // for: none of them goes out on the link the run uses, so the board's
    // answer is the line's own. Afterwards a tile sends as before.
    QFETCH(bool, tcp);
    // The TCP row lists a port name but never opens the serial port, so the run can only use the
    // TCP link.
    w = motionkit::makeWindowWithTiles(*world, 4);
    TcpPeer peer;
    if (tcp) {
        w->ui->combSerialNo->addItem(QStringLiteral("ttyUSB3"));
        QVERIFY(peer.accept());
        w->tcpSocket = peer.client;
        w->tcpActive = true;
    } else {
        openPort();
    }
    motionkit::chooseGroup(w, 0, QStringLiteral("#1P1500T100"));
    board->clearReceived();
    const QByteArray line("#1P1500T100\r\n");

    // answered stops later readyRead calls from answering twice and shows the answer came while
    // slotRun was still waiting.
    bool answered = false;
    const auto moveEverythingThenAnswer = [&](const std::function<void()> &answer) {
        w->servo[2]->horizontalSlider->setValue(1720);
        w->ui->SliderSetAngle->setValue(1300);
        w->slotStop_Run(12);
        w->slotpushButton_Async_StopALL();
        answer();
        answered = true;
    };
    if (tcp) {
        // The answer is written from inside this handler, so slotRun must process events while it
        // waits for "OK".
        QObject::connect(peer.peer, &QTcpSocket::readyRead, peer.peer, [&] {
            peer.received += peer.peer->readAll();
            if (!answered && peer.received.contains(line))
                moveEverythingThenAnswer([&] { peer.peer->write("OK"); });
        });
    } else {
        board->whenReceived(line, [&] { moveEverythingThenAnswer([&] { board->send("OK"); }); });
    }
    w->slotRun();
    QVERIFY(answered);
    QVERIFY(!w->ui->sysViewer->toPlainText().contains(QStringLiteral("not response")));
    // Tile 3 ends at the master's 1300, set after its own 1720. Values change even though nothing
    // is sent.
    QCOMPARE(w->servo[2]->getValue(), 1300);

    w->servo[2]->horizontalSlider->setValue(1600);
    // The only bytes at the board are the run's line and this new move, so none of the commands
    // asked for while waiting ever went out.
    const QByteArray expected = line + "#3P1600\r\n";
    if (tcp) {
        QCOMPARE(peer.read(expected.size()), expected);
        QCOMPARE(board->received(), QByteArray());
        w->tcpSocket = nullptr;
    } else {
        expectBytes(expected);
    }
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
