// Firmware update of a board that answered the connect keyword from its
// bootloader, and the acknowledgement wait with its re-request.
#include "widget.h"
#include "ui_FirwareDialog.h"

#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include "exchange.h"
#include "firmware.h"

bool Widget::com_revice(int timeCnt, QString Get_String, int Get_count)
{
    // Two halves of timeCnt + 1 polls each, with "~RC" between them asking
    // the board to send its answer again. A port that is not open cannot
    // answer: the wait ends at once.
    // The answer counts once the line falls quiet after it, with a few stray
    // bytes around it at most, never found inside a stream of other bytes,
    // so its length is that of Get_String whatever Get_count says.
    Q_UNUSED(Get_count)
    kalovan::ReplyWait wait;
    wait.passes = timeCnt + 1;
    wait.waitMs = 1;
    wait.rule = kalovan::acknowledgement(Get_String.toUtf8(), kalovan::kReplyStrayBytes, kalovan::kReplyQuietMs);
    for (int half = 0; half < 2; ++half) {
        if (half == 1)
            writeMyCom(QStringLiteral("~RC"));
        switch (kalovan::waitForReply(*this, wait)) {
        case kalovan::WaitResult::Ok:
            return true;
        case kalovan::WaitResult::TimedOut:
            break;
        default:
            return false;
        }
    }
    return false;
}

void Widget::check_firmware_update(QByteArray byte)
{
    kalovan::discardReceived(*this);
    const kalovan::BootloaderAnswer answer = kalovan::parseBootloaderAnswer(byte);
    const kalovan::FirmwareTarget *target = answer.hasId ? kalovan::firmwareTarget(answer.id) : nullptr;
    // An unknown board, or an answer too short to tell the bootloader's
    // version: nothing is sent.
    if (target && answer.hasVersion) {
        if (answer.version > target->upToDateAbove || boardMode != target->boardMode) {
            QMessageBox::critical(nullptr, tr("ERROR"), tr("Don't need UPdate!"), QMessageBox::Cancel);
        } else {
            setEnabled(false);
            Donwload_firmware(kalovan::firmwareImagePath(*target));
            setEnabled(true);
        }
    }
    firmware_stopuart();
}

int Widget::Donwload_firmware(QString path)
{
    QByteArray image;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        image = file.readAll();
        file.close();
    }
    // Without an image there is nothing to flash: say so and leave the board
    // in its bootloader untouched.
    if (image.isEmpty()) {
        QMessageBox::critical(nullptr, tr("ERROR"), tr("No firmware image for this board."),
                              QMessageBox::Cancel);
        return 254;
    }

    // One progress window per update; the previous one is freed here.
    delete firmwareDialog;
    delete firmwareUi;
    firmwareDialog = new QDialog(this);
    firmwareUi = new Ui_FirwareDialog;
    firmwareUi->setupUi(firmwareDialog);
    firmwareDialog->show();

    // The bootloader's answers are kept for the waits from the first write
    // on, and nothing else may talk to the board meanwhile; neither holds
    // while a message box is up.
    bool sent = false;
    {
        const kalovan::BoardBusy busy(*this);
        const kalovan::HeldInput held(*this);
        const kalovan::FirmwareWirePlan plan = kalovan::planFirmwareTransfer(image);
        writeMyCom(QStringLiteral("~Down"));
        msleep(1);
        sent = true;
        for (int k = 0; sent && k < plan.blocks.size(); ++k) {
            writeMyCom_For_QByteArray(plan.blocks.at(k), plan.blocks.at(k).size(), false);
            sent = com_revice(5000, QStringLiteral("d"), 1);
            if (sent)
                firmwareUi->progressBar->setValue(kalovan::firmwareProgress(k));
        }
        if (sent) {
            if (!plan.remainder.isEmpty())
                writeMyCom_For_QByteArray(plan.remainder, plan.remainder.size(), false);
            writeMyCom_For_QByteArray(QByteArray(1, plan.remainderLength), 1, false);
            writeMyCom(QStringLiteral("~OVER"));
            sent = com_revice(5000, QStringLiteral("d"), 1);
        }
    }
    if (!sent) {
        QMessageBox::critical(nullptr, tr("ERROR"), tr("UPdate FAIL"), QMessageBox::Cancel);
        firmwareDialog->close();
        return 254;
    }

    firmwareUi->progressBar->setValue(100);
    QMessageBox::information(nullptr, tr("UPdate Success"),
                             tr("UPdate Success,Restart the controller,Please."), QMessageBox::Cancel);
    firmwareDialog->close();
    return 0;
}

void Widget::firmware_stopuart()
{
    stopUart();
    showSerialClosed();
}
