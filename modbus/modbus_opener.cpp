// The Setting menu's "Modbus conversion" entry.
#include "widget.h"

#include "async_zembrix_conversion_modbus.h"

void Widget::slotActionModBus_Conversion()
{
    // An independent top-level window per trigger; nothing keeps a pointer to
    // it, so it frees itself when closed.
    auto *window = new async_zembrix_conversion_modbus();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}
