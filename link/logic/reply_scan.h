#ifndef KALOVAN_REPLY_SCAN_H
#define KALOVAN_REPLY_SCAN_H

// What counts as a board's answer to a request, judged as the bytes arrive.
//
// A board is not always polite: it may keep sending after an answer, stream
// without being asked, or send noise. So an answer is recognised only from
// its own bytes, never found somewhere inside other bytes, and every byte is
// looked at once: a wait does constant work per received byte whatever
// arrives, and keeps no more than the record it was asked for.

#include <QByteArray>
#include <QByteArrayView>

namespace kalovan {

struct ReplyRule {
    enum class Kind {
        // A record of `recordLength` bytes (none when 0), taken by its length,
        // then "OK". Around the "OK" only line ends may come (and further
        // "OK" answers, such as a tile's own during a run), also in the rest
        // of the read that completes it; any other byte where the "OK"
        // belongs garbles the answer.
        OkAnswer,
        // `expected` ("f", "E", "d") alone in one attempt of the wait: other
        // bytes read in the same attempt, before it or with it, fail that
        // attempt. Attempts are independent; noise never garbles the wait.
        Acknowledgement,
        // The attitude sensor's trigger record: 8 bytes whose 7th is CR or
        // whose 8th is LF, judged on the bytes that have arrived.
        TriggerRecord,
    };
    Kind kind = Kind::OkAnswer;
    int recordLength = 0;
    // OkAnswer: an "OK" right away, without the record, is an answer too
    // (the sensor state: its byte may be left out).
    bool recordOptional = false;
    QByteArray expected; // Acknowledgement
};

ReplyRule okAnswer(int recordLength = 0, bool recordOptional = false);
ReplyRule acknowledgement(const QByteArray &expected);
ReplyRule triggerRecord();

enum class ReplyVerdict {
    Pending, // no answer yet; more bytes may still make one
    Done,    // the answer is complete
    Garbled, // bytes came that no answer of this rule can start with
};

// One wait's view of the bytes since its request.
class ReplyScan
{
public:
    explicit ReplyScan(const ReplyRule &rule = ReplyRule());

    // An attempt of the wait begins (only acknowledgements care).
    void startAttempt();
    // The bytes of one read, in order. Returns the verdict after them; once
    // Done or Garbled, later bytes change nothing.
    ReplyVerdict feed(QByteArrayView bytes);
    ReplyVerdict verdict() const { return m_verdict; }

    // OkAnswer: the record before the "OK" (at most recordLength bytes);
    // TriggerRecord: the record's bytes (at most 8).
    const QByteArray &record() const { return m_record; }
    // Acknowledgement: the first byte the latest attempt read, empty when
    // it read nothing.
    QByteArray attemptFirstByte() const { return m_attemptFirst; }

private:
    void feedOk(char c);
    void feedOkStream(char c);
    void feedAck(QByteArrayView bytes);
    void feedTrigger(char c);

    ReplyRule m_rule;
    ReplyVerdict m_verdict = ReplyVerdict::Pending;
    QByteArray m_record;
    // OkAnswer
    bool m_recordDone = false;
    bool m_heldO = false;     // an optional record: "O" that may start "OK"
    bool m_expectK = false;   // an "O" of "OK" came
    bool m_atStart = true;    // nothing seen yet
    // Acknowledgement
    QByteArray m_attempt;     // the attempt's bytes, at most one past `expected`
    QByteArray m_attemptFirst;
    bool m_attemptSpoiled = false;
};

} // namespace kalovan

#endif
