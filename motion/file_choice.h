#ifndef KALOVAN_FILE_CHOICE_H
#define KALOVAN_FILE_CHOICE_H

// The file dialogs of the action-group file. Tests answer them through
// setFileChooser instead of a modal dialog.

#include <functional>

#include <QString>

class QWidget;

namespace kalovan {

struct FileQuestion {
    bool save = false; // a save dialog, else an open dialog
    QString title;
    QString startPath;
    QString filter;
};

// The chosen file name, empty when the user cancelled.
QString chooseFile(QWidget *parent, const FileQuestion &question);

// Replaces the dialogs; an empty function restores them.
using FileChooser = std::function<QString(const FileQuestion &)>;
void setFileChooser(FileChooser chooser);

} // namespace kalovan

#endif
