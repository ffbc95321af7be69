#ifndef KALOVAN_ROBOT10DOF_H
#define KALOVAN_ROBOT10DOF_H

// The 10-DOF biped: a waist and two legs of five joints, each leg one chain
// from the hip (root) through the upper leg, knee and calf to the foot.

#include <Qt3DCore/QEntity>

#include "model.h"
#include "robot_build.h"

class ROBOT10DOF_3D : public Qt3DCore::QEntity
{
public:
    explicit ROBOT10DOF_3D(Qt3DCore::QNode *parent);
    ~ROBOT10DOF_3D() override;

    Qt3DRender::QMesh *mesh() const { return m_mesh; }
    Qt3DCore::QTransform *transform() const { return m_transform; }

    // Joints 1 to 10 in joint order.
    static const robot3d::JointTable<ROBOT10DOF_3D> &joints();

    model *center_body_waist = nullptr;
    model *left_leg_root = nullptr;
    model *left_leg_upper = nullptr;
    model *left_leg_knee = nullptr;
    model *left_leg_calf = nullptr;
    model *left_leg_foot = nullptr;
    model *right_leg_root = nullptr;
    model *right_leg_upper = nullptr;
    model *right_leg_knee = nullptr;
    model *right_leg_calf = nullptr;
    model *right_leg_foot = nullptr;

private:
    void left_leg();
    void right_leg();
    void center_body();

    Qt3DRender::QMesh *m_mesh = nullptr;
    Qt3DCore::QTransform *m_transform = nullptr;
};

#endif
