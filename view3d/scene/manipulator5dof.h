#ifndef KALOVAN_MANIPULATOR5DOF_H
#define KALOVAN_MANIPULATOR5DOF_H

// The 5-DOF arm: a base, a turntable (joint 5, about y), three links bending
// about z (joints 4, 3 and 2) and a gripper (joint 1) on the last one, whose
// two claws slide toward each other along z.

#include <Qt3DCore/QEntity>

#include "model.h"
#include "robot_build.h"

class MANIPULATOR5DOF_3D : public Qt3DCore::QEntity
{
public:
    explicit MANIPULATOR5DOF_3D(Qt3DCore::QNode *parent);
    ~MANIPULATOR5DOF_3D() override;

    Qt3DRender::QMesh *mesh() const { return m_mesh; }
    Qt3DCore::QTransform *transform() const { return m_transform; }

    // Joints 1 to 5 in joint order.
    static const robot3d::JointTable<MANIPULATOR5DOF_3D> &joints();

    model *center_body_base = nullptr;
    model *center_body_second_hand = nullptr;
    model *center_body_third_hand = nullptr;
    model *center_body_fourth_hand = nullptr;
    model *center_body_forearm = nullptr;
    model *center_body_claw_one = nullptr;
    model *center_body_claw_two = nullptr;

private:
    void center_body();

    Qt3DRender::QMesh *m_mesh = nullptr;
    Qt3DCore::QTransform *m_transform = nullptr;
};

#endif
