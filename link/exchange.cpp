#include "exchange.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSerialPort>
#include <QTcpSocket>

#include "async_settings.h"
#include "instruction_line.h"
#include "timing.h"
#include "widget.h"

namespace kalovan {

namespace {

const QString kEndMark = QStringLiteral("d");
constexpr char kEndMarkByte = 'd';
constexpr int kPieceSize = 256;
constexpr int kMaxEndMarkAnswer = 65534;
// A board that has started an answer sends it without pause; this much
// silence (pauses of 1 ms) means it is not coming.
constexpr int kEndMarkSilentPauses = 10000;
// The attitude stream has stopped once the line has been this quiet after
// "~MT"; a board that never stops is given up on after the bound.
constexpr int kStreamQuietMs = 100;
constexpr int kStreamStopBoundMs = 1000;

bool tcpLinkUp(const Widget &w)
{
    return w.tcpSocket && w.tcpSocket->state() == QAbstractSocket::ConnectedState;
}

// A reply wait for "OK" answers.
ReplyWait okWait(int passes, int waitMs, bool eventsFirst = false)
{
    ReplyWait wait;
    wait.passes = passes;
    wait.waitMs = waitMs;
    wait.eventsFirst = eventsFirst;
    wait.rule = okAnswer();
    return wait;
}

ReplyWait lineWait(const Widget &w, int passes, int waitMs)
{
    ReplyWait wait = okWait(passes, waitMs);
    wait.source = w.tcpActive ? ReplySource::Tcp : ReplySource::Serial;
    return wait;
}

// Drops what the open serial port holds, without a word (a closed port has
// nothing to drop and is not reported here).
void dropSerialInput(Widget &w)
{
    if (w.comStatus == ConnectOk && w.serialPort->isOpen())
        w.serialPort->readAll();
}

// Marks a wait that reads the TCP socket, so that the socket's bytes are
// kept for it instead of being dropped on arrival.
class TcpReplyWait
{
public:
    TcpReplyWait(Widget &w, bool active) : m_w(active ? &w : nullptr)
    {
        if (m_w)
            ++m_w->tcpReplyWaits;
    }
    ~TcpReplyWait()
    {
        if (m_w)
            --m_w->tcpReplyWaits;
    }
    TcpReplyWait(const TcpReplyWait &) = delete;
    TcpReplyWait &operator=(const TcpReplyWait &) = delete;

private:
    Widget *m_w;
};

// How a line exchange ended: a stop request and a closed link both stop it.
LineResult lineResult(WaitResult result)
{
    switch (result) {
    case WaitResult::Ok:
        return LineResult::Ok;
    case WaitResult::TimedOut:
    case WaitResult::Garbled:
        return LineResult::NoReply;
    default:
        return LineResult::Stopped;
    }
}

// The pauses of a wait on a monotonic clock: pass k ends k pauses after the
// start, so time spent on what arrives (or anything else the event loop
// runs) shortens the following pauses instead of adding up, and after
// passes x pause no pass waits any more: the passes left only look once
// more at what has arrived, each a single round of events, so that an answer
// that came in time is still taken after a stall. Passes without a limit
// keep their whole pause.
class WaitClock
{
public:
    WaitClock(int passes, int scaledPause) : m_pause(scaledPause), m_scheduled(passes > 0)
    {
        m_clock.start();
    }
    // What is left of pass `pass` (1-based).
    int remainingOfPass(int pass) const
    {
        if (!m_scheduled)
            return m_pause;
        const qint64 end = qint64(pass) * m_pause;
        return static_cast<int>(qMax<qint64>(0, end - m_clock.elapsed()));
    }

private:
    QElapsedTimer m_clock;
    int m_pause;
    bool m_scheduled;
};

// A read that ends once the line has been quiet for `quietMs`, or at
// `boundMs` from its start whatever arrives, on a monotonic clock. It also
// counts the rounds without a byte, for pauses shortened to nothing.
class QuietClock
{
public:
    QuietClock(qint64 quietMs, qint64 boundMs) : m_quietMs(quietMs), m_boundMs(boundMs)
    {
        m_total.start();
        m_quiet.start();
    }
    void heard()
    {
        m_quiet.restart();
        m_silentRounds = 0;
    }
    // One more round without a byte; returns how many came in a row.
    int silentRound() { return ++m_silentRounds; }
    int silentRounds() const { return m_silentRounds; }
    bool quietLongEnough() const { return m_quiet.elapsed() >= m_quietMs; }
    bool pastBound() const { return m_total.elapsed() >= m_boundMs; }
    // What is left to wait before either happens.
    int waitLeft() const
    {
        return static_cast<int>(
            qMax<qint64>(0, qMin(m_quietMs - m_quiet.elapsed(), m_boundMs - m_total.elapsed())));
    }

private:
    QElapsedTimer m_total;
    QElapsedTimer m_quiet;
    qint64 m_quietMs;
    qint64 m_boundMs;
    int m_silentRounds = 0;
};

// One wait's reads: what has arrived, judged by the scan as it comes.
class ReplyReader
{
public:
    ReplyReader(Widget &w, const ReplyWait &wait, ReplyScan &scan)
        : w(w), tcp(wait.source == ReplySource::Tcp), scan(scan)
    {
        // New bytes end a pause early (see pauseReading).
        QIODevice *device = tcp ? static_cast<QIODevice *>(w.tcpSocket) : static_cast<QIODevice *>(w.serialPort);
        if (device)
            arrivals = QObject::connect(device, &QIODevice::readyRead, [this] { arrived = true; });
    }
    ~ReplyReader() { QObject::disconnect(arrivals); }

    // Reads what has arrived and judges it; TimedOut means nothing is
    // decided yet.
    WaitResult take()
    {
        arrived = false;
        QByteArray bytes;
        if (tcp) {
            if (!tcpLinkUp(w))
                return WaitResult::LinkClosed;
            bytes = w.tcpSocket->readAll();
        } else {
            bytes = w.readMyCom_For_QByteArray(-1);
            // A closed port cannot answer any more: one "NOT opened yet" line
            // is enough.
            if (w.comStatus != ConnectOk)
                return WaitResult::LinkClosed;
        }
        switch (scan.feed(bytes)) {
        case ReplyVerdict::Done:
            return WaitResult::Ok;
        case ReplyVerdict::Garbled:
            return WaitResult::Garbled;
        case ReplyVerdict::Pending:
            break;
        }
        return WaitResult::TimedOut;
    }

    // A pause of `ms` during which bytes are read and judged as they arrive.
    WaitResult pauseReading(int ms)
    {
        WaitResult result = WaitResult::TimedOut;
        scaledPauseUntil(ms, [this, &result] {
            if (arrived)
                result = take();
            return result != WaitResult::TimedOut;
        });
        return result;
    }

private:
    Widget &w;
    const bool tcp;
    ReplyScan &scan;
    QMetaObject::Connection arrivals;
    bool arrived = false;
};

} // namespace

HeldInput::HeldInput(Widget &w) : m_w(w)
{
    ++m_w.serialReplyWaits;
}

HeldInput::~HeldInput()
{
    --m_w.serialReplyWaits;
}

void dropPendingInput(Widget &w)
{
    if (!w.tcpActive)
        dropSerialInput(w);
    else if (tcpLinkUp(w))
        w.tcpSocket->readAll();
}

WaitResult waitForReply(Widget &w, const ReplyWait &wait, ReplyScan &scan, const StopTest &stop)
{
    const bool tcp = wait.source == ReplySource::Tcp;
    const TcpReplyWait marked(w, tcp);
    const HeldInput held(w);
    ReplyReader reader(w, wait, scan);
    const WaitClock clock(wait.passes, scaledPauseMs(wait.waitMs));
    WaitResult result = WaitResult::TimedOut;
    for (int pass = 1; wait.passes <= 0 || pass <= wait.passes; ++pass) {
        if (stop && stop(pass)) {
            result = WaitResult::Stopped;
            break;
        }
        if (wait.eventsFirst)
            QCoreApplication::processEvents();
        scan.startAttempt();
        result = reader.take();
        if (result == WaitResult::TimedOut)
            result = reader.pauseReading(clock.remainingOfPass(pass));
        if (result != WaitResult::TimedOut)
            break;
    }
    return result;
}

WaitResult waitForReply(Widget &w, const ReplyWait &wait, QByteArray *record, const StopTest &stop)
{
    ReplyScan scan(wait.rule);
    const WaitResult result = waitForReply(w, wait, scan, stop);
    if (record)
        *record = scan.record();
    return result;
}

QString modeCharacter(int firmwareVersion)
{
    return firmwareVersion >= 26 ? QStringLiteral("e") : QStringLiteral("R");
}

ReplyWait settingsWriteWait(const QString &command)
{
    if (command == QLatin1String("~PW") || command == QLatin1String("~PD"))
        return okWait(1001, 10);
    if (command == QLatin1String("~MW"))
        return okWait(11, 500);
    if (command == QLatin1String("~MD"))
        return okWait(11, 500, true);
    if (command == QLatin1String("~WW"))
        return okWait(10001, 10);
    // "~PR", "~HB", "~BU", "~AT", "~OG", "~BN", "~IT".
    return okWait(901, 10);
}

ReplyWait settingsReadWait(const QString &command, int recordLength)
{
    ReplyWait wait;
    wait.rule = okAnswer(recordLength);
    if (command == QLatin1String("~MS")) {
        wait.passes = 1001;
        wait.waitMs = 5;
        wait.eventsFirst = true;
        // One state byte, then "OK"; "OK" alone reads as off.
        wait.rule = okAnswer(1, true);
    } else if (command == QLatin1String("~WR")) {
        wait.passes = 1001;
        wait.waitMs = 5;
    } else if (command == QLatin1String("~MB")) {
        wait.passes = 5001;
        wait.waitMs = 1;
        wait.eventsFirst = true;
        wait.rule = triggerRecord();
    } else {
        // "~RS", "~PS".
        wait.passes = 5001;
        wait.waitMs = 5;
    }
    return wait;
}

bool settingsWrite(Widget &w, const QString &command, const QList<QByteArray> &fields, const StopTest &stop)
{
    const HeldInput held(w);
    dropSerialInput(w);
    // A write that meets a closed port ends the exchange at once.
    bool written = w.writeMyCom(command) >= 0;
    if (written && command != QLatin1String("~IT") && command != QLatin1String("~MD"))
        written = w.writeMyCom(modeCharacter(w.firmwareVersion)) >= 0;
    for (const QByteArray &field : fields) {
        if (!written)
            break;
        written = w.writeMyCom_For_QByteArray(field, static_cast<int>(field.size()), false) >= 0;
    }
    if (written)
        written = w.writeMyCom(kEndMark) >= 0;
    const WaitResult result = written ? waitForReply(w, settingsWriteWait(command), nullptr, stop)
                                      : WaitResult::LinkClosed;
    if (result == WaitResult::Ok)
        return true;
    if (result == WaitResult::Stopped)
        return false;
    QMessageBox::warning(nullptr, Widget::tr("warning"), Widget::tr("Setting failed."), QMessageBox::Cancel);
    return false;
}

bool settingsRead(Widget &w, const QString &command, QByteArray *record, int recordLength, const StopTest &stop)
{
    const HeldInput held(w);
    if (command != QLatin1String("~PS"))
        discardReceived(w);
    QByteArray reply;
    const WaitResult result = w.writeMyCom(command) >= 0
                                  ? waitForReply(w, settingsReadWait(command, recordLength), &reply, stop)
                                  : WaitResult::LinkClosed;
    if (result == WaitResult::Stopped)
        return false;
    if (result == WaitResult::Ok) {
        if (record)
            *record = reply;
        return true;
    }
    if (command != QLatin1String("~MB"))
        QMessageBox::warning(nullptr, Widget::tr("warning"), Widget::tr("Failed to read configuration."),
                             QMessageBox::Cancel);
    return false;
}

bool asyncRequest(Widget &w, const QString &request, bool report, const StopTest &stop)
{
    constexpr int kPasses = 20;
    constexpr int kPauseMs = 5;
    const HeldInput held(w);
    const QByteArray bytes = request.toLatin1();
    // Set before the write: the answer may be read during it.
    w.asyncAwaitedAnswer = awaitedAnswerKey(request);
    w.asyncReplyPending = true;
    // A closed port cannot answer: no wait for it.
    if (w.writeMyCom_For_QByteArray(bytes, static_cast<int>(bytes.size()), false) >= 0) {
        const WaitClock clock(kPasses, scaledPauseMs(kPauseMs));
        for (int pass = 1; pass <= kPasses && w.asyncReplyPending; ++pass) {
            if (stop && stop(pass))
                return false;
            scaledPauseUntil(clock.remainingOfPass(pass), [&w] { return !w.asyncReplyPending; });
        }
    }
    if (!w.asyncReplyPending)
        return true;
    if (report) {
        const QString text = request.startsWith(QLatin1String("~GET+"))
                                 ? Widget::tr("Failed to read configuration.")
                                 : Widget::tr("Failed to write configuration.");
        QMessageBox::warning(nullptr, Widget::tr("warning"), text, QMessageBox::Cancel);
    }
    return false;
}

QStringList chunkPieces(const QString &payload)
{
    QStringList pieces;
    for (qsizetype from = 0; from < payload.size(); from += kPieceSize)
        pieces.append(payload.mid(from, kPieceSize));
    if (pieces.isEmpty() || pieces.last().size() == kPieceSize)
        pieces.append(QString());
    pieces.last() += kEndMark;
    return pieces;
}

bool chunkedTransfer(Widget &w, const QString &payload, const ChunkOptions &options)
{
    const HeldInput held(w);
    const QStringList pieces = chunkPieces(payload);
    ReplyWait ack;
    ack.passes = options.ackPasses;
    ack.waitMs = 1000;
    ack.rule = acknowledgement("f");
    const bool actionData = options.form == ChunkForm::ActionData;
    const StopTest stop = [&](int pass) {
        if (pass == 31 && options.logDownloading)
            w.logLine(Widget::tr("%1: Downloading ...").arg(w.getCurrentSerialNo()));
        return (actionData && w.isConnected() != 1) || (options.stop && *options.stop);
    };
    for (int i = 0; i < pieces.size(); ++i) {
        if (options.stop && *options.stop)
            return false;
        dropSerialInput(w);
        if (w.writeMyCom(pieces.at(i)) <= 0)
            return false;
        const WaitResult result = waitForReply(w, ack, nullptr, stop);
        if (result == WaitResult::Ok) {
            if (options.progress)
                options.progress(i + 1, static_cast<int>(pieces.size()));
            continue;
        }
        // A stop ends without a word, and so does action data when the link
        // has dropped.
        if (result == WaitResult::TimedOut || (!actionData && result == WaitResult::LinkClosed))
            w.logLine(Widget::tr("%1: Terminal device not response").arg(w.getCurrentSerialNo()));
        return false;
    }
    return true;
}

EndMarkResult endMarkRead(Widget &w, const QStringList &request, QByteArray *answer, const bool *stop,
                          bool discardFirst, const std::function<void(int)> &received)
{
    const HeldInput held(w);
    QByteArray got;
    EndMarkResult result = EndMarkResult::Stopped;
    if (discardFirst)
        discardReceived(w);
    bool written = true;
    for (const QString &part : request)
        written = written && w.writeMyCom(part) >= 0;

    // Silence ends the read; so does a board that trickles bytes too slowly
    // ever to finish: the longest answer gets the time it takes on the wire
    // at the port's rate, on top of the silence allowed. Pauses shortened to
    // nothing (tests) count silence in rounds of events instead of time.
    const int pauseMs = scaledPauseMs(1);
    const qint64 silentMs = qint64(kEndMarkSilentPauses) * pauseMs;
    const qint32 baud = w.serialPort->baudRate() > 0 ? w.serialPort->baudRate() : 9600;
    const qint64 boundMs = silentMs + (qint64(kMaxEndMarkAnswer) * 10 * 1000) / baud;
    QuietClock clock(silentMs, boundMs);
    bool arrived = false;
    const QMetaObject::Connection arrivals =
        QObject::connect(w.serialPort, &QIODevice::readyRead, [&arrived] { arrived = true; });
    while (written) {
        QCoreApplication::processEvents();
        if (stop && *stop)
            break;
        arrived = false;
        const QByteArray bytes = w.readMyCom_For_QByteArray(-1);
        if (w.comStatus != ConnectOk)
            break;
        if (bytes.isEmpty()) {
            clock.silentRound();
        } else {
            clock.heard();
            // Up to the end mark, and no further than the longest answer.
            const qsizetype mark = bytes.indexOf(kEndMarkByte);
            const qsizetype room = kMaxEndMarkAnswer - got.size();
            const qsizetype take = qMin(mark >= 0 ? mark + 1 : bytes.size(), room);
            for (qsizetype i = 0; i < take; ++i) {
                got.append(bytes.at(i));
                if (received)
                    received(static_cast<int>(got.size()));
            }
            if (mark >= 0 && mark < room) {
                result = EndMarkResult::Ok;
                break;
            }
            if (got.size() >= kMaxEndMarkAnswer) {
                result = EndMarkResult::TooLong;
                break;
            }
        }
        const bool silent = pauseMs > 0 ? clock.quietLongEnough() : clock.silentRounds() >= kEndMarkSilentPauses;
        if (silent || clock.pastBound()) {
            result = EndMarkResult::Silent;
            break;
        }
        if (bytes.isEmpty() && pauseMs > 0)
            waitHandlingEvents(clock.waitLeft(), [&] { return arrived || (stop && *stop); });
    }
    QObject::disconnect(arrivals);
    if (result == EndMarkResult::TooLong || result == EndMarkResult::Silent)
        QMessageBox::critical(nullptr, Widget::tr("Error"), Widget::tr("Can't read the data!"),
                              QMessageBox::Cancel);
    if (answer)
        *answer = got;
    return result;
}

void sendRunLine(Widget &w, const QString &line)
{
    dropPendingInput(w);
    w.sendCommand(line);
}

LineResult runLine(Widget &w, const QString &line, int polls)
{
    const HeldInput held(w);
    sendRunLine(w, line);
    const LineResult result = runReply(w, polls);
    if (result == LineResult::NoReply)
        reportNoReply(w);
    return result;
}

LineResult runReply(Widget &w, int polls)
{
    return lineResult(
        waitForReply(w, lineWait(w, runReplyPasses(polls), 5), nullptr, [&w](int) { return w.runStop; }));
}

void reportNoReply(Widget &w)
{
    const QString where = w.tcpActive ? w.getCurrentIPNo() : w.getCurrentSerialNo();
    w.logLine(Widget::tr("%1: Terminal device not response").arg(where));
}

void letOutputDrain(Widget &w, const bool *stop)
{
    QCoreApplication::processEvents();
    for (;;) {
        if (stop && *stop)
            return;
        qint64 queued = 0;
        if (w.tcpActive) {
            if (!tcpLinkUp(w))
                return;
            queued = w.tcpSocket->bytesToWrite();
        } else {
            if (w.comStatus != ConnectOk || !w.serialPort->isOpen())
                return;
            queued = w.serialPort->bytesToWrite();
        }
        if (queued <= 0)
            return;
        pollPause(&w, 5);
    }
}

LineResult groupLine(Widget &w, const QString &line, bool lastLine, int timeoutMs, const bool *stop)
{
    const HeldInput held(w);
    dropPendingInput(w);
    if (!w.tcpActive && w.comStatus == ConnectOk)
        w.writeMyCom(QStringLiteral("~ZS"));
    w.sendCommand(line);
    // Without a time limit the wait ends only with "OK", a stop or a closed link.
    const int pause = lastLine ? 100 : 10;
    const int passes = timeoutMs > 0 ? qMax(1, timeoutMs / pause) : 0;
    return lineResult(waitForReply(w, lineWait(w, passes, pause), nullptr,
                                   [&w, stop](int) { return w.groupStop || (stop && *stop); }));
}

LineResult cursorLine(Widget &w, const QString &line)
{
    const HeldInput held(w);
    sendRunLine(w, line);
    QCoreApplication::processEvents();
    return lineResult(waitForReply(w, lineWait(w, 2501, 100)));
}

void discardReceived(Widget &w)
{
    w.readMyCom_For_QByteArray(-1);
}

void sayOnline(Widget &w)
{
    discardReceived(w);
    w.writeMyCom(QStringLiteral("~OL"));
}

void settingsDialogClosed(Widget &w, bool attitudeSensor)
{
    if (w.isConnected() != 1)
        return;
    if (attitudeSensor)
        w.writeMyCom(QStringLiteral("~MT"));
    if (w.usbLine && !w.tcpActive)
        w.writeMyCom(QStringLiteral("~OL"));
}

bool stopAttitudeStream(Widget &w)
{
    // A few rounds of events without a byte as well as the quiet time: a
    // board that takes its time over "~MT" gets the chance to act on it.
    constexpr int kQuietRounds = 3;
    const HeldInput held(w);
    if (w.writeMyCom(QStringLiteral("~MT")) < 0)
        return false;
    // Whatever the board still sends is dropped until the line is quiet.
    const int quietMs = scaledPauseMs(kStreamQuietMs);
    const int boundMs = qMax(quietMs, scaledPauseMs(kStreamStopBoundMs));
    QuietClock clock(quietMs, boundMs);
    for (int round = 1; w.comStatus == ConnectOk; ++round) {
        if (!w.serialPort->readAll().isEmpty())
            clock.heard();
        else if (clock.quietLongEnough() && clock.silentRound() >= kQuietRounds)
            return true;
        // A board that streams on is given up on; what follows then fails.
        if (clock.pastBound() && round >= kQuietRounds)
            return true;
        scaledPauseUntil(clock.waitLeft(), [&w] { return w.serialPort->bytesAvailable() > 0; });
    }
    return false;
}

void actionGroupsDialogClosed(Widget &w)
{
    if (w.tcpActive || w.usbLine)
        w.writeMyCom(QStringLiteral("~ST"));
    settingsDialogClosed(w);
}

} // namespace kalovan
