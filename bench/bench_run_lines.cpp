// Lines per second of a run from the computer against a fake board on a
// pseudo-terminal that answers "OK" at once, next to what a 115200 baud wire
// carries (bytes per line x 10 bits). Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_run_lines [lines]
// The first figure is for lines without "T" or "D", which are not waited for;
// the second for lines with a move time, each waited for until its "OK".
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>

#include "benchkit.h"
#include "boardport.h"
#include "codeeditor.h"
#include "fake_runs.h"
#include "fakeboard.h"
#include "widget.h"

namespace {

// Plays `lines` lines of the form given and returns false when they did not
// all arrive within a minute.
bool measure(Widget *w, FakeBoard &board, int lines, const char *suffix, const char *label)
{
    QString text;
    qint64 bytes = 0;
    for (int i = 0; i < lines; ++i) {
        const QString line = QStringLiteral("#1P%1%2").arg(1000 + i % 1000).arg(QLatin1String(suffix));
        text += (i ? QStringLiteral("\n") : QString()) + line;
        bytes += line.size() + 2;
    }
    w->groupText[0] = text;
    w->comSender->setPlainText(text);
    board.clearReceived();

    QElapsedTimer clock;
    clock.start();
    w->slotRun();
    while (board.received().size() < bytes && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (board.received().size() < bytes) {
        std::fprintf(stderr, "%s: only %lld of %lld bytes arrived\n", label,
                     static_cast<long long>(board.received().size()), static_cast<long long>(bytes));
        return false;
    }
    const double perLine = double(bytes) / lines;
    const double measured = lines / seconds;
    const double wire = 1.0 / benchkit::wireSeconds(perLine);
    std::printf("%s: %d lines, %.1f bytes per line, %.3f s\n", label, lines, perLine, seconds);
    std::printf("  run %.0f lines/s, wire at 115200 baud %.0f lines/s, %.0f%% of the wire\n", measured, wire,
                100.0 * measured / wire);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int lines = argc > 1 ? qMax(10, atoi(argv[1])) : 1000;

    testkit::BoardWindow world;
    FakeBoard &board = world.board;
    Widget *w = benchkit::openWindow(world);
    if (!w)
        return 1;
    new RunLineBoard(&board);

    const bool plain = measure(w, board, lines, "", "lines without T or D");
    const bool timed = measure(w, board, lines, "T1", "lines with T1 (waited for)");
    return plain && timed ? 0 : 1;
}
