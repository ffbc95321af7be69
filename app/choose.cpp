/*
 * Builds the board-kind chooser window. It titles the window with the program version and styles
 * its two picture buttons alike. A click opens a parentless main window for board mode 0 (sync) or
 * 1 (async), then hides the chooser.
 */
#include "choose.h"
#include "ui_choose.h"

#include "startup.h"
#include "version.h"
#include "widget.h"

choose::choose(QWidget *parent) : QWidget(parent)
{
    // The buttons' size hints measure text when the chooser is first shown;
    // the fonts are read meanwhile, while the pictures load.
    kalovan::loadFontsMeanwhile();
    // The form structure is owned here and freed in the destructor.
    ui = new Ui_choose;
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Zembrix -- Kalovan choose board  Ver: %1.%2.%3")
                       .arg(kalovan::kVersionMajor)
                       .arg(kalovan::kVersionMinor)
                       .arg(kalovan::kVersionPatch));
    const QString buttonStyle = QStringLiteral("QPushButton{border:2px solid black;background-color:white;}"
                                               "QPushButton:hover{border:10px solid gray;}");
    ui->pushButton_sync->setStyleSheet(buttonStyle);
    ui->pushButton_async->setStyleSheet(buttonStyle);
    connect(ui->pushButton_sync, &QPushButton::clicked, this, &choose::openSyncGUI);
    connect(ui->pushButton_async, &QPushButton::clicked, this, &choose::openAsyncGUI);
}

choose::~choose()
{
    delete ui;
}

void choose::openSyncGUI()
{
    openMainWindow(0);
}

void choose::openAsyncGUI()
{
    openMainWindow(1);
}

void choose::openMainWindow(int boardMode)
{
    // With no parent, the main window is not owned by the chooser. Its WA_QuitOnClose flag lets
    // closing it end the application.
    auto *window = new Widget(boardMode, nullptr);
    window->setAttribute(Qt::WA_QuitOnClose);
    window->show();
    // The chooser is only hidden, not closed or deleted. It lives on main's stack for the whole
    // run.
    hide();
}
