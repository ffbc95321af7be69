// The sync boards' Hardware dialog: opening it adapted to the board, reading
// the board's settings into it, writing them back on Apply, and closing.
#include <optional>

#include <QComboBox>
#include <QDial>
#include <QDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "exchange.h"
#include "hardware_form.h"
#include "hardware_record.h"
#include "settings_dialog.h"
#include "ui_Hardwareconfig.h"
#include "widget.h"

namespace {

const char *const kInputLevelSlots[] = {
    SLOT(slotINputcomboBox_1_Change(int)), SLOT(slotINputcomboBox_2_Change(int)),
    SLOT(slotINputcomboBox_3_Change(int)), SLOT(slotINputcomboBox_4_Change(int)),
    SLOT(slotINputcomboBox_5_Change(int)), SLOT(slotINputcomboBox_6_Change(int)),
};
const char *const kInputModeSlots[] = {
    SLOT(slotrbINT_1_Change()), SLOT(slotrbINT_2_Change()), SLOT(slotrbINT_3_Change()),
    SLOT(slotrbINT_4_Change()), SLOT(slotrbINT_5_Change()), SLOT(slotrbINT_6_Change()),
};

// Reads "~RS" (and "~PS" from firmware 23) into the form, then enables the
// dialog.
void readHardwareSettings(Widget &w, QDialog *dialog, Ui_Hardwareconfig *form)
{
    // The user may close the dialog, and so free its form, during any wait.
    const kalovan::DialogGuard guard(dialog);
    const kalovan::BoardBusy busy(w);
    // Without the board's values Apply would write the form's defaults over
    // them, so it is offered only after a complete read.
    const auto readFailed = [&] {
        form->Apply_pushButton->setEnabled(false);
        dialog->setEnabled(true);
    };

    QByteArray record;
    const bool read = kalovan::settingsRead(w, QStringLiteral("~RS"), &record,
                                            kalovan::hardwareRecordLength(w.firmwareVersion, w.boardModel),
                                            guard.stopTest());
    if (!guard.alive())
        return;
    const std::optional<kalovan::HardwareSettings> settings =
        read ? kalovan::decodeHardwareRecord(record, w.firmwareVersion, w.boardModel) : std::nullopt;
    if (!settings) {
        readFailed();
        return;
    }
    kalovan::fillHardwareForm(*form, *settings);

    if (w.firmwareVersion >= 23) {
        QByteArray potentiometers;
        const bool potsRead = kalovan::settingsRead(w, QStringLiteral("~PS"), &potentiometers,
                                                    kalovan::kPotentiometerRecordLength, guard.stopTest());
        if (!guard.alive())
            return;
        const auto channels = potsRead ? kalovan::decodePotentiometerRecord(potentiometers) : std::nullopt;
        if (!channels) {
            readFailed();
            return;
        }
        kalovan::fillPotentiometers(*form, *channels);
    }
    dialog->setEnabled(true);
}

} // namespace

void Widget::slotActionHardware()
{
    if (kalovan::boardBusy(*this))
        return;
    QDialog *dialog = kalovan::newSettingsDialog(this, hardwareUi);
    hardwareDialog = dialog;
    Ui_Hardwareconfig *form = hardwareUi;

    kalovan::wireChannelDialog(dialog, form, this,
                               {SLOT(slotActionHardwareclose()), SLOT(slotHardwareApply()),
                                SLOT(slotHardwareAllChanged(int)), SLOT(slotHardwareAllChanged_Deviation(QString))});

    if (firmwareVersion < 2) {
        // Older boards have no inputs and no set of action groups to run.
        form->IO_groupbox->hide();
        form->AutoruncomboBox->removeItem(2);
    } else {
        connect(form->AutoruncomboBox, SIGNAL(currentIndexChanged(int)), this,
                SLOT(slotAutoruncomboBox_Change(int)));
        if (boardModel != 16)
            form->IO_groupbox->hide();
    }
    if (firmwareVersion >= 2 && boardModel == 16) {
        // Each input starts off ("Disable") in Group mode; its level selector
        // brings its other controls in. The mode follows the button that ends
        // up checked: a press released outside the button changes nothing.
        for (int i = 1; i <= kalovan::kHardwareInputs; ++i) {
            const kalovan::InputRow row = kalovan::inputRow(*form, i);
            connect(row.level, SIGNAL(currentIndexChanged(int)), this, kInputLevelSlots[i - 1]);
            connect(row.group, SIGNAL(clicked()), this, kInputModeSlots[i - 1]);
            connect(row.stop, SIGNAL(clicked()), this, kInputModeSlots[i - 1]);
            row.group->setChecked(true);
            kalovan::enableInputControls(row, false);
        }
    }

    dialog->show();
    if (firmwareVersion < 2)
        form->tabWidget->removeTab(1);
    dialog->resize(boardModel == 16 ? 800 : 500, 100);
    dialog->setEnabled(false);
    kalovan::showChannelRows(dialog, channelCount);

    if (firmwareVersion >= 23) {
        const int channels = kalovan::hardwareChannelCount(channelCount);
        for (int k = 1; k <= kalovan::kPotentiometers; ++k) {
            kalovan::potentiometerDial(*form, k)->setEnabled(false);
            QComboBox *combo = kalovan::potentiometerCombo(*form, k);
            for (int item = combo->count() - 1; item >= channels; --item)
                combo->removeItem(item);
        }
    } else {
        form->tabWidget->removeTab(form->tabWidget->indexOf(form->tab_servo_potentiometer));
    }

    readHardwareSettings(*this, dialog, form);
}

void Widget::slotActionHardwareclose()
{
    setEnabled(true);
    delete hardwareUi;
    hardwareUi = nullptr;
    if (boardModel > 0) {
        kalovan::settingsDialogClosed(*this);
    } else if (usbLine && !tcpActive && isConnected() == 1) {
        // A board of unknown model is told without the tilde.
        writeMyCom(QStringLiteral("OL"));
    }
}

bool Widget::slotHardwareApply()
{
    if (kalovan::boardBusy(*this))
        return false;
    const kalovan::DialogGuard guard(hardwareDialog);
    const Ui_Hardwareconfig &form = *hardwareUi;
    guard.setEnabled(false);
    const auto refuse = [&guard](const QString &text) {
        QMessageBox::warning(nullptr, tr("warning"), text, QMessageBox::Cancel);
        guard.setEnabled(true);
        return false;
    };
    // A selector that a record value left empty has nothing to write.
    if (!kalovan::selectorsChosen(form, firmwareVersion, boardModel))
        return refuse(tr("Incorrect settings."));
    if (firmwareVersion >= 23 && kalovan::hasDuplicateChannel(kalovan::potentiometerIndexes(form)))
        return refuse(tr("Incorrect settings.") + QStringLiteral("\r\n") + tr("Duplicate servo motor ID."));

    const QList<kalovan::SettingsWriteStep> plan =
        kalovan::hardwareWritePlan(kalovan::readHardwareForm(form), firmwareVersion, boardModel);
    const kalovan::BoardBusy busy(*this);
    for (const kalovan::SettingsWriteStep &step : plan) {
        // Closing the dialog ends the sequence: nothing more is written.
        if (!kalovan::settingsWrite(*this, step.command, step.fields, guard.stopTest()) || !guard.alive()) {
            guard.setEnabled(true);
            return false;
        }
    }
    QMessageBox::about(nullptr, tr("Message"), tr("Setup is complete."));
    guard.setEnabled(true);
    return true;
}
