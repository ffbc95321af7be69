/*
 * Parses, builds and inspects instruction lines as plain text. parseInstructionLine reads only the
 * "#" items before a line's first "D" and first "T", and instructionLine writes the same form
 * back. runLineBudget and runReplyPasses turn a line's times into a bounded wait. clampLinePulses
 * rewrites only the pulses outside their channel's limits and keeps every other character as
 * written.
 */
#include "instruction_line.h"

#include <limits>

#include <QRegularExpression>
#include <QStringList>

namespace kalovan {

namespace {

// A decimal integer, 0 when the text is not one.
int decimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

LinePose parseInstructionLine(const QString &line)
{
    LinePose pose;
    const QStringList delayParts = line.split(QLatin1Char('D'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    const QStringList timeParts =
        delayParts.first().split(QLatin1Char('T'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    const QStringList items = timeParts.first().split(QLatin1Char('#'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        if (item.indexOf(QLatin1Char('P'), 0, Qt::CaseInsensitive) == 0)
            continue;
        // "1P1500" gives exactly two pieces, channel 1 and pulse 1500. An item starting with "P"
        // was skipped above, so an empty channel cannot become channel 0. "1P15P3" gives three
        // pieces and is dropped.
        const QStringList pieces = item.split(QLatin1Char('P'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
        if (pieces.size() != 2)
            continue;
        pose.positions.append({decimal(pieces.at(0)), decimal(pieces.at(1))});
    }
    if (timeParts.size() == 2)
        pose.moveTime = decimal(timeParts.at(1));
    if (delayParts.size() == 2)
        pose.delay = decimal(delayParts.at(1));
    return pose;
}

QString instructionLine(const QList<LinePosition> &positions, int moveTime, int delay, TimeParts parts)
{
    QString line;
    for (const LinePosition &p : positions)
        line += QStringLiteral("#%1P%2").arg(p.channel).arg(p.pulse);
    const bool always = parts == TimeParts::Always;
    if (always || moveTime != 0)
        line += QStringLiteral("T%1").arg(moveTime);
    if (always || delay != 0)
        line += QStringLiteral("D%1").arg(delay);
    return line;
}

bool runLineNeedsWait(const QString &line)
{
    if (!line.contains(QLatin1Char('T')) && !line.contains(QLatin1Char('D')))
        return false;
    return !(line.contains(QLatin1String("T0")) && line.contains(QLatin1String("D0")));
}

int runLineBudget(const QString &line)
{
    // Only upper-case letters are found. In "#1P1500T1000D500", T is at 7 and D is at 12, so the
    // budget is 500 + 500 + 1000 = 2000 polls. A number too long for an int reads as 0.
    const qsizetype t = line.indexOf(QLatin1Char('T'));
    const qsizetype d = line.indexOf(QLatin1Char('D'));
    qint64 budget = 500;
    if (d >= 0)
        budget += decimal(line.mid(d + 1, 4));
    if (t >= 0)
        budget += decimal(d > t ? line.mid(t + 1, d - t - 1) : line.mid(t + 1));
    // A negative move time must not turn the wait into one without limit,
    // nor a huge one into a number that wraps in the arithmetic after it.
    return static_cast<int>(qBound(qint64(0), budget, qint64(kMaxRunLineBudget)));
}

int runReplyPasses(int polls)
{
    // The sum is made in 64 bits, so a budget of INT_MAX cannot wrap before the clamp. A budget of
    // -3 gives -2, which is raised to 1.
    return static_cast<int>(qBound(qint64(1), qint64(polls) + 1, qint64(std::numeric_limits<int>::max())));
}

QString clampLinePulses(const QString &line, const ChannelLimits &limits)
{
    static const QRegularExpression part(QStringLiteral("#(\\d+)[Pp](\\d+)"));
    QString out;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator it = part.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        bool channelOk = false;
        const int channel = m.captured(1).toInt(&channelOk, 10);
        if (!channelOk || channel < 1 || channel > int(limits.size()))
            continue;
        const PulseLimits &range = limits.at(channel - 1);
        // The larger bound keeps qBound's lower bound at or below its upper one when a minimum
        // exceeds its maximum.
        const int maximum = qMax(range.minimum, range.maximum);
        bool pulseOk = false;
        const qlonglong pulse = m.captured(2).toLongLong(&pulseOk, 10);
        // Digits too many for a number are far above any limit.
        const qlonglong wanted = pulseOk ? pulse : std::numeric_limits<qlonglong>::max();
        const qlonglong kept = qBound(qlonglong(range.minimum), wanted, qlonglong(maximum));
        if (pulseOk && kept == pulse)
            continue;
        // With limits 500 to 2500, "#1P3000T10" becomes "#1P2500T10".
        out += line.mid(copied, m.capturedStart(2) - copied);
        out += QString::number(kept);
        copied = m.capturedEnd(2);
    }
    // Every replacement moves copied past its match's "#", so 0 here means no pulse changed.
    if (copied == 0)
        return line;
    out += line.mid(copied);
    return out;
}

} // namespace kalovan
