#ifndef ASYNC_ZEMBRIX_CONVERSION_MODBUS_H
#define ASYNC_ZEMBRIX_CONVERSION_MODBUS_H

#include <QWidget>

class Ui_async_zembrix_conversion_modbus;

// The Modbus conversion window: one command line in, the matching Modbus RTU
// request frame out as hex text. It sends nothing and stores nothing.
class async_zembrix_conversion_modbus : public QWidget
{
    Q_OBJECT

public:
    explicit async_zembrix_conversion_modbus(QWidget *parent = nullptr);
    ~async_zembrix_conversion_modbus() override;

    Ui_async_zembrix_conversion_modbus *ui = nullptr;

private slots:
    void conversion();
};

#endif // ASYNC_ZEMBRIX_CONVERSION_MODBUS_H
