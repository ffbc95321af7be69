/*
 * Reads channels, pulses and move times out of command text, then turns pulses into angles and
 * move times into steps, ticks and tick sizes. Both parsers share decimal and isChannel, so an
 * unreadable channel becomes 0 and is always rejected.
 */
#include "animation_math.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>

namespace kalovan {

namespace {

constexpr double kDegreesPerPulse = 0.09;

// Decimal text as a number; not a number, or beyond 32 bits: 0.
int decimal(const QString &text)
{
    bool ok = false;
    // Fails, and so gives 0, on empty text or a value past 32 bits; a sign is read, so "-5" gives
    // -5.
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

bool isChannel(int channel)
{
    return channel >= 1 && channel <= kAnimatedChannels;
}

} // namespace

RunLineMove parseRunLineMove(const QByteArray &line)
{
    RunLineMove move;
    // The text ends at the first zero byte, as a C string would.
    const QString text = QString::fromUtf8(line.left(line.indexOf('\0') < 0 ? line.size() : line.indexOf('\0')));
    // split returns at least one piece, so first() exists even with no D; "#1P1500T1000D50" keeps
    // "#1P1500T1000".
    const QString beforeDelay = text.split(QLatin1Char('D'), Qt::KeepEmptyParts, Qt::CaseInsensitive).first();
    // Only the text between the first and second T is the move time: "#1P9T100T5" gives 100.
    const QStringList head = beforeDelay.split(QLatin1Char('T'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (head.size() > 1)
        move.moveTime = decimal(head.at(1));
    const QStringList parts = head.first().split(QLatin1Char('#'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const int p = part.indexOf(QLatin1Char('P'), 0, Qt::CaseInsensitive);
        // -1 means no P; 0 means no channel digits before it.
        if (p <= 0)
            continue;
        const QStringList fields = part.split(QLatin1Char('P'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
        // A second P leaves three fields and drops the part.
        if (fields.size() != 2)
            continue;
        const int channel = decimal(fields.at(0));
        // The pulse is not range-checked; unreadable pulse digits give 0 and the part is still
        // kept.
        if (isChannel(channel))
            move.parts.append({channel, decimal(fields.at(1))});
    }
    return move;
}

TileMove parseTileMove(const QByteArray &command)
{
    // Case-sensitive, unsigned digits only; the first match in the text wins.
    static const QRegularExpression pattern(QStringLiteral("#(\\d+)P(\\d+)T(\\d+)"));
    TileMove move;
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(command));
    if (!match.hasMatch())
        return move;
    const int channel = decimal(match.captured(1));
    if (!isChannel(channel))
        return move;
    move.valid = true;
    move.target = {channel, decimal(match.captured(2))};
    move.moveTime = decimal(match.captured(3));
    return move;
}

float runLineAngle(int pulse)
{
    return static_cast<float>((double(pulse) - 499.0) * kDegreesPerPulse);
}

float tileMoveAngle(int pulse)
{
    return static_cast<float>((double(pulse) - 500.0) * kDegreesPerPulse);
}

int animationSteps(int moveTime)
{
    // Integer division: 1000 ms gives 100 steps, 15 ms gives 1.
    return moveTime > 0 ? moveTime / 10 : 0;
}

int animationTicks(int steps)
{
    return steps > 0 ? steps / 2 : 0;
}

float tickStep(float start, float target, int steps)
{
    if (steps <= 0)
        return 0.0f;
    const float share = (start - target) / static_cast<float>(steps);
    // Doubled because one tick covers two steps: 90 to 0 over 100 steps gives 0.9 * 2 = 1.8.
    return std::abs(share * 2.0f);
}

} // namespace kalovan
