/*
 * Answers a file question through a replaceable chooser when one is set, otherwise through Qt's
 * save or open dialog, as the question's save flag picks.
 */
#include "file_choice.h"

#include <QFileDialog>

namespace kalovan {

namespace {
// A function-local static, built on first use.
FileChooser &chooser()
{
    static FileChooser c;
    return c;
}
} // namespace

void setFileChooser(FileChooser c)
{
    chooser() = std::move(c);
}

QString chooseFile(QWidget *parent, const FileQuestion &question)
{
    if (chooser())
        return chooser()(question);
    if (question.save)
        return QFileDialog::getSaveFileName(parent, question.title, question.startPath, question.filter);
    return QFileDialog::getOpenFileName(parent, question.title, question.startPath, question.filter);
}

} // namespace kalovan
