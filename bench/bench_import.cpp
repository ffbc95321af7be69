// Import of a large action-group file through the Import button: the time it
// takes, the longest stretch the window's events wait meanwhile, and the
// process's peak memory. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_import <kind>
// kinds: "full" (255 groups at their longest text, the program's own export),
// "many" (as many small groups as the largest file allowed holds; a number
// after it takes that many megabytes instead), "huge"
// (2 million small groups, refused unread) and "value" (one 60 MB value,
// refused unread).
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "benchkit.h"
#include "file_choice.h"
#include "group_file.h"
#include "many_groups.h"
#include "testkit.h"
#include "ui_Widget.h"

namespace {

bool writeFile(const QString &path, const QString &kind, qint64 megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zembrix>\n");
    if (kind == QLatin1String("full")) {
        QByteArray line = "#1P1500#2P1600#3P1700T1000D500\n";
        QByteArray text;
        while (text.size() + line.size() <= kalovan::kMaxGroupTextLength)
            text += line;
        for (int g = 0; g < kalovan::kGroupCount; ++g)
            file.write("    <Group id=\"" + QByteArray::number(g) + "\" alias=\"full\">\n        <value>" + text
                       + "</value>\n    </Group>\n");
    } else if (kind == QLatin1String("many") || kind == QLatin1String("huge")) {
        const qint64 target = kind == QLatin1String("huge") ? 125 * 1000 * 1000
                              : megabytes > 0              ? megabytes * 1000 * 1000
                                                           : kalovan::kMaxGroupFileBytes - 64;
        for (int i = 0; file.size() < target; ++i) {
            const QByteArray group = testkit::smallGroup(i) + '\n';
            if (file.size() + group.size() > target)
                break;
            file.write(group);
        }
    } else if (kind == QLatin1String("value")) {
        file.write("<Group id=\"0\" alias=\"\"><value>");
        const QByteArray piece(1024 * 1024, '1');
        for (int i = 0; i < 60; ++i)
            file.write(piece);
        file.write("</value></Group>\n");
    } else {
        return false;
    }
    file.write("</Zembrix>\n");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("full");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("groups.xml"));
    if (!writeFile(path, kind, argc > 2 ? atoll(argv[2]) : 0)) {
        std::fprintf(stderr, "unknown kind %s\n", qPrintable(kind));
        return 1;
    }
    testkit::BoardWindow world;
    Widget *w = benchkit::openWindow(world);
    if (!w)
        return 1;
    w->ui->sysViewer->clear();
    kalovan::setFileChooser([&path](const kalovan::FileQuestion &) { return path; });

    // A call that queues itself again at each turn the events get measures
    // the longest wait between two turns.
    QElapsedTimer clock;
    QElapsedTimer sinceTurn;
    qint64 longestWait = 0;
    int turns = 0;
    int longWaits = 0; // over 100 ms
    bool importing = true;
    const testkit::EventTurns eventTurns([&] {
        if (!importing)
            return false;
        longestWait = qMax(longestWait, sinceTurn.nsecsElapsed());
        longWaits += sinceTurn.nsecsElapsed() > 100 * 1000 * 1000;
        sinceTurn.restart();
        ++turns;
        return true;
    });
    clock.start();
    sinceTurn.start();
    w->slotAG_LoadFile();
    importing = false;
    longestWait = qMax(longestWait, sinceTurn.nsecsElapsed());
    const double seconds = clock.nsecsElapsed() / 1e9;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("import of \"%s\" (%lld bytes): %.2f s, %d turns of the events, longest wait %.1f ms, "
                "%d waits over 100 ms, peak memory %ld MB\n",
                qPrintable(kind), static_cast<long long>(QFile(path).size()), seconds, turns, longestWait / 1e6,
                longWaits, usage.ru_maxrss / 1024);
    std::printf("  log: %s\n", qPrintable(w->ui->sysViewer->toPlainText()));
    return 0;
}
