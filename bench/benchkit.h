#ifndef KALOVAN_BENCHKIT_H
#define KALOVAN_BENCHKIT_H

// What every benchmark starts with: a sync-board window whose port is open on
// a fake board; the serial wire the transfer benchmarks compare with; and the
// processor time of the calling thread.

#include <cstdio>
#include <ctime>

#include "boardport.h"
#include "fakeboard.h"
#include "widget.h"

namespace benchkit {

// The wire: 115200 baud, 10 bits a byte (start bit, eight data bits, stop bit).
constexpr double kWireBaud = 115200.0;

// Seconds the wire takes to carry `bytes` bytes.
inline double wireSeconds(double bytes)
{
    return bytes * 10.0 / kWireBaud;
}

// The window of `world` with the board's port open; null (after saying why
// on stderr) when there is no pseudo-terminal or the port does not open.
inline Widget *openWindow(testkit::BoardWindow &world)
{
    if (!world.board.isOpen()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return nullptr;
    }
    Widget *w = world.makeWindow(0);
    if (!world.openPort()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(world.board.portName()));
        return nullptr;
    }
    return w;
}

// Processor time the calling thread has used so far, in seconds.
inline double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace benchkit

#endif
