#include "view3d_module.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

namespace kalovan {

namespace {

View3dModule *loadedModule = nullptr;
QString moduleFileOverride;

// Where the module may be, by base name (QLibrary adds the platform's
// prefix and suffix): beside the executable, in an application bundle's
// Frameworks folder, and where the build put it.
QStringList modulePlaces()
{
    if (!moduleFileOverride.isEmpty())
        return {moduleFileOverride};
    const QString name = QStringLiteral("kalovan_view3d");
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir + QLatin1Char('/') + name, dir + QStringLiteral("/../Frameworks/") + name,
            QStringLiteral(KALOVAN_VIEW3D_BUILD_DIR "/") + name};
}

} // namespace

View3dModule *view3dModule(QString *error)
{
    if (loadedModule)
        return loadedModule;
    QString reason;
    for (const QString &place : modulePlaces()) {
        QLibrary library(place);
        // The module registers itself while it is being loaded; it stays
        // loaded for the rest of the run.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (library.load() && loadedModule)
            return loadedModule;
        if (reason.isEmpty())
            reason = library.isLoaded() ? QStringLiteral("%1 is not the 3D module.").arg(library.fileName())
                                        : library.errorString();
    }
    if (error)
        *error = reason;
    return nullptr;
}

void registerView3dModule(View3dModule *module)
{
    loadedModule = module;
}

void setView3dModuleFile(const QString &file)
{
    moduleFileOverride = file;
}

} // namespace kalovan
