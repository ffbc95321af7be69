// Serial link and the read/write primitives every exchange with the board
// goes through. None of them waits for a reply: waiting is the caller's poll.
#include "widget.h"

#include <memory>

#include <QSerialPort>
#include <QTcpSocket>

#include "exchange.h"
#include "serial_codec.h"
#include "timing.h"

namespace {

// The most the serial port keeps unread: answers are short, and the longest
// one (an action group read back, 64 KiB) is read while it arrives.
constexpr qint64 kSerialReadBufferSize = 64 * 1024;

// The closed-port rule shared by the four read/write primitives.
void reportClosedPort(Widget *w)
{
    w->logLine(Widget::tr("%1: NOT opened yet").arg(w->getCurrentSerialNo()));
    w->runStop = true;
    w->groupStop = true;
}

// Writes out what is still pending before the next write. False (after the
// closed-port report) when the link is closed, or flushing found the device
// gone and closed it.
bool flushOpenPort(Widget *w)
{
    if (w->comStatus == ConnectOk)
        w->serialPort->flush();
    if (w->comStatus == ConnectOk)
        return true;
    reportClosedPort(w);
    return false;
}

// Errors after which the port will not work again: the device has gone (a
// pulled cable makes the read notifier fire endlessly with ReadError on some
// systems, ResourceError on others). A timeout or a refused call on a port
// that is still there is no reason to drop the link.
bool meansDeviceGone(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError
           || error == QSerialPort::WriteError;
}

// Failed reads of one port in a row, with no byte read between them.
struct ReadFailures {
    // So many in a row, each within this long of the first, mean the device
    // has gone; a port that only looked readable fails once.
    static constexpr int kMeaningGone = 3;
    static constexpr qint64 kWithinMs = 500;

    int inARow = 0;
    qint64 firstAt = 0; // on kalovan::linkClockMs

    // Counts one more failure; whether the device has gone.
    bool meanGone()
    {
        const qint64 now = kalovan::linkClockMs();
        if (inARow == 0 || now - firstAt > kWithinMs) {
            inARow = 0;
            firstAt = now;
        }
        return ++inARow >= kMeaningGone;
    }
};

} // namespace

int Widget::isConnected() const
{
    return comStatus;
}

int Widget::writeMyCom(QString text)
{
    if (!flushOpenPort(this))
        return -1;
    serialPort->write(text.toLatin1());
    return text.size();
}

int Widget::writeMyCom_For_QByteArray(QByteArray data, int length, bool delay_flag)
{
    if (comStatus != ConnectOk) {
        reportClosedPort(this);
        return -1;
    }
    // splitPieces never reads past the data, whatever length the caller passes.
    for (const QByteArray &piece : kalovan::splitPieces(data, length, 64)) {
        if (!flushOpenPort(this))
            return -1;
        serialPort->write(piece);
        if (delay_flag)
            msleep(1);
    }
    return data.size();
}

QString Widget::readMyCom(int length)
{
    if (comStatus != ConnectOk) {
        reportClosedPort(this);
        return QString();
    }
    const QByteArray bytes = length < 1 ? serialPort->readAll() : serialPort->read(length);
    return QString::fromUtf8(bytes);
}

QByteArray Widget::readMyCom_For_QByteArray(int length)
{
    if (comStatus != ConnectOk) {
        reportClosedPort(this);
        return QByteArray();
    }
    return length < 1 ? serialPort->readAll() : serialPort->read(length);
}

void Widget::sendCommand(QString command)
{
    if (command.isEmpty())
        return;
    command += lineEnd;
    if (tcpActive) {
        if (tcpSocket)
            tcpSocket->write(command.toLocal8Bit());
        return;
    }
    writeMyCom(command);
}

bool Widget::startUart()
{
    const int baud = chosenBaudRate();
    const QString name = getCurrentSerialNo();
    if (name.isEmpty())
        return false;
    serialPort->setPortName(name);
    serialPort->setBaudRate(baud, QSerialPort::AllDirections);
    serialPort->setFlowControl(QSerialPort::NoFlowControl);
    serialPort->setDataBits(QSerialPort::Data8);
    serialPort->setStopBits(QSerialPort::OneStop);
    if (serialPort->open(QIODevice::ReadWrite)) {
        QSerialPort *port = serialPort;
        // A failed read alone is no proof that the device has gone: a
        // discarding read empties the driver's queue too, and the port may
        // then be reported readable with nothing left to read, which the
        // toolkit reports as a failed read (with whatever error the system
        // last gave). A device that has gone fails every time it is read,
        // at once: only failures in a row, with no byte read between them,
        // mean it. After a lone one, reading goes on (the toolkit stops
        // reading on some of them).
        auto failures = std::make_shared<ReadFailures>();
        connect(port, &QSerialPort::readyRead, port, [failures] { failures->inARow = 0; });
        connect(port, &QSerialPort::errorOccurred, this, [this, port, failures](QSerialPort::SerialPortError error) {
            if (port != serialPort || !meansDeviceGone(error))
                return;
            if (error != QSerialPort::WriteError && !failures->meanGone()) {
                port->clearError();
                port->setReadBufferSize(kSerialReadBufferSize);
                return;
            }
            serialLinkLost();
        });
        // A board that keeps sending must not make the port's buffer grow
        // without limit: what arrives while no exchange holds the input is
        // dropped. Queued, so that a reader of the port's readyRead (async
        // replies, the attitude stream) has taken its bytes first; the port
        // itself is the context, so a call for a port already gone is never
        // made.
        port->setReadBufferSize(kSerialReadBufferSize);
        connect(
            port, &QSerialPort::readyRead, port,
            [this, port] {
                if (port == serialPort && serialReplyWaits == 0 && port->isOpen())
                    kalovan::noteUnaskedBytes(*this, port->readAll());
            },
            Qt::QueuedConnection);
        return true;
    }
    delete serialPort;
    serialPort = new QSerialPort;
    return false;
}

void Widget::stopUart()
{
    writeMyCom(boardMode == 1 ? QStringLiteral("~BY\r\n") : QStringLiteral("~BY"));
    msleep(50);
    firmwareVersion = 0;
    boardModel = 0;
    serialPort->close();
    if (boardMode == 1)
        disconnect(serialPort, SIGNAL(readyRead()), this, SLOT(Async_Serial_ReadyRead()));
    delete serialPort;
    serialPort = new QSerialPort;
}
