// Runs from the computer and the line sent on a cursor move, against the fake
// board on a pseudo-terminal and a local TCP server: the exact lines, which
// lines are waited for, time-outs, Loop, Stop, a closed port and the limits
// every sent pulse keeps.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "boardport.h"
#include "codeeditor.h"
#include "fake_runs.h"
#include "fakeboard.h"
#include "linkkit.h"
#include "motionkit.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

using motionkit::chooseGroup;
using motionkit::clickLine;

namespace {

constexpr int kTiles = 3;

QByteArray wire(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

} // namespace

class TestRun : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void poseAddRun();
    void waitRules_data();
    void waitRules();
    void waitsOnlyForTimedLines_data();
    void waitsOnlyForTimedLines();
    void loopRepeatsUntilStop();
    void loopEndsOnATimeOut();
    void loopOfUnwaitedLinesStillStops();
    void stopDuringAWait();
    void closedPortEndsTheRun();
    void closedPortRunsNothing();
    void runKeepsItsLines_data();
    void runKeepsItsLines();
    void strayBytesBeforeTheOk();
    void pulsesKeepTheirLimits();
    void overTcp_data();
    void overTcp();
    void tcpTimeOutNamesTheServer_data();
    void tcpTimeOutNamesTheServer();

    void cursorMoveSendsTheLine();
    void programMoveSendsNothing();
    void deleteSendsTheLineInItsPlace();
    void tcpCursorMoveOnlySetsTheTiles();

private:
    // Stores the group text as the current group (with the port still
    // closed, so loading it sends nothing), opens the port and puts the
    // run-line board behind it.
    void prepare(const QString &text, bool loop = false);
    // The same over TCP: the group loaded before the link is up (so its tile
    // moves go nowhere), then the window connected to a local server whose
    // end of the connection answers the lines. Null when it did not connect.
    RunLineBoard *prepareTcp(QTcpServer *server, const QString &text);
    void pressRun();
    void expectRunOver();
    QStringList logLines() const { return linkkit::logLines(w); }
    QString noResponse() const { return board->portName() + ": Terminal device not response"; }

    RunLineBoard *lines = nullptr;
    testkit::MessageBoxDismisser *boxes = nullptr;
};

void TestRun::init()
{
    startWorld();
    w = motionkit::makeWindowWithTiles(*world, kTiles);
    boxes = new testkit::MessageBoxDismisser;
}

void TestRun::cleanup()
{
    delete boxes;
    boxes = nullptr;
    lines = nullptr; // owned by the board
    endWorld();
}

void TestRun::prepare(const QString &text, bool loop)
{
    chooseGroup(w, 0, text);
    w->ui->checkBox_runloop->setChecked(loop);
    QVERIFY(world->openPort());
    lines = new RunLineBoard(board);
    w->ui->sysViewer->clear();
}

RunLineBoard *TestRun::prepareTcp(QTcpServer *server, const QString &text)
{
    chooseGroup(w, 0, text);
    if (!server->listen(QHostAddress::LocalHost))
        return nullptr;
    QTcpSocket *peer = linkkit::connectToServer(w, server);
    if (!peer)
        return nullptr;
    w->ui->sysViewer->clear();
    return new RunLineBoard(peer);
}

void TestRun::pressRun()
{
    QTest::mouseClick(w->ui->btnRun, Qt::LeftButton);
}

void TestRun::expectRunOver()
{
    for (QWidget *c : {static_cast<QWidget *>(w->ui->btnRun), static_cast<QWidget *>(w->ui->btnAddAct),
                       static_cast<QWidget *>(w->ui->btnDelAct), static_cast<QWidget *>(w->ui->btnRemove),
                       static_cast<QWidget *>(w->ui->btnLoad), static_cast<QWidget *>(w->ui->btnSave),
                       static_cast<QWidget *>(w->ui->btnActionAG), static_cast<QWidget *>(w->comSender),
                       static_cast<QWidget *>(w->ui->gbOnline), static_cast<QWidget *>(w->servo[0])})
        QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
    // The tiles send their moves again.
    board->clearReceived();
    w->servo[1]->setValue(w->servo[1]->getValue() == 777 ? 778 : 777);
    QVERIFY(board->waitForData("#2P77"));
}

void TestRun::poseAddRun()
{
    QVERIFY(world->openPort());
    motionkit::setBoxes(w, 1000, 0);
    motionkit::pose(w, {1, 1000, 2, 1200, 3, 1400});
    QTest::mouseClick(w->ui->btnAddAct, Qt::LeftButton);
    motionkit::pose(w, {2, 1800});
    QTest::mouseClick(w->ui->btnAddAct, Qt::LeftButton);
    QCOMPARE(w->groupText[0], QStringLiteral("#1P1000#2P1200#3P1400T1000\n#2P1800T1000"));
    // The tiles' own moves went out as they were made; the Adds sent nothing.
    const QByteArray moves("#1P1000\r\n#2P1200\r\n#3P1400\r\n#2P1800\r\n");
    EXPECT_RECEIVED(moves);

    board->clearReceived();
    w->ui->sysViewer->clear();
    lines = new RunLineBoard(board);
    pressRun();
    EXPECT_RECEIVED(wire({"#1P1000#2P1200#3P1400T1000", "#2P1800T1000"}));
    QCOMPARE(w->comSender->textCursor().blockNumber(), 1);
    QCOMPARE(logLines(), QStringList());
    expectRunOver();
}

void TestRun::waitRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("silent"); // lines the board leaves unanswered
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("timedOut");
    QTest::newRow("no T or D, or T0 and D0: not waited for")
        << "#1P1500\n#1P1600\n#1P1700T0D0" << QList<int>{0, 1, 2} << QStringList{"#1P1500", "#1P1600", "#1P1700T0D0"}
        << false;
    QTest::newRow("empty lines send nothing")
        << "\n#1P1500T10\n\n#1P1700D10" << QList<int>{} << QStringList{"#1P1500T10", "#1P1700D10"} << false;
    QTest::newRow("a middle line times out: the run ends after it")
        << "#1P1100T10\n#1P1200T10\n#1P1300T10" << QList<int>{1} << QStringList{"#1P1100T10", "#1P1200T10"} << true;
    QTest::newRow("the last line times out: reported too")
        << "#1P1100T10\n#1P1200D10" << QList<int>{1} << QStringList{"#1P1100T10", "#1P1200D10"} << true;
    QTest::newRow("one line, unanswered") << "#1P1100T10" << QList<int>{0} << QStringList{"#1P1100T10"} << true;
}

void TestRun::waitRules()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, silent);
    QFETCH(QStringList, sent);
    QFETCH(bool, timedOut);
    testkit::ScopedWaitScale fast(0.2);
    // With Loop on, a time-out must also end the repetition.
    prepare(text, timedOut);
    lines->silent = [silent](int index, const QString &) { return silent.contains(index); };
    pressRun();
    EXPECT_RECEIVED(wire(sent));
    QCOMPARE(logLines(), timedOut ? QStringList{noResponse()} : QStringList());
    if (timedOut)
        QVERIFY(!w->ui->checkBox_runloop->isChecked());
    expectRunOver();
}

void TestRun::waitsOnlyForTimedLines_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("waited");
    QTest::newRow("T") << "#1P1100T10" << true;
    QTest::newRow("D") << "#1P1100D10" << true;
    QTest::newRow("neither") << "#1P1100" << false;
    QTest::newRow("T0 and D0") << "#1P1100T0D0" << false;
    QTest::newRow("lower-case t") << "#1P1100t10" << false;
}

void TestRun::waitsOnlyForTimedLines()
{
    QFETCH(QString, first);
    QFETCH(bool, waited);
    testkit::ScopedWaitScale fast(0.2);
    // The first line is never answered: a run that waits for it ends with
    // the time-out before the next line; one that does not sends the next
    // line while the first is still unanswered.
    prepare(first + "\n#1P1200");
    lines->silent = [](int index, const QString &) { return index == 0; };
    pressRun();
    EXPECT_RECEIVED(waited ? wire({first}) : wire({first, "#1P1200"}));
    QCOMPARE(logLines(), waited ? QStringList{noResponse()} : QStringList());
}

void TestRun::loopRepeatsUntilStop()
{
    testkit::ScopedWaitScale fast(0.2);
    prepare("#1P1100T10\n#1P1200T10", true);
    lines->silent = [](int index, const QString &) { return index == 5; };
    lines->onLine = [this](int index, const QString &) {
        if (index == 5)
            QTimer::singleShot(0, w, [this] { QTest::mouseClick(w->ui->btnPause, Qt::LeftButton); });
    };
    pressRun();
    const QByteArray pass = wire({"#1P1100T10", "#1P1200T10"});
    EXPECT_RECEIVED(pass + pass + pass + "~ST");
    QVERIFY(!w->ui->checkBox_runloop->isChecked());
    QVERIFY(w->runStop);
    QCOMPARE(logLines(), QStringList());
    expectRunOver();
}

void TestRun::loopEndsOnATimeOut()
{
    testkit::ScopedWaitScale fast(0.2);
    prepare("#1P1100T10\n#1P1200T10\n#1P1300", true);
    lines->silent = [](int index, const QString &) { return index == 1; };
    pressRun();
    EXPECT_RECEIVED(wire({"#1P1100T10", "#1P1200T10"}));
    QCOMPARE(logLines(), QStringList{noResponse()});
    QVERIFY(!w->ui->checkBox_runloop->isChecked());
    expectRunOver();
}

void TestRun::loopOfUnwaitedLinesStillStops()
{
    // Lines that are not waited for never pause the run; Loop must still let
    // Stop in between two passes.
    prepare("#1P1100\n#1P1200", true);
    lines->onLine = [this](int index, const QString &) {
        if (index == 9)
            QTimer::singleShot(0, w, [this] { QTest::mouseClick(w->ui->btnPause, Qt::LeftButton); });
    };
    pressRun();
    QVERIFY(board->waitForData("~ST"));
    const QByteArray got = board->received();
    const QByteArray pass = wire({"#1P1100", "#1P1200"});
    QVERIFY(got.endsWith(pass + "~ST"));
    const QByteArray passes = got.chopped(3);
    QVERIFY(passes.size() >= 5 * pass.size());
    QCOMPARE(passes, pass.repeated(int(passes.size() / pass.size())));
    QVERIFY(!w->ui->checkBox_runloop->isChecked());
    expectRunOver();
}

void TestRun::stopDuringAWait()
{
    testkit::ScopedWaitScale fast(0.2);
    prepare("#1P1100T10\n#1P1200T10\n#1P1300T10\n#1P1400T10\n#1P1500T10");
    lines->silent = [](int index, const QString &) { return index == 2; };
    lines->onLine = [this](int index, const QString &) {
        if (index == 2)
            QTimer::singleShot(0, w, [this] { QTest::mouseClick(w->ui->btnPause, Qt::LeftButton); });
    };
    pressRun();
    EXPECT_RECEIVED(wire({"#1P1100T10", "#1P1200T10", "#1P1300T10"}) + "~ST");
    QCOMPARE(w->comSender->textCursor().blockNumber(), 2);
    QCOMPARE(w->servo[0]->getValue(), 1300);
    QCOMPARE(logLines(), QStringList());
    // No cursor move followed the Stop: the next one is taken as the program's.
    QVERIFY(w->cursorMovedByProgram);
    expectRunOver();
}

void TestRun::closedPortEndsTheRun()
{
    testkit::ScopedWaitScale fast(0.2);
    prepare("#1P1100T10\n#1P1200T10\n#1P1300T10", true);
    lines->silent = [](int index, const QString &) { return index == 1; };
    lines->onLine = [this](int index, const QString &) {
        if (index == 1)
            QTimer::singleShot(0, w, [this] { testkit::closeBoardPort(w); });
    };
    pressRun();
    EXPECT_RECEIVED(wire({"#1P1100T10", "#1P1200T10"}) + "~BY");
    QCOMPARE(logLines(), QStringList{board->portName() + ": NOT opened yet"});
    QVERIFY(!w->ui->checkBox_runloop->isChecked());
    QVERIFY(w->ui->btnRun->isEnabled());
    QVERIFY(w->comSender->isEnabled());
}

void TestRun::closedPortRunsNothing()
{
    chooseGroup(w, 0, "#1P1100T10\n#1P1200T10");
    linkkit::selectPort(w, board);
    w->ui->sysViewer->clear();
    pressRun();
    testkit::spin(50);
    QCOMPARE(board->received(), QByteArray());
    QCOMPARE(logLines(), QStringList());
    QVERIFY(w->ui->btnRun->isEnabled());
}

void TestRun::runKeepsItsLines_data()
{
    QTest::addColumn<bool>("switchGroup");
    QTest::newRow("another group chosen during the run") << true;
    QTest::newRow("the editor's text replaced during the run") << false;
}

void TestRun::runKeepsItsLines()
{
    QFETCH(bool, switchGroup);
    prepare("#1P1100T10\n#1P1200T10\n#1P1300T10");
    w->groupText[1] = "#1P1900T10\n#1P1950T10\n#1P1990T10\n#1P1999T10";
    // The switch happens as the first line reaches the board, while the run
    // waits for its answer.
    lines->onLine = [this, switchGroup](int index, const QString &) {
        if (index != 0)
            return;
        if (switchGroup) {
            w->ui->comboAG->setCurrentIndex(1);
            emit w->ui->comboAG->activated(1);
        } else {
            // As the Instruction window hands its text back: without the
            // cursor handler.
            w->comSender->blockSignals(true);
            w->comSender->setPlainText("#9P600T10");
            w->comSender->blockSignals(false);
        }
    };
    pressRun();
    EXPECT_RECEIVED(wire({"#1P1100T10", "#1P1200T10", "#1P1300T10"}));
    // The tiles followed the lines played, not the text shown.
    QCOMPARE(w->servo[0]->getValue(), 1300);
    QCOMPARE(w->comSender->toPlainText(), switchGroup ? w->groupText[1] : QStringLiteral("#9P600T10"));
}

void TestRun::strayBytesBeforeTheOk()
{
    // A board that sends a stray byte or two before its "OK": each line is
    // still answered, and the run goes on to its end.
    prepare("#1P1100T10\n#1P1200T10");
    lines->answerFor = [](int index, const QString &) {
        return QList<QByteArray>{index == 0 ? QByteArray("\x00\x00OK", 4) : QByteArray("\x00OK", 3)};
    };
    pressRun();
    EXPECT_RECEIVED(wire({"#1P1100T10", "#1P1200T10"}));
    QCOMPARE(lines->lines(), QStringList({"#1P1100T10", "#1P1200T10"}));
    QCOMPARE(logLines(), QStringList());
    QCOMPARE(w->comSender->textCursor().blockNumber(), 1);
    expectRunOver();
}

void TestRun::pulsesKeepTheirLimits()
{
    home->writeSettings({{"S1MaxValue", "2000"}, {"S2MinValue", "800"}});
    w = motionkit::makeWindowWithTiles(*world, kTiles);
    prepare("#1P2400#2P600T10\n#40P1500#1P1800T10");
    pressRun();
    EXPECT_RECEIVED(wire({"#1P2000#2P800T10", "#40P1500#1P1800T10"}));

    // The line sent on a cursor move keeps them too.
    board->clearReceived();
    w->cursorMovedByProgram = false;
    clickLine(w, 0);
    EXPECT_RECEIVED(wire({"#1P2000#2P800T10"}));
    QCOMPARE(w->comSender->textCursor().selectedText(), QStringLiteral("#1P2400#2P600T10"));
}

void TestRun::overTcp_data()
{
    QTest::addColumn<QList<QByteArray>>("answer");
    // Between the parts, after the window has read the one before.
    QTest::addColumn<int>("quietMs");
    QTest::newRow("OK") << QList<QByteArray>{"OK"} << 0;
    QTest::newRow("OK with its line end") << QList<QByteArray>{"OK\r\n"} << 0;
    QTest::newRow("line ends, then OK") << QList<QByteArray>{"\r\nOK\r\n"} << 0;
    QTest::newRow("O and K in two reads") << QList<QByteArray>{"O", "K\r\n"} << 0;
    QTest::newRow("O, a quiet spell, K") << QList<QByteArray>{"O", "K"} << 50;
    // A reply that is not "OK" is no answer, but the server's next reply
    // may be: a quiet spell parts them.
    QTest::newRow("FF, a quiet spell, OK") << QList<QByteArray>{"\xff", "OK"} << 50;
    QTest::newRow("OKx, a quiet spell, OK") << QList<QByteArray>{"OKx", "OK"} << 50;
}

void TestRun::overTcp()
{
    QFETCH(QList<QByteArray>, answer);
    QFETCH(int, quietMs);
    // Each answered wait ends as soon as its answer counts; the bound only
    // matters when one would not.
    testkit::ScopedWaitScale fast(0.5);
    QTcpServer server;
    RunLineBoard *tcpLines = prepareTcp(&server, "#1P1100T10\n#1P1200T10\n#1P1300");
    QVERIFY(tcpLines);
    tcpLines->answer = answer;
    // An answer in parts reaches the window in reads of its own.
    tcpLines->reader = w->tcpSocket;
    tcpLines->quietBetweenMs = quietMs;
    pressRun();
    QVERIFY(tcpLines->waitForLines(3));
    QCOMPARE(tcpLines->lines(), QStringList({"#1P1100T10", "#1P1200T10", "#1P1300"}));
    QCOMPARE(logLines(), QStringList());
    QCOMPARE(board->received(), QByteArray());
}

void TestRun::tcpTimeOutNamesTheServer_data()
{
    // How the server answers the first line: not at all, or with a reply
    // that is not exactly "OK" (line ends aside). Over TCP a reply comes
    // whole, so any other byte in it means it is not this line's answer.
    QTest::addColumn<QList<QByteArray>>("answer");
    QTest::newRow("silent") << QList<QByteArray>();
    QTest::newRow("#OK") << QList<QByteArray>{"#OK"};
    QTest::newRow("00 00 OK") << QList<QByteArray>{QByteArray("\x00\x00OK\r\n", 6)};
    QTest::newRow("OK between stray bytes") << QList<QByteArray>{"x\r\nOKx"};
    QTest::newRow("O, line end, K") << QList<QByteArray>{"O\r\nK"};
    QTest::newRow("OKx") << QList<QByteArray>{"OKx"};
    QTest::newRow("OK, then ERROR") << QList<QByteArray>{"OK\r\nERROR\r\n"};
}

void TestRun::tcpTimeOutNamesTheServer()
{
    QFETCH(QList<QByteArray>, answer);
    testkit::ScopedWaitScale fast(0.2);
    QTcpServer server;
    RunLineBoard *tcpLines = prepareTcp(&server, "#1P1100T10\n#1P1200T10");
    QVERIFY(tcpLines);
    if (answer.isEmpty())
        tcpLines->silent = [](int index, const QString &) { return index == 0; };
    tcpLines->answer = answer;
    tcpLines->reader = w->tcpSocket;
    pressRun();
    QCOMPARE(tcpLines->lines(), QStringList({"#1P1100T10"}));
    QCOMPARE(logLines(), QStringList({"127.0.0.1: Terminal device not response"}));

    // Stop writes "~ST" to the serial port only, which is closed here.
    w->ui->sysViewer->clear();
    QTest::mouseClick(w->ui->btnPause, Qt::LeftButton);
    QCOMPARE(logLines(), QStringList({w->getCurrentSerialNo() + ": NOT opened yet"}));
    testkit::spin(50);
    QCOMPARE(tcpLines->lines(), QStringList({"#1P1100T10"}));
}

void TestRun::cursorMoveSendsTheLine()
{
    prepare("#1P1100T10\n#1P1200T20D5");
    lines->delayMs = 100;
    QList<bool> enabledDuringWait;
    lines->onLine = [&](int, const QString &) {
        enabledDuringWait << w->ui->gbOnline->isEnabled() << w->ui->gbCOMSender->isEnabled();
    };
    w->cursorMovedByProgram = false;
    clickLine(w, 0);
    EXPECT_RECEIVED(wire({"#1P1100T10"}));
    QCOMPARE(enabledDuringWait, QList<bool>({false, false}));
    QVERIFY(w->ui->gbOnline->isEnabled());
    QVERIFY(w->ui->gbCOMSender->isEnabled());
    QCOMPARE(w->servo[0]->getValue(), 1100);
    QCOMPARE(w->ui->txtIndex->text(), QStringLiteral("1"));
    QCOMPARE(w->ui->labelTotal->text(), QStringLiteral("of 2"));

    // Another line, then the same line again: each move sends.
    clickLine(w, 1);
    clickLine(w, 1);
    EXPECT_RECEIVED(wire({"#1P1100T10", "#1P1200T20D5", "#1P1200T20D5"}));
    QCOMPARE(w->ui->combDelay->currentText(), QStringLiteral("20"));
    QCOMPARE(w->ui->combWait->currentText(), QStringLiteral("5"));
    QCOMPARE(w->ui->txtIndex->text(), QStringLiteral("2"));
    // Setting the tiles from the line sent no tile command of its own.
    QCOMPARE(w->changed[0][0], 0);
}

void TestRun::programMoveSendsNothing()
{
    QVERIFY(world->openPort());
    motionkit::setBoxes(w, 100, 0);
    QTest::mouseClick(w->ui->btnAddAct, Qt::LeftButton); // the first Add into an empty group
    QVERIFY(w->cursorMovedByProgram);
    motionkit::pose(w, {1, 1234});
    QTest::mouseClick(w->ui->btnAddAct, Qt::LeftButton);
    QVERIFY(board->waitForData("#1P1234\r\n"));
    board->clearReceived();
    // The flag from the first Add is gone with the second Add's own move.
    QVERIFY(!w->cursorMovedByProgram);
    w->cursorMovedByProgram = true;
    clickLine(w, 0);
    // No line: only the tile whose value the line changed sends its move.
    EXPECT_RECEIVED(wire({"#1P1500"}));
    QCOMPARE(w->servo[0]->getValue(), 1500);
    QVERIFY(!w->cursorMovedByProgram);
}

void TestRun::deleteSendsTheLineInItsPlace()
{
    prepare("#1P1100T10\n#1P1200T10\n#1P1300T10");
    w->cursorMovedByProgram = false;
    motionkit::placeCursorQuietly(w, 11);
    QTest::mouseClick(w->ui->btnDelAct, Qt::LeftButton);
    QCOMPARE(w->groupText[0], QStringLiteral("#1P1100T10\n#1P1300T10"));
    EXPECT_RECEIVED(wire({"#1P1300T10"}));
    QCOMPARE(w->servo[0]->getValue(), 1300);
}

void TestRun::tcpCursorMoveOnlySetsTheTiles()
{
    QTcpServer server;
    RunLineBoard *tcpLines = prepareTcp(&server, "#1P1100T10\n#1P1200T10");
    QVERIFY(tcpLines);
    w->cursorMovedByProgram = false;
    clickLine(w, 0);
    QCOMPARE(w->servo[0]->getValue(), 1100);
    testkit::spin(100);
    QCOMPARE(tcpLines->lines(), QStringList());
}

QTEST_MAIN(TestRun)
#include "tst_run.moc"
