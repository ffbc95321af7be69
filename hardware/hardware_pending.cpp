// Hardware settings, attitude sensor and wireless gamepad dialogs: not built yet.
// Each slot exists so that every connection of the main window succeeds.
#include "widget.h"

void Widget::slotActionHardware() {}
void Widget::slotActionHardwareclose() {}
bool Widget::slotHardwareApply() { return false; }
void Widget::slotHardwareAllChanged(int) {}
void Widget::slotHardwareAllChanged_Deviation(QString) {}
void Widget::slotAutoruncomboBox_Change(int) {}
void Widget::slotINputcomboBox_1_Change(int) {}
void Widget::slotINputcomboBox_2_Change(int) {}
void Widget::slotINputcomboBox_3_Change(int) {}
void Widget::slotINputcomboBox_4_Change(int) {}
void Widget::slotINputcomboBox_5_Change(int) {}
void Widget::slotINputcomboBox_6_Change(int) {}
void Widget::slotrbINT_1_Change() {}
void Widget::slotrbINT_2_Change() {}
void Widget::slotrbINT_3_Change() {}
void Widget::slotrbINT_4_Change() {}
void Widget::slotrbINT_5_Change() {}
void Widget::slotrbINT_6_Change() {}
void Widget::slotAction_ASyncHardware() {}
void Widget::slotAction_ASyncHardwareclose() {}
void Widget::slot_ASyncHardwareAllChanged(int) {}
void Widget::slot_ASyncHardwareAllChanged_Deviation(QString) {}
void Widget::slot_ASyncHardwareApply() {}
void Widget::slotactionMPU6500() {}
void Widget::slotActionMPU6500close() {}
void Widget::slotMPU6500Apply() {}
void Widget::slotMPU6500Switch() {}
void Widget::MPU6500readMyCom() {}
