// System Info scrolling and the Instruction window: not built yet.
// Each slot exists so that every connection of the main window succeeds.
#include "widget.h"

void Widget::sysViewer_autoScroll() {}
void Widget::slotInstruction() {}
void Widget::slotInstructionclose() {}
void Widget::slotInstruction_comboAG() {}
void Widget::slotInstruction_Editor_replace() {}
void Widget::slotInstruction_AGAlias(QString) {}
void Widget::slotInstruction_comboFont() {}
