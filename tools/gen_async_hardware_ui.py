#!/usr/bin/env python3
"""Writes the async board's Hardware Config dialog: its form
forms/ASync_Hardwareconfig.ui and the form's translations
resources/i18n/<catalog>/async_hardwareconfig.ts.

The form is generated because its two pages are 32 regular channel rows
each: channel n sits in row (n - 1) div 3, its caption in column 3k and its
value widget in column 3k + 1 (k = (n - 1) mod 3); the All pair takes the
place of a channel 33; columns 2 and 5 of every row hold a spacer.

    python3 tools/gen_async_hardware_ui.py            # writes into the repository
    python3 tools/gen_async_hardware_ui.py --out DIR  # the same paths under DIR

Runs from any folder; the output depends on nothing but this script.
"""
import formwriter

SCRIPT = "tools/gen_async_hardware_ui.py"
FORM = "forms/ASync_Hardwareconfig.ui"
CONTEXT = "ASync_Hardwareconfig"

# source: (Simplified Chinese, Traditional Chinese, French); None leaves the
# English text. Every other text of the form has no translation.
TRANSLATIONS = {
    "Hardware Config": (None, None, "Configuration matérielle"),
    "Servo start pos value": ("伺服电机初始值", "伺服電機初始值", "Valeur de la position initiale du servo"),
    "Servo offset value": ("伺服电机偏差值", "伺服電機偏差值", "Valeur de décalage du servo"),
    "UART Baud Rate": ("串口波特率", "端口波特率", "Débit en bauds série"),
    "RS485 Baud Rate": ("RS485 波特率", "RS485波特率", None),
    "Protocol": ("协议", None, "Protocole"),
    "Modbus Address": ("Modbus 地址", None, None),
    "Apply": ("应用", "應用", "Appliquer"),
    "Close": ("关闭", "關閉", "Fermer"),
    "0": ("0", None, None),
}

BAUD_RATES = ["4800", "9600", "19200", "38400", "57600", "115200"]
CHANNELS = 32
ROWS = 11
PAGE_STRETCH = "1,3,1,1,3,1,1,3"
BOLD = "font: bold;"

# (page, title, grid, caption prefix, All caption, write the value widget)
PAGES = [
    ("tab_servo_initial", "Servo start pos value", "gridLayout_15", "label_S", "label_All", "start"),
    ("tab_servo_deviation", "Servo offset value", "gridLayout_7", "label_Servo", "label_Servoall", "offset"),
]


def start_box(f, n, cell):
    f.spin_box("Servo_spinBox_All" if n > CHANNELS else f"Servo_spinBox_{n}", cell, 500, 2500, 1500)


def offset_field(f, n, cell):
    f.text_widget("QLineEdit", "lineEdit_all" if n > CHANNELS else f"lineEdit_S{n}", cell, "0")


def channel_page(f, page, title, grid, prefix, all_caption, kind):
    """Row by row, left to right: caption, value widget, spacer, ..."""
    value = start_box if kind == "start" else offset_field
    f.widget("QWidget", page)
    f.text("title", title, attribute=True)
    f.grid(grid, PAGE_STRETCH)
    for row in range(ROWS):
        for column in range(8):
            if column in (2, 5):
                f.spacer((row, column))
                continue
            n = 3 * row + column // 3 + 1  # 33: the All pair
            if column % 3 == 0:
                f.label(all_caption if n > CHANNELS else f"{prefix}{n}", (row, column),
                        "All Servo" if n > CHANNELS else f"Servo {n}")
            else:
                value(f, n, (row, column))
    f.close()
    f.end()


def build_form():
    f = formwriter.Form(SCRIPT, CONTEXT, 580, 601, "Hardware Config")
    f.grid("gridLayout")

    f.widget("QTabWidget", "tabWidget", (0, 0, 1, 2))
    f.number("currentIndex", 0)
    for page in PAGES:
        channel_page(f, *page)
    f.end()

    f.group_box("groupBox", "gridLayout_2", (1, 0))
    f.combo("UARTcomboBox", (0, 1), BAUD_RATES, 5)
    f.label("label", (0, 0), "UART Baud Rate", BOLD)
    f.close()
    f.end()

    f.group_box("groupBox_2", "gridLayout_3", (1, 1))
    f.combo("RS485comboBox", (0, 1), BAUD_RATES, 5, "115200")
    f.label("label_2", (0, 0), "RS485 Baud Rate", BOLD)
    f.close()
    f.end()

    f.group_box("groupBox_3", "gridLayout_4", (2, 0, 1, 2))
    f.label("label_4", (1, 0), "Modbus Address", BOLD)
    f.label("label_3", (0, 0), "Protocol", BOLD)
    f.combo("protocol_comboBox", (0, 1), ["Zembrix", "Modbus"], 0, "Zembrix")
    f.spin_box("modbus_addr_spinBox", (1, 1), 1, 32)
    f.close()
    f.end()

    for name, column, caption in (("Apply_pushButton", 0, "Apply"), ("Close_pushButton", 1, "Close")):
        f.text_widget("QPushButton", name, (3, column), caption)
    return f.finish(), f.sources


def main():
    form, sources = build_form()
    formwriter.write_all("Writes the Hardware Config dialog's form and translations.", SCRIPT, FORM,
                         "async_hardwareconfig.ts", CONTEXT, form, sources, TRANSLATIONS)


if __name__ == "__main__":
    main()
