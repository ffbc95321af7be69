#ifndef KALOVAN_SETTINGS_INT_H
#define KALOVAN_SETTINGS_INT_H

#include <QString>

namespace kalovan {

// A settings text read as a decimal integer: 0 when it is not one or does not
// fit 32 bits (the way every reader of the file treats numbers).
int settingsInt(const QString &text);

} // namespace kalovan

#endif
