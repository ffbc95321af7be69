#ifndef KALOVAN_WIDGET3D_H
#define KALOVAN_WIDGET3D_H

// The 3D window: camera, light, a first-person camera controller and the
// robot of one panel. The right mouse button turns the robot, the wheel
// moves the camera nearer or farther. Its destruction is announced first of
// all with close_windows(), so that the main window stops using the robot.

#include <QPointF>
#include <QString>
#include <QVector3D>
#include <Qt3DExtras/Qt3DWindow>

namespace Qt3DCore {
class QEntity;
class QTransform;
}
namespace Qt3DRender {
class QCamera;
}

class SPIDER8DOF_3D;
class SPIDER18DOF_3D;
class ROBOT4DOF_3D;
class ROBOT10DOF_3D;
class ROBOT17DOF_3D;
class ROBOT19DOF_3D;
class MANIPULATOR5DOF_3D;
class MANIPULATOR6DOF_3D;

class widget3D : public Qt3DExtras::Qt3DWindow
{
    Q_OBJECT

public:
    explicit widget3D(const QString &panelName);
    ~widget3D() override;

    Qt3DRender::QCamera *cameraEntity = nullptr;
    // Only the member of the window's own panel is ever set.
    SPIDER8DOF_3D *spider8DOF = nullptr;
    SPIDER18DOF_3D *spider18DOF = nullptr;
    ROBOT4DOF_3D *robot4DOF = nullptr;
    ROBOT10DOF_3D *robot10DOF = nullptr;
    ROBOT17DOF_3D *robot17DOF = nullptr;
    ROBOT19DOF_3D *robot19DOF = nullptr;
    MANIPULATOR5DOF_3D *manipulator5DOF = nullptr;
    MANIPULATOR6DOF_3D *manipulator6DOF = nullptr;
    QPointF lastMousePos;
    QString currentPanel;
    Qt3DCore::QEntity *rootEntity = nullptr;

signals:
    void close_windows();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // The robot set-ups: each creates its robot, sets the camera distance and
    // places the robot through its own transform.
    void Spider8DOF_Panel();
    void Spider18DOF_Panel();
    void Manipulator5DOF_Panel();
    void Manipulator6DOF_Panel();
    void Robot4DOF_Panel();
    void Robot10DOF_Panel();
    void Robot17DOF_Panel();
    void Robot19DOF_Panel();

    // Moves the camera to (0, 0, cameraZ) and places the robot through its
    // own transform: turned by the Euler angles, then moved.
    void place(Qt3DCore::QTransform *pose, float cameraZ, const QVector3D &turn, const QVector3D &at = {});

    // The shown robot's own transform, which the right button turns; null
    // for a panel without a robot.
    Qt3DCore::QTransform *robotPose = nullptr;
};

#endif
