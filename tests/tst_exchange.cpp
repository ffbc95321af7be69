// The board exchange framings against a fake board on a pseudo-terminal:
// exact bytes written, success, time-out and closed-port paths.
#include <ctime>
#include <functional>
#include <memory>

#include <QComboBox>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>

#include "exchange.h"
#include "instruction_line.h"
#include "boardport.h"
#include "fakeboard.h"
#include "linkkit.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

using kalovan::EndMarkResult;
using kalovan::LineResult;
using testkit::bytes;

Q_DECLARE_METATYPE(kalovan::ReplyRule)

namespace {

// An exchange that a stop test can end while it waits.
enum class Stoppable {
    SettingsRead,
    SettingsWrite,
    EndMarkRead,
    Transfer,
    GroupLine,
};

// How the bytes on the line before a request came.
enum class Before {
    Unread,         // still unread when the exchange begins: its drop sees them
    DroppedJustNow, // while nothing waited, dropped as they came, within the quiet spell
    DroppedLongAgo, // the same, well over the quiet spell before the request
};

} // namespace

Q_DECLARE_METATYPE(Stoppable)

class TestExchange : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modeCharacter_data();
    void modeCharacter();
    void pieces_data();
    void pieces();
    void waitCountsPassesAndOrder();
    void waitKeepsItsClockWhenAHandlerStalls();
    void aBoardThatSendsAtEveryReadCannotStretchTheWait();
    void waitTakesAReplyAsItArrives_data();
    void waitTakesAReplyAsItArrives();
    void waitKeepsItsLengthWhileOtherBytesArrive();
    void anAnswerInTimeSettlesPastTheDeadline_data();
    void anAnswerInTimeSettlesPastTheDeadline();
    void anAnswerInTimeIsTakenAfterAStall_data();
    void anAnswerInTimeIsTakenAfterAStall();
    void anAnswerReadPastTheDeadlineGetsItsQuietSpell();
    void bytesReadLateJoinTheAcknowledgementsBurst_data();
    void bytesReadLateJoinTheAcknowledgementsBurst();
    void bytesThatCameDuringAStallAreSeenBeforeTheQuiet_data();
    void bytesThatCameDuringAStallAreSeenBeforeTheQuiet();

    void settingsWriteBytes_data();
    void settingsWriteBytes();
    void settingsWriteOkInTwoReads();
    void settingsWriteDropsWhatCameBefore();
    void settingsWriteTimesOut();
    void settingsWriteAnswers_data();
    void settingsWriteAnswers();
    void settingsWriteFailsAtOnceOnNoise();
    void settingsWriteOnAClosedPort();

    void settingsReadTakesTheRecord_data();
    void settingsReadTakesTheRecord();
    void settingsReadTimesOut_data();
    void settingsReadTimesOut();
    void settingsReadOfAShortRecordFails();
    void settingsExchangesEndOnTheirStopTest();
    void aStoppedExchangeLeavesNothingToPileUp_data();
    void aStoppedExchangeLeavesNothingToPileUp();
    void triggerRecordEndsOnItsLineEnd();

    void asyncRequest_data();
    void asyncRequest();
    void asyncRequestOnAClosedPort();
    void asyncRequestEndsOnItsStopTest();

    void chunkedTransfer_data();
    void chunkedTransfer();
    void chunkedTransferTimesOut();
    void chunkedTransferLinkDrops_data();
    void chunkedTransferLinkDrops();
    void chunkedTransferOnAClosedPort();
    void acknowledgementsAmongStrayBytes_data();
    void acknowledgementsAmongStrayBytes();
    void acknowledgementFirstOnAQuietLine_data();
    void acknowledgementFirstOnAQuietLine();
    void strayBytesAfterAnAcknowledgementMakeTheNextOneSettle();

    void endMarkRead_data();
    void endMarkRead();
    void endMarkReadEndsWhenThePortCloses();
    void endMarkReadEndsOnItsStopFlag();
    void endMarkReadTooLong();
    void endMarkReadGivesUpOnSilence();
    void endMarkReadOnAClosedPort();
    void endMarkReadCountsEachByte();

    void runLine();
    void runLineTimesOut();
    void runLineStops();
    void runReplyPasses_data();
    void runReplyPasses();
    void groupLine_data();
    void groupLine();
    void groupLineEndsWhenThePortCloses();
    void groupLineWaitsWithoutATimeBound();
    void groupLineEndsOnItsStopFlag();
    void cursorLine();
    void lineOkAfterStrayBytes_data();
    void lineOkAfterStrayBytes();

    void closeRules_data();
    void closeRules();
    void sayOnline();

private:
    // Runs a wait that notes every pass as it begins.
    kalovan::WaitResult waitCountingPasses(kalovan::ReplyWait wait, QList<int> *passes, QByteArray *got = nullptr);
    // Closes the port as a disconnect does.
    void closePort();
    // Soon, from a timer, as a slow slot would: runs `first`, then holds the
    // event loop up for holdMs (a first paint, a busy machine). What `first`
    // has the board send lands in the pseudo-terminal meanwhile, unread.
    void holdUpSoon(std::function<void()> first, int holdMs);
    // Erases (slotFlashErase), or sends the chunk \x01 \x02 "d" as action
    // data; whether the board's acknowledgement was taken.
    bool chunkOrEraseAcknowledged(bool erase);

    testkit::MessageBoxDismisser *boxes = nullptr;
    int holdUps = 0;
};

void TestExchange::init()
{
    startWorld(0);
    QVERIFY(board->isOpen());
    board->clearRules();
    boxes = new testkit::MessageBoxDismisser;
    QVERIFY(world->openPort());
    // Answers in pieces go as the program reads them, one read each.
    board->reader = w->serialPort;
    w->firmwareVersion = 26;
    w->ui->sysViewer->clear();
    holdUps = 0;
}

void TestExchange::cleanup()
{
    endWorld();
    delete boxes;
    boxes = nullptr;
}

kalovan::WaitResult TestExchange::waitCountingPasses(kalovan::ReplyWait wait, QList<int> *passes, QByteArray *got)
{
    passes->clear();
    wait.onPass = [passes](int pass) { passes->append(pass); };
    return kalovan::waitForReply(*w, wait, got);
}

void TestExchange::closePort()
{
    testkit::closeBoardPort(w);
}

void TestExchange::holdUpSoon(std::function<void()> first, int holdMs)
{
    // A timer, not a zero-time single shot: that is a queued call, which an
    // event loop may run before its look at the ports; a timer runs after it.
    QTimer::singleShot(1, this, [this, first, holdMs] {
        ++holdUps;
        first();
        QThread::msleep(static_cast<unsigned long>(holdMs));
    });
}

bool TestExchange::chunkOrEraseAcknowledged(bool erase)
{
    if (erase) {
        w->usbLine = true;
        w->slotFlashErase();
        return linkkit::logLines(w).contains(board->portName() + ": Erase success");
    }
    kalovan::ChunkOptions options;
    options.form = kalovan::ChunkForm::ActionData;
    options.logDownloading = false;
    return kalovan::chunkedTransfer(*w, QStringLiteral("\x01\x02"), options);
}

void TestExchange::modeCharacter_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QString>("mode");
    QTest::newRow("25") << 25 << "R";
    QTest::newRow("26") << 26 << "e";
    QTest::newRow("0") << 0 << "R";
    QTest::newRow("negative") << -4 << "R";
    QTest::newRow("100") << 100 << "e";
}

void TestExchange::modeCharacter()
{
    QFETCH(int, firmware);
    QFETCH(QString, mode);
    QCOMPARE(kalovan::modeCharacter(firmware), mode);
}

void TestExchange::pieces_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("sizes");
    QTest::newRow("300 characters") << 300 << QList<int>{256, 45};
    QTest::newRow("short") << 10 << QList<int>{11};
    QTest::newRow("255") << 255 << QList<int>{256};
    QTest::newRow("exactly 256: end mark alone") << 256 << QList<int>{256, 1};
    QTest::newRow("exactly 512") << 512 << QList<int>{256, 256, 1};
    QTest::newRow("empty: end mark alone") << 0 << QList<int>{1};
}

void TestExchange::pieces()
{
    QFETCH(int, length);
    QFETCH(QList<int>, sizes);
    QString payload;
    for (int i = 0; i < length; ++i)
        payload.append(QChar('A' + i % 26));
    const QStringList got = kalovan::chunkPieces(payload);
    QList<int> gotSizes;
    for (const QString &p : got)
        gotSizes.append(int(p.size()));
    QCOMPARE(gotSizes, sizes);
    QCOMPARE(got.join(QString()), payload + "d");
    for (int i = 0; i + 1 < got.size(); ++i)
        QVERIFY(!got.at(i).endsWith('d') || got.at(i).size() == 256);
}



void TestExchange::waitCountsPassesAndOrder()
{
    // Every pass begins once, in order, also when the scale shortens its
    // pause to a fraction of a millisecond: the wait still lasts its time
    // (a settings write's 901 pauses of 10 ms scale to 90 ms), never a
    // number of rounds that a fast machine runs through before the board
    // has had its turn.
    kalovan::ReplyWait wait;
    wait.rule = kalovan::settledOkAnswer(2, 0, kalovan::kReplyQuietMs);
    QList<int> passes;
    QElapsedTimer clock;
    {
        testkit::ScopedWaitScale fastest(0.01);
        wait.passes = 901;
        wait.waitMs = 10;
        QList<int> every;
        for (int k = 1; k <= 901; ++k)
            every.append(k);
        clock.start();
        QCOMPARE(waitCountingPasses(wait, &passes), kalovan::WaitResult::TimedOut);
        QVERIFY2(clock.elapsed() >= 90, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(passes, every);
    }
    // With longer pauses pass k begins (k - 1) pauses after the start, and
    // the wait lasts passes x pause.
    wait.passes = 7;
    wait.waitMs = 100;
    const QList<int> all{1, 2, 3, 4, 5, 6, 7};
    testkit::ScopedWaitScale fast(0.1);
    QList<qint64> began;
    clock.start();
    kalovan::ReplyWait timed = wait;
    timed.onPass = [&](int pass) {
        passes.append(pass);
        began.append(clock.elapsed());
    };
    passes.clear();
    QCOMPARE(kalovan::waitForReply(*w, timed), kalovan::WaitResult::TimedOut);
    QVERIFY2(clock.elapsed() >= 70, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(passes, all);
    for (int k = 1; k <= 7; ++k)
        QVERIFY2(began.at(k - 1) >= (k - 1) * 10,
                 qPrintable(QStringLiteral("pass %1 began at %2 ms").arg(k).arg(began.at(k - 1))));

    // A reply already there is taken in the first pass, record and all, once
    // the line has stayed quiet after it (far less than a pass).
    testkit::ScopedWaitScale real(1.0);
    const kalovan::HeldInput held(*w);
    board->send("abOK");
    QTRY_COMPARE(int(w->serialPort->bytesAvailable()), 4);
    QByteArray got;
    QCOMPARE(waitCountingPasses(wait, &passes, &got), kalovan::WaitResult::Ok);
    QCOMPARE(passes, QList<int>{1});
    QCOMPARE(got, QByteArray("ab"));
}

void TestExchange::waitKeepsItsClockWhenAHandlerStalls()
{
    // A slot that holds the event loop up for three seconds inside a wait
    // of 10 x 300 ms: the passes keep their times on the clock, so the wait
    // still ends three seconds after its start, not three seconds later.
    // Every pass begins all the same, in order; those the stall swallowed
    // as soon as it is over.
    kalovan::ReplyWait wait;
    wait.passes = 10;
    wait.waitMs = 300;
    wait.rule = kalovan::lineOkAnswer(kalovan::kReplyStrayBytes, kalovan::kReplyQuietMs);
    QTimer::singleShot(100, this, [] { QThread::msleep(3000); });
    QList<int> passes;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(waitCountingPasses(wait, &passes), kalovan::WaitResult::TimedOut);
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= 3000 && took < 4500, qPrintable(QString::number(took)));
    QCOMPARE(passes, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

void TestExchange::aBoardThatSendsAtEveryReadCannotStretchTheWait()
{
    // Line ends may stand around an "OK", so they never end the wait; here
    // every read of the program makes the board send more of them, so there
    // is always something new to read. The wait still ends at its deadline.
    kalovan::ReplyWait wait;
    wait.passes = 10;
    wait.waitMs = 20;
    wait.rule = kalovan::settledOkAnswer(0, kalovan::kReplyStrayBytes, kalovan::kReplyQuietMs);
    int reads = 0;
    wait.onRead = [&](const kalovan::ReplyScan &) {
        ++reads;
        board->send("\r\n\r\n");
    };
    board->send("\r\n");
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(kalovan::waitForReply(*w, wait), kalovan::WaitResult::TimedOut);
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= 200 && took < 2000, qPrintable(QString::number(took)));
    QVERIFY(reads > 1);
}

void TestExchange::waitTakesAReplyAsItArrives_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::newRow("in two pieces") << QList<QByteArray>{"O", "K"};
    QTest::newRow("in one piece, more than one read") << QList<QByteArray>{"OK"};
}

void TestExchange::waitTakesAReplyAsItArrives()
{
    QFETCH(QList<QByteArray>, pieces);
    // Long passes: taken at the end of one, the reply would take ten seconds.
    kalovan::ReplyWait wait;
    wait.passes = 3;
    wait.waitMs = 10000;
    wait.rule = kalovan::lineOkAnswer(kalovan::kReplyStrayBytes, kalovan::kReplyQuietMs);
    board->sendInTurns(pieces, 50);
    QElapsedTimer clock;
    clock.start();
    QByteArray got;
    QList<int> passes;
    QCOMPARE(waitCountingPasses(wait, &passes, &got), kalovan::WaitResult::Ok);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(passes, QList<int>{1});
    QCOMPARE(got, QByteArray());
}

void TestExchange::waitKeepsItsLengthWhileOtherBytesArrive()
{
    // Line ends may stand around an "OK": they neither end the wait nor
    // stretch it. Each pass gets one, sent as the pass begins, so one
    // arrives within every pass however slowly the machine runs.
    kalovan::ReplyWait wait;
    wait.passes = 4;
    wait.waitMs = 100;
    wait.rule = kalovan::lineOkAnswer(kalovan::kReplyStrayBytes, kalovan::kReplyQuietMs);
    QElapsedTimer clock;
    clock.start();
    int began = 0;
    wait.onPass = [&](int pass) {
        began = pass;
        board->send("\r\n");
    };
    QCOMPARE(kalovan::waitForReply(*w, wait), kalovan::WaitResult::TimedOut);
    QVERIFY2(clock.elapsed() >= 400 && clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(began, 4);
}

void TestExchange::anAnswerInTimeSettlesPastTheDeadline_data()
{
    QTest::addColumn<kalovan::ReplyRule>("rule");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("a line's OK after a stray byte")
        << kalovan::lineOkAnswer(kalovan::kReplyStrayBytes, kalovan::kReplyQuietMs) << bytes({0x00, 'O', 'K'});
    QTest::newRow("a settings OK") << kalovan::settledOkAnswer(0, kalovan::kReplyStrayBytes, kalovan::kReplyQuietMs)
                                   << QByteArray("OK");
    QTest::newRow("an acknowledgement")
        << kalovan::acknowledgement("f", kalovan::kReplyStrayBytes, kalovan::kReplyQuietMs) << QByteArray("f");
}

void TestExchange::anAnswerInTimeSettlesPastTheDeadline()
{
    // The answer is there before the wait begins, and the wait's one pass
    // ends before the quiet spell that settles the answer: the answer came
    // in time, so it is given that spell and counts.
    QFETCH(kalovan::ReplyRule, rule);
    QFETCH(QByteArray, answer);
    testkit::ScopedWaitScale real(1.0);
    const kalovan::HeldInput held(*w);
    board->send(answer);
    QTRY_COMPARE(int(w->serialPort->bytesAvailable()), int(answer.size()));
    kalovan::ReplyWait wait;
    wait.passes = 1;
    wait.waitMs = kalovan::kReplyQuietMs / 2;
    wait.rule = rule;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(kalovan::waitForReply(*w, wait), kalovan::WaitResult::Ok);
    QVERIFY2(clock.elapsed() >= kalovan::kReplyQuietMs, qPrintable(QString::number(clock.elapsed())));
}

void TestExchange::anAnswerInTimeIsTakenAfterAStall_data()
{
    // Exchanges whose answer counts as soon as it is complete.
    QTest::addColumn<bool>("runLine"); // else the attitude sensor's trigger record, "~MB"
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("trigger record") << false << QByteArray("~MB") << bytes({1, 2, 3, 4, 5, 6, '\r', '\n'});
    QTest::newRow("run line") << true << QByteArray("#1P1500T100\r\n") << QByteArray("OK");
}

void TestExchange::anAnswerInTimeIsTakenAfterAStall()
{
    // Once the request has reached the board, a slot holds the event loop up
    // past the wait's whole bound, and the board's answer goes at its next
    // turn. After the hold-up the program needs that turn for the board to
    // send, and another for its port to read: the wait, past its deadline,
    // still looks at what is ready that often, and takes the answer.
    QFETCH(bool, runLine);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    // Both waits last a second: "~MB" 5001 pauses of 1 ms, the run line
    // 1000 of 5 ms.
    testkit::ScopedWaitScale fast(0.2);
    const int boundMs = 1000;
    const int holdMs = boundMs + 300;
    // The answer from a timer too: it fires in the first turn after the
    // hold-up, once that turn has looked at the port.
    board->whenReceived(request, [this, answer, holdMs] {
        holdUpSoon([this, answer] { board->sendLater(answer, 1); }, holdMs);
    });
    QElapsedTimer clock;
    clock.start();
    if (runLine) {
        QCOMPARE(kalovan::runLine(*w, "#1P1500T100", 999), LineResult::Ok);
    } else {
        QByteArray got;
        QVERIFY(kalovan::settingsRead(*w, "~MB", &got));
        QCOMPARE(got, answer.left(7));
    }
    // The hold-up came inside the wait, and the answer after it.
    QCOMPARE(holdUps, 1);
    QVERIFY2(clock.elapsed() >= holdMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(board->received(), request);
    QCOMPARE(linkkit::logLines(w), QStringList());
    testkit::spin(20);
    QVERIFY(boxes->seen().isEmpty());
}

void TestExchange::anAnswerReadPastTheDeadlineGetsItsQuietSpell()
{
    // As above, but the answer is a write's "OK", which counts once the line
    // has been quiet after it, and the board takes a few milliseconds more
    // at its turn after the hold-up: the "OK" is read past the deadline, in
    // one of the looks at what is ready, and settles over its quiet spell
    // from then on.
    testkit::ScopedWaitScale fast(0.1); // 901 pauses of 10 ms: 901 ms
    const int boundMs = 901;
    const int holdMs = boundMs + 300;
    board->whenReceived("~PRe\x01" "d", [this, holdMs] {
        holdUpSoon(
            [this] {
                QTimer::singleShot(1, this, [this] {
                    board->send("OK");
                    QThread::msleep(5);
                });
            },
            holdMs);
    });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(kalovan::settingsWrite(*w, "~PR", {bytes({1})}));
    QCOMPARE(holdUps, 1);
    QVERIFY2(clock.elapsed() >= holdMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(board->received(), QByteArray("~PRe\x01" "d"));
    testkit::spin(20);
    QVERIFY(boxes->seen().isEmpty());
}

void TestExchange::bytesReadLateJoinTheAcknowledgementsBurst_data()
{
    // After a stray byte and its "f" (which must then settle), what the
    // board sends as a hold-up of the program begins, and whether the "f"
    // counts.
    QTest::addColumn<QByteArray>("meanwhile");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a line end") << QByteArray("\r\n") << true;
    QTest::newRow("a stray byte") << QByteArray("x") << true;
    QTest::newRow("more stray bytes than allowed") << QByteArray(kalovan::kReplyStrayBytes, 'z') << false;
}

void TestExchange::bytesReadLateJoinTheAcknowledgementsBurst()
{
    // Once the program has read "xf", a slot holds the event loop up for
    // longer than the quiet that would settle the "f", and the board sends
    // more as the hold-up begins. Read only after it, those bytes say
    // nothing of when they came: the line was never seen quiet, so they
    // belong to the "f"'s burst, and the "f" counts unless they are too
    // many.
    QFETCH(QByteArray, meanwhile);
    QFETCH(bool, taken);
    testkit::ScopedWaitScale fast(0.02); // 61 attempts of 20 ms
    board->reader = nullptr;
    board->whenReceived("\x01\x02" "d", [this] { board->send("xf"); });
    auto firstRead = std::make_shared<QMetaObject::Connection>();
    *firstRead = connect(w->serialPort, &QSerialPort::readyRead, this, [this, firstRead, meanwhile] {
        disconnect(*firstRead);
        QMetaObject::invokeMethod(
            this, [this, meanwhile] { holdUpSoon([this, meanwhile] { board->send(meanwhile); }, 100); },
            Qt::QueuedConnection);
    });
    QCOMPARE(chunkOrEraseAcknowledged(false), taken);
    QCOMPARE(holdUps, 1);
    QCOMPARE(board->received(), QByteArray("\x01\x02" "d"));
}

void TestExchange::bytesThatCameDuringAStallAreSeenBeforeTheQuiet_data()
{
    // What the board sends as soon as the request reaches it, what it sends
    // as a hold-up of the program begins, and how the exchange ends.
    QTest::addColumn<bool>("endMark"); // an end-mark read ("~GR"), else a settings write
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("meanwhile");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("boxTexts");
    const QByteArray allowed(kalovan::kReplyStrayBytes, 'z');
    QTest::newRow("write: OK, then one stray byte more than allowed")
        << false << QByteArray("OK") << allowed + "z" << false << QStringList{"Setting failed."};
    QTest::newRow("write: OK, then as many stray bytes as allowed")
        << false << QByteArray("OK") << allowed << true << QStringList();
    QTest::newRow("end-mark read: the rest of the answer")
        << true << bytes({1, 120, 5}) << bytes({200, 'd'}) << true << QStringList();
}

void TestExchange::bytesThatCameDuringAStallAreSeenBeforeTheQuiet()
{
    // Once the program has taken the board's first bytes, a slot holds the
    // event loop up for longer than the quiet that would settle a write's
    // "OK", or the silence that would end an end-mark read, and the board
    // sends more as the hold-up begins. The line was never quiet: the wait
    // looks at what is ready before it judges the quiet, and those bytes
    // decide (too many strays fail the write; the rest of an answer
    // completes it).
    QFETCH(bool, endMark);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, meanwhile);
    QFETCH(bool, ok);
    QFETCH(QStringList, boxTexts);
    // The write's quiet and the read's silence (10000 pauses of 1 ms) are
    // both 200 ms, so the hold-up begins well before either ends on a busy
    // machine; the gamepad record's write keeps 2 s (10001 pauses of 10 ms).
    testkit::ScopedWaitScale fast(0.02);
    const int quietMs = 200;
    const QByteArray request = endMark ? QByteArray("~GR") : QByteArray("~WWe\x01" "d");
    board->addReply(request, answer);
    auto firstRead = std::make_shared<QMetaObject::Connection>();
    *firstRead = connect(w->serialPort, &QSerialPort::readyRead, this, [this, firstRead, meanwhile, quietMs] {
        disconnect(*firstRead);
        // Queued: it runs once the wait has taken what the port has read.
        QMetaObject::invokeMethod(
            this,
            [this, meanwhile, quietMs] { holdUpSoon([this, meanwhile] { board->send(meanwhile); }, 2 * quietMs); },
            Qt::QueuedConnection);
    });
    QByteArray got;
    const bool done = endMark ? kalovan::endMarkRead(*w, {"~GR"}, &got) == EndMarkResult::Ok
                              : kalovan::settingsWrite(*w, "~WW", {bytes({1})}, {}, quietMs);
    QCOMPARE(done, ok);
    if (endMark)
        QCOMPARE(got, answer + meanwhile);
    QCOMPARE(holdUps, 1);
    QCOMPARE(board->received(), request);
    testkit::spin(20);
    QCOMPARE(boxes->texts(), boxTexts);
}

void TestExchange::settingsWriteBytes_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QList<QByteArray>>("fields");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("firmware 25: R") << "~HB" << 25 << QList<QByteArray>{bytes({1}), bytes({2, 3})}
                                    << QByteArray("~HBR\x01\x02\x03" "d");
    QTest::newRow("firmware 26: e") << "~HB" << 26 << QList<QByteArray>{bytes({1})} << QByteArray("~HBe\x01" "d");
    QTest::newRow("inputs: no mode character") << "~IT" << 40 << QList<QByteArray>{QByteArray("#A\x01")}
                                               << QByteArray("~IT#A\x01" "d");
    QTest::newRow("trigger record: no mode character")
        << "~MD" << 40 << QList<QByteArray>{QByteArray("#A\x05"), QByteArray("#B\x06")}
        << QByteArray("~MD#A\x05#B\x06" "d");
    QTest::newRow("no fields") << "~MW" << 10 << QList<QByteArray>{} << QByteArray("~MWRd");
    QTest::newRow("long field") << "~WW" << 30 << QList<QByteArray>{QByteArray(65, '\x07')}
                                << QByteArray("~WWe") + QByteArray(65, '\x07') + "d";
}

void TestExchange::settingsWriteBytes()
{
    QFETCH(QString, command);
    QFETCH(int, firmware);
    QFETCH(QList<QByteArray>, fields);
    QFETCH(QByteArray, written);
    testkit::ScopedWaitScale fast(0.1);
    w->firmwareVersion = firmware;
    board->addReply(written, "OK");
    QVERIFY(kalovan::settingsWrite(*w, command, fields));
    QCOMPARE(board->received(), written);
    testkit::spin(20);
    QVERIFY(boxes->seen().isEmpty());
}

void TestExchange::settingsWriteOkInTwoReads()
{
    testkit::ScopedWaitScale fast(0.5);
    board->addSplitReply("~BNe\x04" "d", {"O", "K"}, 40);
    QVERIFY(kalovan::settingsWrite(*w, "~BN", {bytes({4})}));
    testkit::spin(20);
    QVERIFY(boxes->seen().isEmpty());
}

void TestExchange::settingsWriteDropsWhatCameBefore()
{
    // Bytes that came before the request cannot be its answer: they go
    // before the command is written.
    testkit::ScopedWaitScale fast(0.1);
    {
        const kalovan::HeldInput held(*w);
        board->send("stale");
        QTRY_COMPARE(int(w->serialPort->bytesAvailable()), 5);
        board->addReply("~BNe\x04" "d", "OK");
        QVERIFY(kalovan::settingsWrite(*w, "~BN", {bytes({4})}));
    }
    testkit::spin(20);
    QVERIFY(boxes->seen().isEmpty());
}

void TestExchange::settingsWriteTimesOut()
{
    testkit::ScopedWaitScale fast(0.01);
    board->addReply("~AT", "NO");
    QVERIFY(!kalovan::settingsWrite(*w, "~AT", {bytes({1})}));
    QVERIFY(boxes->waitForBoxes(1));
    QCOMPARE(boxes->seen().first().title, QStringLiteral("warning"));
    QCOMPARE(boxes->seen().first().text, QStringLiteral("Setting failed."));
    QCOMPARE(boxes->seen().first().icon, QMessageBox::Warning);
    QCOMPARE(boxes->seen().first().buttons, QStringList({"Cancel"}));
}


void TestExchange::settingsWriteAnswers_data()
{
    // The answer's bytes, in the pieces they come in (each a read of its
    // own, sent as the program takes the one before), and whether they are
    // an answer. The same bytes at once give the same verdict.
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<bool>("answer");
    const auto row = [](const char *name, const QList<QByteArray> &pieces, bool answer) {
        QTest::addRow("%s, in pieces", name) << pieces << answer;
        QByteArray whole;
        for (const QByteArray &piece : pieces)
            whole += piece;
        QTest::addRow("%s, at once", name) << QList<QByteArray>{whole} << answer;
    };
    row("OK", {"O", "K"}, true);
    row("OK and its line end", {"OK", "\r\n"}, true);
    row("a stray byte before it", {"x", "OK"}, true);
    row("stray bytes and line ends around it", {"\x05\r\n", "O", "K\r\n"}, true);
    row("OK among a few stray bytes", {"zzO", "Kzz"}, true);
    row("a byte after its line end", {"O", QByteArray("K\r\n\0", 4)}, true);
    row("lower case", {"o", "k"}, false);
    row("OK then stray bytes", {"O", "K\x01\x02"}, true);
    row("O and K parted by a stray byte", {"O", "zK"}, false);
}

void TestExchange::settingsWriteAnswers()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, answer);
    // 900 ms for the pieces to come and the line to fall quiet after them,
    // on a loaded machine too; an answer ends the wait as soon as it settles.
    testkit::ScopedWaitScale fast(0.1);
    board->addSplitReply("~PRe\x01" "d", pieces, 0);
    QCOMPARE(kalovan::settingsWrite(*w, "~PR", {bytes({1})}), answer);
    QCOMPARE(board->received(), QByteArray("~PRe\x01" "d"));
    testkit::spin(20);
    QCOMPARE(boxes->texts(), answer ? QStringList() : QStringList{"Setting failed."});
}

void TestExchange::settingsWriteFailsAtOnceOnNoise()
{
    // More stray bytes than an answer may bring: nine seconds of waiting
    // could not turn them into one, so the write fails as they come.
    board->addReply("~PRe\x01" "d", QByteArray(kalovan::kReplyStrayBytes + 1, 'z') + "OK");
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!kalovan::settingsWrite(*w, "~PR", {bytes({1})}));
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(boxes->texts(), QStringList{"Setting failed."});
}

void TestExchange::settingsWriteOnAClosedPort()
{
    closePort();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!kalovan::settingsWrite(*w, "~PW", {bytes({1})}));
    // Not the ten seconds of an unanswered write.
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(boxes->texts(), QStringList({"Setting failed."}));
    QCOMPARE(linkkit::logLines(w), QStringList({board->portName() + ": NOT opened yet"}));
}

void TestExchange::settingsReadTakesTheRecord_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("stale");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("recordLength");
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("hardware record after stale bytes")
        << "~RS" << QByteArray("zz") << QByteArray("\x01\x02\x03OK") << 3 << QByteArray("\x01\x02\x03");
    QTest::newRow("record holding O K")
        << "~RS" << QByteArray() << QByteArray("\x01OK\x02OK") << 4 << QByteArray("\x01OK\x02");
    QTest::newRow("record ending in O") << "~WR" << QByteArray() << QByteArray("\x05OOK") << 2
                                        << QByteArray("\x05O");
    QTest::newRow("answer with its line end") << "~WR" << QByteArray() << QByteArray("\x05\x06OK\r\n") << 2
                                              << QByteArray("\x05\x06");
    QTest::newRow("sensor state") << "~MS" << QByteArray() << QByteArray("\x01OK") << 0 << QByteArray("\x01");
    QTest::newRow("sensor state left out") << "~MS" << QByteArray() << QByteArray("OK") << 0 << QByteArray();
    QTest::newRow("gamepad record longer than the bytes used")
        << "~WR" << QByteArray() << QByteArray("\x05\x06\x07OK\x08OK\r\n") << 2 << QByteArray("\x05\x06");
    QTest::newRow("sensor state after a line end") << "~MS" << QByteArray() << QByteArray("\r\n\x01OK") << 0
                                                   << QByteArray("\x01");
    // A terminating zero after the answer, a glitch before it: stray bytes.
    QTest::newRow("hardware record, a zero after its OK")
        << "~RS" << QByteArray() << QByteArray("\x01\x02\x03OK\0", 6) << 3 << QByteArray("\x01\x02\x03");
    QTest::newRow("sensor state, a zero after its OK") << "~MS" << QByteArray() << QByteArray("\x01OK\0", 4) << 0
                                                       << QByteArray("\x01");
    QTest::newRow("sensor state, a stray byte before its OK") << "~MS" << QByteArray() << QByteArray("\x01\xffOK")
                                                              << 0 << QByteArray("\x01");
    QTest::newRow("potentiometers follow without discarding")
        << "~PS" << QByteArray("\x09") << QByteArray("\x01\x02OK") << 3 << QByteArray("\x09\x01\x02");
}

void TestExchange::settingsReadTakesTheRecord()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, stale);
    QFETCH(QByteArray, reply);
    QFETCH(int, recordLength);
    QFETCH(QByteArray, record);
    testkit::ScopedWaitScale fast(0.2);
    // The stale bytes stay in the port until the read.
    const kalovan::HeldInput held(*w);
    if (!stale.isEmpty()) {
        board->send(stale);
        QTRY_COMPARE(int(w->serialPort->bytesAvailable()), int(stale.size()));
    }
    board->addReply(command.toLatin1(), reply);
    QByteArray got;
    QVERIFY(kalovan::settingsRead(*w, command, &got, recordLength));
    QCOMPARE(got, record);
    QCOMPARE(board->received(), command.toLatin1());
    testkit::spin(20);
    QVERIFY(boxes->seen().isEmpty());
}

void TestExchange::settingsReadTimesOut_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("boxTexts");
    QTest::newRow("~RS") << "~RS" << QStringList{"Failed to read configuration."};
    QTest::newRow("~WR") << "~WR" << QStringList{"Failed to read configuration."};
    QTest::newRow("~MB reports nothing") << "~MB" << QStringList();
}

void TestExchange::settingsReadTimesOut()
{
    QFETCH(QString, command);
    QFETCH(QStringList, boxTexts);
    testkit::ScopedWaitScale fast(0.01);
    board->addReply(command.toLatin1(), "\x01\x02O");
    QByteArray got("untouched");
    QVERIFY(!kalovan::settingsRead(*w, command, &got));
    QCOMPARE(got, QByteArray("untouched"));
    testkit::spin(60);
    QCOMPARE(boxes->texts(), boxTexts);
}

void TestExchange::settingsReadOfAShortRecordFails()
{
    // 100 record bytes and "OK" where 101 are due: the "OK" is record bytes
    // (a record may end in them), and no answer follows it.
    testkit::ScopedWaitScale fast(0.01);
    board->addReply("~RS", QByteArray(100, '\x03') + "OK");
    QByteArray got("untouched");
    QVERIFY(!kalovan::settingsRead(*w, "~RS", &got, 101));
    QCOMPARE(got, QByteArray("untouched"));
    QCOMPARE(boxes->texts(), QStringList{"Failed to read configuration."});
}

void TestExchange::settingsExchangesEndOnTheirStopTest()
{
    // Unanswered, both waits would run for seconds; the stop test ends them
    // once the request has reached the board, and a stopped exchange
    // reports nothing.
    bool stop = false;
    const kalovan::StopTest stopTest = [&stop] { return stop; };
    board->whenReceived("~WR", [&stop] { stop = true; });
    QElapsedTimer clock;
    clock.start();
    QByteArray got("untouched");
    QVERIFY(!kalovan::settingsRead(*w, "~WR", &got, 65, stopTest));
    QCOMPARE(got, QByteArray("untouched"));
    stop = false;
    board->whenReceived("~WWe", [&stop] { stop = true; });
    QVERIFY(!kalovan::settingsWrite(*w, "~WW", {bytes({1})}, stopTest));
    // Not the 5 and 100 seconds of their waits.
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(board->waitForData(QByteArray("~WR~WWe") + bytes({1}) + "d"));
    testkit::spin(60);
    QVERIFY(boxes->seen().isEmpty());
}

void TestExchange::aStoppedExchangeLeavesNothingToPileUp_data()
{
    QTest::addColumn<Stoppable>("exchange");
    QTest::addColumn<QByteArray>("request"); // stopped once this reaches the board
    QTest::newRow("settings read") << Stoppable::SettingsRead << QByteArray("~WR");
    QTest::newRow("settings write") << Stoppable::SettingsWrite << QByteArray("~WWe\x01" "d");
    QTest::newRow("end-mark read") << Stoppable::EndMarkRead << QByteArray("~GR");
    QTest::newRow("transfer") << Stoppable::Transfer << QByteArray("abcd");
    QTest::newRow("group line") << Stoppable::GroupLine << QByteArray("~ZSG3\r\n");
}

void TestExchange::aStoppedExchangeLeavesNothingToPileUp()
{
    // An exchange ended by its stop test lets go of the input as one that
    // got its answer does: what the board sends afterwards, unasked, is
    // dropped as it arrives. A read that keeps what came before it ("~PS"
    // follows "~RS" without a discarding read, and its record is taken by
    // length) then sees only its own answer; bytes piled up meanwhile would
    // shift its record.
    QFETCH(Stoppable, exchange);
    QFETCH(QByteArray, request);
    testkit::ScopedWaitScale fast(0.2);
    bool stop = false;
    const kalovan::StopTest stopTest = [&stop] { return stop; };
    board->whenReceived(request, [&stop] { stop = true; });
    switch (exchange) {
    case Stoppable::SettingsRead: {
        QByteArray record;
        QVERIFY(!kalovan::settingsRead(*w, "~WR", &record, 65, stopTest));
        break;
    }
    case Stoppable::SettingsWrite:
        QVERIFY(!kalovan::settingsWrite(*w, "~WW", {bytes({1})}, stopTest));
        break;
    case Stoppable::EndMarkRead: {
        QByteArray answer;
        QCOMPARE(kalovan::endMarkRead(*w, {"~GR"}, &answer, stopTest), EndMarkResult::Stopped);
        break;
    }
    case Stoppable::Transfer: {
        kalovan::ChunkOptions options;
        options.stop = stopTest;
        QVERIFY(!kalovan::chunkedTransfer(*w, "abc", options));
        break;
    }
    case Stoppable::GroupLine:
        QCOMPARE(kalovan::groupLine(*w, "G3", stopTest), LineResult::Stopped);
        break;
    }
    QVERIFY(stop);
    QCOMPARE(board->received(), request);

    board->send("zz");
    QVERIFY(board->waitUntilTaken());
    // The port drops them from a call queued behind its readyRead.
    testkit::spin(20);
    board->addReply("~PS", "\x01\x02\x03OK");
    QByteArray record;
    QVERIFY(kalovan::settingsRead(*w, "~PS", &record, 3));
    QCOMPARE(record, QByteArray("\x01\x02\x03"));
    QVERIFY(boxes->seen().isEmpty());
}

void TestExchange::triggerRecordEndsOnItsLineEnd()
{
    board->addSplitReply("~MB", {bytes({1, 2, 3}), bytes({4, 5, 6, '\r', '\n'})}, 30);
    QByteArray got;
    QVERIFY(kalovan::settingsRead(*w, "~MB", &got));
    // The seventh byte, CR, ends the record at once.
    QCOMPARE(got, bytes({1, 2, 3, 4, 5, 6, '\r'}));
}

void TestExchange::asyncRequest_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("boxTexts");
    QTest::newRow("answered") << "~GET+ADDR\r\n" << QByteArray("~ADDR:5\r\n") << true << QStringList();
    QTest::newRow("stored") << "~SET+OFFSET3=-2\r\n" << QByteArray("~SET+OFFSET3:-2\r\n") << true << QStringList();
    QTest::newRow("read unanswered") << "~GET+STARTPOS=4\r\n" << QByteArray() << false
                                     << QStringList{"Failed to read configuration."};
    QTest::newRow("write unanswered") << "~SET+ADDR=3\r\n" << QByteArray() << false
                                      << QStringList{"Failed to write configuration."};
    QTest::newRow("save unanswered") << "~SETWRITE\r\n" << QByteArray() << false
                                     << QStringList{"Failed to write configuration."};
    QTest::newRow("saved") << "~SETWRITE\r\n" << QByteArray("~SETWRITE:OK\r\n") << true << QStringList();
    // Only the request's own answer ends its wait.
    QTest::newRow("answer for another channel") << "~GET+STARTPOS=5\r\n" << QByteArray("~STARTPOS9:1200\r\n")
                                                << false << QStringList{"Failed to read configuration."};
    QTest::newRow("read answer to a write") << "~SET+ADDR=3\r\n" << QByteArray("~ADDR:3\r\n") << false
                                            << QStringList{"Failed to write configuration."};
    QTest::newRow("stored answer to a read") << "~GET+OFFSET=2\r\n" << QByteArray("~SET+OFFSET2:0\r\n") << false
                                             << QStringList{"Failed to read configuration."};
    QTest::newRow("error line") << "~GET+ADDR\r\n" << QByteArray("~ERROR:ADDR\r\n") << false
                                << QStringList{"Failed to read configuration."};
}

void TestExchange::asyncRequest()
{
    QFETCH(QString, request);
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QFETCH(QStringList, boxTexts);
    w = world->makeWindow(1);
    QVERIFY(world->openPort());
    connect(w->serialPort, SIGNAL(readyRead()), w, SLOT(Async_Serial_ReadyRead()));
    if (!reply.isEmpty())
        board->addReply(request.toLatin1(), reply);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(kalovan::asyncRequest(*w, request), ok);
    if (!ok)
        QVERIFY2(clock.elapsed() >= 95, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(w->asyncReplyPending, !ok);
    QVERIFY(board->waitForBytes(request.size()));
    QCOMPARE(board->received(), request.toLatin1());
    testkit::spin(60);
    QCOMPARE(boxes->texts(), boxTexts);
}

void TestExchange::asyncRequestOnAClosedPort()
{
    w = world->makeWindow(1);
    // Nothing can answer: no wait for it, not a single round.
    int asked = 0;
    QVERIFY(!kalovan::asyncRequest(*w, "~GET+ADDR\r\n", true, [&asked] {
        ++asked;
        return false;
    }));
    QCOMPARE(asked, 0);
    QCOMPARE(boxes->texts(), QStringList{"Failed to read configuration."});
    QCOMPARE(int(linkkit::logLines(w).filter("NOT opened yet").size()), 1);
    QVERIFY(!board->received().contains("~GET"));
}

void TestExchange::asyncRequestEndsOnItsStopTest()
{
    w = world->makeWindow(1);
    QVERIFY(world->openPort());
    bool stop = false;
    board->whenReceived("~GET+ADDR\r\n", [&stop] { stop = true; });
    QVERIFY(!kalovan::asyncRequest(*w, "~GET+ADDR\r\n", true, [&stop] { return stop; }));
    QVERIFY(stop);
    testkit::spin(20);
    QVERIFY(boxes->seen().isEmpty());
}

void TestExchange::chunkedTransfer_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("form");
    QTest::addColumn<QList<int>>("pieceSizes");
    QTest::newRow("group list of 300") << 300 << int(kalovan::ChunkForm::GroupList) << QList<int>{256, 45};
    QTest::newRow("action data of 20") << 20 << int(kalovan::ChunkForm::ActionData) << QList<int>{21};
    QTest::newRow("exactly 256") << 256 << int(kalovan::ChunkForm::ActionData) << QList<int>{256, 1};
}

void TestExchange::chunkedTransfer()
{
    QFETCH(int, length);
    QFETCH(int, form);
    QFETCH(QList<int>, pieceSizes);
    // Attempts of 50 ms: each "f" settles long before the 31st attempt
    // reports a slow piece.
    testkit::ScopedWaitScale fast(0.05);
    QString payload;
    for (int i = 0; i < length; ++i)
        payload.append(QChar(i % 100)); // packed data: bytes 0 to 99
    w->writeMyCom("~GD");
    board->acknowledgePieces("~GD");
    QList<QPair<int, int>> progress;
    kalovan::ChunkOptions options;
    options.form = kalovan::ChunkForm(form);
    options.progress = [&progress](int done, int total) { progress.append({done, total}); };
    QVERIFY(kalovan::chunkedTransfer(*w, payload, options));
    QList<int> sizes;
    for (const QByteArray &p : board->pieces())
        sizes.append(int(p.size()));
    QCOMPARE(sizes, pieceSizes);
    QCOMPARE(board->received(), QByteArray("~GD") + payload.toLatin1() + "d");
    QCOMPARE(progress.size(), pieceSizes.size());
    QCOMPARE(progress.last(), qMakePair(int(pieceSizes.size()), int(pieceSizes.size())));
    QCOMPARE(linkkit::logLines(w), QStringList());
}

void TestExchange::chunkedTransferTimesOut()
{
    // Passes of 30 ms: an "f" settles (quiet for kReplyQuietMs) within the
    // first few, long before the 31st that reports a slow piece.
    testkit::ScopedWaitScale fast(0.03);
    w->writeMyCom("~GD");
    board->acknowledgePieces("~GD", "f", 256, 'd', 1);
    QVERIFY(!kalovan::chunkedTransfer(*w, QString(600, QChar(7))));
    // The second piece was never acknowledged: the third is not sent.
    QCOMPARE(board->pieces().size(), 2);
    const QString port = board->portName();
    QCOMPARE(linkkit::logLines(w),
             QStringList({port + ": Downloading ...", port + ": Terminal device not response"}));
}

void TestExchange::chunkedTransferLinkDrops_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QStringList>("lastLines");
    QTest::newRow("group list reports it") << int(kalovan::ChunkForm::GroupList)
                                           << QStringList{"NOT opened yet", "Terminal device not response"};
    QTest::newRow("action data ends silently") << int(kalovan::ChunkForm::ActionData) << QStringList{};
}

void TestExchange::chunkedTransferLinkDrops()
{
    QFETCH(int, form);
    QFETCH(QStringList, lastLines);
    testkit::ScopedWaitScale fast(0.2);
    board->acknowledgePieces("", "f", 256, 'd', 0);
    // The link drops once the piece has reached the board.
    board->whenReceived("\x01" "d", [this] { closePort(); });
    kalovan::ChunkOptions options;
    options.form = kalovan::ChunkForm(form);
    options.logDownloading = false;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!kalovan::chunkedTransfer(*w, QString(10, QChar(1)), options));
    // Not the 61 passes of an unanswered piece (12 s here).
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QStringList tails;
    for (const QString &line : linkkit::logLines(w))
        tails.append(line.section(": ", 1));
    QCOMPARE(tails, lastLines);
}

void TestExchange::chunkedTransferOnAClosedPort()
{
    closePort();
    QVERIFY(!kalovan::chunkedTransfer(*w, QString(300, QChar(1))));
    QCOMPARE(linkkit::logLines(w), QStringList({board->portName() + ": NOT opened yet"}));
}

void TestExchange::acknowledgementsAmongStrayBytes_data()
{
    // How the board answers a chunk or the erase: the pieces it sends, each
    // `gapMs` after the one before, and whether that is its acknowledgement.
    QTest::addColumn<bool>("erase");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("taken");
    const struct {
        const char *name;
        QList<QByteArray> pieces;
        int gapMs;
        bool taken;
    } rows[] = {
        {"alone", {"@"}, 0, true},
        {"with a line end in the same write", {"@\r\n"}, 0, true},
        {"a stray byte, then it 300 ms later", {"x", "@"}, 300, true},
        {"stray bytes before it in the same write", {"\x05x@"}, 0, true},
        {"followed by a stray byte", {"@x"}, 0, true},
        {"among more stray bytes than allowed", {"zzzzzzzzzz@zzzzzzz"}, 0, false},
        {"as many stray bytes before it as allowed", {QByteArray(kalovan::kReplyStrayBytes, 'z') + "@"}, 0, true},
        {"one stray byte more before it", {QByteArray(kalovan::kReplyStrayBytes + 1, 'z') + "@"}, 0, false},
    };
    for (const auto &row : rows) {
        for (bool erase : {false, true}) {
            QList<QByteArray> pieces;
            for (QByteArray piece : row.pieces)
                pieces << piece.replace('@', erase ? 'E' : 'f');
            QTest::addRow("%s %s", erase ? "erase:" : "chunk:", row.name) << erase << pieces << row.gapMs << row.taken;
        }
    }
}

void TestExchange::acknowledgementsAmongStrayBytes()
{
    // The acknowledgement counts once the line falls quiet after it, with a
    // few stray bytes around it, however they are cut.
    QFETCH(bool, erase);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(int, gapMs);
    QFETCH(bool, taken);
    // Attempts of 20 ms: 1.2 s for a chunk, 1.6 s for the erase, far more
    // than the stray byte's 300 ms.
    testkit::ScopedWaitScale fast(0.02);
    board->reader = nullptr;
    board->whenReceived(erase ? QByteArray("~ER") : QByteArray("\x01\x02" "d"),
                        [this, pieces, gapMs] { board->sendInTurns(pieces, gapMs); });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(chunkOrEraseAcknowledged(erase), taken);
    if (!taken) {
        // Noise fails no acknowledgement: the wait goes on to its bound (61
        // or 80 attempts) and reports the time-out.
        const qint64 bound = erase ? 1600 : 1220;
        QVERIFY2(clock.elapsed() >= bound, qPrintable(QString::number(clock.elapsed())));
        const QStringList lines = linkkit::logLines(w);
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.last(), board->portName() + (erase ? ": Error: Erase timeout" : ": Terminal device not response"));
    }
}

void TestExchange::acknowledgementFirstOnAQuietLine_data()
{
    // What the line carried before the request, how it came (`before`), and
    // the board's answer in one write.
    QTest::addColumn<bool>("erase");
    QTest::addColumn<QByteArray>("carried");
    QTest::addColumn<int>("before");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("taken");
    const QByteArray tooMany(kalovan::kReplyStrayBytes + 1, 'z');
    const struct {
        const char *name;
        QByteArray carried;
        Before before;
        QByteArray answer;
        bool taken;
    } rows[] = {
        // First after the request on a quiet line, the letter is the answer
        // at once: what follows belongs to nothing.
        {"quiet line, the letter, then more stray bytes than allowed", "", Before::Unread, "@" + tooMany, true},
        {"line ends before, the letter, then more stray bytes than allowed", "\r\n", Before::Unread, "@" + tooMany,
         true},
        {"quiet line, line ends, the letter, then stray bytes", "", Before::Unread, "\r\n@" + tooMany, true},
        // After stray bytes the letter must settle with few strays around it.
        {"a stray byte before, the letter, then more stray bytes than allowed", "x", Before::Unread, "@" + tooMany,
         false},
        {"a stray byte before, the letter alone", "x", Before::Unread, "@", true},
        {"quiet line, a stray byte first, then the letter and stray bytes", "", Before::Unread, "x@" + tooMany, false},
        // Noise that nobody waited for, dropped as it came, leaves the line
        // noisy for the quiet spell after it, and only for that.
        {"noise while idle, the letter, then more stray bytes than allowed", "zzz", Before::DroppedJustNow,
         "@" + tooMany, false},
        {"noise while idle, the letter alone", "zzz", Before::DroppedJustNow, "@", true},
        {"a stray byte long before, the letter, then more stray bytes than allowed", "x", Before::DroppedLongAgo,
         "@" + tooMany, true},
    };
    for (const auto &row : rows) {
        for (bool erase : {false, true}) {
            QByteArray answer = row.answer;
            answer.replace('@', erase ? 'E' : 'f');
            QTest::addRow("%s %s", erase ? "erase:" : "chunk:", row.name)
                << erase << row.carried << int(row.before) << answer << row.taken;
        }
    }
}

void TestExchange::acknowledgementFirstOnAQuietLine()
{
    QFETCH(bool, erase);
    QFETCH(QByteArray, carried);
    QFETCH(int, before);
    QFETCH(QByteArray, answer);
    QFETCH(bool, taken);
    // Attempts of 20 ms: an acknowledgement that never settles fails in
    // 1.2 s (a chunk) or 1.6 s (the erase).
    testkit::ScopedWaitScale fast(0.02);
    // How long the line has been quiet is what the link's clock says: it
    // stands still unless the row moves it on, however slow the machine.
    testkit::ScopedLinkClock clock;
    board->reader = nullptr;
    const QByteArray request = erase ? QByteArray("~ER") : QByteArray("\x01\x02" "d");
    if (Before(before) == Before::Unread) {
        const kalovan::HeldInput held(*w);
        board->send(carried);
        QTRY_COMPARE(w->serialPort->bytesAvailable(), qint64(carried.size()));
        board->whenReceived(request, [this, answer] { board->send(answer); });
        QCOMPARE(chunkOrEraseAcknowledged(erase), taken);
        return;
    }
    // Nothing holds the input: the window reads the bytes as they come and
    // drops them.
    board->send(carried);
    QVERIFY(board->waitUntilTaken());
    QTRY_COMPARE(w->serialPort->bytesAvailable(), qint64(0));
    if (Before(before) == Before::DroppedLongAgo)
        clock.advance(1000);
    board->whenReceived(request, [this, answer] { board->send(answer); });
    QCOMPARE(chunkOrEraseAcknowledged(erase), taken);
}

void TestExchange::strayBytesAfterAnAcknowledgementMakeTheNextOneSettle()
{
    // Every piece is answered "f" and more stray bytes than an answer may
    // have around it. The first "f" is the first thing after its piece on a
    // quiet line: taken at once. The stray bytes after it leave the line
    // noisy, so the second piece's "f" must settle, and cannot.
    testkit::ScopedWaitScale fast(0.02);
    board->reader = nullptr;
    board->acknowledgePieces("", "f" + QByteArray(kalovan::kReplyStrayBytes + 1, 'z'));
    kalovan::ChunkOptions options;
    options.form = kalovan::ChunkForm::ActionData;
    options.logDownloading = false;
    QVERIFY(!kalovan::chunkedTransfer(*w, QString(300, QChar(1)), options));
    QCOMPARE(board->pieces().size(), 2);
    QCOMPARE(linkkit::logLines(w), QStringList({board->portName() + ": Terminal device not response"}));
}

void TestExchange::endMarkRead_data()
{
    QTest::addColumn<QStringList>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("group lists") << QStringList{"~GR"} << bytes({1, 120, 5, 200, 'd', 9}) << bytes({1, 120, 5, 200, 'd'});
    QTest::newRow("end mark alone") << QStringList{"~GR"} << QByteArray("d") << QByteArray("d");
    QTest::newRow("action data of group 12")
        << QStringList{"~FX", "G12", "\r\n"} << bytes({0, 99, 150, 'd'}) << bytes({0, 99, 150, 'd'});
}

void TestExchange::endMarkRead()
{
    QFETCH(QStringList, request);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, answer);
    const kalovan::HeldInput held(*w);
    board->send("stale");
    QTRY_COMPARE(int(w->serialPort->bytesAvailable()), 5);
    board->addReply(request.join(QString()).toLatin1(), reply);
    QByteArray got;
    QCOMPARE(kalovan::endMarkRead(*w, request, &got), EndMarkResult::Ok);
    QCOMPARE(got, answer);
    QCOMPARE(board->received(), request.join(QString()).toLatin1());
}

void TestExchange::endMarkReadEndsWhenThePortCloses()
{
    board->addReply("~GR", bytes({1, 2, 3}));
    // The port closes once the program has taken the whole answer (it comes in
    // one write), however slowly a loaded machine delivers it.
    bool answered = false;
    connect(w->serialPort, &QSerialPort::readyRead, this, [&answered] { answered = true; });
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (answered && w->serialPort->bytesAvailable() == 0) {
            watcher.stop();
            closePort();
        }
    });
    watcher.start(5);
    QByteArray got;
    QCOMPARE(kalovan::endMarkRead(*w, {"~GR"}, &got), EndMarkResult::Stopped);
    QCOMPARE(got, bytes({1, 2, 3}));
    QCOMPARE(linkkit::logLines(w), QStringList({board->portName() + ": NOT opened yet"}));
}

void TestExchange::endMarkReadEndsOnItsStopFlag()
{
    // Stop is pressed once the request has reached the board.
    bool stop = false;
    board->addReplyFn("~GR", [&stop] {
        stop = true;
        return QByteArray();
    });
    QCOMPARE(kalovan::endMarkRead(*w, {"~GR"}, nullptr, [&stop] { return stop; }), EndMarkResult::Stopped);
    QVERIFY(w->serialPort->isOpen());
}

void TestExchange::endMarkReadTooLong()
{
    // 65534 bytes without the end mark, fed in pieces the line can carry.
    const QByteArray piece(1024, '\x05');
    for (int i = 0; i < 64; ++i)
        board->sendLater(piece, 5 * i);
    QByteArray got;
    QCOMPARE(kalovan::endMarkRead(*w, {"~GR"}, &got), EndMarkResult::TooLong);
    QCOMPARE(got.size(), 65534);
    QVERIFY(boxes->waitForBoxes(1));
    QCOMPARE(boxes->seen().first().title, QStringLiteral("Error"));
    QCOMPARE(boxes->seen().first().text, QStringLiteral("Can't read the data!"));
    QCOMPARE(boxes->seen().first().icon, QMessageBox::Critical);
}

void TestExchange::endMarkReadGivesUpOnSilence()
{
    // The start of an answer is there when the read begins; then nothing.
    testkit::ScopedWaitScale fast(0.001);
    const kalovan::HeldInput held(*w);
    board->send(bytes({1, 120, 5}));
    QTRY_COMPARE(int(w->serialPort->bytesAvailable()), 3);
    QByteArray got;
    QCOMPARE(kalovan::endMarkRead(*w, {"~GR"}, &got, {}, false), EndMarkResult::Silent);
    QCOMPARE(got, bytes({1, 120, 5}));
    QCOMPARE(boxes->texts(), QStringList{"Can't read the data!"});
    QCOMPARE(boxes->seen().first().icon, QMessageBox::Critical);
}

void TestExchange::endMarkReadOnAClosedPort()
{
    closePort();
    QCOMPARE(kalovan::endMarkRead(*w, {"~FX", "G1", "\r\n"}, nullptr, {}, false), EndMarkResult::Stopped);
    // The first write finds the port closed: nothing more is tried.
    QCOMPARE(linkkit::logLines(w), QStringList({board->portName() + ": NOT opened yet"}));
    QCOMPARE(boxes->seen().size(), 0);
}

void TestExchange::endMarkReadCountsEachByte()
{
    board->addSplitReply("~GR", {bytes({7, 8}), bytes({9, 'd'})}, 20);
    QList<int> counts;
    QCOMPARE(kalovan::endMarkRead(*w, {"~GR"}, nullptr, {}, true, [&counts](int n) { counts << n; }),
             EndMarkResult::Ok);
    QCOMPARE(counts, QList<int>({1, 2, 3, 4}));
}

void TestExchange::runLine()
{
    testkit::ScopedWaitScale fast(0.5);
    board->addSplitReply("#1P1500T100D100\r\n", {"O", "K"}, 30);
    QCOMPARE(kalovan::runLine(*w, "#1P1500T100D100", 700), LineResult::Ok);
    QCOMPARE(board->received(), QByteArray("#1P1500T100D100\r\n"));
    QCOMPARE(linkkit::logLines(w), QStringList());
}

void TestExchange::runLineTimesOut()
{
    testkit::ScopedWaitScale fast(0.1);
    QCOMPARE(kalovan::runLine(*w, "#1P1500T10", 10), LineResult::NoReply);
    QCOMPARE(linkkit::logLines(w), QStringList({board->portName() + ": Terminal device not response"}));
}

void TestExchange::runLineStops()
{
    // Stop is pressed once the line has reached the board.
    board->addReplyFn("#1P1500T9000\r\n", [this] {
        w->runStop = true;
        return QByteArray();
    });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(kalovan::runLine(*w, "#1P1500T9000", 9000), LineResult::Stopped);
    // Not the 45 seconds of the line's own wait.
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(linkkit::logLines(w), QStringList());
}

void TestExchange::runReplyPasses_data()
{
    QTest::addColumn<int>("polls");
    QTest::addColumn<int>("minimumMs");
    QTest::newRow("budget + 1 passes of 5 ms") << 19 << 100;
    QTest::newRow("a negative budget: one pass, not an endless wait") << -500 << 5;
}

void TestExchange::runReplyPasses()
{
    QFETCH(int, polls);
    QFETCH(int, minimumMs);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(kalovan::runReply(*w, polls), LineResult::NoReply);
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= minimumMs && took < minimumMs + 5000, qPrintable(QString::number(took)));
    // Only the wait: nothing written, nothing logged.
    QCOMPARE(board->received(), QByteArray());
    QCOMPARE(linkkit::logLines(w), QStringList());

    board->sendInTurns({"O", "K\r\n"}, 20);
    QCOMPARE(kalovan::runReply(*w, 100), LineResult::Ok);
}


void TestExchange::groupLine_data()
{
    QTest::addColumn<bool>("stopFirst");
    QTest::addColumn<int>("result");
    QTest::newRow("answered") << false << int(LineResult::Ok);
    QTest::newRow("stopped: sent, not waited for") << true << int(LineResult::Stopped);
}

void TestExchange::groupLine()
{
    QFETCH(bool, stopFirst);
    QFETCH(int, result);
    if (!stopFirst)
        board->addReply("G3F2\r\n", "OK", 50);
    w->groupStop = stopFirst;
    QCOMPARE(int(kalovan::groupLine(*w, "G3F2")), result);
    QVERIFY(board->waitForBytes(9));
    QCOMPARE(board->received(), QByteArray("~ZSG3F2\r\n"));
}

void TestExchange::groupLineEndsWhenThePortCloses()
{
    testkit::ScopedWaitScale fast(0.2);
    // The port closes once the line has reached the board.
    board->whenReceived("G1\r\n", [this] { closePort(); });
    w->groupStop = false;
    QCOMPARE(kalovan::groupLine(*w, "G1"), LineResult::Stopped);
    QVERIFY(w->groupStop);
    QCOMPARE(linkkit::logLines(w), QStringList({board->portName() + ": NOT opened yet"}));
}

void TestExchange::groupLineWaitsWithoutATimeBound()
{
    // A stored group may run for hours: the line waits for its "OK" however
    // long it takes, even with every pause shortened to nothing, and holds
    // no core meanwhile.
    testkit::ScopedWaitScale fastest(0.0001);
    w->groupStop = false;
    board->whenReceived("G1\r\n", [this] { board->sendLater("OK", 1500); });
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpuBefore = std::clock();
    QCOMPARE(kalovan::groupLine(*w, "G1"), LineResult::Ok);
    const double cpuMs = double(std::clock() - cpuBefore) * 1000.0 / CLOCKS_PER_SEC;
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= 1500, qPrintable(QString::number(took)));
    // A wait that spun would take a whole core; this one sleeps between
    // events (a few per cent of one, more on a loaded or instrumented build).
    QVERIFY2(cpuMs < took / 2, qPrintable(QStringLiteral("%1 ms of processor time in %2 ms").arg(cpuMs).arg(took)));
    QCOMPARE(linkkit::logLines(w), QStringList());
}

void TestExchange::groupLineEndsOnItsStopFlag()
{
    testkit::ScopedWaitScale fast(0.2);
    bool stop = false;
    board->addReplyFn("G1\r\n", [&stop] {
        stop = true;
        return QByteArray();
    });
    w->groupStop = false;
    QCOMPARE(kalovan::groupLine(*w, "G1", [&stop] { return stop; }), LineResult::Stopped);
    QVERIFY(!w->groupStop);
}

void TestExchange::cursorLine()
{
    {
        testkit::ScopedWaitScale fast(0.05);
        board->addReply("#5P900\r\n", "OK");
        QCOMPARE(kalovan::cursorLine(*w, "#5P900"), LineResult::Ok);
    }
    testkit::ScopedWaitScale fastest(0.001);
    QCOMPARE(kalovan::cursorLine(*w, "#5P901"), LineResult::NoReply);
    QVERIFY(board->waitForBytes(16));
    QCOMPARE(board->received(), QByteArray("#5P900\r\n#5P901\r\n"));
    QCOMPARE(linkkit::logLines(w), QStringList());
}

void TestExchange::lineOkAfterStrayBytes_data()
{
    QTest::addColumn<int>("exchange"); // 0 run line, 1 cursor line, 2 group line
    QTest::addColumn<QList<QByteArray>>("answer"); // in turns, as the program reads them
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("run line, 00 OK") << 0 << QList<QByteArray>{bytes({0x00}) + "OK"} << QByteArray("#1P1500T1000\r\n");
    QTest::newRow("run line, 00 00 OK") << 0 << QList<QByteArray>{bytes({0x00, 0x00}) + "OK"}
                                        << QByteArray("#1P1500T1000\r\n");
    QTest::newRow("run line, FF, then OK and its line end")
        << 0 << QList<QByteArray>{bytes({0xff}), "OK\r\n"} << QByteArray("#1P1500T1000\r\n");
    QTest::newRow("cursor line, 00, then OK") << 1 << QList<QByteArray>{bytes({0x00}), "OK"}
                                              << QByteArray("#1P1500T1000\r\n");
    QTest::newRow("group line, 00, then OK") << 2 << QList<QByteArray>{bytes({0x00}), "OK"}
                                             << QByteArray("~ZS#1P1500T1000\r\n");
    QTest::newRow("group line, FF, then OK") << 2 << QList<QByteArray>{bytes({0xff}), "OK"}
                                             << QByteArray("~ZS#1P1500T1000\r\n");
}

void TestExchange::lineOkAfterStrayBytes()
{
    // A board may send a stray byte while it works on a line, and its "OK"
    // after that: the stray fails nothing, and the "OK" still counts once
    // the line has fallen quiet after it. Each piece goes once the program
    // has read the one before, so the stray has been taken before the "OK"
    // comes.
    QFETCH(int, exchange);
    QFETCH(QList<QByteArray>, answer);
    QFETCH(QByteArray, written);
    const QString line = QStringLiteral("#1P1500T1000");
    board->addSplitReply(line.toLatin1() + "\r\n", answer, 0);
    w->groupStop = false;
    LineResult result = LineResult::NoReply;
    switch (exchange) {
    case 0:
        result = kalovan::runLine(*w, line, kalovan::runLineBudget(line));
        break;
    case 1:
        result = kalovan::cursorLine(*w, line);
        break;
    default:
        result = kalovan::groupLine(*w, line);
        break;
    }
    QCOMPARE(result, LineResult::Ok);
    QVERIFY(board->waitForBytes(int(written.size())));
    QCOMPARE(board->received(), written);
    QCOMPARE(linkkit::logLines(w), QStringList());
}

void TestExchange::closeRules_data()
{
    QTest::addColumn<int>("dialog"); // 0 settings, 1 MPU6500, 2 Action Groups
    QTest::addColumn<bool>("usbLine");
    QTest::addColumn<bool>("tcpActive");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("notOpenedLines");
    QTest::newRow("settings, identified board") << 0 << true << false << true << QByteArray("~OL") << 0;
    QTest::newRow("settings, no board") << 0 << false << false << true << QByteArray() << 0;
    QTest::newRow("settings, TCP") << 0 << true << true << true << QByteArray() << 0;
    QTest::newRow("settings, port closed") << 0 << true << false << false << QByteArray() << 0;
    QTest::newRow("MPU6500, identified board") << 1 << true << false << true << QByteArray("~MT~OL") << 0;
    // The attitude stream is stopped whenever the port is open.
    QTest::newRow("MPU6500, no board") << 1 << false << false << true << QByteArray("~MT") << 0;
    QTest::newRow("MPU6500, TCP") << 1 << true << true << true << QByteArray("~MT") << 0;
    QTest::newRow("MPU6500, port closed") << 1 << true << false << false << QByteArray() << 0;
    QTest::newRow("action groups, identified board") << 2 << true << false << true << QByteArray("~ST~OL") << 0;
    QTest::newRow("action groups, TCP") << 2 << false << true << true << QByteArray("~ST") << 0;
    QTest::newRow("action groups, TCP, port closed") << 2 << false << true << false << QByteArray() << 1;
    QTest::newRow("action groups, no board") << 2 << false << false << true << QByteArray() << 0;
}

void TestExchange::closeRules()
{
    QFETCH(int, dialog);
    QFETCH(bool, usbLine);
    QFETCH(bool, tcpActive);
    QFETCH(bool, portOpen);
    QFETCH(QByteArray, written);
    QFETCH(int, notOpenedLines);
    // The goodbye of a close may still be on its way: setLink waits for it.
    QVERIFY(linkkit::setLink(w, *board, usbLine, tcpActive, portOpen));
    board->clearReceived();
    if (dialog == 2)
        kalovan::actionGroupsDialogClosed(*w);
    else
        kalovan::settingsDialogClosed(*w, dialog == 1);
    QVERIFY(board->waitForBytes(written.size()));
    testkit::spin(50);
    QCOMPARE(board->received(), written);
    QCOMPARE(int(linkkit::logLines(w).size()), notOpenedLines);
}

void TestExchange::sayOnline()
{
    const kalovan::HeldInput held(*w);
    board->send("leftover");
    QTRY_COMPARE(int(w->serialPort->bytesAvailable()), 8);
    kalovan::sayOnline(*w);
    QCOMPARE(int(w->serialPort->bytesAvailable()), 0);
    QVERIFY(board->waitForBytes(3));
    QCOMPARE(board->received(), QByteArray("~OL"));
}

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
