/*
 * Decodes the "~RS" hardware record and the "~PS" potentiometer record into selector items, and
 * turns form values back into the steps Apply writes. Fixed byte offsets give the record layout;
 * which parts are present depends on the firmware version and the board model.
 * hardwareRecordLength, decodeHardwareRecord and hardwareWritePlan all use the same firmware and
 * model tests, so a change to one must be matched in the others. The code tables map item indexes
 * to board codes in both directions.
 */
#include "hardware_record.h"

namespace kalovan {

namespace {

// Record positions.
constexpr int kBaudByte = 0;
// Start positions take two bytes per channel from byte 5, offsets one byte per channel from 69,
// and the inputs three blocks of bytes from 101: levels, actions and numbers.
constexpr int kRunCountByte = 1;
constexpr int kBuzzerByte = 2;
constexpr int kAutorunByte = 3;
constexpr int kRunGroupByte = 4;
constexpr int kStartPositionBytes = 5;
constexpr int kOffsetBytes = 69;
constexpr int kInputLevelBytes = 101;
constexpr int kInputActionBytes = 107;
constexpr int kInputNumberBytes = 113;
constexpr int kInputsEnd = 119;

constexpr int kBaudRates[] = {4800, 9600, 19200, 38400, 57600, 115200};

// Board codes of the selectors' items, by item index.
constexpr int kAutorunCodes[] = {2, 1, 16};   // "No", "Yes", "Action Groups Set"
constexpr int kInputLevelCodes[] = {3, 1, 2}; // "Disable", "High", "Low"
constexpr int kBuzzerClose = 2;
constexpr int kInputActionGroup = 1;
constexpr int kInputActionServo = 2;
// -1 goes as 0x80, and 0x80 always reads back as -1, never as -128.
constexpr int kOffsetMinusOne = 0x80;

bool hasOffsetsIn(int firmwareVersion)
{
    return firmwareVersion >= 3;
}

bool hasInputsIn(int firmwareVersion, int boardModel)
{
    return firmwareVersion >= 3 && boardModel == 16;
}

int unsignedAt(const QByteArray &record, int at)
{
    return static_cast<unsigned char>(record.at(at));
}

char byteOf(int value)
{
    return static_cast<char>(value & 0xFF);
}

// A selector's item for a board code, and back; a code no item has reads as
// the first item, an item outside the list goes as the first item's code.
template <std::size_t N>
int itemOfCode(const int (&codes)[N], int code)
{
    // For example, autorun code 16 gives item 2, and an unknown code 5 gives item 0.
    for (int i = 0; i < int(N); ++i)
        if (codes[i] == code)
            return i;
    return 0;
}

template <std::size_t N>
int codeOfItem(const int (&codes)[N], int item)
{
    return item >= 0 && item < int(N) ? codes[item] : codes[0];
}

} // namespace

// Integer division truncates toward zero, so both bytes carry the sign: 1500 gives (15, 0), and
// -150 gives (-1, -50), which decodePulsePair turns back into -150.
QByteArray encodePulsePair(int value)
{
    QByteArray pair;
    pair.append(byteOf(value / 100));
    pair.append(byteOf(value % 100));
    return pair;
}

int decodePulsePair(char high, char low)
{
    return static_cast<signed char>(high) * 100 + static_cast<signed char>(low);
}

QByteArray encodeStartPosition(int value)
{
    return encodePulsePair(value);
}

// A pair of zero bytes reads as kDefaultStartPosition.
int decodeStartPosition(char high, char low)
{
    const int value = decodePulsePair(high, low);
    return value == 0 ? kDefaultStartPosition : value;
}

char encodeOffset(int offset)
{
    return offset == -1 ? static_cast<char>(kOffsetMinusOne) : byteOf(offset);
}

int decodeOffset(char byte)
{
    return static_cast<unsigned char>(byte) == kOffsetMinusOne ? -1 : static_cast<signed char>(byte);
}

// Codes are the rate's position in the table, counted from 1, so 115200 gives 6. An unlisted rate
// gives 2, the code of 9600.
int baudCode(int baudRate)
{
    for (int i = 0; i < int(std::size(kBaudRates)); ++i)
        if (kBaudRates[i] == baudRate)
            return i + 1;
    return 2;
}

// Reads base 10 only, so "", "-" and "12a" all give 0.
int wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Models 24 and 32 give their own channel count; every other model gives 16.
int hardwareChannelCount(int boardModel)
{
    return boardModel == 32 || boardModel == 24 ? boardModel : 16;
}

// The lengths are 69 bytes below firmware 3, 101 bytes from firmware 3, and 119 bytes with inputs.
int hardwareRecordLength(int firmwareVersion, int boardModel)
{
    if (hasInputsIn(firmwareVersion, boardModel))
        return kInputsEnd;
    return hasOffsetsIn(firmwareVersion) ? kInputLevelBytes : kOffsetBytes;
}

std::optional<HardwareSettings> decodeHardwareRecord(const QByteArray &record, int firmwareVersion,
                                                     int boardModel)
{
    if (record.size() < hardwareRecordLength(firmwareVersion, boardModel))
        return std::nullopt;
    HardwareSettings s;
    const int baud = unsignedAt(record, kBaudByte);
    // Baud codes 1 to 6 map to items 0 to 5. Any other code gives -1, which fillHardwareForm
    // skips.
    s.baudIndex = baud >= 1 && baud <= int(std::size(kBaudRates)) ? baud - 1 : -1;
    s.runCountIndex = unsignedAt(record, kRunCountByte);
    // Code 2 selects item 1; any other code selects item 0.
    s.buzzerIndex = unsignedAt(record, kBuzzerByte) == kBuzzerClose ? 1 : 0;
    s.autorunIndex = itemOfCode(kAutorunCodes, unsignedAt(record, kAutorunByte));
    s.runGroupIndex = unsignedAt(record, kRunGroupByte);
    for (int n = 0; n < kHardwareChannels; ++n) {
        const int at = kStartPositionBytes + 2 * n;
        s.startPositions[n] = decodeStartPosition(record.at(at), record.at(at + 1));
    }
    s.hasOffsets = hasOffsetsIn(firmwareVersion);
    if (s.hasOffsets)
        for (int n = 0; n < kHardwareChannels; ++n)
            s.offsets[n] = decodeOffset(record.at(kOffsetBytes + n));
    s.hasInputs = hasInputsIn(firmwareVersion, boardModel);
    if (s.hasInputs) {
        for (int i = 0; i < kHardwareInputs; ++i) {
            HardwareInput &input = s.inputs[i];
            input.levelIndex = itemOfCode(kInputLevelCodes, unsignedAt(record, kInputLevelBytes + i));
            input.servo = unsignedAt(record, kInputActionBytes + i) == kInputActionServo;
            const int number = unsignedAt(record, kInputNumberBytes + i);
            // The servo list starts at 1 and the group list at 0, so servo 3 is item 2 and group 3
            // is item 3.
            input.numberIndex = input.servo ? number - 1 : number;
        }
    }
    return s;
}

std::optional<QList<int>> decodePotentiometerRecord(const QByteArray &record)
{
    if (record.size() < kPotentiometerRecordLength)
        return std::nullopt;
    QList<int> channels;
    for (int k = 0; k < kPotentiometers; ++k)
        channels.append(unsignedAt(record, k));
    return channels;
}

QList<SettingsWriteStep> hardwareWritePlan(const HardwareFormValues &v, int firmwareVersion, int boardModel)
{
    const auto oneByte = [](int value) { return QList<QByteArray>{QByteArray(1, byteOf(value))}; };
    const int channels = hardwareChannelCount(boardModel);
    QList<SettingsWriteStep> plan;

    // A single field holds one byte per potentiometer, giving that potentiometer's channel.
    if (firmwareVersion >= 23) {
        QByteArray channelsOfPots;
        for (int channel : v.potentiometerChannels)
            channelsOfPots.append(byteOf(channel));
        plan.append({QStringLiteral("~PR"), {channelsOfPots}});
    }
    plan.append({QStringLiteral("~HB"), oneByte(baudCode(v.baudRate))});
    // Item 1 goes as code 2; every other item goes as code 1.
    plan.append({QStringLiteral("~BU"), oneByte(v.buzzerIndex == 1 ? kBuzzerClose : 1)});
    plan.append({QStringLiteral("~AT"), oneByte(codeOfItem(kAutorunCodes, v.autorunIndex))});
    // A set of action groups runs at power-up: no single group goes with it.
    plan.append({QStringLiteral("~OG"), oneByte(v.autorunIndex == 2 ? 0 : v.runGroupIndex)});
    plan.append({QStringLiteral("~BN"), oneByte(v.runCount)});

    SettingsWriteStep starts{QStringLiteral("~PW"), {}};
    // Only the board's own channels are sent, so model 24 sends 24 pairs.
    for (int n = 0; n < channels; ++n)
        starts.fields.append(encodeStartPosition(v.startPositions[n]));
    plan.append(starts);

    if (hasOffsetsIn(firmwareVersion)) {
        SettingsWriteStep offsets{QStringLiteral("~PD"), {}};
        for (int n = 0; n < channels; ++n)
            offsets.fields.append(QByteArray(1, encodeOffset(v.offsets[n])));
        plan.append(offsets);
    }

    // Apart from "~PR", each step's field list carries one byte per field. Under "~IT" come "#A"
    // and one level code per input, "#B" and one action code per input, then "#C" and one number
    // per input. Numbers go as their shown text, so servo 5 goes as 5, which decoding turns back
    // into item 4.
    if (boardModel == 16) {
        SettingsWriteStep inputs{QStringLiteral("~IT"), {QByteArrayLiteral("#A")}};
        for (int i = 0; i < kHardwareInputs; ++i)
            inputs.fields.append(QByteArray(1, byteOf(codeOfItem(kInputLevelCodes, v.inputLevelIndexes[i]))));
        inputs.fields.append(QByteArrayLiteral("#B"));
        for (int i = 0; i < kHardwareInputs; ++i)
            inputs.fields.append(QByteArray(1, byteOf(v.inputServo[i] ? kInputActionServo : kInputActionGroup)));
        inputs.fields.append(QByteArrayLiteral("#C"));
        for (int i = 0; i < kHardwareInputs; ++i)
            inputs.fields.append(QByteArray(1, byteOf(v.inputNumbers[i])));
        plan.append(inputs);
    }
    return plan;
}

// Compares every pair, so {0, 3, 0} returns true, and an empty or one-item list returns false.
bool hasDuplicateChannel(const QList<int> &indexes)
{
    for (int i = 0; i < indexes.size(); ++i)
        for (int j = i + 1; j < indexes.size(); ++j)
            if (indexes.at(i) == indexes.at(j))
                return true;
    return false;
}

} // namespace kalovan
