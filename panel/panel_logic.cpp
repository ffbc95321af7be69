/*
 * Turns channel numbers, pulses and settings text into the command strings the panels send and the
 * values the tiles and panels apply. positionCommand formats whatever pulse it is given, and
 * clampPulse is the separate step that keeps a pulse inside a channel's limits. Settings text is
 * read with settingsInt and then either held in the pulse range or checked against the 1 to 32
 * channels. Every per-tile key is built from tileName, so a tile's default name and its key prefix
 * always match.
 */
#include "panel_logic.h"

#include <QSettings>
#include <QtGlobal>

#include "appsettings.h"

namespace kalovan {

QString positionCommand(int channel, int pulse, bool slideFollow, int moveTime, const QString &lineEnd)
{
    // Example: channel 3, pulse 1500, time 100 and "\r\n" give "#3P1500T100\r\n" when not
    // following, and "#3P1500\r\n" when following.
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
    // Inverted limits collapse to the minimum, so qBound always gets a usable range;
    // clampPulse(3000, 2000, 1000) gives 2000.
    if (maximum < minimum)
        maximum = minimum;
    return qBound(minimum, pulse, maximum);
}

QString tileName(int channel)
{
    return QStringLiteral("S") + QString::number(channel);
}

QString tileKey(int channel, const char *suffix)
{
    return tileName(channel) + QLatin1String(suffix);
}

int heldPulseLimit(int limit)
{
    return qBound(kLowestPulseLimit, limit, kHighestPulseLimit);
}

TileSettings readTileSettings(const QSettings &settings, int channel)
{
    const auto text = [&settings, channel](const char *suffix) {
        return settings.value(tileKey(channel, suffix)).toString();
    };
    const auto limit = [](const QString &value, int fallback) {
        // Example: a MaxValue of "3000" becomes 2500, and any value read below 500 becomes 500.
        return heldPulseLimit(value.isEmpty() ? fallback : settingsInt(value));
    };
    TileSettings tile;
    tile.minimum = limit(text("MinValue"), 500);
    tile.maximum = limit(text("MaxValue"), 2500);
    const QString alias = text("Alias");
    tile.name = alias.isEmpty() ? tileName(channel) : alias;
    const QString lock = text("LockMove");
    // The comparison is exact, so "no" or "NO" locks the tile.
    tile.lockMove = !lock.isEmpty() && lock != QLatin1String("No");
    const QString follow = text("SlideFollow");
    tile.slideFollow = follow.isEmpty() || follow == QLatin1String("Yes");
    return tile;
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
    // Example: "33" or "0" both give 0, the same as text that is not a number.
    return (channel >= 1 && channel <= 32) ? channel : 0;
}

} // namespace kalovan
