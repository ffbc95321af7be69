#ifndef MODBUS_FRAME_H
#define MODBUS_FRAME_H

// Modbus RTU request frames built from the tool's command lines, written as
// hex text. Registers of the addressed device: 0 is the stop request,
// 2k - 1 the position and 2k the move time of channel k.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "modbus_command.h"

namespace modbus {

// The bytes written as hex digits in the text; every other character is
// dropped and an odd digit count gets a leading "0".
QByteArray hexStringToByteArray(const QString &hex);

// The hex digits of `hex` as upper-case pairs, each written as prefix, pair,
// delimiter, with no delimiter after the last pair.
QString formatHexString(const QString &hex, const QString &prefix, const QString &delimiter);

// CRC-16/MODBUS (reflected 0x8005, initial 0xFFFF, no final XOR).
quint16 calculateCrc16(const QByteArray &data);

// 2 * channel - 1 for the position register, 2 * channel for the time register.
int calculateRegisterAddress(int channel, bool positionRegister);

// The command line without CR, LF and the typed two-character texts "\r" and "\n".
QString cleanCommandText(const QString &text);

// Frames as hex text without their CRC.
// Write Multiple Registers (0x10) of the devices' positions and times. The
// registers written are consecutive from the first device's position
// register, so the devices must name consecutive ascending channels;
// otherwise the frame would land values on the wrong channels and an empty
// text is returned.
QString positionFrameHex(int address, const QList<DeviceCommand> &devices);
// Read Input Registers (0x04) of one channel's position register.
QString readFrameHex(int address, int channel);
// Write Multiple Registers (0x10) of the stop register: a channel or 255 for all.
QString stopFrameHex(int address, int value);

// The frame text followed by its CRC, low byte first.
QString appendCrc(const QString &frameHex);

// Separator between the bytes for each entry of the delimiter list:
// "null" (none), "space", ",", ".", "|", ";".
QString delimiterForIndex(int index);

// The whole conversion of one command line into the displayed frame text.
// Returns false, leaving `result` alone, when the line is no command this
// tool can turn into a correct frame.
bool convertCommand(const QString &text, int address, bool withPrefix, int delimiterIndex,
                    QString *result);

} // namespace modbus

#endif // MODBUS_FRAME_H
