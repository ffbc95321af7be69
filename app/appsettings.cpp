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

int settingsInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace kalovan
