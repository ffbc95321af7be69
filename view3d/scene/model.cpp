#include "model.h"

#include <Qt3DCore/QTransform>
#include <Qt3DRender/QMesh>

model::model(Qt3DCore::QNode *parent)
    : Qt3DCore::QEntity(parent), m_mesh(new Qt3DRender::QMesh), m_transform(new Qt3DCore::QTransform)
{
    // Parentless components added to an entity become its children.
    addComponent(m_mesh);
    addComponent(m_transform);
}

model::~model() = default;
