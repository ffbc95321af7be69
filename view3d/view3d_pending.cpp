// The 3D virtual robot's slots not built yet: the run and move animation and
// the robots other than the two spiders.
// Each slot exists so that every connection of the main window succeeds.
#include "widget.h"

void Widget::command_3d(QByteArray &) {}
void Widget::async_command_3d(QByteArray &) {}
void Widget::slotcommand_3d(float *, float *) {}
void Widget::slota_sync_command_3d(int, float, float) {}
void Widget::slotManipulator5dof_async(int, float, float) {}
void Widget::slotManipulator5dof_servo(int) {}
void Widget::slotManipulator5dof_run(float *, float *) {}
void Widget::slotManipulator6dof_async(int, float, float) {}
void Widget::slotManipulator6dof_servo(int) {}
void Widget::slotManipulator6dof_run(float *, float *) {}
void Widget::slotRobot4dof_async(int, float, float) {}
void Widget::slotRobot4dof_servo(int) {}
void Widget::slotRobot4dof_run(float *, float *) {}
void Widget::slotRobot10dof_async(int, float, float) {}
void Widget::slotRobot10dof_servo(int) {}
void Widget::slotRobot10dof_run(float *, float *) {}
void Widget::slotRobot17dof_async(int, float, float) {}
void Widget::slotRobot17dof_servo(int) {}
void Widget::slotRobot17dof_run(float *, float *) {}
void Widget::slotRobot19dof_async(int, float, float) {}
void Widget::slotRobot19dof_servo(int) {}
void Widget::slotRobot19dof_run(float *, float *) {}
