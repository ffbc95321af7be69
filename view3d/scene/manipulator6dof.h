#ifndef KALOVAN_MANIPULATOR6DOF_H
#define KALOVAN_MANIPULATOR6DOF_H

// The 6-DOF arm: a base, a turntable (joint 6, about y), three links bending
// about z (joints 5, 4 and 3), a gripper body turning about x (joint 2) and its
// two claws (joint 1), which slide toward each other along z.

#include <Qt3DCore/QEntity>

#include "model.h"
#include "robot_build.h"

class MANIPULATOR6DOF_3D : public Qt3DCore::QEntity
{
public:
    explicit MANIPULATOR6DOF_3D(Qt3DCore::QNode *parent);
    ~MANIPULATOR6DOF_3D() override;

    Qt3DRender::QMesh *mesh() const { return m_mesh; }
    Qt3DCore::QTransform *transform() const { return m_transform; }

    // Joints 1 to 6 in joint order.
    static const robot3d::JointTable<MANIPULATOR6DOF_3D> &joints();

    model *center_body_base = nullptr;
    model *center_body_second_hand = nullptr;
    model *center_body_third_hand = nullptr;
    model *center_body_fourth_hand = nullptr;
    model *center_body_fifth_hand = nullptr;
    model *center_body_claws = nullptr;
    model *center_body_claw_one = nullptr;
    model *center_body_claw_two = nullptr;

private:
    void center_body();

    Qt3DRender::QMesh *m_mesh = nullptr;
    Qt3DCore::QTransform *m_transform = nullptr;
};

#endif
