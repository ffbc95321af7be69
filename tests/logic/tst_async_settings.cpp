// The async board's settings as request lines: the reading and Apply in
// order, and which answer line ends each request's wait.
#include <QTest>

#include "async_settings.h"
#include "connectguard.h"

using namespace kalovan;

namespace {

// Keeps only the request text of each step, so whole plans can be compared as string lists.
QStringList requestsOf(const QList<AsyncStep> &plan)
{
    QStringList requests;
    for (const AsyncStep &step : plan)
        requests.append(step.request);
    return requests;
}

} // namespace

class TestAsyncSettings : public QObject
{
    Q_OBJECT

private slots:
    void init() { testkit::failOnConnectWarnings(); }

    void channelCounts_data();
    void channelCounts();
    void readPlan();
    void writePlan();
    void offsetsGoAsNumbers_data();
    void offsetsGoAsNumbers();
    void awaitedAnswer_data();
    void awaitedAnswer();
    void answerKeysTellFormsApart();
};

void TestAsyncSettings::channelCounts_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("exchanged");
    QTest::addColumn<int>("allBox");
    // Each row gives, for a board model number, how many channels are exchanged and how many the
    // all-box control uses. Unknown models, including 0, fall back to 16 on the all-box side.
    QTest::newRow("async board") << 42 << 32 << 32;
    QTest::newRow("model 34") << 34 << 24 << 24;
    // Model 11 exchanges a single channel, yet the all-box control still uses 16.
    QTest::newRow("model 11") << 11 << 1 << 16;
    QTest::newRow("model 10: none") << 10 << 0 << 16;
    QTest::newRow("no board") << 0 << 0 << 16;
    QTest::newRow("beyond the form") << 60 << 32 << 16;
}

void TestAsyncSettings::channelCounts()
{
    QFETCH(int, model);
    QFETCH(int, exchanged);
    QFETCH(int, allBox);
    QCOMPARE(asyncChannelCount(model), exchanged);
    QCOMPARE(asyncAllBoxChannels(model), allBox);
}

void TestAsyncSettings::readPlan()
{
    const QList<AsyncStep> plan = asyncReadPlan(32);
    // 32 start positions, 32 offsets and 4 board settings make 68 steps; channel steps count from
    // 1.
    QCOMPARE(plan.size(), 68);
    QCOMPARE(plan.at(0).request, QStringLiteral("~GET+STARTPOS=1\r\n"));
    QCOMPARE(plan.at(0).channel, 1);
    QCOMPARE(plan.at(31).request, QStringLiteral("~GET+STARTPOS=32\r\n"));
    QCOMPARE(plan.at(32).request, QStringLiteral("~GET+OFFSET=1\r\n"));
    QCOMPARE(plan.at(63).request, QStringLiteral("~GET+OFFSET=32\r\n"));
    QCOMPARE(plan.at(63).channel, 32);
    QCOMPARE(requestsOf(plan.mid(64)), (QStringList{"~GET+UARTBAUDRATE\r\n", "~GET+RS485BAUDRATE\r\n",
                                                    "~GET+PROTOCOL\r\n", "~GET+ADDR\r\n"}));
    // Board settings carry channel 0, which marks them as not tied to a channel.
    for (const AsyncStep &step : plan.mid(64))
        QCOMPARE(step.channel, 0);
    // Without channels only the board settings are read.
    QCOMPARE(requestsOf(asyncReadPlan(0)), requestsOf(plan.mid(64)));
}

void TestAsyncSettings::writePlan()
{
    AsyncSettings settings;
    for (int n = 0; n < kAsyncChannels; ++n) {
        settings.startPositions[n] = 600 + n;
        settings.offsets[n] = QString::number(n - 10);
    }
    settings.uartIndex = 2;
    settings.rs485Index = 5;
    settings.protocolIndex = 1;
    settings.address = 17;
    const QList<AsyncStep> plan = asyncWritePlan(settings, 32);
    // The write plan is the read plan's 68 steps plus a closing SETWRITE, 69 in all. Its channel
    // number comes before the "=", not after it as in reads.
    QCOMPARE(plan.size(), 69);
    QCOMPARE(plan.at(0).request, QStringLiteral("~SET+STARTPOS1=600\r\n"));
    QCOMPARE(plan.at(31).request, QStringLiteral("~SET+STARTPOS32=631\r\n"));
    QCOMPARE(plan.at(32).request, QStringLiteral("~SET+OFFSET1=-10\r\n"));
    // Offsets are set to n - 10, so channel 1 gets -10 and channel 32 gets 21.
    QCOMPARE(plan.at(63).request, QStringLiteral("~SET+OFFSET32=21\r\n"));
    QCOMPARE(plan.at(63).channel, 32);
    // Board settings are written in a different order from the one they are read in, with the
    // protocol first and the commit last.
    QCOMPARE(requestsOf(plan.mid(64)), (QStringList{"~SET+PROTOCOL=1\r\n", "~SET+UARTBAUDRATE=2\r\n",
                                                    "~SET+RS485BAUDRATE=5\r\n", "~SET+ADDR=17\r\n",
                                                    "~SETWRITE\r\n"}));
    QCOMPARE(requestsOf(asyncWritePlan(settings, 1)),
             (QStringList{"~SET+STARTPOS1=600\r\n", "~SET+OFFSET1=-10\r\n"} + requestsOf(plan.mid(64))));
}

void TestAsyncSettings::offsetsGoAsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    // Offset text is sent as a whole number: empty and a lone minus become 0, and leading zeros
    // are dropped. A value beyond the range shown by the board is passed on unchanged.
    QTest::newRow("empty") << "" << "~SET+OFFSET3=0\r\n";
    QTest::newRow("lone minus") << "-" << "~SET+OFFSET3=0\r\n";
    QTest::newRow("negative") << "-99" << "~SET+OFFSET3=-99\r\n";
    QTest::newRow("leading zero") << "007" << "~SET+OFFSET3=7\r\n";
    QTest::newRow("shown from the board beyond the range") << "150" << "~SET+OFFSET3=150\r\n";
}

void TestAsyncSettings::offsetsGoAsNumbers()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    AsyncSettings settings;
    settings.offsets[2] = text;
    // With 3 channels, steps 0 to 2 are start positions and 3 to 5 are offsets, so step 5 is
    // OFFSET3, written from offsets[2].
    QCOMPARE(asyncWritePlan(settings, 3).at(5).request, written);
}

void TestAsyncSettings::awaitedAnswer_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("key");
    // Each row maps a request to the answer key that ends its wait: true marks the SET form, and
    // the channel is taken from the request when it has one.
    QTest::newRow("start position read") << "~GET+STARTPOS=5\r\n" << asyncAnswerKey(false, "STARTPOS", 5);
    QTest::newRow("offset read") << "~GET+OFFSET=32\r\n" << asyncAnswerKey(false, "OFFSET", 32);
    QTest::newRow("setting read") << "~GET+RS485BAUDRATE\r\n" << asyncAnswerKey(false, "RS485BAUDRATE");
    QTest::newRow("start position write") << "~SET+STARTPOS5=1500\r\n" << asyncAnswerKey(true, "STARTPOS", 5);
    QTest::newRow("empty offset write") << "~SET+OFFSET3=\r\n" << asyncAnswerKey(true, "OFFSET", 3);
    QTest::newRow("setting with digits") << "~SET+RS485BAUDRATE=2\r\n" << asyncAnswerKey(true, "RS485BAUDRATE");
    // A request without CRLF is still recognised.
    QTest::newRow("address write") << "~SET+ADDR=4" << asyncAnswerKey(true, "ADDR");
    // The commit is awaited as a plain reply, not in the SET form.
    QTest::newRow("commit") << "~SETWRITE\r\n" << asyncAnswerKey(false, "SETWRITE");
    // Text that is no request yields an empty key.
    QTest::newRow("no request") << "hello\r\n" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestAsyncSettings::awaitedAnswer()
{
    QFETCH(QString, request);
    QFETCH(QString, key);
    QCOMPARE(awaitedAnswerKey(request), key);
}

void TestAsyncSettings::answerKeysTellFormsApart()
{
    // The keys must differ pairwise, including ADDR with no channel against ADDR with channel 0.
    const QStringList keys{asyncAnswerKey(false, "STARTPOS", 5), asyncAnswerKey(true, "STARTPOS", 5),
                           asyncAnswerKey(false, "STARTPOS", 9), asyncAnswerKey(false, "OFFSET", 5),
                           asyncAnswerKey(false, "ADDR"),        asyncAnswerKey(false, "ADDR", 0),
                           asyncAnswerKey(true, "ADDR")};
    for (int i = 0; i < keys.size(); ++i)
        for (int j = i + 1; j < keys.size(); ++j)
            QVERIFY2(keys.at(i) != keys.at(j), qPrintable(keys.at(i)));
}

// QTEST_APPLESS_MAIN creates no application object, which is enough because these functions only
// build strings.
QTEST_APPLESS_MAIN(TestAsyncSettings)
#include "tst_async_settings.moc"
