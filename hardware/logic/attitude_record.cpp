/*
 * Decodes the attitude sensor's state, trigger record and stream samples, and encodes its switch
 * and trigger payloads. Each byte is read as signed or unsigned depending on its field. StreamPace
 * keeps a ring of the latest gaps between stream chunks, for the dialog's wait when it stops the
 * stream.
 */
#include "attitude_record.h"

#include "hardware_record.h"

namespace kalovan {

namespace {

constexpr int kNeverSet = 255;
constexpr int kDefaultDeviation = 50;
constexpr int kTriggerBytes = 6;
constexpr int kSampleBytes = 3;

// The same byte reads differently in each helper: 0xFB is 251 here and -5 in signedAt.
int unsignedAt(const QByteArray &bytes, int at)
{
    return static_cast<unsigned char>(bytes.at(at));
}

int signedAt(const QByteArray &bytes, int at)
{
    return static_cast<signed char>(bytes.at(at));
}

// A group or run count: the item of that number, 0 for the unset 255.
int numberItem(int value)
{
    return value == kNeverSet ? 0 : value;
}

} // namespace

bool attitudeSensorOn(const QByteArray &state)
{
    // An empty answer counts as off.
    return !state.isEmpty() && state.at(0) == 1;
}

std::optional<AttitudeTrigger> decodeAttitudeTrigger(const QByteArray &record)
{
    if (record.size() < kTriggerBytes)
        return std::nullopt;
    AttitudeTrigger trigger;
    trigger.group = numberItem(unsignedAt(record, 0));
    trigger.runCount = numberItem(unsignedAt(record, 1));
    const int deviation = unsignedAt(record, 2);
    trigger.deviation = deviation == kNeverSet ? kDefaultDeviation : deviation;
    trigger.pitch = signedAt(record, 3);
    trigger.roll = signedAt(record, 4);
    trigger.yaw = signedAt(record, 5);
    return trigger;
}

std::optional<AttitudeSample> decodeAttitudeSample(const QByteArray &chunk)
{
    if (chunk.size() < kSampleBytes)
        return std::nullopt;
    return AttitudeSample{signedAt(chunk, 0), signedAt(chunk, 1), signedAt(chunk, 2)};
}

QByteArray attitudeSwitchValue(bool on)
{
    return QByteArray(1, on ? '\x01' : '\x02');
}

QList<QByteArray> attitudeTriggerFields(const QString &group, const QString &runCount, const QString &deviation,
                                        const QString &pitch, const QString &roll, const QString &yaw)
{
    const QString texts[] = {group, runCount, deviation, pitch, roll, yaw};
    QList<QByteArray> fields;
    // The mark advances with each text, "#A" through "#F", and each text goes as its low byte.
    char mark = 'A';
    for (const QString &text : texts) {
        fields.append(QByteArray("#") + mark++);
        fields.append(QByteArray(1, static_cast<char>(wholeNumber(text) & 0xFF)));
    }
    return fields;
}

void StreamPace::reset()
{
    m_count = 0;
    m_next = 0;
    m_last = -1;
}

// The first chunk only records its time. A gap longer than kLongestGapMs, or a clock that went
// back, is not stored, but the time is still updated. For chunks at 100, 130 and 3000, only the
// gap of 30 is kept. The ring holds eight gaps, and m_count stops at eight.
void StreamPace::chunkAt(qint64 ms)
{
    if (m_last >= 0 && ms >= m_last) {
        const qint64 gap = ms - m_last;
        if (gap <= kLongestGapMs) {
            m_gaps[m_next] = static_cast<int>(gap);
            m_next = (m_next + 1) % kGapsKept;
            m_count = qMin(m_count + 1, kGapsKept);
        }
    }
    m_last = ms;
}

// Once the ring has wrapped, m_count is eight and the scan covers every slot.
int StreamPace::longestGapMs() const
{
    int longest = 0;
    for (int i = 0; i < m_count; ++i)
        longest = qMax(longest, m_gaps[i]);
    return longest;
}

} // namespace kalovan
