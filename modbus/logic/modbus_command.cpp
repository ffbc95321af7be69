#include "modbus_command.h"

#include <QRegularExpression>
#include <QStringList>

namespace modbus {

namespace {

// Digits as a base-10 number; a number too large for 32 bits reads as 0.
int readNumber(const QString &digits)
{
    return digits.toInt(nullptr, 10);
}

ParsedCommand failed(ParsedCommand result, const QString &message)
{
    result.isValid = false;
    result.errorMessage = message;
    return result;
}

} // namespace

ParsedCommand parseCommand(const QString &text)
{
    ParsedCommand result;
    if (text.isEmpty())
        return failed(result, QStringLiteral("Empty command"));

    const QStringList pieces = text.split(QLatin1Char('#'), Qt::KeepEmptyParts);
    if (pieces.size() < 2)
        return failed(result, QStringLiteral("Missing '#' separator"));

    // A trailing speed ("...S<n>") is not a form this tool understands; say
    // so rather than calling the last device part malformed.
    if (pieces.last().contains(QLatin1Char('S')))
        return failed(result, QStringLiteral("Malformed trailing speed: %1").arg(pieces.last()));

    // The whole piece must be one device part: a search that skipped extra
    // characters would read "#132P1500T100" as channel 32 or
    // "#1P1500T1002P1600T200" as one device with time 1002.
    static const QRegularExpression devicePattern(
        QStringLiteral("^\\s*(\\d{1,2})P(\\d{1,4})(?:T(\\d+))?\\s*$"));

    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString &piece = pieces.at(i);
        const QRegularExpressionMatch match = devicePattern.match(piece);
        if (!match.hasMatch())
            return failed(result, QStringLiteral("Malformed device part: %1").arg(piece));

        DeviceCommand device;
        device.id = readNumber(match.captured(1));
        device.position = readNumber(match.captured(2));
        device.time = match.hasCaptured(3) ? readNumber(match.captured(3)) : -1;

        if (device.id < 1 || device.id > 32)
            return failed(result, QStringLiteral("Id out of range: %1").arg(device.id));
        if (device.position < 500 || device.position > 2500)
            return failed(result, QStringLiteral("Position out of range: %1").arg(device.position));
        if (device.time < 1 || device.time > 9999)
            return failed(result, QStringLiteral("Time out of range: %1").arg(device.time));

        result.devices.append(device);
    }
    return result;
}

bool isGetValidString(const QString &text, int *channel)
{
    static const QRegularExpression pattern(QStringLiteral("~GET\\+POS=(\\d+)\\z"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const int n = readNumber(match.captured(1));
    if (n < 1 || n > 32)
        return false;
    *channel = n;
    return true;
}

bool isStopValidString(const QString &text, int *value)
{
    static const QRegularExpression pattern(QStringLiteral("~STOP=(\\d+|ALL)\\z"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const QString captured = match.captured(1);
    const int n = readNumber(captured);
    if (n >= 1 && n <= 32) {
        *value = n;
        return true;
    }
    if (captured == QLatin1String("ALL")) {
        *value = 255;
        return true;
    }
    return false;
}

} // namespace modbus
