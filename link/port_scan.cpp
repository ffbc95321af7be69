// The port selector: filled when the main window is built and, while
// "Auto Refresh" is checked and no port is open, refreshed by a timer.
#include "widget.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include "ports.h"

QList<QSerialPortInfo> Widget::getFilteredSerialPorts()
{
    QList<QSerialPortInfo> offered;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        if (kalovan::isOfferedPortName(info.portName()))
            offered.append(info);
    return offered;
}

void Widget::SerialSacn()
{
    QStringList names;
    const QList<QSerialPortInfo> ports = getFilteredSerialPorts();
    for (const QSerialPortInfo &info : ports)
        names.append(info.portName());
    syncPortSelector(names);
}

void Widget::SerialSacn_new()
{
    if (!autoRefreshChecked())
        return;
    // The timer is stopped while a port is open; should a tick still come
    // then, the open port is left alone.
    if (serialPort->isOpen())
        return;
    delete serialPort;
    serialPort = new QSerialPort;
    SerialSacn();
}
