#!/usr/bin/env python3
"""Writes forms/Instruction.ui, the form of the Instruction window.

The form is generated because its two selectors carry 255 group numbers and
63 font sizes. Run it after changing it:
python3 tools/gen_instruction_ui.py [--out DIR]
"""

import genkit

lines = []


def w(line, depth):
    lines.append(" " * depth + line)


def text(t):
    return f'<property name="text"><string>{t}</string></property>'


def widget(cls, name, depth, props=(), items=()):
    w(f'<widget class="{cls}" name="{name}">', depth)
    for p in props:
        w(p, depth + 1)
    for it in items:
        w("<item>", depth + 1)
        w(text(it), depth + 2)
        w("</item>", depth + 1)
    w("</widget>", depth)


def build():
    w('<?xml version="1.0" encoding="UTF-8"?>', 0)
    w('<ui version="4.0">', 0)
    w("<class>Instruction</class>", 1)
    w('<widget class="QMainWindow" name="Instruction">', 1)
    w('<property name="geometry"><rect><x>0</x><y>0</y><width>626</width><height>371</height></rect></property>', 2)
    w('<property name="windowTitle"><string>Instruction</string></property>', 2)
    w('<widget class="QWidget" name="centralwidget">', 2)
    w('<layout class="QGridLayout" name="gridLayout">', 3)
    # Cells in the order the widgets are created.
    cells = [
        ((0, 1, 1, 1), lambda d: widget("QLabel", "comboAG_label", d, [text("Group")])),
        ((0, 6, 1, 1), lambda d: widget("QComboBox", "comboFont", d, items=[str(10 + i) for i in range(63)])),
        ((0, 5, 1, 1), lambda d: widget("QLabel", "label", d, [text("Font")])),
        ((2, 1, 1, 8), lambda d: w('<layout class="QGridLayout" name="gridLayout_textedit_run"/>', d)),
        ((0, 2, 1, 1), lambda d: widget("QComboBox", "comboAG", d, items=[str(i) for i in range(255)])),
        ((0, 7, 1, 1), lambda d: widget("QLabel", "AGAlias_label", d, [text("Alias")])),
        ((0, 8, 1, 1), lambda d: widget("QLineEdit", "AGAlias_lineEdit", d)),
    ]
    for (row, col, rows, cols), make in cells:
        span = f' rowspan="{rows}" colspan="{cols}"' if (rows, cols) != (1, 1) else ""
        w(f'<item row="{row}" column="{col}"{span}>', 4)
        make(5)
        w("</item>", 4)
    w("</layout>", 3)
    w("</widget>", 2)
    w("</widget>", 1)
    w("<resources/>", 1)
    w("<connections/>", 1)
    w("</ui>", 0)


if __name__ == "__main__":
    root = genkit.output_root(__doc__)
    build()
    genkit.write_xml(root, "forms/Instruction.ui", "\n".join(lines) + "\n", __file__)
