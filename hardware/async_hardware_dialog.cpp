// The async board's Hardware Config dialog: opening it, reading the board's
// start positions, offsets, baud rates, protocol and Modbus address into it,
// the All boxes, writing everything back and committing it on Apply, and
// closing. Each request is one line; the board link's reply reader
// (link/async_reply.cpp) fills the form from the answers and ends the wait.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include "async_settings.h"
#include "exchange.h"
#include "settings_dialog.h"
#include "ui_ASync_Hardwareconfig.h"
#include "widget.h"

namespace {

// The form's values as Apply writes them.
kalovan::AsyncSettings formSettings(const QDialog *dialog, const Ui_ASync_Hardwareconfig &form)
{
    kalovan::AsyncSettings settings;
    for (int n = 1; n <= kalovan::kAsyncChannels; ++n) {
        const kalovan::ChannelRow row = kalovan::channelRow(dialog, n);
        settings.startPositions[n - 1] = row.start ? row.start->value() : 1500;
        settings.offsets[n - 1] = row.offset ? row.offset->text() : QString();
    }
    settings.uartIndex = form.UARTcomboBox->currentIndex();
    settings.rs485Index = form.RS485comboBox->currentIndex();
    settings.protocolIndex = form.protocol_comboBox->currentIndex();
    settings.address = form.modbus_addr_spinBox->value();
    return settings;
}

// Whether each selector holds one of its items. An answer outside a list
// ("~PROTOCOL:9", "~UARTBAUDRATE:-1") leaves its selector empty, and an
// empty selector has no setting to write.
bool selectorsChosen(const kalovan::AsyncSettings &settings)
{
    return settings.uartIndex >= 0 && settings.rs485Index >= 0 && settings.protocolIndex >= 0;
}

// Reads every setting into the form, then enables the dialog. A failed read
// leaves Apply off: it would write the form's defaults over settings the
// board never sent.
void readAsyncSettings(Widget &w, QDialog *dialog, Ui_ASync_Hardwareconfig *form)
{
    // The user may close the dialog, and so free its form, during any wait.
    const kalovan::DialogGuard guard(dialog);
    const kalovan::BoardBusy busy(w);
    for (const kalovan::AsyncStep &step : kalovan::asyncReadPlan(kalovan::asyncChannelCount(w.boardModel))) {
        // Only an open port can be asked for a channel.
        if (step.channel > 0 && w.isConnected() != 1)
            continue;
        const bool answered = kalovan::asyncRequest(w, step.request, true, guard.stopTest());
        if (!guard.alive())
            return;
        if (!answered) {
            form->Apply_pushButton->setEnabled(false);
            break;
        }
    }
    dialog->setEnabled(true);
}

} // namespace

void Widget::slotAction_ASyncHardware()
{
    if (kalovan::boardBusy(*this))
        return;
    QDialog *dialog = kalovan::newSettingsDialog(this, asyncHwUi);
    asyncHwDialog = dialog;
    Ui_ASync_Hardwareconfig *form = asyncHwUi;

    kalovan::wireChannelDialog(dialog, form, this,
                               {SLOT(slotAction_ASyncHardwareclose()), SLOT(slot_ASyncHardwareApply()),
                                SLOT(slot_ASyncHardwareAllChanged(int)),
                                SLOT(slot_ASyncHardwareAllChanged_Deviation(QString))});
    asyncStartPosBoxes.clear();
    asyncOffsetEdits.clear();
    for (int n = 1; n <= kalovan::kAsyncChannels; ++n) {
        const kalovan::ChannelRow row = kalovan::channelRow(dialog, n);
        asyncStartPosBoxes.append(row.start);
        asyncOffsetEdits.append(row.offset);
    }

    dialog->show();
    dialog->resize(500, 100);
    dialog->setEnabled(false);
    kalovan::showChannelRows(dialog, channelCount);
    readAsyncSettings(*this, dialog, form);
}

void Widget::slotAction_ASyncHardwareclose()
{
    setEnabled(true);
    asyncStartPosBoxes.clear();
    asyncOffsetEdits.clear();
    delete asyncHwUi;
    asyncHwUi = nullptr;
}

void Widget::slot_ASyncHardwareAllChanged(int value)
{
    if (asyncHwDialog)
        kalovan::setStartPositions(asyncHwDialog, kalovan::asyncAllBoxChannels(boardModel), value);
}

void Widget::slot_ASyncHardwareAllChanged_Deviation(QString text)
{
    if (asyncHwDialog)
        kalovan::setOffsetTexts(asyncHwDialog, text);
}

void Widget::slot_ASyncHardwareApply()
{
    if (!asyncHwDialog || !asyncHwUi || kalovan::boardBusy(*this))
        return;
    const kalovan::DialogGuard guard(asyncHwDialog);
    guard.setEnabled(false);
    const kalovan::BoardBusy busy(*this);
    // Taken once: answers that arrive meanwhile do not change what goes out.
    const kalovan::AsyncSettings settings = formSettings(asyncHwDialog, *asyncHwUi);
    if (!selectorsChosen(settings)) {
        QMessageBox::warning(nullptr, tr("warning"), tr("Incorrect settings."), QMessageBox::Cancel);
        guard.setEnabled(true);
        return;
    }
    for (const kalovan::AsyncStep &step : kalovan::asyncWritePlan(settings, kalovan::asyncChannelCount(boardModel))) {
        // Closing the dialog ends the sequence: nothing more is written.
        if (!guard.alive())
            return;
        // A closed port takes nothing: that is a failure, not a skipped step.
        if (isConnected() != 1) {
            QMessageBox::warning(nullptr, tr("warning"), tr("Failed to write configuration."), QMessageBox::Cancel);
            guard.setEnabled(true);
            return;
        }
        if (!kalovan::asyncRequest(*this, step.request, true, guard.stopTest())) {
            guard.setEnabled(true);
            return;
        }
    }
    QMessageBox::about(nullptr, tr("Message"), tr("Setup is complete."));
    guard.setEnabled(true);
}
