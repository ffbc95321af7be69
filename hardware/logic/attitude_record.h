#ifndef KALOVAN_ATTITUDE_RECORD_H
#define KALOVAN_ATTITUDE_RECORD_H

// The attitude sensor of the 24-channel board as bytes: its state answer
// ("~MS"), the stored trigger record ("~MB"), the samples of its attitude
// stream and the payloads of the switch ("~MW") and trigger ("~MD") writes.
// Plain functions without widgets; the MPU6500 dialog shows and reads them.

#include <array>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

namespace kalovan {

// The state answer's bytes before "OK": the sensor is on when the first is 1.
bool attitudeSensorOn(const QByteArray &state);

// The trigger stored on the board.
struct AttitudeTrigger {
    int group = 0;     // action group a deviation runs: 0 to 254
    int runCount = 0;  // how often: 0 to 254
    int deviation = 10;
    int pitch = 0;     // the reference attitude, -128 to 127 each
    int roll = 0;
    int yaw = 0;
};

// The "~MB" record: group, run count, deviation, pitch, roll, yaw, CR, LF.
// Group and run count are unsigned, and 255 (never set: no item shows it)
// reads as 0; a deviation of 255 reads as 50. Nothing when fewer than six
// bytes came; bytes after them are not looked at.
std::optional<AttitudeTrigger> decodeAttitudeTrigger(const QByteArray &record);

// One sample of the attitude stream.
struct AttitudeSample {
    int pitch = 0;
    int roll = 0;
    int yaw = 0;
};

// The sample a stream chunk begins with: its first three bytes as signed
// numbers. Nothing when the chunk is shorter; bytes after the third are
// dropped.
std::optional<AttitudeSample> decodeAttitudeSample(const QByteArray &chunk);

// The value byte of "~MW": 1 switches the sensor on, 2 off.
QByteArray attitudeSwitchValue(bool on);

// The "~MD" payload from the texts the form shows (group, run count,
// deviation, reference pitch, roll, yaw): "#A" and the group's byte, "#B"
// ... "#F" and the yaw's byte, each mark and byte a write of its own. A text
// is read as a whole number (0 when it is none) and goes as its low 8 bits,
// so -5 is 0xFB and 200 is 0xC8.
QList<QByteArray> attitudeTriggerFields(const QString &group, const QString &runCount, const QString &deviation,
                                        const QString &pitch, const QString &roll, const QString &yaw);

// The pace of the attitude stream as the dialog sees it: the gaps between the
// chunks it reads. Stopping the stream must wait out more than such a gap,
// or the gap before a late sample would pass for the stream's end.
class StreamPace
{
public:
    // The stream (re)starts: earlier gaps say nothing about it.
    void reset();
    // A chunk arrived at `ms` on a monotonic clock.
    void chunkAt(qint64 ms);
    // The longest of the latest gaps, at most kLongestGapMs; 0 before two
    // chunks have come.
    int longestGapMs() const;

    // Longer gaps are no stream's pace but a pause in it.
    static constexpr int kLongestGapMs = 2000;

private:
    static constexpr int kGapsKept = 8;
    std::array<int, kGapsKept> m_gaps{};
    int m_count = 0;
    int m_next = 0;
    qint64 m_last = -1;
};

} // namespace kalovan

#endif
