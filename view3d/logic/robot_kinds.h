#ifndef KALOVAN_ROBOT_KINDS_H
#define KALOVAN_ROBOT_KINDS_H

// The 3D window's view of the robot panels (the one table of
// config_logic.h): the kind a panel name selects and its joint keys.

#include <QString>

#include "config_logic.h"

namespace kalovan {

// The kind shown for a panel name (exact, case-sensitive), or null for
// "Default" and any other name.
const RobotKind *robotKindForPanel(const QString &panel);

// The settings key of joint j (1-based), as "Robot19DOF7".
QString jointKey(const RobotKind &kind, int joint);

} // namespace kalovan

#endif
