#ifndef KALOVAN_SPIDER8DOF_H
#define KALOVAN_SPIDER8DOF_H

// The 8-DOF spider: a body and four legs of two joints. The hip swings the
// leg about the body's z axis; the knee turns the leg's two links about y and
// the foot back by 1.3 times that angle, so the foot stays upright.

#include <Qt3DCore/QEntity>

#include "model.h"
#include "robot_build.h"

class SPIDER8DOF_3D : public Qt3DCore::QEntity
{
public:
    explicit SPIDER8DOF_3D(Qt3DCore::QNode *parent);
    ~SPIDER8DOF_3D() override;

    Qt3DRender::QMesh *mesh() const { return m_mesh; }
    Qt3DCore::QTransform *transform() const { return m_transform; }

    // Joints 1 to 8 in joint order.
    static const robot3d::JointTable<SPIDER8DOF_3D> &joints();

    model *center_body_root = nullptr;
    model *left_one_foot = nullptr;
    model *left_one_mid_up = nullptr;
    model *left_one_mid_down = nullptr;
    model *left_one_hip = nullptr;
    model *left_one_root = nullptr;
    model *left_two_foot = nullptr;
    model *left_two_mid_up = nullptr;
    model *left_two_mid_down = nullptr;
    model *left_two_hip = nullptr;
    model *left_two_root = nullptr;
    model *right_one_mid_up = nullptr;
    model *right_one_mid_down = nullptr;
    model *right_one_hip = nullptr;
    model *right_one_foot = nullptr;
    model *right_one_root = nullptr;
    model *right_two_mid_up = nullptr;
    model *right_two_mid_down = nullptr;
    model *right_two_hip = nullptr;
    model *right_two_foot = nullptr;
    model *right_two_root = nullptr;

private:
    void left_one();
    void left_two();
    void right_one();
    void right_two();
    void center_body();

    Qt3DRender::QMesh *m_mesh = nullptr;
    Qt3DCore::QTransform *m_transform = nullptr;
};

#endif
