#ifndef KALOVAN_ROBOT19DOF_H
#define KALOVAN_ROBOT19DOF_H

// The 19-DOF humanoid: the 17-DOF robot with a two-claw gripper at the end
// of each arm. Its grippers slide their claws along the gripper body's y
// axis, claw one to -|G| and claw two to +|G|.

#include <Qt3DCore/QEntity>

#include "model.h"
#include "robot_build.h"

class ROBOT19DOF_3D : public Qt3DCore::QEntity
{
public:
    explicit ROBOT19DOF_3D(Qt3DCore::QNode *parent);
    ~ROBOT19DOF_3D() override;

    Qt3DRender::QMesh *mesh() const { return m_mesh; }
    Qt3DCore::QTransform *transform() const { return m_transform; }

    // Joints 1 to 19 in joint order.
    static const robot3d::JointTable<ROBOT19DOF_3D> &joints();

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
    model *left_hand_claws = nullptr;
    model *left_hand_claw_one = nullptr;
    model *left_hand_claw_two = nullptr;
    model *right_leg_root = nullptr;
    model *right_leg_upper = nullptr;
    model *right_leg_knee = nullptr;
    model *right_leg_calf = nullptr;
    model *right_leg_foot = nullptr;
    model *right_hand_chest = nullptr;
    model *right_hand_shoulder = nullptr;
    model *right_hand_bigarm = nullptr;
    model *right_hand_forearm = nullptr;
    model *right_hand_claws = nullptr;
    model *right_hand_claw_one = nullptr;
    model *right_hand_claw_two = nullptr;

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
