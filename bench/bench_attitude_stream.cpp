// The MPU6500 dialog's live attitude against a board streaming samples: a
// feeder thread writes one 3-byte sample every period to a fake 24-channel
// board's line while the dialog shows them. Prints the samples shown per
// second and the share of one core the GUI thread was busy. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_attitude_stream [seconds] [period ms]
// (defaults: 5 seconds, 10 ms, so 100 samples a second).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSerialPort>
#include <QTimer>

#include "benchkit.h"
#include "fake_mpu.h"
#include "testkit.h"
#include "ui_MPU6500.h"
#include "ui_Widget.h"
#include "widget.h"

namespace {

// Sample i as the board sends it: a 21-bit count in three bytes of 0..127,
// so every sample of a run reads differently and shows as small numbers.
QByteArray sampleBytes(int i)
{
    QByteArray sample(3, '\0');
    sample[0] = char(i & 0x7F);
    sample[1] = char((i >> 7) & 0x7F);
    sample[2] = char((i >> 14) & 0x7F);
    return sample;
}

int sampleShown(const Ui_MPU6500 &form)
{
    return form.D_P->text().toInt() | form.D_R->text().toInt() << 7 | form.D_Y->text().toInt() << 14;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    const int periodMs = argc > 2 ? qMax(1, atoi(argv[2])) : 10;

    testkit::BoardWindow world;
    Widget *w = benchkit::openWindow(world);
    if (!w)
        return 1;
    w->boardModel = 24;
    w->channelCount = 24;
    w->usbLine = true;
    w->firmwareVersion = 26;
    FakeMpu mpu(world.board); // answers the opening; its own stream stays off
    testkit::ScopedWaitScale fast(0.01);
    w->ui->actionMPU6500->trigger();
    if (!w->mpuUi || w->mpuUi->OPEN->text() != QLatin1String("Enable")) {
        std::fprintf(stderr, "the dialog did not open with the sensor on\n");
        return 1;
    }
    const Ui_MPU6500 &form = *w->mpuUi;
    // Runs right after the dialog's own reader on every chunk.
    std::set<int> shown;
    QObject::connect(w->serialPort, &QIODevice::readyRead, w, [&] { shown.insert(sampleShown(form)); });

    const int total = seconds * 1000 / periodMs;
    std::atomic<bool> done{false};
    FakeBoard &board = world.board;
    QElapsedTimer wall;
    wall.start();
    const double cpuStart = benchkit::threadCpuSeconds();
    std::thread feeder([&] {
        auto next = std::chrono::steady_clock::now();
        for (int i = 1; i <= total; ++i) {
            next += std::chrono::milliseconds(periodMs);
            std::this_thread::sleep_until(next);
            board.send(sampleBytes(i));
        }
        done = true;
    });
    // The event loop sleeps between chunks, as the program's does; it ends
    // a moment after the last sample so that it can still be shown.
    QEventLoop loop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (done) {
            watch.stop();
            QTimer::singleShot(200, &loop, &QEventLoop::quit);
        }
    });
    watch.start(50);
    loop.exec();
    feeder.join();
    const double busy = benchkit::threadCpuSeconds() - cpuStart;
    const double elapsed = double(wall.elapsed()) / 1000.0;

    shown.erase(0);
    const int last = sampleShown(form);
    std::printf("samples sent %d (one every %d ms), shown %d, last shown %d\n", total, periodMs, int(shown.size()),
                last);
    std::printf("shown per second %.1f (sent %.1f)\n", double(shown.size()) / elapsed, double(total) / elapsed);
    std::printf("GUI thread busy %.1f%% of one core\n", 100.0 * busy / elapsed);
    return shown.size() == size_t(total) && last == total ? 0 : 2;
}
