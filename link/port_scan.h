#ifndef KALOVAN_PORT_SCAN_H
#define KALOVAN_PORT_SCAN_H

#include <future>

#include <QList>
#include <QSerialPortInfo>

namespace kalovan {

// The system's serial ports that the port selector offers
// (kalovan::isOfferedPortName), in the system's order.
QList<QSerialPortInfo> offeredSerialPorts();

// The same scan on a thread of its own, for a caller with other work to do
// meanwhile; get() waits for it. Should no thread be available, the scan
// runs in get() instead.
std::future<QList<QSerialPortInfo>> offeredSerialPortsMeanwhile();

} // namespace kalovan

#endif
