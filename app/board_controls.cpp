// Controls offered only once a handshake over the serial line has identified
// a board, and the set-ups of the four board models.
#include "widget.h"
#include "ui_Widget.h"

#include <QSettings>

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

void Widget::VersionAsync32()
{
    ui->actionHardware_ASync->setVisible(true);
    ui->actConfig->setVisible(true);
    ui->action3D_Virtual->setVisible(true);
}
