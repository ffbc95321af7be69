/*
 * Gives tests a main window on a fake board. openBoardPort puts the board's port name in the
 * window's serial selector, opens it with startUart and marks the link ConnectOk; closeBoardPort
 * stops it and marks it closed. BoardWindow owns the home, board and window. BoardWindowTest's
 * startWorld builds one and keeps the short pointers home, board and w into it, and endWorld drops
 * it and clears them.
 */
#include "boardport.h"

#include <QComboBox>
#include <QTest>
#include <QTimer>

#include "deletion_watch.h"
#include "widget.h"

namespace testkit {

bool openBoardPort(Widget *w, const FakeBoard &board)
{
    auto *selector = w->findChild<QComboBox *>(QStringLiteral("combSerialNo"));
    if (!selector)
        return false;
    selector->addItem(board.portName());
    selector->setCurrentText(board.portName());
    if (!w->startUart())
        return false;
    w->comStatus = ConnectOk;
    return true;
}

void closeBoardPort(Widget *w)
{
    w->stopUart();
    w->comStatus = ConnectClosed;
}

BoardWindow::BoardWindow() = default;

BoardWindow::~BoardWindow()
{
    window.reset();
}

Widget *BoardWindow::makeWindow(int boardMode)
{
    window.reset();
    window = std::make_unique<Widget>(boardMode);
    window->portScanTimer->stop();
    return window.get();
}

bool BoardWindow::openPort()
{
    return window && openBoardPort(window.get(), board);
}

void BoardWindowTest::startWorld(int boardMode)
{
    failOnConnectWarnings();
    world = std::make_unique<BoardWindow>();
    home = &world->home;
    board = &world->board;
    // A negative mode, the default, makes a world with no window.
    w = boardMode >= 0 ? world->makeWindow(boardMode) : nullptr;
}

bool BoardWindowTest::windowGoingFrees(const void *object)
{
    const DeletionWatch watch(object);
    world->window.reset();
    // w would dangle once the window is gone.
    w = nullptr;
    return watch.deleted();
}

void BoardWindowTest::expectReceived(const QByteArray &bytes, int settleMs)
{
    QVERIFY(board->waitForBytes(int(bytes.size())));
    spin(settleMs);
    QCOMPARE(board->received(), bytes);
}

void BoardWindowTest::endWorld()
{
    world.reset();
    w = nullptr;
    board = nullptr;
    home = nullptr;
}

} // namespace testkit
