/*
 * Window whose button press passes the typed line, the spin box address, the prefix check box and
 * the delimiter choice to modbus::convertCommand, then shows the returned frame text or a warning
 * box when the line cannot be converted.
 */
#include "async_zembrix_conversion_modbus.h"
#include "ui_async_zembrix_conversion_modbus.h"

#include <QMessageBox>

#include "modbus_frame.h"

async_zembrix_conversion_modbus::async_zembrix_conversion_modbus(QWidget *parent)
    : QWidget(parent), ui(new Ui_async_zembrix_conversion_modbus)
{
    ui->setupUi(this);
    ui->plainTextEdit_result->setReadOnly(true);
    // On press, not on click: the conversion runs as soon as the button goes down.
    connect(ui->pushButton, SIGNAL(pressed()), this, SLOT(conversion()));
}

async_zembrix_conversion_modbus::~async_zembrix_conversion_modbus()
{
    delete ui;
}

void async_zembrix_conversion_modbus::conversion()
{
    const QString text = ui->lineEdit_source->text();
    // An empty line does nothing, and the last result stays shown.
    if (text.isEmpty())
        return;

    QString frame;
    if (!modbus::convertCommand(text, ui->spinBox->value(), ui->checkBox->isChecked(),
                                ui->comboBox->currentIndex(), &frame)) {
        QMessageBox::critical(nullptr, tr("Data Format Error"),
                              tr("The input data format is incorrect. Please check the format!"),
                              QMessageBox::Cancel);
        return;
    }
    // Only a successful conversion replaces the result text.
    ui->plainTextEdit_result->setPlainText(frame);
}
