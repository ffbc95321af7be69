/*
 * Finds a robot kind by scanning robotKinds() for an exact panel name, and builds a joint key from
 * the kind's prefix.
 */
#include "robot_kinds.h"

namespace kalovan {

const RobotKind *robotKindForPanel(const QString &panel)
{
    for (const RobotKind &kind : robotKinds())
        if (panel == QLatin1String(kind.panelName))
            return &kind;
    return nullptr;
}

QString jointKey(const RobotKind &kind, int joint)
{
    return jointKey(QLatin1String(kind.keyPrefix), joint);
}

} // namespace kalovan
