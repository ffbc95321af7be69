#ifndef KALOVAN_PORTS_H
#define KALOVAN_PORTS_H

// Which serial ports the port selector offers.

#include <QStringList>

namespace kalovan {

// Whether a port of this name is offered: the built-in serial lines
// ("ttyS…") and the on-board UARTs of small computers ("ttyAMA…") never
// carry a board. The prefix is compared case-sensitively at the start.
bool isOfferedPortName(const QString &name);

// The offered names among `names`, in their order.
QStringList offeredPortNames(const QStringList &names);

} // namespace kalovan

#endif
