#ifndef KALOVAN_SPIDER18DOF_H
#define KALOVAN_SPIDER18DOF_H

// The 18-DOF spider: a body of two plates and six legs of three joints. The
// root joint swings the leg about z, the middle joint turns the middle link
// and the foot joint the foot link. The front and rear legs sit on a mount
// with a fixed turn about z; the middle legs' roots sit on the body.

#include <Qt3DCore/QEntity>

#include "model.h"
#include "robot_build.h"

class SPIDER18DOF_3D : public Qt3DCore::QEntity
{
public:
    explicit SPIDER18DOF_3D(Qt3DCore::QNode *parent);
    ~SPIDER18DOF_3D() override;

    Qt3DRender::QMesh *mesh() const { return m_mesh; }
    Qt3DCore::QTransform *transform() const { return m_transform; }

    // Joints 1 to 18 in joint order.
    static const robot3d::JointTable<SPIDER18DOF_3D> &joints();

    model *center_body_root = nullptr;
    model *left_one_foot = nullptr;
    model *left_one_middle = nullptr;
    model *left_one_middle_base = nullptr;
    model *left_one_root = nullptr;
    model *left_one_mount = nullptr;
    model *left_two_foot = nullptr;
    model *left_two_middle_base = nullptr;
    model *left_two_middle = nullptr;
    model *left_two_root = nullptr;
    model *left_three_foot = nullptr;
    model *left_three_middle = nullptr;
    model *left_three_root = nullptr;
    model *left_three_middle_base = nullptr;
    model *left_three_mount = nullptr;
    model *right_one_foot = nullptr;
    model *right_one_middle = nullptr;
    model *right_one_root = nullptr;
    model *right_one_middle_base = nullptr;
    model *right_one_mount = nullptr;
    model *right_two_foot = nullptr;
    model *right_two_middle = nullptr;
    model *right_two_root = nullptr;
    model *right_two_middle_base = nullptr;
    model *right_three_foot = nullptr;
    model *right_three_middle = nullptr;
    model *right_three_root = nullptr;
    model *right_three_middle_base = nullptr;
    model *right_three_mount = nullptr;

private:
    void left_one();
    void left_two();
    void left_three();
    void right_one();
    void right_two();
    void right_three();
    void center_body();

    Qt3DRender::QMesh *m_mesh = nullptr;
    Qt3DCore::QTransform *m_transform = nullptr;
};

#endif
