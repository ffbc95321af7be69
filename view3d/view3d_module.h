#ifndef KALOVAN_VIEW3D_MODULE_H
#define KALOVAN_VIEW3D_MODULE_H

// The 3D window and its robots live in a module of their own
// (kalovan_view3d, view3d/scene/), the one part of the program that links
// Qt 3D. It is loaded the first time a 3D window opens, so that the 3D
// libraries stay out of the program's start. The main window reaches the
// window and its robot only through this interface.

#include <functional>

#include <QString>

class QObject;
class QWindow;
class widget3D;

namespace kalovan {

// The robots of the 3D window, one per robot panel.
enum class Robot3d { Spider8, Spider18, Manipulator5, Manipulator6, Robot4, Robot10, Robot17, Robot19 };

// A tile as its joints read it: its value within its slider's limits.
struct TileState {
    int value;
    int minimum;
    int maximum;
};

class View3dModule
{
public:
    virtual ~View3dModule() = default;

    // A new 3D window with the robot of the panel (none for another panel).
    virtual widget3D *createWindow(const QString &panelName) = 0;
    virtual QWindow *window(widget3D *view) = 0;
    // Runs `then` in `context`'s thread once the view announces that it is
    // going, before its robot is freed.
    virtual void whenClosing(widget3D *view, QObject *context, std::function<void()> then) = 0;

    // Each does nothing unless the view shows `robot`. `jointChannel` holds
    // the 0-based channel of each joint, in joint order.
    // The tile of 0-based channel `channelIndex` changed.
    virtual void turnFromTile(widget3D *view, Robot3d robot, const int *jointChannel, int channelIndex,
                              TileState tile) = 0;
    // One tick of a run line: 32 targets and 32 steps, by 0-based channel.
    virtual void runTick(widget3D *view, Robot3d robot, const int *jointChannel, const float *targets,
                         const float *steps) = 0;
    // One tick of a single channel's move.
    virtual void channelTick(widget3D *view, Robot3d robot, const int *jointChannel, int channelIndex,
                             float target, float step) = 0;
};

// The module, loaded on the first call; null when it cannot be loaded, with
// the loader's reason in `error`.
View3dModule *view3dModule(QString *error = nullptr);

// Called by the module as it is loaded.
void registerView3dModule(View3dModule *module);

// For tests: load this file instead of looking in the usual places; an empty
// name goes back to them. A module already loaded stays.
void setView3dModuleFile(const QString &file);

} // namespace kalovan

#endif
