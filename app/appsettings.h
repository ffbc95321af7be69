#ifndef KALOVAN_APPSETTINGS_H
#define KALOVAN_APPSETTINGS_H

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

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

// Whether the settings file `file` on disk holds each key with its value (as
// text), as the program's next start would read it. A settings object's
// status cannot tell: a line the reader cannot parse sets a format error
// that stays and hides a later failed write, and every settings object of
// the process on that file shares the values set, written out or not.
using SettingValues = QList<QPair<QString, QVariant>>;
bool settingsFileHolds(const QString &file, const SettingValues &values);

} // namespace kalovan

#endif
