/*
 * Prepares the process, shows the board chooser and runs the event loop.
 */
#include <QApplication>

#include "choose.h"
#include "startup.h"

int main(int argc, char **argv)
{
    kalovan::prepareProcess();
    QApplication app(argc, argv);
    choose chooser;
    chooser.setAttribute(Qt::WA_QuitOnClose);
    chooser.show();
    return app.exec();
}
