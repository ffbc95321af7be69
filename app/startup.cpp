#include "startup.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QThreadPool>
#include <QtGlobal>

#include "loghandler.h"

namespace kalovan {

void prepareProcess()
{
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT3D_RENDERER", "opengl");

    // The formatting handler first, then the silent one, which stays.
    qInstallMessageHandler(zembrix_log);
    qInstallMessageHandler(zembrix_disable_log);
}

void loadFontsMeanwhile()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

} // namespace kalovan
