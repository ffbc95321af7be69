#!/usr/bin/env python3
"""Writes forms/Widget.ui, the main window's form.

The form is generated because its group selector carries 255 numbered items;
everything else is listed here once, in creation order. Run it from the
repository root after changing the tables below:  python3 tools/gen_widget_ui.py
"""
from xml.sax.saxutils import escape

OUT = "forms/Widget.ui"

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


def string_prop(name, text, depth, notr=False):
    attr = ' notr="true"' if notr else ""
    if text == "":
        w(f'<property name="{name}"><string{attr}/></property>', depth)
    else:
        w(f'<property name="{name}"><string{attr}>{escape(text)}</string></property>', depth)


def grid_props(depth, spacing=6, margin=11):
    w(f'<property name="spacing"><number>{spacing}</number></property>', depth)
    for side in ("leftMargin", "topMargin", "rightMargin", "bottomMargin"):
        w(f'<property name="{side}"><number>{margin}</number></property>', depth)


def cell(row, col, rowspan=1, colspan=1):
    extra = ""
    if rowspan != 1:
        extra += f' rowspan="{rowspan}"'
    if colspan != 1:
        extra += f' colspan="{colspan}"'
    return f'<item row="{row}" column="{col}"{extra}>'


def simple_widget(cls, name, depth, props=()):
    """props: list of raw property lines."""
    if not props:
        w(f'<widget class="{cls}" name="{name}"/>', depth)
        return
    w(f'<widget class="{cls}" name="{name}">', depth)
    for p in props:
        w(p, depth + 1)
    w("</widget>", depth)


def text(t):
    return f'<property name="text"><string>{escape(t)}</string></property>'


def combo(name, items, depth, editable=False, style=None):
    w(f'<widget class="QComboBox" name="{name}">', depth)
    if editable:
        w('<property name="editable"><bool>true</bool></property>', depth + 1)
    if style:
        w(f'<property name="styleSheet"><string notr="true">{escape(style)}</string></property>', depth + 1)
    for it in items:
        w("<item>", depth + 1)
        w(f'<property name="text"><string>{escape(it)}</string></property>', depth + 2)
        w("</item>", depth + 1)
    w("</widget>", depth)


def geometry(x, y, width, height):
    return (f'<property name="geometry"><rect><x>{x}</x><y>{y}</y>'
            f'<width>{width}</width><height>{height}</height></rect></property>')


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

    # Interface box
    d = 4
    w(cell(0, 1), d)
    w('<widget class="QGroupBox" name="groupBox_5">', d + 1)
    w('<property name="maximumSize"><size><width>16777215</width><height>170</height></size></property>', d + 2)
    string_prop("title", "Interface", d + 2)
    w('<layout class="QGridLayout" name="gridLayout_5">', d + 2)
    grid_props(d + 3)
    e = d + 3
    items = [
        ((2, 1, 1, 2), lambda: simple_widget("QComboBox", "combSerialNo", e + 1)),
        ((5, 0), lambda: simple_widget("QLabel", "ServerIPText", e + 1, [text("Server IP")])),
        ((2, 0), lambda: simple_widget("QLabel", "labelSerialNo", e + 1, [text("Serial NO.")])),
        ((6, 1, 1, 2), lambda: simple_widget("QLineEdit", "ServerPortEdit", e + 1, [text("1000")])),
        ((5, 1, 1, 2), lambda: simple_widget("QLineEdit", "ServerIPEdit", e + 1, [text("192.168.1.100")])),
        ((3, 1, 1, 2), lambda: simple_widget("QComboBox", "combBaud", e + 1)),
        ((6, 0), lambda: simple_widget("QLabel", "ServerPortText", e + 1, [text("Server Port")])),
        ((3, 0), lambda: simple_widget("QLabel", "labelBaud", e + 1, [text("Baud Rate")])),
        ((4, 0, 1, 3), lambda: simple_widget("QPushButton", "btnConnect", e + 1, [text("Connect")])),
        ((0, 0), lambda: simple_widget("QRadioButton", "portMode_01", e + 1,
                                       [text("COM"), '<property name="checked"><bool>true</bool></property>'])),
        ((7, 0, 1, 3), lambda: simple_widget("QPushButton", "btnServerConnect", e + 1, [text("Net Connect")])),
        ((1, 0, 1, 3), lambda: simple_widget("QCheckBox", "checkBox_autorefresh", e + 1,
                                             [text("Auto Refresh"), '<property name="checked"><bool>false</bool></property>'])),
        ((0, 2), lambda: simple_widget("QRadioButton", "portMode_02", e + 1, [text("TCP")])),
    ]
    for pos, make in items:
        w(cell(*pos), e)
        make()
        w("</item>", e)
    w("</layout>", d + 2)
    w("</widget>", d + 1)
    w("</item>", d)

    # ONLINE box
    w(cell(1, 1), d)
    w('<widget class="QGroupBox" name="gbOnline">', d + 1)
    w('<property name="sizePolicy"><sizepolicy hsizetype="Preferred" vsizetype="Expanding">'
      '<horstretch>0</horstretch><verstretch>0</verstretch></sizepolicy></property>', d + 2)
    string_prop("title", "ONLINE", d + 2)
    w('<layout class="QGridLayout" name="gridLayout_3">', d + 2)
    grid_props(d + 3)
    times = ["500", "1000", "2000", "3500"]
    items = [
        ((7, 1), lambda: simple_widget("QPushButton", "btnRun", e + 1, [text("Run")])),
        ((4, 1), lambda: simple_widget("QPushButton", "btnAddAct", e + 1, [text("Add")])),
        ((5, 1), lambda: simple_widget("QPushButton", "btnLoad", e + 1, [text("Import")])),
        ((6, 1), lambda: simple_widget("QPushButton", "btnSave", e + 1, [text("Export")])),
        ((6, 2), lambda: simple_widget("QPushButton", "btnPause", e + 1, [text("Stop")])),
        ((0, 2), lambda: combo("combDelay", times, e + 1, editable=True, style="font: bold;")),
        ((4, 2), lambda: simple_widget("QPushButton", "btnDelAct", e + 1, [text("Delete")])),
        ((2, 1), lambda: simple_widget("QLabel", "label_20", e + 1, [text("Delay(ms)")])),
        ((5, 2), lambda: simple_widget("QPushButton", "btnRemove", e + 1, [text("Clear")])),
        ((7, 2), lambda: simple_widget("QCheckBox", "checkBox_runloop", e + 1,
                                       [text("Loop"), '<property name="checked"><bool>false</bool></property>'])),
        ((0, 1), lambda: simple_widget("QLabel", "label_19", e + 1, [text("Speed(ms)")])),
        ((2, 2), lambda: combo("combWait", times, e + 1, editable=True, style="font: bold;")),
        ((8, 1), lambda: simple_widget("QPushButton", "btnRead", e + 1, [text("Read")])),
        ((8, 2), lambda: simple_widget("QPushButton", "btnActionAG", e + 1, [text("Action Groups")])),
        ((10, 1), lambda: simple_widget("QPushButton", "btnDownload", e + 1, [text("Download")])),
        ((10, 2), lambda: simple_widget("QPushButton", "btnErase", e + 1, [text("Erase")])),
    ]
    for pos, make in items:
        w(cell(*pos), e)
        make()
        w("</item>", e)
    w("</layout>", d + 2)
    w("</widget>", d + 1)
    w("</item>", d)

    # System Info box
    w(cell(2, 1), d)
    w('<widget class="QGroupBox" name="groupBox_3">', d + 1)
    string_prop("title", "System Info", d + 2)
    w('<layout class="QGridLayout" name="gridLayout_2">', d + 2)
    grid_props(d + 3)
    w(cell(0, 0, 1, 3), e)
    simple_widget("QTextBrowser", "sysViewer", e + 1)
    w("</item>", e)
    w(cell(1, 0), e)
    simple_widget("QPushButton", "btnClearViewer", e + 1, [text("Clear")])
    w("</item>", e)
    w(cell(1, 1), e)
    w('<spacer name="horizontalSpacer">', e + 1)
    w('<property name="orientation"><enum>Qt::Horizontal</enum></property>', e + 2)
    w('<property name="sizeType"><enum>QSizePolicy::Expanding</enum></property>', e + 2)
    w('<property name="sizeHint" stdset="0"><size><width>40</width><height>20</height></size></property>', e + 2)
    w("</spacer>", e + 1)
    w("</item>", e)
    w(cell(1, 2), e)
    simple_widget("QProgressBar", "progressBarAG", e + 1, ['<property name="value"><number>0</number></property>'])
    w("</item>", e)
    w("</layout>", d + 2)
    w("</widget>", d + 1)
    w("</item>", d)

    # Left column: Panel box over Instruction Sender box
    w(cell(0, 0, 3, 1), d)
    w('<layout class="QVBoxLayout" name="verticalLayout" stretch="8,2">', d + 1)
    w('<property name="spacing"><number>0</number></property>', d + 2)
    w("<item>", d + 2)
    f = d + 3
    w('<widget class="QGroupBox" name="groupBox">', f)
    w('<property name="sizePolicy"><sizepolicy hsizetype="Expanding" vsizetype="Expanding">'
      '<horstretch>0</horstretch><verstretch>0</verstretch></sizepolicy></property>', f + 1)
    string_prop("title", "Panel", f + 1)
    w('<layout class="QGridLayout" name="gridLayout_7">', f + 1)
    grid_props(f + 2, spacing=2, margin=2)
    g = f + 2
    w(cell(1, 0), g)
    simple_widget("QLabel", "label", g + 1, [text("All Channel:")])
    w("</item>", g)
    w(cell(1, 1), g)
    simple_widget("QPushButton", "pushButton_Async_StopALL", g + 1, [text("STOP")])
    w("</item>", g)
    w(cell(1, 2), g)
    simple_widget("QSlider", "SliderSetAngle", g + 1, [
        '<property name="minimum"><number>500</number></property>',
        '<property name="maximum"><number>2500</number></property>',
        '<property name="pageStep"><number>10</number></property>',
        '<property name="value"><number>1500</number></property>',
        '<property name="orientation"><enum>Qt::Horizontal</enum></property>',
        '<property name="tickPosition"><enum>QSlider::TicksAbove</enum></property>',
    ])
    w("</item>", g)
    w(cell(0, 0, 1, 3), g)
    simple_widget("QWidget", "Servowidget", g + 1)
    w("</item>", g)
    w("</layout>", f + 1)
    w("</widget>", f)
    w("</item>", d + 2)
    w("<item>", d + 2)
    w('<widget class="QGroupBox" name="gbCOMSender">', f)
    w('<property name="sizePolicy"><sizepolicy hsizetype="Expanding" vsizetype="Expanding">'
      '<horstretch>0</horstretch><verstretch>0</verstretch></sizepolicy></property>', f + 1)
    string_prop("title", "Instruction Sender", f + 1)
    simple_widget("QLabel", "labelIndex", f + 1, [geometry(109, 95, 35, 78), text("Index")])
    simple_widget("QLabel", "comboAG_label", f + 1, [geometry(0, 95, 41, 78), text("Group")])
    simple_widget("QLabel", "labelTotal", f + 1, [geometry(198, 95, 9, 78), text("0")])
    w('<widget class="QComboBox" name="comboAG">', f + 1)
    w(geometry(47, 120, 56, 28), f + 2)
    for i in range(255):
        w("<item>", f + 2)
        w(f'<property name="text"><string>{i}</string></property>', f + 3)
        w("</item>", f + 2)
    w("</widget>", f + 1)
    simple_widget("QLineEdit", "txtIndex", f + 1, [
        geometry(150, 120, 42, 28),
        '<property name="maximumSize"><size><width>50</width><height>16777215</height></size></property>',
        text("0"),
        '<property name="readOnly"><bool>true</bool></property>',
    ])
    simple_widget("QPushButton", "btnInstructionEx", f + 1, [geometry(0, 190, 75, 23), text("Instruction")])
    simple_widget("QLineEdit", "AGAlias_lineEdit", f + 1, [geometry(90, 160, 113, 20)])
    simple_widget("QLabel", "AGAlias_label", f + 1, [geometry(20, 160, 54, 12), text("Alias")])
    w("</widget>", f)
    w("</item>", d + 2)
    w("</layout>", d + 1)
    w("</item>", d)

    w("</layout>", 3)
    w("</widget>", 2)

    # Menus
    w('<widget class="QMenuBar" name="menuBar">', 2)
    w(geometry(0, 0, 775, 25), 3)
    w('<widget class="QMenu" name="menuSetting">', 3)
    string_prop("title", "Setting", 4)
    w('<widget class="QMenu" name="menuLanguage">', 4)
    string_prop("title", "Language", 5)
    for a in ("langEnglish", "langSimpleChinese", "langTraditionalChinese", "langFrench"):
        w(f'<addaction name="{a}"/>', 5)
    w("</widget>", 4)
    for a in ("actConfig", "actionHardware_ASync", "actionHardware", "actionModbus_conversion",
              "actionWireless_controller", "actionMPU6500", "action3D_Virtual", "menuLanguage"):
        w(f'<addaction name="{a}"/>', 4)
    w("</widget>", 3)
    w('<widget class="QMenu" name="menuHelp">', 3)
    string_prop("title", "Help", 4)
    for a in ("actionCheck_Update", "actionChange_Log", "actAbout"):
        w(f'<addaction name="{a}"/>', 4)
    w("</widget>", 3)
    w('<widget class="QMenu" name="menuPanel">', 3)
    string_prop("title", "Panel", 4)
    for a in ("actionSave_Panel", "actionLoad_Panel"):
        w(f'<addaction name="{a}"/>', 4)
    w("</widget>", 3)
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


build()
with open(OUT, "w", encoding="utf-8") as fh:
    fh.write("\n".join(out) + "\n")
print(f"wrote {OUT}")
