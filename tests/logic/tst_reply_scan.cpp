// What counts as a board's answer: judged read by read, never found among
// other bytes.
#include <QTest>

#include "reply_scan.h"

using kalovan::ReplyScan;
using kalovan::ReplyVerdict;

Q_DECLARE_METATYPE(kalovan::ReplyVerdict)

namespace {

// Feeds the reads in order, each as one read of its own; every read starts a
// new attempt when `attempts` is set.
ReplyVerdict feedReads(ReplyScan &scan, const QList<QByteArray> &reads, bool attempts = false)
{
    for (const QByteArray &read : reads) {
        if (attempts)
            scan.startAttempt();
        scan.feed(read);
    }
    return scan.verdict();
}

} // namespace

class TestReplyScan : public QObject
{
    Q_OBJECT

private slots:
    void okAnswer_data();
    void okAnswer();
    void recordThenOk_data();
    void recordThenOk();
    void acknowledgement_data();
    void acknowledgement();
    void acknowledgementAttemptsAreIndependent();
    void triggerRecord_data();
    void triggerRecord();
    void laterBytesChangeNothing();
    void keepsNoMoreThanItsRecord();
};

void TestReplyScan::okAnswer_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<ReplyVerdict>("verdict");
    QTest::newRow("OK") << QList<QByteArray>{"OK"} << ReplyVerdict::Done;
    QTest::newRow("in two reads") << QList<QByteArray>{"O", "K"} << ReplyVerdict::Done;
    QTest::newRow("with its line end") << QList<QByteArray>{"OK\r\n"} << ReplyVerdict::Done;
    QTest::newRow("after a line end") << QList<QByteArray>{"\r\n", "OK"} << ReplyVerdict::Done;
    QTest::newRow("a tile's OK along with it") << QList<QByteArray>{"OK\r\nOK\r\n"} << ReplyVerdict::Done;
    QTest::newRow("an O alone waits") << QList<QByteArray>{"O"} << ReplyVerdict::Pending;
    QTest::newRow("nothing yet") << QList<QByteArray>{} << ReplyVerdict::Pending;
    QTest::newRow("noise before it") << QList<QByteArray>{"xOK"} << ReplyVerdict::Garbled;
    QTest::newRow("noise in an earlier read") << QList<QByteArray>{"x", "OK"} << ReplyVerdict::Garbled;
    QTest::newRow("O then not K") << QList<QByteArray>{"ON"} << ReplyVerdict::Garbled;
    QTest::newRow("lower case") << QList<QByteArray>{"ok"} << ReplyVerdict::Garbled;
    QTest::newRow("noise after it in the same read") << QList<QByteArray>{"OKfE"} << ReplyVerdict::Garbled;
    QTest::newRow("an O starting another OK after it") << QList<QByteArray>{"OKO"} << ReplyVerdict::Done;
    QTest::newRow("noise in a later read is too late") << QList<QByteArray>{"OK", "x"} << ReplyVerdict::Done;
}

void TestReplyScan::okAnswer()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(ReplyVerdict, verdict);
    ReplyScan scan(kalovan::okAnswer());
    QCOMPARE(feedReads(scan, reads), verdict);
    QCOMPARE(scan.record(), QByteArray());
}

void TestReplyScan::recordThenOk_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("optional"); // "OK" alone counts too (the sensor state)
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<ReplyVerdict>("verdict");
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("record and OK") << 3 << false << QList<QByteArray>{"\x01\x02\x03OK"} << ReplyVerdict::Done
                                   << QByteArray("\x01\x02\x03");
    QTest::newRow("record holding O K") << 4 << false << QList<QByteArray>{"\x01OK\x02", "OK"} << ReplyVerdict::Done
                                        << QByteArray("\x01OK\x02");
    QTest::newRow("record ending in O") << 2 << false << QList<QByteArray>{"\x05O", "OK"} << ReplyVerdict::Done
                                        << QByteArray("\x05O");
    QTest::newRow("byte by byte") << 2 << false << QList<QByteArray>{"a", "b", "O", "K"} << ReplyVerdict::Done
                                  << QByteArray("ab");
    QTest::newRow("record not complete") << 4 << false << QList<QByteArray>{"\x01\x02"} << ReplyVerdict::Pending
                                         << QByteArray("\x01\x02");
    // One byte short: the "O" of the answer completes the record and the
    // "K" that follows can be no answer.
    QTest::newRow("one byte short") << 4 << false << QList<QByteArray>{"\x01\x02\x03OK"} << ReplyVerdict::Garbled
                                    << QByteArray("\x01\x02\x03O");
    QTest::newRow("longer than its length") << 2 << false << QList<QByteArray>{"\x01\x02\x03OK"}
                                            << ReplyVerdict::Garbled << QByteArray("\x01\x02");
    QTest::newRow("noise after the record") << 2 << false << QList<QByteArray>{"ab", "zzOK"} << ReplyVerdict::Garbled
                                            << QByteArray("ab");
    QTest::newRow("OK alone is no record") << 1 << false << QList<QByteArray>{"OK"} << ReplyVerdict::Garbled
                                           << QByteArray("O");
    QTest::newRow("sensor on") << 1 << true << QList<QByteArray>{"\x01OK"} << ReplyVerdict::Done << QByteArray("\x01");
    QTest::newRow("sensor state left out") << 1 << true << QList<QByteArray>{"OK"} << ReplyVerdict::Done
                                           << QByteArray();
    QTest::newRow("sensor state left out, in two reads") << 1 << true << QList<QByteArray>{"O", "K"}
                                                         << ReplyVerdict::Done << QByteArray();
    QTest::newRow("sensor state the digit 1") << 1 << true << QList<QByteArray>{"1OK"} << ReplyVerdict::Done
                                              << QByteArray("1");
    QTest::newRow("sensor state byte O") << 1 << true << QList<QByteArray>{"O", "OK"} << ReplyVerdict::Done
                                         << QByteArray("O");
    QTest::newRow("sensor state and noise") << 1 << true << QList<QByteArray>{"\x01xOK"} << ReplyVerdict::Garbled
                                            << QByteArray("\x01");
}

void TestReplyScan::recordThenOk()
{
    QFETCH(int, length);
    QFETCH(bool, optional);
    QFETCH(QList<QByteArray>, reads);
    QFETCH(ReplyVerdict, verdict);
    QFETCH(QByteArray, record);
    ReplyScan scan(kalovan::okAnswer(length, optional));
    QCOMPARE(feedReads(scan, reads), verdict);
    QCOMPARE(scan.record(), record);
}

void TestReplyScan::acknowledgement_data()
{
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QList<QByteArray>>("reads"); // the reads of one attempt
    QTest::addColumn<ReplyVerdict>("verdict");
    QTest::addColumn<QByteArray>("first");
    QTest::newRow("f alone") << QByteArray("f") << QList<QByteArray>{"f"} << ReplyVerdict::Done << QByteArray("f");
    QTest::newRow("nothing") << QByteArray("f") << QList<QByteArray>{} << ReplyVerdict::Pending << QByteArray();
    QTest::newRow("f with more in its read") << QByteArray("f") << QList<QByteArray>{"fx"} << ReplyVerdict::Pending
                                             << QByteArray("f");
    QTest::newRow("f after other bytes") << QByteArray("f") << QList<QByteArray>{"x", "f"} << ReplyVerdict::Pending
                                         << QByteArray("x");
    QTest::newRow("E inside noise") << QByteArray("E") << QList<QByteArray>{"zzEzz"} << ReplyVerdict::Pending
                                    << QByteArray("z");
    QTest::newRow("two bytes expected, in two reads") << QByteArray("ab") << QList<QByteArray>{"a", "b"}
                                                      << ReplyVerdict::Done << QByteArray("a");
}

void TestReplyScan::acknowledgement()
{
    QFETCH(QByteArray, expected);
    QFETCH(QList<QByteArray>, reads);
    QFETCH(ReplyVerdict, verdict);
    QFETCH(QByteArray, first);
    ReplyScan scan(kalovan::acknowledgement(expected));
    scan.startAttempt();
    QCOMPARE(feedReads(scan, reads), verdict);
    QCOMPARE(scan.attemptFirstByte(), first);
}

void TestReplyScan::acknowledgementAttemptsAreIndependent()
{
    ReplyScan scan(kalovan::acknowledgement("E"));
    // A spoiled attempt never garbles the wait: the next one starts afresh.
    QCOMPARE(feedReads(scan, {"zE", "x"}, true), ReplyVerdict::Pending);
    QCOMPARE(scan.attemptFirstByte(), QByteArray("x"));
    scan.startAttempt();
    QCOMPARE(scan.attemptFirstByte(), QByteArray());
    QCOMPARE(scan.feed("E"), ReplyVerdict::Done);
}

void TestReplyScan::triggerRecord_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<ReplyVerdict>("verdict");
    QTest::addColumn<QByteArray>("record");
    const QByteArray six("\x01\x02\x03\x04\x05\x06");
    QTest::newRow("CR LF") << QList<QByteArray>{six + "\r\n"} << ReplyVerdict::Done << six + "\r";
    QTest::newRow("seventh byte CR ends at once") << QList<QByteArray>{six + "\r"} << ReplyVerdict::Done
                                                  << six + "\r";
    QTest::newRow("eighth byte LF") << QList<QByteArray>{six + "\x07", "\n"} << ReplyVerdict::Done
                                    << six + "\x07\n";
    QTest::newRow("six bytes are not a record") << QList<QByteArray>{six} << ReplyVerdict::Pending << six;
    QTest::newRow("eight bytes without a line end") << QList<QByteArray>{six + "\x07\x08\x09"}
                                                    << ReplyVerdict::Garbled << six + "\x07\x08";
}

void TestReplyScan::triggerRecord()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(ReplyVerdict, verdict);
    QFETCH(QByteArray, record);
    ReplyScan scan(kalovan::triggerRecord());
    QCOMPARE(feedReads(scan, reads), verdict);
    QCOMPARE(scan.record(), record);
}

void TestReplyScan::laterBytesChangeNothing()
{
    ReplyScan ok(kalovan::okAnswer(2));
    QCOMPARE(ok.feed("abOK"), ReplyVerdict::Done);
    QCOMPARE(ok.feed("garbage"), ReplyVerdict::Done);
    QCOMPARE(ok.record(), QByteArray("ab"));
    ReplyScan garbled(kalovan::okAnswer());
    QCOMPARE(garbled.feed("x"), ReplyVerdict::Garbled);
    QCOMPARE(garbled.feed("OK"), ReplyVerdict::Garbled);
}

void TestReplyScan::keepsNoMoreThanItsRecord()
{
    // A board that streams without end: whatever the scan keeps stays
    // within its record, however much arrives.
    const QByteArray chunk(4096, 'z');
    ReplyScan ack(kalovan::acknowledgement("f"));
    ReplyScan record(kalovan::okAnswer(65));
    for (int i = 0; i < 256; ++i) {
        ack.startAttempt();
        ack.feed(chunk);
        record.feed(chunk);
    }
    QCOMPARE(ack.verdict(), ReplyVerdict::Pending);
    QCOMPARE(record.verdict(), ReplyVerdict::Garbled);
    QCOMPARE(record.record().size(), 65);
}

QTEST_APPLESS_MAIN(TestReplyScan)
#include "tst_reply_scan.moc"
