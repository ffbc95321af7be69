#include "appsettings.h"

#include <QDir>
#include <QSettings>

namespace kalovan {

QString settingsFilePath()
{
    return QDir::homePath() + QStringLiteral("/.config/Zembrix/Kalovan/config.ini");
}

QSettings *openSettings(QObject *parent)
{
    return new QSettings(settingsFilePath(), QSettings::IniFormat, parent);
}

} // namespace kalovan
