#ifndef KALOVAN_ROBOT_KINDS_H
#define KALOVAN_ROBOT_KINDS_H

// The eight robot kinds the 3D window shows, by panel name: the settings keys
// that map their joints to channels, and the main window's slot that turns
// their joints from a tile.

#include <QString>

namespace kalovan {

struct RobotKind {
    const char *panel;      // the "Panel" setting that selects the robot
    const char *keyPrefix;  // joint j's channel is under keyPrefix + j
    int joints;
    const char *tileSlot;   // Widget's tile slot, as a signature
    bool syncBoardsOnly;    // its tiles drive it only on the sync boards
};

// The kind shown for a panel name (exact, case-sensitive), or null for
// "Default" and any other name.
const RobotKind *robotKindForPanel(const QString &panel);

// The settings key of joint j (1-based), as "Robot19DOF7".
QString jointKey(const RobotKind &kind, int joint);

} // namespace kalovan

#endif
