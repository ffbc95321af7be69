/*
 * Turns a command line into the hex text of a Modbus RTU request. convertCommand cleans the line
 * and tries it as a position command, then as a position query, then as a stop command. It builds
 * the frame body, appends the CRC computed over the body's bytes, and formats the pairs with the
 * chosen prefix and delimiter. The helpers keep no state.
 */
#include "modbus_frame.h"

#include <QRegularExpression>

#include <iterator>

namespace modbus {

namespace {

// The hex digits of the text, padded to an even count with a leading "0".
QString hexDigits(const QString &hex)
{
    static const QRegularExpression notHex(QStringLiteral("[^0-9a-fA-F]"));
    QString digits = hex.trimmed();
    digits.remove(notHex);
    // E.g. "ABC" becomes "0ABC", read as the bytes 0x0A and 0xBC.
    if (digits.size() % 2 != 0)
        digits.prepend(QLatin1Char('0'));
    return digits;
}

// A field as upper-case hex digits, at least `width` of them.
QString field(int value, int width)
{
    // The width is a minimum: field(0x1FF, 2) gives "1FF", not two digits.
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

const QString kWriteMultipleRegisters = QStringLiteral("10");
const QString kReadInputRegisters = QStringLiteral("04");

} // namespace

QByteArray hexStringToByteArray(const QString &hex)
{
    const QString digits = hexDigits(hex);
    QByteArray bytes;
    bytes.reserve(digits.size() / 2);
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        bool ok = false;
        const uint value = digits.mid(i, 2).toUInt(&ok, 16);
        if (!ok)
            return {};
        bytes.append(char(value));
    }
    return bytes;
}

QString formatHexString(const QString &hex, const QString &prefix, const QString &delimiter)
{
    const QString digits = hexDigits(hex);
    QString text;
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2)
        text += prefix + digits.mid(i, 2).toUpper() + delimiter;
    if (!delimiter.isEmpty() && text.endsWith(delimiter))
        text.chop(delimiter.size());
    return text.trimmed();
}

quint16 calculateCrc16(const QByteArray &data)
{
    quint16 crc = 0xFFFF;
    for (const char byte : data) {
        crc ^= quint8(byte);
        // Reflected update: after each shift, the bit shifted out decides whether 0xA001 is folded
        // in.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

int calculateRegisterAddress(int channel, bool positionRegister)
{
    // Channel 3 gives register 5 for its position and 6 for its time.
    return positionRegister ? 2 * channel - 1 : 2 * channel;
}

QString cleanCommandText(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char('\r'));
    cleaned.remove(QLatin1Char('\n'));
    // These are the two-character texts a user types, a backslash and then a letter, not control
    // characters.
    cleaned.remove(QStringLiteral("\\r"));
    cleaned.remove(QStringLiteral("\\n"));
    return cleaned;
}

QString positionFrameHex(int address, const QList<DeviceCommand> &devices)
{
    if (devices.isEmpty())
        return {};
    // Consecutive ascending channels from a valid first channel also keep
    // the frame within channel 32 and its counts within their bytes.
    const int first = devices.first().id;
    // Channels 3, 4, 5 pass, while 3, 5 or 4, 3 give an empty text, which convertCommand reports
    // as failure.
    for (qsizetype i = 0; i < devices.size(); ++i)
        if (devices.at(i).id != first + i)
            return {};

    const int n = int(devices.size());
    // Channels 1 and 2 at address 1 give "0110" "0001" "0004" "08": start register, register count
    // 2n and byte count 4n. Each device then adds its position and time, so 1500 and 100 become
    // "05DC0064".
    QString frame = field(address, 2) + kWriteMultipleRegisters
        + QStringLiteral("00") + field(calculateRegisterAddress(first, true), 2)
        + QStringLiteral("00") + field(2 * n, 2)
        + field(4 * n, 2);
    for (const DeviceCommand &device : devices)
        frame += field(device.position, 4) + field(device.time, 4);
    return frame;
}

QString readFrameHex(int address, int channel)
{
    // Address 1, channel 3 gives "010400050001": register 5, one register.
    return field(address, 2) + kReadInputRegisters
        + field(calculateRegisterAddress(channel, true), 4) + field(1, 4);
}

QString stopFrameHex(int address, int value)
{
    return field(address, 2) + kWriteMultipleRegisters
        + field(0, 4) + field(1, 4) + field(2, 2) + field(value, 4);
}

QString appendCrc(const QString &frameHex)
{
    const quint16 crc = calculateCrc16(hexStringToByteArray(frameHex));
    // A CRC of 0x1234 is appended as "3412".
    return frameHex + field(crc & 0xFF, 2) + field(crc >> 8, 2);
}

QString delimiterForIndex(int index)
{
    // "null" formats with blanks that the conversion then removes.
    static const char *const delimiters[] = {" ", " ", ",", ".", "|", ";"};
    if (index < 0 || index >= int(std::size(delimiters)))
        return {};
    return QString::fromLatin1(delimiters[index]);
}

bool convertCommand(const QString &text, int address, bool withPrefix, int delimiterIndex,
                    QString *result)
{
    const QString command = cleanCommandText(text);

    QString frame;
    int number = 0;
    const ParsedCommand parsed = parseCommand(command);
    // A text that fails the position parse falls through to the query test and then the stop test;
    // number is written only by the test that matches.
    if (parsed.isValid)
        frame = positionFrameHex(address, parsed.devices);
    else if (isGetValidString(command, &number))
        frame = readFrameHex(address, number);
    else if (isStopValidString(command, &number))
        frame = stopFrameHex(address, number);
    if (frame.isEmpty())
        return false;

    const QString prefix = withPrefix ? QStringLiteral("0x") : QString();
    QString display = formatHexString(appendCrc(frame), prefix, delimiterForIndex(delimiterIndex));
    // Index 0 formats with blanks and then drops them, so the pairs run together.
    if (delimiterIndex == 0)
        display.remove(QLatin1Char(' '));
    *result = display;
    return true;
}

} // namespace modbus
