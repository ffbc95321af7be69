#ifndef KALOVAN_ROBOT4DOF_H
#define KALOVAN_ROBOT4DOF_H

// The 4-DOF biped: a waist and two legs of two joints. The middle joint
// swings a leg about y, the foot joint rolls the foot about z.

#include <Qt3DCore/QEntity>

#include "model.h"
#include "robot_build.h"

class ROBOT4DOF_3D : public Qt3DCore::QEntity
{
public:
    explicit ROBOT4DOF_3D(Qt3DCore::QNode *parent);
    ~ROBOT4DOF_3D() override;

    Qt3DRender::QMesh *mesh() const { return m_mesh; }
    Qt3DCore::QTransform *transform() const { return m_transform; }

    // Joints 1 to 4 in joint order.
    static const robot3d::JointTable<ROBOT4DOF_3D> &joints();

    model *center_body_waist = nullptr;
    model *left_leg_middle = nullptr;
    model *left_leg_foot = nullptr;
    model *right_leg_middle = nullptr;
    model *right_leg_foot = nullptr;

private:
    void left_leg();
    void right_leg();
    void center_body();

    Qt3DRender::QMesh *m_mesh = nullptr;
    Qt3DCore::QTransform *m_transform = nullptr;
};

#endif
