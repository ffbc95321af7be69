#include "wireless_record.h"

#include <QtGlobal>

#include "hardware_record.h"

namespace kalovan {

namespace {

constexpr int kFaceServoAt = 0;
constexpr int kFaceValueAt = 4;
constexpr int kGroupAt = 12;
constexpr int kJogAt = 52;
constexpr int kModeAt = 64;
constexpr int kMaxServo = 32;
constexpr int kMinValue = 500;
constexpr int kMaxValue = 2500;
constexpr int kMaxGroup = 254;
constexpr int kMaxTimes = 254;

// Byte `at` of the record; a byte that did not arrive counts as never set.
int byteAt(const QByteArray &record, int at)
{
    return at < record.size() ? quint8(record.at(at)) : kWirelessUnset;
}

} // namespace

int defaultJogServo(int entry)
{
    return entry / 2 + 1;
}

WirelessForm defaultWirelessForm()
{
    WirelessForm form;
    form.faceServo.fill(0);
    form.faceValue.fill(kWirelessDefaultValue);
    for (int k = 0; k < kWirelessGroupButtons; ++k)
        form.groupText[k] = QStringLiteral("G%1F1").arg(k);
    for (int j = 0; j < kWirelessJogButtons; ++j)
        form.jogServo[j] = defaultJogServo(j);
    form.servoMode = 0;
    return form;
}

WirelessForm decodeWirelessRecord(const QByteArray &record)
{
    WirelessForm form;
    for (int i = 0; i < kWirelessFaceButtons; ++i) {
        const int servo = byteAt(record, kFaceServoAt + i);
        form.faceServo[i] = servo >= 1 && servo <= kMaxServo ? servo : 0;
    }

    // A value never set shows the middle of the range rather than the end
    // its signed bytes would give, so applying an untouched record moves no
    // servo to one end. A Square value of 0 sets all four to the middle.
    std::array<std::optional<int>, kWirelessFaceButtons> values;
    for (int i = 0; i < kWirelessFaceButtons; ++i) {
        const int hundreds = byteAt(record, kFaceValueAt + 2 * i);
        const int units = byteAt(record, kFaceValueAt + 2 * i + 1);
        if (hundreds != kWirelessUnset && units != kWirelessUnset)
            values[i] = decodePulsePair(char(hundreds), char(units));
    }
    const bool squareZero = values[0] && *values[0] == 0;
    for (int i = 0; i < kWirelessFaceButtons; ++i) {
        const int value = squareZero ? kWirelessDefaultValue : values[i].value_or(kWirelessDefaultValue);
        form.faceValue[i] = qBound(kMinValue, value, kMaxValue);
    }

    for (int k = 0; k < kWirelessGroupButtons; ++k) {
        const int group = byteAt(record, kGroupAt + 2 * k);
        const int times = byteAt(record, kGroupAt + 2 * k + 1);
        form.groupText[k] = QStringLiteral("G%1F%2")
                                .arg(group == kWirelessUnset ? k : group)
                                .arg(times == kWirelessUnset ? 1 : times);
    }

    for (int j = 0; j < kWirelessJogButtons; ++j) {
        const int servo = byteAt(record, kJogAt + j);
        form.jogServo[j] = servo == kWirelessUnset ? defaultJogServo(j) : servo;
    }

    form.servoMode = byteAt(record, kModeAt) == 1 ? 1 : 0;
    return form;
}

std::optional<GroupTrigger> parseGroupTrigger(const QString &text)
{
    if (text.isEmpty() || text.at(0) != QLatin1Char('G'))
        return std::nullopt;
    // Every "F" splits the text; all splits must hold, so a second "F" (left
    // in the times part of the first split) always fails.
    std::optional<GroupTrigger> found;
    for (qsizetype at = text.indexOf(QLatin1Char('F'), 1); at >= 0; at = text.indexOf(QLatin1Char('F'), at + 1)) {
        const GroupTrigger trigger{wholeNumber(text.mid(1, at - 1)), wholeNumber(text.mid(at + 1))};
        if (trigger.group < 0 || trigger.group > kMaxGroup || trigger.times < 1 || trigger.times > kMaxTimes)
            return std::nullopt;
        found = trigger;
    }
    return found;
}

std::optional<QByteArray> encodeWirelessRecord(const WirelessForm &form, int *badText)
{
    QByteArray record(kWirelessRecordLength, char(kWirelessUnset));
    for (int k = 0; k < kWirelessGroupButtons; ++k) {
        const std::optional<GroupTrigger> trigger = parseGroupTrigger(form.groupText[k]);
        if (!trigger) {
            if (badText)
                *badText = k;
            return std::nullopt;
        }
        record[kGroupAt + 2 * k] = char(trigger->group);
        record[kGroupAt + 2 * k + 1] = char(trigger->times);
    }
    for (int i = 0; i < kWirelessFaceButtons; ++i) {
        const int servo = form.faceServo[i];
        record[kFaceServoAt + i] = char(servo < 0 ? kWirelessUnset : servo);
        record.replace(kFaceValueAt + 2 * i, 2, encodePulsePair(form.faceValue[i]));
    }
    // A jog selector without a selection stays "never set": the board then
    // keeps the button's default servo instead of driving a servo 0.
    for (int j = 0; j < kWirelessJogButtons; ++j) {
        const int servo = form.jogServo[j];
        record[kJogAt + j] = char(servo >= 1 && servo <= kWirelessUnset ? servo : kWirelessUnset);
    }
    record[kModeAt] = char(form.servoMode == 1 ? 1 : 0);
    if (badText)
        *badText = -1;
    return record;
}

QList<QByteArray> wirelessWriteFields(const QByteArray &record)
{
    QList<QByteArray> fields;
    fields.append(record.mid(kFaceServoAt, kWirelessFaceButtons));
    for (int at = kFaceValueAt; at < kJogAt; at += 2)
        fields.append(record.mid(at, 2));
    fields.append(record.mid(kJogAt, kWirelessJogButtons));
    fields.append(record.mid(kModeAt, 1));
    return fields;
}

} // namespace kalovan
