#ifndef KALOVAN_BOARDPORT_H
#define KALOVAN_BOARDPORT_H

#include <memory>

#include <QObject>
#include <QTest>

#include "fakeboard.h"
#include "testkit.h"

class Widget;

namespace testkit {

// Opens the fake board's port in the window as a connect does, without the
// handshake: the port selector names the board, startUart opens it and the
// link state becomes ConnectOk. False when the port does not open.
bool openBoardPort(Widget *w, const FakeBoard &board);
// Closes the window's port as a disconnect does ("~BY" goes to the board).
void closeBoardPort(Widget *w);

// One test's world: a temporary HOME, a fake board on a pseudo-terminal and,
// once made, a main window (its port rescan stopped so that it never touches
// the selector behind the test's back). Destroyed in the reverse order.
class BoardWindow
{
public:
    BoardWindow();
    ~BoardWindow();
    // A new main window for the board mode; a previous one is deleted.
    Widget *makeWindow(int boardMode);
    // Opens the board's port in the current window.
    bool openPort();

    IsolatedHome home;
    FakeBoard board;
    std::unique_ptr<Widget> window;
};

// Base of the test classes that work on a window and a fake board: the test's
// init() calls startWorld, its cleanup() endWorld, and the test functions use
// the three short names.
class BoardWindowTest : public QObject
{
protected:
    // A new world; with a board mode of 0 or 1 also its window.
    void startWorld(int boardMode = -1);
    void endWorld();
    // Deletes the window (the world stays); whether that freed `object`, a
    // form or other piece the window was holding.
    bool windowGoingFrees(const void *object);
    // Waits until as many bytes as `bytes` holds have reached the board, lets
    // settleMs pass for any that should not come, then compares all the board
    // received with `bytes`. Fails the test as QCOMPARE does; a caller that
    // goes on after it uses EXPECT_RECEIVED, which also leaves the test.
    void expectReceived(const QByteArray &bytes, int settleMs = 30);

    std::unique_ptr<BoardWindow> world;
    IsolatedHome *home = nullptr;
    FakeBoard *board = nullptr;
    Widget *w = nullptr;
};

} // namespace testkit

// BoardWindowTest::expectReceived that leaves the test function once it has
// failed, as QCOMPARE does.
#define EXPECT_RECEIVED(...) \
    do { \
        expectReceived(__VA_ARGS__); \
        if (QTest::currentTestFailed()) \
            return; \
    } while (false)

#endif
