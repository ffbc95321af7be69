#!/usr/bin/env python3
"""Writes forms/Dialog.ui (About) and forms/changelog.ui (Change Log).

Both windows show a fixed rich-text document in the form designer's HTML
dialect. The version history is long and regular, so it is kept here as data
and the two forms are generated from it; the About window's version is the
project's, from CMakeLists.txt. Run it after changing an entry or the version:
python3 tools/gen_help_ui.py [--out DIR]
"""
from xml.sax.saxutils import escape

import genkit

HEAD = (
    '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0//EN" "http://www.w3.org/TR/REC-html40/strict.dtd">\n'
    '<html><head><meta name="qrichtext" content="1" /><meta charset="utf-8" /><style type="text/css">\n'
    'p, li { white-space: pre-wrap; }\n'
    'hr { height: 1px; border-width: 0; }\n'
    'li.unchecked::marker { content: "\\2610"; }\n'
    'li.checked::marker { content: "\\2612"; }\n'
    "</style></head><body style=\" font-family:'Microsoft YaHei UI'; font-size:9pt; "
    'font-weight:400; font-style:normal;">\n'
)
TAIL = '</body></html>'
PLAIN = ('margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; '
         '-qt-block-indent:0; text-indent:0px;')


def para(text, align=None, span_style=None):
    attrs = f' align="{align}"' if align else ''
    if text.strip() == '':
        # An empty paragraph keeps its blanks, as the designer writes it.
        if text:
            return f'<p{attrs} style=" {PLAIN}">{text}</p>'
        return f'<p{attrs} style="-qt-paragraph-type:empty; {PLAIN}"><br /></p>'
    body = escape(text)
    if span_style:
        body = f'<span style=" {span_style}">{body}</span>'
    return f'<p{attrs} style=" {PLAIN}">{body}</p>'


def centred(text, span_style=None):
    # Centred lines carry eight blanks before and four after their text.
    return para('        ' + text + '    ', 'center', span_style)


def about_document():
    parts = [
        para('    '),
        centred('Kalovan', "font-family:'SimSun'; font-size:18pt; font-weight:600;"),
        para('', 'center'),
        centred('Version:' + genkit.project_version()),
        centred('Copyright (C) 2016-2026 Zembrix. All rights reserved.'),
        para(''),
        centred('Web site: https://www.zembrix.com'),
        centred('Online shop: https://store.zembrix.com'),
        centred('Marketplace shop: https://zembrix.market.example.com'),
        para(''),
        para('The program is using QT 6', 'right', 'font-size:8pt;'),
    ]
    return HEAD + '\n'.join(parts) + TAIL


# The version history, newest first: version, release date, change notes.
HISTORY = [
    ('3.7.7', '2026.3.3', ['Closing the program now waits until the board has received its goodbye.',
                           'The update check reports a server that cannot be reached.',
                           'About and Change Log windows can be opened several times.']),
    ('3.7.6', '2025.6.6', ['Faster serial port rescan.', 'Fixed the alias field losing its text on group change.']),
    ('3.7.5', '2025.3.11', ['New Modbus conversion tool for the 32-channel async board.',
                            'Position replies of the async board move the tiles.']),
    ('3.7.4', '2025.1.17', ['Start positions and offsets of the async board can be read and written.',
                            'Baud rates of the UART and RS485 ports of the async board.']),
    ('3.7.3', '2024.3.6', ['Support for the 32-channel async board.', 'STOP button for all channels.']),
    ('3.7.2', '2023.12.31', ['Fixed the 3D window not closing with the main window.']),
    ('3.7.1', '2023.12.26', ['Fixed a crash when the board was unplugged during a download.',
                             'Smoother 3D animation of runs.']),
    ('3.7.0', '2023.12.22', ['3D virtual robot for the eight robot panels.', 'Joint-to-channel maps in the configuration.']),
    ('3.6.9', '2023.9.7', ['French translation.']),
    ('3.6.8', '2023.8.22', ['Traditional Chinese translation reviewed.', 'Menu texts shortened.']),
    ('3.6.7', '2023.8.9', ['Dark theme.', 'Instruction highlighting follows the theme.']),
    ('3.6.6', '2023.3.8', ['Light theme with flat buttons.']),
    ('3.6.5', '2023.1.12', ['Fixed the loop run stopping after the first pass.']),
    ('3.6.4', '2023.1.3', ['Action group aliases are kept in exported files.']),
    ('3.6.3', '2022.11.21', ['Instruction window with its own editor and font size.', 'Insert and replace of editor lines.']),
    ('3.6.2', '2022.10.25', ['Faster read-back of action groups.']),
    ('3.6.1', '2022.7.5', ['Fixed erase on boards with firmware before version 26.']),
    ('3.6.0', '2022.6.23', ['Wireless controller settings.', 'Buttons and sticks can start action groups.']),
    ('3.5.9', '2022.6.19', ['MPU6500 attitude sensor settings for the 24-channel board.']),
    ('3.5.8', '2022.6.4', ['Live attitude display.', 'Fixed the deviation field accepting letters.']),
    ('3.5.7', '2022.5.26', ['Servo colours can be chosen per channel.']),
    ('3.5.6', '2022.2.3', ['Servo tiles can be dragged on the default panel.', 'Save Panel and Load Panel.']),
    ('3.5.5', '2022.1.16', ['Per-channel limits and aliases.']),
    ('3.5.4', '2021.8.10', ['19-DOF robot panel.']),
    ('3.5.3', '2021.7.25', ['17-DOF robot panel.', 'Fixed joint order of the 10-DOF robot.']),
    ('3.5.2', '2021.7.4', ['4-DOF and 10-DOF robot panels.']),
    ('3.5.1', '2021.6.30', ['5-DOF and 6-DOF manipulator panels.']),
    ('3.5.0', '2021.6.27', ['8-DOF and 18-DOF spider panels.', 'Configuration dialog for panels.']),
    ('3.4.2', '2021.5.12', ['TCP connection for runs and position commands.']),
    ('3.4.1', '2020.9.29', ['Fixed the port list on computers with many serial ports.']),
    ('3.4.0', '2020.5.21', ['Firmware update from the program.', 'Progress window for the update.']),
    ('3.3.9', '2020.3.23', ['Potentiometer settings.']),
    ('3.3.8', '2020.3.11', ['Automatic run settings.', 'Buzzer settings.']),
    ('3.3.7', '2019.9.11', ['Fixed the input settings of the 16-channel board.']),
    ('3.3.6', '2019.9.10', ['Input trigger settings.']),
    ('3.3.5', '2019.9.9', ['Hardware settings dialog.']),
    ('3.3.4', '2019.8.21', ['Group lists can be downloaded and read back.']),
    ('3.3.3', '2019.7.29', ['Action Groups window.', 'Group lists run from the computer.']),
    ('3.3.2', '2019.7.9', ['Fixed a time-out on long moves.']),
    ('3.3.1', '2019.5.8', ['Import and export of all action groups as one file.']),
    ('3.3.0', '2018.11.23', ['Master slider for all channels.', 'Loop run.']),
    ('3.2.9', '2018.8.11', ['Simplified Chinese translation.', 'Traditional Chinese translation.']),
    ('3.2.8', '2018.7.21', ['Automatic rescan of serial ports.']),
    ('3.2.7', '2018.6.15', ['Fixed a lost line at the end of a download.']),
    ('3.2.6', '2018.6.11', ['Erase of all action groups.']),
    ('3.2.5', '2018.6.6', ['Read-back of all action groups.']),
    ('3.2.4', '2018.5.3', ['Baud rate selection.']),
    ('3.2.3', '2018.3.1', ['Instruction lines are sent when the cursor moves.']),
    ('3.2.2', '2017.11.17', ['Line numbers in the instruction editor.']),
    ('3.2.1', '2017.8.27', ['Syntax highlighting of instructions.']),
    ('3.2.0', '2017.6.1', ['New download format for action groups.', 'Up to 255 action groups.',
                           'Move time and delay per line.']),
    ('3.1.9', '2017.5.3', ['Support for the 32-channel board.', 'Channel count found by the connect handshake.']),
    ('3.1.8', '2017.4.23', ['Fixed a freeze when the port closed during a run.']),
    ('3.1.7', '2017.4.7', ['Support for the 24-channel board.']),
    ('3.1.6', '2017.3.26', ['First release for the 16-channel board.']),
]

# Releases that need newer boards: a warning and the lowest hardware version
# each sync board model must have.
HARDWARE_WARNINGS = {
    '3.2.0': ['Warning: this release downloads action groups in a new format; older boards need new hardware.',
              '16-channel board: hardware version 2.0 or later',
              '24-channel board: hardware version 1.2 or later',
              '32-channel board: hardware version 1.0 or later'],
    '3.1.9': ['Warning: this release identifies boards by their model; older boards need new hardware.',
              '16-channel board: hardware version 1.5 or later',
              '24-channel board: hardware version 1.1 or later',
              '32-channel board: hardware version 1.0 or later'],
}


def changelog_document():
    assert len(HISTORY) == 55
    parts = []
    for version, date, notes in HISTORY:
        assert 1 <= len(notes) <= 6
        parts.append(para('Version ' + version))
        parts.extend(para(line) for line in HARDWARE_WARNINGS.get(version, []))
        parts.append(para('Time ' + date))
        parts.extend(para(' * ' + note) for note in notes)
        parts.append(para('  '))
    return HEAD + '\n'.join(parts) + TAIL


def dialog_form(name, width, height, title, layout, items, icon='', connections=' <connections/>\n'):
    """A dialog's form: a grid layout holding the given items, as the designer writes it."""
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>{name}</class>
 <widget class="QDialog" name="{name}">
  <property name="geometry">
   <rect>
    <x>0</x>
    <y>0</y>
    <width>{width}</width>
    <height>{height}</height>
   </rect>
  </property>
  <property name="windowTitle">
   <string>{title}</string>
  </property>
{icon}  <layout class="QGridLayout" name="{layout}">
{items}  </layout>
 </widget>
 <resources>
  <include location="../resources/resource.qrc"/>
 </resources>
{connections}</ui>
'''


def text_browser(row, column, document):
    """The grid item of a dialog's text browser showing the document."""
    return f'''   <item row="{row}" column="{column}">
    <widget class="QTextBrowser" name="textBrowser">
     <property name="html">
      <string>{escape(document)}</string>
     </property>
    </widget>
   </item>
'''


def connection(sender, signal, receiver, slot):
    return f'''  <connection>
   <sender>{sender}</sender>
   <signal>{signal}</signal>
   <receiver>{receiver}</receiver>
   <slot>{slot}</slot>
  </connection>
'''


def about_form():
    logo = '''   <item row="0" column="0">
    <widget class="QGroupBox" name="groupBox">
     <property name="title">
      <string/>
     </property>
     <layout class="QGridLayout" name="gridLayout">
      <item row="0" column="0">
       <widget class="QLabel" name="label">
        <property name="text">
         <string/>
        </property>
        <property name="pixmap">
         <pixmap resource="../resources/resource.qrc">:/image/logo.png</pixmap>
        </property>
       </widget>
      </item>
     </layout>
    </widget>
   </item>
'''
    buttons = '''   <item row="1" column="1">
    <widget class="QDialogButtonBox" name="buttonBox">
     <property name="orientation">
      <enum>Qt::Horizontal</enum>
     </property>
     <property name="standardButtons">
      <set>QDialogButtonBox::Cancel|QDialogButtonBox::Ok</set>
     </property>
    </widget>
   </item>
'''
    connections = (' <connections>\n'
                   + connection('buttonBox', 'accepted()', 'Dialog', 'accept()')
                   + connection('buttonBox', 'rejected()', 'Dialog', 'reject()')
                   + ' </connections>\n')
    return dialog_form('Dialog', 593, 272, 'About', 'gridLayout_2',
                       logo + text_browser(0, 1, about_document()) + buttons, connections=connections)


def changelog_form():
    icon = '''  <property name="windowIcon">
   <iconset resource="../resources/resource.qrc">
    <normaloff>:/logo.ico</normaloff>:/logo.ico</iconset>
  </property>
'''
    close = '''   <item row="1" column="0">
    <widget class="QPushButton" name="pushButton">
     <property name="text">
      <string>Close</string>
     </property>
    </widget>
   </item>
'''
    return dialog_form('changelog', 400, 300, 'Change Log', 'gridLayout',
                       text_browser(0, 0, changelog_document()) + close, icon=icon)


def main():
    root = genkit.output_root(__doc__)
    for name, form in (('Dialog.ui', about_form()), ('changelog.ui', changelog_form())):
        genkit.write_xml(root, f'forms/{name}', form, __file__)


if __name__ == '__main__':
    main()
