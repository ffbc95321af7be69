// Controls offered only once a handshake over the serial line has identified
// a board, and the set-ups of the four board models.
#include "widget.h"
#include "ui_Widget.h"

#include <QSettings>
#include <QStringList>

#include "servo.h"

void Widget::Not_use_USB()
{
    ui->btnErase->hide();
    ui->btnDownload->hide();
    ui->btnRead->hide();
    ui->actConfig->setVisible(false);
    ui->actionHardware->setVisible(false);
    ui->actionMPU6500->setVisible(false);
    ui->actionWireless_controller->setVisible(false);
    ui->action3D_Virtual->setVisible(false);
    ui->actionHardware_ASync->setVisible(false);
}

void Widget::Already_use_USB()
{
    ui->btnErase->show();
    ui->btnDownload->show();
    ui->btnRead->show();
    ui->action3D_Virtual->setVisible(true);
    ui->actConfig->setVisible(true);
    ui->actionHardware->setVisible(true);
    if (firmwareVersion >= 5)
        ui->actionWireless_controller->setVisible(true);
}

void Widget::Version32()
{
    Already_use_USB();
}

void Widget::Version24()
{
    takeChannelsOutOfUse(25, 32);
    Already_use_USB();
    ui->actionMPU6500->setVisible(true);
}

void Widget::Version16()
{
    panelName = settings->value(QStringLiteral("Panel")).toString();
    // Panels with more joints than the board has channels: back to the
    // default panel, in a new instance of the program.
    static const QStringList tooManyJoints{QStringLiteral("18-DOF Spider"), QStringLiteral("17-DOF Robot"),
                                           QStringLiteral("19-DOF Robot")};
    if (tooManyJoints.contains(panelName)) {
        settings->setValue(QStringLiteral("Panel"), QStringLiteral("Default"));
        msleep(200);
        // The window is closing: nothing more to set up on it.
        if (startRestart())
            return;
    }
    takeChannelsOutOfUse(17, 32);
    Already_use_USB();
}

void Widget::takeChannelsOutOfUse(int first, int last)
{
    for (int n = first; n <= last; ++n) {
        const QString shown = settings->value(QStringLiteral("Servo%1").arg(n)).toString();
        if (shown != QLatin1String("true") && !shown.isEmpty())
            continue;
        if (Servo *tile = servo[n - 1]) {
            disconnect(tile, SIGNAL(sigValueChanged(int)), this, SLOT(slotValueChange(int)));
            if (boardMode == 1)
                disconnect(tile, SIGNAL(sigStopRun(int)), this, SLOT(slotStop_Run(int)));
            tile->hide();
        }
        inUse[n - 1] = 0;
    }
    // Written whatever the tiles showed: the upper channels stay off the
    // default panel until the Configuration dialog switches them on.
    for (int n = first; n <= last; ++n)
        settings->setValue(QStringLiteral("Servo%1").arg(n), QStringLiteral("false"));
}

void Widget::VersionAsync32()
{
    ui->actionHardware_ASync->setVisible(true);
    ui->actConfig->setVisible(true);
    ui->action3D_Virtual->setVisible(true);
}
