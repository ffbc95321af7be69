// The 3D module's side of kalovan::View3dModule: it makes the windows and
// moves the robot a window shows. It registers itself as it is loaded.
#include "view3d_module.h"

#include "manipulator5dof.h"
#include "manipulator6dof.h"
#include "robot10dof.h"
#include "robot17dof.h"
#include "robot19dof.h"
#include "robot4dof.h"
#include "robot_build.h"
#include "spider18dof.h"
#include "spider8dof.h"
#include "widget3d.h"

namespace {

using kalovan::Robot3d;

// What a tile gives the joints of one robot, whose table says how its
// angle is computed.
template <class Robot>
robot3d::TileReading readTile(const robot3d::JointTable<Robot> &table, const kalovan::TileState &tile)
{
    // The angle comes from the tile's value, minimum and maximum, using the table's arithmetic;
    // the gripper offset uses the same three values without it. Every joint on the channel gets
    // this one reading, and applyTile uses the field that fits the joint's kind.
    return {kalovan::tileJointAngle(tile.value, tile.minimum, tile.maximum, table.arithmetic),
            kalovan::gripperOffset(tile.value, tile.minimum, tile.maximum)};
}

// A null pointer skips act. act is taken by reference, so the lambda from withRobot runs without
// being copied.
template <class Robot, class Act>
void ifShown(Robot *shown, Act &act)
{
    if (shown)
        act(*shown);
}

// Calls `act` with the view's robot of kind `robot`, unless the view shows
// another robot (or none).
template <class Act>
void withRobot(widget3D *view, Robot3d robot, Act &&act)
{
    // A null view returns before the switch, and nothing is called.
    if (!view)
        return;
    // Each case returns, so exactly one member is looked at. The generic lambda is instantiated
    // once per robot type, which lets it call that type's static joints().
    switch (robot) {
    case Robot3d::Spider8: return ifShown(view->spider8DOF, act);
    case Robot3d::Spider18: return ifShown(view->spider18DOF, act);
    case Robot3d::Manipulator5: return ifShown(view->manipulator5DOF, act);
    case Robot3d::Manipulator6: return ifShown(view->manipulator6DOF, act);
    case Robot3d::Robot4: return ifShown(view->robot4DOF, act);
    case Robot3d::Robot10: return ifShown(view->robot10DOF, act);
    case Robot3d::Robot17: return ifShown(view->robot17DOF, act);
    case Robot3d::Robot19: return ifShown(view->robot19DOF, act);
    }
}

// Registers itself in its constructor, so the static instance below makes the module known during
// static initialization. Its overrides forward to widget3D and to the robot3d templates.
class SceneModule final : public kalovan::View3dModule
{
public:
    SceneModule() { kalovan::registerView3dModule(this); }

    widget3D *createWindow(const QString &panelName) override { return new widget3D(panelName); }

    QWindow *window(widget3D *view) override { return view; }

    void whenClosing(widget3D *view, QObject *context, std::function<void()> then) override
    {
        // As with any Qt connection given a context object, then runs in context's thread and is
        // disconnected once context is destroyed.
        QObject::connect(view, &widget3D::close_windows, context, std::move(then));
    }

    void turnFromTile(widget3D *view, Robot3d robot, const int *jointChannel, int channelIndex,
                      kalovan::TileState tile) override
    {
        withRobot(view, robot, [&](auto &shown) {
            // The type of shown picks that robot class's static table; the same table also gives
            // readTile its arithmetic.
            const auto &table = std::remove_reference_t<decltype(shown)>::joints();
            robot3d::applyTile(shown, table, jointChannel, channelIndex, readTile(table, tile));
        });
    }

    // targets and steps are indexed by channel, and runTick skips channels outside 0 to 31, so
    // both arrays must hold 32 values.
    void runTick(widget3D *view, Robot3d robot, const int *jointChannel, const float *targets,
                 const float *steps) override
    {
        withRobot(view, robot, [&](auto &shown) {
            robot3d::runTick(shown, std::remove_reference_t<decltype(shown)>::joints(), jointChannel, targets,
                             steps);
        });
    }

    void channelTick(widget3D *view, Robot3d robot, const int *jointChannel, int channelIndex, float target,
                     float step) override
    {
        // Unlike runTick, only the joints mapped to channelIndex step, all toward the one target.
        withRobot(view, robot, [&](auto &shown) {
            robot3d::channelTick(shown, std::remove_reference_t<decltype(shown)>::joints(), jointChannel,
                                 channelIndex, target, step);
        });
    }
};

SceneModule sceneModule;

} // namespace
