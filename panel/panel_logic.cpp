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

} // namespace kalovan
