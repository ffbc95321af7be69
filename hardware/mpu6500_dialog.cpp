// The MPU6500 dialog of the 24-channel board: opening it, reading the
// attitude sensor's state and stored trigger, the live attitude stream,
// switching the sensor, writing the trigger, and closing. The bytes live in
// hardware/logic/attitude_record.
//
// The stream reader takes every byte that arrives while it is connected, so
// each exchange here disconnects it before it writes and connects it again
// (once: a unique connection) only when it is over. Switching and writing the
// trigger also stop the board's stream first ("~MT") and wait until it has
// really stopped, so that its samples are never read as the board's answer;
// the reader keeps the stream's pace for that.
#include <optional>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>

#include "attitude_record.h"
#include "exchange.h"
#include "settings_dialog.h"
#include "timing.h"
#include "ui_MPU6500.h"
#include "widget.h"

namespace {

const QString kStartStream = QStringLiteral("~ME");
// The board goes on sending after its trigger record for a while; what it
// sends then is dropped before the stream starts.
constexpr int kAfterRecordMs = 1000;

void showTrigger(const Ui_MPU6500 &form, const kalovan::AttitudeTrigger &trigger)
{
    form.grouprun->setCurrentIndex(trigger.group);
    form.runtimes->setCurrentIndex(trigger.runCount);
    form.deviation->setValue(trigger.deviation);
    form.S_P->setText(QString::number(trigger.pitch));
    form.S_R->setText(QString::number(trigger.roll));
    form.S_Y->setText(QString::number(trigger.yaw));
}

} // namespace

void Widget::slotactionMPU6500()
{
    if (kalovan::boardBusy(*this))
        return;
    QDialog *dialog = kalovan::newSettingsDialog(this, mpuUi);
    mpuDialog = dialog;
    Ui_MPU6500 *form = mpuUi;

    connect(form->Close, SIGNAL(pressed()), dialog, SLOT(close()));
    connect(dialog, SIGNAL(destroyed()), this, SLOT(slotActionMPU6500close()));
    connect(form->Apply_pushButton, SIGNAL(pressed()), this, SLOT(slotMPU6500Apply()));
    connect(form->OPEN, SIGNAL(pressed()), this, SLOT(slotMPU6500Switch()));

    dialog->show();
    // Off until the whole opening is over, so no button runs an exchange
    // inside its waits.
    dialog->setEnabled(false);
    // The dialog may still be closed from outside during any wait, freeing
    // its form: nothing below touches it then.
    const kalovan::DialogGuard guard(dialog);
    // No other exchange starts before the stream is on.
    const kalovan::BoardBusy busy(*this);

    QByteArray state;
    const bool stateRead = kalovan::settingsRead(*this, QStringLiteral("~MS"), &state, 0, guard.stopTest());
    if (!guard.alive())
        return;
    // Unanswered, the dialog keeps the form's own state and its buttons
    // still work: every value Apply writes is on screen to be checked.
    if (!stateRead) {
        dialog->setEnabled(true);
        return;
    }
    if (!kalovan::attitudeSensorOn(state)) {
        showAttitudeSensorOff();
        dialog->setEnabled(true);
        return;
    }
    showAttitudeSensorOn();

    QByteArray record;
    const bool recordRead = kalovan::settingsRead(*this, QStringLiteral("~MB"), &record, 0, guard.stopTest());
    if (!guard.alive())
        return;
    const std::optional<kalovan::AttitudeTrigger> trigger =
        recordRead ? kalovan::decodeAttitudeTrigger(record) : std::nullopt;
    if (trigger)
        showTrigger(*form, *trigger);

    kalovan::pollPauseUntil(this, kAfterRecordMs, [&guard] { return !guard.alive(); });
    if (!guard.alive())
        return;
    kalovan::discardReceived(*this);
    writeMyCom(kStartStream);
    connectAttitudeStream();
    dialog->setEnabled(true);
}

void Widget::MPU6500readMyCom()
{
    const QByteArray chunk = readMyCom_For_QByteArray(-1);
    if (!chunk.isEmpty())
        attitudePace.chunkAt(attitudeClock.elapsed());
    if (!mpuUi)
        return;
    // Each chunk begins with a sample; a chunk too short for one shows nothing.
    if (const std::optional<kalovan::AttitudeSample> sample = kalovan::decodeAttitudeSample(chunk)) {
        mpuUi->D_P->setText(QString::number(sample->pitch));
        mpuUi->D_R->setText(QString::number(sample->roll));
        mpuUi->D_Y->setText(QString::number(sample->yaw));
    }
}

void Widget::slotActionMPU6500close()
{
    setEnabled(true);
    disconnectAttitudeStream();
    kalovan::settingsDialogClosed(*this, true);
    kalovan::discardReceived(*this);
    delete mpuUi;
    mpuUi = nullptr;
    mpuDialog = nullptr;
}

void Widget::slotMPU6500Switch()
{
    if (!mpuDialog || !mpuUi || kalovan::boardBusy(*this))
        return;
    kalovan::discardReceived(*this);
    // The caption is the dialog's record of the sensor state, compared as
    // shown in the language in use.
    const QString caption = mpuUi->OPEN->text();
    bool switchOn = false;
    if (caption == tr("Disable"))
        switchOn = true;
    else if (caption != tr("Enable"))
        return;
    disconnectAttitudeStream();
    const kalovan::DialogGuard guard(mpuDialog);
    guard.setEnabled(false);
    bool switched = false;
    {
        const kalovan::BoardBusy busy(*this);
        // The board is told to stop streaming first, and the line must fall
        // quiet: samples that happen to read "OK" must not be taken for its
        // answer. The answer then settles over the same quiet.
        const kalovan::StreamStop halt = kalovan::stopAttitudeStream(*this, attitudePace.longestGapMs(), guard.stopTest());
        if (!guard.alive())
            return;
        switched = kalovan::settingsWrite(*this, QStringLiteral("~MW"), {kalovan::attitudeSwitchValue(switchOn)},
                                          guard.stopTest(), halt.quietMs);
    }
    if (!guard.alive())
        return;
    guard.setEnabled(true);
    if (!switched)
        return;
    if (switchOn) {
        showAttitudeSensorOn();
        writeMyCom(kStartStream);
        connectAttitudeStream();
    } else {
        showAttitudeSensorOff();
    }
}

void Widget::slotMPU6500Apply()
{
    if (!mpuDialog || !mpuUi || kalovan::boardBusy(*this))
        return;
    kalovan::discardReceived(*this);
    const kalovan::DialogGuard guard(mpuDialog);
    guard.setEnabled(false);
    disconnectAttitudeStream();
    // The attitude shown live becomes the reference.
    const QString pitch = mpuUi->D_P->text();
    const QString roll = mpuUi->D_R->text();
    const QString yaw = mpuUi->D_Y->text();
    bool written = false;
    {
        const kalovan::BoardBusy busy(*this);
        // The stream stops before the trigger is written, so that none of
        // its bytes is read as the answer.
        const kalovan::StreamStop halt = kalovan::stopAttitudeStream(*this, attitudePace.longestGapMs(), guard.stopTest());
        if (!guard.alive())
            return;
        const Ui_MPU6500 &form = *mpuUi;
        written = kalovan::settingsWrite(
            *this, QStringLiteral("~MD"),
            kalovan::attitudeTriggerFields(form.grouprun->currentText(), form.runtimes->currentText(),
                                           form.deviation->text(), pitch, roll, yaw),
            guard.stopTest(), halt.quietMs);
    }
    if (!guard.alive())
        return;
    const Ui_MPU6500 &form = *mpuUi;
    // The reference shown is what the board keeps: it changes only once
    // the board has taken the new one.
    if (written) {
        form.S_P->setText(pitch);
        form.S_R->setText(roll);
        form.S_Y->setText(yaw);
    }
    connectAttitudeStream();
    writeMyCom(kStartStream);
    guard.setEnabled(true);
}

void Widget::showAttitudeSensorOn()
{
    for (QWidget *control : std::initializer_list<QWidget *>{mpuUi->deviation, mpuUi->grouprun, mpuUi->runtimes,
                                                              mpuUi->Apply_pushButton})
        control->setEnabled(true);
    mpuUi->OPEN->setText(tr("Enable"));
    mpuUi->OPEN->setStyleSheet(QStringLiteral("QPushButton{color:red;font-weight:bold}"));
}

void Widget::showAttitudeSensorOff()
{
    for (QWidget *control : std::initializer_list<QWidget *>{mpuUi->deviation, mpuUi->grouprun, mpuUi->runtimes,
                                                              mpuUi->Apply_pushButton})
        control->setEnabled(false);
    mpuUi->OPEN->setStyleSheet(QStringLiteral("QPushButton{color:gray;font-weight:bold}"));
    mpuUi->OPEN->setText(tr("Disable"));
}

void Widget::connectAttitudeStream()
{
    if (!serialPort)
        return;
    // A stream that starts anew has no pace yet.
    attitudePace.reset();
    attitudeClock.start();
    connect(serialPort, SIGNAL(readyRead()), this, SLOT(MPU6500readMyCom()), Qt::UniqueConnection);
}

void Widget::disconnectAttitudeStream()
{
    if (serialPort)
        disconnect(serialPort, SIGNAL(readyRead()), this, SLOT(MPU6500readMyCom()));
}
