/*
 * Drives a Widget's link from tests by reaching into its ui controls and public link flags
 * directly. These helpers select a fake board's port, list the visible board controls, connect
 * over TCP to a local server and close the serial port. Helpers that need the board to react wait
 * for it and report a timeout as false or null.
 */
#include "linkkit.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>

#include "boardport.h"
#include "fakeboard.h"
#include "ui_Widget.h"
#include "widget.h"

namespace linkkit {

void selectPort(Widget *w, FakeBoard *board)
{
    // Adding only when missing keeps repeated calls from duplicating the entry.
    if (w->ui->combSerialNo->findText(board->portName()) < 0)
        w->ui->combSerialNo->addItem(board->portName());
    w->ui->combSerialNo->setCurrentText(board->portName());
}

QStringList offeredBoardControls(const Widget *w)
{
    QStringList offered;
    // Buttons are judged by isHidden, their own hidden flag, so the answer holds even while the
    // window is not shown.
    for (const QPushButton *b : {w->ui->btnRead, w->ui->btnDownload, w->ui->btnErase})
        if (!b->isHidden())
            offered.append(b->objectName());
    for (const QAction *a : {w->ui->actConfig, w->ui->actionHardware, w->ui->actionMPU6500,
                             w->ui->actionWireless_controller, w->ui->action3D_Virtual,
                             w->ui->actionHardware_ASync})
        if (a->isVisible())
            offered.append(a->objectName());
    return offered;
}

QList<QWidget *> serialLinkControls(const Widget *w)
{
    return {w->ui->combSerialNo, w->ui->combBaud, w->ui->portMode_01, w->ui->portMode_02};
}

QTcpSocket *connectToServer(Widget *w, QTcpServer *server)
{
    QTest::mouseClick(w->ui->portMode_02, Qt::LeftButton);
    w->ui->ServerIPEdit->setText(QStringLiteral("127.0.0.1"));
    w->ui->ServerPortEdit->setText(QString::number(server->serverPort()));
    QTest::mouseClick(w->ui->btnServerConnect, Qt::LeftButton);
    // The connection may already be queued by the time the click returns, so the wait runs only
    // when none is pending.
    if (!server->hasPendingConnections() && !server->waitForNewConnection(3000))
        return nullptr;
    QTcpSocket *peer = server->nextPendingConnection();
    // An accepted socket is not enough; the window must also have marked the link active.
    if (!peer || !QTest::qWaitFor([w] { return bool(w->tcpActive); }))
        return nullptr;
    return peer;
}

QStringList logLines(const Widget *w)
{
    const QString text = w->ui->sysViewer->toPlainText();
    // Splitting an empty string would yield one empty line, so an empty log gives an empty list.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool closePort(Widget *w, FakeBoard &board)
{
    testkit::closeBoardPort(w);
    return board.waitForData("~BY");
}

bool setLink(Widget *w, FakeBoard &board, bool usbLine, bool tcpActive, bool portOpen)
{
    w->usbLine = usbLine;
    w->tcpActive = tcpActive;
    // With the port kept open nothing is sent and the result is true; otherwise it is whether the
    // goodbye arrived.
    return portOpen || closePort(w, board);
}

} // namespace linkkit
