// Controls offered only once a handshake over the serial line has identified
// a board, and the set-ups of the four board models.
#include "widget.h"
#include "ui_Widget.h"

#include <QAction>
#include <QPushButton>
#include <QSettings>
#include <QStringList>

#include "panel_logic.h"
#include "servo.h"

namespace {

// The ONLINE box's Erase, Download and Read buttons.
void showOnlineButtons(Ui_Widget *ui, bool shown)
{
    for (QPushButton *button : {ui->btnErase, ui->btnDownload, ui->btnRead})
        button->setVisible(shown);
}

void setActionsVisible(std::initializer_list<QAction *> actions, bool visible)
{
    for (QAction *action : actions)
        action->setVisible(visible);
}

} // namespace

void Widget::Not_use_USB()
{
    showOnlineButtons(ui, false);
    setActionsVisible({ui->actConfig, ui->actionHardware, ui->actionMPU6500, ui->actionWireless_controller,
                       ui->action3D_Virtual, ui->actionHardware_ASync},
                      false);
}

void Widget::Already_use_USB()
{
    showOnlineButtons(ui, true);
    setActionsVisible({ui->action3D_Virtual, ui->actConfig, ui->actionHardware}, true);
    if (firmwareVersion >= 5)
        ui->actionWireless_controller->setVisible(true);
}

void Widget::Version32()
{
    Already_use_USB();
}

void Widget::Version24()
{
    takeChannelsOutOfUse(25, channelFlags(25, 32));
    Already_use_USB();
    ui->actionMPU6500->setVisible(true);
}

void Widget::Version16()
{
    panelName = settings->value(QStringLiteral("Panel")).toString();
    // The flags as they are now decide which tiles go, also when a failed
    // restart leaves this window to set up after the flags were written.
    const QStringList flags = channelFlags(17, 32);
    // Panels with more joints than the board has channels: back to the
    // default panel, in a new instance of the program.
    static const QStringList tooManyJoints{QStringLiteral("18-DOF Spider"), QStringLiteral("17-DOF Robot"),
                                           QStringLiteral("19-DOF Robot")};
    if (tooManyJoints.contains(panelName)) {
        settings->setValue(QStringLiteral("Panel"), QStringLiteral("Default"));
        // The new instance builds its default panel from the channel flags:
        // they must be in the file before it starts. This window's tiles
        // are left as they are.
        switchChannelFlagsOff(17, 32);
        msleep(200);
        // The window is closing: nothing more to set up on it.
        if (startRestart())
            return;
    }
    takeChannelsOutOfUse(17, flags);
    Already_use_USB();
}

QStringList Widget::channelFlags(int first, int last) const
{
    QStringList flags;
    for (int n = first; n <= last; ++n)
        flags.append(settings->value(kalovan::channelFlagKey(n)).toString());
    return flags;
}

void Widget::takeChannelsOutOfUse(int first, const QStringList &flags)
{
    for (int i = 0; i < flags.size(); ++i) {
        const int n = first + i;
        if (flags[i] != QLatin1String("true") && !flags[i].isEmpty())
            continue;
        if (Servo *tile = servo[n - 1]) {
            disconnect(tile, SIGNAL(sigValueChanged(int)), this, SLOT(slotValueChange(int)));
            if (boardMode == 1)
                disconnect(tile, SIGNAL(sigStopRun(int)), this, SLOT(slotStop_Run(int)));
            tile->hide();
        }
        inUse[n - 1] = 0;
    }
    switchChannelFlagsOff(first, first + int(flags.size()) - 1);
}

void Widget::switchChannelFlagsOff(int first, int last)
{
    // Written whatever the tiles showed: the upper channels stay off the
    // default panel until the Configuration dialog switches them on.
    for (int n = first; n <= last; ++n)
        settings->setValue(kalovan::channelFlagKey(n), QStringLiteral("false"));
}

void Widget::VersionAsync32()
{
    setActionsVisible({ui->actionHardware_ASync, ui->actConfig, ui->action3D_Virtual}, true);
}

void Widget::showBoardBusy(bool busy)
{
    // The dialogs of these entries talk to the board as they open; the
    // exchange under way would take their answers, and they its.
    for (QAction *action : {ui->actionHardware, ui->actionMPU6500, ui->actionWireless_controller,
                            ui->actionHardware_ASync})
        action->setEnabled(!busy);
}
