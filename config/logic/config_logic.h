#ifndef KALOVAN_CONFIG_LOGIC_H
#define KALOVAN_CONFIG_LOGIC_H

// The rules of the Configuration dialog that need no window: the robot
// panels and their default joint maps, the names of the settings keys and of
// the form's widgets, the joint-map duplicate check, the channel flags a
// joint map or the Default page stores, and how stored values fill the form.

#include <array>

#include <QList>
#include <QString>
#include <QStringList>

namespace kalovan {

// One flag per servo channel, channel c at index c - 1.
using ChannelFlags = std::array<bool, 32>;

// A robot panel: its name in the panel selector (the "Panel" setting that
// selects it), the prefix of its joint keys and joint selectors, the channel
// each joint drives by default (joint j at index j - 1; every default map
// uses channels 1 to N once), the main window's slot that turns its joints
// in the 3D window from a tile (a signature), and whether its tiles drive it
// there only on the sync boards.
struct RobotKind {
    const char *panelName;
    const char *keyPrefix;
    QList<int> defaultChannels;
    const char *tileSlot;
    bool syncBoardsOnly;

    int joints() const { return int(defaultChannels.size()); }
};

// The eight robot panels, in the order of the panel selector after "Default"
// (robot r is page r + 1 of the dialog).
const QList<RobotKind> &robotKinds();

// The nine panel names in selector and page order, "Default" first.
QStringList panelNames();

// The page of a panel name (exact, case-sensitive), 0 to 8; -1 for any other
// text.
int panelIndex(const QString &name);

// A robot is offered only on a board with at least as many channels as it
// has joints: the 17-, 18- and 19-joint robots need more than 16.
bool robotFitsBoard(const RobotKind &robot, int channelCount);

// Settings key of joint j: the prefix and the joint number ("Robot19DOF19").
QString jointKey(const QString &prefix, int joint);

// Object names of the form: a joint's selector ("Spider8DOFcomboBox_3") and
// a channel's on/off switch ("Servo_on_off_checkBox" for channel 1, else
// "Servo_on_off_checkBox_<n>").
QString jointSelectorName(const QString &prefix, int joint);
QString channelSwitchName(int channel);

// Whether two joints show the same selector text (the selectors list the
// channel numbers, so the same text is the same channel).
bool hasDuplicateChannel(const QStringList &selectorTexts);

// What a joint map stores: each joint's channel (0 when its text is not a
// channel from 1 to 32; such a joint is not stored) and the channels in use.
struct JointMap {
    QList<int> channels;
    ChannelFlags used{};
};
JointMap jointMapFromTexts(const QStringList &selectorTexts);

// The flags the Default page stores: the switches as set, but channels above
// the board's channel count are off whatever their hidden switch shows.
ChannelFlags defaultPanelFlags(const ChannelFlags &switches, int channelCount);

// How stored texts fill the dialog (values compare exactly; a missing key
// reads as empty text): the theme selector's index ("Dark" is 1, anything
// else the form's 0), Highlight Instruction (on unless the text is set and
// not "true"), Full Instruction (off only for empty or "false") and a
// channel switch (on unless the flag is "false").
int themeIndex(const QString &stored);
bool highlightChecked(const QString &stored);
bool fullInstructionChecked(const QString &stored);
bool channelSwitchChecked(const QString &stored);

// A flag as the settings file stores it.
QString flagText(bool on);

} // namespace kalovan

#endif
