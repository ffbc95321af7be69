#ifndef KALOVAN_SETTINGS_DIALOG_H
#define KALOVAN_SETTINGS_DIALOG_H

// Pieces shared by the board settings dialogs (the sync boards' Hardware
// dialog, the async board's Hardware Config dialog, the MPU6500 dialog, the
// Wireless controller dialog).

#include <memory>

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "exchange.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace kalovan {

// Opens a settings dialog's frame: disables `window` (the dialog's close
// enables it again), makes a dialog of it that is deleted when closed and
// sets `form` up on it. Returns the dialog, not shown yet.
template <class Form>
QDialog *newSettingsDialog(QWidget *window, Form *&form)
{
    window->setEnabled(false);
    auto *dialog = new QDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    form = new Form;
    form->setupUi(dialog);
    return dialog;
}

// A dialog that a slot of the main window keeps working on across board
// waits. The user can close it (and so free its form) during any wait, since
// the waits process events, and closing the main window closes it too. The
// slot passes stopTest() to the exchanges, which then end silently as soon
// as the dialog has been closed, and asks alive() before it touches the
// dialog or its form again after a wait or a message box.
class DialogGuard
{
public:
    explicit DialogGuard(QDialog *dialog);
    ~DialogGuard();
    DialogGuard(const DialogGuard &) = delete;
    DialogGuard &operator=(const DialogGuard &) = delete;

    // Neither closed nor destroyed.
    bool alive() const { return !m_dialog.isNull() && !*m_closed; }
    // Ends the waits of link/exchange.h once the dialog has been closed.
    StopTest stopTest() const;
    // Enables or disables the dialog when it is still alive.
    void setEnabled(bool enabled) const;

private:
    QPointer<QDialog> m_dialog;
    std::shared_ptr<bool> m_closed;
    QMetaObject::Connection m_finished;
};

// The child of `root` named `prefix` and then `number` ("Servo_spinBox_", 5:
// "Servo_spinBox_5"); null when there is none.
template <class T>
T *numberedChild(const QWidget *root, const char *prefix, int number)
{
    return root->findChild<T *>(QLatin1String(prefix) + QString::number(number));
}

// The four widgets of one channel's row in the Hardware forms, found by
// their object names: the start-position box and its caption, the offset
// caption and field. A widget the form lacks is null.
struct ChannelRow {
    QSpinBox *start = nullptr;
    QLabel *startLabel = nullptr;
    QLabel *offsetLabel = nullptr;
    QLineEdit *offset = nullptr;
};
ChannelRow channelRow(const QWidget *dialog, int channel);

// Shows the rows of channels 1 to hardwareChannelCount(channelCount) (24 and
// 32 show theirs, anything else the first 16), hides the rest.
void showChannelRows(const QWidget *dialog, int channelCount);

// Gives the 32 offset fields and the All field one validator of whole
// numbers from -99 to 99, owned by the dialog.
void limitOffsetFields(QDialog *dialog, QLineEdit *allField);

// The main window's slots called by the controls both Hardware forms carry,
// as SLOT() signatures.
struct ChannelDialogSlots {
    const char *closed;     // the dialog has been destroyed
    const char *apply;      // Apply pressed
    const char *allStart;   // the All start position changed: (int)
    const char *allOffset;  // the All offset's text changed: (QString)
};

// Wires the controls both Hardware forms carry: Close closes the dialog; the
// dialog's end, Apply and the two All boxes call the window's slots. Then
// limits the offset fields (limitOffsetFields).
template <class Form>
void wireChannelDialog(QDialog *dialog, const Form *form, QObject *window, const ChannelDialogSlots &calls)
{
    QObject::connect(form->Close_pushButton, SIGNAL(pressed()), dialog, SLOT(close()));
    QObject::connect(dialog, SIGNAL(destroyed()), window, calls.closed);
    QObject::connect(form->Apply_pushButton, SIGNAL(pressed()), window, calls.apply);
    QObject::connect(form->Servo_spinBox_All, SIGNAL(valueChanged(int)), window, calls.allStart);
    QObject::connect(form->lineEdit_all, SIGNAL(textChanged(QString)), window, calls.allOffset);
    limitOffsetFields(dialog, form->lineEdit_all);
}

// The All boxes: `value` into the start-position boxes of channels 1 to
// `channels`; `text` unchanged into all 32 offset fields.
void setStartPositions(const QWidget *dialog, int channels, int value);
void setOffsetTexts(const QWidget *dialog, const QString &text);

} // namespace kalovan

#endif
