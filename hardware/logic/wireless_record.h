#ifndef KALOVAN_WIRELESS_RECORD_H
#define KALOVAN_WIRELESS_RECORD_H

// The gamepad settings record of a sync board (65 bytes, no header or
// checksum) and what the Wireless controller dialog shows of it:
//
//   bytes  0-3   face buttons Square, Cross, Round, Triangle: servo (0 = all)
//   bytes  4-11  their pulse values, hundreds byte then units byte
//   bytes 12-51  twenty buttons: action group byte, then run count byte
//   bytes 52-63  twelve jog buttons: servo moved in 6-servo mode
//   byte  64     servo mode (0 = 32-servo mode, 1 = 6-servo mode)
//
// A byte 255 marks an entry the board has never been given.

#include <array>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

namespace kalovan {

constexpr int kWirelessRecordLength = 65;
constexpr int kWirelessFaceButtons = 4;
constexpr int kWirelessGroupButtons = 20;
constexpr int kWirelessJogButtons = 12;
constexpr int kWirelessUnset = 255;
constexpr int kWirelessDefaultValue = 1500;

// The form's view of a record.
struct WirelessForm {
    // Face buttons: the servo selector's index (0 = "All", n = servo n,
    // -1 = no current item) and the pulse value (500 to 2500).
    std::array<int, kWirelessFaceButtons> faceServo{};
    std::array<int, kWirelessFaceButtons> faceValue{};
    // "G<group>F<times>" for each of the twenty buttons.
    std::array<QString, kWirelessGroupButtons> groupText;
    // Jog buttons: the servo number (1 to 32), 0 when the selector has no
    // current item.
    std::array<int, kWirelessJogButtons> jogServo{};
    // 0 = 32-servo mode, 1 = 6-servo mode.
    int servoMode = 0;
};

// The form as it stands before any record is read.
WirelessForm defaultWirelessForm();

// The servo a jog button moves by default: buttons pair up on servos 1 to 6.
int defaultJogServo(int entry);

// What the form shows of a record. Bytes missing from a short record count
// as never set, so nothing is taken from bytes that did not arrive.
WirelessForm decodeWirelessRecord(const QByteArray &record);

// An action-group text "G<group>F<times>": group 0 to 254, times 1 to 254.
// A group or times part that is empty or no number counts as 0.
struct GroupTrigger {
    int group = 0;
    int times = 0;
};
std::optional<GroupTrigger> parseGroupTrigger(const QString &text);

// The record for a form. Empty, with *badText set to the index of the first
// action-group text that does not parse, when one does not.
std::optional<QByteArray> encodeWirelessRecord(const WirelessForm &form, int *badText = nullptr);

// The record as the board takes it: servos in one write, each value and each
// action-group entry in its own, the jog servos in one, the mode last.
QList<QByteArray> wirelessWriteFields(const QByteArray &record);

} // namespace kalovan

#endif
