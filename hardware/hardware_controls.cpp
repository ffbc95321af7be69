// The Hardware dialog's controls that act on other controls while the user
// edits: the All boxes, the automatic-run mode and the inputs' level and mode.
// They run only while the dialog exists, from its own widgets' signals.
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>

#include "hardware_form.h"
#include "hardware_record.h"
#include "settings_dialog.h"
#include "ui_Hardwareconfig.h"
#include "widget.h"

namespace {

// An input's level: "Disable" greys its mode buttons and number selector.
void inputLevelChanged(const Ui_Hardwareconfig &form, int input, int index)
{
    kalovan::enableInputControls(kalovan::inputRow(form, input), index != 0);
}

// An input's mode button was clicked (and so is the checked one).
void inputModeChosen(const Ui_Hardwareconfig &form, int input, const QObject *button)
{
    const kalovan::InputRow row = kalovan::inputRow(form, input);
    if (button == row.stop)
        kalovan::setInputMode(row, true);
    else if (button == row.group)
        kalovan::setInputMode(row, false);
}

} // namespace

void Widget::slotHardwareAllChanged(int value)
{
    kalovan::setStartPositions(hardwareDialog, kalovan::hardwareChannelCount(boardModel), value);
}

void Widget::slotHardwareAllChanged_Deviation(QString text)
{
    kalovan::setOffsetTexts(hardwareDialog, text);
}

void Widget::slotAutoruncomboBox_Change(int index)
{
    // A set of action groups runs on its own: no single group, no count.
    hardwareUi->GroupcomboBox->setEnabled(index != 2);
    hardwareUi->AutotimecomboBox->setEnabled(index != 2);
}

void Widget::slotINputcomboBox_1_Change(int index) { inputLevelChanged(*hardwareUi, 1, index); }
void Widget::slotINputcomboBox_2_Change(int index) { inputLevelChanged(*hardwareUi, 2, index); }
void Widget::slotINputcomboBox_3_Change(int index) { inputLevelChanged(*hardwareUi, 3, index); }
void Widget::slotINputcomboBox_4_Change(int index) { inputLevelChanged(*hardwareUi, 4, index); }
void Widget::slotINputcomboBox_5_Change(int index) { inputLevelChanged(*hardwareUi, 5, index); }
void Widget::slotINputcomboBox_6_Change(int index) { inputLevelChanged(*hardwareUi, 6, index); }

void Widget::slotrbINT_1_Change() { inputModeChosen(*hardwareUi, 1, sender()); }
void Widget::slotrbINT_2_Change() { inputModeChosen(*hardwareUi, 2, sender()); }
void Widget::slotrbINT_3_Change() { inputModeChosen(*hardwareUi, 3, sender()); }
void Widget::slotrbINT_4_Change() { inputModeChosen(*hardwareUi, 4, sender()); }
void Widget::slotrbINT_5_Change() { inputModeChosen(*hardwareUi, 5, sender()); }
void Widget::slotrbINT_6_Change() { inputModeChosen(*hardwareUi, 6, sender()); }
