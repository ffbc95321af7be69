// Position commands and panels: not built yet.
// Each slot exists so that every connection of the main window succeeds.
#include "widget.h"

// Each of these slots returns at once without touching the window, so a signal connected to one of
// them has no effect.
void Widget::slotValueChange(int) {}
void Widget::slotStop_Run(int) {}
void Widget::slotpushButton_Async_StopALL() {}
void Widget::slotSetAngle() {}
void Widget::slotSetAngle_Released() {}
void Widget::mouse_action(int, int, int) {}
void Widget::Save_Defautls_Panel() {}
void Widget::Load_Defautls_Panel() {}
void Widget::servo_config_dialog_open() {}
void Widget::servo_config_dialog_close() {}
void Widget::Defaults_Panel() {}
void Widget::Spider8DOF_Panel() {}
void Widget::Spider18DOF_Panel() {}
void Widget::Manipulator5DOF_Panel() {}
void Widget::Manipulator6DOF_Panel() {}
void Widget::Robot4DOF_Panel() {}
void Widget::Robot10DOF_Panel() {}
void Widget::Robot17DOF_Panel() {}
void Widget::Robot19DOF_Panel() {}
// Every event goes on to QMainWindow's own filter, and its answer decides whether the event stops
// there.
bool Widget::eventFilter(QObject *watched, QEvent *event) { return QMainWindow::eventFilter(watched, event); }
// Resizing keeps QMainWindow's own handling only.
void Widget::resizeEvent(QResizeEvent *event) { QMainWindow::resizeEvent(event); }
// Both delays read as 0 milliseconds to every caller.
int Widget::getDelayms() { return 0; }
int Widget::getWaitms() { return 0; }
