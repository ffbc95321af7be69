#ifndef KALOVAN_MODEL_H
#define KALOVAN_MODEL_H

// One node of a robot's scene: an entity with a mesh and a transform. A pivot
// node's mesh has no source; its transform places the joint and its rotation
// is the joint angle. A mesh node hangs under a pivot and draws one mesh.

#include <Qt3DCore/QEntity>

namespace Qt3DCore {
class QTransform;
}
namespace Qt3DRender {
class QMesh;
}

class model : public Qt3DCore::QEntity
{
public:
    explicit model(Qt3DCore::QNode *parent);
    ~model() override;

    Qt3DRender::QMesh *mesh() const { return m_mesh; }
    Qt3DCore::QTransform *transform() const { return m_transform; }

private:
    Qt3DRender::QMesh *m_mesh;
    Qt3DCore::QTransform *m_transform;
};

#endif
