#ifndef KALOVAN_APPSETTINGS_H
#define KALOVAN_APPSETTINGS_H

#include <QString>

class QObject;
class QSettings;

namespace kalovan {

// The one settings file of the program, below the user's home directory.
QString settingsFilePath();

// A new settings object on that file (INI, flat keys).
QSettings *openSettings(QObject *parent = nullptr);

// A settings text read as a decimal integer: 0 when it is not one or does not
// fit 32 bits (the way every reader of the file treats numbers).
int settingsInt(const QString &text);

} // namespace kalovan

#endif
