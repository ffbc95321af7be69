// The async board's reply reader: it runs on the serial port's readyRead,
// moves the tiles to reported positions, fills the Hardware Config dialog and
// ends the wait of that dialog's requests.
#include "async_reply.h"

#include "widget.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSpinBox>

#include "appsettings.h"
#include "async_settings.h"
#include "servo.h"

namespace kalovan {

namespace {

constexpr qsizetype kMaxPendingLine = 4096;

} // namespace

AsyncReply parseAsyncReply(const QString &line)
{
    static const QRegularExpression channelValue(QStringLiteral("~([A-Z]+)(\\d+):(-?\\d+)"));
    static const QRegularExpression setChannel(QStringLiteral("~SET\\+([A-Z]+)(\\d+):(-?\\d+)"));
    static const QRegularExpression setValue(QStringLiteral("~SET\\+([A-Z0-9]+):(-?\\d+)"));
    static const QRegularExpression nameText(QStringLiteral("~([A-Z0-9]+):(.+)"));

    AsyncReply reply;
    QRegularExpressionMatch m = channelValue.match(line);
    if (m.hasMatch()) {
        reply.kind = AsyncReply::ChannelValue;
    } else if ((m = setChannel.match(line)).hasMatch()) {
        reply.kind = AsyncReply::SetChannel;
    } else if ((m = setValue.match(line)).hasMatch()) {
        reply.kind = AsyncReply::SetValue;
        reply.name = m.captured(1);
        reply.value = settingsInt(m.captured(2));
        return reply;
    } else if ((m = nameText.match(line)).hasMatch()) {
        reply.kind = AsyncReply::NameText;
        reply.name = m.captured(1);
        reply.text = m.captured(2);
        reply.value = settingsInt(reply.text);
        return reply;
    } else {
        return reply;
    }
    reply.name = m.captured(1);
    reply.channel = settingsInt(m.captured(2));
    reply.value = settingsInt(m.captured(3));
    return reply;
}

QStringList takeReplyLines(QByteArray *pending, const QByteArray &chunk)
{
    pending->append(chunk);
    QStringList lines;
    qsizetype end = -1;
    for (qsizetype i = pending->size() - 1; i >= 0; --i) {
        const char c = pending->at(i);
        if (c == '\r' || c == '\n') {
            end = i;
            break;
        }
    }
    if (end >= 0) {
        static const QRegularExpression lineEnds(QStringLiteral("[\\r\\n]+"));
        lines = QString::fromUtf8(pending->left(end)).split(lineEnds, Qt::SkipEmptyParts);
        pending->remove(0, end + 1);
    }
    if (pending->size() > kMaxPendingLine)
        pending->clear();
    return lines;
}

} // namespace kalovan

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
