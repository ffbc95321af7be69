// Tile moves, the master slider and the async board's stop buttons turned
// into board commands. Nothing here waits for a reply, and nothing is sent
// while another exchange waits for one.
#include "widget.h"
#include "ui_Widget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTcpSocket>
#include <QTextBrowser>

#include <iterator>

#include "appsettings.h"
#include "exchange.h"
#include "panel_logic.h"
#include "servo.h"

void Widget::sendTileText(const QString &text)
{
    // While an exchange waits for the board (the connect handshake among
    // them), a command would land between its request and the answer: the
    // board would take it for part of the exchange, and its reply (if any)
    // would pass for the answer. Nothing goes out then, on either link.
    if (kalovan::boardBusy(*this))
        return;
    // Serial first (a port in the failed state logs and raises the stop
    // flags inside the primitive), then the TCP copy.
    if (isConnected() != 0) {
        const QByteArray bytes = text.toLatin1();
        writeMyCom_For_QByteArray(bytes, bytes.size(), false);
    }
    if (tcpActive && tcpSocket)
        tcpSocket->write(text.toLocal8Bit());
}

void Widget::slotValueChange(int channel)
{
    if (channel < 1 || channel > 32 || !servo[channel - 1])
        return;
    Servo *tile = servo[channel - 1];
    // The master slider, an editor line or a board reply may have set the
    // tile beyond its limits; the board only ever gets a pulse inside them.
    const int pulse = kalovan::clampPulse(tile->getValue(), tile->slider_minimum(), tile->slider_maximum());
    int moveTime = 0;
    if (!tile->slideFollow)
        moveTime = boardMode == 1 ? kalovan::settingsInt(tile->lineEdit->text()) : getDelayms();
    const QString command = kalovan::positionCommand(channel, pulse, tile->slideFollow, moveTime, lineEnd);

    if (!loadingGroup) {
        const int group = getGroupAG();
        if (isGroupSlot(group))
            changed[group][channel - 1] = 1;
    }

    if (boardMode == 1) {
        if (view3dOpen) {
            slotAction3D_signals_disconnect();
            QByteArray utf8 = command.toUtf8();
            async_command_3d(utf8);
        }
        QString line = command;
        line.remove(QStringLiteral("\r\n"));
        logLine(line);
    }
    sendTileText(command);
}

void Widget::slotSetAngle()
{
    const int value = ui->SliderSetAngle->value();
    for (int n = 0; n < 32; ++n)
        if (inUse[n] == 1 && servo[n])
            servo[n]->setValue(value);
}

void Widget::slotSetAngle_Released()
{
    const int value = ui->SliderSetAngle->value();
    for (int n = 0; n < 32; ++n) {
        if (inUse[n] != 1 || !servo[n])
            continue;
        servo[n]->setValue(value);
        if (boardMode == 1 || !servo[n]->slideFollow)
            servo[n]->changeValue();
    }
}

int Widget::getDelayms()
{
    return kalovan::settingsInt(ui->combDelay->currentText());
}

int Widget::getWaitms()
{
    return kalovan::settingsInt(ui->combWait->currentText());
}

void Widget::slotpushButton_Async_StopALL()
{
    sendTileText(kalovan::stopAllCommand());
}

void Widget::slotStop_Run(int channel)
{
    sendTileText(kalovan::stopChannelCommand(channel));
    sendTileText(kalovan::positionQueryCommand(channel));
}
