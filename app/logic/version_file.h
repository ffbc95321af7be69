#ifndef KALOVAN_VERSION_FILE_H
#define KALOVAN_VERSION_FILE_H

// Release numbers as the update check compares them.

#include <QString>

namespace kalovan {

// The release number of a version file, as X * 10000 + Y * 100 + Z from the
// first quoted "X.Y.Z" (fields that are not numbers count as 0).
int versionFileValue(const QString &body);

// The program's own release number in the same form.
int ownVersionValue();

} // namespace kalovan

#endif
