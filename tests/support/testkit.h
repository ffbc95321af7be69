#ifndef KALOVAN_TESTKIT_H
#define KALOVAN_TESTKIT_H

// Small pieces every test of the program uses: an isolated HOME, a recorder
// for restarts, shortened board waits, a dismisser for modal message boxes,
// and the guard that fails a test on any failed signal connection.

#include <functional>
#include <initializer_list>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include "bytes.h"
#include "connectguard.h"

class QComboBox;
class QGridLayout;
class QIODevice;
class QLayoutItem;
class QWidget;
class Widget;

namespace testkit {

// A temporary HOME for one test, so the settings file is never the user's.
class IsolatedHome
{
public:
    IsolatedHome();
    ~IsolatedHome();
    QString path() const { return m_dir.path(); }
    QString settingsFile() const;
    // Writes keys into the settings file (flat INI keys, text values).
    void writeSettings(const QMap<QString, QVariant> &values) const;
    // Reads one key back from the file as text.
    QString readSetting(const QString &key) const;
    bool hasSetting(const QString &key) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
};

// Replaces the restart of the program: records each attempt instead of
// starting a copy of the test binary, with the settings file as it stood on
// disk at that moment (what the new instance would have read).
class RestartRecorder
{
public:
    explicit RestartRecorder(bool succeed = true);
    ~RestartRecorder();
    int count() const { return m_count; }
    QStringList programs() const { return m_programs; }
    QList<QByteArray> settingsFiles() const { return m_settingsFiles; }

private:
    bool m_succeed;
    int m_count = 0;
    QStringList m_programs;
    QList<QByteArray> m_settingsFiles;
};

// Shortens the waits between the polls of board exchanges for one test.
// The silence that ends an end-mark read follows the same scale, or its own
// (`silenceScale`) when a test expects answers that a loaded machine may
// hold back longer than its shortened pauses.
class ScopedWaitScale
{
public:
    explicit ScopedWaitScale(double scale, double silenceScale = 0.0);
    ~ScopedWaitScale();

private:
    double m_old;
    double m_oldSilence;
};

// Puts the link's clock (kalovan::linkClockMs: the quiet line before a
// request, failed reads close together) under the test's control while it
// lives: it stands still until advance() moves it on.
class ScopedLinkClock
{
public:
    ScopedLinkClock();
    ~ScopedLinkClock();
    void advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now;
};

// Watches for modal message boxes, records each and closes it with a chosen
// button (the box's escape button when the chosen one is not offered).
class MessageBoxDismisser : public QObject
{
    Q_OBJECT

public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
    };

    explicit MessageBoxDismisser(QMessageBox::StandardButton answer = QMessageBox::Cancel,
                                 QObject *parent = nullptr);
    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }
    const QList<Seen> &seen() const { return m_seen; }
    QStringList texts() const;
    void clear() { m_seen.clear(); }
    // Processes events until `count` boxes have been seen or timeoutMs passed.
    bool waitForBoxes(int count, int timeoutMs = 10000);
    // Called once for each box as it is first seen, before it is answered,
    // from the box's own event loop: a test acts while the box is up.
    std::function<void(const Seen &)> whileShown;

private:
    void poll();

    QMessageBox::StandardButton m_answer;
    QList<Seen> m_seen;
    QTimer m_timer;
};

// Processes events until `done` holds or timeoutMs passed; returns whether
// it holds. `done` is asked before each round of events. A round sleeps
// until something happens (bytes on a port, a timer, a posted call) and a
// timer wakes it within a few milliseconds, so the wait neither spins nor
// misses a change that comes without an event of this thread. Every wait of
// the harness is this one.
bool waitUntil(const std::function<bool()> &done, int timeoutMs);

// Processes events for ms milliseconds.
void spin(int ms);

// Resident memory of this process in bytes (Linux), 0 when unknown.
qint64 residentBytes();

// Calls `turn` at each turn the event loop gets, from a call queued now that
// queues itself again, until `turn` returns false or this goes: what a test
// or a benchmark counts or times while a long task hands the events turns.
class EventTurns
{
public:
    explicit EventTurns(std::function<bool()> turn);
    EventTurns(const EventTurns &) = delete;
    EventTurns &operator=(const EventTurns &) = delete;

private:
    void queue();

    std::function<bool()> m_turn;
    QObject m_owner; // the pending call goes with it
};

// Sends the pieces of one answer through `send` in turns: the first at once,
// each further one once `reader` (the program's end of the link) has had
// bytes arrive and has read all it holds. So an answer in pieces reaches the
// program in reads of its own on any machine, without a delay to outlast.
// Pieces not sent when `reader` goes are dropped. With `quietMs`, each
// further piece goes that long after the reader has read the one before, so
// the program sees the line quiet for at least that long between them,
// however slowly it runs.
void sendInTurns(QIODevice *reader, const QList<QByteArray> &pieces,
                 std::function<void(const QByteArray &)> send, int quietMs = 0);

// The texts of a combo box's items, in order.
QStringList comboTexts(const QComboBox *box);

// The decimal numbers first to last as texts, as numbered item lists read.
QStringList numberTexts(int first, int last);

// Where a widget or layout item sits in a grid: row, column, row span and
// column span; empty when it is not in the grid.
QList<int> gridCell(QGridLayout *grid, QLayoutItem *item);
QList<int> gridCell(QGridLayout *grid, QWidget *widget);

} // namespace testkit

#endif
