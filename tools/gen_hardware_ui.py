#!/usr/bin/env python3
"""Writes the sync boards' Hardware dialog: its form forms/Hardwareconfig.ui
and the form's translations resources/i18n/<catalog>/hardwareconfig.ts.

The form is generated because it is long and regular: eight combos of 255
numbered items, 32 start-position and 32 offset rows, eight potentiometer
blocks. What is irregular (the order in which widgets are created, which fixes
the focus chain, and a few cells) is listed here once, in tables.

    python3 tools/gen_hardware_ui.py            # writes into the repository
    python3 tools/gen_hardware_ui.py --out DIR  # the same paths under DIR

Runs from any folder; the output depends on nothing but this script.
"""
import formwriter

SCRIPT = "tools/gen_hardware_ui.py"
FORM = "forms/Hardwareconfig.ui"
CONTEXT = "Hardwareconfig"
BOLD = "font: bold;"

# source: (Simplified Chinese, Traditional Chinese, French); None leaves the
# English text. Every other text of the form has no translation.
TRANSLATIONS = {
    "Apply": ("应用", "應用", "Appliquer"),
    "Close": ("关闭", "關閉", "Désactivé"),
    "7": ("7", None, None),
    "Stop": ("Stop", "Stop", "arrêter"),
    "UART Baud Rate": ("串口波特率", "端口波特率", "Débit en bauds série"),
    "Buzzer": ("蜂鸣器", "蜂鳴器", None),
    "Open": ("开启", "開啓", "Activer"),
    "automatic run group": ("运行动作组", "運行動作組", "Animer des groupes d'action"),
    "automatic run times(max:254; loop:0;)": (
        "自动运行次数(最大:254;无限循环:0;)",
        "自動運行次數(最大:254;無線循環:0;)",
        "Nombre d'exécutions automatiques (maximum : 254 ; boucle infinie : 0 ;)"),
    "No": ("否", "否", "Non"),
    "Yes": ("是", "是", "Oui"),
    "Action Groups Set": ("动作组集合", "動作組集合", "Ensemble de groupes d'action"),
    "Start automatic run": ("启动自动运行动作组", "啓動自動運行動作組", "Démarrer l'exécution automatique"),
    "Servo start pos value": ("伺服电机初始值", "伺服電機初始值", "Valeur de la position initiale du servo"),
    "Servo offset value": ("伺服电机偏差值", "伺服電機偏差值", "Valeur de décalage du serv"),
    "Potentiometer": ("电位器", "電位器", "Potentiomètre"),
}

NUMBERS_0_254 = [str(i) for i in range(255)]
CHANNELS = [str(i) for i in range(1, 33)]
BAUD_RATES = ["4800", "9600", "19200", "38400", "57600", "115200"]

# Input rows in building order: (input, row box, its grid, cell row in
# gridLayout_9, caption label, creation order of the six widgets). Widget
# keys: L caption label, I level combo, G/S radio buttons, g group label,
# C group combo.
INPUT_ROWS = [
    (5, "groupBox_8", "gridLayout_10", 20, "label_43", "C g S G I L"),
    (3, "groupBox_10", "gridLayout_12", 12, "label_41", "C g G S I L"),
    (4, "groupBox_9", "gridLayout_11", 13, "label_42", "g C S G L I"),
    (6, "groupBox_7", "gridLayout_8", 21, "label_45", "L I G S g C"),
    (2, "groupBox_11", "gridLayout_13", 6, "label_40", "g S I C G L"),
    (1, "groupBox_12", "gridLayout_14", 5, "label_39", "G S C g L I"),
]
# IN1's widgets are raised in this order once placed.
IN1_RAISED = "C g G S L I"

# Settings boxes in building order: (box, grid, label, label cell, text,
# combo, combo cell, items, combo first?, current index or None, current text).
SETTINGS_BOXES = [
    ("groupBox", "gridLayout_2", "label", (0, 0), "UART Baud Rate",
     "UARTcomboBox", (0, 1), BAUD_RATES, True, 1, None),
    ("groupBox_3", "gridLayout_3", "label_35", (0, 0), "Buzzer",
     "BuzzercomboBox", (0, 1), ["Open", "Close"], False, 0, "Open"),
    ("groupBox_5", "gridLayout", "label_37", (0, 0), "automatic run group",
     "GroupcomboBox", (0, 1), NUMBERS_0_254, True, None, None),
    ("groupBox_6", "gridLayout_6", "label_38", (1, 0), "automatic run times(max:254; loop:0;)",
     "AutotimecomboBox", (1, 1), NUMBERS_0_254, True, None, None),
    ("groupBox_4", "gridLayout_5", "label_36", (0, 0), "Start automatic run",
     "AutoruncomboBox", (0, 1), ["No", "Yes", "Action Groups Set"], True, 0, None),
]
SETTINGS_CELLS = {"groupBox": (1, 0, 1, 1), "groupBox_3": (1, 1, 1, 1), "groupBox_5": (2, 1, 1, 1),
                  "groupBox_6": (3, 0, 1, 2), "groupBox_4": (2, 0, 1, 1)}

# Creation order of the start-position page: L<n> label_S<n>, B<n> the spin
# box of channel n, A/a the All box and its label, "-" a spacer.
START_ORDER = """
L5 B1 L1 B2 - L2 L3 B4 B3 L4 - B6 B13 L9 L7 B12 - L12 B8 L14 B11 B7 L6 - - -
L11 B10 L8 L15 L10 B15 B9 B5 L13 - L16 B14 - B16 - L17 L29 B19 L23 B22 B23 B26 -
L25 B27 B18 - - L18 - B25 L20 B21 - - L21 B24 B17 L28 L26 L24 B28 L19 - L22 -
B20 L27 B29 L30 B30 - B32 B31 - A - L32 a L31 - -
"""
# Creation order of the offset page: L<n> label_Servo<n>, E<n> lineEdit_S<n>.
OFFSET_ORDER = """
L26 E17 L32 E14 E25 E1 E8 E19 E31 L5 E5 E2 L10 E23 E4 L14 L25 L28 E7 E28 L7 E10
E16 L11 E26 E22 L13 L17 E32 E11 E13 L19 L23 L1 L16 E29 L22 L8 L20 L4 E20 L31 L29 L2
- - - - - - - - - - - - - - - - - - - - - -
A a L30 L27 L24 L21 L18 L15 L12 L9 L6 L3 E3 E6 E9 E12 E15 E18 E21 E24 E27 E30
"""
PAGE_STRETCH = "1,3,1,1,3,1,1,3"

# Potentiometer blocks in building order: (n, group box, grid, label, order,
# label cell, combo cell). Top-row blocks use two columns, bottom-row three.
POT_BLOCKS = [
    (1, "groupBox_2", "gridLayout_23", "label_2", "CL", (1, 0, 1, 2), (3, 0, 1, 2)),
    (8, "groupBox_19", "gridLayout_17", "label_8", "LC", (1, 1, 1, 1), (2, 0, 1, 3)),
    (6, "groupBox_17", "gridLayout_21", "label_3", "LC", (1, 1, 1, 1), (2, 0, 1, 3)),
    (2, "groupBox_13", "gridLayout_22", "label_7", "CL", (3, 0, 1, 2), (4, 0, 1, 2)),
    (3, "groupBox_14", "gridLayout_19", "label_6", "LC", (1, 0, 1, 2), (2, 0, 1, 2)),
    (7, "groupBox_18", "gridLayout_20", "label_9", "LC", (1, 1, 1, 1), (2, 0, 1, 3)),
    (5, "groupBox_16", "gridLayout_24", "label_4", "LC", (1, 1, 1, 1), (2, 0, 1, 3)),
    (4, "groupBox_15", "gridLayout_18", "label_5", "LC", (1, 0, 1, 2), (2, 0, 1, 2)),
]


def input_rows(f):
    for n, box, grid, grid_row, caption, order in INPUT_ROWS:
        names = {"L": caption, "I": f"INputcomboBox_{n}", "G": f"rbINT{n}G", "S": f"rbINT{n}S",
                 "g": f"lab_group{n}", "C": f"GroupcomboBox_{n}"}
        f.group_box(box, grid, (grid_row, 0, 1, 2))
        for key in order.split():
            if key == "L":
                f.label(names[key], (0, 0), f"IN {n}")
            elif key == "I":
                f.combo(names[key], (0, 1), ["Disable", "High", "Low"])
            elif key == "G":
                f.text_widget("QRadioButton", names[key], (1, 0), "Group")
            elif key == "S":
                f.text_widget("QRadioButton", names[key], (1, 1), "Stop")
            elif key == "g":
                f.label(names[key], (2, 0), "Group")
            else:
                f.combo(names[key], (2, 1), NUMBERS_0_254)
        f.close()
        if n == 1:
            for key in IN1_RAISED.split():
                f.line(f"<zorder>{names[key]}</zorder>")
        f.end()


def settings_box(f, entry):
    (box, grid, label, label_cell, text, combo, combo_cell, items, combo_first, index, current) = entry
    f.group_box(box, grid, SETTINGS_CELLS[box])
    parts = [lambda: f.combo(combo, combo_cell, items, index, current),
             lambda: f.label(label, label_cell, text, BOLD)]
    for part in (parts if combo_first else parts[::-1]):
        part()
    f.close()
    f.end()


def channel_cell(n, column_offset):
    """Row and column of channel n's label (offset 0) or field (offset 1);
    n = 33 stands for the All pair."""
    return ((n - 1) // 3, 3 * ((n - 1) % 3) + column_offset)


def channel_page(f, page, title, grid, order, field):
    """field(f, n, cell) writes the field of channel n (33: the All field)."""
    f.widget("QWidget", page)
    f.text("title", title, attribute=True)
    f.grid(grid, PAGE_STRETCH)
    spacer_cells = [(row, column) for row in range(11) for column in (2, 5)]
    labels = {"start": ("label_S", "label_All"), "offset": ("label_Servo", "label_Servoall")}
    kind = "start" if page == "tab_servo_initial" else "offset"
    for key in order.split():
        if key == "-":
            f.spacer(spacer_cells.pop(0))
        elif key == "a":
            f.label(labels[kind][1], channel_cell(33, 0), "All Servo")
        elif key == "A":
            field(f, 33, channel_cell(33, 1))
        elif key[0] == "L":
            n = int(key[1:])
            f.label(f"{labels[kind][0]}{n}", channel_cell(n, 0), f"Servo {n}")
        else:
            n = int(key[1:])
            field(f, n, channel_cell(n, 1))
    assert not spacer_cells
    f.close()
    f.end()


def start_field(f, n, cell):
    f.spin_box("Servo_spinBox_All" if n == 33 else f"Servo_spinBox_{n}", cell, 500, 2500, 1500)


def offset_field(f, n, cell):
    f.text_widget("QLineEdit", "lineEdit_all" if n == 33 else f"lineEdit_S{n}", cell, "0")


def potentiometer_page(f):
    f.widget("QWidget", "tab_servo_potentiometer")
    f.text("title", "Potentiometer", attribute=True)
    f.grid("gridLayout_16")
    for n, box, grid, label, order, label_cell, combo_cell in POT_BLOCKS:
        f.group_box(box, grid, ((n - 1) // 4, (n - 1) % 4))
        f.widget("QDial", f"potentiometer_dial_{n}", (0, 0, 1, 2) if n <= 4 else (0, 0, 1, 3))
        f.number("value", 50)
        f.end()
        for key in order:
            if key == "C":
                f.combo(f"potentiometer_comboBox_{n}", combo_cell, CHANNELS, n - 1, str(n))
            else:
                f.label(label, label_cell, f"Potentiometer {n}", centred=True)
        f.close()
        f.end()
    f.close()
    f.end()


def build_form():
    f = formwriter.Form(SCRIPT, CONTEXT, 916, 801, "Hardware")
    f.grid("gridLayout_4")
    f.text_widget("QPushButton", "Apply_pushButton", (4, 0), "Apply")
    f.text_widget("QPushButton", "Close_pushButton", (4, 1), "Close")

    f.group_box("IO_groupbox", "gridLayout_9", (0, 2, 5, 1))
    input_rows(f)
    f.close()
    f.end()

    for entry in SETTINGS_BOXES:
        settings_box(f, entry)

    f.widget("QTabWidget", "tabWidget", (0, 0, 1, 2))
    f.number("currentIndex", 0)
    channel_page(f, "tab_servo_initial", "Servo start pos value", "gridLayout_15", START_ORDER, start_field)
    channel_page(f, "tab_servo_deviation", "Servo offset value", "gridLayout_7", OFFSET_ORDER, offset_field)
    potentiometer_page(f)
    f.end()
    return f.finish(), f.sources


def main():
    form, sources = build_form()
    formwriter.write_all("Writes the Hardware dialog's form and translations.", SCRIPT, FORM, "hardwareconfig.ts",
                         CONTEXT, form, sources, TRANSLATIONS)


if __name__ == "__main__":
    main()
