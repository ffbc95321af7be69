#include "robot_kinds.h"

namespace kalovan {

namespace {

const RobotKind kKinds[] = {
    {"8-DOF Spider", "Spider8DOF", 8, "slotSpider8dof_servo(int)", true},
    {"18-DOF Spider", "Spider18DOF", 18, "slotSpider18dof_servo(int)", false},
    {"5-DOF Manipulator", "Manipulator5DOF", 5, "slotManipulator5dof_servo(int)", false},
    {"6-DOF Manipulator", "Manipulator6DOF", 6, "slotManipulator6dof_servo(int)", false},
    {"4-DOF Robot", "Robot4DOF", 4, "slotRobot4dof_servo(int)", false},
    {"10-DOF Robot", "Robot10DOF", 10, "slotRobot10dof_servo(int)", false},
    {"17-DOF Robot", "Robot17DOF", 17, "slotRobot17dof_servo(int)", false},
    {"19-DOF Robot", "Robot19DOF", 19, "slotRobot19dof_servo(int)", false},
};

} // namespace

const RobotKind *robotKindForPanel(const QString &panel)
{
    for (const RobotKind &kind : kKinds)
        if (panel == QLatin1String(kind.panel))
            return &kind;
    return nullptr;
}

QString jointKey(const RobotKind &kind, int joint)
{
    return QLatin1String(kind.keyPrefix) + QString::number(joint);
}

} // namespace kalovan
