// The 3D window under the software renderer: how long "3D Virtual" takes to
// open the window and to show any of the eight robots, the share of a core
// the program uses and the frames drawn while the open window shows a robot
// at rest, and the frames per second while the robot's joints animate
// (run-line ticks every 15 ms, the default timing base). The window is opened
// twice: the first opening also loads the 3D toolkit's plugins and compiles
// its shaders. Run by hand on a display (a real one or Xvfb), for example with
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_view3d "18-DOF Spider" 5
#include <cstdio>
#include <ctime>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <array>

#include "robot_kinds.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "view3dkit.h"
#include "widget.h"
#include "widget3d.h"

int main(int argc, char **argv)
{
    qputenv("QT3D_RENDERER", "opengl");
    QApplication app(argc, argv);
    const QString panel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("18-DOF Spider");
    const int seconds = argc > 2 ? qMax(1, atoi(argv[2])) : 5;
    const kalovan::RobotKind *kind = kalovan::robotKindForPanel(panel);
    if (!kind) {
        std::fprintf(stderr, "panel must be one of the eight robot panels, as \"18-DOF Spider\"\n");
        return 2;
    }

    testkit::IsolatedHome home;
    QMap<QString, QVariant> keys{{QStringLiteral("Panel"), panel}};
    for (int j = 1; j <= kind->joints(); ++j)
        keys.insert(kalovan::jointKey(*kind, j), QString::number(j));
    home.writeSettings(keys);
    Widget w(0);

    QElapsedTimer clock;
    const auto open = [&](qint64 *builtMs, qint64 *shownMs) {
        clock.start();
        w.ui->action3D_Virtual->trigger();
        *builtMs = clock.elapsed();
        *shownMs = -1;
        if (!w.view3d)
            return;
        // The robot is on screen once its green body shows.
        while (clock.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            const QImage frame = w.view3d->screen()->grabWindow(w.view3d->winId()).toImage();
            const testkit::FrameCensus census = testkit::frameCensus(frame, QColor(77, 77, 79));
            if (std::max(census.green, census.cyan) > 200) {
                *shownMs = clock.elapsed();
                return;
            }
        }
    };
    qint64 firstBuiltMs = 0;
    qint64 firstShownMs = 0;
    open(&firstBuiltMs, &firstShownMs);
    if (w.view3dContainer)
        w.view3dContainer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qint64 builtMs = 0;
    qint64 shownMs = 0;
    open(&builtMs, &shownMs);
    widget3D *view = w.view3d;
    if (!view || shownMs < 0 || firstShownMs < 0) {
        std::fprintf(stderr, "the 3D window did not open or showed no robot\n");
        return 1;
    }

    // At rest: once the robot's meshes have all loaded (the 3D engine runs
    // its frames without drawing one), the program's processor time (all its
    // threads) over as many seconds of handling events.
    const testkit::RenderedFrames frames;
    if (!frames.waitForRest(view)) {
        std::fprintf(stderr, "the 3D window did not come to rest\n");
        return 1;
    }
    // The program's own event loop, which sleeps while nothing happens.
    const auto handleEventsFor = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    };
    const int framesAtRest = frames.count();
    const std::clock_t idleStart = std::clock();
    clock.restart();
    handleEventsFor(seconds * 1000);
    const double idleSeconds = clock.elapsed() / 1000.0;
    const double idleCpu = double(std::clock() - idleStart) / CLOCKS_PER_SEC;
    const int idleFrames = frames.count() - framesAtRest;

    // All joints swing between the targets 45 and 135 degrees, 2 degrees a tick.
    std::array<float, 32> targets{};
    std::array<float, 32> steps{};
    targets.fill(45.0f);
    steps.fill(2.0f);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (++ticks % 45 == 0)
            targets.fill(targets[0] == 45.0f ? 135.0f : 45.0f);
        w.slotcommand_3d(targets.data(), steps.data());
    });
    tick.start(15);
    QCoreApplication::processEvents();
    ticks = 0;
    const int framesBefore = frames.count();
    clock.restart();
    handleEventsFor(seconds * 1000);
    const double elapsed = clock.elapsed() / 1000.0;
    const int animatedFrames = frames.count() - framesBefore;
    tick.stop();

    std::printf("panel %s\n", qPrintable(panel));
    std::printf("first opening: window shown after %lld ms, robot on screen after %lld ms\n",
                static_cast<long long>(firstBuiltMs), static_cast<long long>(firstShownMs));
    std::printf("second opening: window shown after %lld ms, robot on screen after %lld ms\n",
                static_cast<long long>(builtMs), static_cast<long long>(shownMs));
    std::printf("at rest: %.1f %% of a core (%.2f s of processor time in %.2f s), %d frames drawn\n",
                100.0 * idleCpu / idleSeconds, idleCpu, idleSeconds, idleFrames);
    std::printf("animating: %d frames in %.2f s = %.1f frames/s (%d joint ticks)\n", animatedFrames, elapsed,
                animatedFrames / elapsed, ticks);
    w.view3dContainer->close();
    return 0;
}
