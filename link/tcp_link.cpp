// The TCP client link: position, stop and run lines go to a server given by
// address and port. There is no handshake over TCP.
#include "widget.h"

#include <QMessageBox>
#include <QTcpSocket>

#include "appsettings.h"

namespace {

// Bytes the TCP socket holds at most before it stops reading from the network.
constexpr qint64 kTcpReadBufferSize = 64 * 1024;

} // namespace

void Widget::slotconnectServerBtnPressed()
{
    // A pending attempt is cancelled like an open link is closed.
    if (tcpState == 0 && !tcpConnecting) {
        TCP_Client_WorkOpen();
        return;
    }
    showNetConnect(false);
    // ClientDisconnect gives the fields back and takes the commands off the socket.
    ClientDisconnect();
    tcpState = 0;
}

bool Widget::TCP_Client_WorkOpen()
{
    serverIp = getCurrentIPNo();
    serverPort = serverPortText();
    // A port that is not a number from 1 to 65535 is refused like a missing
    // one, rather than being cut to some other port.
    const int port = kalovan::settingsInt(serverPort);
    if (serverIp.isEmpty() || serverPort.isEmpty() || port < 1 || port > 65535) {
        QMessageBox::warning(this, tr("Warning："), tr("no IP or no port!"), QMessageBox::Ok);
        return false;
    }
    showNetConnect(true);
    enableTcpFields(false);

    // The socket of an earlier connection must not report into this one.
    if (tcpSocket) {
        disconnect(tcpSocket, nullptr, this, nullptr);
        tcpSocket->abort();
        tcpSocket->deleteLater();
    }
    tcpSocket = new QTcpSocket(this);
    // Replies are short lines: a server that keeps sending must not make the
    // socket buffer without limit, and what arrives while no exchange waits
    // for a reply (the answers to tile moves, a chatty server) is dropped.
    tcpSocket->setReadBufferSize(kTcpReadBufferSize);
    QTcpSocket *socket = tcpSocket;
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (tcpReplyWaits == 0)
            socket->readAll();
    });
    connect(tcpSocket, SIGNAL(errorOccurred(QAbstractSocket::SocketError)), this,
            SLOT(slotdisplayError(QAbstractSocket::SocketError)));
    connect(tcpSocket, &QTcpSocket::connected, this, &Widget::slotTcpConnected);
    tcpConnecting = true;
    tcpSocket->connectToHost(serverIp, static_cast<quint16>(port), QIODevice::ReadWrite,
                             QAbstractSocket::AnyIPProtocol);
    return true;
}

void Widget::slotTcpConnected()
{
    if (sender() != tcpSocket)
        return;
    // Only now does the TCP link carry the commands.
    tcpConnecting = false;
    logLine(tr("Connected Server"));
    Not_use_USB();
    usbLine = false;
    tcpActive = true;
    tcpState = 1;
}

void Widget::slotdisplayError(QAbstractSocket::SocketError)
{
    if (sender() && sender() != tcpSocket)
        return;
    if (tcpSocket)
        tcpSocket->close();
    tcpConnecting = false;
    tcpState = 0;
    logLine(tr("Server not found"));
    showNetConnect(false);
    enableTcpFields(true);
    tcpActive = false;
}

void Widget::ClientDisconnect()
{
    if (tcpSocket) {
        // Closing on purpose is no error to report.
        disconnect(tcpSocket, nullptr, this, nullptr);
        if (tcpSocket->state() == QAbstractSocket::ConnectedState)
            tcpSocket->disconnectFromHost();
        else
            tcpSocket->abort();
    }
    tcpConnecting = false;
    logLine(tr("Closed TCP"));
    enableTcpFields(true);
    tcpActive = false;
}
