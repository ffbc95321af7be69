// Runs from the computer: the current group's lines go to the board one by
// one, each waited for by its own reply budget; Loop repeats, Stop ends. And
// the editor's cursor handler, which sends the line the user moves to and
// shows every selected line on the tiles.
#include "widget.h"
#include "ui_Widget.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTextCursor>

#include "codeeditor.h"
#include "exchange.h"
#include "instruction_line.h"
#include "servo.h"
#include "thread3d.h"
#include "run_support.h"

namespace kalovan {

namespace {
constexpr int kChannels = 32;
}

void linkTileSends(Widget &w, bool linked)
{
    for (int c = 0; c < kChannels; ++c) {
        if (w.inUse[c] != 1 || !w.servo[c])
            continue;
        if (linked)
            QObject::connect(w.servo[c], SIGNAL(sigValueChanged(int)), &w, SLOT(slotValueChange(int)),
                             Qt::UniqueConnection);
        else
            QObject::disconnect(w.servo[c], SIGNAL(sigValueChanged(int)), &w, SLOT(slotValueChange(int)));
    }
}

bool prepareRunLink(Widget &w)
{
    if (w.tcpActive) {
        if (w.tcpSocket)
            w.tcpSocket->readAll();
        return true;
    }
    if (w.isConnected() != 1)
        return false;
    w.readMyCom(-1);
    return true;
}

void enableTilesInUse(Widget &w, bool enabled)
{
    for (int c = 0; c < kChannels; ++c)
        if (w.inUse[c] == 1 && w.servo[c])
            w.servo[c]->setEnabled(enabled);
}

} // namespace kalovan

namespace {

constexpr int kChannels = 32;

using kalovan::LineResult;
using kalovan::linkTileSends;

// A line as the board gets it: each pulse inside its channel's limits, as
// the tiles' own commands are.
QString lineForBoard(Widget &w, const QString &line)
{
    kalovan::ChannelLimits limits;
    for (int c = 0; c < kChannels; ++c)
        if (w.servo[c])
            limits[c] = {w.servo[c]->slider_minimum(), w.servo[c]->slider_maximum()};
    return kalovan::clampLinePulses(line, limits);
}

// The controls a run disables, besides the in-use tiles.
void setRunControlsEnabled(Widget &w, bool enabled)
{
    kalovan::enableTilesInUse(w, enabled);
    const Ui_Widget *ui = w.ui;
    for (QWidget *control : {static_cast<QWidget *>(ui->btnActionAG), static_cast<QWidget *>(ui->btnAddAct),
                             static_cast<QWidget *>(ui->btnDelAct), static_cast<QWidget *>(ui->btnLoad),
                             static_cast<QWidget *>(ui->btnRemove), static_cast<QWidget *>(ui->btnSave),
                             static_cast<QWidget *>(ui->btnRun), static_cast<QWidget *>(ui->btnErase),
                             static_cast<QWidget *>(ui->btnRead), static_cast<QWidget *>(ui->btnDownload),
                             static_cast<QWidget *>(w.comSender)})
        control->setEnabled(enabled);
    if (enabled)
        ui->gbOnline->setEnabled(true);
}

// One run: the lines the editor held when Run was pressed. Choosing another
// group or editing meanwhile changes what the editor shows, not what is sent.
class RunPlayer
{
public:
    explicit RunPlayer(Widget &w) : w(w)
    {
        const QTextDocument *doc = w.comSender->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            lines.append(b.text());
        // The run starts at the editor's position 1, which passes over an
        // empty first line.
        first = (!doc->isEmpty() && lines.first().isEmpty()) ? 1 : 0;
    }

    // One pass; returns whether Loop asks for another.
    bool pass()
    {
        setRunControlsEnabled(w, false);
        w.runStop = false;
        w.ui->checkBox_runloop->setEnabled(true);
        loop = w.ui->checkBox_runloop->isChecked();
        linkTileSends(w, false);
        if (w.view3dOpen)
            w.slotAction3D_signals_disconnect();

        index = first;
        w.cursorMovedByProgram = true;
        playLine();
        handTo3d();
        playRest();

        linkTileSends(w, true);
        if (w.view3dOpen) {
            w.slotAction3D_signals_connect();
            w.animThread->exit(0);
        }
        setRunControlsEnabled(w, true);
        if (loop && w.ui->checkBox_runloop->isChecked())
            kalovan::letOutputDrain(w, [this] { return w.runStop; });
        return loop && w.ui->checkBox_runloop->isChecked() && !w.runStop;
    }

private:
    void playRest()
    {
        const int last = int(lines.size()) - 1;
        for (;;) {
            if (index >= last || w.runStop) {
                awaitLastTime(true);
                return;
            }
            if (kalovan::runLineNeedsWait(lines.at(index)) && awaitLine() == LineResult::NoReply) {
                w.ui->checkBox_runloop->setChecked(false);
                kalovan::reportNoReply(w);
                loop = false;
                awaitLastTime(false);
                return;
            }
            w.cursorMovedByProgram = true;
            if (!w.runStop) {
                ++index;
                playLine();
            }
            // After a Stop during the wait the 3D view gets the running line again.
            handTo3d();
        }
    }

    // Shows line `index` in the editor (the cursor handler sets the tiles)
    // and sends it.
    void playLine()
    {
        const QString &line = lines.at(index);
        const QTextBlock block = w.comSender->document()->findBlockByNumber(index);
        if (block.isValid() && block.text() == line) {
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::StartOfLine);
            cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
            w.comSender->setTextCursor(cursor);
        } else {
            // The editor shows something else now: the tiles follow the run
            // all the same.
            w.cursorMovedByProgram = false;
            w.parseCommand(line);
        }
        sent = lineForBoard(w, line);
        kalovan::sendRunLine(w, sent);
    }

    void handTo3d()
    {
        if (!w.view3dOpen)
            return;
        QByteArray bytes = sent.toLatin1();
        w.command_3d(bytes);
    }

    LineResult awaitLine()
    {
        const LineResult result = kalovan::runReply(w, kalovan::runLineBudget(lines.at(index)));
        if (result == LineResult::Stopped) {
            // A Stop, or a link that closed: either ends the run.
            w.runStop = true;
            w.ui->checkBox_runloop->setChecked(false);
        }
        return result;
    }

    // The wait after the pass's last line (or the repeated wait of a line
    // that timed out); a time-out ends the repetition.
    void awaitLastTime(bool report)
    {
        if (!kalovan::runLineNeedsWait(lines.at(index)) || w.runStop)
            return;
        if (awaitLine() != LineResult::NoReply)
            return;
        w.ui->checkBox_runloop->setChecked(false);
        loop = false;
        if (report)
            kalovan::reportNoReply(w);
    }

    Widget &w;
    QStringList lines;
    int first = 0;
    int index = 0;
    QString sent;
    bool loop = false;
};

} // namespace

void Widget::slotRun()
{
    if (kalovan::boardBusy(*this) || !kalovan::prepareRunLink(*this))
        return;
    const kalovan::BoardBusy busy(*this);
    if (!tcpActive)
        readMyCom(10);
    // Each line's answer is kept for its wait, from the moment it is sent.
    const kalovan::HeldInput held(*this);
    RunPlayer player(*this);
    while (player.pass()) {
    }
}

void Widget::slotPause()
{
    runStop = true;
    ui->checkBox_runloop->setChecked(false);
    writeMyCom(QStringLiteral("~ST"));
}

void Widget::slotCursorChange()
{
    const int group = getGroupAG();
    if (!isGroupSlot(group) || groupText[group].isEmpty())
        return;
    // A move made by the program only shows the line on the tiles; a move by
    // the user also sends it, with the tiles' own sends cut meanwhile.
    const bool byUser = !cursorMovedByProgram;
    if (byUser)
        linkTileSends(*this, false);

    comSender->blockSignals(true);
    QTextCursor cursor = comSender->textCursor();
    cursor.movePosition(QTextCursor::EndOfLine);
    cursor.movePosition(QTextCursor::StartOfLine, QTextCursor::KeepAnchor);
    comSender->setTextCursor(cursor);
    comSender->blockSignals(false);
    comSender->setFocus();
    const QString line = cursor.selectedText();

    // While another exchange waits for the board, the line is shown on the
    // tiles but not sent: its answer would be taken for the other's.
    if (byUser && isConnected() == 1 && !kalovan::boardBusy(*this)) {
        ui->gbCOMSender->setEnabled(false);
        ui->gbOnline->setEnabled(false);
        parseCommand(line);
        kalovan::cursorLine(*this, lineForBoard(*this, line));
        ui->gbCOMSender->setEnabled(true);
        ui->gbOnline->setEnabled(true);
    }
    parseCommand(line);
    if (byUser)
        linkTileSends(*this, true);
    cursorMovedByProgram = false;

    const bool empty = comSender->document()->isEmpty();
    ui->txtIndex->setText(QString::number(empty ? 0 : cursor.blockNumber() + 1));
    ui->labelTotal->setText(tr("of %1").arg(empty ? 0 : comSender->blockCount()));
}
