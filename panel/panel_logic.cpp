#include "panel_logic.h"

#include <QtGlobal>

#include "appsettings.h"

namespace kalovan {

QString positionCommand(int channel, int pulse, bool slideFollow, int moveTime, const QString &lineEnd)
{
    if (slideFollow)
        return QStringLiteral("#%1P%2%3").arg(QString::number(channel), QString::number(pulse), lineEnd);
    return QStringLiteral("#%1P%2T%3%4")
        .arg(QString::number(channel), QString::number(pulse), QString::number(moveTime), lineEnd);
}

QString stopAllCommand()
{
    return QStringLiteral("~STOP=ALL\r\n");
}

QString stopChannelCommand(int channel)
{
    return QStringLiteral("~STOP=%1\r\n").arg(channel);
}

QString positionQueryCommand(int channel)
{
    return QStringLiteral("~GET+POS=%1\r\n").arg(channel);
}

int clampPulse(int pulse, int minimum, int maximum)
{
    if (maximum < minimum)
        maximum = minimum;
    return qBound(minimum, pulse, maximum);
}

QString channelFlagKey(int channel)
{
    return QStringLiteral("Servo") + QString::number(channel);
}

bool shownOnDefaultPanel(const QString &flag)
{
    return flag.isEmpty() || flag == QLatin1String("true");
}

bool shownOnRobotPanel(const QString &flag)
{
    return flag == QLatin1String("true");
}

int jointChannel(const QString &keyText)
{
    const int channel = settingsInt(keyText);
    return (channel >= 1 && channel <= 32) ? channel : 0;
}

void lastRgbaColour(const QString &styleSheet, int *r, int *g, int *b)
{
    const int start = styleSheet.lastIndexOf(QLatin1String("rgba("));
    const QString tail = start < 0 ? QString() : styleSheet.mid(start);
    const int open = tail.indexOf(QLatin1Char('('));
    const int comma1 = tail.indexOf(QLatin1Char(','));
    const int comma2 = comma1 < 0 ? -1 : tail.indexOf(QLatin1Char(','), comma1 + 1);
    const int comma3 = comma2 < 0 ? -1 : tail.indexOf(QLatin1Char(','), comma2 + 1);
    auto part = [&tail](int from, int to) {
        return (from < 0 || to < 0) ? 0 : settingsInt(tail.mid(from + 1, to - from - 1));
    };
    *r = part(open, comma1);
    *g = part(comma1, comma2);
    *b = part(comma2, comma3);
}

} // namespace kalovan
