#!/usr/bin/env python3
"""Writes the Configuration dialog's form, forms/Config.ui, and its
translation sources, resources/i18n/<catalog>/config.ts.

The form is generated because it is mostly repetition: 87 joint selectors of
32 numbered items each, 32 servo switches and 211 spacers on eight robot
pages. Each page is drawn below as a grid, and its creation order is listed
once. uic turns the file into Ui_Config: widgets in file order, item texts in
retranslateUi, current indexes after it.

    python3 tools/gen_config_ui.py            # writes into the repository
    python3 tools/gen_config_ui.py --out DIR  # writes the same paths under DIR
"""
import argparse
import os
from xml.sax.saxutils import escape

SCRIPT = 'tools/gen_config_ui.py'
FORM_PATH = os.path.join('forms', 'Config.ui')
CONTEXT = 'Config'

CATALOGS = [
    ('transSimpleChinese', 'zh_CN'),
    ('transTraditionalChinese', 'zh_TW'),
    ('transTraditionalFrench', 'fr_FR'),
]

PANELS = ['Default', '8-DOF Spider', '18-DOF Spider', '5-DOF Manipulator', '6-DOF Manipulator',
          '4-DOF Robot', '10-DOF Robot', '17-DOF Robot', '19-DOF Robot']

# Decorative boxes: two-line style sheets and where each box sits.
STYLES = {
    'A': 'background-color: rgb(85, 170, 255);\nborder-radius:20px;',
    'B': 'background-color: rgb(0, 200, 255);\nborder-radius:20px;',
    'C': 'background-color: rgb(85, 170, 255);\nborder-radius:10px;',
    'D': 'background-color: rgb(120, 120, 120);\nborder-radius:1px;',
}

# name: (row span, column span, style, own layout or None, inner box or None)
BOXES = {
    'groupBox_22': (9, 2, 'A', 'gridLayout_28', 'groupBox_23'),
    'groupBox_23': (1, 1, 'B', None, None),
    'groupBox_9': (9, 2, 'A', 'gridLayout_12', 'groupBox_10'),
    'groupBox_10': (1, 1, 'B', None, None),
    'groupBox_13': (1, 4, 'C', 'gridLayout_16', 'groupBox_14'),
    'groupBox_14': (1, 1, 'B', None, None),
    'groupBox_15': (1, 3, 'D', 'gridLayout_19', None),
    'groupBox_16': (1, 2, 'D', 'gridLayout_20', None),
    'groupBox_17': (1, 2, 'D', 'gridLayout_23', None),
    'groupBox_18': (1, 2, 'D', 'gridLayout_24', None),
    'groupBox_19': (1, 3, 'C', 'gridLayout_25', 'groupBox_20'),
    'groupBox_20': (1, 1, 'B', None, None),
}

# Joint selectors that span more than one cell: (prefix, joint) -> (rows, columns).
JOINT_SPANS = {('Robot4DOF', 1): (1, 2), ('Robot4DOF', 2): (1, 2)}

# Joints whose selector gets no preset text; they start on their own number.
NO_PRESET = {(p, j) for p in ('Spider8DOF', 'Spider18DOF') for j in (1, 4, 5, 6)}

# The robot pages. Grid cells: '' nothing, '#' covered by a span, 's' a
# 40 x 20 spacer, 's67x20' a spacer of that size hint, 'J<n>' joint n's
# selector, 'groupBox_<n>' a decorative box at its top-left cell. Rows are
# given by number; rows not listed hold nothing. 'order' is the creation
# order of selectors and boxes; spacers follow them, row by row.
ROBOTS = [
    {
        'prefix': 'Spider8DOF', 'page': 'page_8dof_spider', 'page_layout': 'gridLayout',
        'frame': 'groupBox_21', 'frame_cell': (0, 0), 'frame_layout': 'gridLayout_27',
        'defaults': [1, 2, 3, 4, 5, 6, 7, 8],
        'grid': {
            3: ['', 'J1', '', 'groupBox_22', '#', '', 'J5'],
            4: ['', '', 'J2', '#', '#', 'J6', ''],
            5: ['', '', '', '#', '#', '', ''],
            6: ['', '', '', '#', '#', '', ''],
            7: ['', '', '', '#', '#', '', ''],
            8: ['', '', '', '#', '#', '', ''],
            9: ['', '', 'J3', '#', '#', 'J7', ''],
            10: ['', 'J4', '', '#', '#', '', 'J8'],
            11: ['', '', '', '#', '#', '', ''],
        },
        'order': ['J1', 'J5', 'J7', 'J3', 'J4', 'J8', 'J2', 'groupBox_22', 'J6'],
    },
    {
        'prefix': 'Spider18DOF', 'page': 'page_18dof_spider', 'page_layout': 'gridLayout_6',
        'frame': 'groupBox_4', 'frame_cell': (0, 0), 'frame_layout': 'gridLayout_11',
        'defaults': [1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 13, 14, 15, 10, 11, 12],
        'grid': {
            3: ['', 'J2', '', 'groupBox_9', '#', '', 'J11', ''],
            4: ['J1', '', 'J3', '#', '#', 'J10', '', 'J12'],
            5: ['', '', '', '#', '#', '', '', ''],
            6: ['', 'J5', '', '#', '#', '', 'J14', ''],
            7: ['J4', '', 'J6', '#', '#', 'J13', '', 'J15'],
            8: ['', '', '', '#', '#', '', '', ''],
            9: ['', 'J8', '', '#', '#', '', 'J17', ''],
            10: ['J7', '', 'J9', '#', '#', 'J16', '', 'J18'],
            11: ['', '', '', '#', '#', '', '', ''],
        },
        'order': ['J7', 'J8', 'J6', 'J9', 'J13', 'J18', 'J14', 'J3', 'J5', 'J4', 'J1', 'J15', 'J16',
                  'J17', 'J10', 'J12', 'J11', 'J2', 'groupBox_9'],
    },
    {
        'prefix': 'Manipulator5DOF', 'page': 'page_5dof_manipulator', 'page_layout': 'gridLayout_7',
        'frame': 'groupBox_5', 'frame_cell': (0, 1), 'frame_layout': 'gridLayout_13',
        'defaults': [1, 2, 3, 4, 5],
        'grid': {
            0: ['s', 's', 's', 's', 'J1', 's', 's'],
            1: ['s', 's', 's', 'J2', 's', 's', 's'],
            2: ['s', 's', 'J3', 's', 's', 's', 's'],
            3: ['s', 'J4', 's67x20', 's66x20', 's67x20', 's66x20', 's67x20'],
            4: ['s', 'J5', 's67x20', 's66x20', 's67x20', 's66x20', 's67x20'],
        },
        'order': ['J1', 'J2', 'J3', 'J4', 'J5'],
    },
    {
        'prefix': 'Manipulator6DOF', 'page': 'page_6dof_manipulator', 'page_layout': 'gridLayout_8',
        'frame': 'groupBox_6', 'frame_cell': (0, 0), 'frame_layout': 'gridLayout_14',
        'defaults': [1, 2, 3, 4, 5, 6],
        'grid': {
            0: ['s', '', 's', 's', '', 's', '', '', 'J2', 'J1', '', 's'],
            2: ['s', '', 's', 's', '', 'J3', '', '', 's', 's', '', 's'],
            3: ['s', '', 's', 'J4', '', 's', '', '', 's', 's', '', 's'],
            4: ['s', '', 'J5', 's', '', 's', '', '', 's', 's', '', 's'],
            5: ['s', '', 'J6', 's', '', 's', '', '', 's', 's', '', 's'],
        },
        'order': ['J3', 'J4', 'J2', 'J1', 'J5', 'J6'],
    },
    {
        'prefix': 'Robot4DOF', 'page': 'page_4dof_robot', 'page_layout': 'gridLayout_18',
        'frame': 'groupBox_11', 'frame_cell': (0, 0), 'frame_layout': 'gridLayout_21',
        'defaults': [1, 2, 3, 4],
        'grid': {
            0: ['s', 's', 's', '', 's', 's', 's', 's'],
            1: ['s', 's', 'groupBox_13', '#', '#', '#', 's', 's'],
            2: ['s', 's', 'J2', '#', 's', 'J4', 's', 's'],
            3: ['s', 's', 'J1', '#', 's', 'J3', 's', 's'],
            5: ['s', 'groupBox_15', '#', '#', 's66x20', 'groupBox_16', '#', 's'],
            6: ['s', 's', 's', '', 's', 's', 's', 's'],
        },
        'order': ['groupBox_13', 'J2', 'J1', 'J3', 'J4', 'groupBox_15', 'groupBox_16'],
    },
    {
        'prefix': 'Robot10DOF', 'page': 'page_10dof_robot', 'page_layout': 'gridLayout_22',
        'frame': 'groupBox_12', 'frame_cell': (0, 1), 'frame_layout': 'gridLayout_26',
        'defaults': [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
        'grid': {
            0: ['s', 's', 's', 'groupBox_19', '#', '#', 's', 's', 's'],
            1: ['s', 's', 's', 'J5', 's', 'J6', 's', 's', 's'],
            2: ['s', 's', 's', 'J4', 's', 'J7', 's', 's', 's'],
            3: ['s50x20', 's', 's', 'J3', 's', 'J8', 's', 's', 's'],
            4: ['s', 's', 's', 'J2', 's', 'J9', 's', 's', 's'],
            5: ['s', 's', 's', 'J1', 's', 'J10', 's', 's', 's'],
            6: ['s', 's', 'groupBox_17', '#', 's', 'groupBox_18', '#', 's', 's'],
            7: ['s', 's', 's', 's', 's', 's', 's', 's', 's'],
        },
        'order': ['J8', 'J9', 'J10', 'J2', 'J1', 'J7', 'J4', 'J6', 'J5', 'J3',
                  'groupBox_17', 'groupBox_18', 'groupBox_19'],
    },
    {
        'prefix': 'Robot17DOF', 'page': 'page_17dof_robot', 'page_layout': 'gridLayout_9',
        'frame': 'groupBox_7', 'frame_cell': (0, 0), 'frame_layout': 'gridLayout_15',
        'defaults': [1, 2, 3, 4, 5, 6, 7, 8, 17, 16, 15, 14, 13, 12, 11, 10, 9],
        'grid': {
            0: ['s67x19', 's53x19', 's66x19', 'J17', 's66x13', 's67x13', 's66x13'],
            2: ['s67x20', 'J7', 'J6', 's67x20', 'J14', 'J15', 's66x18'],
            4: ['s', 'J8', 's66x20', 's67x20', 's69x20', 'J16', 's66x20'],
            7: ['s66x20', 's53x20', 'J5', 's66x20', 'J13', 's65x20', 's69x20'],
            10: ['s66x24', 's70x30', 'J4', 's66x20', 'J12', 's65x20', 's69x20'],
            12: ['s66x18', 's70x20', 'J3', 's66x18', 'J11', 's66x20', 's66x18'],
            13: ['s66x13', 'J1', 'J2', 's66x13', 'J10', 'J9', 's66x18'],
        },
        'order': ['J2', 'J3', 'J1', 'J10', 'J11', 'J5', 'J13', 'J16', 'J9', 'J7', 'J8', 'J6', 'J14',
                  'J15', 'J17', 'J12', 'J4'],
    },
    {
        'prefix': 'Robot19DOF', 'page': 'page_19dof_robot', 'page_layout': 'gridLayout_10',
        'frame': 'groupBox_8', 'frame_cell': (0, 0), 'frame_layout': 'gridLayout_17',
        'defaults': [1, 2, 3, 4, 5, 6, 7, 8, 9, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10],
        'grid': {
            0: ['s66x19', 's68x19', 's65x19', 'J19', 's68x13', 's65x13', 's68x13'],
            1: ['s66x20', 'J7', 'J6', 's66x20', 'J15', 'J16', 's68x18'],
            2: ['s66x20', 'J8', 's65x20', 's66x20', 's68x20', 'J17', 's68x20'],
            3: ['s66x20', 'J9', 'J5', 's66x20', 'J14', 'J18', 's68x20'],
            4: ['s66x24', 's68x30', 'J4', 's66x20', 'J13', 's65x20', 's68x20'],
            5: ['s66x18', 's68x20', 'J3', 's66x18', 'J12', 's65x20', 's68x18'],
            6: ['s66x13', 'J1', 'J2', 's66x13', 'J11', 'J10', 's68x18'],
        },
        'order': ['J19', 'J7', 'J6', 'J15', 'J16', 'J8', 'J17', 'J9', 'J5', 'J14', 'J18', 'J4', 'J13',
                  'J3', 'J12', 'J1', 'J2', 'J11', 'J10'],
    },
]

# Texts of context "Config" with a translation in at least one catalog:
# (source, Simplified Chinese, Traditional Chinese, French); None: the entry
# is present without a translation, so the English text shows.
TRANSLATED = [
    ('Configuration', '软件配置', '軟體配置', 'Configuration du logiciel'),
    ('Cancel', '取消', '取消', 'Annuler'),
    ('OK', '确定', '確定', 'Confirmation'),
    ('Servo On/Off', 'Servo 显示/隐藏', 'Servo 顯示/隱藏', 'Servo Show/Hide'),
    ('All ON', '显示所有', '顯示所有', 'Afficher tout'),
    ('ALL OFF', '隐藏所有', '隱藏所有', 'Cacher tout'),
    ('8-DOF Spider', '8自由度蜘蛛', '8自由度蜘蛛', None),
    ('18-DOF Spider', '18自由度蜘蛛', '18自由度蜘蛛', None),
    ('5-DOF Manipulator', '5自由度机械手', '5自由度機械手', None),
    ('6-DOF Manipulator', '6自由度机械手', '6自由度機械手', None),
    ('4-DOF Robot', '4自由度机器人', '4自由度機器人', None),
    ('10-DOF Robot', '10自由度机器人', '10自由度機器人', None),
    ('17-DOF Robot', '17自由度机器人', '17自由度機器人', None),
    ('19-DOF Robot', '19自由度机器人', '19自由度機器人', None),
    ('Software Panel ', '软件界面', '軟體界面 ', 'Panneau logiciel '),
    ('Panel', '界面', '界面', 'Panneau'),
    ('Themes', '主题', '主題', 'Thèmes'),
    # The theme names are stored as the Theme setting: they read the same in
    # every language.
    ('Light', None, None, 'Light'),
    ('Dark', None, None, 'Dark'),
    ('Highlight Instruction', '指令高亮', '指令高亮', "Surligner l'instruction"),
    ('Full Instruction', '全指令', '全指令', 'Instructions complètes'),
]

# The servo switches and the channel numbers are never translated: the
# numbers are read back as channels.
UNTRANSLATED = ([f'Servo {n}' for n in range(1, 33)] + [str(n) for n in range(1, 33)])

# The main window's refusal of a joint map (context "Widget").
WIDGET_MESSAGES = [
    ('warning', '警告', '警告', 'attention'),
    ('Incorrect settings.', '错误设置.', '錯誤設置.', 'Paramètres incorrects.'),
    ('Duplicate servo motor ID.', '存在重复的Servo ID.', '存在重復的Servo ID.',
     'ID de moteur à servo en double.'),
]


class Writer:
    def __init__(self):
        self.lines = []
        self.spacers = 0

    def w(self, line, depth):
        self.lines.append(' ' * depth + line)

    def string_prop(self, name, text, depth, notr=False):
        attr = ' notr="true"' if notr else ''
        if text == '':
            self.w(f'<property name="{name}"><string{attr}/></property>', depth)
        else:
            self.w(f'<property name="{name}"><string{attr}>{escape(text)}</string></property>', depth)

    def number_prop(self, name, value, depth):
        self.w(f'<property name="{name}"><number>{value}</number></property>', depth)

    def size_prop(self, name, width, height, depth, stdset=True):
        extra = '' if stdset else ' stdset="0"'
        self.w(f'<property name="{name}"{extra}><size><width>{width}</width>'
               f'<height>{height}</height></size></property>', depth)

    def item(self, row, column, rows, columns, depth):
        extra = ''
        if rows != 1:
            extra += f' rowspan="{rows}"'
        if columns != 1:
            extra += f' colspan="{columns}"'
        self.w(f'<item row="{row}" column="{column}"{extra}>', depth)

    def spacer(self, width, height, depth):
        self.spacers += 1
        self.w(f'<spacer name="horizontalSpacer_{self.spacers}">', depth)
        self.w('<property name="orientation"><enum>Qt::Horizontal</enum></property>', depth + 1)
        self.w('<property name="sizeType"><enum>QSizePolicy::Expanding</enum></property>', depth + 1)
        self.size_prop('sizeHint', width, height, depth + 1, stdset=False)
        self.w('</spacer>', depth)

    def combo(self, name, items, depth, notr=False, current_text=None, current_index=None):
        self.w(f'<widget class="QComboBox" name="{name}">', depth)
        if current_text is not None:
            self.string_prop('currentText', current_text, depth + 1, notr)
        if current_index is not None:
            self.number_prop('currentIndex', current_index, depth + 1)
        for text in items:
            self.w('<item>', depth + 1)
            self.string_prop('text', text, depth + 2, notr)
            self.w('</item>', depth + 1)
        self.w('</widget>', depth)

    def button(self, cls, name, text, depth, font_size=None):
        self.w(f'<widget class="{cls}" name="{name}">', depth)
        if font_size is not None:
            self.w(f'<property name="font"><font><pointsize>{font_size}</pointsize></font></property>',
                   depth + 1)
        self.string_prop('text', text, depth + 1)
        self.w('</widget>', depth)


def channels():
    return [str(n) for n in range(1, 33)]


def servo_switch_name(channel):
    return 'Servo_on_off_checkBox' if channel == 1 else f'Servo_on_off_checkBox_{channel}'


def decorative_box(out, name, depth):
    _, _, style, layout, inner = BOXES[name]
    out.w(f'<widget class="QGroupBox" name="{name}">', depth)
    out.string_prop('styleSheet', STYLES[style], depth + 1, notr=True)
    out.string_prop('title', '', depth + 1)
    if layout:
        out.w(f'<layout class="QGridLayout" name="{layout}">', depth + 1)
        if inner:
            out.item(0, 0, 1, 1, depth + 2)
            decorative_box(out, inner, depth + 3)
            out.w('</item>', depth + 2)
        out.w('</layout>', depth + 1)
    out.w('</widget>', depth)


def joint_selector(out, robot, joint, depth):
    prefix = robot['prefix']
    channel = robot['defaults'][joint - 1]
    preset = None if (prefix, joint) in NO_PRESET else str(channel)
    out.combo(f'{prefix}comboBox_{joint}', channels(), depth, current_text=preset, current_index=channel - 1)


def robot_page(out, robot, depth):
    out.w(f'<widget class="QWidget" name="{robot["page"]}">', depth)
    out.w(f'<layout class="QGridLayout" name="{robot["page_layout"]}">', depth + 1)
    out.item(*robot['frame_cell'], 1, 1, depth + 2)
    frame = depth + 3
    out.w(f'<widget class="QGroupBox" name="{robot["frame"]}">', frame)
    out.string_prop('title', PANELS[ROBOTS.index(robot) + 1], frame + 1)
    out.w(f'<layout class="QGridLayout" name="{robot["frame_layout"]}">', frame + 1)

    cells = {}
    spacers = []
    for row in sorted(robot['grid']):
        for column, token in enumerate(robot['grid'][row]):
            if token.startswith('s'):
                size = token[1:].split('x') if len(token) > 1 else ('40', '20')
                spacers.append((row, column, int(size[0]), int(size[1])))
            elif token not in ('', '#'):
                cells[token] = (row, column)
    assert sorted(robot['order']) == sorted(cells), robot['prefix']

    d = frame + 2
    for token in robot['order']:
        row, column = cells[token]
        if token.startswith('J'):
            joint = int(token[1:])
            rows, columns = JOINT_SPANS.get((robot['prefix'], joint), (1, 1))
            out.item(row, column, rows, columns, d)
            joint_selector(out, robot, joint, d + 1)
        else:
            rows, columns = BOXES[token][:2]
            out.item(row, column, rows, columns, d)
            decorative_box(out, token, d + 1)
        out.w('</item>', d)
    for row, column, width, height in spacers:
        out.item(row, column, 1, 1, d)
        out.spacer(width, height, d + 1)
        out.w('</item>', d)

    out.w('</layout>', frame + 1)
    out.w('</widget>', frame)
    out.w('</item>', depth + 2)
    out.w('</layout>', depth + 1)
    out.w('</widget>', depth)


def default_page(out, depth):
    out.w('<widget class="QWidget" name="page_default">', depth)
    out.w('<layout class="QGridLayout" name="gridLayout_5">', depth + 1)
    out.item(0, 0, 1, 1, depth + 2)
    box = depth + 3
    out.w('<widget class="QGroupBox" name="groupBox_2">', box)
    out.string_prop('title', 'Servo On/Off', box + 1)
    out.w('<layout class="QGridLayout" name="gridLayout_2">', box + 1)
    for channel in range(1, 33):
        out.item((channel - 1) // 6, (channel - 1) % 6, 1, 1, box + 2)
        out.button('QCheckBox', servo_switch_name(channel), f'Servo {channel}', box + 3, font_size=12)
        out.w('</item>', box + 2)
    for column, name, text in ((4, 'Servo_All_ON_Button', 'All ON'), (5, 'Servo_All_OFF_Button', 'ALL OFF')):
        out.item(5, column, 1, 1, box + 2)
        out.button('QPushButton', name, text, box + 3)
        out.w('</item>', box + 2)
    out.w('</layout>', box + 1)
    out.w('</widget>', box)
    out.w('</item>', depth + 2)
    out.w('</layout>', depth + 1)
    out.w('</widget>', depth)


def options_box(out, depth):
    out.w('<widget class="QGroupBox" name="groupBox_3">', depth)
    out.string_prop('title', 'Software Panel ', depth + 1)
    out.w('<layout class="QGridLayout" name="gridLayout_4">', depth + 1)
    d = depth + 2

    def place(row, column, make):
        out.item(row, column, 1, 1, d)
        make(d + 1)
        out.w('</item>', d)

    place(1, 0, lambda x: out.button('QLabel', 'label_3', 'Panel', x))
    place(1, 1, lambda x: out.combo('PanelcomboBox', PANELS, x, notr=True, current_text='Default',
                                    current_index=0))
    place(1, 2, lambda x: out.spacer(40, 20, x))
    place(1, 4, lambda x: out.spacer(40, 20, x))
    place(2, 2, lambda x: out.spacer(40, 20, x))
    place(2, 0, lambda x: out.button('QLabel', 'label_4', 'Themes', x))
    place(2, 1, lambda x: out.combo('ThemescomboBox', ['Light', 'Dark'], x))
    place(1, 3, lambda x: out.button('QCheckBox', 'Highlight_checkBox', 'Highlight Instruction', x))
    place(2, 3, lambda x: out.button('QCheckBox', 'FullInstruction_checkBox', 'Full Instruction', x))
    out.w('</layout>', depth + 1)
    out.w('</widget>', depth)


def config_form():
    out = Writer()
    out.w('<?xml version="1.0" encoding="UTF-8"?>', 0)
    out.w(f'<!-- Generated by {SCRIPT}: change the script and run it, not this file. -->', 0)
    out.w('<ui version="4.0">', 0)
    out.w('<class>Config</class>', 1)
    out.w('<widget class="QDialog" name="Config">', 1)
    out.w('<property name="geometry"><rect><x>0</x><y>0</y><width>760</width><height>436</height>'
          '</rect></property>', 2)
    out.size_prop('minimumSize', 300, 200, 2)
    out.size_prop('maximumSize', 10000, 10000, 2)
    out.string_prop('windowTitle', 'Configuration', 2)
    out.w('<layout class="QGridLayout" name="gridLayout_3">', 2)
    out.item(2, 0, 1, 2, 3)
    out.spacer(40, 20, 4)
    out.w('</item>', 3)
    out.item(2, 3, 1, 1, 3)
    out.button('QPushButton', 'ConfigCancel_Button', 'Cancel', 4)
    out.w('</item>', 3)
    out.item(2, 2, 1, 1, 3)
    out.button('QPushButton', 'ConfigOK_Button', 'OK', 4)
    out.w('</item>', 3)

    out.item(1, 0, 1, 4, 3)
    out.w('<widget class="QStackedWidget" name="PanelstackedWidget">', 4)
    out.number_prop('lineWidth', 1, 5)
    out.number_prop('currentIndex', 2, 5)
    default_page(out, 5)
    for robot in ROBOTS:
        robot_page(out, robot, 5)
    out.w('</widget>', 4)
    out.w('</item>', 3)

    out.item(0, 0, 1, 4, 3)
    options_box(out, 4)
    out.w('</item>', 3)
    out.w('</layout>', 2)
    out.w('</widget>', 1)
    out.w('<resources/>', 1)
    out.w('<connections/>', 1)
    out.w('</ui>', 0)
    assert out.spacers == 211, out.spacers
    return '\n'.join(out.lines) + '\n'


def context_xml(name, entries):
    out = ['<context>', f'    <name>{name}</name>']
    for source, translation in entries:
        out += ['    <message>', f'        <source>{escape(source)}</source>']
        if translation is None:
            out.append('        <translation type="unfinished"></translation>')
        else:
            out.append(f'        <translation>{escape(translation)}</translation>')
        out.append('    </message>')
    out.append('</context>')
    return out


def config_ts(column, language):
    config = [(row[0], row[column]) for row in TRANSLATED] + [(source, None) for source in UNTRANSLATED]
    widget = [(row[0], row[column]) for row in WIDGET_MESSAGES]
    lines = ['<?xml version="1.0" encoding="utf-8"?>', '<!DOCTYPE TS>',
             f'<!-- Generated by {SCRIPT}: change the script and run it, not this file. -->',
             f'<TS version="2.1" language="{language}">']
    lines += context_xml(CONTEXT, config)
    lines += context_xml('Widget', widget)
    lines.append('</TS>')
    return '\n'.join(lines) + '\n'


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description='Writes forms/Config.ui and the config.ts catalogs.')
    parser.add_argument('--out', help='write under this folder instead of the repository root')
    args = parser.parse_args()
    root = args.out or os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    write(root, FORM_PATH, config_form())
    for column, (catalog, language) in enumerate(CATALOGS, start=1):
        write(root, os.path.join('resources', 'i18n', catalog, 'config.ts'), config_ts(column, language))


if __name__ == '__main__':
    main()
