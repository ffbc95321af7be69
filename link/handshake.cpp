// The Connect button: opening the serial port identifies the board by the
// "~ZMBX" handshake and adapts the window to it; pressing it again closes it.
#include "handshake.h"

#include "widget.h"

#include <QMessageBox>
#include <QScopeGuard>
#include <QSerialPort>
#include <QTimer>

#include "exchange.h"
#include "timing.h"

void Widget::slotconnectBtnPressed()
{
    if (serialPort->isOpen()) {
        // Goodbye, close, the controls back, rescan every 500 ms: the same
        // closing as after a firmware update.
        firmware_stopuart();
    } else if (!startUart()) {
        comStatus = ConnectFail;
    } else {
        showSerialLink(true);
        comStatus = ConnectOk;
        portScanTimer->stop();

        kalovan::HandshakeAnswer answer;
        {
            // The answer is kept for the passes, not dropped as it arrives,
            // and nothing else talks to the board meanwhile: the tiles send
            // nothing while the gate is held, and the Panel box shows it. It
            // gets back the state it had on every way out.
            const kalovan::BoardBusy busy(*this);
            const kalovan::HeldInput held(*this);
            const bool panelWas = panelEnabled();
            enablePanel(false);
            const auto givePanelBack = qScopeGuard([this, panelWas] { enablePanel(panelWas); });
            writeMyCom(boardMode == 1 ? QStringLiteral("~ZMBX\r\n") : QStringLiteral("~ZMBX"));
            // Everything that arrives during the four passes is kept, so an
            // answer split over several reads is still recognised; each pass
            // reads again after its pause, so the last 300 ms count too.
            QByteArray received = readMyCom_For_QByteArray(-1);
            for (int pass = 0; pass < 4 && !answer.settled(); ++pass) {
                kalovan::pollPause(this, 300);
                // Pressed again meanwhile: that press closed the link and reported it.
                if (comStatus != ConnectOk)
                    return;
                received += readMyCom_For_QByteArray(-1);
                answer = kalovan::readHandshakeAnswer(received);
            }
        }

        if (answer.kind == kalovan::HandshakeAnswer::Bootloader) {
            check_firmware_update(answer.fromMarker);
        } else if (answer.kind == kalovan::HandshakeAnswer::Identified) {
            if (!identifyBoard(answer.model, answer.firmware))
                return;
        } else {
            if (boardMode == 0)
                QMessageBox::warning(nullptr, tr("warning"),
                                     tr("You are not using USB line.\n The software use only a small number of "
                                        "features!"),
                                     QMessageBox::Cancel);
            Not_use_USB();
            usbLine = false;
        }
        if (serialPort->isOpen())
            comStatus = ConnectOk;
    }
    slotcomConnect(static_cast<connectStatus>(comStatus));
    if (boardMode == 0)
        kalovan::discardReceived(*this);
}

bool Widget::identifyBoard(int model, int version)
{
    usbLine = true;
    switch (model) {
    case 16:
    case 24:
    case 32:
        boardModel = model;
        channelCount = model;
        break;
    case 42:
        boardModel = 42;
        channelCount = 32;
        break;
    default:
        boardModel = 0;
        break;
    }
    firmwareVersion = version;

    const bool oldFirmware = boardMode == 0 ? (version != 0 && version < 32) : (version == 1 || version < 0);
    if (oldFirmware)
        QMessageBox::critical(nullptr, tr("Error"), tr("Update Firmware,please."), QMessageBox::Cancel);

    if (boardModel == 16 || boardModel == 24 || boardModel == 32) {
        if (boardMode == 1) {
            // A sync board in the async board's window: start the program
            // anew, where the user can choose the sync boards' window.
            QMessageBox::critical(nullptr, tr("Error"), tr("Use 'Sync Kalovan' mode,please."),
                                  QMessageBox::Cancel);
            msleep(200);
            if (startRestart())
                return false;
        }
        if (boardModel == 16)
            Version16();
        else if (boardModel == 24)
            Version24();
        else
            Version32();
        // A 16-channel board may have restarted the program for its panel.
        return !restartStarted;
    }
    if (boardModel == 42) {
        VersionAsync32();
        if (boardMode == 1) {
            asyncLineBuffer.clear();
            connect(serialPort, SIGNAL(readyRead()), this, SLOT(Async_Serial_ReadyRead()), Qt::UniqueConnection);
        }
    }
    return true;
}

void Widget::showSerialClosed()
{
    showSerialLink(false);
    Not_use_USB();
    comStatus = ConnectClosed;
    portScanTimer->start(500);
}

void Widget::serialLinkLost()
{
    // No goodbye: nobody is left to hear it. The port object may be in the
    // middle of emitting its error, so it is only closed now and freed later
    // (with the window at the latest); every reader on it (async replies,
    // the attitude stream) is cut at once.
    QSerialPort *gone = serialPort;
    disconnect(gone, nullptr, this, nullptr);
    gone->close();
    gone->setParent(this);
    gone->deleteLater();
    serialPort = new QSerialPort;
    firmwareVersion = 0;
    boardModel = 0;
    showSerialClosed();
    // A run, a group run or a transfer under way ends at its next test.
    runStop = true;
    groupStop = true;
    logLine(tr("%1: connection LOST").arg(getCurrentSerialNo()));
}

void Widget::slotcomConnect(connectStatus status)
{
    const QString port = getCurrentSerialNo();
    switch (status) {
    case ConnectClosed:
        logLine(tr("%1 connection CLOSED").arg(port));
        Not_use_USB();
        break;
    case ConnectOk:
        logLine(tr("%1 connected OK").arg(port));
        logLine(tr("Thanks to use Kalovan"));
        if (boardMode == 0)
            writeMyCom(QStringLiteral("~OL"));
        break;
    case ConnectFail:
        logLine(tr("%1 connection FAIL").arg(port));
        break;
    }
}
