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

namespace {
bool validGroup(int group)
{
    return group >= 0 && group < 256;
}
} // namespace

void Widget::slotAg_Application(QString text)
{
    const int group = getGroupAG();
    if (validGroup(group))
        groupText[group] = text;
}

void Widget::slotAGAlias(QString text)
{
    const int group = getGroupAG();
    if (validGroup(group))
        groupAlias[group] = text;
}
