// A board that keeps talking: junk at the line's rate or as fast as the line
// takes it, a stream of line ends, noise that holds the answers' own bytes.
// Every kind of wait ends within its bound, nothing of what arrives is taken
// for an answer, and nothing piles up while nobody waits.
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTest>
#include <QThread>

#include <QAction>
#include <QPushButton>
#include <QSpinBox>

#include "boardport.h"
#include "fake_hardware.h"
#include "exchange.h"
#include "fakeboard.h"
#include "linkkit.h"
#include "testkit.h"
#include "ui_Hardwareconfig.h"
#include "ui_Widget.h"
#include "widget.h"

namespace {

enum class WaitKind {
    RecordRead,      // "~WR": 1001 x 5 ms
    SettingsWrite,   // "~HB": 901 x 10 ms
    Acknowledgement, // one action-group chunk's "f": 61 x 1000 ms
    Erase,           // the erase's "E": 80 x 1000 ms
    RunLine,         // "#1P1500T100": 601 x 5 ms
    SensorSwitch,    // "~MW": 11 x 500 ms
};

struct Kind {
    double scale;    // keeps every pause at 1 ms or more, so the bound is real
    qint64 nominalMs; // passes x pause, scaled
};

Kind kindOf(WaitKind kind)
{
    switch (kind) {
    case WaitKind::RecordRead:
        return {0.2, 1001};
    case WaitKind::SettingsWrite:
        return {0.1, 901};
    case WaitKind::Acknowledgement:
        return {0.01, 610};
    case WaitKind::Erase:
        return {0.01, 800};
    case WaitKind::RunLine:
        return {0.2, 601};
    case WaitKind::SensorSwitch:
        return {0.1, 550};
    }
    return {1.0, 0};
}

const QByteArray kJunk("junk");
// Noise that holds every answer's own bytes, so that only where they stand
// can tell them from an answer.
const QByteArray kNoise("xOKfE\x01OK\r\nd" "EfOK");
const QByteArray kLineEnds("\r\n");

} // namespace

Q_DECLARE_METATYPE(WaitKind)

class TestTalkingBoard : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyWaitEndsInTime_data();
    void everyWaitEndsInTime();
    void aStreamLeftUnreadIsNoQuietLine_data();
    void aStreamLeftUnreadIsNoQuietLine();
    void anAnswerAmongChatterStillCounts_data();
    void anAnswerAmongChatterStillCounts();
    void nothingPilesUpWhileNobodyWaits();
    void whatCameWhileABoxWasUpAnswersNothing_data();
    void whatCameWhileABoxWasUpAnswersNothing();
    void endMarkReadOfATricklingBoardEnds();

private:
    // Runs the wait of `kind` against the board as it is; whether it
    // succeeded.
    bool runWait(WaitKind kind);
    // Whether the wait's failure was reported as its exchange reports it.
    bool failureTold(WaitKind kind);
    void streamAndWaitForIt(const FakeBoard::Stream &stream);

    testkit::MessageBoxDismisser *boxes = nullptr;
};

void TestTalkingBoard::init()
{
    startWorld(0);
    QVERIFY(board->isOpen());
    boxes = new testkit::MessageBoxDismisser;
    QVERIFY(world->openPort());
    w->firmwareVersion = 26;
    w->boardModel = 32;
    w->usbLine = true;
    w->ui->sysViewer->clear();
}

void TestTalkingBoard::cleanup()
{
    if (board)
        board->stopStream();
    endWorld();
    delete boxes;
    boxes = nullptr;
}

void TestTalkingBoard::streamAndWaitForIt(const FakeBoard::Stream &stream)
{
    board->startStream(stream);
    // The program has seen the stream before the exchange starts.
    bool arrived = false;
    const QMetaObject::Connection seen =
        connect(w->serialPort, &QSerialPort::readyRead, this, [&arrived] { arrived = true; });
    QTRY_VERIFY(arrived);
    disconnect(seen);
}

bool TestTalkingBoard::runWait(WaitKind kind)
{
    switch (kind) {
    case WaitKind::RecordRead: {
        QByteArray record;
        return kalovan::settingsRead(*w, "~WR", &record, 65);
    }
    case WaitKind::SettingsWrite:
        return kalovan::settingsWrite(*w, "~HB", {testkit::bytes({1})});
    case WaitKind::Acknowledgement: {
        kalovan::ChunkOptions options;
        options.form = kalovan::ChunkForm::ActionData;
        options.logDownloading = false;
        return kalovan::chunkedTransfer(*w, QStringLiteral("\x01\x02"), options);
    }
    case WaitKind::Erase:
        w->slotFlashErase();
        return linkkit::logLines(w).filter("Erase success").size() == 1;
    case WaitKind::RunLine:
        return kalovan::runLine(*w, "#1P1500T100", 600) == kalovan::LineResult::Ok;
    case WaitKind::SensorSwitch:
        return kalovan::settingsWrite(*w, "~MW", {testkit::bytes({1})});
    }
    return false;
}

void TestTalkingBoard::everyWaitEndsInTime_data()
{
    QTest::addColumn<WaitKind>("kind");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("rate"); // bytes a second, 0: as fast as the line takes them
    // Whether nothing of the stream can end the wait early: neither an
    // acknowledgement's wait nor a line's fails on what comes, and line ends
    // stand around every answer.
    QTest::addColumn<bool>("runsItsCourse");
    QTest::addColumn<int>("pieceSize"); // bytes the board writes at a time
    const struct {
        const char *name;
        WaitKind kind;
    } kinds[] = {
        {"record read", WaitKind::RecordRead},   {"settings write", WaitKind::SettingsWrite},
        {"chunk acknowledgement", WaitKind::Acknowledgement}, {"erase", WaitKind::Erase},
        {"run line", WaitKind::RunLine},         {"sensor switch", WaitKind::SensorSwitch},
    };
    for (const auto &k : kinds) {
        const bool acknowledgement = k.kind == WaitKind::Acknowledgement || k.kind == WaitKind::Erase;
        const bool neverFails = acknowledgement || k.kind == WaitKind::RunLine;
        QTest::addRow("%s, junk at 11.5 kB/s", k.name) << k.kind << kJunk << 11520 << neverFails << 64;
        QTest::addRow("%s, junk at line speed", k.name) << k.kind << kJunk << 0 << neverFails << 64;
        // A run line's "OK" is taken as soon as it comes when nothing but
        // line ends came before it, for the runs' rate: noise whose bytes
        // after the line begin with "OK" passes for its answer, and nothing
        // can tell them apart then.
        if (k.kind != WaitKind::RunLine)
            QTest::addRow("%s, noise holding the answers", k.name)
                << k.kind << kNoise << 11520 << acknowledgement << 64;
        // Each write begins with the acknowledgement and holds more stray
        // bytes than an answer may have around it: the line is never quiet
        // before a request, so the letter that comes first is no answer.
        if (acknowledgement) {
            const QByteArray letterFirst =
                (k.kind == WaitKind::Erase ? "E" : "f") + QByteArray(kalovan::kReplyStrayBytes + 1, 'z');
            QTest::addRow("%s, writes that begin with it", k.name)
                << k.kind << letterFirst << 11520 << true << int(letterFirst.size());
        }
        // Line ends are allowed around an "OK": they keep every wait going
        // to its very end.
        QTest::addRow("%s, line ends at line speed", k.name) << k.kind << kLineEnds << 0 << true << 64;
    }
}

void TestTalkingBoard::everyWaitEndsInTime()
{
    QFETCH(WaitKind, kind);
    QFETCH(QByteArray, pattern);
    QFETCH(int, rate);
    QFETCH(bool, runsItsCourse);
    QFETCH(int, pieceSize);
    const Kind k = kindOf(kind);
    testkit::ScopedWaitScale scale(k.scale);
    streamAndWaitForIt({pattern, rate, pieceSize});
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!runWait(kind));
    const qint64 took = clock.elapsed();
    // Within its nominal duration and a fifth; a little more for a loaded
    // machine to hand the last pause back.
    QVERIFY2(took <= k.nominalMs * 6 / 5 + 250,
             qPrintable(QStringLiteral("%1 ms for a nominal %2 ms").arg(took).arg(k.nominalMs)));
    // Nor sooner, where nothing of what came could end it.
    if (runsItsCourse)
        QVERIFY2(took >= k.nominalMs,
                 qPrintable(QStringLiteral("%1 ms for a nominal %2 ms").arg(took).arg(k.nominalMs)));
    QVERIFY(board->streamedBytes() > 0);
    // Nothing said it went well, and the failure was told as the exchange
    // tells it.
    const QStringList log = linkkit::logLines(w);
    for (const QString &line : log)
        QVERIFY2(!line.contains("success", Qt::CaseInsensitive), qPrintable(line));
    QVERIFY2(failureTold(kind), qPrintable(log.join('|') + " / " + boxes->texts().join('|')));
}

void TestTalkingBoard::aStreamLeftUnreadIsNoQuietLine_data()
{
    QTest::addColumn<WaitKind>("kind");
    QTest::newRow("chunk acknowledgement") << WaitKind::Acknowledgement;
    QTest::newRow("erase") << WaitKind::Erase;
}

void TestTalkingBoard::aStreamLeftUnreadIsNoQuietLine()
{
    // The board streams writes that each begin with the acknowledgement
    // while the program is busy elsewhere, handling no event, for longer
    // than a quiet spell: nothing has read the port meanwhile, and what
    // piled up in the system must still count against a quiet line, so the
    // letter first after the request is no answer.
    QFETCH(WaitKind, kind);
    const Kind k = kindOf(kind);
    testkit::ScopedWaitScale scale(k.scale);
    const QByteArray letterFirst =
        (kind == WaitKind::Erase ? "E" : "f") + QByteArray(kalovan::kReplyStrayBytes + 1, 'z');
    streamAndWaitForIt({letterFirst, 11520, int(letterFirst.size())});
    QThread::msleep(5 * kalovan::kReplyQuietMs);
    QVERIFY(!runWait(kind));
    QVERIFY2(failureTold(kind), qPrintable(linkkit::logLines(w).join('|')));
}

bool TestTalkingBoard::failureTold(WaitKind kind)
{
    const QStringList log = linkkit::logLines(w);
    const QString noResponse = board->portName() + ": Terminal device not response";
    switch (kind) {
    case WaitKind::RecordRead:
        return boxes->waitForBoxes(1) && boxes->texts() == QStringList{"Failed to read configuration."};
    case WaitKind::SettingsWrite:
    case WaitKind::SensorSwitch:
        return boxes->waitForBoxes(1) && boxes->texts() == QStringList{"Setting failed."};
    case WaitKind::Acknowledgement:
    case WaitKind::RunLine:
        return log == QStringList{noResponse};
    case WaitKind::Erase:
        return !log.filter(board->portName() + ": Erase return fail [").isEmpty()
               || log.contains(board->portName() + ": Error: Erase timeout");
    }
    return false;
}

void TestTalkingBoard::anAnswerAmongChatterStillCounts_data()
{
    QTest::addColumn<WaitKind>("kind");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("settings write") << WaitKind::SettingsWrite << QByteArray("~HBe\x01" "d") << QByteArray("OK\r\n");
    QTest::newRow("chunk acknowledgement") << WaitKind::Acknowledgement << QByteArray("\x01\x02" "d")
                                           << QByteArray("f");
    QTest::newRow("run line") << WaitKind::RunLine << QByteArray("#1P1500T100\r\n") << QByteArray("OK");
    QTest::newRow("run line, a stray byte before its OK") << WaitKind::RunLine << QByteArray("#1P1500T100\r\n")
                                                         << QByteArray("\x00OK", 3);
}

void TestTalkingBoard::anAnswerAmongChatterStillCounts()
{
    // The board chattered, fell silent, and answers the request properly:
    // what it said before the request, still waiting in the port, is no
    // part of the answer.
    QFETCH(WaitKind, kind);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    testkit::ScopedWaitScale scale(kindOf(kind).scale);
    const kalovan::HeldInput held(*w);
    board->startStream({kNoise, 11520, 64});
    QTRY_VERIFY(w->serialPort->bytesAvailable() >= 256);
    board->stopStream();
    QTRY_COMPARE(w->serialPort->bytesAvailable(), board->streamedBytes());
    board->addReply(request, answer);
    QVERIFY(runWait(kind));
}

void TestTalkingBoard::nothingPilesUpWhileNobodyWaits()
{
    // Unprompted chatter as fast as the line takes it, with no exchange
    // under way: the port keeps no more than its read buffer, and what came
    // is dropped as it arrives.
    qint64 mostHeld = 0;
    const QMetaObject::Connection watch = connect(w->serialPort, &QSerialPort::readyRead, this, [&] {
        mostHeld = qMax(mostHeld, w->serialPort->bytesAvailable());
    });
    board->startStream({kJunk, 0, 512});
    QTRY_VERIFY_WITH_TIMEOUT(board->streamedBytes() > 4 * 1024 * 1024, 60000);
    board->stopStream();
    QVERIFY(board->waitUntilTaken());
    disconnect(watch);
    QTRY_COMPARE(w->serialPort->bytesAvailable(), qint64(0));
    QVERIFY2(mostHeld <= w->serialPort->readBufferSize(), qPrintable(QString::number(mostHeld)));
    QVERIFY(w->serialPort->readBufferSize() > 0);

    // The board falls silent and answers: the exchange sees only its answer.
    testkit::ScopedWaitScale fast(0.1);
    board->addReply("~HBe\x01" "d", "OK");
    QVERIFY(kalovan::settingsWrite(*w, "~HB", {testkit::bytes({1})}));
}

void TestTalkingBoard::whatCameWhileABoxWasUpAnswersNothing_data()
{
    // What the board sends while the failed read's message box is up, and
    // how it answers the next read.
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<bool>("answersNext");
    QTest::newRow("junk, then a polite answer") << QByteArray("junk") << 64 << true;
    QTest::newRow("OKs, then no answer") << QByteArray("OK\r\n") << 64 << false;
    QTest::newRow("a byte per write, then a polite answer") << QByteArray("z") << 1 << true;
}

void TestTalkingBoard::whatCameWhileABoxWasUpAnswersNothing()
{
    // The Hardware dialog's read fails; while its message box is up the
    // board sends far more than the port keeps. Nothing holds the input
    // meanwhile: it is dropped as it comes, memory stays flat, and the
    // next read sees only what the board sends after its own request.
    QFETCH(QByteArray, pattern);
    QFETCH(int, pieceSize);
    QFETCH(bool, answersNext);
    testkit::ScopedWaitScale fast(0.01);
    auto *fake = new FakeHardware(*board);
    fake->setStartPosition(1, 900);
    fake->setPotentiometers({8, 7, 6, 5, 4, 3, 2, 1});
    fake->silent.insert("~RS");
    bool streamedWhileShown = false;
    qint64 grown = 0;
    qint64 streamed = 0;
    qint64 mostHeld = 0;
    boxes->whileShown = [&](const testkit::MessageBoxDismisser::Seen &) {
        if (streamedWhileShown)
            return;
        streamedWhileShown = true;
        const qint64 before = testkit::residentBytes();
        board->startStream({pattern, 0, pieceSize});
        QVERIFY(testkit::waitUntil(
            [&] {
                mostHeld = qMax(mostHeld, w->serialPort->bytesAvailable());
                return board->streamedBytes() > 512 * 1024;
            },
            60000));
        board->stopStream();
        streamed = board->streamedBytes();
        // Everything was taken off the line while the box was up.
        QVERIFY(board->waitUntilTaken());
        grown = testkit::residentBytes() - before;
    };
    w->ui->actionHardware->trigger();
    QCOMPARE(boxes->texts(), QStringList{"Failed to read configuration."});
    QVERIFY(streamedWhileShown);
    QVERIFY2(mostHeld <= w->serialPort->readBufferSize(), qPrintable(QString::number(mostHeld)));
#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer keeps freed blocks aside to catch late uses: a read
    // per byte makes the process grow by itself there, and the bound on
    // what the port holds is the guard.
    QVERIFY2(grown < 16 * 1024 * 1024,
             qPrintable(QStringLiteral("%1 bytes more after %2 bytes").arg(grown).arg(streamed)));
#else
    Q_UNUSED(grown)
#endif
    QVERIFY(w->serialPort->bytesAvailable() <= w->serialPort->readBufferSize());
    w->hardwareDialog->close();
    QTRY_VERIFY(!w->hardwareUi);
    QVERIFY(board->waitForData("~OL"));

    // The board answers the next read properly, or not at all: either way,
    // what it sent before is no part of the answer.
    boxes->clear();
    if (answersNext)
        fake->silent.clear();
    board->clearReceived();
    w->ui->actionHardware->trigger();
    QVERIFY(w->hardwareUi);
    if (answersNext) {
        QCOMPARE(boxes->texts(), QStringList());
        QVERIFY(w->hardwareUi->Apply_pushButton->isEnabled());
        QCOMPARE(w->hardwareUi->Servo_spinBox_1->value(), 900);
    } else {
        QCOMPARE(boxes->texts(), QStringList{"Failed to read configuration."});
        QVERIFY(!w->hardwareUi->Apply_pushButton->isEnabled());
        QCOMPARE(w->hardwareUi->Servo_spinBox_1->value(), 1500);
    }
    QVERIFY(board->received().startsWith("~RS"));
}

void TestTalkingBoard::endMarkReadOfATricklingBoardEnds()
{
    // A byte now and then, never the end mark: the silence allowed never
    // runs out, but the read still ends once the longest answer would have
    // crossed the wire at the port's rate (with the silence shortened to
    // nothing here, that is all of its bound).
    testkit::ScopedWaitScale fast(0.01);
    QVERIFY(w->serialPort->setBaudRate(921600));
    const qint64 boundMs = 65534LL * 10 * 1000 / 921600;
    board->startStream({"\x05", 200, 1});
    QElapsedTimer clock;
    clock.start();
    QByteArray got;
    QCOMPARE(kalovan::endMarkRead(*w, {"~GR"}, &got), kalovan::EndMarkResult::Silent);
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= boundMs && took <= boundMs * 6 / 5 + 250, qPrintable(QString::number(took)));
    QVERIFY(!got.isEmpty());
    QVERIFY(!got.contains('d'));
    QCOMPARE(boxes->texts(), QStringList{"Can't read the data!"});
}

QTEST_MAIN(TestTalkingBoard)
#include "tst_talking_board.moc"
