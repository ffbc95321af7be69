#ifndef KALOVAN_MOTIONKIT_H
#define KALOVAN_MOTIONKIT_H

// Helpers for the tests of instruction lines, runs and action-group files: a
// window with a few tiles in use, loading a group, placing the editor's
// cursor and posing tiles.

#include <QList>
#include <QString>

class Widget;

namespace testkit {
class BoardWindow;
}

namespace motionkit {

// A sync-board window (shown) whose default panel uses channels 1 to
// `tiles` only.
Widget *makeWindowWithTiles(testkit::BoardWindow &world, int tiles);

// Stores a group and chooses it as the user does (the selector's activated
// signal); the change marks of every group start empty.
void chooseGroup(Widget *w, int group, const QString &text, const QString &alias = QString());

// Puts the editor's cursor at the end of a line as the user's click does
// (the cursor handler runs), or at a position with the handler kept out.
void clickLine(Widget *w, int line);
void placeCursorQuietly(Widget *w, int position);

// Sets tiles as the user's slider moves do: (channel, pulse) pairs in order.
void pose(Widget *w, const QList<int> &channelPulsePairs);

// Sets the Speed (move time) and Delay boxes.
void setBoxes(Widget *w, int moveTime, int delay);

// The tile values of channels 1 to n.
QList<int> tileValues(const Widget *w, int n);

} // namespace motionkit

#endif
