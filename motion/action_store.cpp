// The current action group's text and alias, and the move time and delay
// boxes that instruction lines fill.
#include "widget.h"
#include "ui_Widget.h"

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
