/*
 * Locates and opens the program's INI settings file, and checks what a settings file on disk
 * really holds. The check copies the file into a temporary directory and reads the copy with a new
 * settings object, so no values held in memory by other settings objects take part.
 */
#include "appsettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace kalovan {

QString settingsFilePath()
{
    return QDir::homePath() + QStringLiteral("/.config/Zembrix/Kalovan/config.ini");
}

QSettings *openSettings(QObject *parent)
{
    return new QSettings(settingsFilePath(), QSettings::IniFormat, parent);
}

int settingsInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

bool settingsFileHolds(const QString &file, const SettingValues &values)
{
    // A copy under another name is read afresh from the disk.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("written.ini"));
    // A temporary directory that cannot be made, or a copy that fails (for instance when the file
    // does not exist yet), counts as the file not holding the values.
    if (!dir.isValid() || !QFile::copy(file, copy))
        return false;
    const QSettings written(copy, QSettings::IniFormat);
    // Both sides are compared as text, so an integer 5 matches a stored "5".
    for (const auto &[key, value] : values)
        if (written.value(key).toString() != value.toString())
            return false;
    return true;
}

} // namespace kalovan
