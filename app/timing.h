#ifndef KALOVAN_TIMING_H
#define KALOVAN_TIMING_H

class Widget;

namespace kalovan {

// Scale applied to the waits between the polls of a board exchange. The
// program always runs at 1.0; tests shorten the board's long time-outs by
// lowering it, so the poll counts themselves never change.
double waitScale();
void setWaitScale(double scale);

// One pause between two polls of a board exchange: `w->msleep(ms)` in the
// program. Under a shortened scale a wait that would round to nothing only
// handles the pending events, so even 1 ms pauses can be shortened.
void pollPause(Widget *w, int ms);

} // namespace kalovan

#endif
