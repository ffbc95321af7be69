// Export and Import: all 255 action groups, with their aliases, as one XML
// file on the computer.
#include "widget.h"
#include "ui_Widget.h"

#include <QComboBox>
#include <QCoreApplication>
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
    // A character XML has no place for would make the writer fail half-way;
    // name the group that holds it, so the user can find it.
    if (const std::optional<kalovan::UncarriableCharacter> bad =
            kalovan::findUncarriableCharacter(groupText, groupAlias, kalovan::kGroupCount)) {
        const QString code = QStringLiteral("U+%1").arg(uint(bad->code), 4, 16, QLatin1Char('0')).toUpper();
        logLine(bad->line == 0
                    ? tr("Export failed: the alias of group %1 holds a character (%2) that an action-group file "
                         "cannot hold; nothing was written.")
                          .arg(bad->group)
                          .arg(code)
                    : tr("Export failed: group %1, line %2 holds a character (%3) that an action-group file "
                         "cannot hold; nothing was written.")
                          .arg(bad->group)
                          .arg(bad->line)
                          .arg(code));
        return;
    }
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

    // The window keeps handling events while a file is read and applied.
    const auto pause = [] { QCoreApplication::processEvents(); };
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        logLine(tr("File content is not valid !"));
        return;
    }
    const std::optional<QByteArray> bytes = kalovan::readAtMost(&file, kalovan::kMaxGroupFileBytes, pause);
    file.close();
    if (!bytes) {
        logLine(tr("Import refused: the file is larger than 255 action groups can need; no group was changed."));
        return;
    }
    // The whole file is checked before anything is applied: a file that is
    // not an action-group file changes no group.
    const kalovan::GroupFileCheck check = kalovan::readGroupFile(*bytes, {}, pause);
    switch (check.status) {
    case kalovan::GroupFileStatus::NotValid:
        logLine(tr("File content is not valid !"));
        return;
    case kalovan::GroupFileStatus::GroupTooLarge:
        logLine(tr("Import refused: group %1 in the file is longer than an action group can be; no group was "
                   "changed.")
                    .arg(check.group));
        return;
    case kalovan::GroupFileStatus::Valid:
        break;
    }
    kalovan::readGroupFile(
        *bytes,
        [this](const kalovan::ImportedGroup &imported) {
            groupText[imported.group] = imported.text;
            ui->comboAG->setCurrentIndex(imported.group);
            // Showing the group is the program's cursor move: the tiles take
            // its first line, nothing is sent as a line.
            cursorMovedByProgram = true;
            comSender->setPlainText(imported.text);
            groupAlias[imported.group] = imported.alias;
            ui->AGAlias_lineEdit->setText(imported.alias);
        },
        pause);
}
