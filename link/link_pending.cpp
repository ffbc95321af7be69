// Port discovery, handshake, TCP link, async replies and firmware update: not built yet.
// Each slot exists so that every connection of the main window succeeds.
#include "widget.h"

void Widget::SerialSacn() {}
void Widget::slotcomConnect(connectStatus) {}
void Widget::slotconnectBtnPressed() {}
void Widget::SerialSacn_new() {}
QList<QSerialPortInfo> Widget::getFilteredSerialPorts() { return {}; }
void Widget::Async_Serial_ReadyRead() {}
void Widget::Async_Serial_processSerialData(QByteArray) {}
void Widget::slotconnectServerBtnPressed() {}
bool Widget::TCP_Client_WorkOpen() { return false; }
void Widget::slotdisplayError(QAbstractSocket::SocketError) {}
void Widget::ClientDisconnect() {}
QString Widget::getCurrentIPNo() { return QString(); }
