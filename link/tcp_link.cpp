// The TCP client link: position, stop and run lines go to a server given by
// address and port. There is no handshake over TCP.
#include "widget.h"
#include "ui_Widget.h"

#include <QMessageBox>
#include <QTcpSocket>

#include "appsettings.h"

namespace {

// Bytes the TCP socket holds at most before it stops reading from the network.
constexpr qint64 kTcpReadBufferSize = 64 * 1024;

// The address fields and the mode radios can change only while no TCP link
// is up or being made.
void enableTcpFields(Ui_Widget *ui, bool enabled)
{
    ui->ServerIPEdit->setEnabled(enabled);
    ui->ServerPortEdit->setEnabled(enabled);
    ui->portMode_01->setEnabled(enabled);
    ui->portMode_02->setEnabled(enabled);
}

void showNetConnect(Ui_Widget *ui, bool connected)
{
    ui->btnServerConnect->setText(connected ? Widget::tr("Closed TCP") : Widget::tr("Net Connect"));
    ui->btnServerConnect->setStyleSheet(connected ? QStringLiteral("QPushButton{color:gray;font-weight:bold}")
                                                  : QStringLiteral("QPushButton{color:red;font-weight:bold}"));
}

} // namespace

void Widget::slotconnectServerBtnPressed()
{
    // A pending attempt is cancelled like an open link is closed.
    if (tcpState == 0 && !tcpConnecting) {
        TCP_Client_WorkOpen();
        return;
    }
    showNetConnect(ui, false);
    // ClientDisconnect gives the fields back and takes the commands off the socket.
    ClientDisconnect();
    tcpState = 0;
}

bool Widget::TCP_Client_WorkOpen()
{
    serverIp = ui->ServerIPEdit->text();
    serverPort = ui->ServerPortEdit->text();
    // A port that is not a number from 1 to 65535 is refused like a missing
    // one, rather than being cut to some other port.
    const int port = kalovan::settingsInt(serverPort);
    if (serverIp.isEmpty() || serverPort.isEmpty() || port < 1 || port > 65535) {
        QMessageBox::warning(this, tr("Warning："), tr("no IP or no port!"), QMessageBox::Ok);
        return false;
    }
    showNetConnect(ui, true);
    enableTcpFields(ui, false);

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
    ui->sysViewer->append(tr("Connected Server"));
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
    ui->sysViewer->append(tr("Server not found"));
    showNetConnect(ui, false);
    enableTcpFields(ui, true);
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
    ui->sysViewer->append(tr("Closed TCP"));
    enableTcpFields(ui, true);
    tcpActive = false;
}

QString Widget::getCurrentIPNo()
{
    return ui->ServerIPEdit->text();
}
