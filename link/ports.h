#ifndef KALOVAN_PORTS_H
#define KALOVAN_PORTS_H

// Which serial ports the port selector offers, and how it follows the list
// the system gives.

#include <QStringList>

class QComboBox;

namespace kalovan {

// Whether a port of this name is offered: the built-in serial lines
// ("ttyS…") and the on-board UARTs of small computers ("ttyAMA…") never
// carry a board. The prefix is compared case-sensitively at the start.
bool isOfferedPortName(const QString &name);

// The offered names among `names`, in their order.
QStringList offeredPortNames(const QStringList &names);

// Brings the selector in line with `names`: appends each name it lacks,
// then removes every item that is no longer among them. Items that stay keep
// their order, and the current item stays current when it survives.
void syncPortItems(QComboBox *box, const QStringList &names);

} // namespace kalovan

#endif
