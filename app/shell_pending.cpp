// The 24- and 16-channel board set-ups: not built yet.
// Each slot exists so that every connection of the main window succeeds.
#include "widget.h"

void Widget::Version24() {}
void Widget::Version16() {}
