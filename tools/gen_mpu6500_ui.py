#!/usr/bin/env python3
"""Writes the attitude sensor's MPU6500 dialog: its form forms/MPU6500.ui and
the form's translations resources/i18n/<catalog>/mpu6500.ts.

The form is generated because its two combos hold 255 numbered items each;
everything else is one table of the group box's items in creation order.

    python3 tools/gen_mpu6500_ui.py            # writes into the repository
    python3 tools/gen_mpu6500_ui.py --out DIR  # the same paths under DIR

Runs from any folder; the output depends on nothing but this script.
"""
import formwriter

SCRIPT = "tools/gen_mpu6500_ui.py"
FORM = "forms/MPU6500.ui"
CONTEXT = "MPU6500"

NUMBERS = [str(i) for i in range(255)]

# source: (Simplified Chinese, Traditional Chinese, French); None keeps the
# English text. The Simplified Chinese catalog maps every number to itself.
TRANSLATIONS = {
    "Deviation": ("允许偏差", "允許偏差值", None),
    "Current value": ("当前值", "當前值", "Valeur actuelle"),
    "Perform value": ("运行值", "運行值", "Valeur de performance"),
    "ActionGroups": ("触发动作组", "觸發動作組", "Groupes d'action"),
    "RunTimes": ("运行次数", "運行次數", "Temps d'exécution"),
    "Apply": ("应用", "應用", "Appliquer"),
    "Close": ("关闭", "關閉", "Désactivé"),
}
TRANSLATIONS.update({n: (n, None, None) for n in NUMBERS})

HEAD = "font: bold;"
# The row captions carry a line feed after the same rule.
CAPTION = "font: bold;\n"

# The items of the group box's grid in creation order: (kind, name, cell,
# text). Kinds: B button, L label (with its style), V value label, S spacer,
# C combo of the 255 numbers (its current text), D the deviation box.
ITEMS = [
    ("B", "OPEN", (0, 0), "Enable"),
    ("L", "label", (1, 2, 1, 2), "Pitch", HEAD),
    ("L", "label_2", (1, 5), "Roll", HEAD),
    ("L", "label_3", (1, 8), "Yaw", HEAD),
    ("L", "label_4", (1, 10), "Deviation", HEAD),
    ("S", None, (2, 0)),
    ("S", None, (2, 1)),
    ("S", None, (2, 4)),
    ("S", None, (2, 6)),
    ("S", None, (2, 9)),
    ("L", "label_11", (3, 0), "Current value", CAPTION),
    ("S", None, (3, 1)),
    ("V", "D_P", (3, 2)),
    ("S", None, (3, 4)),
    ("V", "D_R", (3, 5)),
    ("S", None, (3, 6)),
    ("V", "D_Y", (3, 8)),
    ("S", None, (3, 9)),
    ("L", "label_12", (4, 0), "Perform value", CAPTION),
    ("V", "S_P", (4, 2)),
    ("S", None, (4, 4)),
    ("V", "S_R", (4, 5)),
    ("V", "S_Y", (4, 8)),
    ("L", "label_13", (6, 0), "ActionGroups", CAPTION),
    ("B", "Apply_pushButton", (6, 10), "Apply"),
    ("B", "Close", (6, 11), "Close"),
    ("S", None, (4, 1)),
    ("S", None, (4, 6)),
    ("S", None, (4, 9)),
    ("C", "runtimes", (6, 9), "0"),
    ("C", "grouprun", (6, 2), None),
    ("L", "label_14", (6, 5), "RunTimes", CAPTION),
    ("D", "deviation", (3, 10, 1, 2)),
]


def item(f, kind, name, cell, *rest):
    if kind == "S":
        f.spacer(cell)
    elif kind == "L":
        f.label(name, cell, rest[0], rest[1])
    elif kind == "V":
        f.label(name, cell, "0")
    elif kind == "B":
        f.text_widget("QPushButton", name, cell, rest[0])
    elif kind == "C":
        f.combo(name, cell, NUMBERS, current_text=rest[0])
    else:
        f.spin_box(name, cell, 0, 180, 10)


def build_form():
    f = formwriter.Form(SCRIPT, CONTEXT, 608, 193, "MPU6500")
    f.grid("gridLayout_2")
    f.group_box("groupBox", "gridLayout", (1, 1))
    for entry in ITEMS:
        item(f, *entry)
    return f.finish(), f.sources


def main():
    form, sources = build_form()
    formwriter.write_all("Writes the MPU6500 dialog's form and translations.", SCRIPT, FORM, "mpu6500.ts",
                         CONTEXT, form, sources, TRANSLATIONS)


if __name__ == "__main__":
    main()
