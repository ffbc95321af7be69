// The Configuration dialog: not built yet.
// Each slot exists so that every connection of the main window succeeds.
#include "widget.h"

void Widget::slotActionConfig() {}
void Widget::slotActConfigOK() {}
void Widget::slotActServoALLON() {}
void Widget::slotActServoALLOFF() {}
void Widget::slotConfig_Panel_Change(QString) {}
void Widget::Default_Setting() {}
bool Widget::Spider8DOFcomboBox_Check() { return false; }
bool Widget::Spider18DOFcomboBox_Check() { return false; }
bool Widget::Manipulator5DOFcomboBox_Check() { return false; }
bool Widget::Manipulator6DOFcomboBox_Check() { return false; }
bool Widget::Robot4DOFcomboBox_Check() { return false; }
bool Widget::Robot10DOFcomboBox_Check() { return false; }
bool Widget::Robot17DOFcomboBox_Check() { return false; }
bool Widget::Robot19DOFcomboBox_Check() { return false; }
