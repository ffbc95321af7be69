#ifndef KALOVAN_ANIMATION_MATH_H
#define KALOVAN_ANIMATION_MATH_H

// What the 3D window's animation reads from a sent command: the channels,
// pulses and move time of a run line or of one tile's move, the angles they
// stand for, and how many ticks of what size play the move.

#include <QByteArray>
#include <QList>

namespace kalovan {

constexpr int kAnimatedChannels = 32;

// One channel a command names, 1 to 32, with its pulse.
struct ChannelPulse {
    int channel;
    int pulse;
};

// A run line's channels (each part "#<c>P<p>" whose channel is 1 to 32, in
// line order; others are skipped) and its move time, the number after the
// first "T" of the part before the first "D" (either case). A line without
// that T has move time 0, so it plays no tick.
struct RunLineMove {
    QList<ChannelPulse> parts;
    int moveTime = 0;
};
RunLineMove parseRunLineMove(const QByteArray &line);

// A tile's position command "#<c>P<p>T<t>" anywhere in the text. Null when
// there is none or its channel is not 1 to 32.
struct TileMove {
    bool valid = false;
    ChannelPulse target{0, 0};
    int moveTime = 0;
};
TileMove parseTileMove(const QByteArray &command);

// A pulse as an angle, 0.09 degrees per unit: from 499 for run lines (1500 is
// 90.09), from 500 for tile moves (1500 is 90).
float runLineAngle(int pulse);
float tileMoveAngle(int pulse);

// The steps of a move of moveTime milliseconds (one per 10 ms) and the ticks
// that play them (two steps a tick); never below 0, so a negative move time
// plays nothing.
int animationSteps(int moveTime);
int animationTicks(int steps);

// The size of one tick for the distance from start to target over `steps`
// steps, never negative: |2 * (start - target) / steps|. 0 for no steps.
float tickStep(float start, float target, int steps);

} // namespace kalovan

#endif
