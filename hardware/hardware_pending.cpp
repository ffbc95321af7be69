// Hardware settings, attitude sensor and wireless gamepad dialogs: not built yet.
// Each slot exists so that every connection of the main window succeeds.
#include "widget.h"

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
