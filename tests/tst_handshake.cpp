// The Connect button: opening the port, the "~ZMBX" handshake against a fake
// board on a pseudo-terminal, the report lines, closing the port again, and a
// board that goes away while connected.
#include <ctime>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "boardport.h"
#include "exchange.h"
#include "fakeboard.h"
#include "linkkit.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

namespace {

const QStringList kSyncControls{"btnRead", "btnDownload", "btnErase", "actConfig", "actionHardware",
                                "action3D_Virtual"};

QStringList withControls(QStringList base, const QStringList &more)
{
    base += more;
    return base;
}

// CPU time the process spends while the window waits `ms` without spinning.
double cpuMsWhileWaiting(Widget *w, int ms)
{
    const std::clock_t before = std::clock();
    w->msleep(ms);
    return 1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC;
}

const QString kNoUsb = QStringLiteral("You are not using USB line.\n The software use only a small number of features!");

// A step of portErrors' rows: the port reports an error, the board sends a
// byte that the port reads, or time passes on the link's clock.
struct PortStep {
    enum Kind { Error, ByteRead, Time };
    Kind kind = Error;
    int value = 0; // the error, or milliseconds
};

PortStep failed(QSerialPort::SerialPortError error)
{
    return {PortStep::Error, int(error)};
}

PortStep byteRead()
{
    return {PortStep::ByteRead, 0};
}

PortStep later(int ms)
{
    return {PortStep::Time, ms};
}

} // namespace

Q_DECLARE_METATYPE(PortStep)

class TestHandshake : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void identifiesTheBoard_data();
    void identifiesTheBoard();
    void connectWithTheMouse();
    void noAnswer_data();
    void noAnswer();
    void bootloaderHandsOverToTheUpdate_data();
    void bootloaderHandsOverToTheUpdate();
    void openFailure();
    void disconnect_data();
    void disconnect();
    void secondPressDuringTheHandshake();
    void tilesWaitForTheHandshake_data();
    void tilesWaitForTheHandshake();
    void asyncBoardGetsTheReplyReader();
    void syncBoardInTheAsyncWindowRestarts();
    void syncBoardInTheAsyncWindowWhenRestartFails();
    void sixteenChannelBoardWithABigPanelRestarts();
    void reportsInTheChosenLanguage();
    void boardUnpluggedWhileConnected_data();
    void boardUnpluggedWhileConnected();
    void boardUnpluggedDuringTheHandshake();
    void boardUnpluggedDuringAGroupRun();
    void portErrors_data();
    void portErrors();

private:
    // The Connect button, the selectors and the port rescan as a closed
    // link leaves them.
    void expectConnectControlsBack();
    // After a lost board: the link closed as a disconnect leaves it, the
    // loss said once, the stop flags set, and the process idle.
    void expectLostAndIdle();
    void makeWindow(int boardMode);
    // Presses Connect and returns the boxes it showed.
    QStringList connectBoard();

    testkit::MessageBoxDismisser *boxes = nullptr;
    testkit::ScopedWaitScale *scale = nullptr;
};

void TestHandshake::init()
{
    startWorld();
    QVERIFY(board->isOpen());
    boxes = new testkit::MessageBoxDismisser;
    scale = new testkit::ScopedWaitScale(0.2);
}

void TestHandshake::cleanup()
{
    endWorld();
    delete scale;
    delete boxes;
    scale = nullptr;
    boxes = nullptr;
}

void TestHandshake::makeWindow(int boardMode)
{
    w = world->makeWindow(boardMode);
    linkkit::selectPort(w, board);
    w->ui->sysViewer->clear();
}

QStringList TestHandshake::connectBoard()
{
    boxes->clear();
    w->slotconnectBtnPressed();
    testkit::spin(30);
    return boxes->texts();
}

void TestHandshake::identifiesTheBoard_data()
{
    QTest::addColumn<int>("boardMode");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<int>("splitAt");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<int>("boardModel");
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<int>("firmwareVersion");
    QTest::addColumn<QStringList>("boxTexts");
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QByteArray>("written");

    const QStringList fw{"Update Firmware,please."};
    const QStringList none;
    const int answer = int(FakeBoard::Handshake::Answer);
    const int split = int(FakeBoard::Handshake::Split);
    const int late = int(FakeBoard::Handshake::Late);
    const QStringList asyncControls{"actConfig", "action3D_Virtual", "actionHardware_ASync"};

    QTest::newRow("32 channels, current firmware")
        << 0 << 32 << 33 << answer << 1 << QByteArray() << 32 << 32 << 33 << none
        << withControls(kSyncControls, {"actionWireless_controller"}) << QByteArray("~ZMBX~OL");
    QTest::newRow("32 channels, firmware 4: no wireless, old firmware")
        << 0 << 32 << 4 << answer << 1 << QByteArray() << 32 << 32 << 4 << fw << kSyncControls
        << QByteArray("~ZMBX~OL");
    QTest::newRow("24 channels, version 30 in the second pass")
        << 0 << 24 << 30 << split << 1 << QByteArray() << 24 << 24 << 30 << fw
        << withControls(kSyncControls, {"actionMPU6500", "actionWireless_controller"}) << QByteArray("~ZMBX~OL");
    QTest::newRow("24 channels, version byte 0xFF")
        << 0 << 24 << 0xFF << answer << 1 << QByteArray() << 24 << 24 << -1 << fw
        << withControls(kSyncControls, {"actionMPU6500"}) << QByteArray("~ZMBX~OL");
    QTest::newRow("16 channels, version 0 never asks for an update")
        << 0 << 16 << 0 << answer << 1 << QByteArray() << 16 << 16 << 0 << none << kSyncControls
        << QByteArray("~ZMBX~OL");
    QTest::newRow("unknown model 20") << 0 << 20 << 40 << answer << 1 << QByteArray() << 0 << 32 << 40 << none
                                      << QStringList() << QByteArray("~ZMBX~OL");
    QTest::newRow("async board in the sync window")
        << 0 << 42 << 40 << answer << 1 << QByteArray() << 42 << 32 << 40 << none << asyncControls
        << QByteArray("~ZMBX~OL");
    QTest::newRow("async board") << 1 << 42 << 5 << answer << 1 << QByteArray() << 42 << 32 << 5 << none
                                 << asyncControls << QByteArray("~ZMBX\r\n");
    QTest::newRow("async board, version 1") << 1 << 42 << 1 << answer << 1 << QByteArray() << 42 << 32 << 1 << fw
                                            << asyncControls << QByteArray("~ZMBX\r\n");
    QTest::newRow("async board, negative version") << 1 << 42 << 0xFE << answer << 1 << QByteArray() << 42 << 32
                                                   << -2 << fw << asyncControls << QByteArray("~ZMBX\r\n");
    QTest::newRow("answer after a while") << 0 << 32 << 40 << late << 1 << QByteArray() << 32 << 32 << 40 << none
                                          << withControls(kSyncControls, {"actionWireless_controller"})
                                          << QByteArray("~ZMBX~OL");
    QTest::newRow("marker and model first, version later")
        << 0 << 24 << 40 << split << 3 << QByteArray() << 24 << 24 << 40 << none
        << withControls(kSyncControls, {"actionMPU6500", "actionWireless_controller"}) << QByteArray("~ZMBX~OL");
    QTest::newRow("noise before the answer")
        << 0 << 32 << 40 << answer << 1 << QByteArray("\x00\x7f\x5a", 3) << 32 << 32 << 40 << none
        << withControls(kSyncControls, {"actionWireless_controller"}) << QByteArray("~ZMBX~OL");
}

void TestHandshake::identifiesTheBoard()
{
    QFETCH(int, boardMode);
    QFETCH(int, model);
    QFETCH(int, firmware);
    QFETCH(int, behaviour);
    QFETCH(int, splitAt);
    QFETCH(QByteArray, prefix);
    QFETCH(int, boardModel);
    QFETCH(int, channelCount);
    QFETCH(int, firmwareVersion);
    QFETCH(QStringList, boxTexts);
    QFETCH(QStringList, controls);
    QFETCH(QByteArray, written);

    board->model = model;
    board->firmware = firmware;
    board->handshake = FakeBoard::Handshake(behaviour);
    board->splitAt = splitAt;
    board->handshakePrefix = prefix;
    board->handshakeDelayMs = 100;
    makeWindow(boardMode);
    // A split answer's rest goes once the window has read its first part, so
    // it comes in a later pass on any machine; a late answer has the four
    // passes of 300 ms to come in, far more than its delay.
    board->reader = w->serialPort;
    std::unique_ptr<testkit::ScopedWaitScale> realTime;
    if (board->handshake == FakeBoard::Handshake::Late)
        realTime = std::make_unique<testkit::ScopedWaitScale>(1.0);

    QCOMPARE(connectBoard(), boxTexts);
    for (const auto &seen : boxes->seen()) {
        QCOMPARE(seen.title, QStringLiteral("Error"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList({"Cancel"}));
    }
    QCOMPARE(w->comStatus, int(ConnectOk));
    QVERIFY(w->usbLine);
    QCOMPARE(w->boardModel, boardModel);
    QCOMPARE(w->channelCount, channelCount);
    QCOMPARE(w->firmwareVersion, firmwareVersion);
    QStringList offered = linkkit::offeredBoardControls(w);
    offered.sort();
    controls.sort();
    QCOMPARE(offered, controls);
    QVERIFY(board->waitForBytes(written.size()));
    testkit::spin(30);
    QCOMPARE(board->received(), written);

    const QString port = board->portName();
    QCOMPARE(linkkit::logLines(w), QStringList({port + " connected OK", "Thanks to use Kalovan"}));
    QCOMPARE(w->ui->btnConnect->text(), QStringLiteral("DisConnect"));
    QCOMPARE(w->ui->btnConnect->styleSheet(), QStringLiteral("QPushButton{color:gray;font-weight:bold}"));
    for (QWidget *c : linkkit::serialLinkControls(w))
        QVERIFY(!c->isEnabled());
}

void TestHandshake::connectWithTheMouse()
{
    board->firmware = 40;
    makeWindow(0);
    w->show();
    QTest::mouseClick(w->ui->btnConnect, Qt::LeftButton);
    QTRY_COMPARE(w->comStatus, int(ConnectOk));
    QTRY_COMPARE(w->boardModel, 32);
    QVERIFY(board->waitForData("~ZMBX~OL"));
    QVERIFY(boxes->seen().isEmpty());
}

void TestHandshake::noAnswer_data()
{
    QTest::addColumn<int>("boardMode");
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<int>("splitAt");
    QTest::addColumn<QStringList>("boxTexts");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("sync window, silent board")
        << 0 << int(FakeBoard::Handshake::Silent) << 1 << QStringList{kNoUsb} << QByteArray("~ZMBX~OL");
    QTest::newRow("async window, silent board")
        << 1 << int(FakeBoard::Handshake::Silent) << 1 << QStringList() << QByteArray("~ZMBX\r\n");
    // "ZM" and the model arrive, the version never: nothing is read past them.
    QTest::newRow("answer that stops after the model")
        << 0 << int(FakeBoard::Handshake::Split) << 3 << QStringList{kNoUsb} << QByteArray("~ZMBX~OL");
}

void TestHandshake::noAnswer()
{
    QFETCH(int, boardMode);
    QFETCH(int, behaviour);
    QFETCH(int, splitAt);
    QFETCH(QStringList, boxTexts);
    QFETCH(QByteArray, written);
    board->handshake = FakeBoard::Handshake(behaviour);
    board->splitAt = splitAt;
    board->handshakeDelayMs = 60000; // the rest never comes within the test
    makeWindow(boardMode);
    // A board identified before stays no more.
    w->usbLine = true;
    w->Version32();

    QCOMPARE(connectBoard(), boxTexts);
    if (!boxTexts.isEmpty()) {
        QCOMPARE(boxes->seen().first().title, QStringLiteral("warning"));
        QCOMPARE(boxes->seen().first().icon, QMessageBox::Warning);
        QCOMPARE(boxes->seen().first().buttons, QStringList({"Cancel"}));
    }
    QVERIFY(!w->usbLine);
    QCOMPARE(w->comStatus, int(ConnectOk));
    QVERIFY(w->serialPort->isOpen());
    QCOMPARE(w->boardModel, 0);
    QCOMPARE(linkkit::offeredBoardControls(w), QStringList());
    QVERIFY(board->waitForBytes(written.size()));
    testkit::spin(30);
    QCOMPARE(board->received(), written);
    QCOMPARE(linkkit::logLines(w), QStringList({board->portName() + " connected OK", "Thanks to use Kalovan"}));
}

void TestHandshake::bootloaderHandsOverToTheUpdate_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("bootloader answer") << QByteArray();
    QTest::newRow("bootloader answer after a ZM answer") << QByteArray("ZM\x20\x28");
}

void TestHandshake::bootloaderHandsOverToTheUpdate()
{
    QFETCH(QByteArray, prefix);
    board->handshake = FakeBoard::Handshake::Bootloader;
    board->handshakePrefix = prefix;
    board->bootloaderId = 50;
    board->bootloaderVersion = 40; // up to date: the update refuses
    makeWindow(0);

    QCOMPARE(connectBoard(), QStringList({"Don't need UPdate!"}));
    // The update closed the link: no "~OL", the goodbye instead.
    QVERIFY(board->waitForBytes(8));
    testkit::spin(30);
    QCOMPARE(board->received(), QByteArray("~ZMBX~BY"));
    QCOMPARE(w->comStatus, int(ConnectClosed));
    QVERIFY(!w->serialPort->isOpen());
    QCOMPARE(w->ui->btnConnect->text(), QStringLiteral("Connect"));
    const QString port = board->portName();
    QCOMPARE(linkkit::logLines(w), QStringList({port + " connection CLOSED", port + ": NOT opened yet"}));
}

void TestHandshake::openFailure()
{
    makeWindow(0);
    w->ui->combSerialNo->addItem(QStringLiteral("/dev/kalovan-no-such-port"));
    w->ui->combSerialNo->setCurrentText(QStringLiteral("/dev/kalovan-no-such-port"));
    w->runStop = false;
    QCOMPARE(connectBoard(), QStringList());
    QCOMPARE(w->comStatus, int(ConnectFail));
    QCOMPARE(linkkit::logLines(w), QStringList({"/dev/kalovan-no-such-port connection FAIL",
                                                "/dev/kalovan-no-such-port: NOT opened yet"}));
    QVERIFY(w->runStop);
    QCOMPARE(w->ui->btnConnect->text(), QStringLiteral("Connect"));
    QVERIFY(w->ui->combSerialNo->isEnabled());
    QVERIFY(w->ui->portMode_02->isEnabled());
}

void TestHandshake::disconnect_data()
{
    QTest::addColumn<int>("boardMode");
    QTest::addColumn<QByteArray>("goodbye");
    QTest::addColumn<bool>("notOpenedLine");
    QTest::newRow("sync") << 0 << QByteArray("~BY") << true;
    QTest::newRow("async") << 1 << QByteArray("~BY\r\n") << false;
}

void TestHandshake::disconnect()
{
    QFETCH(int, boardMode);
    QFETCH(QByteArray, goodbye);
    QFETCH(bool, notOpenedLine);
    board->model = boardMode == 1 ? 42 : 24;
    board->firmware = 40;
    makeWindow(boardMode);
    connectBoard();
    QCOMPARE(w->boardModel, board->model);
    QVERIFY(!linkkit::offeredBoardControls(w).isEmpty());
    // The sync board's "~OL" after the connect may still be on its way.
    if (boardMode == 0)
        QVERIFY(board->waitForData("~OL"));
    board->clearReceived();
    w->ui->sysViewer->clear();

    w->slotconnectBtnPressed();
    QVERIFY(board->waitForBytes(goodbye.size()));
    testkit::spin(30);
    QCOMPARE(board->received(), goodbye);
    QCOMPARE(w->comStatus, int(ConnectClosed));
    QVERIFY(!w->serialPort->isOpen());
    QCOMPARE(w->boardModel, 0);
    QCOMPARE(w->firmwareVersion, 0);
    // The identity the board gave stays known.
    QVERIFY(w->usbLine);
    QCOMPARE(w->channelCount, boardMode == 1 ? 32 : 24);
    QCOMPARE(linkkit::offeredBoardControls(w), QStringList());
    expectConnectControlsBack();
    QStringList expected{board->portName() + " connection CLOSED"};
    if (notOpenedLine)
        expected.append(board->portName() + ": NOT opened yet");
    QCOMPARE(linkkit::logLines(w), expected);
}

void TestHandshake::secondPressDuringTheHandshake()
{
    // Passes of 300 ms: the second press lands inside the first one's wait.
    const testkit::ScopedWaitScale realTime(1.0);
    board->handshake = FakeBoard::Handshake::Silent;
    makeWindow(0);
    // Pressed again as soon as the keyword has reached the board.
    board->whenReceived("~ZMBX", [this] { w->slotconnectBtnPressed(); });
    connectBoard();
    // The second press closed the link and said so once; the first one ends
    // without a "no USB line" box and without touching the closed port.
    QCOMPARE(boxes->texts(), QStringList());
    QCOMPARE(w->comStatus, int(ConnectClosed));
    QCOMPARE(w->ui->btnConnect->text(), QStringLiteral("Connect"));
    const QString port = board->portName();
    QCOMPARE(linkkit::logLines(w), QStringList({port + " connection CLOSED", port + ": NOT opened yet"}));
    QVERIFY(board->waitForBytes(8));
    testkit::spin(30);
    QCOMPARE(board->received(), QByteArray("~ZMBX~BY"));
}

void TestHandshake::tilesWaitForTheHandshake_data()
{
    // What the board sends once the tiles have moved (nothing: it stays
    // silent), whether Connect is pressed again instead, whether the Panel
    // box was enabled before, the boxes shown, and all the board receives.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("pressAgain");
    QTest::addColumn<bool>("panelBefore");
    QTest::addColumn<QStringList>("boxTexts");
    QTest::addColumn<QByteArray>("received");
    const QByteArray identified("ZM\x20\x28"); // 32 channels, firmware 40
    QTest::newRow("board answers") << identified << false << true << QStringList() << QByteArray("~ZMBX~OL");
    QTest::newRow("Panel box disabled before")
        << identified << false << false << QStringList() << QByteArray("~ZMBX~OL");
    QTest::newRow("no answer") << QByteArray() << false << true << QStringList{kNoUsb} << QByteArray("~ZMBX~OL");
    // An up-to-date bootloader: the update refuses and closes the link.
    QTest::newRow("bootloader answer") << QByteArray("UP\x32\x28") << false << true
                                       << QStringList{"Don't need UPdate!"} << QByteArray("~ZMBX~BY");
    QTest::newRow("Connect pressed again") << QByteArray() << true << true << QStringList()
                                           << QByteArray("~ZMBX~BY");
}

void TestHandshake::tilesWaitForTheHandshake()
{
    // While the handshake waits for its answer, the tiles and the master
    // slider send nothing into it, and the Panel box is disabled; afterwards
    // it has its state back and a tile sends as before.
    QFETCH(QByteArray, answer);
    QFETCH(bool, pressAgain);
    QFETCH(bool, panelBefore);
    QFETCH(QStringList, boxTexts);
    QFETCH(QByteArray, received);
    // The handshake keeps its real passes (4 x 300 ms): the board answers as
    // soon as the tiles have moved.
    const testkit::ScopedWaitScale realTime(1.0);
    board->handshake = FakeBoard::Handshake::Silent;
    makeWindow(0);
    w->show();
    w->ui->groupBox->setEnabled(panelBefore);
    bool panelMeanwhile = true;
    board->whenReceived("~ZMBX", [&] {
        panelMeanwhile = w->ui->groupBox->isEnabled();
        w->servo[0]->horizontalSlider->setValue(1720);
        w->ui->SliderSetAngle->setValue(1300);
        w->ui->SliderSetAngle->setSliderDown(true);
        w->ui->SliderSetAngle->setSliderDown(false);
        if (pressAgain)
            w->slotconnectBtnPressed();
        else if (!answer.isEmpty())
            board->send(answer);
    });
    QCOMPARE(connectBoard(), boxTexts);
    QVERIFY(!panelMeanwhile);
    QCOMPARE(w->ui->groupBox->isEnabled(), panelBefore);
    QCOMPARE(w->servo[0]->getValue(), 1300);
    QVERIFY(board->waitForBytes(received.size()));
    testkit::spin(50);
    QCOMPARE(board->received(), received);
    if (!w->serialPort->isOpen())
        return;
    w->servo[0]->horizontalSlider->setValue(1600);
    QVERIFY(board->waitForData("#1P1600\r\n"));
    testkit::spin(50);
    QCOMPARE(board->received(), received + "#1P1600\r\n");
}

void TestHandshake::asyncBoardGetsTheReplyReader()
{
    board->model = 42;
    board->firmware = 5;
    makeWindow(1);
    connectBoard();
    QCOMPARE(w->boardModel, 42);
    // A position reply reaches the tile, even when it comes in two pieces.
    board->send("~POS3:12");
    testkit::spin(50);
    QCOMPARE(w->servo[2]->getValue(), 1500);
    board->send("34\r\n");
    QTRY_COMPARE(w->servo[2]->getValue(), 1234);

    // After a disconnect the reader is gone with the port object.
    w->slotconnectBtnPressed();
    QVERIFY(!w->serialPort->isOpen());
}

void TestHandshake::syncBoardInTheAsyncWindowRestarts()
{
    testkit::RestartRecorder restarts;
    board->model = 24;
    board->firmware = 40;
    makeWindow(1);
    w->show();
    QCOMPARE(connectBoard(), QStringList({"Use 'Sync Kalovan' mode,please."}));
    QCOMPARE(restarts.count(), 1);
    QVERIFY(!w->isVisible());
    // The window is gone: the 24-channel set-up and the report do not run.
    QVERIFY(!w->ui->actionMPU6500->isVisible());
    QCOMPARE(linkkit::logLines(w), QStringList());
    // Nothing follows the keyword but, at most, the closing window's goodbye.
    testkit::spin(100);
    QVERIFY(QList<QByteArray>({"~ZMBX\r\n", "~ZMBX\r\n~BY\r\n"}).contains(board->received()));
}

void TestHandshake::syncBoardInTheAsyncWindowWhenRestartFails()
{
    testkit::RestartRecorder restarts(false);
    board->model = 32;
    board->firmware = 40;
    makeWindow(1);
    QCOMPARE(connectBoard(),
             QStringList({"Use 'Sync Kalovan' mode,please.", "The program could not be restarted."}));
    QCOMPARE(restarts.count(), 1);
    // The window stays and goes on with the board's set-up.
    QVERIFY(w->ui->actionHardware->isVisible());
    QCOMPARE(linkkit::logLines(w), QStringList({board->portName() + " connected OK", "Thanks to use Kalovan"}));
}

void TestHandshake::sixteenChannelBoardWithABigPanelRestarts()
{
    testkit::RestartRecorder restarts;
    home->writeSettings({{"Panel", "19-DOF Robot"}, {"Servo17", "true"}});
    board->model = 16;
    board->firmware = 40;
    makeWindow(0);
    w->show();
    QCOMPARE(connectBoard(), QStringList());
    QCOMPARE(restarts.count(), 1);
    QCOMPARE(home->readSetting("Panel"), QStringLiteral("Default"));
    QVERIFY(!w->isVisible());
    // The new instance reads channels 17 to 32 off; nothing more runs on the
    // closing window: no tiles taken out, no "~OL".
    const QByteArray file = restarts.settingsFiles().constFirst();
    QVERIFY(file.contains("Servo17=false") && file.contains("Servo32=false"));
    QCOMPARE(w->inUse[16], 1);
    QCOMPARE(linkkit::logLines(w), QStringList());
    testkit::spin(100);
    QVERIFY(QList<QByteArray>({"~ZMBX", "~ZMBX~BY\r\n"}).contains(board->received()));
}

void TestHandshake::reportsInTheChosenLanguage()
{
    home->writeSettings({{"Translate", "transSimpleChinese"}});
    board->firmware = 40;
    makeWindow(0);
    connectBoard();
    QCOMPARE(w->ui->btnConnect->text(), QString::fromUtf8("断开连接"));
    QCOMPARE(linkkit::logLines(w),
             QStringList({board->portName() + QString::fromUtf8(" 连接成功"), QString::fromUtf8("感谢使用 Kalovan")}));
    w->ui->sysViewer->clear();
    board->unplug();
    QTRY_COMPARE(linkkit::logLines(w), QStringList({board->portName() + QString::fromUtf8("：连接已断开")}));
    QApplication::removeTranslator(w->translator);
}

void TestHandshake::expectConnectControlsBack()
{
    QCOMPARE(w->ui->btnConnect->text(), QStringLiteral("Connect"));
    QCOMPARE(w->ui->btnConnect->styleSheet(), QStringLiteral("QPushButton{color:red;font-weight:bold}"));
    for (QWidget *c : linkkit::serialLinkControls(w))
        QVERIFY(c->isEnabled());
    QVERIFY(w->portScanTimer->isActive());
    QCOMPARE(w->portScanTimer->interval(), 500);
}

void TestHandshake::expectLostAndIdle()
{
    const QStringList lost{board->portName() + ": connection LOST"};
    QTRY_COMPARE(linkkit::logLines(w), lost);
    QCOMPARE(w->comStatus, int(ConnectClosed));
    QVERIFY(!w->serialPort->isOpen());
    QVERIFY(w->runStop);
    QVERIFY(w->groupStop);
    QCOMPARE(w->boardModel, 0);
    QCOMPARE(linkkit::offeredBoardControls(w), QStringList());
    expectConnectControlsBack();
    // No error storm goes on behind the window's back.
    const double cpuMs = cpuMsWhileWaiting(w, 1000);
    QVERIFY2(cpuMs < 250.0, qPrintable(QStringLiteral("CPU time %1 ms in 1 s after the loss").arg(cpuMs)));
    QCOMPARE(linkkit::logLines(w), lost);
    // A tile move is no longer taken for sent.
    w->sendCommand(QStringLiteral("#1P1500T100"));
    QCOMPARE(linkkit::logLines(w), lost + QStringList{board->portName() + ": NOT opened yet"});
}

void TestHandshake::boardUnpluggedWhileConnected_data()
{
    QTest::addColumn<int>("boardMode");
    QTest::addColumn<int>("model");
    QTest::newRow("sync board") << 0 << 32;
    QTest::newRow("async board with its reply reader") << 1 << 42;
}

void TestHandshake::boardUnpluggedWhileConnected()
{
    QFETCH(int, boardMode);
    QFETCH(int, model);
    board->model = model;
    board->firmware = 40;
    makeWindow(boardMode);
    QCOMPARE(connectBoard(), QStringList());
    QCOMPARE(w->boardModel, model);
    w->ui->sysViewer->clear();
    w->runStop = false;
    w->groupStop = false;

    board->unplug();
    expectLostAndIdle();
}

void TestHandshake::boardUnpluggedDuringTheHandshake()
{
    // Passes of 300 ms: the loss lands inside the handshake's wait.
    const testkit::ScopedWaitScale realTime(1.0);
    board->handshake = FakeBoard::Handshake::Silent;
    makeWindow(0);
    // Pulled as soon as the keyword is through, within the four passes.
    connect(board, &FakeBoard::bytesReceived, board, [this] {
        if (board->received() == "~ZMBX")
            QTimer::singleShot(0, board, [this] { board->unplug(); });
    });
    // The handshake ends there: no "no USB line" box, no report of its own.
    QCOMPARE(connectBoard(), QStringList());
    QCOMPARE(board->received(), QByteArray("~ZMBX"));
    expectLostAndIdle();
}

void TestHandshake::boardUnpluggedDuringAGroupRun()
{
    w = world->makeWindow(0);
    QVERIFY(world->openPort());
    w->ui->sysViewer->clear();
    w->groupStop = false;
    // A group line waits for its "OK" without limit; only the loss can end it
    // here. It is pulled once the line has reached it; the timer only keeps a
    // failing test from hanging, and says so.
    board->whenReceived("#1P1500T100\r\n", [this] { board->unplug(); });
    bool gaveUp = false;
    QTimer safety; // dies with the test
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, w, [this, &gaveUp] {
        gaveUp = true;
        w->groupStop = true;
    });
    safety.start(30000);
    QCOMPARE(kalovan::groupLine(*w, QStringLiteral("#1P1500T100")), kalovan::LineResult::Stopped);
    QVERIFY2(!gaveUp, "the wait went on after the board was pulled");
    QCOMPARE(linkkit::logLines(w).value(0), board->portName() + ": connection LOST");
}

void TestHandshake::portErrors_data()
{
    // The errors the port reports, in order, with the steps between them.
    QTest::addColumn<QList<PortStep>>("steps");
    QTest::addColumn<bool>("lost");
    const PortStep read = failed(QSerialPort::ReadError);
    const PortStep resource = failed(QSerialPort::ResourceError);
    const PortStep byte = byteRead();
    // A lone failed read (the port looked readable with nothing left after a
    // discarding read) is no lost device; one that fails at once, again and
    // again, is.
    QTest::newRow("a read error") << QList<PortStep>{read} << false;
    QTest::newRow("a resource error") << QList<PortStep>{resource} << false;
    QTest::newRow("two failed reads") << QList<PortStep>{read, resource} << false;
    QTest::newRow("three read errors in a row") << QList<PortStep>{read, read, read} << true;
    QTest::newRow("three resource errors in a row") << QList<PortStep>{resource, resource, resource} << true;
    QTest::newRow("failed reads with a byte read between them")
        << QList<PortStep>{read, read, byte, read, read} << false;
    // A device that has gone fails at once, again and again: three failures
    // within half a second of the first mean it, three spread over more are
    // lone ones. The time is the link clock's, which the test moves on.
    QTest::newRow("three failed reads spread over 600 ms")
        << QList<PortStep>{read, later(300), read, later(300), read} << false;
    QTest::newRow("three failed reads within 200 ms")
        << QList<PortStep>{read, later(100), read, later(100), read} << true;
    QTest::newRow("the third 500 ms after the first") << QList<PortStep>{read, later(250), read, later(250), read}
                                                      << true;
    QTest::newRow("the third 501 ms after the first") << QList<PortStep>{read, later(250), read, later(251), read}
                                                      << false;
    // Counting starts again with the failure that came too late.
    QTest::newRow("one late, then two more within 200 ms of it")
        << QList<PortStep>{read, later(600), read, later(100), read, later(100), read} << true;
    QTest::newRow("one late, then one more") << QList<PortStep>{read, read, later(600), read, later(100), read}
                                             << false;
    QTest::newRow("write error") << QList<PortStep>{failed(QSerialPort::WriteError)} << true;
    QTest::newRow("no error (an error cleared)") << QList<PortStep>{failed(QSerialPort::NoError)} << false;
    QTest::newRow("time-out") << QList<PortStep>{failed(QSerialPort::TimeoutError)} << false;
    QTest::newRow("call on a closed port") << QList<PortStep>{failed(QSerialPort::NotOpenError)} << false;
}

void TestHandshake::portErrors()
{
    QFETCH(QList<PortStep>, steps);
    QFETCH(bool, lost);
    testkit::ScopedLinkClock clock;
    w = world->makeWindow(0);
    QVERIFY(world->openPort());
    w->ui->sysViewer->clear();
    w->runStop = false;
    for (const PortStep &step : steps) {
        switch (step.kind) {
        case PortStep::ByteRead:
            board->send("x");
            QVERIFY(board->waitUntilTaken());
            break;
        case PortStep::Time:
            clock.advance(step.value);
            break;
        case PortStep::Error:
            emit w->serialPort->errorOccurred(QSerialPort::SerialPortError(step.value));
            break;
        }
    }
    QCOMPARE(w->comStatus, int(lost ? ConnectClosed : ConnectOk));
    QCOMPARE(w->serialPort->isOpen(), !lost);
    QCOMPARE(w->runStop, lost);
    QCOMPARE(linkkit::logLines(w),
             lost ? QStringList{board->portName() + ": connection LOST"} : QStringList());
    if (!lost) {
        // The port still reads what the board sends.
        board->send("after");
        QVERIFY(board->waitUntilTaken());
        QCOMPARE(w->serialPort->error(), QSerialPort::NoError);
        // And an exchange after it gets its answer.
        board->clearReceived();
        board->addReply("#1P1500T100\r\n", "OK");
        QCOMPARE(kalovan::runLine(*w, QStringLiteral("#1P1500T100"), 1000), kalovan::LineResult::Ok);
        QCOMPARE(board->received(), QByteArray("#1P1500T100\r\n"));
        QCOMPARE(linkkit::logLines(w), QStringList());
    }
}

QTEST_MAIN(TestHandshake)
#include "tst_handshake.moc"
