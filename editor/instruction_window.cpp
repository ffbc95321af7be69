// The Instruction window: edits the text and alias of one action group at a
// time, writing every change straight into the main window's group arrays.
#include "widget.h"
#include "ui_Instruction.h"
#include "ui_Widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <iterator>

#include "appsettings.h"
#include "codeeditor.h"
#include "highlighter.h"

namespace {

// Gives the editor the style sheet of a theme and font size; a theme
// without its own colours leaves the editor's style sheet alone.
void styleEditor(QWidget *editor, const QString &theme, int fontSize)
{
    if (theme == QLatin1String("Light"))
        editor->setStyleSheet(QStringLiteral("background-color: #ffffff;font-size : %1px;").arg(fontSize));
    else if (theme == QLatin1String("Dark"))
        editor->setStyleSheet(QStringLiteral("background-color: #242424;font-size : %1px;").arg(fontSize));
}

// The group the window's group box shows (its items are the group numbers).
int windowGroup(const Ui_Instruction *ui)
{
    return kalovan::settingsInt(ui->comboAG->currentText());
}

// Shows a group's text and alias in an editor and an alias field.
void showGroup(const Widget &w, int group, QPlainTextEdit *editor, QLineEdit *alias)
{
    if (!Widget::isGroupSlot(group))
        return;
    editor->setPlainText(w.groupText[group]);
    alias->setText(w.groupAlias[group]);
}

} // namespace

void Widget::slotInstruction()
{
    if (instructionOpen && instructionWindow) {
        instructionWindow->raise();
        instructionWindow->activateWindow();
        return;
    }

    setEnabled(false);

    instructionWindow = new QMainWindow;
    instructionWindow->setAttribute(Qt::WA_DeleteOnClose);
    instructionUi = new Ui_Instruction;
    instructionUi->setupUi(instructionWindow);

    instructionEditor = new CodeEditor(this, false);
    instructionUi->gridLayout_textedit_run->addWidget(instructionEditor);

    const int group = getGroupAG();
    instructionUi->comboAG->setCurrentIndex(group);
    instructionUi->comboFont->setCurrentIndex(7);
    showGroup(*this, group, instructionEditor, instructionUi->AGAlias_lineEdit);

    instructionOpen = true;
    instructionWindow->show();

    // Connected after the group is loaded, so loading stores nothing.
    connect(instructionWindow, SIGNAL(destroyed()), this, SLOT(slotInstructionclose()));
    connect(instructionUi->comboAG, SIGNAL(activated(int)), this, SLOT(slotInstruction_comboAG()));
    connect(instructionUi->comboFont, SIGNAL(activated(int)), this, SLOT(slotInstruction_comboFont()));
    connect(instructionEditor, SIGNAL(textChanged()), this, SLOT(slotInstruction_Editor_replace()));
    connect(instructionUi->AGAlias_lineEdit, SIGNAL(textEdited(QString)), this,
            SLOT(slotInstruction_AGAlias(QString)));

    highlightIfEnabled(instructionEditor->document(), *settings, theme);

    instructionEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    instructionEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    instructionEditor->setWordWrapMode(QTextOption::NoWrap);

    styleEditor(instructionEditor, theme, 17);
}

void Widget::slotInstruction_comboAG()
{
    loadingGroup = true;
    showGroup(*this, windowGroup(instructionUi), instructionEditor, instructionUi->AGAlias_lineEdit);
    QTextCursor cursor = instructionEditor->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::EndOfBlock);
    instructionEditor->setTextCursor(cursor);
    loadingGroup = false;
}

void Widget::slotInstruction_Editor_replace()
{
    const int group = windowGroup(instructionUi);
    if (isGroupSlot(group))
        groupText[group] = instructionEditor->toPlainText();
}

void Widget::slotInstruction_AGAlias(QString text)
{
    const int group = windowGroup(instructionUi);
    if (isGroupSlot(group))
        groupAlias[group] = text;
}

void Widget::slotInstruction_comboFont()
{
    styleEditor(instructionEditor, theme, kalovan::settingsInt(instructionUi->comboFont->currentText()));
}

void Widget::slotInstructionclose()
{
    // Runs while the closed window is being deleted; its widgets still exist.
    instructionOpen = false;
    ui->comboAG->setCurrentIndex(windowGroup(instructionUi));

    // Showing the chosen group moves the main editor's cursor. That move is
    // the program's, not the user's: it must neither send the line to the
    // board nor set the tiles (whose moves would be sent), so the main
    // window's cursor handling is kept out of it. The first line is selected
    // as the cursor handling would, so Edit and Replace act on a whole line.
    const bool linked =
        disconnect(comSender, SIGNAL(cursorPositionChanged()), this, SLOT(slotCursorChange()));
    showGroup(*this, getGroupAG(), comSender, ui->AGAlias_lineEdit);
    if (!comSender->document()->isEmpty()) {
        QTextCursor line(comSender->document()->firstBlock());
        line.movePosition(QTextCursor::EndOfBlock);
        line.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        comSender->setTextCursor(line);
    }
    if (linked)
        connect(comSender, SIGNAL(cursorPositionChanged()), this, SLOT(slotCursorChange()));

    setEnabled(true);

    delete instructionUi;
    instructionUi = nullptr;
    instructionEditor = nullptr;
    instructionWindow = nullptr;
}
