#ifndef KALOVAN_VIEW3DKIT_H
#define KALOVAN_VIEW3DKIT_H

// Helpers of the 3D window's tests: a robot view without its window (the
// offscreen platform cannot render), nodes of a robot's scene by name, and
// what a rendered frame shows.

#include <QColor>
#include <QImage>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector3D>

class Widget;
class model;
class widget3D;
namespace Qt3DCore {
class QNode;
class QTransform;
}
class QWidget;
class Ui_widget3d;

namespace testkit {

// The panels that show a robot, in the Panel selector's order.
namespace panels {
inline const QString kSpider8 = QStringLiteral("8-DOF Spider");
inline const QString kSpider18 = QStringLiteral("18-DOF Spider");
inline const QString kArm5 = QStringLiteral("5-DOF Manipulator");
inline const QString kArm6 = QStringLiteral("6-DOF Manipulator");
inline const QString kRobot4 = QStringLiteral("4-DOF Robot");
inline const QString kRobot10 = QStringLiteral("10-DOF Robot");
inline const QString kRobot17 = QStringLiteral("17-DOF Robot");
inline const QString kRobot19 = QStringLiteral("19-DOF Robot");
inline const QStringList kPanels = {kSpider8, kSpider18, kArm5, kArm6, kRobot4, kRobot10, kRobot17, kRobot19};
} // namespace panels

// Opens the 3D view of the window's panel as the "3D Virtual" action does
// (open flag, view, tile wiring, close signal), without the container window
// around it. Deleting the view closes it as closing the window does.
widget3D *openBareView(Widget &w);

// The node of a robot's scene with this object name, or null.
model *sceneNode(Qt3DCore::QNode *robot, const QString &name);

// A node's (or a transform's) Euler angles x, y, z in degrees.
QVector3D eulerAngles(const model *node);
QVector3D eulerAngles(const Qt3DCore::QTransform *transform);

// The 3D window's form for a bare view, so that the animation reads its
// timing base (the tick interval in ms) from it; taken back when it goes.
class TimingBase
{
public:
    TimingBase(Widget &w, int tickMs);
    ~TimingBase();
    TimingBase(const TimingBase &) = delete;
    TimingBase &operator=(const TimingBase &) = delete;

private:
    Widget &w;
    QWidget *form;
    Ui_widget3d *ui;
};

// How many pixels of a frame differ clearly from the background colour, and
// how many of them are clearly green (the walkers' bodies) or cyan (the arms).
struct FrameCensus {
    int drawn = 0;
    int green = 0;
    int cyan = 0;
};
FrameCensus frameCensus(const QImage &frame, const QColor &background);

// Where each mesh of a view's scene falls on the view, as its camera sees it
// now: the bounding rectangle of the mesh's vertices in the view's pixels
// (origin top left), by the name of its mesh node; an empty rectangle at
// (0, 0) for a mesh whose file gave no vertices. Worked out from the mesh
// files and the nodes' transforms, so it does not wait for the renderer.
QMap<QString, QRectF> meshesOnScreen(const widget3D *view);

// The meshes of a view that reach into the band of `margin` pixels along
// its edges, or out of it, each with its rectangle, and those whose file
// gave no vertices; empty when every mesh stays inside (a scene without
// meshes is reported too).
QStringList meshesOffScreen(const widget3D *view, qreal margin);

// The pixels of a frame's outermost `band` rows and columns that differ
// clearly from the background, as frameCensus counts them.
int drawnPixelsAtEdges(const QImage &frame, const QColor &background, int band);

// Counts the frames the 3D renderer draws while it exists, from the line the
// renderer logs (category "Qt3D.Renderer.OpenGL.Memory") as it submits each
// frame; its other messages go on to the handler installed before. One at a
// time.
class RenderedFrames
{
public:
    RenderedFrames();
    ~RenderedFrames();
    RenderedFrames(const RenderedFrames &) = delete;
    RenderedFrames &operator=(const RenderedFrames &) = delete;

    int count() const;
    // Handles events until more than `frames` frames have been drawn, or
    // `timeoutMs` has passed; whether they have.
    bool waitForMoreThan(int frames, int timeoutMs = 10000) const;
    // Handles events until the 3D engine of `view`, which goes on running
    // its frames whether or not they are drawn, has run `engineFrames` in a
    // row without a frame drawn, or until `timeoutMs` has passed; whether it
    // has.
    bool waitForRest(widget3D *view, int engineFrames = 60, int timeoutMs = 20000) const;
};

} // namespace testkit

#endif
