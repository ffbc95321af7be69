#ifndef KALOVAN_BOARDPORT_H
#define KALOVAN_BOARDPORT_H

class FakeBoard;
class Widget;

namespace testkit {

// Opens the fake board's port in the window as a connect does, without the
// handshake: the port selector names the board, startUart opens it and the
// link state becomes ConnectOk. False when the port does not open.
bool openBoardPort(Widget *w, const FakeBoard &board);

} // namespace testkit

#endif
