/*
 * Simulates a serial board on a pseudo-terminal. The program opens the slave path, and this object
 * reads and writes the master side. Received bytes, delayed by a simulated wire when a baud rate
 * is set, pass through take. take records them, emits bytesReceived for the fake modules, and
 * feeds piece acknowledgement and watches. applyRules then answers the rules whose triggers turned
 * up. Outgoing bytes pass through send, the optional wire and sendNow into a queue that
 * writeUnsent retries while the terminal is full. A background thread can stream a pattern at a
 * set rate, and the wait helpers spin the event loop until a condition holds.
 */
#include "fakeboard.h"

#include "testkit.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

FakeBoard::FakeBoard(QObject *parent) : QObject(parent)
{
    // O_NOCTTY keeps the terminal from becoming this process's controlling terminal.
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    // On failure m_master stays -1, and send and startStream then do nothing.
    if (m_master < 0)
        return;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    // Our own slave descriptor stays open, so the master side keeps working
    // while the program opens and closes the port.
    m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    if (m_slave >= 0) {
        termios tio;
        if (tcgetattr(m_slave, &tio) == 0) {
            // Raw mode passes bytes through unchanged, with no echo, line buffering or CR/LF
            // translation.
            cfmakeraw(&tio);
            tcsetattr(m_slave, TCSANOW, &tio);
        }
    }
    // Non-blocking, so onReadable's read loop ends once the queue is drained and writeUnsent gets
    // EAGAIN instead of blocking.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { onReadable(); });

    // The connect handshake.
    addReplyFn("~ZMBX", [this]() -> QByteArray {
        const QByteArray answer = handshakeAnswer();
        switch (handshake) {
        // These answers are returned, and applyRules sends them at once.
        case Handshake::Answer:
        case Handshake::Bootloader:
            return answer;
        case Handshake::Silent:
            return QByteArray();
        case Handshake::Late:
            // An empty return sends nothing, because send ignores empty bytes; the answer follows
            // after the delay.
            sendLater(answer, handshakeDelayMs);
            return QByteArray();
        case Handshake::Split:
            // With splitAt 1, "Z" goes first and the rest after it.
            sendInTurns({answer.left(splitAt), answer.mid(splitAt)}, handshakeDelayMs);
            return QByteArray();
        }
        return QByteArray();
    });
}

QByteArray FakeBoard::handshakeAnswer() const
{
    if (handshake == Handshake::Silent)
        return QByteArray();
    if (handshake == Handshake::Bootloader)
        return handshakePrefix + QByteArray("UP") + char(bootloaderId) + char(bootloaderVersion);
    return handshakePrefix + QByteArray("ZM") + char(model) + char(firmware);
}

void FakeBoard::addSplitReply(const QByteArray &trigger, const QList<QByteArray> &parts, int gapMs)
{
    addReplyFn(trigger, [this, parts, gapMs]() -> QByteArray {
        sendInTurns(parts, gapMs);
        return QByteArray();
    });
}

void FakeBoard::acknowledgePieces(const QByteArray &start, const QByteArray &ack, int pieceSize, char endMark,
                                  int silentFromPiece)
{
    // Resetting to a fresh PieceAck clears started, seen and current from any earlier transfer.
    m_pieceAck = PieceAck();
    m_pieceAck.armed = true;
    m_pieceAck.start = start;
    m_pieceAck.ack = ack;
    m_pieceAck.pieceSize = pieceSize;
    m_pieceAck.endMark = endMark;
    m_pieceAck.silentFromPiece = silentFromPiece;
    m_pieces.clear();
}

void FakeBoard::feedPieces(const QByteArray &bytes)
{
    PieceAck &p = m_pieceAck;
    if (!p.armed)
        return;
    p.seen += bytes;
    if (!p.started) {
        // Bytes before the start sequence are ignored.
        const int at = p.seen.indexOf(p.start);
        if (at < 0)
            return;
        p.seen.remove(0, at + p.start.size());
        p.started = true;
    }
    while (!p.seen.isEmpty()) {
        const char c = p.seen.at(0);
        p.seen.remove(0, 1);
        p.current += c;
        const bool last = c == p.endMark;
        // A piece closes at pieceSize bytes or at the end mark.
        if (p.current.size() < p.pieceSize && !last)
            continue;
        const int index = m_pieces.size();
        m_pieces.append(p.current);
        p.current.clear();
        // A negative silentFromPiece acknowledges every piece; with 2, only pieces 0 and 1 are
        // acknowledged.
        if (p.silentFromPiece < 0 || index < p.silentFromPiece)
            send(p.ack);
        if (last) {
            // After the end mark the watcher stops: any bytes left in seen stay unread until
            // acknowledgePieces arms it again.
            p.armed = false;
            break;
        }
    }
}

FakeBoard::~FakeBoard()
{
    unplug();
}

void FakeBoard::startStream(const Stream &stream)
{
    // Stopping first ensures only one streamer thread writes at a time.
    stopStream();
    if (m_master < 0 || stream.pattern.isEmpty())
        return;
    m_streamStop = false;
    m_streamed = 0;
    const int fd = m_master;
    const int piece = qMax(1, stream.pieceSize);
    QByteArray cycle;
    // The cycle holds at least a piece plus one pattern, so a write from any offset below the
    // pattern's size stays inside it. With pattern 10 and piece 25 the cycle is 40, and the
    // largest end is 9 + 25 = 34.
    while (cycle.size() < piece + stream.pattern.size())
        cycle += stream.pattern;
    const int rate = qMax(0, stream.bytesPerSecond);
    const qsizetype period = stream.pattern.size();
    m_streamer = std::make_unique<std::thread>([this, fd, piece, cycle, rate, period] {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        qint64 sent = 0;
        while (!m_streamStop) {
            if (rate > 0) {
                // Paced: the next piece leaves when the rate allows it.
                const auto due = start + std::chrono::microseconds(sent * 1000000 / rate);
                const auto now = Clock::now();
                if (due > now) {
                    std::this_thread::sleep_for(qMin(due - now, Clock::duration(std::chrono::milliseconds(5))));
                    continue;
                }
            }
            const char *data = cycle.constData() + sent % period;
            // A write may be partial; sent grows by n, so the next write resumes the pattern where
            // this one stopped.
            const ssize_t n = ::write(fd, data, piece);
            if (n > 0) {
                sent += n;
                m_streamed = sent;
            } else if (n < 0 && errno == EAGAIN) {
                // The line is full until the program reads.
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 5);
            } else if (n < 0 && errno != EINTR) {
                // Other errors end the thread, but streaming() still reports true until stopStream
                // joins it.
                return;
            }
        }
    });
}

void FakeBoard::streamAfter(const QByteArray &trigger, const Stream &stream)
{
    addReplyFn(trigger, [this, stream] {
        startStream(stream);
        return QByteArray();
    });
}

void FakeBoard::stopStream()
{
    if (!m_streamer)
        return;
    // The thread must be joined before unplug closes the descriptor it writes to.
    m_streamStop = true;
    m_streamer->join();
    m_streamer.reset();
}

bool FakeBoard::streaming() const
{
    return m_streamer != nullptr;
}

qint64 FakeBoard::streamedBytes() const
{
    return m_streamed;
}

void FakeBoard::unplug()
{
    stopStream();
    // The notifier goes before the descriptor it watches is closed.
    delete m_notifier;
    m_notifier = nullptr;
    // Our own slave descriptor would keep the line alive: it goes too.
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = -1;
    m_master = -1;
    m_unsent.clear();
    m_toBoard.slices.clear();
    m_toProgram.slices.clear();
}

void FakeBoard::clearReceived()
{
    m_received.clear();
    // Pending bytes go too, so rules cannot fire on bytes received before the clear.
    m_pending.clear();
}

void FakeBoard::setWireBaud(int baud)
{
    // Baud 0 turns the wire off, and bytes then pass straight through; the timer is created once
    // and kept.
    m_wireBaud = qMax(0, baud);
    if (!m_wireTimer) {
        m_wireClock.start();
        m_wireTimer = new QTimer(this);
        m_wireTimer->setSingleShot(true);
        m_wireTimer->setTimerType(Qt::PreciseTimer);
        connect(m_wireTimer, &QTimer::timeout, this, [this] { runWire(); });
    }
}

void FakeBoard::putOnWire(WireQueue &queue, const QByteArray &bytes)
{
    // About a millisecond's bytes a slice: the far end sees them arrive
    // as it would on the line, not all at once when the last has crossed.
    const qsizetype slice = qMax(1, m_wireBaud / 10 / 1000);
    const qint64 now = m_wireClock.nsecsElapsed();
    for (qsizetype from = 0; from < bytes.size(); from += slice) {
        const QByteArray part = bytes.mid(from, slice);
        // Each slice arrives when the one before it has crossed: 11 bytes at 115200 baud take
        // 110e9/115200, about 954861 ns.
        queue.freeAt = qMax(now, queue.freeAt) + part.size() * qint64(10) * 1000000000 / m_wireBaud;
        queue.slices.append({queue.freeAt, part});
    }
    // From the event loop, never from inside a rule or a piece being taken.
    scheduleWire();
}

void FakeBoard::runWire()
{
    const qint64 now = m_wireClock.nsecsElapsed();
    bool taken = false;
    while (!m_toBoard.slices.isEmpty() && m_toBoard.slices.first().first <= now) {
        take(m_toBoard.slices.takeFirst().second);
        taken = true;
    }
    // Rules run once, after every slice that is due has been taken.
    if (taken)
        applyRules();
    while (!m_toProgram.slices.isEmpty() && m_toProgram.slices.first().first <= now)
        sendNow(m_toProgram.slices.takeFirst().second);
    scheduleWire();
}

void FakeBoard::scheduleWire()
{
    qint64 next = -1;
    for (const WireQueue *queue : {&m_toBoard, &m_toProgram}) {
        if (!queue->slices.isEmpty())
            next = next < 0 ? queue->slices.first().first : qMin(next, queue->slices.first().first);
    }
    if (next < 0) {
        m_wireTimer->stop();
        return;
    }
    // To the nearest millisecond, the timers' unit: on average on time.
    const qint64 now = m_wireClock.nsecsElapsed();
    // Rounded to the nearest millisecond, so 1.6 ms waits 2 ms, and a time already past fires at
    // once.
    m_wireTimer->start(int(qMax<qint64>(0, (next - now + 500000) / 1000000)));
}

void FakeBoard::send(const QByteArray &bytes)
{
    if (m_master < 0 || bytes.isEmpty())
        return;
    // With a wire, the bytes reach sendNow only when their slice is due.
    if (m_wireBaud > 0) {
        putOnWire(m_toProgram, bytes);
        return;
    }
    sendNow(bytes);
}

void FakeBoard::sendNow(const QByteArray &bytes)
{
    if (m_master < 0 || bytes.isEmpty())
        return;
    // A non-empty queue means a retry is already pending, so appending keeps the bytes in order.
    const bool queued = !m_unsent.isEmpty();
    m_unsent += bytes;
    if (!queued)
        writeUnsent();
}

void FakeBoard::writeUnsent()
{
    while (m_master >= 0 && !m_unsent.isEmpty()) {
        const ssize_t n = ::write(m_master, m_unsent.constData(), m_unsent.size());
        if (n >= 0) {
            // A partial write leaves the rest in the queue for the next pass.
            m_unsent.remove(0, n);
        } else if (errno == EAGAIN) {
            // The pseudo-terminal is full: waiting here would block the very
            // thread whose serial port has to read it, so try again later.
            QPointer<FakeBoard> self(this);
            QTimer::singleShot(1, this, [self] {
                if (self)
                    self->writeUnsent();
            });
            return;
        } else if (errno != EINTR) {
            // Any other error drops everything still queued.
            m_unsent.clear();
        }
    }
}

void FakeBoard::sendLater(const QByteArray &bytes, int delayMs)
{
    QPointer<FakeBoard> self(this);
    QTimer::singleShot(delayMs, this, [self, bytes] {
        if (self)
            self->send(bytes);
    });
}

void FakeBoard::sendInTurns(const QList<QByteArray> &pieces, int gapMs)
{
    // With a reader, testkit::sendInTurns paces the pieces by the program's reads. Without one,
    // the first piece goes at once and piece i goes gapMs * i later.
    if (reader) {
        QPointer<FakeBoard> self(this);
        testkit::sendInTurns(reader, pieces, [self](const QByteArray &bytes) {
            if (self)
                self->send(bytes);
        });
        return;
    }
    send(pieces.value(0));
    for (int i = 1; i < pieces.size(); ++i)
        sendLater(pieces.at(i), gapMs * i);
}

void FakeBoard::addReply(const QByteArray &trigger, const QByteArray &reply, int delayMs)
{
    m_rules.append({trigger, reply, delayMs, nullptr});
}

void FakeBoard::addReplyFn(const QByteArray &trigger, std::function<QByteArray()> reply)
{
    m_rules.append({trigger, QByteArray(), 0, std::move(reply)});
}

void FakeBoard::clearRules()
{
    m_rules.clear();
}

void FakeBoard::onReadable()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        // The non-blocking read returns -1 once the queue is empty, and that ends the loop.
        if (n <= 0)
            break;
        const QByteArray bytes(buffer, static_cast<int>(n));
        if (m_wireBaud > 0)
            putOnWire(m_toBoard, bytes);
        else
            take(bytes);
    }
    applyRules();
}

void FakeBoard::take(const QByteArray &bytes)
{
    m_received += bytes;
    m_pending += bytes;
    // The fake modules connected here see the bytes before any rule answers them.
    emit bytesReceived(bytes);
    feedPieces(bytes);
    checkWatches(bytes);
}

void FakeBoard::whenReceived(const QByteArray &needle, std::function<void()> action)
{
    m_watches.append({needle, QByteArray(), std::move(action)});
}

void FakeBoard::checkWatches(const QByteArray &bytes)
{
    for (int i = 0; i < m_watches.size();) {
        Watch &watch = m_watches[i];
        watch.seen += bytes;
        if (!watch.seen.contains(watch.needle)) {
            // Keep only what could still be the start of the needle.
            watch.seen = watch.seen.right(watch.needle.size() - 1);
            ++i;
            continue;
        }
        // The action runs later from the event loop, so it can add watches without disturbing this
        // loop.
        QTimer::singleShot(0, this, watch.action);
        m_watches.removeAt(i);
    }
}

void FakeBoard::applyRules()
{
    bool matched = true;
    while (matched) {
        matched = false;
        for (const Rule &rule : qAsConst(m_rules)) {
            // The first rule in list order whose trigger appears wins, and the pending bytes up to
            // its end are consumed. Triggers of other rules that were in those bytes are lost, and
            // the scan restarts from the first rule.
            const int at = m_pending.indexOf(rule.trigger);
            if (at < 0)
                continue;
            m_pending.remove(0, at + rule.trigger.size());
            // A replyFn may send by itself and return empty, which send ignores.
            const QByteArray reply = rule.replyFn ? rule.replyFn() : rule.reply;
            if (rule.delayMs > 0)
                sendLater(reply, rule.delayMs);
            else
                send(reply);
            matched = true;
            break;
        }
    }
}

bool FakeBoard::waitUntilTaken(int timeoutMs)
{
    // Our own end of the slave side sees the queue the program reads from.
    // What the board wrote reaches that queue a moment later, from a kernel
    // worker: right after a send the queue still reads empty, the more often
    // the busier the machine. poll() hands pending bytes over before it
    // answers, so the count after it includes everything sent so far.
    return testkit::waitUntil(
        [this] {
            // The line is not idle while bytes wait to be written or are still on the wire.
            if (!m_unsent.isEmpty() || !m_toProgram.slices.isEmpty())
                return false;
            // Without this object's own slave descriptor there is no queue to inspect.
            if (m_slave < 0)
                return true;
            pollfd slave{m_slave, POLLIN, 0};
            ::poll(&slave, 1, 0);
            int queued = 0;
            return ::ioctl(m_slave, FIONREAD, &queued) == 0 && queued == 0;
        },
        timeoutMs);
}

bool FakeBoard::waitForBytes(int count, int timeoutMs)
{
    // m_received keeps growing until clearReceived, so the count includes bytes taken before this
    // call.
    return testkit::waitUntil([this, count] { return m_received.size() >= count; }, timeoutMs);
}

bool FakeBoard::waitForData(const QByteArray &needle, int timeoutMs)
{
    return testkit::waitUntil([this, &needle] { return m_received.contains(needle); }, timeoutMs);
}
