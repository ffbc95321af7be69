// Time from a tile's slider value change to the last byte of its position
// command arriving at a fake board on a pseudo-terminal. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_tile_latency [moves]
#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>

#include "benchkit.h"
#include "boardport.h"
#include "fakeboard.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Any count below 10, including text that atoi reads as 0, becomes 10; with no argument the
    // run makes 5000 moves.
    const int moves = argc > 1 ? qMax(10, atoi(argv[1])) : 5000;

    testkit::BoardWindow world;
    const FakeBoard &board = world.board;
    Widget *w = benchkit::openWindow(world);
    if (!w)
        return 1;

    QSlider *slider = w->servo[0]->horizontalSlider;
    QList<qint64> micros;
    micros.reserve(moves);
    QElapsedTimer clock;
    qint64 expected = 0;
    int timeouts = 0;
    for (int i = 0; i < moves; ++i) {
        // Values alternate near 1000 and near 2000, so consecutive moves always differ; for
        // example, i = 3 gives 2000 + 3 = 2003.
        const int value = 1000 + (i % 2) * 1000 + (i % 7);
        // Running total of bytes the board should hold after this move: 3 for "#1P", the digits,
        // and 2 more, so 2003 adds 9.
        expected += QByteArray("#1P").size() + QByteArray::number(value).size() + 2;
        clock.start();
        slider->setValue(value);
        // Waits at most one second for the bytes to arrive.
        while (board.received().size() < expected && clock.elapsed() < 1000)
            QCoreApplication::processEvents();
        if (board.received().size() < expected) {
            ++timeouts;
            // Rebases the total on what actually arrived, so the next move's wait does not include
            // the lost bytes.
            expected = board.received().size();
            continue;
        }
        micros.append(clock.nsecsElapsed() / 1000);
    }
    std::sort(micros.begin(), micros.end());
    if (micros.isEmpty()) {
        std::fprintf(stderr, "no command arrived\n");
        return 1;
    }
    // Index floor(q·n), capped at the last entry; with 200 samples, q = 0.99 picks index 198.
    const auto at = [&micros](double q) { return micros[qMin(micros.size() - 1, int(q * micros.size()))]; };
    std::printf("moves %d, arrived %lld, lost %d\n", moves, static_cast<long long>(micros.size()), timeouts);
    std::printf("median %lld us, 99th percentile %lld us, max %lld us\n", static_cast<long long>(at(0.5)),
                static_cast<long long>(at(0.99)), static_cast<long long>(micros.last()));
    return 0;
}
