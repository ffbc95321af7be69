/*
 * Filters port names by prefix: names starting with "ttyS" or "ttyAMA" are left out, and
 * offeredPortNames keeps the rest in input order.
 */
#include "ports.h"

namespace kalovan {

bool isOfferedPortName(const QString &name)
{
    return !name.startsWith(QLatin1String("ttyS")) && !name.startsWith(QLatin1String("ttyAMA"));
}

QStringList offeredPortNames(const QStringList &names)
{
    QStringList offered;
    for (const QString &name : names)
        if (isOfferedPortName(name))
            offered.append(name);
    return offered;
}

} // namespace kalovan
