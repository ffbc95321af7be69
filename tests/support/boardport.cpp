#include "boardport.h"

#include <QComboBox>

#include "fakeboard.h"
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

} // namespace testkit
