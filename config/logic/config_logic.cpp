/*
 * Holds the window-free rules that the Configuration dialog code calls. A static table of robot
 * kinds defines the selector order, and the page indices and fit checks derive from it. Name
 * builders produce the settings keys and the form's object names the dialog looks up. The text
 * checks turn selector and stored strings into channel numbers and flags. Stored settings text
 * maps to check states through exact string comparisons.
 */
#include "config_logic.h"

namespace kalovan {

const QList<RobotKind> &robotKinds()
{
    // Built once on first call; the position of each entry fixes its dialog page (r + 1) and the
    // index the Check slots pass in.
    static const QList<RobotKind> kinds = {
        {"8-DOF Spider", "Spider8DOF", {1, 2, 3, 4, 5, 6, 7, 8},
         "slotSpider8dof_servo(int)", true},
        {"18-DOF Spider", "Spider18DOF", {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 13, 14, 15, 10, 11, 12},
         "slotSpider18dof_servo(int)", false},
        {"5-DOF Manipulator", "Manipulator5DOF", {1, 2, 3, 4, 5},
         "slotManipulator5dof_servo(int)", false},
        {"6-DOF Manipulator", "Manipulator6DOF", {1, 2, 3, 4, 5, 6},
         "slotManipulator6dof_servo(int)", false},
        {"4-DOF Robot", "Robot4DOF", {1, 2, 3, 4},
         "slotRobot4dof_servo(int)", false},
        {"10-DOF Robot", "Robot10DOF", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         "slotRobot10dof_servo(int)", false},
        {"17-DOF Robot", "Robot17DOF", {1, 2, 3, 4, 5, 6, 7, 8, 17, 16, 15, 14, 13, 12, 11, 10, 9},
         "slotRobot17dof_servo(int)", false},
        {"19-DOF Robot", "Robot19DOF", {1, 2, 3, 4, 5, 6, 7, 8, 9, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10},
         "slotRobot19dof_servo(int)", false},
    };
    return kinds;
}

QStringList panelNames()
{
    QStringList names{QStringLiteral("Default")};
    for (const RobotKind &robot : robotKinds())
        names.append(QLatin1String(robot.panelName));
    return names;
}

int panelIndex(const QString &name)
{
    // indexOf returns -1 for any name not listed, and that -1 passes straight through.
    return int(panelNames().indexOf(name));
}

bool robotFitsBoard(const RobotKind &robot, int channelCount)
{
    return robot.joints() <= channelCount;
}

QString jointKey(const QString &prefix, int joint)
{
    return prefix + QString::number(joint);
}

QString jointSelectorName(const QString &prefix, int joint)
{
    return prefix + QStringLiteral("comboBox_") + QString::number(joint);
}

QString channelSwitchName(int channel)
{
    const QString name = QStringLiteral("Servo_on_off_checkBox");
    // Channel 1 has no suffix; channel 5 gives "Servo_on_off_checkBox_5".
    return channel == 1 ? name : name + QLatin1Char('_') + QString::number(channel);
}

bool hasDuplicateChannel(const QStringList &selectorTexts)
{
    // Compares every pair of texts exactly, so "7" and "07" do not count as duplicates, but two
    // empty texts do.
    for (int i = 0; i < selectorTexts.size(); ++i)
        for (int j = i + 1; j < selectorTexts.size(); ++j)
            if (selectorTexts.at(i) == selectorTexts.at(j))
                return true;
    return false;
}

JointMap jointMapFromTexts(const QStringList &selectorTexts)
{
    JointMap map;
    for (const QString &text : selectorTexts) {
        // Not a number, or out of range for 32 bits, reads as 0: no channel.
        const int number = text.toInt(nullptr, 10);
        // Only 1 to 32 counts as a channel: "33", "0" and "abc" all give 0 and mark nothing as
        // used.
        const int channel = (number >= 1 && number <= int(map.used.size())) ? number : 0;
        map.channels.append(channel);
        if (channel > 0)
            map.used[channel - 1] = true;
    }
    return map;
}

ChannelFlags defaultPanelFlags(const ChannelFlags &switches, int channelCount)
{
    ChannelFlags flags = switches;
    // With 16 channels, flags 17 to 32 are cleared; a count of 0 or less clears every flag.
    for (int channel = 1; channel <= int(flags.size()); ++channel)
        if (channel > channelCount)
            flags[channel - 1] = false;
    return flags;
}

int themeIndex(const QString &stored)
{
    return stored == QLatin1String("Dark") ? 1 : 0;
}

bool highlightChecked(const QString &stored)
{
    // A missing key reads as empty, so Highlight is on by default.
    return stored.isEmpty() || stored == QLatin1String("true");
}

bool fullInstructionChecked(const QString &stored)
{
    // Any text other than empty or "false", such as "yes", turns Full Instruction on.
    return !stored.isEmpty() && stored != QLatin1String("false");
}

bool channelSwitchChecked(const QString &stored)
{
    // An empty (missing) flag counts as on.
    return stored != QLatin1String("false");
}

QString flagText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace kalovan
