#include <QApplication>

#include "choose.h"
#include "loghandler.h"

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT3D_RENDERER", "opengl");

    // Diagnostics are discarded for the whole run.
    qInstallMessageHandler(zembrix_log);
    qInstallMessageHandler(zembrix_disable_log);

    QApplication app(argc, argv);
    choose chooser;
    chooser.setAttribute(Qt::WA_QuitOnClose);
    chooser.show();
    return app.exec();
}
