#ifndef KALOVAN_BENCH_SHOWN_PROBE_H
#define KALOVAN_BENCH_SHOWN_PROBE_H

// The start-up benchmark's child side: once a window of a given class has
// painted for the first time, prints "shown <cpu ms> <peak rss KiB>" on
// standard output and ends the event loop. CPU time and peak memory are the
// process's own, taken at that moment.
#include <cstdio>
#include <functional>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace startupbench {

inline void reportShown()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000LL
                            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
#ifdef __APPLE__
    const long long peakKiB = usage.ru_maxrss / 1024; // bytes there
#else
    const long long peakKiB = usage.ru_maxrss;
#endif
    std::printf("shown %lld %lld\n", cpuMs, peakKiB);
    std::fflush(stdout);
}

// Runs `then` once, right after the first paint of a window of class Window
// has been handled (the window may not exist yet when this is made).
template <typename Window>
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<void(Window *)> then) : m_then(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            if (auto *window = qobject_cast<Window *>(watched)) {
                QCoreApplication::instance()->removeEventFilter(this);
                // After the paint, so the frame is complete when `then` runs.
                QTimer::singleShot(0, this, [this, window] { m_then(window); });
            }
        }
        return false;
    }

private:
    std::function<void(Window *)> m_then;
};

// Reports and quits once a window of class Window is on screen.
template <typename Window>
void quitWhenShown(QObject *owner)
{
    (new FirstPaint<Window>([](Window *) {
        reportShown();
        QCoreApplication::exit(0);
    }))->setParent(owner);
}

} // namespace startupbench

#endif
