// The program's start as the start-up benchmark times it: app/main.cpp's
// steps, then, once the chooser is on screen, a click on the sync boards'
// button as a user would make it; ends when the main window has painted.
#include <QApplication>
#include <QPushButton>

#include "choose.h"
#include "shown_probe.h"
#include "startup.h"
#include "ui_choose.h"
#include "widget.h"

int main(int argc, char **argv)
{
    kalovan::prepareProcess();
    QApplication app(argc, argv);
    startupbench::FirstPaint<choose> clickSync([](choose *chooser) { chooser->ui->pushButton_sync->click(); });
    startupbench::quitWhenShown<Widget>(&app);
    choose chooser;
    chooser.setAttribute(Qt::WA_QuitOnClose);
    chooser.show();
    return app.exec();
}
