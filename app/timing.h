#ifndef KALOVAN_TIMING_H
#define KALOVAN_TIMING_H

#include <functional>

#include <QtGlobal>

class QTimer;
class Widget;

namespace kalovan {

// Scale applied to the waits between the polls of a board exchange. The
// program always runs at 1.0; tests shorten the board's long time-outs by
// lowering it, so the poll counts themselves never change.
double waitScale();
void setWaitScale(double scale);

// The length of a poll pause of ms milliseconds under the current scale,
// never rounded: 10 ms at a scale of 0.01 are 0.1 ms, so a wait of passes
// of such pauses lasts their sum in time, whatever the machine's speed.
double scaledPauseMs(int ms);

// A whole span of ms milliseconds under the current scale, never rounded
// away pass by pass: 10000 pauses of 1 ms at a scale of 0.01 are 100 ms.
qint64 scaledSpanMs(qint64 ms);

// Scale of the silence that ends a read whose answer has no length of its
// own (the end-mark read's 10 s without a byte), apart from the pauses': a
// test that expects an answer keeps it long, so that an answer a loaded
// machine holds back is still taken, while its pauses stay short. Follows
// waitScale unless set; 0 or less follows it again.
void setSilenceScale(double scale);
// The scale set, 0 while it follows waitScale.
double silenceScale();
// A silence of ms milliseconds under that scale.
qint64 scaledSilenceMs(qint64 ms);

// Milliseconds on the monotonic clock that the link's windows of time read:
// how long the serial line has been quiet before a request, and how close
// together failed reads of the port came. Tests may put it under their
// control (setLinkClock) and check those rules without racing the machine.
qint64 linkClockMs();
// Replaces the clock that linkClockMs reads; an empty function gives back
// the real one.
void setLinkClock(std::function<qint64()> clock);

// The longest a round of events blocks: callers that look at the time after
// each round see it at least this often.
constexpr qint64 kLongestRoundMs = 100;

// Rounds of events that block until something happens. Every wait of the
// program handles events this way: a round that only polled could pass over
// a port whose data is ready (a socket notifier that the event loop does not
// dispatch in a round that may not block), and spinning would hold a core.
class EventRounds
{
public:
    EventRounds();
    ~EventRounds();
    EventRounds(const EventRounds &) = delete;
    EventRounds &operator=(const EventRounds &) = delete;

    // Handles events, blocking until at least one has come and been handled,
    // and at most about `ms` milliseconds (0: what is ready now, the ports'
    // data included).
    void round(qint64 ms);

private:
    QTimer *m_wake;
};

// One pause between two polls of a board exchange: `w->msleep(ms)` in the
// program. Under a shortened scale it lasts at least a millisecond: a pause
// is a time, never a mere round of events.
void pollPause(Widget *w, int ms);

// A pollPause that ends as soon as `wake`, asked after each round of events,
// returns true. Returns whether it did.
bool pollPauseUntil(Widget *w, int ms, const std::function<bool()> &wake);

// Waits at least ms milliseconds while the application keeps handling
// events (each round at most 100 ms); ends early once `wake`, when given,
// returns true after a round. Returns whether it did. Widget::msleep is this
// wait without `wake`.
bool waitHandlingEvents(int ms, const std::function<bool()> &wake = {});

} // namespace kalovan

#endif
