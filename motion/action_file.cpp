// Export and Import: all 255 action groups, with their aliases, as one XML
// file on the computer.
#include "widget.h"
#include "ui_Widget.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QTextBrowser>

#include "codeeditor.h"
#include "file_choice.h"
#include "group_file.h"

namespace {

kalovan::FileQuestion groupFileQuestion(const Widget &w, bool save)
{
    kalovan::FileQuestion question;
    question.save = save;
    question.title = save ? Widget::tr("Save File") : Widget::tr("Open File");
    question.startPath = w.lastFilePath;
    question.filter = Widget::tr("Text Files(*.xml)");
    return question;
}

} // namespace

void Widget::slotAG_SaveFile()
{
    const QString name = kalovan::chooseFile(this, groupFileQuestion(*this, true));
    if (name.isEmpty())
        return;
    // The file is replaced only once the whole new content is written, so a
    // failed export leaves the old file as it was.
    QSaveFile file(name);
    const bool saved = file.open(QIODevice::WriteOnly)
                       && kalovan::writeGroupFile(&file, groupText, groupAlias, kalovan::kGroupCount)
                       && file.commit();
    if (!saved)
        logLine(tr("Export failed: the file %1 could not be written.").arg(name));
}

void Widget::slotAG_LoadFile()
{
    const QString name = kalovan::chooseFile(this, groupFileQuestion(*this, false));
    if (name.isEmpty())
        return;
    lastFilePath = name;

    // The whole file is read before anything is applied: a file that is not
    // an action-group file changes no group.
    QFile file(name);
    kalovan::GroupFileContent content;
    if (file.open(QIODevice::ReadOnly))
        content = kalovan::readGroupFile(&file);
    if (!content.valid) {
        logLine(tr("File content is not valid !"));
        return;
    }
    for (const kalovan::ImportedGroup &imported : content.groups) {
        groupText[imported.group] = imported.text;
        ui->comboAG->setCurrentIndex(imported.group);
        // Showing the group is the program's cursor move: the tiles take its
        // first line, nothing is sent as a line.
        cursorMovedByProgram = true;
        comSender->setPlainText(imported.text);
        groupAlias[imported.group] = imported.alias;
        ui->AGAlias_lineEdit->setText(imported.alias);
    }
}
