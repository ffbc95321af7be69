/*
 * Implements the shared test harness. Scoped objects swap a piece of program state (HOME, the
 * restart starter, wait scales, the link clock) and put it back in their destructors, so each must
 * outlive the test code that relies on it. MessageBoxDismisser polls top-level widgets on a timer
 * to record and answer boxes. waitUntil is the single event-processing wait that the other waits
 * (spin, waitForBoxes) build on. sendInTurns paces a reply through a self-deleting TurnSender that
 * watches the reader's buffer.
 */
#include "testkit.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QIODevice>
#include <QPointer>
#include <QSettings>

#include "appsettings.h"
#include "restart.h"
#include "timing.h"

namespace testkit {

IsolatedHome::IsolatedHome()
{
    m_oldHome = qgetenv("HOME");
    // The previous HOME is kept so the destructor can put it back.
    qputenv("HOME", m_dir.path().toLocal8Bit());
}

IsolatedHome::~IsolatedHome()
{
    qputenv("HOME", m_oldHome);
}

QString IsolatedHome::settingsFile() const
{
    return kalovan::settingsFilePath();
}

void IsolatedHome::writeSettings(const QMap<QString, QVariant> &values) const
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        s.setValue(it.key(), it.value());
    // sync writes the keys to disk now, so a window or QSettings opened right after sees them.
    s.sync();
}

QString IsolatedHome::readSetting(const QString &key) const
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    return s.value(key).toString();
}

bool IsolatedHome::hasSetting(const QString &key) const
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    return s.contains(key);
}

RestartRecorder::RestartRecorder(bool succeed) : m_succeed(succeed)
{
    // The lambda captures this, so the destructor must clear the starter before the recorder goes.
    kalovan::setInstanceStarter([this](const QString &program) {
        ++m_count;
        m_programs.append(program);
        QFile file(kalovan::settingsFilePath());
        // An unreadable or missing settings file is recorded as empty bytes, keeping the three
        // lists the same length.
        m_settingsFiles.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        return m_succeed;
    });
}

RestartRecorder::~RestartRecorder()
{
    kalovan::setInstanceStarter(nullptr);
}

ScopedWaitScale::ScopedWaitScale(double scale, double silenceScale)
    : m_old(kalovan::waitScale()), m_oldSilence(kalovan::silenceScale())
{
    kalovan::setWaitScale(scale);
    kalovan::setSilenceScale(silenceScale);
}

ScopedWaitScale::~ScopedWaitScale()
{
    kalovan::setWaitScale(m_old);
    kalovan::setSilenceScale(m_oldSilence);
}

ScopedLinkClock::ScopedLinkClock() : m_now(kalovan::linkClockMs())
{
    // The installed clock only returns m_now, so time moves only through advance(). The destructor
    // installs an empty function.
    kalovan::setLinkClock([this] { return m_now; });
}

ScopedLinkClock::~ScopedLinkClock()
{
    kalovan::setLinkClock({});
}

MessageBoxDismisser::MessageBoxDismisser(QMessageBox::StandardButton answer, QObject *parent)
    : QObject(parent), m_answer(answer)
{
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxDismisser::poll);
    // The 20 ms timer keeps polling while a modal box runs its own event loop.
    m_timer.start(20);
}

QStringList MessageBoxDismisser::texts() const
{
    QStringList list;
    for (const Seen &s : m_seen)
        list.append(s.text);
    return list;
}

void MessageBoxDismisser::poll()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *w : widgets) {
        auto *box = qobject_cast<QMessageBox *>(w);
        // The property marks a box as handled, so the next poll does not record it again while it
        // stays visible until the queued click runs.
        if (!box || !box->isVisible() || box->property("testkitSeen").toBool())
            continue;
        box->setProperty("testkitSeen", true);
        Seen seen{box->windowTitle(), box->text(), box->icon(), {}};
        for (QAbstractButton *b : box->buttons())
            seen.buttons.append(b->text());
        m_seen.append(seen);
        if (whileShown)
            whileShown(seen);
        // The fallback order is the chosen button, then the escape button, then the first button.
        // A box with no buttons is rejected.
        QAbstractButton *button = box->button(m_answer);
        if (!button)
            button = box->escapeButton();
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().first();
        // Queued, so the click runs after poll returns, from the box's own event loop, and after
        // whileShown has acted.
        if (button)
            QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
    }
}

bool MessageBoxDismisser::waitForBoxes(int count, int timeoutMs)
{
    // This counts every box seen since the last clear(), not only the ones that appear during this
    // call.
    return waitUntil([this, count] { return m_seen.size() >= count; }, timeoutMs);
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    // The longest a round sleeps when nothing happens.
    constexpr qint64 wakeMs = 5;
    QElapsedTimer clock;
    clock.start();
    // Rounds that block as the program's own waits do: rounds that only
    // handle what is pending would keep a core busy for the whole wait,
    // taking it from the kernel worker that carries the bytes of a
    // pseudo-terminal and from the other test programs of a parallel run.
    kalovan::EventRounds rounds;
    while (!done()) {
        // With timeoutMs 100 and 98 ms elapsed, the last round sleeps at most 2 ms. The check at
        // 100 ms then returns false.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        rounds.round(qMin(left, wakeMs));
    }
    return true;
}

void spin(int ms)
{
    // done never holds, so this always runs the full ms and its result is ignored.
    waitUntil([] { return false; }, ms);
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of /proc/self/statm is resident pages. For example, 1000 pages of 4096
    // bytes give 4096000. A short or unreadable file gives 0.
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

EventTurns::EventTurns(std::function<bool()> turn) : m_turn(std::move(turn))
{
    // The first turn is queued here, so it runs at the event loop's next pass after construction.
    queue();
}

void EventTurns::queue()
{
    QMetaObject::invokeMethod(
        &m_owner,
        [this] {
            if (m_turn())
                queue();
        },
        Qt::QueuedConnection);
}

namespace {

// Hands out one answer's pieces as the reader takes them (see sendInTurns).
class TurnSender : public QObject
{
public:
    TurnSender(QIODevice *reader, const QList<QByteArray> &pieces, std::function<void(const QByteArray &)> send,
               int quietMs)
        : QObject(reader), m_reader(reader), m_pieces(pieces), m_send(std::move(send)), m_quietMs(quietMs)
    {
        connect(reader, &QIODevice::readyRead, this, [this] { m_arrived = true; });
        // No signal says that the reader has read what it holds: it is asked
        // every millisecond.
        connect(&m_poll, &QTimer::timeout, this, &TurnSender::check);
        // The first piece goes out in the constructor. The poll starts only if more remain.
        sendNext();
    }

private:
    void sendNext()
    {
        // Arrival and the quiet timer are reset before sending, so only this piece's bytes and its
        // reading count.
        m_arrived = false;
        m_taken.invalidate();
        m_send(m_pieces.takeFirst());
        // After the last piece, no further piece needs pacing, so the sender stops and deletes
        // itself.
        if (m_pieces.isEmpty()) {
            m_poll.stop();
            deleteLater();
        } else if (!m_poll.isActive()) {
            m_poll.start(1);
        }
    }

    void check()
    {
        // A piece counts as taken only once bytes have arrived and the reader's buffer is empty
        // again.
        if (!m_arrived || !m_reader || m_reader->bytesAvailable() != 0)
            return;
        // The reader took the piece no later than now: from here, the line
        // stays quiet for the reader as long as nothing is sent.
        if (!m_taken.isValid())
            m_taken.start();
        // With quietMs 50, the next piece goes once 50 ms have passed since the poll first saw the
        // buffer empty. With 0, it goes on that poll.
        if (m_taken.elapsed() >= m_quietMs)
            sendNext();
    }

    QPointer<QIODevice> m_reader;
    QList<QByteArray> m_pieces;
    std::function<void(const QByteArray &)> m_send;
    QTimer m_poll;
    bool m_arrived = false;
    const int m_quietMs;
    QElapsedTimer m_taken;
};

} // namespace

void sendInTurns(QIODevice *reader, const QList<QByteArray> &pieces, std::function<void(const QByteArray &)> send,
                 int quietMs)
{
    if (pieces.isEmpty())
        return;
    // Without a reader, nothing can pace the pieces, so they are sent back to back at once.
    if (!reader) {
        for (const QByteArray &piece : pieces)
            send(piece);
        return;
    }
    // A negative quietMs is treated as 0. The sender owns itself through its parent and
    // deleteLater.
    new TurnSender(reader, pieces, std::move(send), qMax(0, quietMs));
}

QStringList comboTexts(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list.append(box->itemText(i));
    return list;
}

QStringList numberTexts(int first, int last)
{
    QStringList list;
    // numberTexts(1, 3) gives "1", "2", "3". When first > last, the list is empty.
    for (int i = first; i <= last; ++i)
        list.append(QString::number(i));
    return list;
}

QList<int> gridCell(QGridLayout *grid, QLayoutItem *item)
{
    for (int i = 0; i < grid->count(); ++i) {
        // The item is matched by pointer, because getItemPosition takes a layout index, not an
        // item.
        if (grid->itemAt(i) == item) {
            int row, column, rows, columns;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            return {row, column, rows, columns};
        }
    }
    return {};
}

QList<int> gridCell(QGridLayout *grid, QWidget *widget)
{
    const int index = grid->indexOf(widget);
    // indexOf returns -1 for a widget that is not in the grid, which is mapped to the empty list.
    return index < 0 ? QList<int>{} : gridCell(grid, grid->itemAt(index));
}

} // namespace testkit
