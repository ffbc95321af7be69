// The yardstick of the start-up benchmark: a bare Qt main window, shown.
#include <QApplication>
#include <QMainWindow>

#include "shown_probe.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    startupbench::quitWhenShown<QMainWindow>(&app);
    QMainWindow window;
    window.show();
    return app.exec();
}
