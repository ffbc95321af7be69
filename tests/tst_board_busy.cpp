// One exchange with the board at a time: while one waits for its answer,
// nothing else can start another. The Setting menu's board entries are off
// (their dialogs would send a request into the wait), and the running
// exchange completes as if nothing had been clicked.
#include <QAction>
#include <QPushButton>
#include <QSerialPort>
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
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

namespace {

enum class Kind {
    RunLine,    // a line of a run
    CursorLine, // the line under the editor's cursor
    Erase,      // the flash erase
    Download,   // a group's download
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
    QTest::newRow("run line") << Kind::RunLine << QByteArray("#1P1500T100\r\n") << QByteArray("OK");
    QTest::newRow("line under the cursor") << Kind::CursorLine << QByteArray("#2P1200T100\r\n") << QByteArray("OK");
    QTest::newRow("erase") << Kind::Erase << QByteArray("~ER") << QByteArray("E");
    QTest::newRow("download") << Kind::Download << QByteArray("{\x01|\x0f\x00" "d", 6) << QByteArray("f");
}

void TestBoardBusy::nothingElseStartsWhileAnExchangeWaits()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    testkit::ScopedWaitScale fast(0.01);
    for (QAction *entry : boardEntries())
        QVERIFY(entry->isVisible() && entry->isEnabled());

    // Once the request is at the board, the user chooses Hardware; then the
    // board answers the request.
    QList<bool> enabledMeanwhile;
    QByteArray heardMeanwhile;
    board->whenReceived(request, [&] {
        for (QAction *entry : boardEntries())
            enabledMeanwhile << entry->isEnabled();
        w->ui->actionHardware->trigger();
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
    }

    QCOMPARE(enabledMeanwhile, QList<bool>({false, false, false}));
    // The Hardware dialog's read never went out, nor did it open.
    QVERIFY2(!heardMeanwhile.contains("~RS"), heardMeanwhile.constData());
    QVERIFY(!w->hardwareDialog || !w->hardwareUi);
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
