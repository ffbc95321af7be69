// The Wireless controller dialog: reads a sync board's gamepad settings
// record when it opens, shows it in the form, checks and writes the form back
// on Apply, and says "~OL" to the board when it closes. The record's layout
// lives in hardware/logic/wireless_record.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QStackedWidget>

#include "exchange.h"
#include "settings_dialog.h"
#include "ui_wireless.h"
#include "widget.h"
#include "wireless_record.h"

using kalovan::WirelessForm;

namespace {

const QString kReadCommand = QStringLiteral("~WR");
const QString kWriteCommand = QStringLiteral("~WW");

// The form's widgets that carry the record, in record order.
struct RecordWidgets {
    std::array<QComboBox *, kalovan::kWirelessFaceButtons> faceServo{};
    std::array<QSpinBox *, kalovan::kWirelessFaceButtons> faceValue{};
    std::array<QLineEdit *, kalovan::kWirelessGroupButtons> groupText{};
    std::array<QComboBox *, kalovan::kWirelessJogButtons> jogServo{};
};

template <typename T, std::size_t N>
void findNumbered(const QWidget *root, const char *prefix, std::array<T *, N> &into)
{
    for (std::size_t i = 0; i < N; ++i)
        into[i] = kalovan::numberedChild<T>(root, prefix, int(i) + 1);
}

RecordWidgets recordWidgets(const Ui_wireless *ui)
{
    RecordWidgets widgets;
    findNumbered(ui->tabWidget, "ServocomboBox_", widgets.faceServo);
    findNumbered(ui->tabWidget, "Servo_spinBox_", widgets.faceValue);
    findNumbered(ui->tabWidget, "AGlineEdit_", widgets.groupText);
    findNumbered(ui->tabWidget, "ButtonncomboBox_", widgets.jogServo);
    return widgets;
}

// Drops the items of the channels a 16- or 24-channel board lacks, from the
// end, so the defaults' selections stay where they are.
void trimServoLists(const Ui_wireless *ui, int boardModel)
{
    if (boardModel != 16 && boardModel != 24)
        return;
    const RecordWidgets widgets = recordWidgets(ui);
    const auto trim = [](QComboBox *box, int items) {
        while (box->count() > items)
            box->removeItem(box->count() - 1);
    };
    for (QComboBox *box : widgets.faceServo)
        trim(box, boardModel + 1); // "All" and servos 1..boardModel
    for (QComboBox *box : widgets.jogServo)
        trim(box, boardModel);
}

// A selection beyond a (trimmed) list leaves the selector without a current
// item, as does a jog servo 0.
void showForm(const Ui_wireless *ui, const WirelessForm &form)
{
    const RecordWidgets widgets = recordWidgets(ui);
    for (int i = 0; i < kalovan::kWirelessFaceButtons; ++i) {
        widgets.faceServo[i]->setCurrentIndex(form.faceServo[i]);
        widgets.faceValue[i]->setValue(form.faceValue[i]);
    }
    for (int k = 0; k < kalovan::kWirelessGroupButtons; ++k)
        widgets.groupText[k]->setText(form.groupText[k]);
    for (int j = 0; j < kalovan::kWirelessJogButtons; ++j)
        widgets.jogServo[j]->setCurrentIndex(form.jogServo[j] - 1);
    // Switches the page through slotServo_Mode_Change.
    ui->Servo_Mode_comboBox->setCurrentIndex(form.servoMode);
}

WirelessForm formShown(const Ui_wireless *ui)
{
    const RecordWidgets widgets = recordWidgets(ui);
    WirelessForm form;
    for (int i = 0; i < kalovan::kWirelessFaceButtons; ++i) {
        form.faceServo[i] = widgets.faceServo[i]->currentIndex();
        form.faceValue[i] = widgets.faceValue[i]->value();
    }
    for (int k = 0; k < kalovan::kWirelessGroupButtons; ++k)
        form.groupText[k] = widgets.groupText[k]->text();
    // The items read "1" to "32" in every language: the text is the servo.
    for (int j = 0; j < kalovan::kWirelessJogButtons; ++j)
        form.jogServo[j] = widgets.jogServo[j]->currentText().toInt();
    form.servoMode = ui->Servo_Mode_comboBox->currentIndex();
    return form;
}

} // namespace

void Widget::slotactionWireless()
{
    if (kalovan::boardBusy(*this))
        return;
    wirelessDialog = kalovan::newSettingsDialog(this, wirelessUi);
    connect(wirelessUi->Close, SIGNAL(pressed()), wirelessDialog, SLOT(close()));
    connect(wirelessDialog, SIGNAL(destroyed()), this, SLOT(slotActionWirelessdialogclose()));
    connect(wirelessUi->Apply_pushButton, SIGNAL(pressed()), this, SLOT(slotWirelessApply()));
    connect(wirelessUi->Servo_Mode_comboBox, SIGNAL(currentIndexChanged(int)), this,
            SLOT(slotServo_Mode_Change(int)));
    wirelessDialog->show();
    wirelessDialog->setEnabled(false);
    trimServoLists(wirelessUi, boardModel);

    // The user may close the dialog, and so free its form, during the wait.
    const kalovan::DialogGuard guard(wirelessDialog);
    QByteArray record;
    const bool read =
        kalovan::settingsRead(*this, kReadCommand, &record, kalovan::kWirelessRecordLength, guard.stopTest());
    if (!guard.alive())
        return;
    if (read)
        showForm(wirelessUi, kalovan::decodeWirelessRecord(record));
    else
        // The form shows defaults, not the board's settings: writing them
        // would overwrite settings the user has never seen.
        wirelessUi->Apply_pushButton->setEnabled(false);
    wirelessDialog->setEnabled(true);
}

void Widget::slotServo_Mode_Change(int index)
{
    if (!wirelessUi)
        return;
    if (index == 0)
        wirelessUi->MotorstackedWidget->setCurrentWidget(wirelessUi->page32servo);
    else if (index == 1)
        wirelessUi->MotorstackedWidget->setCurrentWidget(wirelessUi->page6servo);
}

void Widget::slotWirelessApply()
{
    if (!wirelessUi || !wirelessDialog || kalovan::boardBusy(*this))
        return;
    kalovan::discardReceived(*this);
    const kalovan::DialogGuard guard(wirelessDialog);
    guard.setEnabled(false);
    const kalovan::BoardBusy busy(*this);

    const std::optional<QByteArray> record = kalovan::encodeWirelessRecord(formShown(wirelessUi));
    if (!record)
        QMessageBox::warning(nullptr, tr("warning"), tr("Incorrect settings."), QMessageBox::Cancel);
    else if (kalovan::settingsWrite(*this, kWriteCommand, kalovan::wirelessWriteFields(*record), guard.stopTest()))
        QMessageBox::about(nullptr, tr("Message"), tr("Setup is complete."));
    guard.setEnabled(true);
}

void Widget::slotActionWirelessdialogclose()
{
    setEnabled(true);
    kalovan::settingsDialogClosed(*this);
    kalovan::discardReceived(*this);
    delete wirelessUi;
    wirelessUi = nullptr;
    wirelessDialog = nullptr;
}
