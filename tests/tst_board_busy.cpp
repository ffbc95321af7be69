// One exchange with the board at a time: while one waits for its answer,
// nothing else can start another. The Setting menu's board entries are off
// (their dialogs would send a request into the wait), the tiles send nothing,
// and the running exchange completes as if nothing had been clicked.
#include <QAction>
#include <QPushButton>
#include <QSerialPort>
#include <QSlider>
#include <QTest>
#include <QTextBrowser>

#include "boardport.h"
#include "codeeditor.h"
#include "exchange.h"
#include "fake_flash.h"
#include "fake_runs.h"
#include "fakeboard.h"
#include "linkkit.h"
#include "motionkit.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

namespace {

enum class Kind {
    RunLine,    // a line of a run
    CursorLine, // the line under the editor's cursor
    Erase,      // the flash erase
    Download,   // a group's download
    Handshake,  // the connect handshake
};

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestBoardBusy : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nothingElseStartsWhileAnExchangeWaits_data();
    void nothingElseStartsWhileAnExchangeWaits();

private:
    QList<QAction *> boardEntries() const;
    testkit::MessageBoxDismisser *boxes = nullptr;
};

void TestBoardBusy::init()
{
    testkit::failOnConnectWarnings();
    startWorld();
    w = motionkit::makeWindowWithTiles(*world, 4);
    boxes = new testkit::MessageBoxDismisser;
    QVERIFY(world->openPort());
    w->usbLine = true;
    w->boardModel = 24;
    w->firmwareVersion = 30;
    w->Version24();
    w->ui->sysViewer->clear();
}

void TestBoardBusy::cleanup()
{
    delete boxes;
    boxes = nullptr;
    endWorld();
}

QList<QAction *> TestBoardBusy::boardEntries() const
{
    // What the 24-channel board's window offers (the async board's entry is
    // hidden, and so never enabled, in this window).
    return {w->ui->actionHardware, w->ui->actionMPU6500, w->ui->actionWireless_controller};
}

void TestBoardBusy::nothingElseStartsWhileAnExchangeWaits_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("request"); // what reaches the board before its answer is due
    QTest::addColumn<QByteArray>("answer");
    // The scale leaves each wait a second or more of real time: the board
    // answers only after the clicks below have held the event loop up for a
    // while. The handshake keeps its real passes (4 x 300 ms): the board
    // answers it 200 ms after the keyword.
    QTest::addColumn<double>("scale");
    QTest::newRow("run line") << Kind::RunLine << QByteArray("#1P1500T100\r\n") << QByteArray("OK")
                              << 0.5; // 601 x 5 ms
    QTest::newRow("line under the cursor") << Kind::CursorLine << QByteArray("#2P1200T100\r\n") << QByteArray("OK")
                                           << 0.01; // 2501 x 100 ms
    QTest::newRow("erase") << Kind::Erase << QByteArray("~ER") << QByteArray("E") << 0.02; // 80 x 1000 ms
    QTest::newRow("download") << Kind::Download << QByteArray("{\x01|\x0f\x00" "d", 6) << QByteArray("f")
                              << 0.02; // 60 x 1000 ms
    // The board answers the connect on its own, a moment later.
    QTest::newRow("connect handshake") << Kind::Handshake << QByteArray("~ZMBX") << QByteArray() << 1.0;
}

void TestBoardBusy::nothingElseStartsWhileAnExchangeWaits()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(double, scale);
    testkit::ScopedWaitScale fast(scale);
    for (QAction *entry : boardEntries())
        QVERIFY(entry->isVisible() && entry->isEnabled());
    if (kind == Kind::Handshake) {
        testkit::closeBoardPort(w);
        QVERIFY(board->waitForData("~BY"));
        board->clearReceived();
        board->model = 24;
        board->firmware = 40;
        board->handshake = FakeBoard::Handshake::Late;
        board->handshakeDelayMs = 200;
    }

    // Once the request is at the board, the user chooses Hardware, and every
    // slot that would start an exchange is called as well (a shortcut, a
    // control left enabled); then the board answers the request.
    QList<bool> enabledMeanwhile;
    QByteArray heardBefore;
    QByteArray heardMeanwhile;
    board->whenReceived(request, [&] {
        for (QAction *entry : boardEntries())
            enabledMeanwhile << entry->isEnabled();
        heardBefore = board->received();
        w->ui->actionHardware->trigger();
        w->slotActionHardware();
        w->slotactionWireless();
        w->slotactionMPU6500();
        w->slotAction_ASyncHardware();
        w->slotFlashErase();
        w->slotAg_Read_ALL();
        w->slotAGDownload();
        w->slotRun();
        w->groupText[0] = QStringLiteral("#4P700T100\n#4P800T100");
        motionkit::clickLine(w, 1);
        // The tiles' own commands: a tile's move, the tile slot itself
        // (called directly, so the links a run or a transfer cuts do not
        // keep it out), the master slider, the stop commands and the
        // position query.
        w->servo[1]->setValue(1720);
        w->slotValueChange(2);
        w->ui->SliderSetAngle->setValue(1300);
        w->slotpushButton_Async_StopALL();
        w->slotStop_Run(3);
        testkit::spin(50);
        heardMeanwhile = board->received();
        board->send(answer);
    });
    switch (kind) {
    case Kind::RunLine:
        motionkit::chooseGroup(w, 0, QStringLiteral("#1P1500T100"));
        board->clearReceived();
        w->slotRun();
        break;
    case Kind::CursorLine:
        motionkit::chooseGroup(w, 0, QStringLiteral("#1P1000\n#2P1200T100"));
        board->clearReceived();
        motionkit::clickLine(w, 1);
        break;
    case Kind::Erase:
        w->slotFlashErase();
        break;
    case Kind::Download:
        w->groupText[3] = QStringLiteral("#1P1500");
        w->slotAGDownload();
        break;
    case Kind::Handshake:
        w->slotconnectBtnPressed();
        QVERIFY(w->serialPort->isOpen());
        QCOMPARE(w->boardModel, 24);
        break;
    }

    QCOMPARE(enabledMeanwhile, QList<bool>({false, false, false}));
    QVERIFY(heardBefore.endsWith(request));
    // Nothing went out meanwhile, and no dialog opened.
    QCOMPARE(heardMeanwhile, heardBefore);
    QVERIFY(!w->hardwareUi && !w->wirelessUi && !w->mpuUi && !w->asyncHwUi);
    // The exchange took its own answer.
    const QStringList log = linkkit::logLines(w);
    QVERIFY2(log.filter("not response").isEmpty() && log.filter("FAIL").isEmpty() && log.filter("fail").isEmpty(),
             qPrintable(log.join('|')));
    if (kind == Kind::Erase)
        QVERIFY(log.contains(board->portName() + ": Erase success"));
    if (kind == Kind::Download)
        QVERIFY(log.contains(board->portName() + ": Download Success"));
    QCOMPARE(boxes->texts(), QStringList());
    for (QAction *entry : boardEntries())
        QVERIFY(entry->isEnabled());
    QVERIFY(!kalovan::boardBusy(*w));
}

QTEST_MAIN(TestBoardBusy)
#include "tst_board_busy.moc"
