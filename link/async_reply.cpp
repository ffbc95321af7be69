// The async board's reply reader: it runs on the serial port's readyRead,
// moves the tiles to reported positions, fills the Hardware Config dialog and
// ends the wait of that dialog's requests.
#include "async_reply.h"

#include "widget.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSerialPort>
#include <QSpinBox>

#include "async_settings.h"
#include "servo.h"

namespace {

// The Hardware Config dialog's selectors set by a "~NAME:<number>" line.
struct DialogIndexField {
    const char *reply;
    const char *objectName;
};
const DialogIndexField kIndexFields[] = {
    {"UARTBAUDRATE", "UARTcomboBox"},
    {"RS485BAUDRATE", "RS485comboBox"},
    {"PROTOCOL", "protocol_comboBox"},
};

// A widget of the Hardware Config dialog by object name; null while the
// dialog is not open (the guarded pointer is null once it is destroyed) or
// lacks it.
template <typename T>
T *dialogChild(QDialog *dialog, const QString &objectName)
{
    return dialog ? dialog->findChild<T *>(objectName) : nullptr;
}

// The key of an answer line's form, name and channel (kalovan::asyncAnswerKey);
// empty for a line that answers nothing.
QString answerKey(const kalovan::AsyncReply &reply)
{
    switch (reply.kind) {
    case kalovan::AsyncReply::ChannelValue:
        return kalovan::asyncAnswerKey(false, reply.name, reply.channel);
    case kalovan::AsyncReply::SetChannel:
        return kalovan::asyncAnswerKey(true, reply.name, reply.channel);
    case kalovan::AsyncReply::SetValue:
        return kalovan::asyncAnswerKey(true, reply.name);
    case kalovan::AsyncReply::NameText:
        return kalovan::asyncAnswerKey(false, reply.name);
    case kalovan::AsyncReply::None:
        break;
    }
    return QString();
}

} // namespace

void Widget::Async_Serial_ReadyRead()
{
    Async_Serial_processSerialData(serialPort->readAll());
}

void Widget::Async_Serial_processSerialData(QByteArray data)
{
    const QStringList lines = kalovan::takeReplyLines(&asyncLineBuffer, data);
    for (const QString &line : lines) {
        const kalovan::AsyncReply reply = kalovan::parseAsyncReply(line);
        switch (reply.kind) {
        case kalovan::AsyncReply::ChannelValue:
            if (reply.name == QLatin1String("POS")) {
                if (reply.channel >= 1 && reply.channel <= 32 && servo[reply.channel - 1])
                    servo[reply.channel - 1]->setValue(reply.value);
            } else if (reply.name == QLatin1String("STARTPOS") && asyncReplyPending) {
                if (auto *box = dialogChild<QSpinBox>(asyncHwDialog,
                                                      QStringLiteral("Servo_spinBox_%1").arg(reply.channel)))
                    box->setValue(reply.value);
            } else if (reply.name == QLatin1String("OFFSET") && asyncReplyPending) {
                if (auto *edit = dialogChild<QLineEdit>(asyncHwDialog,
                                                        QStringLiteral("lineEdit_S%1").arg(reply.channel)))
                    edit->setText(QString::number(reply.value));
            }
            break;
        case kalovan::AsyncReply::NameText:
            for (const DialogIndexField &field : kIndexFields) {
                if (reply.name != QLatin1String(field.reply))
                    continue;
                if (auto *combo = dialogChild<QComboBox>(asyncHwDialog, QLatin1String(field.objectName)))
                    combo->setCurrentIndex(reply.value);
            }
            if (reply.name == QLatin1String("ADDR")) {
                if (auto *box = dialogChild<QSpinBox>(asyncHwDialog, QStringLiteral("modbus_addr_spinBox")))
                    box->setValue(reply.value);
            }
            break;
        case kalovan::AsyncReply::SetChannel:
        case kalovan::AsyncReply::SetValue:
        case kalovan::AsyncReply::None:
            break;
        }
        // Only the answer to the request that waits ends its wait: a late
        // answer to an earlier request, or one for another channel, does not.
        if (asyncReplyPending && !asyncAwaitedAnswer.isEmpty() && answerKey(reply) == asyncAwaitedAnswer)
            asyncReplyPending = false;
    }
}
