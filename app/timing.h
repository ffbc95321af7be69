#ifndef KALOVAN_TIMING_H
#define KALOVAN_TIMING_H

#include <functional>

class Widget;

namespace kalovan {

// Scale applied to the waits between the polls of a board exchange. The
// program always runs at 1.0; tests shorten the board's long time-outs by
// lowering it, so the poll counts themselves never change.
double waitScale();
void setWaitScale(double scale);

// The length of a poll pause of ms milliseconds under the current scale; 0
// when it shrinks to nothing (only the pending events are handled then).
int scaledPauseMs(int ms);

// One pause between two polls of a board exchange: `w->msleep(ms)` in the
// program. Under a shortened scale a wait that would round to nothing only
// handles the pending events, so even 1 ms pauses can be shortened.
void pollPause(Widget *w, int ms);

// A pollPause that ends as soon as `wake`, asked after each round of events,
// returns true. Returns whether it did.
bool pollPauseUntil(Widget *w, int ms, const std::function<bool()> &wake);

// The same for a pause already scaled (scaledPauseMs): one of 0 handles the
// pending events once.
bool scaledPauseUntil(int scaledMs, const std::function<bool()> &wake);

// Waits at least ms milliseconds while the application keeps handling
// events (each round at most 100 ms); ends early once `wake`, when given,
// returns true after a round. Returns whether it did. Widget::msleep is this
// wait without `wake`.
bool waitHandlingEvents(int ms, const std::function<bool()> &wake = {});

} // namespace kalovan

#endif
