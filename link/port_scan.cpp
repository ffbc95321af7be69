// The port selector: filled when the main window is built and, while
// "Auto Refresh" is checked and no port is open, refreshed by a timer.
#include "widget.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include <system_error>

#include "port_scan.h"
#include "ports.h"

namespace kalovan {

QList<QSerialPortInfo> offeredSerialPorts()
{
    QList<QSerialPortInfo> offered;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        if (isOfferedPortName(info.portName()))
            offered.append(info);
    return offered;
}

std::future<QList<QSerialPortInfo>> offeredSerialPortsMeanwhile()
{
    try {
        return std::async(std::launch::async, offeredSerialPorts);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, offeredSerialPorts);
    }
}

} // namespace kalovan

QList<QSerialPortInfo> Widget::getFilteredSerialPorts()
{
    return kalovan::offeredSerialPorts();
}

void Widget::SerialSacn()
{
    listPorts(getFilteredSerialPorts());
}

void Widget::listPorts(const QList<QSerialPortInfo> &offered)
{
    QStringList names;
    for (const QSerialPortInfo &info : offered)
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
