// Action-group transfers and the Action Groups window: not built yet.
// Each slot exists so that every connection of the main window succeeds.
#include "widget.h"

void Widget::slotFlashErase() {}
bool Widget::GroupfileIsValid(QString) { return false; }
int Widget::slotAGDownload() { return 0; }
int Widget::DownloadAG_Date(QString, QString, bool, bool) { return 0; }
int Widget::slotAg_Read_ALL() { return 0; }
void Widget::slotActionAG() {}
void Widget::slotAGRun() {}
void Widget::slotActionGroupclose() {}
void Widget::slotAG_Stop() {}
void Widget::slotAG_Del() {}
void Widget::slotAG_Remove() {}
bool Widget::slotAG_Group_Download() { return false; }
bool Widget::slotAg_Read_Group() { return false; }
void Widget::slotAGCursorChange_only() {}
