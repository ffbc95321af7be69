#include "reply_scan.h"

namespace kalovan {

namespace {

constexpr int kTriggerRecordBytes = 8;

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

ReplyRule okAnswer(int recordLength, bool recordOptional)
{
    ReplyRule rule;
    rule.kind = ReplyRule::Kind::OkAnswer;
    rule.recordLength = qMax(0, recordLength);
    rule.recordOptional = recordOptional && rule.recordLength > 0;
    return rule;
}

ReplyRule acknowledgement(const QByteArray &expected)
{
    ReplyRule rule;
    rule.kind = ReplyRule::Kind::Acknowledgement;
    rule.expected = expected;
    return rule;
}

ReplyRule triggerRecord()
{
    ReplyRule rule;
    rule.kind = ReplyRule::Kind::TriggerRecord;
    return rule;
}

ReplyScan::ReplyScan(const ReplyRule &rule) : m_rule(rule)
{
    m_recordDone = m_rule.recordLength <= 0;
}

void ReplyScan::startAttempt()
{
    m_attempt.clear();
    m_attemptFirst.clear();
    m_attemptSpoiled = false;
}

ReplyVerdict ReplyScan::feed(QByteArrayView bytes)
{
    if (m_verdict != ReplyVerdict::Pending || bytes.isEmpty())
        return m_verdict;
    if (m_rule.kind == ReplyRule::Kind::Acknowledgement) {
        feedAck(bytes);
        return m_verdict;
    }
    if (m_rule.kind == ReplyRule::Kind::TriggerRecord) {
        // What follows the record in the same read is the board's chatter
        // after it, which the dialog drops anyway.
        for (qsizetype i = 0; i < bytes.size() && m_verdict == ReplyVerdict::Pending; ++i)
            feedTrigger(bytes.at(i));
        return m_verdict;
    }
    qsizetype i = 0;
    while (i < bytes.size() && m_verdict == ReplyVerdict::Pending)
        feedOk(bytes.at(i++));
    // An "OK" that other bytes follow in the same read is no answer either:
    // what came with it must be line ends or more "OK" answers, judged as
    // the bytes around the "OK" are (a last "O" may start one more).
    if (m_verdict == ReplyVerdict::Done && i < bytes.size()) {
        m_verdict = ReplyVerdict::Pending;
        while (i < bytes.size() && m_verdict != ReplyVerdict::Garbled)
            feedOkStream(bytes.at(i++));
        if (m_verdict != ReplyVerdict::Garbled)
            m_verdict = ReplyVerdict::Done;
    }
    return m_verdict;
}

void ReplyScan::feedOk(char c)
{
    if (m_recordDone) {
        feedOkStream(c);
        return;
    }
    const bool first = m_atStart;
    m_atStart = false;
    if (m_rule.recordOptional && first && c == 'O') {
        // Either the record's first byte or the start of an "OK" without
        // a record: the next byte tells.
        m_heldO = true;
        return;
    }
    if (m_heldO) {
        m_heldO = false;
        if (c == 'K') {
            m_verdict = ReplyVerdict::Done;
            return;
        }
        m_record.append('O');
        m_recordDone = m_record.size() >= m_rule.recordLength;
        if (m_recordDone) {
            feedOkStream(c);
            return;
        }
    }
    m_record.append(c);
    m_recordDone = m_record.size() >= m_rule.recordLength;
}

void ReplyScan::feedOkStream(char c)
{
    if (m_expectK) {
        m_expectK = false;
        m_verdict = c == 'K' ? ReplyVerdict::Done : ReplyVerdict::Garbled;
        return;
    }
    if (c == 'O')
        m_expectK = true;
    else if (!isLineEnd(c))
        m_verdict = ReplyVerdict::Garbled;
}

void ReplyScan::feedAck(QByteArrayView bytes)
{
    if (m_attemptFirst.isEmpty())
        m_attemptFirst = QByteArray(1, bytes.at(0));
    if (m_attemptSpoiled)
        return;
    // One byte past the expected answer is enough to know it is not alone.
    const qsizetype room = m_rule.expected.size() + 1 - m_attempt.size();
    m_attempt.append(bytes.first(qMin(room, bytes.size())));
    if (m_attempt.size() > m_rule.expected.size() || !m_rule.expected.startsWith(m_attempt)) {
        m_attemptSpoiled = true;
        return;
    }
    if (m_attempt == m_rule.expected)
        m_verdict = ReplyVerdict::Done;
}

void ReplyScan::feedTrigger(char c)
{
    m_record.append(c);
    const qsizetype n = m_record.size();
    if ((n == 7 && c == '\r') || (n == kTriggerRecordBytes && c == '\n'))
        m_verdict = ReplyVerdict::Done;
    else if (n >= kTriggerRecordBytes)
        m_verdict = ReplyVerdict::Garbled;
}

} // namespace kalovan
