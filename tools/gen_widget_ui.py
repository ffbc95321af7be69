#!/usr/bin/env python3
"""Writes forms/Widget.ui, the main window's form.

The form is generated because its group selector carries 255 numbered items;
everything else is listed here once, in creation order. Run it after
changing the tables below:  python3 tools/gen_widget_ui.py [--out DIR]
"""
import formwriter
import genkit

ACTIONS = [
    ("actAbout", "About"),
    ("actConfig", "Software"),
    ("langEnglish", "English"),
    ("langSimpleChinese", "简体中文"),
    ("langTraditionalChinese", "正體中文/繁體中文"),
    ("actionHardware", "Hardware"),
    ("actionMPU6500", "MPU6500"),
    ("actionWireless_controller", "Wireless controller"),
    ("action3D_Virtual", "3D Virtual"),
    ("actionSave_Panel", "Save Panel"),
    ("actionLoad_Panel", "Load Panel"),
    ("actionCheck_Update", "Check Update"),
    ("langFrench", "Français"),
    ("actionChange_Log", "Change Log"),
    ("actionHardware_ASync", "Hardware"),
    ("actionModbus_conversion", "Modbus conversion"),
]

out = []


def w(line, depth):
    out.append(" " * depth + line)


def string_prop(name, text, depth):
    w(formwriter.string_property(name, text), depth)


def grid_props(depth, spacing=6, margin=11):
    w(f'<property name="spacing"><number>{spacing}</number></property>', depth)
    for side in ("leftMargin", "topMargin", "rightMargin", "bottomMargin"):
        w(f'<property name="{side}"><number>{margin}</number></property>', depth)


def simple_widget(cls, name, depth, props=()):
    """props: list of raw property lines."""
    if not props:
        w(f'<widget class="{cls}" name="{name}"/>', depth)
        return
    w(f'<widget class="{cls}" name="{name}">', depth)
    for p in props:
        w(p, depth + 1)
    w("</widget>", depth)


def plain(cls, name, *props):
    """A widget with raw property lines, written at the depth given later."""
    return lambda depth: simple_widget(cls, name, depth, props)


def text(t):
    return formwriter.string_property("text", t)


def checked(on):
    return f'<property name="checked"><bool>{"true" if on else "false"}</bool></property>'


def size_policy(horizontal, vertical):
    return (f'<property name="sizePolicy"><sizepolicy hsizetype="{horizontal}" vsizetype="{vertical}">'
            '<horstretch>0</horstretch><verstretch>0</verstretch></sizepolicy></property>')


def combo(name, items, depth, props=(), editable=False, style=None):
    w(f'<widget class="QComboBox" name="{name}">', depth)
    for p in props:
        w(p, depth + 1)
    if editable:
        w('<property name="editable"><bool>true</bool></property>', depth + 1)
    if style:
        w(formwriter.string_property("styleSheet", style, notr=True), depth + 1)
    for it in items:
        w("<item>", depth + 1)
        w(text(it), depth + 2)
        w("</item>", depth + 1)
    w("</widget>", depth)


def spacer(name, depth):
    for line in formwriter.spacer_lines(name, expanding=True):
        w(line, depth)


def geometry(x, y, width, height):
    return (f'<property name="geometry"><rect><x>{x}</x><y>{y}</y>'
            f'<width>{width}</width><height>{height}</height></rect></property>')


def item(make, depth, pos=None):
    """A layout item: in a grid cell when pos is given, else a box layout's."""
    w(formwriter.cell_tag(*pos) if pos else "<item>", depth)
    make(depth + 1)
    w("</item>", depth)


def grid_box(name, title, layout, cells, depth, props=(), spacing=6, margin=11):
    """A group box with a grid layout; cells: (position, maker) in creation order."""
    w(f'<widget class="QGroupBox" name="{name}">', depth)
    for p in props:
        w(p, depth + 1)
    string_prop("title", title, depth + 1)
    w(f'<layout class="QGridLayout" name="{layout}">', depth + 1)
    grid_props(depth + 2, spacing, margin)
    for pos, make in cells:
        item(make, depth + 2, pos)
    w("</layout>", depth + 1)
    w("</widget>", depth)


def menu(name, title, entries, depth, submenus=()):
    """A menu; its submenus (name, title, entries) come before its entries."""
    w(f'<widget class="QMenu" name="{name}">', depth)
    string_prop("title", title, depth + 1)
    for sub in submenus:
        menu(*sub, depth + 1)
    for a in entries:
        w(f'<addaction name="{a}"/>', depth + 1)
    w("</widget>", depth)


INTERFACE = [
    ((2, 1, 1, 2), plain("QComboBox", "combSerialNo")),
    ((5, 0), plain("QLabel", "ServerIPText", text("Server IP"))),
    ((2, 0), plain("QLabel", "labelSerialNo", text("Serial NO."))),
    ((6, 1, 1, 2), plain("QLineEdit", "ServerPortEdit", text("1000"))),
    ((5, 1, 1, 2), plain("QLineEdit", "ServerIPEdit", text("192.168.1.100"))),
    ((3, 1, 1, 2), plain("QComboBox", "combBaud")),
    ((6, 0), plain("QLabel", "ServerPortText", text("Server Port"))),
    ((3, 0), plain("QLabel", "labelBaud", text("Baud Rate"))),
    ((4, 0, 1, 3), plain("QPushButton", "btnConnect", text("Connect"))),
    ((0, 0), plain("QRadioButton", "portMode_01", text("COM"), checked(True))),
    ((7, 0, 1, 3), plain("QPushButton", "btnServerConnect", text("Net Connect"))),
    ((1, 0, 1, 3), plain("QCheckBox", "checkBox_autorefresh", text("Auto Refresh"), checked(False))),
    ((0, 2), plain("QRadioButton", "portMode_02", text("TCP"))),
]

TIMES = ["500", "1000", "2000", "3500"]

ONLINE = [
    ((7, 1), plain("QPushButton", "btnRun", text("Run"))),
    ((4, 1), plain("QPushButton", "btnAddAct", text("Add"))),
    ((5, 1), plain("QPushButton", "btnLoad", text("Import"))),
    ((6, 1), plain("QPushButton", "btnSave", text("Export"))),
    ((6, 2), plain("QPushButton", "btnPause", text("Stop"))),
    ((0, 2), lambda d: combo("combDelay", TIMES, d, editable=True, style="font: bold;")),
    ((4, 2), plain("QPushButton", "btnDelAct", text("Delete"))),
    ((2, 1), plain("QLabel", "label_20", text("Delay(ms)"))),
    ((5, 2), plain("QPushButton", "btnRemove", text("Clear"))),
    ((7, 2), plain("QCheckBox", "checkBox_runloop", text("Loop"), checked(False))),
    ((0, 1), plain("QLabel", "label_19", text("Speed(ms)"))),
    ((2, 2), lambda d: combo("combWait", TIMES, d, editable=True, style="font: bold;")),
    ((8, 1), plain("QPushButton", "btnRead", text("Read"))),
    ((8, 2), plain("QPushButton", "btnActionAG", text("Action Groups"))),
    ((10, 1), plain("QPushButton", "btnDownload", text("Download"))),
    ((10, 2), plain("QPushButton", "btnErase", text("Erase"))),
]

SYSTEM_INFO = [
    ((0, 0, 1, 3), plain("QTextBrowser", "sysViewer")),
    ((1, 0), plain("QPushButton", "btnClearViewer", text("Clear"))),
    ((1, 1), lambda d: spacer("horizontalSpacer", d)),
    ((1, 2), plain("QProgressBar", "progressBarAG", '<property name="value"><number>0</number></property>')),
]

PANEL = [
    ((1, 0), plain("QLabel", "label", text("All Channel:"))),
    ((1, 1), plain("QPushButton", "pushButton_Async_StopALL", text("STOP"))),
    ((1, 2), plain("QSlider", "SliderSetAngle",
                   '<property name="minimum"><number>500</number></property>',
                   '<property name="maximum"><number>2500</number></property>',
                   '<property name="pageStep"><number>10</number></property>',
                   '<property name="value"><number>1500</number></property>',
                   '<property name="orientation"><enum>Qt::Horizontal</enum></property>',
                   '<property name="tickPosition"><enum>QSlider::TicksAbove</enum></property>')),
    ((0, 0, 1, 3), plain("QWidget", "Servowidget")),
]


def instruction_sender(depth):
    # No layout: the constructor gives the box one around these widgets.
    w('<widget class="QGroupBox" name="gbCOMSender">', depth)
    f = depth + 1
    w(size_policy("Expanding", "Expanding"), f)
    string_prop("title", "Instruction Sender", f)
    simple_widget("QLabel", "labelIndex", f, [geometry(109, 95, 35, 78), text("Index")])
    simple_widget("QLabel", "comboAG_label", f, [geometry(0, 95, 41, 78), text("Group")])
    simple_widget("QLabel", "labelTotal", f, [geometry(198, 95, 9, 78), text("0")])
    combo("comboAG", [str(i) for i in range(255)], f, props=[geometry(47, 120, 56, 28)])
    simple_widget("QLineEdit", "txtIndex", f, [
        geometry(150, 120, 42, 28),
        '<property name="maximumSize"><size><width>50</width><height>16777215</height></size></property>',
        text("0"),
        '<property name="readOnly"><bool>true</bool></property>',
    ])
    simple_widget("QPushButton", "btnInstructionEx", f, [geometry(0, 190, 75, 23), text("Instruction")])
    simple_widget("QLineEdit", "AGAlias_lineEdit", f, [geometry(90, 160, 113, 20)])
    simple_widget("QLabel", "AGAlias_label", f, [geometry(20, 160, 54, 12), text("Alias")])
    w("</widget>", depth)


def left_column(depth):
    # The Panel box over the Instruction Sender box.
    w('<layout class="QVBoxLayout" name="verticalLayout" stretch="8,2">', depth)
    w('<property name="spacing"><number>0</number></property>', depth + 1)
    item(lambda d: grid_box("groupBox", "Panel", "gridLayout_7", PANEL, d,
                            props=[size_policy("Expanding", "Expanding")], spacing=2, margin=2), depth + 1)
    item(instruction_sender, depth + 1)
    w("</layout>", depth)


def build():
    w('<?xml version="1.0" encoding="UTF-8"?>', 0)
    w('<ui version="4.0">', 0)
    w("<class>Widget</class>", 1)
    w('<widget class="QMainWindow" name="Widget">', 1)
    w(geometry(0, 0, 775, 737), 2)
    string_prop("windowTitle", "Widget", 2)
    w('<widget class="QWidget" name="centralWidget">', 2)
    w('<layout class="QGridLayout" name="gridLayout">', 3)
    grid_props(4)
    max_height = '<property name="maximumSize"><size><width>16777215</width><height>170</height></size></property>'
    item(lambda d: grid_box("groupBox_5", "Interface", "gridLayout_5", INTERFACE, d, props=[max_height]), 4, (0, 1))
    item(lambda d: grid_box("gbOnline", "ONLINE", "gridLayout_3", ONLINE, d,
                            props=[size_policy("Preferred", "Expanding")]), 4, (1, 1))
    item(lambda d: grid_box("groupBox_3", "System Info", "gridLayout_2", SYSTEM_INFO, d), 4, (2, 1))
    item(left_column, 4, (0, 0, 3, 1))
    w("</layout>", 3)
    w("</widget>", 2)

    w('<widget class="QMenuBar" name="menuBar">', 2)
    w(geometry(0, 0, 775, 25), 3)
    menu("menuSetting", "Setting",
         ("actConfig", "actionHardware_ASync", "actionHardware", "actionModbus_conversion",
          "actionWireless_controller", "actionMPU6500", "action3D_Virtual", "menuLanguage"), 3,
         submenus=[("menuLanguage", "Language",
                    ("langEnglish", "langSimpleChinese", "langTraditionalChinese", "langFrench"))])
    menu("menuHelp", "Help", ("actionCheck_Update", "actionChange_Log", "actAbout"), 3)
    menu("menuPanel", "Panel", ("actionSave_Panel", "actionLoad_Panel"), 3)
    for m in ("menuSetting", "menuPanel", "menuHelp"):
        w(f'<addaction name="{m}"/>', 3)
    w("</widget>", 2)
    w('<widget class="QStatusBar" name="statusBar"/>', 2)

    for name, label in ACTIONS:
        w(f'<action name="{name}">', 2)
        string_prop("text", label, 3)
        w("</action>", 2)

    w("</widget>", 1)
    w('<layoutdefault spacing="6" margin="11"/>', 1)
    w("<resources/>", 1)
    w("<connections/>", 1)
    w("</ui>", 0)


if __name__ == "__main__":
    root = genkit.output_root(__doc__)
    build()
    genkit.write_xml(root, "forms/Widget.ui", "\n".join(out) + "\n", __file__)
