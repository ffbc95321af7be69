// The board's reply waits against a board that keeps talking, and an idle
// window under unprompted chatter. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_reply_stream [scale] [idle seconds]
// (defaults: 0.2, so every pause is still 1 ms or more and the waits take a
// fifth of their time; 60 seconds of chatter).
//
// For "~RS", "~MS", "~WR", a settings write ("~HB"), "~WW" and a run line,
// a board streams while the wait runs: junk (a settings wait ends at once,
// garbled, once its stray bytes run out; a run line's wait passes over it
// and runs to its end) and line ends (which an "OK" may stand among: the
// wait runs to its end), each at 11.5 kB/s (115200 baud) and as fast as the
// line takes it. The request is written, then the wait alone is
// timed. Prints how each wait ended, its duration against its nominal
// duration (passes x pause, scaled) and the share of one core the GUI thread
// used. Goals: never answered; duration <= 1.2 x nominal; under 20 % of a
// core at 11.5 kB/s (for waits that run their course).
// Then the window sits idle while the board chatters at 11.5 kB/s in small
// pieces: resident memory must grow by less than 10 MB.
#include <cstdio>
#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include "benchkit.h"
#include "exchange.h"
#include "instruction_line.h"
#include "testkit.h"
#include "timing.h"

namespace {

double residentMegabytes()
{
    return double(testkit::residentBytes()) / (1024.0 * 1024.0);
}

// One wait of an exchange, its request written first, timed alone (the
// failure's message box is not part of it).
struct Wait {
    const char *name;
    int passes;
    int pauseMs;
    std::function<void(Widget &)> request;
    kalovan::ReplyWait wait;
};

kalovan::ReplyWait runLineWait()
{
    kalovan::ReplyWait wait;
    wait.passes = kalovan::runReplyPasses(1500);
    wait.waitMs = 5;
    wait.rule = kalovan::lineOkAnswer(kalovan::kReplyStrayBytes, kalovan::kReplyQuietMs);
    return wait;
}

const char *resultName(kalovan::WaitResult result)
{
    switch (result) {
    case kalovan::WaitResult::Ok:
        return "ANSWERED";
    case kalovan::WaitResult::TimedOut:
        return "time-out";
    case kalovan::WaitResult::Garbled:
        return "garbled";
    case kalovan::WaitResult::Silent:
        return "silent";
    case kalovan::WaitResult::LinkClosed:
        return "closed";
    case kalovan::WaitResult::Stopped:
        return "stopped";
    }
    return "?";
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const double scale = argc > 1 ? qBound(0.001, atof(argv[1]), 1.0) : 0.2;
    const int idleSeconds = argc > 2 ? qMax(1, atoi(argv[2])) : 60;

    testkit::BoardWindow world;
    Widget *w = benchkit::openWindow(world);
    if (!w)
        return 1;
    FakeBoard &board = world.board;
    w->firmwareVersion = 26;
    w->boardModel = 32;
    testkit::ScopedWaitScale scaled(scale);

    const auto command = [](const char *text) {
        return [text](Widget &w) { w.writeMyCom(QString::fromLatin1(text)); };
    };
    const Wait waits[] = {
        {"~RS", 5001, 5, command("~RS"), kalovan::settingsReadWait("~RS", 101)},
        {"~MS", 1001, 5, command("~MS"), kalovan::settingsReadWait("~MS")},
        {"~WR", 1001, 5, command("~WR"), kalovan::settingsReadWait("~WR", 65)},
        {"~HB", 901, 10, command("~HBe\x01" "d"), kalovan::settingsWriteWait("~HB")},
        {"~WW", 10001, 10, command("~WWe\x01" "d"), kalovan::settingsWriteWait("~WW")},
        {"run line T1000", 1501, 5, [](Widget &w) { kalovan::sendRunLine(w, "#1P1500T1000"); }, runLineWait()},
    };
    const struct {
        const char *name;
        QByteArray pattern;
    } streams[] = {{"junk", "junk"}, {"line ends", "\r\n"}};
    const struct {
        const char *name;
        int rate;
    } rates[] = {{"11.5 kB/s", 11520}, {"line speed", 0}};

    bool met = true;
    std::printf("scale %.3f (nominal = passes x pause x scale)\n", scale);
    std::printf("%-16s %-10s %-11s %-9s %10s %10s %7s %8s\n", "wait", "stream", "rate", "result", "took ms",
                "nominal", "ratio", "cpu %");
    for (const Wait &wait : waits) {
        const double nominalMs = wait.passes * double(kalovan::scaledPauseMs(wait.pauseMs));
        for (const auto &stream : streams) {
            for (const auto &rate : rates) {
                board.startStream({stream.pattern, rate.rate, 64});
                QThread::msleep(20);
                QCoreApplication::processEvents();
                QElapsedTimer clock;
                double cpu0 = 0;
                kalovan::WaitResult result;
                {
                    const kalovan::HeldInput held(*w);
                    kalovan::dropPendingInput(*w);
                    wait.request(*w);
                    clock.start();
                    cpu0 = benchkit::threadCpuSeconds();
                    result = kalovan::waitForReply(*w, wait.wait);
                }
                const double took = double(clock.elapsed());
                const double cpu = 100.0 * (benchkit::threadCpuSeconds() - cpu0) * 1000.0 / qMax(1.0, took);
                board.stopStream();
                // The next row starts on a quiet line: what is still on its
                // way is dropped as it arrives.
                board.waitUntilTaken();
                kalovan::dropPendingInput(*w);
                const double ratio = took / nominalMs;
                const bool answered = result == kalovan::WaitResult::Ok;
                const bool durationMet = ratio <= 1.2;
                // The share of a core means something over a wait that ran
                // its course, not over one that noise ended at once.
                const bool cpuMet = rate.rate == 0 || took < 100 || cpu < 20.0;
                met = met && durationMet && cpuMet && !answered;
                std::printf("%-16s %-10s %-11s %-9s %10.0f %10.0f %7.2f %7.1f%s\n", wait.name, stream.name,
                            rate.name, resultName(result), took, nominalMs, ratio, cpu,
                            durationMet && cpuMet && !answered ? "" : "  <- goal missed");
                std::fflush(stdout);
            }
        }
    }

    // Idle: nothing waits, the board chatters on.
    const double before = residentMegabytes();
    board.startStream({"chatter.", 11520, 8});
    QElapsedTimer idle;
    idle.start();
    const double cpu0 = benchkit::threadCpuSeconds();
    while (idle.elapsed() < idleSeconds * 1000)
        kalovan::waitHandlingEvents(100);
    const double idleCpu = 100.0 * (benchkit::threadCpuSeconds() - cpu0) * 1000.0 / double(idle.elapsed());
    board.stopStream();
    const double after = residentMegabytes();
    const bool memoryMet = after - before < 10.0;
    met = met && memoryMet;
    std::printf("idle window, chatter at 11.5 kB/s in 8-byte pieces for %d s: %lld bytes, resident %.1f -> %.1f MB "
                "(+%.1f), GUI thread %.1f%% of a core%s\n",
                idleSeconds, static_cast<long long>(board.streamedBytes()), before, after, after - before, idleCpu,
                memoryMet ? "" : "  <- goal missed");
    std::printf("%s\n", met ? "all goals met" : "goals missed");
    return met ? 0 : 2;
}
