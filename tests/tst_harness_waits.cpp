// The harness's own wait, testkit::waitUntil, which every wait of the fakes
// is: it ends once bytes from the board are in the port, wherever it runs
// (from the test, or inside a slot the event loop called, as the program's
// waits do), gives up at its time-out, and sleeps between events instead of
// keeping a core busy.
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTest>
#include <QTimer>

#include "fakeboard.h"
#include "testkit.h"

class TestHarnessWaits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void endsWithTheBoardsBytesInThePort_data();
    void endsWithTheBoardsBytesInThePort();
    void givesUpAtItsTimeOutAndSleepsMeanwhile();
    void aPacedWireTakesItsTimeBothWays();
};

void TestHarnessWaits::init()
{
    testkit::failOnConnectWarnings();
}

void TestHarnessWaits::endsWithTheBoardsBytesInThePort_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("from the test") << QStringLiteral("test");
    QTest::newRow("inside a timer's slot") << QStringLiteral("timer");
    QTest::newRow("inside the board's read of a request") << QStringLiteral("board");
}

void TestHarnessWaits::endsWithTheBoardsBytesInThePort()
{
    QFETCH(QString, where);
    FakeBoard board;
    QVERIFY(board.isOpen());
    QSerialPort port(board.portName());
    QVERIFY(port.open(QIODevice::ReadWrite));

    bool waited = false;
    bool arrived = false;
    const auto wait = [&] {
        board.send("left over");
        arrived = testkit::waitUntil([&] { return port.bytesAvailable() == 9; }, 10000);
        waited = true;
    };
    if (where == QLatin1String("test")) {
        wait();
    } else {
        if (where == QLatin1String("timer")) {
            QTimer::singleShot(0, &board, wait);
        } else {
            board.addReplyFn("ping", [&] {
                wait();
                return QByteArray();
            });
            QCOMPARE(port.write("ping"), qint64(4));
        }
        QVERIFY(testkit::waitUntil([&] { return waited; }, 10000));
    }
    QVERIFY(arrived);
    QCOMPARE(port.readAll(), QByteArray("left over"));
}

void TestHarnessWaits::givesUpAtItsTimeOutAndSleepsMeanwhile()
{
    int asked = 0;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!testkit::waitUntil(
        [&asked] {
            ++asked;
            return false;
        },
        200));
    QVERIFY2(clock.elapsed() >= 200, qPrintable(QString::number(clock.elapsed())));
    // A round ends at an event or at the wake within 5 ms: some 40 rounds
    // here. A wait that spins asks thousands of times.
    QVERIFY2(asked <= 100, qPrintable(QString::number(asked)));
}

void TestHarnessWaits::aPacedWireTakesItsTimeBothWays()
{
    // At 9600 baud a byte takes a millisecond and more: 96 bytes each way
    // take 100 ms, whatever the machine (less the half millisecond a slice
    // may come early, the timers counting whole ones); bytes arrive in order
    // and none is lost, and an answer leaves only once its request has
    // crossed.
    FakeBoard board;
    QVERIFY(board.isOpen());
    board.setWireBaud(9600);
    QSerialPort port(board.portName());
    QVERIFY(port.open(QIODevice::ReadWrite));
    const QByteArray request = QByteArray(94, 'q') + "\r\n";
    const QByteArray answer = QByteArray("A").repeated(96);
    QElapsedTimer clock;
    qint64 requestCrossed = -1;
    board.addReplyFn("\r\n", [&] {
        requestCrossed = clock.elapsed();
        return answer;
    });
    clock.start();
    port.write(request);
    QByteArray got;
    QVERIFY(testkit::waitUntil(
        [&] {
            got += port.readAll();
            return got.size() >= answer.size();
        },
        10000));
    const qint64 answerCrossed = clock.elapsed();
    QCOMPARE(board.received(), request);
    QCOMPARE(got, answer);
    QVERIFY2(requestCrossed >= 99, qPrintable(QString::number(requestCrossed)));
    QVERIFY2(answerCrossed - requestCrossed >= 99, qPrintable(QString::number(answerCrossed - requestCrossed)));
}

QTEST_MAIN(TestHarnessWaits)
#include "tst_harness_waits.moc"
