#ifndef KALOVAN_PORT_SELECTOR_H
#define KALOVAN_PORT_SELECTOR_H

// How the port selector follows the list of ports the system gives.

#include <QStringList>

class QComboBox;

namespace kalovan {

// Brings the selector in line with `names`: appends each name it lacks,
// then removes every item that is no longer among them. Items that stay keep
// their order, and the current item stays current when it survives.
void syncPortItems(QComboBox *box, const QStringList &names);

} // namespace kalovan

#endif
