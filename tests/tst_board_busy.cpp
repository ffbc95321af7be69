// One exchange with the board at a time: while one waits for its answer,
// nothing else can start another. The Setting menu's board entries are off
// (their dialogs would send a request into the wait), the tiles send nothing,
// and the running exchange completes as if nothing had been clicked. An
// operation made of several waits (a run, a download) holds the gate from its
// first write to its end: after one of its waits has ended just as during the
// first.
#include <functional>

#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QSlider>
#include <QTest>
#include <QTextBrowser>

#include "boardport.h"
#include "codeeditor.h"
#include "exchange.h"
#include "fake_runs.h"
#include "fakeboard.h"
#include "linkkit.h"
#include "motionkit.h"
#include "servo.h"
#include "testkit.h"
#include "ui_ActionGroups.h"
#include "ui_Widget.h"
#include "widget.h"

using testkit::bytes;

namespace {

enum class Kind {
    RunLine,      // the lines of a run
    CursorLine,   // the line under the editor's cursor
    Erase,        // the flash erase
    Download,     // a group's download
    Handshake,    // the connect handshake
    ListRun,      // the Action Groups window's run of its list
    ListDownload, // the Action Groups window's download of its list
    ListRead,     // the Action Groups window's read of the board's list
};

// One way in to an exchange with the board, as the user (or a shortcut, or
// a control left enabled) takes it.
struct Start {
    const char *name;
    std::function<void(Widget *)> start;
};

// Every way in that the gate holds back, listed once: each must refuse while
// an exchange holds the gate, sending nothing and showing nothing new.
const QList<Start> &gatedStarts()
{
    static const QList<Start> starts{
        // The Setting menu's entries as the user chooses them, and their
        // slots called directly.
        {"Hardware entry", [](Widget *w) { w->ui->actionHardware->trigger(); }},
        {"MPU6500 entry", [](Widget *w) { w->ui->actionMPU6500->trigger(); }},
        {"Wireless controller entry", [](Widget *w) { w->ui->actionWireless_controller->trigger(); }},
        {"async board's Hardware entry", [](Widget *w) { w->ui->actionHardware_ASync->trigger(); }},
        {"Hardware", [](Widget *w) { w->slotActionHardware(); }},
        {"Wireless controller", [](Widget *w) { w->slotactionWireless(); }},
        {"MPU6500", [](Widget *w) { w->slotactionMPU6500(); }},
        {"async board's Hardware", [](Widget *w) { w->slotAction_ASyncHardware(); }},
        {"Erase", [](Widget *w) { w->slotFlashErase(); }},
        {"Read", [](Widget *w) { w->slotAg_Read_ALL(); }},
        {"Download", [](Widget *w) { w->slotAGDownload(); }},
        {"Run", [](Widget *w) { w->slotRun(); }},
        {"Action Groups run", [](Widget *w) { w->slotAGRun(); }},
        {"Action Groups download", [](Widget *w) { w->slotAG_Group_Download(); }},
        {"Action Groups read", [](Widget *w) { w->slotAg_Read_Group(); }},
        // The cursor handler on a line the user clicks: shown, not sent.
        {"line under the cursor",
         [](Widget *w) {
             w->groupText[0] = QStringLiteral("#4P700T100\n#4P800T100");
             motionkit::clickLine(w, 1);
         }},
        // The tiles' own commands: a tile's move, the tile slot itself
        // (called directly, so the links a run or a transfer cuts do not
        // keep it out), the master slider, the stop commands and the
        // position query.
        {"tile move", [](Widget *w) { w->servo[1]->setValue(1720); }},
        {"tile slot", [](Widget *w) { w->slotValueChange(2); }},
        {"master slider", [](Widget *w) { w->ui->SliderSetAngle->setValue(1300); }},
        {"stop all", [](Widget *w) { w->slotpushButton_Async_StopALL(); }},
        {"tile stop", [](Widget *w) { w->slotStop_Run(3); }},
    };
    return starts;
}

// The list "G1", "G2F3" as the board answers a read, end mark included.
const QByteArray kListAnswer = bytes({0x79, 0x01, 0x79, 0x02, 0x78, 0x03}) + "d";

// A group of 60 lines "#1P1500" (five packed bytes each) goes in two pieces:
// 256 bytes, then the remaining 44 with the end mark.
const QString kTwoPieceGroup = QStringList(60, QStringLiteral("#1P1500")).join(QLatin1Char('\n'));
const QByteArray kTwoPieceGroupEnd = QByteArray("{\x01|\x0f\x00", 5).repeated(60).mid(256) + "d";
// A list of 100 lines "G1" (three packed bytes each, "v" between lines), in
// two pieces the same way.
const QString kTwoPieceList = QString(QStringLiteral("G1\n")).repeated(100);
const QByteArray kTwoPieceListEnd = bytes({0x79, 0x01, 0x76}).repeated(100).mid(256) + "d";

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
    // The Setting menu's board entries the gate disables.
    QList<QAction *> gatedEntries() const;
    // What the windows show of an exchange: the log, the progress bars and
    // the Action Groups window's list.
    QStringList shown() const;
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
    // A sync board's window hides the async board's entry, and a hidden
    // entry is never enabled: shown, it tells whether the gate disables it.
    w->ui->actionHardware_ASync->setVisible(true);
    w->ui->sysViewer->clear();
}

void TestBoardBusy::cleanup()
{
    delete boxes;
    boxes = nullptr;
    endWorld();
}

QList<QAction *> TestBoardBusy::gatedEntries() const
{
    return {w->ui->actionHardware, w->ui->actionMPU6500, w->ui->actionWireless_controller,
            w->ui->actionHardware_ASync};
}

QStringList TestBoardBusy::shown() const
{
    QStringList shown = linkkit::logLines(w);
    shown << QStringLiteral("progress %1").arg(w->ui->progressBarAG->value());
    if (w->actionGroupsUi) {
        shown << QStringLiteral("list progress %1").arg(w->actionGroupsUi->progressBarAG->value())
              << QStringLiteral("list ") + w->actionGroupsEditor->toPlainText();
    }
    return shown;
}

void TestBoardBusy::nothingElseStartsWhileAnExchangeWaits_data()
{
    QTest::addColumn<Kind>("kind");
    // The group (or the Action Groups window's list) the exchange works on.
    QTest::addColumn<QString>("text");
    // The waits of the same exchange the board has answered when the request
    // comes: from one on, an inner wait has ended and the operation goes on.
    QTest::addColumn<int>("answeredBefore");
    QTest::addColumn<QByteArray>("request"); // what reaches the board before its answer is due
    QTest::addColumn<QByteArray>("answer");
    // The scale leaves each wait a second or more of real time: the board
    // answers only after the clicks below have held the event loop up for a
    // while. The handshake keeps its real passes (4 x 300 ms): the board
    // answers it 200 ms after the keyword; so does the list's read (its 10 s
    // of silence scale as a whole).
    QTest::addColumn<double>("scale");
    QTest::newRow("run line") << Kind::RunLine << "#1P1500T100" << 0 << QByteArray("#1P1500T100\r\n")
                              << QByteArray("OK") << 0.5; // 601 x 5 ms
    QTest::newRow("line under the cursor") << Kind::CursorLine << "#1P1000\n#2P1200T100" << 0
                                           << QByteArray("#2P1200T100\r\n") << QByteArray("OK")
                                           << 0.01; // 2501 x 100 ms
    QTest::newRow("erase") << Kind::Erase << "" << 0 << QByteArray("~ER") << QByteArray("E") << 0.02; // 80 x 1000 ms
    QTest::newRow("download") << Kind::Download << "#1P1500" << 0 << QByteArray("{\x01|\x0f\x00" "d", 6)
                              << QByteArray("f") << 0.02; // 60 x 1000 ms
    // The board answers the connect on its own, a moment later.
    QTest::newRow("connect handshake") << Kind::Handshake << "" << 0 << QByteArray("~ZMBX") << QByteArray() << 1.0;
    QTest::newRow("list run") << Kind::ListRun << "G1\nG2" << 0 << QByteArray("~ZSG1\r\n") << QByteArray("OK")
                              << 1.0; // no time limit
    QTest::newRow("list read") << Kind::ListRead << "G7" << 0 << QByteArray("~GR") << kListAnswer << 1.0;
    // After an inner wait: the first line answered, the first piece
    // acknowledged, and the board holds back the answer to the next.
    QTest::newRow("run, its second line") << Kind::RunLine << "#1P1500T100\n#1P1500T200" << 1
                                          << QByteArray("#1P1500T200\r\n") << QByteArray("OK") << 0.5;
    QTest::newRow("download, its second piece") << Kind::Download << kTwoPieceGroup << 1 << kTwoPieceGroupEnd
                                                << QByteArray("f") << 0.02;
    QTest::newRow("list run, its second line") << Kind::ListRun << "G1\nG2" << 1 << QByteArray("~ZSG2\r\n")
                                               << QByteArray("OK") << 1.0;
    QTest::newRow("list download, its second piece") << Kind::ListDownload << kTwoPieceList << 1
                                                     << kTwoPieceListEnd << QByteArray("f") << 0.02;
}

void TestBoardBusy::nothingElseStartsWhileAnExchangeWaits()
{
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    QFETCH(int, answeredBefore);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(double, scale);
    testkit::ScopedWaitScale fast(scale);
    for (QAction *entry : gatedEntries())
        QVERIFY(entry->isVisible() && entry->isEnabled());

    // The Action Groups window is open throughout (its run, download and
    // read are ways in as well); the main window's slots are called directly.
    const bool listKind = kind == Kind::ListRun || kind == Kind::ListDownload || kind == Kind::ListRead;
    w->slotActionAG();
    QVERIFY(w->actionGroupsUi && w->actionGroupsEditor);
    w->actionGroupsEditor->setPlainText(listKind ? text : QStringLiteral("G5"));
    // The board answers the waits before the request on its own (and a
    // run's lines after it); the request's answer comes below.
    RunLineBoard *lines = nullptr;
    if (kind == Kind::RunLine || kind == Kind::ListRun) {
        lines = new RunLineBoard(board);
        lines->silent = [request](int, const QString &line) { return line.toLatin1() + "\r\n" == request; };
    } else if (kind == Kind::Download) {
        board->acknowledgePieces(QByteArray("~PUr\x03"), "f", 256, 'd', answeredBefore);
    } else if (kind == Kind::ListDownload) {
        board->acknowledgePieces("~GD", "f", 256, 'd', answeredBefore);
    }
    if (kind == Kind::Handshake) {
        testkit::closeBoardPort(w);
        QVERIFY(board->waitForData("~BY"));
        board->clearReceived();
        board->model = 24;
        board->firmware = 40;
        board->handshake = FakeBoard::Handshake::Late;
        board->handshakeDelayMs = 200;
    }

    // Once the request is at the board, every way in to another exchange is
    // taken; then the board answers the request.
    QStringList enabledMeanwhile;
    QByteArray heardBefore;
    QByteArray heardMeanwhile;
    QStringList startedSomething;
    qsizetype answeredMeanwhile = 0;
    board->whenReceived(request, [&] {
        // The request's line or piece is the last one the board has taken.
        if (lines)
            answeredMeanwhile = lines->lines().size() - 1;
        else if (kind == Kind::Download || kind == Kind::ListDownload)
            answeredMeanwhile = board->pieces().size() - 1;
        for (QAction *entry : gatedEntries()) {
            if (entry->isEnabled())
                enabledMeanwhile << entry->objectName();
        }
        heardBefore = board->received();
        for (const Start &start : gatedStarts()) {
            const QStringList before = shown();
            start.start(w);
            if (shown() != before)
                startedSomething << QString::fromLatin1(start.name);
        }
        testkit::spin(50);
        heardMeanwhile = board->received();
        board->send(answer);
    });
    switch (kind) {
    case Kind::RunLine:
        motionkit::chooseGroup(w, 0, text);
        board->clearReceived();
        w->slotRun();
        break;
    case Kind::CursorLine:
        motionkit::chooseGroup(w, 0, text);
        board->clearReceived();
        motionkit::clickLine(w, 1);
        break;
    case Kind::Erase:
        w->slotFlashErase();
        break;
    case Kind::Download:
        w->groupText[3] = text;
        w->slotAGDownload();
        break;
    case Kind::Handshake:
        w->slotconnectBtnPressed();
        QVERIFY(w->serialPort->isOpen());
        QCOMPARE(w->boardModel, 24);
        break;
    case Kind::ListRun:
        w->slotAGRun();
        break;
    case Kind::ListDownload:
        QVERIFY(w->slotAG_Group_Download());
        break;
    case Kind::ListRead:
        QVERIFY(w->slotAg_Read_Group());
        break;
    }

    QCOMPARE(enabledMeanwhile.join(QStringLiteral(", ")), QString());
    QVERIFY(heardBefore.endsWith(request));
    QCOMPARE(answeredMeanwhile, qsizetype(answeredBefore));
    // Nothing went out meanwhile, nothing was shown, and no dialog opened.
    QCOMPARE(heardMeanwhile, heardBefore);
    QCOMPARE(startedSomething, QStringList());
    QVERIFY(!w->hardwareUi && !w->wirelessUi && !w->mpuUi && !w->asyncHwUi);
    // The exchange took its own answer.
    const QStringList log = linkkit::logLines(w);
    QVERIFY2(log.filter("not response").isEmpty() && log.filter("FAIL").isEmpty() && log.filter("fail").isEmpty(),
             qPrintable(log.join('|')));
    if (kind == Kind::Erase)
        QVERIFY(log.contains(board->portName() + ": Erase success"));
    if (kind == Kind::Download || kind == Kind::ListDownload)
        QVERIFY(log.contains(board->portName() + ": Download Success"));
    if (kind == Kind::ListRead) {
        QVERIFY(log.contains(board->portName() + ": Read Success"));
        QCOMPARE(w->actionGroupsEditor->toPlainText(), QStringLiteral("G1\nG2F3"));
    }
    QCOMPARE(boxes->texts(), QStringList());
    for (QAction *entry : gatedEntries())
        QVERIFY(entry->isEnabled());
    QVERIFY(!kalovan::boardBusy(*w));
}

QTEST_MAIN(TestBoardBusy)
#include "tst_board_busy.moc"
