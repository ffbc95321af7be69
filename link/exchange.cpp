#include "exchange.h"

#include <climits>
#include <cmath>
#include <optional>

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
// "~MT" (more when the stream's own gaps are longer); a board that never
// stops is given up on after the bound.
constexpr int kStreamQuietMs = 100;
constexpr int kStreamStopBoundMs = 1000;
// Looks at what is ready now after the deadline, when the event loop was
// held up meanwhile: enough for a request, the board's answer and its
// reading to each get a turn, however long the hold-up.
constexpr int kMostLooksAfterAStall = 4;

bool tcpLinkUp(const Widget &w)
{
    return w.tcpSocket && w.tcpSocket->state() == QAbstractSocket::ConnectedState;
}

bool serialOpen(const Widget &w)
{
    return w.comStatus == ConnectOk && w.serialPort && w.serialPort->isOpen();
}

// The time `bytes` take on the wire at the serial port's rate (9600 baud
// when it has none), ten bits a byte.
qint64 wireMs(const Widget &w, qint64 bytes)
{
    const qint32 baud = w.serialPort && w.serialPort->baudRate() > 0 ? w.serialPort->baudRate() : 9600;
    return bytes * 10 * 1000 / baud;
}

// A reply wait for the line exchanges' "OK": taken as it arrives on a clean
// line, settled by a quiet spell after stray bytes. A serial line may carry
// a stray byte or two around the board's "OK" (a glitch, a byte the board
// sends while it works); a TCP server's reply comes whole in a read and is
// exactly "OK", line ends aside, so any other byte in that read, before the
// "OK" or after it, spoils the reply it stands in (the next reply, after a
// quiet spell, may still be the answer).
ReplyWait lineWait(const Widget &w, int passes, int waitMs)
{
    ReplyWait wait;
    wait.passes = passes;
    wait.waitMs = waitMs;
    wait.rule = w.tcpActive ? tcpLineOkAnswer(kReplyQuietMs) : lineOkAnswer(kReplyStrayBytes, kReplyQuietMs);
    wait.source = w.tcpActive ? ReplySource::Tcp : ReplySource::Serial;
    return wait;
}

// A settings exchange's "OK", settled by a quiet spell.
ReplyWait settledWait(int passes, int waitMs, int recordLength, int strayBytes, int quietMs)
{
    ReplyWait wait;
    wait.passes = passes;
    wait.waitMs = waitMs;
    wait.rule = settledOkAnswer(recordLength, strayBytes, quietMs);
    return wait;
}

// Drops what the open serial port holds, without a word (a closed port has
// nothing to drop and is not reported here). The driver's and the system's
// queue go too: they hold what came before the request just as well. The
// read after clearing lets the port read again if a full buffer had
// stopped it.
void dropSerialInput(Widget &w)
{
    if (!serialOpen(w))
        return;
    // What the port had read is looked at before it goes: it tells whether
    // the line was quiet before the request.
    noteUnaskedBytes(w, w.serialPort->readAll());
    w.serialPort->clear(QSerialPort::Input);
    noteUnaskedBytes(w, w.serialPort->readAll());
}

// Counts a wait on the TCP socket in tcpReplyWaits while it lives, so the
// socket's bytes are kept for it instead of dropped on arrival.
class TcpReplyWait
{
public:
    explicit TcpReplyWait(Widget &w) : m_w(w) { ++m_w.tcpReplyWaits; }
    ~TcpReplyWait() { --m_w.tcpReplyWaits; }
    TcpReplyWait(const TcpReplyWait &) = delete;
    TcpReplyWait &operator=(const TcpReplyWait &) = delete;

private:
    Widget &m_w;
};

// How a line exchange ended: a stop request and a closed link both stop it.
LineResult lineResult(WaitResult result)
{
    switch (result) {
    case WaitResult::Ok:
        return LineResult::Ok;
    case WaitResult::TimedOut:
    case WaitResult::Garbled:
    case WaitResult::Silent:
        return LineResult::NoReply;
    default:
        return LineResult::Stopped;
    }
}

WaitResult resultOf(ReplyVerdict verdict)
{
    switch (verdict) {
    case ReplyVerdict::Done:
        return WaitResult::Ok;
    case ReplyVerdict::Garbled:
        return WaitResult::Garbled;
    case ReplyVerdict::Silent:
        return WaitResult::Silent;
    case ReplyVerdict::Pending:
        break;
    }
    return WaitResult::TimedOut;
}

// What a wait reads from: the bytes that have arrived, or only whether the
// link is still there.
class WaitLink
{
public:
    WaitLink(Widget &w, const ReplyWait &wait) : w(w), tcp(wait.source == ReplySource::Tcp), reads(wait.reads) {}

    // Puts what has arrived into `bytes`; false when the link is closed (a
    // closed serial port logs it once, through the read primitive).
    bool take(QByteArray *bytes)
    {
        if (tcp) {
            if (!tcpLinkUp(w))
                return false;
            if (reads)
                *bytes = w.tcpSocket->readAll();
            return true;
        }
        if (reads)
            *bytes = w.readMyCom_For_QByteArray(-1);
        return w.comStatus == ConnectOk;
    }

private:
    Widget &w;
    const bool tcp;
    const bool reads;
};

// Whether the rule's answer may be settled by a quiet spell that runs past
// the deadline: an answer complete in time is not thrown away for want of
// the quiet after it.
qint64 settlingGrace(const ReplyRule &rule)
{
    switch (rule.kind) {
    case ReplyRule::Kind::OkAnswer:
    case ReplyRule::Kind::Acknowledgement:
    case ReplyRule::Kind::LineOk:
        return rule.quietMs;
    default:
        return 0;
    }
}

} // namespace

HeldInput::HeldInput(Widget &w) : m_w(w)
{
    ++m_w.serialReplyWaits;
}

HeldInput::~HeldInput()
{
    --m_w.serialReplyWaits;
}

BoardBusy::BoardBusy(Widget &w) : m_w(w)
{
    if (m_w.boardBusyDepth++ == 0)
        m_w.showBoardBusy(true);
}

BoardBusy::~BoardBusy()
{
    if (--m_w.boardBusyDepth == 0)
        m_w.showBoardBusy(false);
}

bool boardBusy(const Widget &w)
{
    return w.boardBusyDepth > 0;
}

void noteUnaskedBytes(Widget &w, QByteArrayView bytes)
{
    if (holdsMoreThanLineEnds(bytes))
        w.serialStraySeen = linkClockMs();
}

bool dropAndTellQuiet(Widget &w)
{
    // What the system holds for the port is read first, so that the drop
    // looks at it: cleared unseen, a stream that went on while the program
    // was busy elsewhere (no event handled, so nobody read the port) would
    // pass for a quiet line.
    {
        const HeldInput held(w);
        EventRounds().round(0);
    }
    dropSerialInput(w);
    return w.serialStraySeen < 0 || linkClockMs() - w.serialStraySeen >= kReplyQuietMs;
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
    // A wait on the socket keeps the socket's bytes; one on the serial port
    // holds its input. Never both: the port would keep what it receives
    // while the socket is waited on.
    std::optional<TcpReplyWait> marked;
    std::optional<HeldInput> held;
    if (tcp && wait.reads)
        marked.emplace(w);
    else if (!tcp)
        held.emplace(w);
    const BoardBusy busy(w);
    WaitLink link(w, wait);
    EventRounds rounds;

    // Passes run on the clock: pass k begins (k - 1) pauses after the start,
    // so time spent on what arrives, or on anything else the event loop
    // runs, never stretches the wait. A shortened pause (tests) is a
    // fraction of a millisecond, never nothing: the wait still lasts its
    // time, not a number of rounds that a fast machine runs through.
    const double pause = wait.waitMs > 0 ? scaledPauseMs(wait.waitMs) : 0.0;
    qint64 deadline = -1;
    if (wait.boundMs >= 0)
        deadline = wait.boundMs;
    else if (wait.passes > 0)
        deadline = scaledSpanMs(qint64(wait.passes) * qMax(0, wait.waitMs));
    const qint64 grace = settlingGrace(scan.rule());

    // The request leaves now, not at the event loop's leisure: the wait's
    // time is the board's.
    if (tcp && tcpLinkUp(w))
        w.tcpSocket->flush();
    else if (!tcp && serialOpen(w))
        w.serialPort->flush();

    QElapsedTimer clock;
    clock.start();
    qint64 pass = 0;
    // Whether a pass went by while the event loop was held up elsewhere (a
    // first paint, a busy machine).
    bool stalled = false;
    qint64 overSince = -1;
    // Past the deadline: until when an answer complete in time may still
    // settle, and whether the last round was a look at what is ready.
    qint64 graceEnd = -1;
    bool lookingPastDeadline = false;
    int looksLeft = 0;
    bool looked = false;
    for (;;) {
        qint64 due = pause > 0 ? static_cast<qint64>(double(clock.nsecsElapsed()) / 1e6 / pause) + 1 : 1;
        if (wait.passes > 0)
            due = qMin<qint64>(due, wait.passes);
        if (pass < due) {
            if (wait.onPass) {
                // Only bounded waits number their passes: each begins once,
                // in order.
                while (pass < due)
                    wait.onPass(static_cast<int>(++pass));
            }
            pass = due;
            scan.startAttempt();
        }
        if (stop && stop())
            return WaitResult::Stopped;
        QByteArray bytes;
        if (!link.take(&bytes))
            return WaitResult::LinkClosed;
        if (!bytes.isEmpty()) {
            const qint64 seenBefore = scan.bytesSeen();
            scan.feed(bytes, clock.elapsed());
            if (wait.onRead)
                wait.onRead(scan);
            if (scan.verdict() != ReplyVerdict::Pending) {
                // What came after the answer in the same read answers
                // nothing.
                if (!tcp)
                    noteUnaskedBytes(w, QByteArrayView(bytes).sliced(scan.bytesSeen() - seenBefore));
                return resultOf(scan.verdict());
            }
        }
        if (wait.done && wait.done())
            return WaitResult::Ok;
        if (!bytes.isEmpty()) {
            looked = false;
            // Read in a look past the deadline, it came in time: its quiet
            // spell counts from when it was read, not from the deadline.
            if (lookingPastDeadline)
                graceEnd = qMax(graceEnd, clock.elapsed() + grace);
        }
        lookingPastDeadline = false;
        const qint64 now = clock.elapsed();
        const qint64 settles = scan.settlesAt();
        const bool settleDue = settles >= 0 && now >= settles;
        // The line is judged quiet only after a look at what is ready now:
        // after a stall (a first paint, a busy machine) the bytes that came
        // meanwhile are taken first, so no quiet is seen that the board did
        // not leave.
        if (settleDue && !looked) {
            looked = true;
            rounds.round(0);
            continue;
        }
        if (settleDue && scan.settle(now) != ReplyVerdict::Pending)
            return resultOf(scan.verdict());

        const bool over = deadline >= 0 && now >= deadline;
        qint64 wakeAt = now + kLongestRoundMs;
        if (over) {
            if (overSince < 0) {
                overSince = now;
                graceEnd = now + grace;
                // What came in time is still taken, whatever held the event
                // loop up: one look at what is ready now, a few more after a
                // stall. Bytes that keep coming earn no more: a board that
                // keeps sending cannot stretch the wait.
                looksLeft = 1 + (stalled ? kMostLooksAfterAStall : 0);
            }
            const qint64 next = scan.settlesAt();
            if (looksLeft > 0) {
                --looksLeft;
                wakeAt = now;
                lookingPastDeadline = true;
            } else if (next >= 0 && now < graceEnd) {
                // An answer in time waits out the quiet that settles it.
                wakeAt = qMin(next, graceEnd);
            } else {
                return WaitResult::TimedOut;
            }
        } else {
            if (deadline >= 0)
                wakeAt = qMin(wakeAt, deadline);
            if (pause > 0 && wait.onPass)
                wakeAt = qMin(wakeAt, static_cast<qint64>(std::ceil(double(pass) * pause)));
            const qint64 next = scan.settlesAt();
            if (next >= 0)
                wakeAt = qMin(wakeAt, next);
        }
        looked = wakeAt <= now;
        rounds.round(wakeAt - now);
        if (pause > 0 && double(clock.elapsed() - qMax(wakeAt, now)) > qMax(pause, 1.0))
            stalled = true;
    }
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

ReplyWait settingsWriteWait(const QString &command, int quietMs)
{
    if (command == QLatin1String("~PW") || command == QLatin1String("~PD"))
        return settledWait(1001, 10, 0, kReplyStrayBytes, quietMs);
    if (command == QLatin1String("~MW") || command == QLatin1String("~MD"))
        return settledWait(11, 500, 0, kReplyStrayBytes, quietMs);
    if (command == QLatin1String("~WW"))
        return settledWait(10001, 10, 0, kReplyStrayBytes, quietMs);
    // "~PR", "~HB", "~BU", "~AT", "~OG", "~BN", "~IT".
    return settledWait(901, 10, 0, kReplyStrayBytes, quietMs);
}

ReplyWait settingsReadWait(const QString &command, int recordLength)
{
    if (command == QLatin1String("~MS")) {
        // One state byte, then "OK"; "OK" alone reads as off. A line end
        // before it is no state; a few stray bytes after it are passed over.
        ReplyWait wait = settledWait(1001, 5, 1, kReplyStrayBytes, kReplyQuietMs);
        wait.rule.recordOptional = true;
        wait.rule.skipLeadingLineEnds = true;
        return wait;
    }
    if (command == QLatin1String("~MB")) {
        ReplyWait wait;
        wait.passes = 5001;
        wait.waitMs = 1;
        wait.rule = triggerRecord();
        return wait;
    }
    // "~RS", "~PS", "~WR": a record taken by its length, which a newer
    // firmware may make longer.
    const int passes = command == QLatin1String("~WR") ? 1001 : 5001;
    return settledWait(passes, 5, recordLength, kRecordSlackBytes, kReplyQuietMs);
}

bool settingsWrite(Widget &w, const QString &command, const QList<QByteArray> &fields, const StopTest &stop,
                   int quietMs)
{
    WaitResult result = WaitResult::LinkClosed;
    {
        const BoardBusy busy(w);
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
        if (written)
            result = waitForReply(w, settingsWriteWait(command, quietMs), nullptr, stop);
    }
    if (result == WaitResult::Ok)
        return true;
    if (result == WaitResult::Stopped)
        return false;
    // Shown once the exchange has let go of the input: whatever the board
    // sends while the box is up is dropped as it comes.
    QMessageBox::warning(nullptr, Widget::tr("warning"), Widget::tr("Setting failed."), QMessageBox::Cancel);
    return false;
}

bool settingsRead(Widget &w, const QString &command, QByteArray *record, int recordLength, const StopTest &stop)
{
    WaitResult result = WaitResult::LinkClosed;
    QByteArray reply;
    {
        const BoardBusy busy(w);
        const HeldInput held(w);
        if (command != QLatin1String("~PS"))
            discardReceived(w);
        if (w.writeMyCom(command) >= 0)
            result = waitForReply(w, settingsReadWait(command, recordLength), &reply, stop);
    }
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
    WaitResult result = WaitResult::LinkClosed;
    {
        const BoardBusy busy(w);
        const HeldInput held(w);
        const QByteArray bytes = request.toLatin1();
        // Set before the write: the answer may be read during it.
        w.asyncAwaitedAnswer = awaitedAnswerKey(request);
        w.asyncReplyPending = true;
        // A closed port cannot answer: no wait for it.
        if (w.writeMyCom_For_QByteArray(bytes, static_cast<int>(bytes.size()), false) >= 0) {
            // The reply reader on readyRead takes the answer and clears the
            // flag; the wait only watches it.
            ReplyWait wait;
            wait.passes = 20;
            wait.waitMs = 5;
            wait.reads = false;
            wait.done = [&w] { return !w.asyncReplyPending; };
            result = waitForReply(w, wait, nullptr, stop);
        }
    }
    if (result == WaitResult::Ok)
        return true;
    if (result == WaitResult::Stopped)
        return false;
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
    const BoardBusy busy(w);
    const HeldInput held(w);
    const QStringList pieces = chunkPieces(payload);
    ReplyWait ack;
    ack.passes = options.ackPasses;
    ack.waitMs = 1000;
    ack.onPass = [&](int pass) {
        if (pass == 31 && options.logDownloading)
            w.logLine(Widget::tr("%1: Downloading ...").arg(w.getCurrentSerialNo()));
    };
    const bool actionData = options.form == ChunkForm::ActionData;
    const StopTest stop = [&] { return (actionData && w.isConnected() != 1) || (options.stop && options.stop()); };
    for (int i = 0; i < pieces.size(); ++i) {
        if (options.stop && options.stop())
            return false;
        ack.rule = acknowledgement("f", kReplyStrayBytes, kReplyQuietMs, dropAndTellQuiet(w));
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

EndMarkResult endMarkRead(Widget &w, const QStringList &request, QByteArray *answer, const StopTest &stop,
                          bool discardFirst, const std::function<void(int)> &received)
{
    EndMarkResult result = EndMarkResult::Stopped;
    QByteArray got;
    {
        const BoardBusy busy(w);
        const HeldInput held(w);
        if (discardFirst)
            discardReceived(w);
        bool written = true;
        for (const QString &part : request)
            written = written && w.writeMyCom(part) >= 0;

        if (written) {
            // Silence ends the read; so does a board that trickles bytes too
            // slowly ever to finish: the longest answer gets the time it
            // takes on the wire at the port's rate, on top of the silence.
            const qint64 silentMs = scaledSilenceMs(kEndMarkSilentPauses);
            ReplyWait wait;
            wait.boundMs = silentMs + wireMs(w, kMaxEndMarkAnswer);
            wait.rule = endMarkAnswer(kEndMarkByte, kMaxEndMarkAnswer, static_cast<int>(qMin<qint64>(silentMs, INT_MAX)));
            ReplyScan scan(wait.rule);
            qint64 counted = 0;
            if (received) {
                // Every byte is counted as it is taken, the end mark included.
                wait.onRead = [&](const ReplyScan &taken) {
                    for (; counted < taken.bytesSeen(); ++counted)
                        received(static_cast<int>(counted + 1));
                };
            }
            switch (waitForReply(w, wait, scan, stop)) {
            case WaitResult::Ok:
                result = EndMarkResult::Ok;
                break;
            case WaitResult::Garbled:
                result = EndMarkResult::TooLong;
                break;
            case WaitResult::Silent:
            case WaitResult::TimedOut:
                result = EndMarkResult::Silent;
                break;
            default:
                result = EndMarkResult::Stopped;
                break;
            }
            got = scan.record();
        }
    }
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
    LineResult result;
    {
        const BoardBusy busy(w);
        const HeldInput held(w);
        sendRunLine(w, line);
        result = runReply(w, polls);
    }
    if (result == LineResult::NoReply)
        reportNoReply(w);
    return result;
}

LineResult runReply(Widget &w, int polls)
{
    return lineResult(waitForReply(w, lineWait(w, runReplyPasses(polls), 5), nullptr, [&w] { return w.runStop; }));
}

void reportNoReply(Widget &w)
{
    const QString where = w.tcpActive ? w.getCurrentIPNo() : w.getCurrentSerialNo();
    w.logLine(Widget::tr("%1: Terminal device not response").arg(where));
}

void letOutputDrain(Widget &w, const StopTest &stop)
{
    // At least one round of events, so that a Stop gets in.
    EventRounds().round(0);
    const bool tcp = w.tcpActive;
    const auto queued = [&w, tcp]() -> qint64 {
        if (tcp)
            return tcpLinkUp(w) ? w.tcpSocket->bytesToWrite() : 0;
        return serialOpen(w) ? w.serialPort->bytesToWrite() : 0;
    };
    const qint64 bytes = queued();
    if (bytes <= 0)
        return;
    // Twice the time the queued bytes take at the port's rate (a socket is
    // given the same), and a second more: a link that takes nothing is
    // not waited for without end.
    ReplyWait wait;
    wait.source = tcp ? ReplySource::Tcp : ReplySource::Serial;
    wait.reads = false;
    wait.boundMs = 2 * wireMs(w, bytes) + 1000;
    wait.done = [&queued] { return queued() <= 0; };
    waitForReply(w, wait, nullptr, stop);
}

LineResult groupLine(Widget &w, const QString &line, const StopTest &stop)
{
    const BoardBusy busy(w);
    const HeldInput held(w);
    dropPendingInput(w);
    if (!w.tcpActive && w.comStatus == ConnectOk)
        w.writeMyCom(QStringLiteral("~ZS"));
    w.sendCommand(line);
    // No time limit: the board answers once it has run the group as often
    // as the line asks, which may take hours. "OK", a stop or a closed link
    // ends the wait.
    return lineResult(waitForReply(w, lineWait(w, 0, 10), nullptr,
                                   [&w, &stop] { return w.groupStop || (stop && stop()); }));
}

LineResult cursorLine(Widget &w, const QString &line)
{
    const BoardBusy busy(w);
    const HeldInput held(w);
    sendRunLine(w, line);
    EventRounds().round(0);
    return lineResult(waitForReply(w, lineWait(w, 2501, 100)));
}

void discardReceived(Widget &w)
{
    if (serialOpen(w))
        dropSerialInput(w);
    else
        w.readMyCom_For_QByteArray(-1); // reports the closed port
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

StreamStop stopAttitudeStream(Widget &w, int sampleGapMs, const StopTest &stopTest)
{
    // Quiet for longer than the stream's own gaps, with room for their
    // jitter: a gap between two samples is then never taken for the end.
    StreamStop halt;
    halt.quietMs = qMax(kStreamQuietMs, sampleGapMs + sampleGapMs / 2 + 50);
    const BoardBusy busy(w);
    const HeldInput held(w);
    if (w.writeMyCom(QStringLiteral("~MT")) < 0)
        return halt;
    // Whatever the board still sends is dropped until the line is quiet.
    ReplyWait wait;
    wait.boundMs = qMax(kStreamStopBoundMs, 3 * halt.quietMs);
    wait.rule = quietLine(halt.quietMs);
    halt.stopped = waitForReply(w, wait, nullptr, stopTest) == WaitResult::Ok;
    return halt;
}

void actionGroupsDialogClosed(Widget &w)
{
    if (w.tcpActive || w.usbLine)
        w.writeMyCom(QStringLiteral("~ST"));
    settingsDialogClosed(w);
}

} // namespace kalovan
