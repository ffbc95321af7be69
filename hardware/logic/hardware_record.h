#ifndef KALOVAN_HARDWARE_RECORD_H
#define KALOVAN_HARDWARE_RECORD_H

// The sync boards' hardware settings as bytes: the records the board answers
// to "~RS" and "~PS", and the payloads of the settings writes that Apply
// sends back ("~PR", "~HB", "~BU", "~AT", "~OG", "~BN", "~PW", "~PD", "~IT").
// Plain functions without widgets; the Hardware dialog moves the values
// between these and its form.

#include <array>
#include <iterator>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

namespace kalovan {

constexpr int kHardwareChannels = 32;
constexpr int kHardwareInputs = 6;
constexpr int kPotentiometers = 8;
constexpr int kPotentiometerRecordLength = 8;
// A start position of 0 means the board holds none: shown as the middle.
constexpr int kDefaultStartPosition = 1500;

// ---- single values -----------------------------------------------------------

// A pulse value as the sync boards keep it (start positions, the gamepad's
// face values): hundreds, then the rest (1234 -> 12, 34).
QByteArray encodePulsePair(int value);
// The pair back, each byte signed: high * 100 + low.
int decodePulsePair(char high, char low);

// Start position as the board keeps it: a pulse pair.
QByteArray encodeStartPosition(int value);
// The pair back; (0, 0) gives 1500.
int decodeStartPosition(char high, char low);

// Offset byte: -1 goes as 0x80 (the board's code for it), every other value
// as its low 8 bits in two's complement (-2 -> 0xFE, 99 -> 0x63).
char encodeOffset(int offset);
// The byte back as a signed number; 0x80 reads as -1, so an offset written
// by encodeOffset reads back as itself.
int decodeOffset(char byte);

// Baud rate -> the board's code 1 to 6 (4800 ... 115200); any other rate -> 2.
int baudCode(int baudRate);

// A text read as a decimal number: the whole text as a base-10 integer, 0
// when it is none or does not fit 32 bits.
int wholeNumber(const QString &text);

// Channels of a board model (or channel count): 32, 24, else 16. Apply
// writes these, and the Hardware forms show their rows.
int hardwareChannelCount(int boardModel);

// ---- the "~RS" record ----------------------------------------------------------

// Bytes of the record the dialog uses: 69 up to firmware 2, 101 from
// firmware 3, 119 from firmware 3 on the 16-channel board.
int hardwareRecordLength(int firmwareVersion, int boardModel);

// One input of the 16-channel board, as the form shows it.
struct HardwareInput {
    int levelIndex = 0;   // 0 "Disable", 1 "High", 2 "Low"
    bool servo = false;   // stops a servo (else runs an action group)
    int numberIndex = 0;  // item of its number selector: group g -> g, servo s -> s - 1
};

// The record decoded into what each selector shows: item indexes of the
// form's lists (an index outside a list leaves that list without selection).
struct HardwareSettings {
    int baudIndex = -1;   // -1: the code names no rate, the selector keeps its item
    int runCountIndex = 0;
    int buzzerIndex = 0;  // 0 "Open", 1 "Close"
    int autorunIndex = 0; // 0 "No", 1 "Yes", 2 "Action Groups Set"
    int runGroupIndex = 0;
    std::array<int, kHardwareChannels> startPositions{};
    bool hasOffsets = false; // firmware 3 and later
    std::array<int, kHardwareChannels> offsets{};
    bool hasInputs = false;  // firmware 3 and later, 16-channel board
    std::array<HardwareInput, kHardwareInputs> inputs{};
};

// Decodes the bytes received before "OK". A record shorter than
// hardwareRecordLength gives nothing: no field is made up from bytes that
// did not arrive. Bytes past the length are ignored.
std::optional<HardwareSettings> decodeHardwareRecord(const QByteArray &record, int firmwareVersion,
                                                     int boardModel);

// The "~PS" record: the channel (1 to 32) of each of the eight
// potentiometers; nothing when fewer than eight bytes arrived.
std::optional<QList<int>> decodePotentiometerRecord(const QByteArray &record);

// ---- Apply ---------------------------------------------------------------------

// The values Apply sends, as read from the form.
struct HardwareFormValues {
    std::array<int, kPotentiometers> potentiometerChannels{};
    int baudRate = 9600;
    int buzzerIndex = 0;
    int autorunIndex = 0;
    int runGroupIndex = 0;
    int runCount = 0;
    std::array<int, kHardwareChannels> startPositions{};
    std::array<int, kHardwareChannels> offsets{};
    std::array<int, kHardwareInputs> inputLevelIndexes{};
    std::array<bool, kHardwareInputs> inputServo{};
    std::array<int, kHardwareInputs> inputNumbers{};
};

// One settings write: the command and its payload writes, in order.
struct SettingsWriteStep {
    QString command;
    QList<QByteArray> fields;
};

// The writes of one Apply, in the order they go out: "~PR" (firmware 23 and
// later), "~HB", "~BU", "~AT", "~OG", "~BN", "~PW", "~PD" (firmware 3 and
// later), "~IT" (16-channel board).
QList<SettingsWriteStep> hardwareWritePlan(const HardwareFormValues &values, int firmwareVersion,
                                           int boardModel);

// Whether two potentiometers name the same channel (by selector index).
bool hasDuplicateChannel(const QList<int> &indexes);

} // namespace kalovan

#endif
