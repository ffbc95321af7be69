#ifndef KALOVAN_ROBOT17DOF_H
#define KALOVAN_ROBOT17DOF_H

// The 17-DOF humanoid: the 10-DOF robot's legs and waist, two arms of three
// joints (shoulder, bigarm, forearm on a fixed chest), a neck and a head that
// turns.

#include <Qt3DCore/QEntity>

#include "model.h"
#include "robot_build.h"

class ROBOT17DOF_3D : public Qt3DCore::QEntity
{
public:
    explicit ROBOT17DOF_3D(Qt3DCore::QNode *parent);
    ~ROBOT17DOF_3D() override;

    Qt3DRender::QMesh *mesh() const { return m_mesh; }
    Qt3DCore::QTransform *transform() const { return m_transform; }

    // Joints 1 to 17 in joint order.
    static const robot3d::JointTable<ROBOT17DOF_3D> &joints();

    model *center_body_waist = nullptr;
    model *center_body_head = nullptr;
    model *center_body_neck = nullptr;
    model *left_leg_root = nullptr;
    model *left_leg_upper = nullptr;
    model *left_leg_knee = nullptr;
    model *left_leg_calf = nullptr;
    model *left_leg_foot = nullptr;
    model *left_hand_chest = nullptr;
    model *left_hand_shoulder = nullptr;
    model *left_hand_bigarm = nullptr;
    model *left_hand_forearm = nullptr;
    model *right_leg_root = nullptr;
    model *right_leg_upper = nullptr;
    model *right_leg_knee = nullptr;
    model *right_leg_calf = nullptr;
    model *right_leg_foot = nullptr;
    model *right_hand_chest = nullptr;
    model *right_hand_shoulder = nullptr;
    model *right_hand_bigarm = nullptr;
    model *right_hand_forearm = nullptr;

private:
    void left_leg();
    void left_hand();
    void right_leg();
    void right_hand();
    void center_body();

    Qt3DRender::QMesh *m_mesh = nullptr;
    Qt3DCore::QTransform *m_transform = nullptr;
};

#endif
