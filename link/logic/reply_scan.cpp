#include "reply_scan.h"

#include <climits>

namespace kalovan {

namespace {

constexpr int kTriggerRecordBytes = 8;

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// A rule of `kind` with its quiet spell and stray bytes, never negative.
ReplyRule ruleOf(ReplyRule::Kind kind, int strayBytes, int quietMs)
{
    ReplyRule rule;
    rule.kind = kind;
    rule.strayBytes = qMax(0, strayBytes);
    rule.quietMs = qMax(0, quietMs);
    return rule;
}

} // namespace

ReplyRule lineOkAnswer(int strayBytes, int quietMs)
{
    return ruleOf(ReplyRule::Kind::LineOk, strayBytes, quietMs);
}

ReplyRule tcpLineOkAnswer(int quietMs)
{
    ReplyRule rule = ruleOf(ReplyRule::Kind::LineOk, 0, quietMs);
    rule.wholeReads = true;
    return rule;
}

ReplyRule settledOkAnswer(int recordLength, int strayBytes, int quietMs)
{
    ReplyRule rule = ruleOf(ReplyRule::Kind::OkAnswer, strayBytes, quietMs);
    rule.recordLength = qMax(0, recordLength);
    return rule;
}

ReplyRule acknowledgement(const QByteArray &expected, int strayBytes, int quietMs, bool quietBefore)
{
    ReplyRule rule = ruleOf(ReplyRule::Kind::Acknowledgement, strayBytes, quietMs);
    rule.expected = expected;
    rule.quietBefore = quietBefore;
    return rule;
}

bool holdsMoreThanLineEnds(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (!isLineEnd(c))
            return true;
    }
    return false;
}

ReplyRule triggerRecord()
{
    return ruleOf(ReplyRule::Kind::TriggerRecord, 0, 0);
}

ReplyRule endMarkAnswer(char endMark, int maxBytes, int silenceMs)
{
    ReplyRule rule = ruleOf(ReplyRule::Kind::EndMark, 0, silenceMs);
    rule.expected = QByteArray(1, endMark);
    rule.maxBytes = qMax(1, maxBytes);
    return rule;
}

ReplyRule quietLine(int quietMs)
{
    return ruleOf(ReplyRule::Kind::QuietLine, 0, quietMs);
}

ReplyScan::ReplyScan(const ReplyRule &rule) : m_rule(rule) {}

void ReplyScan::startAttempt()
{
    m_attemptFirst.clear();
}

ReplyVerdict ReplyScan::feed(QByteArrayView bytes, qint64 nowMs)
{
    if (m_verdict != ReplyVerdict::Pending || bytes.isEmpty())
        return m_verdict;
    if (m_attemptFirst.isEmpty())
        m_attemptFirst = QByteArray(1, bytes.at(0));
    for (qsizetype i = 0; i < bytes.size() && m_verdict == ReplyVerdict::Pending; ++i) {
        const char c = bytes.at(i);
        ++m_seen;
        switch (m_rule.kind) {
        case ReplyRule::Kind::OkAnswer:
            feedOk(c);
            break;
        case ReplyRule::Kind::Acknowledgement:
            feedAck(c, nowMs);
            break;
        case ReplyRule::Kind::LineOk:
            feedLineOk(c, nowMs);
            break;
        case ReplyRule::Kind::TriggerRecord:
            feedTrigger(c);
            break;
        case ReplyRule::Kind::EndMark:
            feedEndMark(c);
            break;
        case ReplyRule::Kind::QuietLine:
            break;
        }
        m_lastByteAt = nowMs;
        m_any = true;
    }
    // A reply read whole: the read is over, and held nothing but "OK"s and
    // line ends since the request.
    if (m_verdict == ReplyVerdict::Pending && m_rule.kind == ReplyRule::Kind::LineOk && m_rule.wholeReads
        && m_lineClean && m_cleanOkSeen && !m_prevWasO)
        m_verdict = ReplyVerdict::Done;
    return m_verdict;
}

void ReplyScan::feedOk(char c)
{
    const bool lineEnd = isLineEnd(c);
    if (m_rule.skipLeadingLineEnds && m_counted == 0 && lineEnd)
        return;
    const qint64 at = m_counted++;
    const qint64 length = m_rule.recordLength;
    if (at < length)
        m_record.append(c);
    else if (!lineEnd)
        ++m_afterRecord;

    if (m_okAt < 0 && c == 'K' && m_prevWasO) {
        // An "OK": it is the answer when its "O" stood where the record
        // leaves room for one. One inside the record's length is record
        // bytes (a record may end in "O" "K" and its answer come later).
        // What follows the answer is strays: a few of them (a terminating
        // zero, a glitch) do not undo it.
        m_okAt = m_oAt;
    }
    // Line ends change nothing about the "OK" before them, but part an "O"
    // from a "K".
    const qint64 firstOk = m_rule.recordOptional ? 0 : length;
    m_prevWasO = c == 'O';
    m_oAt = c == 'O' && at >= firstOk ? at : -1;

    if (okStrays() > m_rule.strayBytes) {
        m_verdict = ReplyVerdict::Garbled;
    } else if (m_rule.quietMs == 0 && m_okAt >= 0) {
        finishOk();
    }
}

void ReplyScan::finishOk()
{
    // The record ends where the answer's "OK" begins.
    m_record.truncate(qMin<qint64>(m_okAt, m_record.size()));
    m_verdict = ReplyVerdict::Done;
}

int ReplyScan::okStrays() const
{
    const qint64 length = m_rule.recordLength;
    qint64 strays = m_afterRecord;
    // The answer's own bytes past the record are no strays.
    if (m_okAt >= 0)
        strays -= (m_okAt >= length ? 1 : 0) + (m_okAt + 1 >= length ? 1 : 0);
    if (m_okAt < 0 && m_oAt >= length)
        strays -= 1;
    return static_cast<int>(qMin<qint64>(strays, INT_MAX));
}

void ReplyScan::feedAck(char c, qint64 nowMs)
{
    newBurstAfterQuiet(nowMs);
    if (isLineEnd(c))
        return;
    if (m_rule.quietBefore && m_lineClean && !m_rule.expected.isEmpty()) {
        // After a quiet line nothing but the board's answer to this request
        // can come first: no quiet spell after it is needed to tell it from
        // noise. Anything else first puts the answer under the burst rule.
        if (c != m_rule.expected.at(m_cleanMatched)) {
            m_lineClean = false;
        } else if (++m_cleanMatched == m_rule.expected.size()) {
            m_verdict = ReplyVerdict::Done;
            return;
        }
    }
    ++m_burstBytes;
    m_tail.append(c);
    if (m_tail.size() > m_rule.expected.size())
        m_tail.remove(0, 1);
    if (m_tail == m_rule.expected)
        m_answerInBurst = true;
    if (m_rule.quietMs == 0 && answerReady())
        m_verdict = ReplyVerdict::Done;
}

void ReplyScan::feedLineOk(char c, qint64 nowMs)
{
    const bool lineEnd = isLineEnd(c);
    const bool afterQuiet = newBurstAfterQuiet(nowMs);
    if (m_lineClean) {
        // Only line ends so far, perhaps an "O": its "K" ends the answer at
        // once, however long after it came; a reply read whole once its read
        // is over (feed), if nothing else follows in it.
        if (m_prevWasO && c == 'K') {
            if (!m_rule.wholeReads) {
                m_verdict = ReplyVerdict::Done;
                return;
            }
            m_cleanOkSeen = true;
            ++m_burstBytes;
            if (!afterQuiet)
                m_answerInBurst = true;
            m_prevWasO = false;
            return;
        }
        if (!m_prevWasO && (lineEnd || c == 'O')) {
            if (!lineEnd)
                ++m_burstBytes;
            m_prevWasO = !lineEnd;
            return;
        }
        // Anything else (an "O" that no "K" followed included) puts strays
        // on the line: from now on the "OK" must settle.
        m_lineClean = false;
    }
    if (lineEnd) {
        // Line ends change nothing about the "OK" before them, but part an
        // "O" from a "K".
        m_prevWasO = false;
        return;
    }
    ++m_burstBytes;
    if (c == 'K' && m_prevWasO && !afterQuiet)
        m_answerInBurst = true;
    m_prevWasO = c == 'O';
}

bool ReplyScan::newBurstAfterQuiet(qint64 nowMs)
{
    // A quiet spell parts what came before from what follows.
    if (m_rule.quietMs <= 0 || !m_any || nowMs - m_lastByteAt < m_rule.quietMs)
        return false;
    // Except after an answer ready to settle: had the quiet been seen, the
    // answer would have been settled (settle()) before this byte was fed.
    // Fed instead, the byte came while the wait was held up, and a read
    // that late says nothing of when it arrived: it belongs to the burst.
    if (answerReady())
        return false;
    m_burstBytes = 0;
    m_tail.clear();
    m_answerInBurst = false;
    return true;
}

bool ReplyScan::answerReady() const
{
    // The answer's own bytes ("OK", or the expected letters) are no strays.
    const qint64 answerBytes = m_rule.kind == ReplyRule::Kind::LineOk ? 2 : m_rule.expected.size();
    return m_answerInBurst && m_burstBytes - answerBytes <= m_rule.strayBytes;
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

void ReplyScan::feedEndMark(char c)
{
    m_record.append(c);
    if (c == m_rule.expected.at(0))
        m_verdict = ReplyVerdict::Done;
    else if (m_record.size() >= m_rule.maxBytes)
        m_verdict = ReplyVerdict::Garbled;
}

ReplyVerdict ReplyScan::settle(qint64 nowMs)
{
    const qint64 at = settlesAt();
    if (m_verdict != ReplyVerdict::Pending || at < 0 || nowMs < at)
        return m_verdict;
    switch (m_rule.kind) {
    case ReplyRule::Kind::OkAnswer:
        finishOk();
        break;
    case ReplyRule::Kind::Acknowledgement:
    case ReplyRule::Kind::LineOk:
    case ReplyRule::Kind::QuietLine:
        m_verdict = ReplyVerdict::Done;
        break;
    case ReplyRule::Kind::EndMark:
        m_verdict = ReplyVerdict::Silent;
        break;
    case ReplyRule::Kind::TriggerRecord:
        break;
    }
    return m_verdict;
}

qint64 ReplyScan::settlesAt() const
{
    if (m_verdict != ReplyVerdict::Pending)
        return -1;
    const qint64 quiet = m_rule.quietMs;
    switch (m_rule.kind) {
    case ReplyRule::Kind::OkAnswer:
        return quiet > 0 && m_okAt >= 0 ? m_lastByteAt + quiet : -1;
    case ReplyRule::Kind::Acknowledgement:
        return quiet > 0 && answerReady() ? m_lastByteAt + quiet : -1;
    case ReplyRule::Kind::LineOk:
        return answerReady() ? m_lastByteAt + quiet : -1;
    case ReplyRule::Kind::EndMark:
    case ReplyRule::Kind::QuietLine:
        return m_lastByteAt + quiet;
    case ReplyRule::Kind::TriggerRecord:
        break;
    }
    return -1;
}

} // namespace kalovan
