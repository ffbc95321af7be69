// Switch of the Interface box between the serial and the TCP controls.
#include "widget.h"
#include "ui_Widget.h"

#include <QRadioButton>

void Widget::slotPortModeChanged()
{
    auto *button = qobject_cast<QRadioButton *>(sender());
    if (!button)
        return;
    const QString text = button->text();
    // The form translates the buttons in the "Widget" context, so the
    // comparison holds in every language.
    if (text == tr("COM")) {
        ui->labelSerialNo->show();
        ui->combSerialNo->show();
        ui->combBaud->show();
        ui->labelBaud->show();
        ui->btnConnect->show();
        ui->checkBox_autorefresh->show();
        ui->ServerIPText->hide();
        ui->ServerPortText->hide();
        ui->ServerPortEdit->hide();
        ui->ServerIPEdit->hide();
        ui->btnServerConnect->hide();
    } else if (text == tr("TCP")) {
        ui->labelSerialNo->hide();
        ui->combSerialNo->hide();
        ui->combBaud->hide();
        ui->labelBaud->hide();
        ui->checkBox_autorefresh->hide();
        ui->btnConnect->hide();
        ui->ServerIPText->show();
        ui->ServerPortText->show();
        ui->ServerPortEdit->show();
        ui->ServerIPEdit->show();
        ui->btnServerConnect->show();
    }
}
