#ifndef KALOVAN_LINKKIT_H
#define KALOVAN_LINKKIT_H

// Helpers for the tests of the board link: opening a fake board's port in a
// window, making sure the 32 tiles exist, and reading which board-dependent
// controls the window offers.

#include <QStringList>

class FakeBoard;
class Widget;

namespace linkkit {

// Selects the fake board's port in the window and opens it as the Connect
// button does, without the handshake.
bool openPort(Widget *w, FakeBoard *board);

// Selects the fake board's port without opening it.
void selectPort(Widget *w, FakeBoard *board);

// Creates the tiles the panel builder has not created, wired as the default
// panel wires them, and marks them in use.
void ensureTiles(Widget *w);

// Names of the board-dependent controls that are offered: the Read, Download
// and Erase buttons that are not hidden and the menu entries that are visible.
QStringList offeredBoardControls(const Widget *w);

// The System Info log as lines.
QStringList logLines(const Widget *w);

} // namespace linkkit

#endif
