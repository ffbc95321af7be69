#ifndef KALOVAN_PANEL_LOGIC_H
#define KALOVAN_PANEL_LOGIC_H

// Text rules of the servo tiles and panels that need no window: command
// lines, channel flags, joint keys and the colour kept in a frame's style.

#include <QString>

class QSettings;

namespace kalovan {

// A position command: "#<ch>P<pulse><end>" for a tile that follows its
// slider, else "#<ch>P<pulse>T<time><end>".
QString positionCommand(int channel, int pulse, bool slideFollow, int moveTime, const QString &lineEnd);

// The async board's stop and position-query lines, with their line end.
QString stopAllCommand();
QString stopChannelCommand(int channel);
QString positionQueryCommand(int channel);

// A pulse kept inside a channel's limits. A servo driven past its limits can
// break the robot it sits in, so nothing outside them is ever sent.
int clampPulse(int pulse, int minimum, int maximum);

// A tile's default name, "S<n>", which also starts its own settings keys.
QString tileName(int channel);

// One of a tile's settings keys: "S<n>" and the suffix, e.g. "S7MaxValue".
QString tileKey(int channel, const char *suffix);

// The range a channel's limits may take: what the settings pop-up offers.
constexpr int kLowestPulseLimit = 500;
constexpr int kHighestPulseLimit = 2500;

// A limit read from the settings file, held within that range, so that a
// hand-edited file cannot let a tile send a pulse the pop-up never allows.
int heldPulseLimit(int limit);

// A tile's own keys as the tile applies them: limits (missing or empty give
// 500 and 2500, other text is read as a decimal integer; either is then held
// within 500 to 2500), the name it shows
// (the alias, or the default name when none is stored), the lock (any value
// but exactly "No" locks; missing or empty does not) and the send mode
// (missing, empty or exactly "Yes" follows the slider).
struct TileSettings {
    int minimum = 500;
    int maximum = 2500;
    QString name;
    bool lockMove = false;
    bool slideFollow = true;
};
TileSettings readTileSettings(const QSettings &settings, int channel);

// Settings key of a channel's flag ("Servo<n>").
QString channelFlagKey(int channel);

// Whether a channel flag shows its tile: on the default panel a missing or
// empty flag counts as shown; a robot panel shows only an explicit "true".
bool shownOnDefaultPanel(const QString &flag);
bool shownOnRobotPanel(const QString &flag);

// The channel a joint key names, 1 to 32; 0 when the text is missing, not a
// number or outside the tiles that exist.
int jointChannel(const QString &keyText);

} // namespace kalovan

#endif
