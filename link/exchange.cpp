#include "exchange.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSerialPort>
#include <QTcpSocket>

#include "async_settings.h"
#include "timing.h"
#include "widget.h"

namespace kalovan {

namespace {

const QByteArray kOk("OK");
const QString kEndMark = QStringLiteral("d");
constexpr int kPieceSize = 256;
constexpr int kMaxEndMarkAnswer = 65534;
// A board that has started an answer sends it without pause; this much
// silence (pauses of 1 ms) means it is not coming.
constexpr int kEndMarkSilentPauses = 10000;

bool tcpLinkUp(const Widget &w)
{
    return w.tcpSocket && w.tcpSocket->state() == QAbstractSocket::ConnectedState;
}

// A reply wait whose success is an "OK" somewhere in what was collected.
ReplyWait okWait(int passes, int waitMs, int readLength)
{
    ReplyWait wait;
    wait.passes = passes;
    wait.waitMs = waitMs;
    wait.readLength = readLength;
    wait.done = replyContains(kOk);
    return wait;
}

ReplyWait lineWait(const Widget &w, int passes, int waitMs)
{
    ReplyWait wait = okWait(passes, waitMs, 2);
    wait.testFirst = true;
    wait.source = w.tcpActive ? ReplySource::Tcp : ReplySource::Serial;
    return wait;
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

// Sends a line exchange's line. Over TCP, bytes still waiting in the socket
// came before the line was sent and cannot be its reply: they go first, as
// the serial exchanges drop what arrived before their request.
void sendLine(Widget &w, const QString &line)
{
    if (w.tcpActive && tcpLinkUp(w))
        w.tcpSocket->readAll();
    w.sendCommand(line);
}

// How a line exchange ended: a stop request and a closed link both stop it.
LineResult lineResult(WaitResult result)
{
    switch (result) {
    case WaitResult::Ok:
        return LineResult::Ok;
    case WaitResult::TimedOut:
        return LineResult::NoReply;
    default:
        return LineResult::Stopped;
    }
}

} // namespace

namespace {

// One wait's reads: what has arrived, taken `readLength` bytes at a time.
class ReplyReader
{
public:
    ReplyReader(Widget &w, const ReplyWait &wait) : w(w), wait(wait)
    {
        // New bytes end a pause early (see pauseReading); bytes already
        // waiting are taken one read per pass, as always.
        QIODevice *device = wait.source == ReplySource::Tcp ? static_cast<QIODevice *>(w.tcpSocket)
                                                             : static_cast<QIODevice *>(w.serialPort);
        if (device)
            arrivals = QObject::connect(device, &QIODevice::readyRead, [this] { arrived = true; });
    }
    ~ReplyReader() { QObject::disconnect(arrivals); }

    // One read into `got`; false when the link turned out closed.
    bool read()
    {
        lastReadEmpty = true;
        QByteArray bytes;
        const bool tcp = wait.source == ReplySource::Tcp;
        if (tcp) {
            if (!tcpLinkUp(w))
                return false;
            bytes = w.tcpSocket->readAll();
        } else {
            bytes = w.readMyCom_For_QByteArray(wait.readLength);
            // A closed port cannot answer any more: one "NOT opened yet" line
            // is enough.
            if (w.comStatus != ConnectOk)
                return false;
        }
        lastReadEmpty = bytes.isEmpty();
        if (!wait.extending) {
            got = bytes;
            return true;
        }
        got += bytes;
        // A server that keeps sending without the awaited reply must not
        // grow what is kept either: the tail that a reply could still start
        // in (one socket buffer's worth) is enough.
        if (tcp) {
            const qsizetype keep = qMax<qint64>(w.tcpSocket->readBufferSize(), kOk.size());
            if (got.size() > keep)
                got.remove(0, got.size() - keep);
        }
        return true;
    }

    // The pause of one pass. Bytes that arrive meanwhile are read (as many
    // reads as they fill) and tested at once, so a reply is taken as soon as
    // it is there; without success the pause lasts its whole length, so the
    // passes and the time-out a wait makes stay the same.
    WaitResult pauseReading()
    {
        WaitResult result = WaitResult::TimedOut;
        pollPauseUntil(&w, wait.waitMs, [this, &result] {
            if (!arrived)
                return false;
            arrived = false;
            do {
                if (!read())
                    result = WaitResult::LinkClosed;
                else if (wait.done(got))
                    result = WaitResult::Ok;
            } while (result == WaitResult::TimedOut && !lastReadEmpty);
            return result != WaitResult::TimedOut;
        });
        return result;
    }

    QByteArray got;

private:
    Widget &w;
    const ReplyWait &wait;
    QMetaObject::Connection arrivals;
    bool arrived = false;
    bool lastReadEmpty = true;
};

} // namespace

WaitResult waitForReply(Widget &w, const ReplyWait &wait, QByteArray *collected, const StopTest &stop)
{
    ReplyReader reader(w, wait);
    WaitResult result = WaitResult::TimedOut;
    const bool tcp = wait.source == ReplySource::Tcp;
    const TcpReplyWait marked(w, tcp);
    for (int pass = 1; wait.passes <= 0 || pass <= wait.passes; ++pass) {
        if (stop && stop(pass)) {
            result = WaitResult::Stopped;
            break;
        }
        if (wait.eventsFirst)
            QCoreApplication::processEvents();
        if (!reader.read()) {
            result = WaitResult::LinkClosed;
            break;
        }
        if (wait.testFirst && wait.done(reader.got)) {
            result = WaitResult::Ok;
            break;
        }
        result = reader.pauseReading();
        if (result != WaitResult::TimedOut)
            break;
        if (!wait.testFirst && wait.done(reader.got)) {
            result = WaitResult::Ok;
            break;
        }
    }
    if (collected)
        *collected = reader.got;
    return result;
}

ReplyTest replyIs(const QByteArray &expected)
{
    return [expected](const QByteArray &got) { return got == expected; };
}

ReplyTest replyContains(const QByteArray &expected)
{
    return [expected](const QByteArray &got) { return got.contains(expected); };
}

ReplyTest recordThenOk(int length)
{
    const int from = qMax(0, length);
    return [from](const QByteArray &got) { return got.indexOf(kOk, from) >= 0; };
}

ReplyTest lineEndAfterSixBytes()
{
    return [](const QByteArray &got) {
        return (got.size() >= 7 && got.at(6) == '\r') || (got.size() >= 8 && got.at(7) == '\n');
    };
}

QString modeCharacter(int firmwareVersion)
{
    return firmwareVersion >= 26 ? QStringLiteral("e") : QStringLiteral("R");
}

ReplyWait settingsWriteWait(const QString &command)
{
    if (command == QLatin1String("~PW") || command == QLatin1String("~PD"))
        return okWait(1001, 10, 2);
    if (command == QLatin1String("~MW"))
        return okWait(11, 500, 2);
    if (command == QLatin1String("~MD")) {
        ReplyWait wait = okWait(11, 500, 1);
        wait.eventsFirst = true;
        return wait;
    }
    if (command == QLatin1String("~WW"))
        return okWait(10001, 10, 2);
    // "~PR", "~HB", "~BU", "~AT", "~OG", "~BN", "~IT".
    return okWait(901, 10, 2);
}

ReplyWait settingsReadWait(const QString &command, int recordLength)
{
    ReplyWait wait;
    wait.readLength = 1;
    wait.done = recordThenOk(recordLength);
    if (command == QLatin1String("~MS")) {
        wait.passes = 1001;
        wait.waitMs = 5;
        wait.eventsFirst = true;
    } else if (command == QLatin1String("~WR")) {
        wait.passes = 1001;
        wait.waitMs = 5;
    } else if (command == QLatin1String("~MB")) {
        wait.passes = 5001;
        wait.waitMs = 1;
        wait.readLength = -1;
        wait.eventsFirst = true;
        wait.done = lineEndAfterSixBytes();
    } else {
        // "~RS", "~PS".
        wait.passes = 5001;
        wait.waitMs = 5;
    }
    return wait;
}

bool settingsWrite(Widget &w, const QString &command, const QList<QByteArray> &fields, const StopTest &stop)
{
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
    if (command != QLatin1String("~PS"))
        discardReceived(w);
    QByteArray reply;
    const WaitResult result = w.writeMyCom(command) >= 0
                                  ? waitForReply(w, settingsReadWait(command, recordLength), &reply, stop)
                                  : WaitResult::LinkClosed;
    if (result == WaitResult::Stopped)
        return false;
    if (result == WaitResult::Ok) {
        if (command != QLatin1String("~MB"))
            reply.truncate(reply.indexOf(kOk, qMax(0, recordLength)));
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
    const QByteArray bytes = request.toLatin1();
    // Set before the write: the answer may be read during it.
    w.asyncAwaitedAnswer = awaitedAnswerKey(request);
    w.asyncReplyPending = true;
    // A closed port cannot answer: no wait for it.
    if (w.writeMyCom_For_QByteArray(bytes, static_cast<int>(bytes.size()), false) >= 0) {
        for (int pass = 1; pass <= 20 && w.asyncReplyPending; ++pass) {
            if (stop && stop(pass))
                return false;
            pollPause(&w, 5);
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
    const QStringList pieces = chunkPieces(payload);
    ReplyWait ack;
    ack.passes = options.ackPasses;
    ack.waitMs = 1000;
    ack.readLength = 1;
    ack.extending = false;
    ack.done = replyIs("f");
    const bool actionData = options.form == ChunkForm::ActionData;
    const StopTest stop = [&](int pass) {
        if (pass == 31 && options.logDownloading)
            w.logLine(Widget::tr("%1: Downloading ...").arg(w.getCurrentSerialNo()));
        return (actionData && w.isConnected() != 1) || (options.stop && *options.stop);
    };
    for (int i = 0; i < pieces.size(); ++i) {
        if ((options.stop && *options.stop) || w.writeMyCom(pieces.at(i)) <= 0)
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
    QByteArray got;
    EndMarkResult result = EndMarkResult::Stopped;
    if (discardFirst)
        discardReceived(w);
    bool written = true;
    for (const QString &part : request)
        written = written && w.writeMyCom(part) >= 0;
    for (int silent = 0; written;) {
        QCoreApplication::processEvents();
        if (stop && *stop)
            break;
        const QByteArray byte = w.readMyCom_For_QByteArray(1);
        if (w.comStatus != ConnectOk)
            break;
        if (byte.isEmpty()) {
            if (++silent >= kEndMarkSilentPauses) {
                result = EndMarkResult::Silent;
                break;
            }
            // Nothing yet: let the port's notifier wake us instead of spinning.
            pollPause(&w, 1);
            continue;
        }
        silent = 0;
        got += byte;
        if (received)
            received(static_cast<int>(got.size()));
        if (byte == kEndMark.toLatin1()) {
            result = EndMarkResult::Ok;
            break;
        }
        if (got.size() >= kMaxEndMarkAnswer) {
            result = EndMarkResult::TooLong;
            break;
        }
    }
    if (result == EndMarkResult::TooLong || result == EndMarkResult::Silent)
        QMessageBox::critical(nullptr, Widget::tr("Error"), Widget::tr("Can't read the data!"),
                              QMessageBox::Cancel);
    if (answer)
        *answer = got;
    return result;
}

LineResult runLine(Widget &w, const QString &line, int polls)
{
    sendLine(w, line);
    const LineResult result = runReply(w, polls);
    if (result == LineResult::NoReply)
        reportNoReply(w);
    return result;
}

LineResult runReply(Widget &w, int polls)
{
    // Without a pass limit a silent board would hold the run for ever.
    const int passes = qMax(0, polls) + 1;
    return lineResult(waitForReply(w, lineWait(w, passes, 5), nullptr, [&w](int) { return w.runStop; }));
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
    if (!w.tcpActive && w.comStatus == ConnectOk)
        w.writeMyCom(QStringLiteral("~ZS"));
    sendLine(w, line);
    // Without a time limit the wait ends only with "OK", a stop or a closed link.
    const int pause = lastLine ? 100 : 10;
    const int passes = timeoutMs > 0 ? qMax(1, timeoutMs / pause) : 0;
    return lineResult(waitForReply(w, lineWait(w, passes, pause), nullptr,
                                   [&w, stop](int) { return w.groupStop || (stop && *stop); }));
}

LineResult cursorLine(Widget &w, const QString &line)
{
    sendLine(w, line);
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

void actionGroupsDialogClosed(Widget &w)
{
    if (w.tcpActive || w.usbLine)
        w.writeMyCom(QStringLiteral("~ST"));
    settingsDialogClosed(w);
}

} // namespace kalovan
