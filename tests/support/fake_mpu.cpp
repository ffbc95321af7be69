/*
 * Simulates the attitude sensor on the FakeBoard's byte stream. feed and takeCommand cut commands
 * by their fixed payload lengths and log each one. Reads are answered through reply, which garble
 * can override, and writes are checked and then acknowledged by writeAnswer. The stream runs on a
 * single-shot QTimer: each sendChunk sends the next sample and restarts the timer with nextGapMs,
 * unless a late stop is pending. m_chunks feeds both the sample and the gap choice and is never
 * reset.
 */
#include "fake_mpu.h"

#include "fakeboard.h"

namespace {

constexpr int kCommandLength = 3;
// After "~MW": mode character, value, "d".
constexpr int kSwitchPayload = 3;
// After "~MD": six marks with a byte each, then "d".
constexpr int kTriggerPayload = 6 * 3 + 1;
constexpr int kTriggerBytes = 6;
const QByteArray kOk("OK");

} // namespace

FakeMpu::FakeMpu(FakeBoard &board) : QObject(&board), trigger(kTriggerBytes, '\0'), m_board(board)
{
    trigger[2] = 10;
    // Each chunk sets the time of the next one: the gaps may differ.
    m_stream.setSingleShot(true);
    connect(&board, &FakeBoard::bytesReceived, this, &FakeMpu::feed);
    connect(&m_stream, &QTimer::timeout, this, &FakeMpu::sendChunk);
}

void FakeMpu::feed(const QByteArray &bytes)
{
    m_buffer += bytes;
    while (takeCommand()) {
    }
}

bool FakeMpu::takeCommand()
{
    const qsizetype tilde = m_buffer.indexOf('~');
    if (tilde < 0) {
        m_buffer.clear();
        return false;
    }
    m_buffer.remove(0, tilde);
    if (m_buffer.size() < kCommandLength)
        return false;
    const QByteArray command = m_buffer.left(kCommandLength);
    // Every other command has no payload, so unknown commands such as "~OL" are still taken and
    // logged.
    const int payload = command == "~MW" ? kSwitchPayload : command == "~MD" ? kTriggerPayload : 0;
    // A write waits in the buffer until its whole payload has arrived.
    if (m_buffer.size() < kCommandLength + payload)
        return false;
    const QByteArray data = m_buffer.mid(kCommandLength, payload);
    m_buffer.remove(0, kCommandLength + payload);
    m_commands.append(command);
    m_events.append(command);
    if (silent.contains(command))
        return true;

    if (command == "~MS") {
        reply(command, QByteArray(1, sensorOn ? '\x01' : '\x00') + kOk);
    } else if (command == "~MB") {
        reply(command, trigger + "\r\n");
    } else if (command == "~ME") {
        m_stopping = false;
        // The stream starts only with the sensor on and samples to send, and the first chunk comes
        // after one gap.
        if (sensorOn && !samples.isEmpty())
            m_stream.start(nextGapMs());
    } else if (command == "~MT") {
        // A late stop leaves the timer running: m_stopping lets one more chunk go, after
        // lateStopMs when that is not negative, and sendChunk then does not restart the timer.
        if (lateStop && m_stream.isActive()) {
            m_stopping = true;
            if (lateStopMs >= 0)
                m_stream.start(lateStopMs);
        } else {
            m_stream.stop();
        }
    } else if (command == "~MW") {
        const char mode = m_board.firmware >= 26 ? 'e' : 'R';
        // The value must be 1 (on) or 2 (off), otherwise the write is dropped unanswered.
        if (data.at(0) != mode || data.at(2) != 'd' || (data.at(1) != 1 && data.at(1) != 2))
            return true;
        sensorOn = data.at(1) == 1;
        if (!sensorOn)
            m_stream.stop();
        writeAnswer(command);
    } else if (command == "~MD") {
        QByteArray stored;
        for (int i = 0; i < kTriggerBytes; ++i) {
            // Expects "#A" to "#F" in turn: for i = 2 the bytes at 6 and 7 must be "#C".
            if (data.at(3 * i) != '#' || data.at(3 * i + 1) != 'A' + i)
                return true;
            stored.append(data.at(3 * i + 2));
        }
        if (data.at(kTriggerPayload - 1) != 'd')
            return true;
        trigger = stored;
        writeAnswer(command);
    }
    return true;
}

void FakeMpu::reply(const QByteArray &command, const QByteArray &answer)
{
    m_board.send(garble ? garble(command, answer) : answer);
}

void FakeMpu::writeAnswer(const QByteArray &command)
{
    if (!splitOk) {
        reply(command, kOk);
        return;
    }
    // A split answer bypasses garble.
    m_board.sendInTurns({"O", "K"}, splitGapMs);
}

void FakeMpu::sendChunk()
{
    // Samples are used in turn by the running chunk count: with three samples, chunk 4 sends
    // samples[1].
    m_board.send(samples.at(m_chunks % samples.size()));
    m_events.append("sample");
    ++m_chunks;
    if (m_stopping)
        m_stopping = false;
    else
        m_stream.start(nextGapMs());
}

int FakeMpu::nextGapMs() const
{
    // The gap list is indexed by the same count, so it carries on across streams.
    return streamGapsMs.isEmpty() ? streamIntervalMs : streamGapsMs.at(m_chunks % streamGapsMs.size());
}
