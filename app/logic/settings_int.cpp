/*
 * Reads settings text as a base-10 integer, 0 on failure.
 */
#include "settings_int.h"

namespace kalovan {

int settingsInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace kalovan
