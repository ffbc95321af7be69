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
    // This runs when the mouse button goes down. The controls shown and
    // hidden below change the box's height, which moves the buttons: the
    // release may then land beside the button and never check it. The
    // pressed button is checked now, so the checked one always matches the
    // controls shown.
    button->setChecked(true);
    const std::initializer_list<QWidget *> serialControls{ui->labelSerialNo, ui->combSerialNo, ui->combBaud,
                                                          ui->labelBaud, ui->btnConnect, ui->checkBox_autorefresh};
    const std::initializer_list<QWidget *> tcpControls{ui->ServerIPText, ui->ServerPortText, ui->ServerPortEdit,
                                                       ui->ServerIPEdit, ui->btnServerConnect};
    for (QWidget *control : serialControls)
        control->setVisible(serial);
    for (QWidget *control : tcpControls)
        control->setVisible(!serial);
}
