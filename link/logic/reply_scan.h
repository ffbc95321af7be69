#ifndef KALOVAN_REPLY_SCAN_H
#define KALOVAN_REPLY_SCAN_H

// What counts as a board's answer to a request, judged as the bytes arrive
// and as time passes.
//
// A board is not always polite: it may keep sending after an answer, stream
// without being asked, send noise, or send its answer late, in pieces, with
// stray bytes around it. So an answer is recognised from its own bytes and
// from when they came, never from how the operating system cut them into
// reads: a scan fed the same bytes at the same times gives the same verdict
// whether they came in one read or in many. (A TCP server's line reply is
// the one exception: the server sends it whole, so a read is a reply, and
// the rule says so: ReplyRule::wholeReads.) Every byte is looked at once, so
// a wait does constant work per received byte whatever arrives, and a scan
// keeps no more than the record it was asked for.
//
// Times are milliseconds on the wait's own monotonic clock, from its start.

#include <QByteArray>
#include <QByteArrayView>

namespace kalovan {

// The quiet spell that settles an answer whose rule waits for one (settings
// reads and writes, acknowledgements, a line's "OK" after stray bytes):
// longer than the gaps inside one answer on a serial line, far shorter than
// any wait. Not scaled in tests: it is about the board, not a time-out.
constexpr int kReplyQuietMs = 20;
// Stray bytes passed over around an answer (an "OK" of a settings write or
// of a line, an acknowledgement), and ahead of a read-back's first marker:
// a few glitches, never a stream.
constexpr int kReplyStrayBytes = 16;

struct ReplyRule {
    enum class Kind {
        // "OK", after a record of `recordLength` bytes (none when 0) taken by
        // its length, so record bytes "OK" never end it. Line ends may stand
        // around the "OK". Bytes that are neither record nor the answer are
        // strays: up to `strayBytes` of them are passed over (a record longer
        // than the bytes used, a stray byte before or after the "OK"); one
        // more fails the wait at once (Garbled).
        //   quietMs 0: the "OK" counts as soon as its "K" arrives.
        //   quietMs > 0: the "OK" counts once the line has been quiet for
        //   quietMs after it and what followed it (a terminating zero, a
        //   glitch). An "OK" within the record's length is record bytes, even
        //   with quiet after it: a record may end in "O" "K" and its answer
        //   come later, so a short record followed by "OK" is no answer yet
        //   (the wait's time fails it).
        OkAnswer,
        // The "OK" of a line sent to the board (a run's line, the line under
        // the editor's cursor, a group line). While nothing but line ends has
        // come since the request, an "OK" counts as soon as its "K" arrives,
        // so runs keep their rate (what follows it belongs to nothing). Once
        // any other byte has come (a stray byte, noise), the "OK" counts as
        // an acknowledgement does: once the line has been quiet for quietMs
        // after a burst that holds it, with at most `strayBytes` other bytes
        // (line ends aside) in that burst, before and after it, its "O" and
        // "K" parted by neither a line end nor a quiet spell. Other bytes
        // never fail the wait: a board that sends a stray byte while it
        // works and its "OK" later is still heard, and a stream that holds
        // "OK" but never falls quiet is never taken for it.
        //   wholeReads: on a clean line the "OK" counts only once the read
        //   it ends in is over, and only when nothing but "OK" and line ends
        //   came since the request ("OK" in pieces over several reads
        //   included; an "O" at a read's end waits for its "K"). Any other
        //   byte in that read, before the "OK" or after it, makes it no
        //   answer: the burst rule above then applies.
        LineOk,
        // `expected` ("f", "E", "d") in the bytes since the line was last
        // quiet (a burst), once the line has been quiet for quietMs after
        // it, with at most `strayBytes` other bytes (line ends aside) in
        // that burst, before and after it. Other bytes never fail the wait:
        // a board that sends noise and then its answer, or its answer and a
        // stray byte, is still heard; a stream that never falls quiet never
        // settles on the letters it holds.
        //   quietBefore: the line was quiet before the request, so when
        //   `expected` are the first bytes after it (line ends aside) they
        //   are the answer at once, without the quiet spell after them: a
        //   clean line costs a transfer no time per piece.
        Acknowledgement,
        // The attitude sensor's trigger record: 8 bytes whose 7th is CR or
        // whose 8th is LF, judged on the bytes that have arrived; it keeps
        // 7 bytes when the CR ends it, else 8.
        TriggerRecord,
        // Everything up to and including the end mark "d", kept, at most
        // `maxBytes` (then Garbled: too long). A line silent for quietMs
        // (from the start, or from the last byte) ends it as Silent.
        EndMark,
        // Nothing is kept; done once the line has been quiet for quietMs
        // (from the start, or from the last byte): a stream that has stopped.
        QuietLine,
    };
    Kind kind = Kind::OkAnswer;
    int recordLength = 0;
    // OkAnswer: an "OK" without the record is an answer too (the sensor
    // state, whose byte may be left out).
    bool recordOptional = false;
    // OkAnswer: line ends before the first byte are no part of the record.
    bool skipLeadingLineEnds = false;
    int strayBytes = 0;
    int quietMs = 0;
    QByteArray expected; // Acknowledgement
    // Acknowledgement: nothing but line ends came in the quiet spell before
    // the request, nor in what was dropped before it.
    bool quietBefore = false;
    // LineOk: a reply is judged read by read (see LineOk).
    bool wholeReads = false;
    int maxBytes = 0;    // EndMark
};

// The line exchanges' "OK": at once on a clean line, else settled after
// `quietMs` of quiet with at most `strayBytes` other bytes around it.
ReplyRule lineOkAnswer(int strayBytes, int quietMs);
// A TCP server's reply to a line: a read of "OK" and line ends alone (in
// pieces over several reads too). After any other byte, only an "OK" with no
// other byte in its burst, settled after `quietMs` of quiet, answers.
ReplyRule tcpLineOkAnswer(int quietMs);
// A settings answer: `recordLength` bytes (none when 0), then "OK", taken
// after `quietMs` of quiet, with at most `strayBytes` strays.
ReplyRule settledOkAnswer(int recordLength, int strayBytes, int quietMs);
// An acknowledgement; with `quietBefore`, taken at once when it is the first
// thing after a request sent on a quiet line (ReplyRule::quietBefore).
ReplyRule acknowledgement(const QByteArray &expected, int strayBytes, int quietMs, bool quietBefore = false);
ReplyRule triggerRecord();
ReplyRule endMarkAnswer(char endMark, int maxBytes, int silenceMs);
ReplyRule quietLine(int quietMs);

// Whether `bytes` hold anything but line ends (CR, LF).
bool holdsMoreThanLineEnds(QByteArrayView bytes);

enum class ReplyVerdict {
    Pending, // no answer yet; more bytes or more quiet may still make one
    Done,    // the answer is complete
    Garbled, // bytes came that no answer of this rule can follow
    Silent,  // EndMark: the board fell silent before its end mark
};

// One wait's view of the bytes since its request.
class ReplyScan
{
public:
    explicit ReplyScan(const ReplyRule &rule = ReplyRule());

    const ReplyRule &rule() const { return m_rule; }

    // An attempt (pass) of the wait begins; only the first byte of each is
    // remembered, for a report of what the last attempt read.
    void startAttempt();
    // The bytes of one read, arrived at `nowMs`. Returns the verdict after
    // them; once it is no longer Pending, later bytes change nothing.
    ReplyVerdict feed(QByteArrayView bytes, qint64 nowMs);
    // The verdict once nothing more has arrived until `nowMs`: quiet spells
    // and silence are judged here.
    ReplyVerdict settle(qint64 nowMs);
    // The time at which settle() may next change the verdict without a new
    // byte, or -1 when only bytes can.
    qint64 settlesAt() const;
    ReplyVerdict verdict() const { return m_verdict; }

    // OkAnswer: the record before the "OK" (at most recordLength bytes);
    // TriggerRecord: the record's bytes; EndMark: the answer, end mark
    // included.
    const QByteArray &record() const { return m_record; }
    // The first byte the latest attempt read, empty when it read nothing.
    QByteArray attemptFirstByte() const { return m_attemptFirst; }
    // Bytes taken into account so far (EndMark: the answer's length).
    qint64 bytesSeen() const { return m_seen; }

private:
    void feedOk(char c);
    void feedAck(char c, qint64 nowMs);
    void feedLineOk(char c, qint64 nowMs);
    // Acknowledgement, LineOk: a byte at `nowMs` after the line has been
    // quiet for quietMs starts a new burst. Returns whether it does.
    bool newBurstAfterQuiet(qint64 nowMs);
    void feedTrigger(char c);
    void feedEndMark(char c);
    int okStrays() const;
    void finishOk();
    // Acknowledgement, LineOk: the answer came in the latest burst, with few
    // enough strays around it.
    bool answerReady() const;

    ReplyRule m_rule;
    ReplyVerdict m_verdict = ReplyVerdict::Pending;
    QByteArray m_record;
    QByteArray m_attemptFirst;
    qint64 m_seen = 0;
    qint64 m_lastByteAt = 0; // the start counts as the last sign of life
    bool m_any = false;

    // OkAnswer: positions count the bytes after any leading line ends.
    qint64 m_counted = 0;
    qint64 m_afterRecord = 0; // bytes past the record that are no line end
    qint64 m_okAt = -1;       // where an "OK" that can end the answer starts
    qint64 m_oAt = -1;        // an "O" that a "K" may follow to end the answer
    bool m_prevWasO = false;  // the byte before was "O", wherever it stood (LineOk too)

    // Acknowledgement, LineOk: the bytes since the line was last quiet.
    qint64 m_burstBytes = 0;  // no line ends counted
    QByteArray m_tail;        // the last expected.size() bytes that are no line end

    // The answer ("f", "OK") came since the line was last quiet.
    bool m_answerInBurst = false;

    // LineOk: nothing but line ends (and an "O" that a "K" may follow; with
    // wholeReads, "OK"s too) has come since the request. Acknowledgement:
    // nothing but line ends and the first m_cleanMatched bytes of the answer.
    bool m_lineClean = true;
    // LineOk, wholeReads: an "OK" came on the clean line.
    bool m_cleanOkSeen = false;
    qsizetype m_cleanMatched = 0;
};

} // namespace kalovan

#endif
