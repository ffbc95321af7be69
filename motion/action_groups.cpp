// The Action Groups window and its group lists: lines "G<group>" with an
// optional "F<count>" that name action groups kept in the board's flash. The
// list is run line by line from the computer, downloaded to the board
// ("~GD") or read back from it ("~GR"). The main window stays disabled while
// the window is open.
#include "widget.h"
#include "ui_ActionGroups.h"
#include "ui_Widget.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>

#include "board_packing.h"
#include "codeeditor.h"
#include "exchange.h"
#include "highlighter.h"
#include "run_support.h"
#include "timing.h"

namespace {

// Longest group list the editor takes, in characters.
constexpr int kListCap = 85000;
constexpr int kChunkAttempts = 60;

// Stop reaches a board behind the TCP link too: it runs the list there.
void stopTcpBoard(Widget &w)
{
    if (w.tcpActive)
        w.sendCommand(QStringLiteral("~ST"));
}

// One run, download or read of the window it was started from. It keeps its
// own watch on that window and on its Stop button: a window that closed stays
// closed for this operation even when a new one has opened meanwhile (and a
// new run has cleared groupStop).
class ListOperation
{
public:
    explicit ListOperation(Widget &w) : w(w), window(w.actionGroupsWindow), form(w.actionGroupsUi),
                                        editor(w.actionGroupsEditor)
    {
        if (!windowOpen())
            return;
        closing = QObject::connect(window, &QObject::destroyed, [this] { stopped = true; });
        stopping = QObject::connect(form->Ag_Stop, &QPushButton::pressed, [this] { stopped = true; });
    }
    ~ListOperation()
    {
        QObject::disconnect(closing);
        QObject::disconnect(stopping);
    }
    ListOperation(const ListOperation &) = delete;
    ListOperation &operator=(const ListOperation &) = delete;

    bool windowOpen() const { return !window.isNull() && form && editor; }
    QString text() const { return windowOpen() ? editor->toPlainText() : QString(); }

    // The busy set: the tiles in use, and the window's controls but Stop.
    void setBusy(bool busy)
    {
        kalovan::enableTilesInUse(w, !busy);
        if (!windowOpen())
            return;
        for (QWidget *control : {static_cast<QWidget *>(form->Ag_Add), static_cast<QWidget *>(form->Ag_Delete),
                                 static_cast<QWidget *>(form->Ag_Clear), static_cast<QWidget *>(form->Ag_Run),
                                 static_cast<QWidget *>(form->Ag_Group_Download),
                                 static_cast<QWidget *>(form->Ag_Group_Read), static_cast<QWidget *>(editor)})
            control->setEnabled(!busy);
    }

    void setProgress(int value)
    {
        if (windowOpen())
            form->progressBarAG->setValue(value);
    }

    // Shows a line of the list selected, as the run reaches it.
    void showLine(int line)
    {
        if (!windowOpen())
            return;
        QTextCursor cursor(editor->document()->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }

    void setText(const QString &text)
    {
        if (windowOpen())
            editor->setPlainText(text);
    }

    // Stop was pressed in this window, or the window went away.
    bool stopped = false;

private:
    Widget &w;
    QPointer<QMainWindow> window;
    Ui_ActionGroups *form;
    QPointer<CodeEditor> editor;
    QMetaObject::Connection closing;
    QMetaObject::Connection stopping;
};

void warnInvalid()
{
    QMessageBox::warning(nullptr, Widget::tr("warning"), Widget::tr("Data is not valid !"), QMessageBox::Cancel);
}

} // namespace

// ---- the window ---------------------------------------------------------------

void Widget::slotActionAG()
{
    auto *window = new QMainWindow(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    actionGroupsUi = new Ui_ActionGroups;
    actionGroupsUi->setupUi(window);
    window->setWindowTitle(tr("Action Groups"));
    // Without a board identified over the serial line there is nothing to
    // download to or read from.
    if (!usbLine) {
        actionGroupsUi->Ag_Group_Read->hide();
        actionGroupsUi->Ag_Group_Download->hide();
    }
    actionGroupsEditor = new CodeEditor(this, false);
    actionGroupsUi->gridLayout_textedit_run->addWidget(actionGroupsEditor);
    actionGroupsUi->Ag_Add->hide();
    actionGroupsWindow = window;
    window->show();

    connect(window, SIGNAL(destroyed()), this, SLOT(slotActionGroupclose()));
    connect(actionGroupsUi->Ag_Run, SIGNAL(pressed()), this, SLOT(slotAGRun()));
    connect(actionGroupsUi->Ag_Stop, SIGNAL(pressed()), this, SLOT(slotAG_Stop()));
    connect(actionGroupsEditor, SIGNAL(cursorPositionChanged()), this, SLOT(slotAGCursorChange_only()));
    connect(actionGroupsUi->Ag_Delete, SIGNAL(pressed()), this, SLOT(slotAG_Del()));
    connect(actionGroupsUi->Ag_Clear, SIGNAL(pressed()), this, SLOT(slotAG_Remove()));
    connect(actionGroupsUi->Ag_Group_Download, SIGNAL(pressed()), this, SLOT(slotAG_Group_Download()));
    connect(actionGroupsUi->Ag_Group_Read, SIGNAL(pressed()), this, SLOT(slotAg_Read_Group()));

    // Disabling the main window disables its child windows as well; this one
    // is enabled again so that it alone takes input.
    setEnabled(false);
    window->setEnabled(true);

    highlightIfEnabled(actionGroupsEditor->document(), *settings, theme);
    if (theme == QLatin1String("Light"))
        actionGroupsEditor->setStyleSheet(QStringLiteral("background-color: #ffffff;font-size : 17px;"));
    else if (theme == QLatin1String("Dark"))
        actionGroupsEditor->setStyleSheet(QStringLiteral("background-color: #242424;font-size : 17px;"));
    actionGroupsClosed = false;
}

void Widget::slotActionGroupclose()
{
    // Runs while the window is being deleted; its widgets still exist. Only
    // one window is open at a time, so the window going away is the one whose
    // form and editor these are.
    if (sender() && sender() != actionGroupsWindow)
        return;
    groupStop = true;
    actionGroupsClosed = true;
    stopTcpBoard(*this);
    kalovan::actionGroupsDialogClosed(*this);
    setEnabled(true);
    delete actionGroupsUi;
    actionGroupsUi = nullptr;
    actionGroupsEditor = nullptr;
    actionGroupsWindow = nullptr;
}

void Widget::slotAG_Stop()
{
    groupStop = true;
    writeMyCom(QStringLiteral("~ST"));
    stopTcpBoard(*this);
}

void Widget::slotAG_Del()
{
    CodeEditor *editor = actionGroupsEditor;
    QTextCursor cursor = editor->textCursor();
    const int position = cursor.position();
    cursor.movePosition(QTextCursor::StartOfLine);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // The line break that ended the line before (none before the first line).
    cursor.deletePreviousChar();
    editor->setTextCursor(cursor);

    editor->setPlainText(editor->toPlainText());

    QTextCursor shown(editor->document());
    shown.setPosition(qMin(position, editor->document()->characterCount() - 1));
    shown.movePosition(QTextCursor::StartOfLine);
    shown.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    editor->setTextCursor(shown);
}

void Widget::slotAG_Remove()
{
    actionGroupsEditor->clear();
}

void Widget::slotAGCursorChange_only()
{
    CodeEditor *editor = actionGroupsEditor;
    if (!editor)
        return;
    const QString text = editor->toPlainText();
    if (text.size() <= kListCap)
        return;
    // What was just typed or pasted lies before the cursor: its excess goes.
    const int excess = int(text.size()) - kListCap;
    const int position = editor->textCursor().position();
    QString kept;
    int cursorAt = 0;
    if (position >= excess) {
        kept = text.left(position - excess) + text.mid(position);
        cursorAt = position - excess;
    } else {
        // A text set by the program, cursor at its start: the end goes.
        kept = text.left(kListCap);
        cursorAt = qMin(position, kListCap);
    }
    editor->setPlainText(kept);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(cursorAt);
    editor->setTextCursor(cursor);
}

// ---- the group-list operations ------------------------------------------------

bool Widget::GroupfileIsValid(QString text)
{
    static const QRegularExpression invalid(QStringLiteral("[^GF0-9\n]"));
    return !invalid.match(text).hasMatch();
}

void Widget::slotAGRun()
{
    if (kalovan::boardBusy(*this))
        return;
    const kalovan::BoardBusy busy(*this);
    ListOperation op(*this);
    if (!op.windowOpen())
        return;
    const QString text = op.text();
    if (!GroupfileIsValid(text)) {
        warnInvalid();
        return;
    }
    if (!kalovan::prepareRunLink(*this))
        return;
    // A pass runs from the line at position 1 (the second line when the first
    // is empty) up to the first empty line.
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int first = text.startsWith(QLatin1Char('\n')) ? 1 : 0;
    int end = first;
    while (end < lines.size() && !lines.at(end).isEmpty())
        ++end;
    if (end == first)
        return;

    bool again = true;
    while (again) {
        op.setBusy(true);
        groupStop = false;
        // The Loop box is read once per pass; the disabled main window keeps
        // it as it was when this window opened.
        ui->checkBox_runloop->setEnabled(true);
        const bool loop = ui->checkBox_runloop->isChecked();
        kalovan::LineResult result = kalovan::LineResult::Ok;
        // After a Stop (or the window's closing) no further line is sent, even
        // when the answer to the current one came in meanwhile.
        for (int i = first; i < end && result == kalovan::LineResult::Ok && !op.stopped; ++i) {
            op.showLine(i);
            const QString &line = lines.at(i);
            result = kalovan::groupLine(*this, line, [&op] { return op.stopped; });
        }
        // A group line waits for its "OK" without a time limit, whatever
        // stray bytes the board sends meanwhile: only Stop, a closed window
        // or a closed link end the run, Loop or not.
        again = loop && result == kalovan::LineResult::Ok && !op.stopped;
    }
    // Over a TCP link alone there is no serial input to drop (and no
    // "NOT opened yet" to log after a run that went well).
    if (isConnected() == 1)
        readMyCom(-1);
    op.setBusy(false);
}

bool Widget::slotAG_Group_Download()
{
    if (kalovan::boardBusy(*this))
        return false;
    const kalovan::BoardBusy busy(*this);
    ListOperation op(*this);
    if (!op.windowOpen())
        return false;
    const QString text = op.text();
    if (!GroupfileIsValid(text)) {
        warnInvalid();
        return false;
    }
    // An empty list would store nothing: saying "Download Success" for it
    // would be wrong.
    if (QString(text).remove(QLatin1Char('\n')).isEmpty()) {
        QMessageBox::warning(nullptr, tr("warning"), tr("The group list is empty: there is nothing to download."),
                             QMessageBox::Cancel);
        return false;
    }
    op.setBusy(true);
    op.setProgress(2);
    const QString payload = kalovan::packGroupList(text);
    logLine(tr("Downloading ..."));
    writeMyCom(QStringLiteral("~GD"));
    op.setProgress(0);

    kalovan::ChunkOptions options;
    options.form = kalovan::ChunkForm::GroupList;
    options.ackPasses = kChunkAttempts;
    options.progress = [this, &op](int acknowledged, int) {
        ui->sysViewer->insertPlainText(QStringLiteral("."));
        if (acknowledged % 3 == 0)
            op.setProgress(acknowledged / 3);
    };
    // Stop and closing the window end the wait for the board as well.
    options.stop = [&op] { return op.stopped; };
    const bool ok = kalovan::chunkedTransfer(*this, payload, options);
    if (ok) {
        logLine(tr("%1: Download Success").arg(getCurrentSerialNo()));
        op.setProgress(100);
    } else if (op.stopped && !windowClosing) {
        // The board holds part of the list at most. (Closing the main window
        // closed this one: nothing is reported after it has gone.)
        logLine(tr("%1: Download FAIL").arg(getCurrentSerialNo()));
    }
    op.setBusy(false);
    return ok;
}

bool Widget::slotAg_Read_Group()
{
    if (kalovan::boardBusy(*this))
        return false;
    const kalovan::BoardBusy busy(*this);
    ListOperation op(*this);
    if (!op.windowOpen())
        return false;
    op.setBusy(true);
    readMyCom(-1);
    readMyCom(-1);
    logLine(tr("Reading ..."));
    kalovan::pollPause(this, 10);

    int steps = 0;
    QByteArray answer;
    const kalovan::EndMarkResult result =
        kalovan::endMarkRead(*this, {QStringLiteral("~GR")}, &answer, [&op] { return op.stopped; }, false,
                             [&](int received) {
            const int index = received - 1;
            if (index % 655 == 0)
                ++steps;
            if (index % 6550 == 0)
                ui->sysViewer->insertPlainText(QStringLiteral("."));
            op.setProgress(qMin(steps, 95));
        });
    // Bytes the packing never writes are noise or no list at all: nothing of
    // them reaches the editor.
    const bool notList = result == kalovan::EndMarkResult::Ok && !kalovan::isGroupListAnswer(answer);
    const bool ok = result == kalovan::EndMarkResult::Ok && !notList;
    if (notList) {
        QMessageBox::critical(nullptr, tr("Error"), tr("The board's answer is not a group list."),
                              QMessageBox::Cancel);
    } else if (ok) {
        op.setProgress(100);
        logLine(tr("%1: Read Success").arg(getCurrentSerialNo()));
        logLine(tr("Processing ..."));
        op.setText(kalovan::unpackGroupList(answer));
        logLine(tr("Process Success"));
    } else if (result == kalovan::EndMarkResult::Stopped && !op.stopped) {
        // The port is closed (an answer too long or missing was shown already).
        QMessageBox::critical(nullptr, tr("Error"), tr("Can't read the data!"), QMessageBox::Cancel);
    }
    // The main window closing has closed the port: nothing is left to drop.
    if (!windowClosing)
        readMyCom(-1);
    op.setBusy(false);
    return ok;
}
