// The attitude sensor's bytes: the state answer, the stored trigger, the
// stream's samples and the payloads of the switch and trigger writes; the
// stream's pace as its reader sees it.
#include <optional>

#include <QTest>

#include "attitude_record.h"
#include "bytes.h"
#include "connectguard.h"

using namespace kalovan;

using testkit::bytes;

class TestAttitudeRecord : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before every test function, so testkit::failOnConnectWarnings is in force
    // for each row of each test.
    void init() { testkit::failOnConnectWarnings(); }

    void sensorState_data();
    void sensorState();
    void trigger_data();
    void trigger();
    void shortTriggerRecord();
    void sample_data();
    void sample();
    void switchValue();
    void triggerFields_data();
    void triggerFields();
    void streamPace_data();
    void streamPace();
};

void TestAttitudeRecord::sensorState_data()
{
    // Only a one-byte answer holding the value 1 reads as on. An empty answer, the ASCII digit
    // '1', a zero byte and a two-byte answer that ends in 1 all read as off.
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<bool>("on");
    QTest::newRow("byte 1") << bytes({1}) << true;
    QTest::newRow("nothing before OK") << QByteArray() << false;
    QTest::newRow("the digit 1") << QByteArray("1") << false;
    QTest::newRow("byte 0") << bytes({0}) << false;
    QTest::newRow("byte 1 after another") << bytes({2, 1}) << false;
}

void TestAttitudeRecord::sensorState()
{
    QFETCH(QByteArray, state);
    QFETCH(bool, on);
    QCOMPARE(attitudeSensorOn(state), on);
}

void TestAttitudeRecord::trigger_data()
{
    QTest::addColumn<QByteArray>("record");
    // A record is six field bytes, then CR with or without LF. Group and run count read unsigned;
    // pitch, roll and yaw read signed, so 0xFE gives -2 and 0x80 gives -128.
    QTest::addColumn<QList<int>>("fields"); // group, run count, deviation, pitch, roll, yaw
    // A deviation byte of 0xFF reads back as 50, as the row's name calls it unset.
    QTest::newRow("signed references, unset deviation")
        << bytes({3, 5, 0xFF, 0xFE, 0x0A, 0x80, '\r', '\n'}) << QList<int>{3, 5, 50, -2, 10, -128};
    QTest::newRow("group and run count above 127 stay themselves")
        << bytes({200, 254, 0, 127, 0, 1, '\r', '\n'}) << QList<int>{200, 254, 0, 127, 0, 1};
    // The record ends in a bare CR and still decodes. 0xFF in group and run count reads as 0 here,
    // not 255, while a deviation of 200 is kept.
    QTest::newRow("never set group and run count") << bytes({0xFF, 0xFF, 200, 0, 0, 0, '\r'})
                                                   << QList<int>{0, 0, 200, 0, 0, 0};
    // Bytes after the line end are ignored; only the six fields count.
    QTest::newRow("bytes after the record") << bytes({1, 2, 3, 4, 5, 6, '\r', '\n', 9, 9})
                                            << QList<int>{1, 2, 3, 4, 5, 6};
}

void TestAttitudeRecord::trigger()
{
    QFETCH(QByteArray, record);
    QFETCH(QList<int>, fields);
    // Every row here has to decode. The failing lengths are in shortTriggerRecord.
    const std::optional<AttitudeTrigger> t = decodeAttitudeTrigger(record);
    QVERIFY(t);
    QCOMPARE((QList<int>{t->group, t->runCount, t->deviation, t->pitch, t->roll, t->yaw}), fields);
}

void TestAttitudeRecord::shortTriggerRecord()
{
    // Five bytes is one short of the six fields, so no trigger comes back; an empty record gives
    // none either.
    QVERIFY(!decodeAttitudeTrigger(bytes({1, 2, 3, 4, 5})));
    QVERIFY(!decodeAttitudeTrigger(QByteArray()));
}

void TestAttitudeRecord::sample_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QList<int>>("values");
    // A sample is three signed bytes, pitch, roll and yaw, so 0xFB reads as -5.
    QTest::newRow("one sample") << bytes({5, 0xFB, 0}) << true << QList<int>{5, -5, 0};
    // Only the first three bytes are read; the second sample, 6, -6, 1, is not returned.
    QTest::newRow("two samples: the first") << bytes({5, 0xFB, 0, 6, 0xFA, 1}) << true << QList<int>{5, -5, 0};
    QTest::newRow("extremes") << bytes({0x7F, 0x80, 0xFF}) << true << QList<int>{127, -128, -1};
    // Fewer than three bytes give no sample at all.
    QTest::newRow("two bytes") << bytes({5, 0xFB}) << false << QList<int>{};
    QTest::newRow("one byte") << bytes({5}) << false << QList<int>{};
    QTest::newRow("nothing") << QByteArray() << false << QList<int>{};
}

void TestAttitudeRecord::sample()
{
    QFETCH(QByteArray, chunk);
    QFETCH(bool, shown);
    QFETCH(QList<int>, values);
    const std::optional<AttitudeSample> s = decodeAttitudeSample(chunk);
    // shown says whether a sample comes back. Values are compared only then, since rows without a
    // sample list none.
    QCOMPARE(bool(s), shown);
    if (s)
        QCOMPARE((QList<int>{s->pitch, s->roll, s->yaw}), values);
}

void TestAttitudeRecord::switchValue()
{
    // The switch write is one byte: 1 turns the sensor on, 2 turns it off.
    QCOMPARE(attitudeSwitchValue(true), bytes({1}));
    QCOMPARE(attitudeSwitchValue(false), bytes({2}));
}

void TestAttitudeRecord::triggerFields_data()
{
    // Each text becomes a two-byte mark, '#' and a letter from A to F in field order, followed by
    // one value byte.
    QTest::addColumn<QStringList>("texts"); // group, run count, deviation, pitch, roll, yaw
    QTest::addColumn<QByteArray>("payload");
    // -3 is written as the byte 0xFD, its two's-complement form.
    QTest::newRow("reference from the live values")
        << QStringList{"7", "2", "10", "-3", "12", "0"}
        << bytes({'#', 'A', 7, '#', 'B', 2, '#', 'C', 10, '#', 'D', 0xFD, '#', 'E', 12, '#', 'F', 0});
    // 200 and 254 are kept as the unsigned bytes 0xC8 and 0xFE; -128 becomes 0x80 and -5 becomes
    // 0xFB.
    QTest::newRow("group 200 and run count 254 are unsigned")
        << QStringList{"200", "254", "180", "127", "-128", "-5"}
        << bytes({'#', 'A', 0xC8, '#', 'B', 0xFE, '#', 'C', 180, '#', 'D', 127, '#', 'E', 0x80, '#', 'F', 0xFB});
    // Text that is empty, not a whole number, a bare sign, blank or too large for a byte is
    // written as 0.
    QTest::newRow("no numbers")
        << QStringList{"", "x", "1.5", "-", "99999999999", " "}
        << bytes({'#', 'A', 0, '#', 'B', 0, '#', 'C', 0, '#', 'D', 0, '#', 'E', 0, '#', 'F', 0});
}

void TestAttitudeRecord::triggerFields()
{
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, payload);
    const QList<QByteArray> fields =
        attitudeTriggerFields(texts.at(0), texts.at(1), texts.at(2), texts.at(3), texts.at(4), texts.at(5));
    // A mark and a byte, each a write of its own.
    QCOMPARE(fields.size(), 12);
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(fields.at(i).size(), i % 2 == 0 ? 2 : 1);
    QCOMPARE(fields.join(), payload);
}

namespace {
// In streamPace's rows: the stream starts again.
constexpr qint64 kRestart = -1;
} // namespace

void TestAttitudeRecord::streamPace_data()
{
    // When chunks arrived (ms, one monotonic clock) -> the gap a stop must
    // wait out.
    QTest::addColumn<QList<qint64>>("chunks");
    // This is the largest gap between consecutive chunks still in the window. It is 0 until two
    // chunks have come.
    QTest::addColumn<int>("longestGapMs");
    QTest::newRow("no chunk") << QList<qint64>{} << 0;
    QTest::newRow("one chunk: no gap yet") << QList<qint64>{1000} << 0;
    QTest::newRow("even gaps") << QList<qint64>{0, 100, 200, 300} << 100;
    // Uneven gaps: the latest one is no measure of the pace.
    QTest::newRow("long, short, long, short") << QList<qint64>{0, 300, 360, 660, 720} << 300;
    QTest::newRow("the longest first, shorter ones after") << QList<qint64>{0, 400, 500, 550, 580, 600} << 400;
    QTest::newRow("short, long, short, long") << QList<qint64>{0, 60, 360, 420, 720} << 300;
    // The latest eight gaps tell the pace; older ones are forgotten.
    QTest::newRow("a long gap among the latest eight")
        << QList<qint64>{0, 500, 600, 700, 800, 900, 1000, 1100, 1200} << 500;
    QTest::newRow("a long gap before the latest eight")
        << QList<qint64>{0, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300} << 100;
    // Longer than two seconds is a pause in the stream, not its pace.
    QTest::newRow("a gap of two seconds") << QList<qint64>{0, 100, 2100, 2200} << 2000;
    QTest::newRow("a pause longer than two seconds") << QList<qint64>{0, 100, 2101, 2201} << 100;
    // A stream that starts again has no pace yet.
    QTest::newRow("restarted: earlier gaps forgotten") << QList<qint64>{0, 500, kRestart, 1000, 1100} << 100;
    QTest::newRow("restarted: one chunk since") << QList<qint64>{0, 500, kRestart, 600} << 0;
}

void TestAttitudeRecord::streamPace()
{
    QFETCH(QList<qint64>, chunks);
    QFETCH(int, longestGapMs);
    StreamPace pace;
    // Times are fed in row order. A kRestart entry calls reset at its place in the sequence, so
    // the chunks before it are cut off.
    for (qint64 at : chunks) {
        if (at == kRestart)
            pace.reset();
        else
            pace.chunkAt(at);
    }
    QCOMPARE(pace.longestGapMs(), longestGapMs);
}

QTEST_APPLESS_MAIN(TestAttitudeRecord)
#include "tst_attitude_record.moc"
