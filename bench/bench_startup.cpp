// Start-up of the program against a bare Qt main window, side by side: wall
// time from starting the process until its main window has painted, CPU time
// and peak memory (resident) of the process at that moment. The program's run
// clicks the sync boards' button in the chooser as soon as the chooser is on
// screen, so its time includes the chooser. Each program runs once to warm the
// caches, then `runs` times (default 21), taking turns with the other; the
// medians are printed.
//
// Run by hand with a display, e.g. on a machine without one:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_startup [runs]
// Goal: the program within 5 x the bare window's wall time and 2.5 x its peak
// memory. The exit code is 0 when both hold.
#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
};

constexpr double kWallGoal = 5.0;
constexpr double kMemoryGoal = 2.5;

// One start of `program`; false when it did not report its window shown.
bool runOnce(const QString &program, const QProcessEnvironment &env, Sample *sample)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(program, QStringList());
    QByteArray line;
    while (!line.endsWith('\n') && child.waitForReadyRead(30000))
        line += child.readLine();
    sample->wallMs = clock.nsecsElapsed() / 1e6;
    if (!child.waitForFinished(30000))
        child.kill();
    const QList<QByteArray> fields = line.trimmed().split(' ');
    if (fields.size() != 3 || fields[0] != "shown") {
        std::fprintf(stderr, "%s did not report its window: \"%s\"\n", qPrintable(program), line.constData());
        return false;
    }
    sample->cpuMs = fields[1].toDouble();
    sample->peakMiB = fields[2].toDouble() / 1024.0;
    return true;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    QList<double> wall, cpu, peak;
    void add(const Sample &s)
    {
        wall.append(s.wallMs);
        cpu.append(s.cpuMs);
        peak.append(s.peakMiB);
    }
    Sample medians() const { return {median(wall), median(cpu), median(peak)}; }
};

// The two programs in turns, after one warm-up start of each, so that both
// meet the same load of the machine; medians of `runs` starts each.
bool measure(const QStringList &programs, const QProcessEnvironment &env, int runs, QList<Sample> *results)
{
    Sample sample;
    for (const QString &program : programs)
        if (!runOnce(program, env, &sample))
            return false;
    QList<Series> series(programs.size());
    for (int i = 0; i < runs; ++i) {
        for (qsizetype p = 0; p < programs.size(); ++p) {
            if (!runOnce(programs[p], env, &sample))
                return false;
            series[p].add(sample);
        }
    }
    for (const Series &s : series)
        results->append(s.medians());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 21;
    const QString dir = QCoreApplication::applicationDirPath();

    // A fresh HOME: the program starts without a settings file, as on a new
    // machine, and the user's own file stays untouched.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    if (!env.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

    QList<Sample> results;
    if (!measure({dir + QStringLiteral("/startup_bare_window"), dir + QStringLiteral("/startup_kalovan")}, env, runs,
                 &results))
        return 2;
    const Sample &bare = results[0];
    const Sample &program = results[1];

    const double wallRatio = program.wallMs / bare.wallMs;
    const double memoryRatio = program.peakMiB / bare.peakMiB;
    std::printf("start to main window shown, median of %d runs (platform %s)\n", runs,
                qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default"))));
    std::printf("%-22s %10s %10s %12s\n", "", "wall ms", "CPU ms", "peak MiB");
    std::printf("%-22s %10.1f %10.1f %12.1f\n", "bare QMainWindow", bare.wallMs, bare.cpuMs, bare.peakMiB);
    std::printf("%-22s %10.1f %10.1f %12.1f\n", "kalovan (sync board)", program.wallMs, program.cpuMs,
                program.peakMiB);
    std::printf("%-22s %9.2fx %9.2fx %11.2fx\n", "ratio", wallRatio, program.cpuMs / qMax(1.0, bare.cpuMs),
                memoryRatio);
    const bool met = wallRatio <= kWallGoal && memoryRatio <= kMemoryGoal;
    std::printf("goal: wall <= %.1fx, peak memory <= %.1fx: %s\n", kWallGoal, kMemoryGoal,
                met ? "met" : "NOT met");
    return met ? 0 : 1;
}
