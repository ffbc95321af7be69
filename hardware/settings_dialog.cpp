/*
 * Implements the helpers the settings dialogs share. DialogGuard records a dialog's close in a
 * shared flag that the dialog's finished signal sets, so waits can end at the close. stopTest
 * hands out a callable holding its own copies of the dialog pointer and the flag. The channel-row
 * helpers find each channel's widgets by numbered object names, then show, limit or fill them,
 * skipping any widget the form lacks.
 */
#include "settings_dialog.h"

#include <QDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "hardware_record.h"

namespace kalovan {

DialogGuard::DialogGuard(QDialog *dialog) : m_dialog(dialog), m_closed(std::make_shared<bool>(false))
{
    // A closed dialog is hidden at once and deleted later: the waits end
    // at the close, not at the deletion.
    if (dialog) {
        // The flag is captured by shared pointer rather than through this, so the lambda and every
        // StopTest copy stay valid after the guard is gone.
        const std::shared_ptr<bool> closed = m_closed;
        m_finished = QObject::connect(dialog, &QDialog::finished, [closed] { *closed = true; });
    }
}

DialogGuard::~DialogGuard()
{
    // After this, a later close no longer sets the flag; StopTest copies keep whatever value it
    // had.
    QObject::disconnect(m_finished);
}

StopTest DialogGuard::stopTest() const
{
    const QPointer<QDialog> dialog = m_dialog;
    const std::shared_ptr<bool> closed = m_closed;
    // True once the dialog is destroyed or has finished.
    return [dialog, closed] { return dialog.isNull() || *closed; };
}

void DialogGuard::setEnabled(bool enabled) const
{
    if (alive())
        m_dialog->setEnabled(enabled);
}

ChannelRow channelRow(const QWidget *dialog, int channel)
{
    ChannelRow row;
    row.start = numberedChild<QSpinBox>(dialog, "Servo_spinBox_", channel);
    row.startLabel = numberedChild<QLabel>(dialog, "label_S", channel);
    row.offsetLabel = numberedChild<QLabel>(dialog, "label_Servo", channel);
    row.offset = numberedChild<QLineEdit>(dialog, "lineEdit_S", channel);
    return row;
}

void showChannelRows(const QWidget *dialog, int channelCount)
{
    // For example, 24 shows rows 17 to 24 and hides rows 25 to 32.
    const int shown = hardwareChannelCount(channelCount);
    // Channels 1 to 16 are on every board.
    for (int n = 17; n <= kHardwareChannels; ++n) {
        const ChannelRow row = channelRow(dialog, n);
        for (QWidget *widget : std::initializer_list<QWidget *>{row.start, row.startLabel, row.offsetLabel,
                                                                 row.offset})
            if (widget)
                widget->setVisible(n <= shown);
    }
}

void limitOffsetFields(QDialog *dialog, QLineEdit *allField)
{
    // One validator is shared by every field and parented to the dialog, so it is deleted with it.
    auto *validator = new QIntValidator(-99, 99, dialog);
    for (int n = 1; n <= kHardwareChannels; ++n)
        if (QLineEdit *field = channelRow(dialog, n).offset)
            field->setValidator(validator);
    allField->setValidator(validator);
}

void setStartPositions(const QWidget *dialog, int channels, int value)
{
    // Stops at channel 32 even when `channels` is larger.
    for (int n = 1; n <= channels && n <= kHardwareChannels; ++n)
        if (QSpinBox *box = channelRow(dialog, n).start)
            box->setValue(value);
}

void setOffsetTexts(const QWidget *dialog, const QString &text)
{
    for (int n = 1; n <= kHardwareChannels; ++n)
        if (QLineEdit *field = channelRow(dialog, n).offset)
            field->setText(text);
}

} // namespace kalovan
