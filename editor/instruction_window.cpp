// The Instruction window: edits the text and alias of one action group at a
// time, writing every change straight into the main window's group arrays.
#include "widget.h"
#include "ui_Instruction.h"
#include "ui_Widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>

#include "appsettings.h"
#include "codeeditor.h"
#include "highlighter.h"

namespace {

// The editor's style sheet for a theme and font size; empty for a theme
// without its own colours.
QString instructionStyle(const QString &theme, int fontSize)
{
    if (theme == QLatin1String("Light"))
        return QStringLiteral("background-color: #ffffff;font-size : %1px;").arg(fontSize);
    if (theme == QLatin1String("Dark"))
        return QStringLiteral("background-color: #242424;font-size : %1px;").arg(fontSize);
    return QString();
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
    if (group >= 0 && group < 256) {
        instructionEditor->setPlainText(groupText[group]);
        instructionUi->AGAlias_lineEdit->setText(groupAlias[group]);
    }

    instructionOpen = true;
    instructionWindow->show();

    // Connected after the group is loaded, so loading stores nothing.
    connect(instructionWindow, SIGNAL(destroyed()), this, SLOT(slotInstructionclose()));
    connect(instructionUi->comboAG, SIGNAL(activated(int)), this, SLOT(slotInstruction_comboAG()));
    connect(instructionUi->comboFont, SIGNAL(activated(int)), this, SLOT(slotInstruction_comboFont()));
    connect(instructionEditor, SIGNAL(textChanged()), this, SLOT(slotInstruction_Editor_replace()));
    connect(instructionUi->AGAlias_lineEdit, SIGNAL(textEdited(QString)), this,
            SLOT(slotInstruction_AGAlias(QString)));

    const QString highlight = settings->value(QStringLiteral("HighlightInstruction")).toString();
    if (highlight == QLatin1String("true") || highlight.isEmpty())
        new Highlighter(instructionEditor->document(), theme);

    instructionEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    instructionEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    instructionEditor->setWordWrapMode(QTextOption::NoWrap);

    const QString style = instructionStyle(theme, 17);
    if (!style.isEmpty())
        instructionEditor->setStyleSheet(style);
}

void Widget::slotInstruction_comboAG()
{
    loadingGroup = true;
    const int group = kalovan::settingsInt(instructionUi->comboAG->currentText());
    if (group >= 0 && group < 256) {
        instructionEditor->setPlainText(groupText[group]);
        instructionUi->AGAlias_lineEdit->setText(groupAlias[group]);
    }
    QTextCursor cursor = instructionEditor->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::EndOfBlock);
    instructionEditor->setTextCursor(cursor);
    loadingGroup = false;
}

void Widget::slotInstruction_Editor_replace()
{
    const int group = kalovan::settingsInt(instructionUi->comboAG->currentText());
    if (group >= 0 && group < 256)
        groupText[group] = instructionEditor->toPlainText();
}

void Widget::slotInstruction_AGAlias(QString text)
{
    const int group = kalovan::settingsInt(instructionUi->comboAG->currentText());
    if (group >= 0 && group < 256)
        groupAlias[group] = text;
}

void Widget::slotInstruction_comboFont()
{
    const QString style = instructionStyle(theme, kalovan::settingsInt(instructionUi->comboFont->currentText()));
    if (!style.isEmpty())
        instructionEditor->setStyleSheet(style);
}

void Widget::slotInstructionclose()
{
    // Runs while the closed window is being deleted; its widgets still exist.
    instructionOpen = false;
    ui->comboAG->setCurrentIndex(kalovan::settingsInt(instructionUi->comboAG->currentText()));

    // Showing the chosen group moves the main editor's cursor. That move is
    // the program's, not the user's: it must neither send the line to the
    // board nor set the tiles (whose moves would be sent), so the main
    // window's cursor handling is kept out of it. The first line is selected
    // as the cursor handling would, so Edit and Replace act on a whole line.
    const bool linked =
        disconnect(comSender, SIGNAL(cursorPositionChanged()), this, SLOT(slotCursorChange()));
    const int group = getGroupAG();
    if (group >= 0 && group < 256) {
        comSender->setPlainText(groupText[group]);
        ui->AGAlias_lineEdit->setText(groupAlias[group]);
    }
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
