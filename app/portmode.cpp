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
    const bool serial = text == tr("COM");
    if (!serial && text != tr("TCP"))
        return;
    const std::initializer_list<QWidget *> serialControls{ui->labelSerialNo, ui->combSerialNo, ui->combBaud,
                                                          ui->labelBaud, ui->btnConnect, ui->checkBox_autorefresh};
    const std::initializer_list<QWidget *> tcpControls{ui->ServerIPText, ui->ServerPortText, ui->ServerPortEdit,
                                                       ui->ServerIPEdit, ui->btnServerConnect};
    for (QWidget *control : serialControls)
        control->setVisible(serial);
    for (QWidget *control : tcpControls)
        control->setVisible(!serial);
}
