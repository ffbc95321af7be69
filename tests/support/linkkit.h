#ifndef KALOVAN_LINKKIT_H
#define KALOVAN_LINKKIT_H

// Helpers for the tests of the board link: selecting a fake board's port in
// a window, and reading which board-dependent controls the window offers.

#include <QList>
#include <QStringList>

class FakeBoard;
class QTcpServer;
class QTcpSocket;
class QWidget;
class Widget;

namespace linkkit {

// Selects the fake board's port without opening it.
void selectPort(Widget *w, FakeBoard *board);

// Names of the board-dependent controls that are offered: the Read, Download
// and Erase buttons that are not hidden and the menu entries that are visible.
QStringList offeredBoardControls(const Widget *w);

// The port and baud selectors and the mode radios: locked while the serial
// link is open.
QList<QWidget *> serialLinkControls(const Widget *w);

// Switches the window to TCP, connects it to a local server through the
// Net Connect button and waits until the link carries commands. Returns the
// server's end of the connection, or null when the link never came up.
QTcpSocket *connectToServer(Widget *w, QTcpServer *server);

// Closes the window's port as a disconnect does (testkit::closeBoardPort)
// and waits until its goodbye has reached the board, so that it cannot land
// in what the test reads after. False when it never came.
bool closePort(Widget *w, FakeBoard &board);

// Puts the window's link as a test of closing a dialog needs it: the board
// identified over the serial line or not, the link over TCP or not, and the
// port closed when !portOpen (closePort).
// Returns false when that goodbye never reached the board.
bool setLink(Widget *w, FakeBoard &board, bool usbLine, bool tcpActive, bool portOpen);

// The System Info log as lines.
QStringList logLines(const Widget *w);

} // namespace linkkit

#endif
