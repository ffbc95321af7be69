#include "version_file.h"

#include "settings_int.h"
#include "version.h"

namespace kalovan {

int versionFileValue(const QString &body)
{
    // Up to ten characters after the first double quote (from the start when
    // there is none); a closing quote with its line feed is dropped.
    QString s = body.mid(body.indexOf(QLatin1Char('"')) + 1, 10);
    s.remove(QStringLiteral("\"\n"));

    // A missing dot counts as standing just before the text.
    const qsizetype dot1 = s.indexOf(QLatin1Char('.'));
    const qsizetype dot2 = s.indexOf(QLatin1Char('.'), dot1 + 1);
    const QString x = s.mid(0, dot1);
    const QString y = s.mid(dot1 + 1, dot2 - dot1 - 1);
    const QString z = s.mid(dot2 + 1, 3);

    // Each field is a decimal integer (sign and blanks allowed, anything else
    // or a number beyond 32 bits counts as 0), combined in 32-bit arithmetic
    // that wraps instead of overflowing.
    const quint32 value = quint32(settingsInt(x)) * 10000u + quint32(settingsInt(y)) * 100u
                          + quint32(settingsInt(z));
    return qint32(value);
}

int ownVersionValue()
{
    return kVersionMajor * 10000 + kVersionMinor * 100 + kVersionPatch;
}

} // namespace kalovan
