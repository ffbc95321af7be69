// The Help menu's About and Change Log windows: any number may be open at
// once; each one owns its form, and the window keeps a pointer to the form of
// the one opened last.
#include "widget.h"
#include "ui_Dialog.h"
#include "ui_changelog.h"

#include <QPushButton>

#include "formdialog.h"

void Widget::slotActionAbout()
{
    auto *dialog = new FormDialog<Ui_Dialog>(this);
    aboutUi = dialog->form();
    aboutUiOwner = dialog;
    dialog->show();
    connect(dialog, SIGNAL(destroyed()), this, SLOT(slotActAboutClose()));
}

void Widget::slotActAboutClose()
{
    // The dialog has freed its own form; forget it if it was the latest.
    if (sender() && sender() == aboutUiOwner) {
        aboutUi = nullptr;
        aboutUiOwner = nullptr;
    }
}

void Widget::slotActionChangeLog()
{
    auto *dialog = new FormDialog<Ui_changelog>(this);
    changeLogUi = dialog->form();
    changeLogUiOwner = dialog;
    dialog->show();
    connect(dialog, SIGNAL(destroyed()), this, SLOT(slotActChangeLogClose()));
    connect(changeLogUi->pushButton, &QPushButton::clicked, dialog, &QDialog::close);
}

void Widget::slotActChangeLogClose()
{
    if (sender() && sender() == changeLogUiOwner) {
        changeLogUi = nullptr;
        changeLogUiOwner = nullptr;
    }
}
