// What counts as a board's answer: judged on the bytes and on when they
// came, never on how they were cut into reads, and never found among other
// bytes.
#include <QTest>

#include "bytes.h"
#include "reply_scan.h"

using kalovan::ReplyRule;
using kalovan::ReplyScan;
using kalovan::ReplyVerdict;
using testkit::bytes;

// Registered so that ReplyVerdict can be a data column read by QFETCH; Reads and ReplyRule are
// registered below for the same reason.
Q_DECLARE_METATYPE(kalovan::ReplyVerdict)

namespace {

// Reads as the wait takes them: the bytes, and when they came.
struct Read {
    // Time of the read in milliseconds, on the same clock as the times given to feed() and
    // settle().
    qint64 at;
    QByteArray bytes;
};
using Reads = QList<Read>;

// Plays the reads as the wait engine does: before a read, a quiet spell
// that has run out is settled (the engine wakes at settlesAt()); after the
// last one the line is looked at once more at `endAt`.
ReplyVerdict play(ReplyScan &scan, const Reads &reads, qint64 endAt)
{
    // A settling time that falls at or before a read is delivered before that read is fed. Without
    // this, bytes after a quiet spell would join the earlier burst, which is the case
    // bytesFedPastAnUnseenQuiet tests on purpose.
    for (const Read &read : reads) {
        // A negative settlesAt() means nothing is waiting to settle, as after Done, where the
        // tests expect -1.
        const qint64 settles = scan.settlesAt();
        if (settles >= 0 && settles <= read.at)
            scan.settle(settles);
        scan.feed(read.bytes, read.at);
    }
    // After the last read there is one more due settle, and then a final settle at endAt gives the
    // verdict. For example, 'xOK' at 0 with endAt 20 settles at 20 and is Done. With endAt 19 the
    // due time of 20 is not reached, so the final settle(19) returns Pending.
    const qint64 settles = scan.settlesAt();
    if (settles >= 0 && settles <= endAt)
        scan.settle(settles);
    return scan.settle(endAt);
}

// The same bytes at the same times, each in a read of its own.
Reads byteByByte(const Reads &reads)
{
    // Every byte keeps its read's time, so only the cutting changes. Any difference in verdict can
    // then come only from how the reads were split.
    Reads split;
    for (const Read &read : reads)
        for (char c : read.bytes)
            split.append({read.at, QByteArray(1, c)});
    return split;
}

// Plays the reads as given and byte by byte: the verdict and the record
// must not depend on how the bytes were cut into reads.
void checkPlay(const ReplyRule &rule, const Reads &reads, qint64 endAt, ReplyVerdict verdict,
               const QByteArray &record)
{
    // Two fresh scans are used, since a scan keeps its state and verdict once it has settled.
    ReplyScan whole(rule);
    QCOMPARE(play(whole, reads, endAt), verdict);
    QCOMPARE(whole.record(), record);
    ReplyScan pieces(rule);
    QCOMPARE(play(pieces, byteByByte(reads), endAt), verdict);
    QCOMPARE(pieces.record(), record);
}

// The timed rows assume kQuiet is 20 ms: 'OK' at 0 is Done at 20 and Pending at 19. Stray counts
// are written in terms of kStrays, which the row names count as 16.
constexpr int kQuiet = kalovan::kReplyQuietMs;
constexpr int kStrays = kalovan::kReplyStrayBytes;

ReplyRule sensorState()
{
    // A one-byte record before the OK. It may be left out, and line ends before it never fill it,
    // as the sensor rows in settledOk_data show.
    ReplyRule rule = kalovan::settledOkAnswer(1, kStrays, kQuiet);
    rule.recordOptional = true;
    rule.skipLeadingLineEnds = true;
    return rule;
}

} // namespace

Q_DECLARE_METATYPE(Reads)
Q_DECLARE_METATYPE(kalovan::ReplyRule)

class TestReplyScan : public QObject
{
    Q_OBJECT

private slots:
    void lineOk_data();
    void lineOk();
    void tcpLineOk_data();
    void tcpLineOk();
    void settledOk_data();
    void settledOk();
    void acknowledgement_data();
    void acknowledgement();
    void attemptsRememberTheirFirstByte();
    void bytesFedPastAnUnseenQuiet_data();
    void bytesFedPastAnUnseenQuiet();
    void triggerRecord_data();
    void triggerRecord();
    void endMark_data();
    void endMark();
    void quietLine_data();
    void quietLine();
    void laterBytesChangeNothing();
    void keepsNoMoreThanItsRecord();
};

void TestReplyScan::lineOk_data()
{
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<qint64>("endAt");
    QTest::addColumn<ReplyVerdict>("verdict");
    // Nothing but line ends before it: taken at its "K", whatever follows.
    QTest::newRow("OK") << Reads{{0, "OK"}} << qint64(0) << ReplyVerdict::Done;
    QTest::newRow("OK with its line end") << Reads{{0, "OK\r\n"}} << qint64(0) << ReplyVerdict::Done;
    QTest::newRow("in two reads") << Reads{{0, "O"}, {3, "K"}} << qint64(3) << ReplyVerdict::Done;
    // O and K 100 ms apart still join here, because nothing but line ends came before them.
    // Compare the later row where a stray precedes the O.
    QTest::newRow("O and K far apart") << Reads{{0, "O"}, {100, "K"}} << qint64(100) << ReplyVerdict::Done;
    QTest::newRow("after a line end") << Reads{{0, "\r\n"}, {1, "OK"}} << qint64(1) << ReplyVerdict::Done;
    QTest::newRow("a tile's OK along with it") << Reads{{0, "OK\r\nOK\r\n"}} << qint64(0) << ReplyVerdict::Done;
    QTest::newRow("noise after it in the same read") << Reads{{0, "OKfE"}} << qint64(0) << ReplyVerdict::Done;
    QTest::newRow("noise in a later read") << Reads{{0, "OK"}, {1, "x"}} << qint64(1) << ReplyVerdict::Done;
    QTest::newRow("an O alone waits") << Reads{{0, "O"}} << qint64(1000) << ReplyVerdict::Pending;
    QTest::newRow("nothing yet") << Reads{} << qint64(1000) << ReplyVerdict::Pending;

    // After stray bytes: the last thing sent, settled by the quiet after it.
    QTest::newRow("00 OK") << Reads{{0, bytes({0x00}) + "OK"}} << qint64(20) << ReplyVerdict::Done;
    QTest::newRow("00 OK, not quiet long enough") << Reads{{0, bytes({0x00}) + "OK"}} << qint64(19)
                                                  << ReplyVerdict::Pending;
    QTest::newRow("00 00 OK") << Reads{{0, bytes({0x00, 0x00}) + "OK"}} << qint64(20) << ReplyVerdict::Done;
    QTest::newRow("FF OK") << Reads{{0, bytes({0xff}) + "OK"}} << qint64(20) << ReplyVerdict::Done;
    QTest::newRow("noise before it") << Reads{{0, "xOK"}} << qint64(20) << ReplyVerdict::Done;
    // The line end after the OK restarts the quiet: it came at 10, so the verdict waits until 30.
    QTest::newRow("quiet counts from its line end") << Reads{{0, "xOK"}, {10, "\r\n"}} << qint64(29)
                                                    << ReplyVerdict::Pending;
    QTest::newRow("OK and its line end, then quiet") << Reads{{0, "xOK"}, {10, "\r\n"}} << qint64(30)
                                                     << ReplyVerdict::Done;
    // The quiet after the stray at 1000 does not make the line clean again. The OK at 3000 still
    // needs its own 20 ms, up to 3020.
    QTest::newRow("a stray at 1 s, OK at 3 s, not yet quiet")
        << Reads{{1000, bytes({0x00})}, {3000, "OK"}} << qint64(3019) << ReplyVerdict::Pending;
    QTest::newRow("a stray at 1 s, OK at 3 s")
        << Reads{{1000, bytes({0x00})}, {3000, "OK"}} << qint64(3020) << ReplyVerdict::Done;
    // A stray byte after it undoes nothing: the quiet counts from that byte.
    QTest::newRow("OK, then a stray byte, not yet quiet") << Reads{{0, bytes({0x00}) + "OK"}, {5, "x"}}
                                                          << qint64(24) << ReplyVerdict::Pending;
    QTest::newRow("OK, then a stray byte") << Reads{{0, bytes({0x00}) + "OK"}, {5, "x"}} << qint64(25)
                                           << ReplyVerdict::Done;
    QTest::newRow("OK, then noise in the same read") << Reads{{0, "xOKy"}} << qint64(20) << ReplyVerdict::Done;
    // Strays after the OK count with those before it: 10 plus kStrays - 9 is kStrays + 1, one over
    // the limit, so the answer is never taken.
    QTest::newRow("OK inside more noise than allowed")
        << Reads{{0, QByteArray(10, 'z') + "OK" + QByteArray(kStrays - 9, 'z')}} << qint64(1000)
        << ReplyVerdict::Pending;
    // A read every 5 ms never leaves 20 ms of quiet, so the OKs in the stream never settle.
    Reads stream;
    for (int i = 0; i < 100; ++i)
        stream.append({i * 5, "xOKfE\x01OK"});
    QTest::newRow("a stream holding OK that never goes quiet") << stream << qint64(499) << ReplyVerdict::Pending;
    // Exactly kStrays stray bytes are allowed; one more, in the next row, leaves the wait Pending.
    QTest::newRow("16 strays, then OK in one burst") << Reads{{0, QByteArray(kStrays, 'z') + "OK"}} << qint64(20)
                                                     << ReplyVerdict::Done;
    QTest::newRow("17 strays, then OK in one burst") << Reads{{0, QByteArray(kStrays + 1, 'z') + "OK"}}
                                                     << qint64(1000) << ReplyVerdict::Pending;
    // kStrays - 1 strays plus an OK that is followed by another OK make kStrays + 1 strays before
    // the last OK.
    QTest::newRow("an OK among the strays counts as two of them")
        << Reads{{0, QByteArray(kStrays - 1, 'z') + "OKOK"}} << qint64(1000) << ReplyVerdict::Pending;
    // A quiet spell parts what came before from what follows.
    QTest::newRow("17 strays, quiet, then OK") << Reads{{0, QByteArray(kStrays + 1, 'z')}, {100, "OK"}}
                                               << qint64(120) << ReplyVerdict::Done;
    QTest::newRow("17 strays, quiet, a line end, then OK")
        << Reads{{0, QByteArray(kStrays + 1, 'z')}, {100, "\r\n"}, {101, "OK"}} << qint64(121) << ReplyVerdict::Done;
    // Once a stray has come, a quiet spell between O and K splits them into separate bursts, and
    // no OK is formed.
    QTest::newRow("a stray, then O and K parted by a quiet spell")
        << Reads{{0, bytes({0x00}) + "O"}, {100, "K"}} << qint64(1000) << ReplyVerdict::Pending;
    // No "OK" at all: other bytes never fail the wait.
    QTest::newRow("lower case") << Reads{{0, "ok"}} << qint64(1000) << ReplyVerdict::Pending;
    QTest::newRow("O then not K") << Reads{{0, "ON"}} << qint64(1000) << ReplyVerdict::Pending;
    QTest::newRow("O, line end, K") << Reads{{0, "O\r\nK"}} << qint64(1000) << ReplyVerdict::Pending;
}

void TestReplyScan::lineOk()
{
    QFETCH(Reads, reads);
    QFETCH(qint64, endAt);
    QFETCH(ReplyVerdict, verdict);
    // This rule keeps no record, so the expected record is always empty.
    checkPlay(kalovan::lineOkAnswer(kStrays, kQuiet), reads, endAt, verdict, QByteArray());
}

void TestReplyScan::tcpLineOk_data()
{
    // Each entry is one read of the socket: a server's reply comes whole.
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<qint64>("endAt");
    QTest::addColumn<ReplyVerdict>("verdict");
    QTest::newRow("OK") << Reads{{0, "OK"}} << qint64(0) << ReplyVerdict::Done;
    QTest::newRow("OK with its line end") << Reads{{0, "OK\r\n"}} << qint64(0) << ReplyVerdict::Done;
    // Line ends on either side of the OK do not spoil a reply.
    QTest::newRow("line ends around it") << Reads{{0, "\r\nOK\r\n"}} << qint64(0) << ReplyVerdict::Done;
    QTest::newRow("O and K in two reads") << Reads{{0, "O"}, {3, "K"}} << qint64(3) << ReplyVerdict::Done;
    QTest::newRow("O, a quiet spell, K") << Reads{{0, "O"}, {100, "K\r\n"}} << qint64(100) << ReplyVerdict::Done;
    // A second OK, in the same read or a later one, is harmless once the first has been taken.
    QTest::newRow("OK twice in one read") << Reads{{0, "OK\r\nOK\r\n"}} << qint64(0) << ReplyVerdict::Done;
    QTest::newRow("OK, then another in a later read") << Reads{{0, "OK"}, {10, "OK"}} << qint64(10)
                                                       << ReplyVerdict::Done;
    QTest::newRow("OK, then noise in a later read") << Reads{{0, "OK"}, {1, "x"}} << qint64(1)
                                                     << ReplyVerdict::Done;
    // A trailing O is held until its K arrives in the next read, and the verdict is then Done at
    // once.
    QTest::newRow("an O after it waits for its K") << Reads{{0, "OKO"}, {5, "K"}} << qint64(5)
                                                   << ReplyVerdict::Done;
    QTest::newRow("an O after it and no K") << Reads{{0, "OKO"}} << qint64(1000) << ReplyVerdict::Pending;

    // Any other byte in the read spoils it, after the "OK" as well as before.
    QTest::newRow("OKx") << Reads{{0, "OKx"}} << qint64(1000) << ReplyVerdict::Pending;
    QTest::newRow("OKAY") << Reads{{0, "OKAY"}} << qint64(1000) << ReplyVerdict::Pending;
    QTest::newRow("OK, ERROR") << Reads{{0, "OK\r\nERROR\r\n"}} << qint64(1000) << ReplyVerdict::Pending;
    QTest::newRow("line ends, OK, ERR") << Reads{{0, "\r\nOK\r\nERR"}} << qint64(1000) << ReplyVerdict::Pending;
    QTest::newRow("#OK") << Reads{{0, "#OK"}} << qint64(1000) << ReplyVerdict::Pending;
    QTest::newRow("x, OK") << Reads{{0, "x\r\nOK"}} << qint64(1000) << ReplyVerdict::Pending;
    QTest::newRow("00 00 OK") << Reads{{0, bytes({0x00, 0x00}) + "OK"}} << qint64(1000) << ReplyVerdict::Pending;
    QTest::newRow("O, line end, K") << Reads{{0, "O\r\nK"}} << qint64(1000) << ReplyVerdict::Pending;
    QTest::newRow("O, then x") << Reads{{0, "O"}, {5, "x"}} << qint64(1000) << ReplyVerdict::Pending;
    QTest::newRow("OKO, then x") << Reads{{0, "OKO"}, {5, "x"}} << qint64(1000) << ReplyVerdict::Pending;
    // The next reply, after a quiet spell, may be the answer: an "OK" alone,
    // settled by the quiet after it.
    QTest::newRow("OKx, quiet, OK") << Reads{{0, "OKx"}, {100, "OK"}} << qint64(120) << ReplyVerdict::Done;
    QTest::newRow("OKx, quiet, OK, not yet quiet") << Reads{{0, "OKx"}, {100, "OK"}} << qint64(119)
                                                   << ReplyVerdict::Pending;
    QTest::newRow("OKx, quiet, OKx") << Reads{{0, "OKx"}, {100, "OKx"}} << qint64(1000) << ReplyVerdict::Pending;
    // An OK only 5 ms after a spoiled reply is no new reply, since no quiet parted the two, so the
    // wait stays Pending.
    QTest::newRow("OKx, then OK before the quiet") << Reads{{0, "OKx"}, {5, "OK"}} << qint64(1000)
                                                   << ReplyVerdict::Pending;
}

void TestReplyScan::tcpLineOk()
{
    QFETCH(Reads, reads);
    QFETCH(qint64, endAt);
    QFETCH(ReplyVerdict, verdict);
    // Played as read only: here the reads are the server's replies.
    ReplyScan scan(kalovan::tcpLineOkAnswer(kQuiet));
    QCOMPARE(play(scan, reads, endAt), verdict);
}

void TestReplyScan::settledOk_data()
{
    QTest::addColumn<ReplyRule>("rule");
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<qint64>("endAt");
    QTest::addColumn<ReplyVerdict>("verdict");
    QTest::addColumn<QByteArray>("record");
    // Record length 0: only the OK and the quiet after it matter. Unlike lineOk, too many strays
    // end this wait as Garbled.
    const ReplyRule write = kalovan::settledOkAnswer(0, kStrays, kQuiet);
    QTest::newRow("OK, then quiet") << write << Reads{{0, "OK"}} << qint64(20) << ReplyVerdict::Done << QByteArray();
    QTest::newRow("OK, not quiet long enough") << write << Reads{{0, "OK"}} << qint64(19) << ReplyVerdict::Pending
                                               << QByteArray();
    QTest::newRow("quiet counts from the line end") << write << Reads{{0, "OK"}, {10, "\r\n"}} << qint64(29)
                                                    << ReplyVerdict::Pending << QByteArray();
    QTest::newRow("OK with line ends, then quiet") << write << Reads{{0, "OK"}, {10, "\r\n"}} << qint64(30)
                                                   << ReplyVerdict::Done << QByteArray();
    // An O and a K 15 ms apart, in separate reads, still form the answer.
    QTest::newRow("O and K apart") << write << Reads{{0, "O"}, {15, "K"}} << qint64(40) << ReplyVerdict::Done
                                   << QByteArray();
    QTest::newRow("stray bytes before it") << write << Reads{{0, "\x05x"}, {4, "OK\r\n"}} << qint64(50)
                                           << ReplyVerdict::Done << QByteArray();
    // A stray byte after it (a terminating zero) undoes nothing: the quiet
    // counts from that byte.
    QTest::newRow("a byte after it") << write << Reads{{0, QByteArray("OK\r\n\0", 5)}} << qint64(20)
                                     << ReplyVerdict::Done << QByteArray();
    QTest::newRow("a byte after it, not yet quiet") << write << Reads{{0, "OK"}, {10, "x"}} << qint64(29)
                                                    << ReplyVerdict::Pending << QByteArray();
    QTest::newRow("a byte after it, later") << write << Reads{{0, "OK"}, {10, "x"}} << qint64(30)
                                            << ReplyVerdict::Done << QByteArray();
    // 10 strays before the OK and kStrays - 9 after it make kStrays + 1 in one burst. The result
    // is Garbled at time 0, without waiting for any quiet.
    QTest::newRow("OK inside more strays than allowed")
        << write << Reads{{0, QByteArray(10, 'z') + "OK" + QByteArray(kStrays - 9, 'z')}} << qint64(0)
        << ReplyVerdict::Garbled << QByteArray();
    // xyz stays within the stray limit, and its quiet lets the OK at 200 start afresh, Done at
    // 220.
    QTest::newRow("noise, quiet, then OK") << write << Reads{{0, "xyz"}, {200, "OK"}} << qint64(220)
                                           << ReplyVerdict::Done << QByteArray();
    QTest::newRow("more strays than allowed") << write << Reads{{0, QByteArray(kStrays + 1, 'z')}} << qint64(0)
                                              << ReplyVerdict::Garbled << QByteArray();
    // As in the lineOk row, an OK that has not settled counts as two strays, so kStrays OKs with
    // no quiet between them pass the limit at once.
    QTest::newRow("a stream of OKs") << write << Reads{{0, QByteArray("OK").repeated(kStrays)}} << qint64(0)
                                     << ReplyVerdict::Garbled << QByteArray();

    // The record is the first N bytes that come. Only after them is an OK looked for.
    const ReplyRule record3 = kalovan::settledOkAnswer(3, kStrays, kQuiet);
    QTest::newRow("record and OK") << record3 << Reads{{0, "\x01\x02\x03OK"}} << qint64(20) << ReplyVerdict::Done
                                   << QByteArray("\x01\x02\x03");
    // The record's last byte, O, does not pair with the K that follows it. The answer is the OK
    // read at 1, settled at 21.
    QTest::newRow("record ending in O") << kalovan::settledOkAnswer(2, kStrays, kQuiet) << Reads{{0, "\x05O"}, {1, "OK"}}
                                        << qint64(21) << ReplyVerdict::Done << QByteArray("\x05O");
    // An OK inside the record's four bytes is record, not answer, and only the OK read at 1 ends
    // the wait.
    QTest::newRow("record holding O K") << kalovan::settledOkAnswer(4, kStrays, kQuiet)
                                        << Reads{{0, "\x01OK\x02"}, {1, "OK"}} << qint64(21) << ReplyVerdict::Done
                                        << QByteArray("\x01OK\x02");
    // Record bytes "OK" end nothing, even when the line falls quiet after them.
    QTest::newRow("record bytes OK, then quiet") << kalovan::settledOkAnswer(4, kStrays, kQuiet)
                                                 << Reads{{0, "OK\x01\x02"}} << qint64(100) << ReplyVerdict::Pending
                                                 << QByteArray("OK\x01\x02");
    // Two of three record bytes leave the wait Pending, however long the line stays quiet.
    QTest::newRow("record not complete") << record3 << Reads{{0, "\x01\x02"}} << qint64(100)
                                         << ReplyVerdict::Pending << QByteArray("\x01\x02");
    // A newer firmware's longer record: the bytes past the ones used are
    // passed over.
    QTest::newRow("longer record") << kalovan::settledOkAnswer(2, 1024, kQuiet) << Reads{{0, "\x01\x02\x03\x04OK"}}
                                   << qint64(20) << ReplyVerdict::Done << QByteArray("\x01\x02");
    QTest::newRow("longer record holding OK") << kalovan::settledOkAnswer(2, 1024, kQuiet)
                                              << Reads{{0, "\x01\x02OK\x03"}, {5, "OK\r\n"}} << qint64(25)
                                              << ReplyVerdict::Done << QByteArray("\x01\x02");
    // 1025 bytes past the record exceed the limit of 1024 by one, giving Garbled at once. The
    // first two bytes are still kept as the record.
    QTest::newRow("too long a record") << kalovan::settledOkAnswer(2, 1024, kQuiet)
                                       << Reads{{0, QByteArray(2 + 1025, '\x07')}} << qint64(0)
                                       << ReplyVerdict::Garbled << QByteArray("\x07\x07");
    // A record may end in "O" "K" with its answer later: an "OK" within the
    // record's length is no answer, however quiet the line falls after it.
    QTest::newRow("a short record is no answer") << record3 << Reads{{0, "\x01OK"}} << qint64(500)
                                                 << ReplyVerdict::Pending << QByteArray("\x01OK");
    // The OK at 100 comes after the record is complete and after a quiet spell, so it is the
    // answer, Done at 120.
    QTest::newRow("a record ending in O K, quiet, then its answer")
        << record3 << Reads{{0, "\x01OK"}, {100, "OK"}} << qint64(120) << ReplyVerdict::Done << QByteArray("\x01OK");

    const ReplyRule state = sensorState();
    // The state byte is kept as the record. With skipLeadingLineEnds, line ends before it are not
    // taken as the state. With recordOptional, a bare OK is Done with an empty record.
    QTest::newRow("sensor on") << state << Reads{{0, "\x01OK"}} << qint64(20) << ReplyVerdict::Done
                               << QByteArray("\x01");
    QTest::newRow("sensor state left out") << state << Reads{{0, "OK"}} << qint64(20) << ReplyVerdict::Done
                                           << QByteArray();
    QTest::newRow("a line end is no state") << state << Reads{{0, "\r\n\x01OK\r\n"}} << qint64(20)
                                            << ReplyVerdict::Done << QByteArray("\x01");
    QTest::newRow("line ends, state left out") << state << Reads{{0, "\r\n"}, {2, "OK"}} << qint64(22)
                                               << ReplyVerdict::Done << QByteArray();
    // Any byte may be the state, even the digit 1 or an O. An O that fills the record does not
    // start the answer's OK.
    QTest::newRow("state the digit 1") << state << Reads{{0, "1OK"}} << qint64(20) << ReplyVerdict::Done
                                       << QByteArray("1");
    QTest::newRow("state byte O") << state << Reads{{0, "O"}, {2, "OK"}} << qint64(22) << ReplyVerdict::Done
                                  << QByteArray("O");
    // The x after the state is counted as a stray, not added to the record.
    QTest::newRow("state and a stray byte") << state << Reads{{0, "\x01xOK"}} << qint64(20) << ReplyVerdict::Done
                                            << QByteArray("\x01");
    QTest::newRow("a stray byte after the OK") << state << Reads{{0, QByteArray("\x01OK\0", 4)}} << qint64(20)
                                               << ReplyVerdict::Done << QByteArray("\x01");
    // The state is kept even when the strays after it end the wait as Garbled.
    QTest::newRow("state and more strays than allowed") << state << Reads{{0, "\x01" + QByteArray(kStrays + 1, 'x')}}
                                                        << qint64(0) << ReplyVerdict::Garbled << QByteArray("\x01");
}

void TestReplyScan::settledOk()
{
    QFETCH(ReplyRule, rule);
    QFETCH(Reads, reads);
    QFETCH(qint64, endAt);
    QFETCH(ReplyVerdict, verdict);
    QFETCH(QByteArray, record);
    checkPlay(rule, reads, endAt, verdict, record);
}

void TestReplyScan::acknowledgement_data()
{
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<qint64>("endAt");
    QTest::addColumn<ReplyVerdict>("verdict");
    // The line was quiet before the request.
    QTest::addColumn<bool>("quietBefore");
    // The answer is the single letter given to acknowledgement(), here f. Found after other bytes,
    // it must still be followed by 20 ms of quiet.
    QTest::newRow("f, then quiet") << Reads{{0, "f"}} << qint64(20) << ReplyVerdict::Done << false;
    QTest::newRow("f, not quiet long enough") << Reads{{0, "f"}} << qint64(19) << ReplyVerdict::Pending << false;
    QTest::newRow("f with its line end") << Reads{{0, "f\r\n"}} << qint64(20) << ReplyVerdict::Done << false;
    QTest::newRow("a stray byte before it") << Reads{{0, "xf"}} << qint64(20) << ReplyVerdict::Done << false;
    QTest::newRow("a stray byte, f much later") << Reads{{0, "x"}, {300, "f"}} << qint64(320) << ReplyVerdict::Done
                                                << false;
    // A stray byte after it undoes nothing: the quiet counts from that byte.
    QTest::newRow("f, then another byte") << Reads{{0, "fx"}} << qint64(20) << ReplyVerdict::Done << false;
    QTest::newRow("f, a byte soon after, not yet quiet") << Reads{{0, "f"}, {10, "x"}} << qint64(29)
                                                         << ReplyVerdict::Pending << false;
    QTest::newRow("f, a byte soon after") << Reads{{0, "f"}, {10, "x"}} << qint64(30) << ReplyVerdict::Done << false;
    // 10 + kStrays - 9 noise bytes around the letter is one over the limit. Unlike settledOk, this
    // rule leaves the wait Pending, not Garbled.
    QTest::newRow("f inside more noise than allowed")
        << Reads{{0, QByteArray(10, 'z') + "f" + QByteArray(kStrays - 9, 'z')}} << qint64(500)
        << ReplyVerdict::Pending << false;
    // Settled before the next byte came: that byte belongs to nothing.
    QTest::newRow("f, a byte long after") << Reads{{0, "f"}, {25, "x"}} << qint64(500) << ReplyVerdict::Done << false;
    QTest::newRow("too much before it") << Reads{{0, QByteArray(kStrays + 1, 'z') + "f"}} << qint64(500)
                                        << ReplyVerdict::Pending << false;
    // 200 noise bytes are far over the limit, but the 100 ms quiet clears them, so the f at 100
    // settles at 120.
    QTest::newRow("too much, quiet, then f") << Reads{{0, QByteArray(200, 'z')}, {100, "f"}} << qint64(120)
                                             << ReplyVerdict::Done << false;
    Reads stream;
    for (int i = 0; i < 100; ++i)
        stream.append({i * 5, "xOKfE\x01" "f"});
    // An f arrives every 5 ms among other bytes, and the line never goes quiet for 20 ms, so no
    // answer is taken.
    QTest::newRow("a stream that holds it") << stream << qint64(500) << ReplyVerdict::Pending << false;
    // After a quiet line the letter first is the answer at once; anything
    // else first leaves it to the rule above.
    QTest::newRow("quiet before, f first") << Reads{{0, "f"}} << qint64(0) << ReplyVerdict::Done << true;
    // Line ends before the letter do not stop it from counting as first.
    QTest::newRow("quiet before, line ends, then f") << Reads{{0, "\r\n"}, {3, "\nf"}} << qint64(3)
                                                     << ReplyVerdict::Done << true;
    // With quiet before, the answer is taken as soon as it arrives, so no quiet after it is
    // needed, even at 300.
    QTest::newRow("quiet before, f much later") << Reads{{300, "f"}} << qint64(300) << ReplyVerdict::Done << true;
    QTest::newRow("quiet before, f and a stray byte") << Reads{{0, "fx"}} << qint64(0) << ReplyVerdict::Done << true;
    QTest::newRow("quiet before, a stray byte first, not yet quiet") << Reads{{0, "xf"}} << qint64(19)
                                                                     << ReplyVerdict::Pending << true;
    QTest::newRow("quiet before, a stray byte first") << Reads{{0, "xf"}} << qint64(20) << ReplyVerdict::Done
                                                      << true;
    // A different letter arriving first never becomes the answer.
    QTest::newRow("quiet before, another letter") << Reads{{0, "E"}} << qint64(500) << ReplyVerdict::Pending
                                                  << true;
    QTest::newRow("quiet before, too much before it")
        << Reads{{0, QByteArray(kStrays + 1, 'z') + "f"}} << qint64(500) << ReplyVerdict::Pending << true;
    Reads noise;
    for (int i = 0; i < 100; ++i)
        noise.append({i * 5, "xOKfE\x01" "f"});
    // The stream starts with x rather than f, so the ordinary rule holds and the wait stays
    // Pending.
    QTest::newRow("quiet before, then a stream that holds it") << noise << qint64(500) << ReplyVerdict::Pending
                                                               << true;
}

void TestReplyScan::acknowledgement()
{
    QFETCH(Reads, reads);
    QFETCH(qint64, endAt);
    QFETCH(ReplyVerdict, verdict);
    QFETCH(bool, quietBefore);
    checkPlay(kalovan::acknowledgement("f", kStrays, kQuiet, quietBefore), reads, endAt, verdict, QByteArray());
}

void TestReplyScan::bytesFedPastAnUnseenQuiet_data()
{
    // An answer ready to settle, then bytes fed at 40 ms without a settle()
    // at its settling time: the wait was held up and never saw the quiet, so
    // they join the answer's burst (settled 20 ms after them, or spoiled by
    // too many strays).
    QTest::addColumn<ReplyRule>("rule");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("late");
    QTest::addColumn<ReplyVerdict>("verdict");
    const ReplyRule ack = kalovan::acknowledgement("f", kStrays, kQuiet);
    const ReplyRule line = kalovan::lineOkAnswer(kStrays, kQuiet);
    QTest::newRow("f, a line end") << ack << QByteArray("xf") << QByteArray("\r\n") << ReplyVerdict::Done;
    QTest::newRow("f, a stray byte") << ack << QByteArray("xf") << QByteArray("y") << ReplyVerdict::Done;
    // The x before plus kStrays late bytes make kStrays + 1 strays in one burst, which spoils the
    // answer.
    QTest::newRow("f, too many strays") << ack << QByteArray("xf") << QByteArray(kStrays, 'z')
                                        << ReplyVerdict::Pending;
    QTest::newRow("line OK, a line end") << line << QByteArray("xOK") << QByteArray("\r\n") << ReplyVerdict::Done;
    QTest::newRow("line OK, too many strays")
        << line << QByteArray("xOK") << QByteArray(kStrays, 'z') << ReplyVerdict::Pending;
    // No answer was ready: the late bytes begin a burst of their own.
    QTest::newRow("a stray, then f late") << ack << QByteArray(kStrays + 1, 'z') << QByteArray("f")
                                          << ReplyVerdict::Done;
}

void TestReplyScan::bytesFedPastAnUnseenQuiet()
{
    QFETCH(ReplyRule, rule);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, late);
    QFETCH(ReplyVerdict, verdict);
    ReplyScan scan(rule);
    // The first bytes come at 0 and the late ones at 40, with no settle at 20. The only settling
    // time left is 40 + 20, so 59 is Pending and 60 gives the row's verdict.
    scan.feed(first, 0);
    scan.feed(late, 40);
    QCOMPARE(scan.settle(59), ReplyVerdict::Pending);
    QCOMPARE(scan.settle(60), verdict);
}

void TestReplyScan::attemptsRememberTheirFirstByte()
{
    ReplyScan scan(kalovan::acknowledgement("E", kStrays, kQuiet));
    // startAttempt() clears the remembered byte. The first byte fed after it is kept, and later
    // feeds, such as the one at 5, leave it alone.
    scan.startAttempt();
    scan.feed("zx", 0);
    QCOMPARE(scan.attemptFirstByte(), QByteArray("z"));
    scan.feed("y", 5);
    QCOMPARE(scan.attemptFirstByte(), QByteArray("z"));
    // A new attempt starts empty until the next byte arrives, here one fed at 1000.
    scan.startAttempt();
    QCOMPARE(scan.attemptFirstByte(), QByteArray());
    scan.feed("q", 1000);
    QCOMPARE(scan.attemptFirstByte(), QByteArray("q"));
}

void TestReplyScan::triggerRecord_data()
{
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<ReplyVerdict>("verdict");
    QTest::addColumn<QByteArray>("record");
    // Rows show the rule: six record bytes, then a line end as the seventh or eighth byte. A CR as
    // the seventh ends the record at once, so the LF after it is not kept. Otherwise an LF as the
    // eighth ends it. Eight bytes with neither are Garbled, and those eight are kept.
    const QByteArray six("\x01\x02\x03\x04\x05\x06");
    QTest::newRow("CR LF") << Reads{{0, six + "\r\n"}} << ReplyVerdict::Done << six + "\r";
    QTest::newRow("seventh byte CR ends at once") << Reads{{0, six + "\r"}} << ReplyVerdict::Done << six + "\r";
    QTest::newRow("eighth byte LF") << Reads{{0, six + "\x07"}, {1, "\n"}} << ReplyVerdict::Done << six + "\x07\n";
    QTest::newRow("six bytes are not a record") << Reads{{0, six}} << ReplyVerdict::Pending << six;
    QTest::newRow("eight bytes without a line end") << Reads{{0, six + "\x07\x08\x09"}} << ReplyVerdict::Garbled
                                                    << six + "\x07\x08";
}

void TestReplyScan::triggerRecord()
{
    QFETCH(Reads, reads);
    QFETCH(ReplyVerdict, verdict);
    QFETCH(QByteArray, record);
    // The end time of 10000 is far past every read, so timing plays no part and only the bytes
    // decide.
    checkPlay(kalovan::triggerRecord(), reads, 10000, verdict, record);
}

void TestReplyScan::endMark_data()
{
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<qint64>("endAt");
    QTest::addColumn<ReplyVerdict>("verdict");
    QTest::addColumn<QByteArray>("answer");
    // With endMarkAnswer('d', 10, 100) below, the answer runs through the first d and may be at
    // most 10 bytes. 100 ms without any byte gives Silent.
    QTest::newRow("answer and end mark") << Reads{{0, "\x7b\x01"}, {3, "\x7c\x0f\x05" "d"}} << qint64(3)
                                         << ReplyVerdict::Done << QByteArray("\x7b\x01\x7c\x0f\x05" "d");
    QTest::newRow("the end mark alone") << Reads{{0, "d"}} << qint64(0) << ReplyVerdict::Done << QByteArray("d");
    // Bytes after the end mark are not kept.
    QTest::newRow("what follows the end mark") << Reads{{0, "\x01" "dxyz"}} << qint64(0) << ReplyVerdict::Done
                                               << QByteArray("\x01" "d");
    QTest::newRow("longest answer") << Reads{{0, QByteArray(9, '\x01') + "d"}} << qint64(0) << ReplyVerdict::Done
                                    << QByteArray(9, '\x01') + "d";
    // Eleven bytes reach the 10-byte limit before any d arrives, so the result is Garbled with the
    // first 10 kept.
    QTest::newRow("too long") << Reads{{0, QByteArray(11, '\x01') + "d"}} << qint64(0) << ReplyVerdict::Garbled
                              << QByteArray(10, '\x01');
    QTest::newRow("silent from the start") << Reads{} << qint64(100) << ReplyVerdict::Silent << QByteArray();
    // Silence counts from the last byte: 50 + 100 = 150.
    QTest::newRow("silent after some bytes") << Reads{{50, "\x01\x02"}} << qint64(150) << ReplyVerdict::Silent
                                             << QByteArray("\x01\x02");
    // Gaps of 90 ms never reach 100. At 329, which is 99 ms after the last byte, the wait is still
    // Pending.
    QTest::newRow("trickling is no silence") << Reads{{50, "\x01"}, {140, "\x02"}, {230, "\x03"}} << qint64(329)
                                             << ReplyVerdict::Pending << QByteArray("\x01\x02\x03");
}

void TestReplyScan::endMark()
{
    QFETCH(Reads, reads);
    QFETCH(qint64, endAt);
    QFETCH(ReplyVerdict, verdict);
    QFETCH(QByteArray, answer);
    checkPlay(kalovan::endMarkAnswer('d', 10, 100), reads, endAt, verdict, answer);
}

void TestReplyScan::quietLine_data()
{
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<qint64>("endAt");
    QTest::addColumn<ReplyVerdict>("verdict");
    // quietLine(100) is Done after 100 ms with no byte at all, counted from time 0 when nothing
    // has come.
    QTest::newRow("quiet from the start") << Reads{} << qint64(100) << ReplyVerdict::Done;
    QTest::newRow("not yet") << Reads{} << qint64(99) << ReplyVerdict::Pending;
    Reads samples;
    for (int i = 0; i < 10; ++i)
        samples.append({i * 60, "\x01\x02\x03"});
    // Each sample restarts the wait. The last one, at 540, lets it finish at 640 and not at 639.
    QTest::newRow("samples 60 ms apart keep it going") << samples << qint64(639) << ReplyVerdict::Pending;
    QTest::newRow("quiet after the last sample") << samples << qint64(640) << ReplyVerdict::Done;
}

void TestReplyScan::quietLine()
{
    QFETCH(Reads, reads);
    QFETCH(qint64, endAt);
    QFETCH(ReplyVerdict, verdict);
    checkPlay(kalovan::quietLine(100), reads, endAt, verdict, QByteArray());
}

void TestReplyScan::laterBytesChangeNothing()
{
    // Stray limit 0 and a 2-byte record ab. Once Done at 20, more bytes keep both the verdict and
    // the record, and settlesAt() returns -1 because nothing is left to settle.
    ReplyScan ok(kalovan::settledOkAnswer(2, 0, kQuiet));
    ok.feed("abOK", 0);
    QCOMPARE(ok.settle(20), ReplyVerdict::Done);
    QCOMPARE(ok.feed("garbage", 30), ReplyVerdict::Done);
    QCOMPARE(ok.record(), QByteArray("ab"));
    QCOMPARE(ok.settlesAt(), qint64(-1));
    ReplyScan line(kalovan::lineOkAnswer(kStrays, kQuiet));
    line.feed("xOK", 0);
    QCOMPARE(line.settle(20), ReplyVerdict::Done);
    QCOMPARE(line.feed("zz", 21), ReplyVerdict::Done);
    QCOMPARE(line.settlesAt(), qint64(-1));
    // With record length 0 and stray limit 0, the first stray gives Garbled at once, and a later
    // OK or quiet cannot undo it.
    ReplyScan garbled(kalovan::settledOkAnswer(0, 0, kQuiet));
    QCOMPARE(garbled.feed("x", 0), ReplyVerdict::Garbled);
    QCOMPARE(garbled.feed("OK", 1), ReplyVerdict::Garbled);
    QCOMPARE(garbled.settle(1000), ReplyVerdict::Garbled);
}

void TestReplyScan::keepsNoMoreThanItsRecord()
{
    // A board that streams without end: whatever a scan keeps stays within
    // its record, and the record is the first bytes of what came, however
    // much arrives.
    QByteArray chunk(4096, 'z');
    // Lowercase letters a to z, repeated: there is no O, K or !, but an f appears every 26 bytes.
    for (int i = 0; i < chunk.size(); ++i)
        chunk[i] = char('a' + i % 26);
    ReplyScan ack(kalovan::acknowledgement("f", kStrays, kQuiet));
    ReplyScan record(kalovan::settledOkAnswer(65, 1 << 30, kQuiet));
    ReplyScan endMark(kalovan::endMarkAnswer('!', 65534, 10000));
    ReplyScan quiet(kalovan::quietLine(100));
    ReplyScan line(kalovan::lineOkAnswer(kStrays, kQuiet));
    // 256 reads one ms apart, 1048576 bytes in all; settle() is never called.
    for (int i = 0; i < 256; ++i) {
        for (ReplyScan *scan : {&ack, &record, &endMark, &quiet, &line})
            scan->feed(chunk, i);
    }
    // ack meets its f, but always among far more than kStrays strays, so it stays Pending and
    // keeps nothing.
    QCOMPARE(ack.verdict(), ReplyVerdict::Pending);
    QCOMPARE(ack.record(), QByteArray());
    QCOMPARE(record.verdict(), ReplyVerdict::Pending);
    // A stray limit of 1 << 30 is never reached by 1048576 bytes. The scan keeps only the first 65
    // bytes as its record.
    QCOMPARE(record.record(), chunk.left(65));
    // No ! ever comes, so endMark fills its 65534-byte limit and is Garbled, with the first bytes
    // kept in order.
    QCOMPARE(endMark.verdict(), ReplyVerdict::Garbled);
    QCOMPARE(endMark.record().size(), 65534);
    QCOMPARE(endMark.record().left(4096), chunk);
    QCOMPARE(quiet.record(), QByteArray());
    QCOMPARE(line.verdict(), ReplyVerdict::Pending);
    QCOMPARE(line.record(), QByteArray());
    // bytesSeen() counts everything fed, 256 × 4096 = 1048576 bytes, though only 65 are kept.
    QCOMPARE(record.bytesSeen(), qint64(256) * chunk.size());
}

// QTEST_APPLESS_MAIN creates no application object. The scans here are driven only by the times
// passed to them.
QTEST_APPLESS_MAIN(TestReplyScan)
#include "tst_reply_scan.moc"
