// Action groups in a sync board's flash: Download sends every group that has
// text, Read fetches all 255 back into the store, Erase clears them. Each runs
// inside its button's slot with the ONLINE, Panel and Instruction Sender
// boxes disabled, and enables them again on every way out.
#include "widget.h"
#include "ui_Widget.h"

#include <QGroupBox>
#include <QMessageBox>
#include <QProgressBar>
#include <QTextBrowser>

#include "board_packing.h"
#include "codeeditor.h"
#include "exchange.h"
#include "group_file.h"
#include "run_support.h"
#include "timing.h"

namespace {

// Attempts of 1000 ms an acknowledgement is given: each chunk's "f", the
// erase's "E". On a quiet line either is taken as soon as it arrives.
constexpr int kChunkAttempts = 60;
constexpr int kEraseAttempts = 80;

// The main window closing ends a transfer where it waits, without a word:
// nothing may be reported after the window has gone.
kalovan::StopTest windowGoing(Widget &w)
{
    return [&w] { return w.windowClosing; };
}

void enableTransferBoxes(Widget &w, bool enabled)
{
    w.ui->gbOnline->setEnabled(enabled);
    w.ui->groupBox->setEnabled(enabled);
    w.ui->gbCOMSender->setEnabled(enabled);
}

// Progress of a download or read: one step before every third group.
class GroupProgress
{
public:
    void before(Widget &w, int group)
    {
        if (group % 3 == 0)
            ++m_steps;
        w.ui->progressBarAG->setValue(m_steps);
    }

private:
    int m_steps = 0;
};

QString unstorableMessage(int group, const kalovan::UnstorableLine &bad)
{
    switch (bad.kind) {
    case kalovan::UnstorableLine::LongValue:
        return Widget::tr("Group %1, line %2: the number %3 has more than four digits; the board cannot keep it.")
            .arg(group)
            .arg(bad.line)
            .arg(bad.what);
    case kalovan::UnstorableLine::Channel:
        return Widget::tr("Group %1, line %2: the channel %3 is above 99; the board cannot keep it.")
            .arg(group)
            .arg(bad.line)
            .arg(bad.what);
    case kalovan::UnstorableLine::ReadsBack:
        return Widget::tr("Group %1, line %2: the board would give this line back as \"%3\"; it cannot keep it "
                          "as written.")
            .arg(group)
            .arg(bad.line)
            .arg(bad.what);
    case kalovan::UnstorableLine::Character:
        break;
    }
    return Widget::tr("Group %1, line %2: the board cannot keep the character \"%3\".")
        .arg(group)
        .arg(bad.line)
        .arg(bad.what);
}

// Shows a group read back in the editor. The cursor handler sets the tiles
// from its first line, but their moves are not sent: the board is in the
// middle of a transfer.
void showReadGroup(Widget &w, const QString &text)
{
    kalovan::linkTileSends(w, false);
    w.cursorMovedByProgram = true;
    w.comSender->setPlainText(text);
    // The handler clears the mark; an empty group leaves the handler out.
    w.cursorMovedByProgram = false;
    kalovan::linkTileSends(w, true);
}

} // namespace

int Widget::slotAGDownload()
{
    if (kalovan::boardBusy(*this))
        return -1;
    // What the board cannot keep is refused before anything is sent, so the
    // board never holds half of a download.
    for (int g = 0; g < kalovan::kGroupCount; ++g) {
        if (groupText[g].isEmpty())
            continue;
        if (const std::optional<kalovan::UnstorableLine> bad = kalovan::findUnstorableLine(groupText[g])) {
            QMessageBox::warning(nullptr, tr("warning"), unstorableMessage(g, *bad), QMessageBox::Cancel);
            return -1;
        }
    }

    const kalovan::BoardBusy busy(*this);
    ui->progressBarAG->setValue(0);
    enableTransferBoxes(*this, false);
    GroupProgress progress;
    int last = 0;
    for (int g = 0; g < kalovan::kGroupCount; ++g) {
        progress.before(*this, g);
        char number[10];
        kalovan::litoa(g, number, int(sizeof number));
        if (groupText[g].isEmpty())
            continue;
        logLine(tr("Downloading Group%1").arg(QString::fromLatin1(number)));
        last = DownloadAG_Date(groupText[g], QString::fromLatin1(number), true, false);
        if (last == -1 && windowClosing) {
            // Ended by the closing window: no failure to report.
            enableTransferBoxes(*this, true);
            return -1;
        }
        if (last == -1) {
            logLine(tr("%1: Download FAIL").arg(getCurrentSerialNo()));
            kalovan::sayOnline(*this);
            enableTransferBoxes(*this, true);
            return -1;
        }
    }
    if (last == 1)
        logLine(tr("%1: Download Success").arg(getCurrentSerialNo()));
    ui->progressBarAG->setValue(100);
    kalovan::discardReceived(*this);
    enableTransferBoxes(*this, true);
    writeMyCom(QStringLiteral("~OL"));
    return 0;
}

int Widget::DownloadAG_Date(QString DataAG, QString DataAGNO, bool AGNO, bool OFFORAG)
{
    // Every download names its group after "r"; there is no other form.
    Q_UNUSED(AGNO)
    const QString groupByte = kalovan::str2Hex2(DataAGNO);
    kalovan::enableTilesInUse(*this, false);
    const QString payload = kalovan::packActionGroup(DataAG);

    int result = -1;
    if (writeMyCom(QStringLiteral("~PU")) >= 0) {
        writeMyCom(QStringLiteral("r"));
        writeMyCom(groupByte);
        kalovan::ChunkOptions options;
        options.form = kalovan::ChunkForm::ActionData;
        options.logDownloading = OFFORAG;
        options.ackPasses = kChunkAttempts;
        options.progress = [this](int acknowledged, int) {
            if (acknowledged % 30 == 0)
                ui->sysViewer->insertPlainText(QStringLiteral("."));
        };
        options.stop = windowGoing(*this);
        // An empty payload still gets its end mark, so the board always
        // learns where the group ends.
        result = kalovan::chunkedTransfer(*this, payload, options) ? 1 : -1;
    }
    kalovan::enableTilesInUse(*this, true);
    return result;
}

int Widget::slotAg_Read_ALL()
{
    if (kalovan::boardBusy(*this))
        return -1;
    const kalovan::BoardBusy busy(*this);
    kalovan::enableTilesInUse(*this, false);
    enableTransferBoxes(*this, false);
    ui->progressBarAG->setValue(0);
    const kalovan::StopTest closing = windowGoing(*this);
    const auto endedByClosing = [this] {
        enableTransferBoxes(*this, true);
        kalovan::enableTilesInUse(*this, true);
        return -1;
    };
    GroupProgress progress;
    for (int g = 0; g < kalovan::kGroupCount; ++g) {
        logLine(tr("Reading Group%1 ...").arg(g));
        kalovan::discardReceived(*this);
        if (kalovan::pollPauseUntil(this, 10, closing))
            return endedByClosing();
        readMyCom_For_QByteArray(1);
        progress.before(*this, g);

        QByteArray answer;
        const kalovan::EndMarkResult result = kalovan::endMarkRead(
            *this, {QStringLiteral("~FX"), QStringLiteral("G%1").arg(g), QStringLiteral("\r\n")}, &answer,
            closing, false);
        if (windowClosing)
            return endedByClosing();
        // Bytes the packing never writes are noise or no group at all:
        // unpacked, they would become text the group never held.
        const bool notGroup = result == kalovan::EndMarkResult::Ok && !kalovan::isActionGroupAnswer(answer);
        if (result != kalovan::EndMarkResult::Ok || notGroup) {
            // A closed port; an answer too long or missing was shown already.
            if (result == kalovan::EndMarkResult::Stopped)
                QMessageBox::critical(nullptr, tr("Error"), tr("Can't read the data!"), QMessageBox::Cancel);
            if (notGroup)
                QMessageBox::critical(nullptr, tr("Error"),
                                      tr("Read stopped at group %1: the board's answer is not action-group data.")
                                          .arg(g),
                                      QMessageBox::Cancel);
            kalovan::sayOnline(*this);
            enableTransferBoxes(*this, true);
            kalovan::enableTilesInUse(*this, true);
            return -1;
        }
        logLine(tr("%1: Read Success").arg(getCurrentSerialNo()));
        if (answer.size() < 3) {
            groupText[g].clear();
            // The editor and the store keep showing the same text.
            if (g == getGroupAG())
                showReadGroup(*this, QString());
        } else {
            logLine(tr("Processing ..."));
            groupText[g] = kalovan::unpackActionGroup(answer);
            ui->comboAG->setCurrentIndex(g);
            showReadGroup(*this, groupText[g]);
            logLine(tr("Process Success"));
            if (kalovan::pollPauseUntil(this, 1000, closing))
                return endedByClosing();
        }
        kalovan::discardReceived(*this);
    }
    ui->progressBarAG->setValue(100);
    kalovan::enableTilesInUse(*this, true);
    kalovan::sayOnline(*this);
    enableTransferBoxes(*this, true);
    return 0;
}

void Widget::slotFlashErase()
{
    const QString port = getCurrentSerialNo();
    if (kalovan::boardBusy(*this))
        return;
    if (isConnected() != 1) {
        logLine(tr("%1: NOT opened yet").arg(port));
        return;
    }
    const kalovan::BoardBusy busy(*this);
    enableTransferBoxes(*this, false);
    logLine(tr("%1: Erasing ...").arg(port));
    ui->progressBarAG->setValue(0);
    kalovan::WaitResult result = kalovan::WaitResult::LinkClosed;
    QByteArray attemptRead;
    {
        const kalovan::HeldInput held(*this);
        const bool quietBefore = kalovan::dropAndTellQuiet(*this);
        if (writeMyCom(QStringLiteral("~ER")) <= 0) {
            enableTransferBoxes(*this, true);
            kalovan::sayOnline(*this);
            return;
        }
        // "E" counts at once when it is the first thing after "~ER" on a
        // quiet line; else once the line falls quiet after it, with a few
        // stray bytes around it at most: an "E" inside a stream (a board that
        // keeps talking, noise) is no answer. What the latest attempt read
        // decides how a failed erase is reported.
        kalovan::ReplyWait wait;
        wait.passes = kEraseAttempts;
        wait.waitMs = 1000;
        wait.rule = kalovan::acknowledgement("E", kalovan::kReplyStrayBytes, kalovan::kReplyQuietMs, quietBefore);
        wait.onPass = [&](int pass) {
            const int r = pass - 1;
            if (r == 20 || r == 50)
                logLine(tr("%1: Erasing ...").arg(port));
            ui->progressBarAG->setValue(r);
        };
        kalovan::ReplyScan scan(wait.rule);
        result = kalovan::waitForReply(*this, wait, scan, windowGoing(*this));
        attemptRead = scan.attemptFirstByte();
    }

    if (result == kalovan::WaitResult::Stopped) {
        // Ended by the closing window: no failure to report.
        enableTransferBoxes(*this, true);
    } else if (result == kalovan::WaitResult::Ok) {
        logLine(tr("%1: Erase success").arg(port));
        ui->progressBarAG->setValue(100);
        enableTransferBoxes(*this, true);
        kalovan::sayOnline(*this);
    } else if (attemptRead.isEmpty()) {
        logLine(tr("%1: Error: Erase timeout").arg(port));
        enableTransferBoxes(*this, true);
        writeMyCom(QStringLiteral("~OL"));
    } else {
        logLine(tr("%1: Erase return fail [%2]").arg(port, QString::fromUtf8(attemptRead)));
        enableTransferBoxes(*this, true);
        kalovan::sayOnline(*this);
    }
}
