#include "startup.h"

#include <QByteArray>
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

} // namespace kalovan
