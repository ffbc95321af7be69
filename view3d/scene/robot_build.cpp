/*
 * Holds the non-template helpers the robot3d templates call to create scene nodes and to read or
 * write a single rotation angle or translation coordinate of a pivot. makePivot and makeMeshNode
 * create a model and set its name, place and Euler angles; a mesh node also gets a source and a
 * Phong material. axisAngle, setAxisAngle and setAxisOffset each touch one Axis of a pivot's
 * transform and keep its other two components.
 */
#include "robot_build.h"

#include <QColor>
#include <QUrl>
#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QPhongMaterial>
#include <Qt3DRender/QMesh>

namespace robot3d {

namespace {

// Sets the angles in x, y, z order through QTransform's per-axis setters.
void setEulerAngles(Qt3DCore::QTransform *transform, const QVector3D &rotation)
{
    transform->setRotationX(rotation.x());
    transform->setRotationY(rotation.y());
    transform->setRotationZ(rotation.z());
}

} // namespace

model *makePivot(Qt3DCore::QNode *parent, const QString &name, const QVector3D &translation,
                 const QVector3D &rotation)
{
    auto *pivot = new model(parent);
    pivot->setObjectName(name);
    pivot->transform()->setTranslation(translation);
    setEulerAngles(pivot->transform(), rotation);
    return pivot;
}

void makeMeshNode(model *pivot, const QString &name, const char *source, const QVector3D &translation,
                  const QVector3D &rotation, QRgb colour)
{
    auto *node = new model(pivot);
    node->setObjectName(name);
    node->transform()->setTranslation(translation);
    // TolerantMode accepts the qrc URL text as written.
    node->mesh()->setSource(QUrl(QLatin1String(source), QUrl::TolerantMode));
    setEulerAngles(node->transform(), rotation);
    // Each mesh node gets its own material, even when the colours repeat.
    auto *material = new Qt3DExtras::QPhongMaterial;
    material->setDiffuse(QColor(colour));
    node->addComponent(material);
}

void addOwnComponents(Qt3DCore::QEntity *robot, Qt3DRender::QMesh **mesh, Qt3DCore::QTransform **transform)
{
    *mesh = new Qt3DRender::QMesh;
    *transform = new Qt3DCore::QTransform;
    robot->addComponent(*mesh);
    robot->addComponent(*transform);
}

float axisAngle(const model *pivot, Axis axis)
{
    const Qt3DCore::QTransform *t = pivot->transform();
    switch (axis) {
    case Axis::X:
        return t->rotationX();
    case Axis::Y:
        return t->rotationY();
    case Axis::Z:
        // Z breaks out to the return after the switch, so every path returns a value.
        break;
    }
    return t->rotationZ();
}

void setAxisAngle(model *pivot, Axis axis, float degrees)
{
    Qt3DCore::QTransform *t = pivot->transform();
    switch (axis) {
    case Axis::X:
        t->setRotationX(degrees);
        return;
    case Axis::Y:
        t->setRotationY(degrees);
        return;
    case Axis::Z:
        t->setRotationZ(degrees);
        return;
    }
}

void setAxisOffset(model *pivot, Axis axis, float offset)
{
    Qt3DCore::QTransform *t = pivot->transform();
    QVector3D place = t->translation();
    // Axis X, Y and Z convert to 0, 1 and 2, the QVector3D index of that coordinate.
    place[static_cast<int>(axis)] = offset;
    t->setTranslation(place);
}

} // namespace robot3d
