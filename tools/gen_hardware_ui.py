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
import argparse
import os
from xml.sax.saxutils import escape

SCRIPT = "tools/gen_hardware_ui.py"
FORM = "forms/Hardwareconfig.ui"
CONTEXT = "Hardwareconfig"
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

CATALOGS = [
    ("transSimpleChinese", "zh_CN"),
    ("transTraditionalChinese", "zh_TW"),
    ("transTraditionalFrench", "fr_FR"),
]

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


class Writer:
    def __init__(self):
        self.lines = []
        self.sources = []  # translatable texts, first appearance first
        self.spacers = 0

    def w(self, line, depth):
        self.lines.append(" " * depth + line)

    def string(self, name, text, depth, attribute=False):
        tag = "attribute" if attribute else "property"
        if text == "":
            self.w(f'<{tag} name="{name}"><string/></{tag}>', depth)
            return
        if text not in self.sources:
            self.sources.append(text)
        self.w(f'<{tag} name="{name}"><string>{escape(text)}</string></{tag}>', depth)

    def number(self, name, value, depth):
        self.w(f'<property name="{name}"><number>{value}</number></property>', depth)

    def item_open(self, cell, depth):
        row, column = cell[0], cell[1]
        spans = ""
        if len(cell) > 2 and cell[2] != 1:
            spans += f' rowspan="{cell[2]}"'
        if len(cell) > 3 and cell[3] != 1:
            spans += f' colspan="{cell[3]}"'
        self.w(f'<item row="{row}" column="{column}"{spans}>', depth)

    def cell_widget(self, cls, name, cell, depth, body=None):
        """A widget in a grid cell; body(depth) writes its properties."""
        self.item_open(cell, depth)
        if body is None:
            self.w(f'<widget class="{cls}" name="{name}"/>', depth + 1)
        else:
            self.w(f'<widget class="{cls}" name="{name}">', depth + 1)
            body(depth + 2)
            self.w("</widget>", depth + 1)
        self.w("</item>", depth)

    def combo(self, name, cell, items, depth, current_index=None, current_text=None):
        def body(d):
            if current_text is not None:
                self.string("currentText", current_text, d)
            if current_index is not None:
                self.number("currentIndex", current_index, d)
            for text in items:
                self.w("<item>", d)
                self.string("text", text, d + 1)
                self.w("</item>", d)
        self.cell_widget("QComboBox", name, cell, depth, body)

    def label(self, name, cell, text, depth, bold=False, centred=False):
        def body(d):
            if bold:
                self.w('<property name="styleSheet"><string notr="true">font: bold;</string></property>', d)
            self.string("text", text, d)
            if centred:
                self.w('<property name="alignment"><set>Qt::AlignCenter</set></property>', d)
        self.cell_widget("QLabel", name, cell, depth, body)

    def text_widget(self, cls, name, cell, text, depth):
        self.cell_widget(cls, name, cell, depth, lambda d: self.string("text", text, d))

    def spacer(self, cell, depth):
        self.spacers += 1
        name = "horizontalSpacer" if self.spacers == 1 else f"horizontalSpacer_{self.spacers}"
        self.item_open(cell, depth)
        self.w(f'<spacer name="{name}">', depth + 1)
        self.w('<property name="orientation"><enum>Qt::Horizontal</enum></property>', depth + 2)
        self.w('<property name="sizeHint" stdset="0"><size><width>40</width><height>20</height></size></property>',
               depth + 2)
        self.w("</spacer>", depth + 1)
        self.w("</item>", depth)

    def box_open(self, name, grid, depth, stretch=None):
        self.w(f'<widget class="QGroupBox" name="{name}">', depth)
        self.string("title", "", depth + 1)
        self.grid_open(grid, depth + 1, stretch)

    def grid_open(self, grid, depth, stretch=None):
        extra = f' columnstretch="{stretch}"' if stretch else ""
        self.w(f'<layout class="QGridLayout" name="{grid}"{extra}>', depth)


def input_rows(x, depth):
    for n, box, grid, grid_row, caption, order in INPUT_ROWS:
        names = {"L": caption, "I": f"INputcomboBox_{n}", "G": f"rbINT{n}G", "S": f"rbINT{n}S",
                 "g": f"lab_group{n}", "C": f"GroupcomboBox_{n}"}
        x.item_open((grid_row, 0, 1, 2), depth)
        x.box_open(box, grid, depth + 1)
        for key in order.split():
            d = depth + 3
            if key == "L":
                x.label(names[key], (0, 0), f"IN {n}", d)
            elif key == "I":
                x.combo(names[key], (0, 1), ["Disable", "High", "Low"], d)
            elif key == "G":
                x.text_widget("QRadioButton", names[key], (1, 0), "Group", d)
            elif key == "S":
                x.text_widget("QRadioButton", names[key], (1, 1), "Stop", d)
            elif key == "g":
                x.label(names[key], (2, 0), "Group", d)
            else:
                x.combo(names[key], (2, 1), NUMBERS_0_254, d)
        x.w("</layout>", depth + 2)
        if n == 1:
            for key in IN1_RAISED.split():
                x.w(f"<zorder>{names[key]}</zorder>", depth + 2)
        x.w("</widget>", depth + 1)
        x.w("</item>", depth)


def settings_box(x, entry, depth):
    (box, grid, label, label_cell, text, combo, combo_cell, items, combo_first, index, current) = entry
    x.item_open(SETTINGS_CELLS[box], depth)
    x.box_open(box, grid, depth + 1)
    parts = [lambda d: x.combo(combo, combo_cell, items, d, index, current),
             lambda d: x.label(label, label_cell, text, d, bold=True)]
    for part in (parts if combo_first else parts[::-1]):
        part(depth + 3)
    x.w("</layout>", depth + 2)
    x.w("</widget>", depth + 1)
    x.w("</item>", depth)


def channel_cell(n, column_offset):
    """Row and column of channel n's label (offset 0) or field (offset 1);
    n = 33 stands for the All pair."""
    return ((n - 1) // 3, 3 * ((n - 1) % 3) + column_offset)


def channel_page(x, page, title, grid, order, field, depth):
    """field(n, cell, depth) writes the field of channel n (33: the All field)."""
    x.w(f'<widget class="QWidget" name="{page}">', depth)
    x.string("title", title, depth + 1, attribute=True)
    x.grid_open(grid, depth + 1, PAGE_STRETCH)
    spacer_cells = [(row, column) for row in range(11) for column in (2, 5)]
    labels = {"start": ("label_S", "label_All"), "offset": ("label_Servo", "label_Servoall")}
    kind = "start" if page == "tab_servo_initial" else "offset"
    for key in order.split():
        d = depth + 2
        if key == "-":
            x.spacer(spacer_cells.pop(0), d)
        elif key == "a":
            x.label(labels[kind][1], channel_cell(33, 0), "All Servo", d)
        elif key == "A":
            field(33, channel_cell(33, 1), d)
        elif key[0] == "L":
            n = int(key[1:])
            x.label(f"{labels[kind][0]}{n}", channel_cell(n, 0), f"Servo {n}", d)
        else:
            n = int(key[1:])
            field(n, channel_cell(n, 1), d)
    assert not spacer_cells
    x.w("</layout>", depth + 1)
    x.w("</widget>", depth)


def start_field(x):
    def field(n, cell, depth):
        name = "Servo_spinBox_All" if n == 33 else f"Servo_spinBox_{n}"

        def body(d):
            x.number("minimum", 500, d)
            x.number("maximum", 2500, d)
            x.number("value", 1500, d)
        x.cell_widget("QSpinBox", name, cell, depth, body)
    return field


def offset_field(x):
    def field(n, cell, depth):
        name = "lineEdit_all" if n == 33 else f"lineEdit_S{n}"
        x.text_widget("QLineEdit", name, cell, "0", depth)
    return field


def potentiometer_page(x, depth):
    x.w('<widget class="QWidget" name="tab_servo_potentiometer">', depth)
    x.string("title", "Potentiometer", depth + 1, attribute=True)
    x.grid_open("gridLayout_16", depth + 1)
    for n, box, grid, label, order, label_cell, combo_cell in POT_BLOCKS:
        d = depth + 2
        x.item_open(((n - 1) // 4, (n - 1) % 4), d)
        x.box_open(box, grid, d + 1)
        dial_cell = (0, 0, 1, 2) if n <= 4 else (0, 0, 1, 3)
        x.cell_widget("QDial", f"potentiometer_dial_{n}", dial_cell, d + 3,
                      lambda dd: x.number("value", 50, dd))
        for key in order:
            if key == "C":
                x.combo(f"potentiometer_comboBox_{n}", combo_cell, CHANNELS, d + 3, n - 1, str(n))
            else:
                x.label(label, label_cell, f"Potentiometer {n}", d + 3, centred=True)
        x.w("</layout>", d + 2)
        x.w("</widget>", d + 1)
        x.w("</item>", d)
    x.w("</layout>", depth + 1)
    x.w("</widget>", depth)


def build_form():
    x = Writer()
    x.w('<?xml version="1.0" encoding="UTF-8"?>', 0)
    x.w(f"<!-- Generated by {SCRIPT}: edit the script and run it again, not this file. -->", 0)
    x.w('<ui version="4.0">', 0)
    x.w(f"<class>{CONTEXT}</class>", 1)
    x.w(f'<widget class="QDialog" name="{CONTEXT}">', 1)
    x.w('<property name="geometry"><rect><x>0</x><y>0</y><width>916</width><height>801</height></rect></property>',
        2)
    x.string("windowTitle", "Hardware", 2)
    x.grid_open("gridLayout_4", 2)
    x.text_widget("QPushButton", "Apply_pushButton", (4, 0), "Apply", 3)
    x.text_widget("QPushButton", "Close_pushButton", (4, 1), "Close", 3)

    x.item_open((0, 2, 5, 1), 3)
    x.box_open("IO_groupbox", "gridLayout_9", 4)
    input_rows(x, 6)
    x.w("</layout>", 5)
    x.w("</widget>", 4)
    x.w("</item>", 3)

    for entry in SETTINGS_BOXES:
        settings_box(x, entry, 3)

    x.item_open((0, 0, 1, 2), 3)
    x.w('<widget class="QTabWidget" name="tabWidget">', 4)
    x.number("currentIndex", 0, 5)
    channel_page(x, "tab_servo_initial", "Servo start pos value", "gridLayout_15", START_ORDER, start_field(x), 5)
    channel_page(x, "tab_servo_deviation", "Servo offset value", "gridLayout_7", OFFSET_ORDER, offset_field(x), 5)
    potentiometer_page(x, 5)
    x.w("</widget>", 4)
    x.w("</item>", 3)

    x.w("</layout>", 2)
    x.w("</widget>", 1)
    x.w("<resources/>", 1)
    x.w("<connections/>", 1)
    x.w("</ui>", 0)
    return "\n".join(x.lines) + "\n", x.sources


def translation_source(sources, column, language):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- Generated by {SCRIPT} with {FORM}: edit the script and run it again, not this file. -->",
             "<!DOCTYPE TS>",
             f'<TS version="2.1" language="{language}">',
             "<context>",
             f"    <name>{CONTEXT}</name>"]
    for source in sources:
        translated = TRANSLATIONS.get(source, (None, None, None))[column]
        lines += ["    <message>", f"        <source>{escape(source)}</source>"]
        if translated is None:
            lines.append('        <translation type="unfinished"></translation>')
        else:
            lines.append(f"        <translation>{escape(translated)}</translation>")
        lines.append("    </message>")
    lines += ["</context>", "</TS>"]
    return "\n".join(lines) + "\n"


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(text)
    return path


def main():
    parser = argparse.ArgumentParser(description="Writes the Hardware dialog's form and translations.")
    parser.add_argument("--out", help="write under this folder instead of the repository root")
    args = parser.parse_args()
    root = os.path.abspath(args.out) if args.out else ROOT

    form, sources = build_form()
    missing = set(TRANSLATIONS) - set(sources)
    assert not missing, f"translations of texts the form does not have: {sorted(missing)}"
    written = [write(root, FORM, form)]
    for column, (catalog, language) in enumerate(CATALOGS):
        written.append(write(root, f"resources/i18n/{catalog}/hardwareconfig.ts",
                             translation_source(sources, column, language)))
    for path in written:
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
