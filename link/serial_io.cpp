// Serial link and the read/write primitives every exchange with the board
// goes through. None of them waits for a reply: waiting is the caller's poll.
#include "widget.h"

#include <cerrno>

#include <QSerialPort>
#include <QTcpSocket>

#include "serial_codec.h"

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

// A read that found nothing although the port had been reported readable:
// what was there may have been discarded in between (a discarding read
// empties the driver's queue too). The toolkit reports it as a failed read.
bool foundNothingToRead(const QSerialPort *port)
{
    const QString text = port->errorString();
    return text == qt_error_string(EAGAIN) || text == qt_error_string(EWOULDBLOCK);
}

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
        connect(port, &QSerialPort::errorOccurred, this, [this, port](QSerialPort::SerialPortError error) {
            if (port != serialPort || !meansDeviceGone(error))
                return;
            if (error != QSerialPort::WriteError && foundNothingToRead(port)) {
                // Nothing to read is no proof that the device is there: a
                // line whose other end has gone says the same. A device
                // that has gone refuses its own settings (and that refusal
                // comes back here as an error of its own).
                port->clearError();
                if (port->setBaudRate(port->baudRate())) {
                    // Still there. The toolkit has stopped reading it, though:
                    // reading goes on.
                    port->setReadBufferSize(kSerialReadBufferSize);
                    return;
                }
                if (port != serialPort)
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
                    port->readAll();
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
