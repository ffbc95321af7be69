// Languages, About, Change Log, Modbus opener and update check: not built yet.
// Each slot exists so that every connection of the main window succeeds.
#include "widget.h"

void Widget::slotTransSimpleChinese() {}
void Widget::slotTransTraditionalChinese() {}
void Widget::slotTransEnglish() {}
void Widget::slotTransFrench() {}
void Widget::slotActionAbout() {}
void Widget::slotActAboutClose() {}
void Widget::slotActionChangeLog() {}
void Widget::slotActChangeLogClose() {}
void Widget::slotActionModBus_Conversion() {}
void Widget::slotActionCheck_Update() {}
