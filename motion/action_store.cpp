// The action-group store and the instruction editor that shows its current
// group: lines built from the tiles (Add, Replace), Delete, Clear, the Edit
// and Insert hand-over, choosing a group, the alias, and reading a line back
// onto the tiles and the Speed and Delay boxes.
#include "widget.h"
#include "ui_Widget.h"

#include <QMessageBox>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <iterator>

#include "codeeditor.h"
#include "instruction_line.h"
#include "servo.h"

namespace {

constexpr int kChannels = 32;

// The change marks of a group: an empty editor counts every channel as
// changed, so the first line of a group always holds a full pose. Returns
// whether any mark is set.
bool markAllWhenEmptyAndTest(Widget &w, int group)
{
    int *marks = w.changed[group];
    const int count = int(std::size(w.changed[group]));
    if (w.comSender->document()->isEmpty())
        std::fill(marks, marks + count, 1);
    return std::any_of(marks, marks + count, [](int mark) { return mark != 0; });
}

// The positions of the in-use tiles that `take` accepts, in channel order;
// each taken channel's mark is cleared.
template<typename Take>
QList<kalovan::LinePosition> takePositions(Widget &w, int group, Take take)
{
    QList<kalovan::LinePosition> positions;
    for (int c = 1; c <= kChannels; ++c) {
        if (w.inUse[c - 1] != 1 || !w.servo[c - 1] || !take(c))
            continue;
        positions.append({c, w.servo[c - 1]->getValue()});
        w.changed[group][c - 1] = 0;
    }
    return positions;
}

} // namespace

void Widget::setDelayms(int ms)
{
    ui->combDelay->setEditText(QString::number(ms));
}

void Widget::setWaitms(int waitms)
{
    ui->combWait->setEditText(QString::number(waitms));
}

void Widget::slotAg_Application(QString text)
{
    const int group = getGroupAG();
    if (isGroupSlot(group))
        groupText[group] = text;
}

void Widget::slotAGAlias(QString text)
{
    const int group = getGroupAG();
    if (isGroupSlot(group))
        groupAlias[group] = text;
}

void Widget::slotAddAction()
{
    if (getDelayms() == 0 && getWaitms() == 0) {
        QMessageBox::warning(nullptr, tr("warning"), tr("One of \"Speed\" or \"Delay\" must be greater than 0."),
                             QMessageBox::Cancel);
        return;
    }
    const int group = getGroupAG();
    if (!isGroupSlot(group))
        return;

    comSender->blockSignals(true);
    const bool anyChanged = markAllWhenEmptyAndTest(*this, group);
    QString line;
    if (anyChanged) {
        const bool full = fullInstruction == QLatin1String("true");
        const auto positions =
            takePositions(*this, group, [&](int c) { return full || changed[group][c - 1] != 0; });
        line = kalovan::instructionLine(positions, getDelayms(), getWaitms(), kalovan::TimeParts::NonZero);
        if (!comSender->document()->isEmpty())
            line.prepend(QLatin1Char('\n'));
    }

    // The new line goes right after the line under the cursor. Placing the
    // cursor on it is the program's move: the cursor handling only shows the
    // line on the tiles, which already hold it, and sends nothing.
    cursorMovedByProgram = true;
    QTextCursor cursor = comSender->textCursor();
    cursor.movePosition(QTextCursor::EndOfLine);
    comSender->setTextCursor(cursor);
    cursor.insertText(line);
    cursor.movePosition(QTextCursor::StartOfBlock);
    comSender->blockSignals(false);
    comSender->setTextCursor(cursor);

    emit signals_comSendertextchanged(comSender->toPlainText());
    std::fill(std::begin(changed[group]), std::end(changed[group]), 0);
}

void Widget::slotcomSenderReplaceChange()
{
    const int group = getGroupAG();
    if (!isGroupSlot(group))
        return;

    comSender->blockSignals(true);
    const bool anyChanged = markAllWhenEmptyAndTest(*this, group);
    const auto positions = takePositions(*this, group, [](int) { return true; });
    const QString line =
        kalovan::instructionLine(positions, getDelayms(), getWaitms(), kalovan::TimeParts::Always);
    if (anyChanged) {
        const bool linked = disconnect(comSender, SIGNAL(cursorPositionChanged()), this, SLOT(slotCursorChange()));
        QTextCursor cursor = comSender->textCursor();
        const int position = cursor.position();
        cursor.insertText(line);
        cursor.setPosition(position);
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.select(QTextCursor::LineUnderCursor);
        if (linked)
            connect(comSender, SIGNAL(cursorPositionChanged()), this, SLOT(slotCursorChange()));
        comSender->setTextCursor(cursor);
        emit signals_comSendertextchanged(comSender->toPlainText());
    }
    comSender->blockSignals(false);
}

void Widget::slotDelAction()
{
    const bool linked = disconnect(comSender, SIGNAL(cursorPositionChanged()), this, SLOT(slotCursorChange()));
    const auto relink = [&] {
        if (linked)
            connect(comSender, SIGNAL(cursorPositionChanged()), this, SLOT(slotCursorChange()));
    };
    QTextCursor cursor = comSender->textCursor();
    const int position = cursor.position();
    const QTextBlock block = cursor.block();
    const QString before = block.previous().isValid() ? block.previous().text() : QString();
    const QString after = block.next().isValid() ? block.next().text() : QString();
    // Between two equal lines (two empty ones included) the line to delete
    // cannot be told apart from its neighbours.
    if (before == after && position != 0) {
        QMessageBox::critical(nullptr, tr("Error"), tr("Error operation, please try to modify the instructions!"),
                              QMessageBox::Cancel);
        relink();
        return;
    }

    cursor.movePosition(QTextCursor::StartOfLine);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.deletePreviousChar();
    comSender->setPlainText(comSender->toPlainText());

    QTextCursor placed = comSender->textCursor();
    const int end = comSender->document()->characterCount() - 1;
    placed.setPosition(qMin(position, end));
    placed.select(QTextCursor::LineUnderCursor);
    relink();
    comSender->setTextCursor(placed);

    emit signals_comSendertextchanged(comSender->toPlainText());
}

void Widget::slotRemove()
{
    cursorMovedByProgram = true;
    comSender->clear();
    emit signals_comSendertextchanged(comSender->toPlainText());
}

void Widget::slotcomSender_replace()
{
    const int group = getGroupAG();
    if (isGroupSlot(group))
        groupText[group] = comSender->toPlainText();
    // An inserted line is the user's new place: moving onto it sends it.
    if (comSender->inserted) {
        comSender->inserted = false;
        cursorMovedByProgram = false;
    } else {
        cursorMovedByProgram = true;
    }
}

void Widget::slotAG_comboAG()
{
    const int group = getGroupAG();
    if (!isGroupSlot(group))
        return;
    loadingGroup = true;
    cursorMovedByProgram = true;
    comSender->setPlainText(groupText[group]);
    cursorMovedByProgram = true;
    QTextCursor cursor = comSender->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::EndOfLine);
    comSender->setTextCursor(cursor);
    ui->AGAlias_lineEdit->setText(groupAlias[group]);
    loadingGroup = false;
}

void Widget::parseCommand(QString line)
{
    const kalovan::LinePose pose = kalovan::parseInstructionLine(line);
    for (const kalovan::LinePosition &p : pose.positions) {
        // A channel the line names but no tile has is passed over.
        if (p.channel >= 1 && p.channel <= kChannels && servo[p.channel - 1])
            servo[p.channel - 1]->setValue(p.pulse);
    }
    if (pose.moveTime)
        setDelayms(*pose.moveTime);
    if (pose.delay)
        setWaitms(*pose.delay);
}
