#ifndef KALOVAN_INSTRUCTION_LINE_H
#define KALOVAN_INSTRUCTION_LINE_H

// Instruction lines: "#<ch>P<pulse>" parts in channel order, then optionally
// "T<move time>" and "D<delay>" (milliseconds), e.g. #1P1500#3P800T1000D500.
// Building them from the tiles, reading them back onto the tiles, the reply
// budget a run gives each line, and keeping their pulses inside the limits of
// their channels.

#include <array>
#include <optional>

#include <QList>
#include <QString>

namespace kalovan {

// One channel's position in a line. The channel is taken from the text as
// written, so it may lie outside 1 to 32.
struct LinePosition {
    int channel = 0;
    int pulse = 0;
    bool operator==(const LinePosition &other) const
    {
        return channel == other.channel && pulse == other.pulse;
    }
};

// What the tiles and the Speed and Delay boxes take from a line.
struct LinePose {
    QList<LinePosition> positions;
    std::optional<int> moveTime; // only when the line has exactly one "T" before its first "D"
    std::optional<int> delay;    // only when the line has exactly one "D"
};

// Reads a line the forgiving way the editor does: letters in either case,
// numbers that are not numbers count as 0, items it cannot use are skipped.
// "#1P1500#2P800T1000D500" gives channels 1 and 2, move time 1000 and delay
// 500; a line with its "D" before its "T" gives no move time and the delay 0.
LinePose parseInstructionLine(const QString &line);

// Whether a line's "T" and "D" parts are written when their value is 0.
enum class TimeParts {
    NonZero, // only the parts whose value is not 0 (Add)
    Always,  // both, "T0" and "D0" included (Replace)
};

// "#<ch>P<pulse>" for each position in the given order, then the time parts.
QString instructionLine(const QList<LinePosition> &positions, int moveTime, int delay, TimeParts parts);

// Whether a run waits for the board's "OK" after a line: the line holds an
// upper-case "T" or "D", but not both "T0" and "D0".
bool runLineNeedsWait(const QString &line);

// The most polls a run line is given: a day of 5 ms polls, far beyond any
// move the board makes, and far from where the arithmetic on it could wrap.
constexpr int kMaxRunLineBudget = 24 * 60 * 60 * 200;

// The number of 5 ms polls a run gives a line's "OK": move time + delay +
// 500 (the delay read from at most 4 digits), never below 0 and at most
// kMaxRunLineBudget.
int runLineBudget(const QString &line);

// The passes a run line's wait makes for a budget of polls: one more than
// the budget, at least one (a negative budget is no reason to wait without
// limit), and never a number that wraps.
int runReplyPasses(int polls);

// The limits of one channel's pulses (its tile's slider range).
struct PulseLimits {
    int minimum = 500;
    int maximum = 2500;
};
using ChannelLimits = std::array<PulseLimits, 32>;

// The line as written, but with each "#<ch>P<pulse>" pulse of a channel 1
// to 32 brought inside that channel's limits. Parts naming another channel
// are left as they are: there is no tile, and so no limit, for them.
QString clampLinePulses(const QString &line, const ChannelLimits &limits);

} // namespace kalovan

#endif
