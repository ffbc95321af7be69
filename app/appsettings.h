#ifndef KALOVAN_APPSETTINGS_H
#define KALOVAN_APPSETTINGS_H

#include <QString>

#include "settings_int.h"

class QObject;
class QSettings;

namespace kalovan {

// The one settings file of the program, below the user's home directory.
QString settingsFilePath();

// A new settings object on that file (INI, flat keys).
QSettings *openSettings(QObject *parent = nullptr);

} // namespace kalovan

#endif
