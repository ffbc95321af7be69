#include "widget3d.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QFirstPersonCameraController>
#include <Qt3DExtras/QForwardRenderer>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraLens>
#include <Qt3DRender/QPointLight>
#include <Qt3DRender/QRenderSettings>

#include "manipulator5dof.h"
#include "manipulator6dof.h"
#include "robot10dof.h"
#include "robot17dof.h"
#include "robot19dof.h"
#include "robot4dof.h"
#include "spider18dof.h"
#include "spider8dof.h"
#include "view_math.h"

namespace {

// Where the camera starts, looking at the origin from the front.
const QVector3D kCameraStart(0, 0, 1000);

} // namespace

widget3D::widget3D(const QString &panelName)
    : Qt3DExtras::Qt3DWindow(nullptr, Qt3DRender::API::RHI), lastMousePos(0, 0), currentPanel(panelName)
{
    defaultFrameGraph()->setClearColor(QColor(0x4d, 0x4d, 0x4f));
    // A frame is drawn only when the scene changes (a joint, the camera, a
    // mesh that has loaded, the window's size): drawing every frame kept a
    // core busy with the software renderer while nothing moved.
    renderSettings()->setRenderPolicy(Qt3DRender::QRenderSettings::OnDemand);
    rootEntity = new Qt3DCore::QEntity;

    cameraEntity = camera();
    cameraEntity->lens()->setProjectionType(Qt3DRender::QCameraLens::PerspectiveProjection);
    // A window not sized yet has no height; the toolkit sets the ratio again
    // on every resize.
    cameraEntity->setAspectRatio(float(width()) / float(qMax(1, height())));
    cameraEntity->setUpVector(QVector3D(0, 1, 0));
    cameraEntity->setViewCenter(QVector3D(0, 0, 0));
    cameraEntity->setPosition(kCameraStart);
    cameraEntity->setFarPlane(kalovan::kCameraFarthestZ);

    // The light stays where the camera starts, whatever moves the camera.
    auto *lightEntity = new Qt3DCore::QEntity(rootEntity);
    auto *light = new Qt3DRender::QPointLight(lightEntity);
    light->setColor(QColor(0xba, 0xb8, 0xb8));
    light->setIntensity(1.5f);
    lightEntity->addComponent(light);
    auto *lightTransform = new Qt3DCore::QTransform(lightEntity);
    lightTransform->setTranslation(cameraEntity->position());
    lightEntity->addComponent(lightTransform);

    auto *cameraController = new Qt3DExtras::QFirstPersonCameraController(rootEntity);
    cameraController->setCamera(cameraEntity);

    struct Setup {
        const char *panel;
        void (widget3D::*build)();
    };
    static const Setup setups[] = {
        {"8-DOF Spider", &widget3D::Spider8DOF_Panel},
        {"18-DOF Spider", &widget3D::Spider18DOF_Panel},
        {"5-DOF Manipulator", &widget3D::Manipulator5DOF_Panel},
        {"6-DOF Manipulator", &widget3D::Manipulator6DOF_Panel},
        {"4-DOF Robot", &widget3D::Robot4DOF_Panel},
        {"10-DOF Robot", &widget3D::Robot10DOF_Panel},
        {"17-DOF Robot", &widget3D::Robot17DOF_Panel},
        {"19-DOF Robot", &widget3D::Robot19DOF_Panel},
    };
    for (const Setup &setup : setups)
        if (currentPanel == QLatin1String(setup.panel))
            (this->*setup.build)();

    setRootEntity(rootEntity);
}

widget3D::~widget3D()
{
    emit close_windows();
    // The toolkit's window frees the scene it was given only once it has
    // been shown; a view that never was (a test's) would leave the scene
    // behind. The scene goes here either way, while the window still runs.
    delete rootEntity;
    rootEntity = nullptr;
}

void widget3D::place(Qt3DCore::QTransform *pose, float cameraZ, const QVector3D &turn, const QVector3D &at)
{
    cameraEntity->setPosition(QVector3D(0, 0, cameraZ));
    pose->setRotationX(turn.x());
    pose->setRotationY(turn.y());
    pose->setRotationZ(turn.z());
    pose->setTranslation(at);
    robotPose = pose;
}

// The spiders lie tilted toward the camera; the arms stand on their base;
// the bipeds stand turned a little to one side.
void widget3D::Spider8DOF_Panel()
{
    spider8DOF = new SPIDER8DOF_3D(rootEntity);
    place(spider8DOF->transform(), 500, {-65, 0, 0});
}

void widget3D::Spider18DOF_Panel()
{
    spider18DOF = new SPIDER18DOF_3D(rootEntity);
    place(spider18DOF->transform(), 1300, {-65, 0, 0});
}

void widget3D::Manipulator5DOF_Panel()
{
    manipulator5DOF = new MANIPULATOR5DOF_3D(rootEntity);
    place(manipulator5DOF->transform(), 1000, {}, {0, -150, 0});
}

void widget3D::Manipulator6DOF_Panel()
{
    manipulator6DOF = new MANIPULATOR6DOF_3D(rootEntity);
    place(manipulator6DOF->transform(), 1000, {}, {0, -170, 0});
}

void widget3D::Robot4DOF_Panel()
{
    robot4DOF = new ROBOT4DOF_3D(rootEntity);
    place(robot4DOF->transform(), 600, {0, -30, 0}, {0, 30, 0});
}

void widget3D::Robot10DOF_Panel()
{
    robot10DOF = new ROBOT10DOF_3D(rootEntity);
    place(robot10DOF->transform(), 800, {0, -30, 0}, {0, 150, 0});
}

void widget3D::Robot17DOF_Panel()
{
    robot17DOF = new ROBOT17DOF_3D(rootEntity);
    place(robot17DOF->transform(), 1100, {0, -30, 0}, {0, 100, 0});
}

void widget3D::Robot19DOF_Panel()
{
    robot19DOF = new ROBOT19DOF_3D(rootEntity);
    place(robot19DOF->transform(), 1200, {0, -30, 0}, {30, 100, 0});
}

void widget3D::mousePressEvent(QMouseEvent *event)
{
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton || button == Qt::RightButton)
        setCursor(Qt::ClosedHandCursor);
    if (button == Qt::LeftButton)
        lastMousePos = event->position().toPoint();
}

void widget3D::mouseReleaseEvent(QMouseEvent *event)
{
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton || button == Qt::RightButton)
        unsetCursor();
}

void widget3D::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF delta = event->position() - lastMousePos;
    if ((event->buttons() & Qt::RightButton) && robotPose) {
        const float aboutX = robotPose->rotationX();
        const float aboutY = robotPose->rotationY();
        robotPose->setRotationX(kalovan::turnedAngle(aboutX, delta.y()));
        robotPose->setRotationY(kalovan::turnedAngle(aboutY, delta.x()));
    }
    lastMousePos = event->position().toPoint();
}

void widget3D::wheelEvent(QWheelEvent *event)
{
    QVector3D position = cameraEntity->position();
    position.setZ(kalovan::cameraZAfterWheel(position.z(), event->angleDelta().y()));
    cameraEntity->setPosition(position);
}
