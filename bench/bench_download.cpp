// A download of action groups to a fake board whose flash acknowledges every
// chunk at once, next to the time the same bytes take on a 115200 baud wire
// (10 bits a byte). By default all 255 groups of 10 lines each, the board
// answering at the pseudo-terminal's speed; with a baud rate the board's
// line is paced as a real wire is, both ways, so the figure shows what the
// program adds to the wire's own time. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_download [lines per group] [groups] [baud]
// For example: one big group (34 chunks) "320 1 115200", groups of two
// chunks "16 30 115200", one-line groups "1 60 115200".
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>

#include "benchkit.h"
#include "boardport.h"
#include "fake_flash.h"
#include "fakeboard.h"
#include "widget.h"

namespace {

constexpr int kGroups = 255;

// A pose of four channels with a move time and a delay, as Add writes it.
QString poseLine(int group, int line)
{
    QString text;
    for (int c = 1; c <= 4; ++c)
        text += QStringLiteral("#%1P%2").arg(c + line % 8).arg(500 + (group * 37 + line * 11 + c * 200) % 2001);
    return text + QStringLiteral("T%1D%2").arg(100 + line * 10).arg(50 + group);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int linesPerGroup = argc > 1 ? qMax(1, atoi(argv[1])) : 10;
    const int groups = argc > 2 ? qBound(1, atoi(argv[2]), kGroups) : kGroups;
    const int baud = argc > 3 ? qMax(0, atoi(argv[3])) : 0;

    testkit::BoardWindow world;
    FakeBoard &board = world.board;
    Widget *w = benchkit::openWindow(world);
    if (!w)
        return 1;
    auto *flash = new FakeFlash(board, &board);
    board.setWireBaud(baud);

    for (int g = 0; g < groups; ++g) {
        QStringList lines;
        for (int i = 0; i < linesPerGroup; ++i)
            lines << poseLine(g, i);
        w->groupText[g] = lines.join(QLatin1Char('\n'));
    }
    board.clearReceived();

    QElapsedTimer clock;
    clock.start();
    const int result = w->slotAGDownload();
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (result != 0 || flash->groups.size() != groups) {
        std::fprintf(stderr, "download failed: %d groups stored\n", int(flash->groups.size()));
        return 1;
    }
    // Everything the program wrote ("~PU", "r", group byte, the chunks with
    // their end marks, "~OL") crosses the wire once.
    board.waitForData("~OL");
    const qint64 bytes = board.received().size();
    const double wire = benchkit::wireSeconds(bytes);
    std::printf("download of %d groups x %d lines%s: %lld bytes in %d chunks\n", groups, linesPerGroup,
                baud > 0 ? qPrintable(QStringLiteral(", wire paced at %1 baud").arg(baud)) : "",
                static_cast<long long>(bytes), int(flash->pieces().size()));
    std::printf("  download %.3f s, wire at 115200 baud %.3f s, %.2fx the wire\n", seconds, wire, seconds / wire);
    return 0;
}
