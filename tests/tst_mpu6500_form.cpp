// The MPU6500 form as built, before any board is read: its members in order,
// cells, ranges, item lists, style sheets, focus chain and texts in the four
// languages.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTest>

#include "formkit.h"
#include "testkit.h"
#include "ui_MPU6500.h"

using testkit::comboTexts;
using testkit::gridCell;
using testkit::numberTexts;

using Form = testkit::BuiltForm<Ui_MPU6500>;

class TestMpu6500Form : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void frame();
    void keepsAGivenObjectName();
    void cells();
    void spacers();
    void styleSheets();
    void combosAndDeviation();
    void focusFollowsCreation();
    void emptyRowAndColumnTakeNoRoom();

    void texts_data();
    void texts();
};

// Runs before every test function, so the call below is repeated for each test rather than made
// once for the class.
void TestMpu6500Form::init()
{
    testkit::failOnConnectWarnings();
}

void TestMpu6500Form::frame()
{
    Form f;
    // The member count is pinned here: 20 widgets, 13 spacers, groupBox and the two grids give 36
    // pointer-sized members, so adding or dropping a member in Ui_MPU6500 breaks this check.
    QCOMPARE(sizeof(Ui_MPU6500), 36 * sizeof(void *));
    QCOMPARE(f.dialog.objectName(), QStringLiteral("MPU6500"));
    QCOMPARE(f.dialog.size(), QSize(608, 193));
    QCOMPARE(f.dialog.layout(), f.ui.gridLayout_2);
    // The outer grid holds nothing but the group box, placed at row 1 and column 1.
    QCOMPARE(f.ui.gridLayout_2->count(), 1);
    QCOMPARE(gridCell(f.ui.gridLayout_2, f.ui.groupBox), (QList<int>{1, 1, 1, 1}));
    QCOMPARE(f.ui.groupBox->parentWidget(), &f.dialog);
    QCOMPARE(f.ui.groupBox->layout(), f.ui.gridLayout);
    QVERIFY(f.ui.groupBox->title().isEmpty());
    // The members in order of creation, each named after its widget.
    const QList<QObject *> widgets{f.ui.OPEN,     f.ui.label,   f.ui.label_2,    f.ui.label_3,
                                   f.ui.label_4,  f.ui.label_11, f.ui.D_P,       f.ui.D_R,
                                   f.ui.D_Y,      f.ui.label_12, f.ui.S_P,       f.ui.S_R,
                                   f.ui.S_Y,      f.ui.label_13, f.ui.Apply_pushButton, f.ui.Close,
                                   f.ui.runtimes, f.ui.grouprun, f.ui.label_14,  f.ui.deviation};
    const QStringList names{"OPEN",     "label",    "label_2", "label_3",  "label_4", "label_11", "D_P",
                            "D_R",      "D_Y",      "label_12", "S_P",     "S_R",     "S_Y",      "label_13",
                            "Apply_pushButton", "Close", "runtimes", "grouprun", "label_14", "deviation"};
    // QObject::children keeps the order in which children were added, so this list is the creation
    // order. The isWidgetType filter drops gridLayout, which is also a child object of groupBox.
    QStringList created;
    for (QObject *child : f.ui.groupBox->children())
        if (child->isWidgetType())
            created.append(child->objectName());
    QCOMPARE(created, names);
    // Each member must point at the widget bearing its own name, so two swapped members fail here
    // even when the creation order matches.
    for (int i = 0; i < widgets.size(); ++i)
        QCOMPARE(widgets.at(i)->objectName(), names.at(i));
}

void TestMpu6500Form::keepsAGivenObjectName()
{
    // The empty catalog is also used by the English row of texts_data. The dialog already carries
    // a name, and the form must keep it instead of replacing it with MPU6500.
    Form f(QString(), "attitude");
    QCOMPARE(f.dialog.objectName(), QStringLiteral("attitude"));
}

void TestMpu6500Form::cells()
{
    Form f;
    const Ui_MPU6500 &ui = f.ui;
    const QList<QPair<QWidget *, QList<int>>> cells{
        {ui.OPEN, {0, 0, 1, 1}},      {ui.label, {1, 2, 1, 2}},     {ui.label_2, {1, 5, 1, 1}},
        {ui.label_3, {1, 8, 1, 1}},   {ui.label_4, {1, 10, 1, 1}},  {ui.label_11, {3, 0, 1, 1}},
        {ui.D_P, {3, 2, 1, 1}},       {ui.D_R, {3, 5, 1, 1}},       {ui.D_Y, {3, 8, 1, 1}},
        {ui.deviation, {3, 10, 1, 2}}, {ui.label_12, {4, 0, 1, 1}}, {ui.S_P, {4, 2, 1, 1}},
        {ui.S_R, {4, 5, 1, 1}},       {ui.S_Y, {4, 8, 1, 1}},       {ui.label_13, {6, 0, 1, 1}},
        {ui.grouprun, {6, 2, 1, 1}},  {ui.label_14, {6, 5, 1, 1}},  {ui.runtimes, {6, 9, 1, 1}},
        {ui.Apply_pushButton, {6, 10, 1, 1}}, {ui.Close, {6, 11, 1, 1}},
    };
    // Every widget must sit directly in the group box, at its listed cell, with the default
    // alignment so it fills that cell.
    for (const auto &[widget, cell] : cells) {
        QCOMPARE(widget->parentWidget(), ui.groupBox);
        QCOMPARE(gridCell(ui.gridLayout, widget), cell);
        QCOMPARE(ui.gridLayout->itemAt(ui.gridLayout->indexOf(widget))->alignment(), Qt::Alignment());
    }
    // 20 widgets plus 13 spacers make 33 items, so the inner grid holds nothing beyond these two
    // lists.
    QCOMPARE(ui.gridLayout->count(), 20 + 13);
}

void TestMpu6500Form::spacers()
{
    Form f;
    const Ui_MPU6500 &ui = f.ui;
    // The list follows the member names, not the cells: horizontalSpacer_10 sits at column 4 of
    // row 4, and horizontalSpacer_11 sits at column 1.
    const QList<QPair<QSpacerItem *, QList<int>>> cells{
        {ui.horizontalSpacer, {2, 0, 1, 1}},    {ui.horizontalSpacer_2, {2, 1, 1, 1}},
        {ui.horizontalSpacer_3, {2, 4, 1, 1}},  {ui.horizontalSpacer_4, {2, 6, 1, 1}},
        {ui.horizontalSpacer_5, {2, 9, 1, 1}},  {ui.horizontalSpacer_6, {3, 1, 1, 1}},
        {ui.horizontalSpacer_7, {3, 4, 1, 1}},  {ui.horizontalSpacer_8, {3, 6, 1, 1}},
        {ui.horizontalSpacer_9, {3, 9, 1, 1}},  {ui.horizontalSpacer_10, {4, 4, 1, 1}},
        {ui.horizontalSpacer_11, {4, 1, 1, 1}}, {ui.horizontalSpacer_12, {4, 6, 1, 1}},
        {ui.horizontalSpacer_13, {4, 9, 1, 1}},
    };
    for (const auto &[spacer, cell] : cells) {
        QCOMPARE(gridCell(ui.gridLayout, spacer), cell);
        // All 13 spacers share a 40 by 20 hint and are Expanding across but Minimum down. They can
        // take spare width but ask for no extra height.
        QCOMPARE(spacer->sizeHint(), QSize(40, 20));
        QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }
}

void TestMpu6500Form::styleSheets()
{
    Form f;
    QStringList styled;
    // findChildren searches recursively, so the labels inside the group box are included. Only
    // widgets with a non-empty sheet are recorded.
    for (const QWidget *widget : f.dialog.findChildren<QWidget *>())
        if (!widget->styleSheet().isEmpty())
            styled.append(widget->objectName() + "=" + widget->styleSheet());
    // Sorting makes the result independent of child order. As plain strings, "label_11" through
    // "label_14" sort before "label_2" because '1' comes before '2'.
    styled.sort();
    // The column heads plain, the row captions with a line feed after.
    QCOMPARE(styled, (QStringList{"label=font: bold;", "label_11=font: bold;\n", "label_12=font: bold;\n",
                                  "label_13=font: bold;\n", "label_14=font: bold;\n", "label_2=font: bold;",
                                  "label_3=font: bold;", "label_4=font: bold;"}));
}

void TestMpu6500Form::combosAndDeviation()
{
    Form f;
    // Both combo boxes must carry the same list and open on its first entry. Neither is editable,
    // so only listed values can be picked.
    for (QComboBox *combo : {f.ui.runtimes, f.ui.grouprun}) {
        QCOMPARE(comboTexts(combo), numberTexts(0, 254));
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(!combo->isEditable());
    }
    QCOMPARE((QList<int>{f.ui.deviation->minimum(), f.ui.deviation->maximum(), f.ui.deviation->value()}),
             (QList<int>{0, 180, 10}));
    // QSpinBox clamps out-of-range values to its bounds: 200 becomes the maximum 180, and -4
    // becomes the minimum 0.
    f.ui.deviation->setValue(200);
    QCOMPARE(f.ui.deviation->value(), 180);
    f.ui.deviation->setValue(-4);
    QCOMPARE(f.ui.deviation->value(), 0);
    for (QLabel *value : {f.ui.D_P, f.ui.D_R, f.ui.D_Y, f.ui.S_P, f.ui.S_R, f.ui.S_Y})
        QCOMPARE(value->text(), QStringLiteral("0"));
}

void TestMpu6500Form::focusFollowsCreation()
{
    Form f;
    QStringList chain;
    QWidget *widget = f.ui.OPEN;
    // Starting at OPEN, each step skips widgets that take no focus, such as the labels, and skips
    // the group box itself. The walk stops after six entries, so it never wraps back to OPEN. The
    // result matches the creation order checked in frame.
    for (int i = 0; i < 6; ++i) {
        chain.append(widget->objectName());
        do
            widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus || widget == f.ui.groupBox);
    }
    QCOMPARE(chain, (QStringList{"OPEN", "Apply_pushButton", "Close", "runtimes", "grouprun", "deviation"}));
}

void TestMpu6500Form::emptyRowAndColumnTakeNoRoom()
{
    Form f;
    // cellRect gives real sizes only once the layout has been laid out. The dialog is therefore
    // shown and exposed before any cell is measured.
    f.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
    // No widget or spacer is placed in row 5 or column 7, so that row gets no height and that
    // column gets no width.
    QCOMPARE(f.ui.gridLayout->cellRect(5, 0).height(), 0);
    QCOMPARE(f.ui.gridLayout->cellRect(0, 7).width(), 0);
}

void TestMpu6500Form::texts_data()
{
    QTest::addColumn<QString>("catalog");
    // title, OPEN, heads, row captions, ActionGroups, RunTimes, Apply, Close
    QTest::addColumn<QStringList>("shown");
    // These first five texts are the same in every row: the window title, the OPEN text and the
    // three column heads.
    const QStringList fixed{"MPU6500", "Enable", "Pitch", "Roll", "Yaw"};
    // The English row passes an empty catalog, so it shows the texts the form is built with.
    QTest::newRow("English") << QString()
                             << fixed + QStringList{"Deviation", "Current value", "Perform value", "ActionGroups",
                                                    "RunTimes", "Apply", "Close"};
    QTest::newRow("Simplified Chinese")
        << "transSimpleChinese"
        << fixed + QStringList{"允许偏差", "当前值", "运行值", "触发动作组", "运行次数", "应用", "关闭"};
    QTest::newRow("Traditional Chinese")
        << "transTraditionalChinese"
        << fixed + QStringList{"允許偏差值", "當前值", "運行值", "觸發動作組", "運行次數", "應用", "關閉"};
    // In this row the first of the seven translated texts stays the same as in English.
    QTest::newRow("French") << "transTraditionalFrench"
                            << fixed + QStringList{"Deviation", "Valeur actuelle", "Valeur de performance",
                                                   "Groupes d'action", "Temps d'exécution", "Appliquer",
                                                   "Désactivé"};
}

void TestMpu6500Form::texts()
{
    QFETCH(QString, catalog);
    QFETCH(QStringList, shown);
    Form f(catalog);
    // The catalog must load for every row, including the English one with its empty name.
    QVERIFY(f.languageLoaded());
    const Ui_MPU6500 &ui = f.ui;
    // The twelve texts are read in the order the shown column is laid out, so each row of
    // texts_data must list its strings in that same order.
    QCOMPARE((QStringList{f.dialog.windowTitle(), ui.OPEN->text(), ui.label->text(), ui.label_2->text(),
                          ui.label_3->text(), ui.label_4->text(), ui.label_11->text(), ui.label_12->text(),
                          ui.label_13->text(), ui.label_14->text(), ui.Apply_pushButton->text(), ui.Close->text()}),
             shown);
    // Digits in every language.
    QCOMPARE(comboTexts(ui.grouprun), numberTexts(0, 254));
    QCOMPARE(comboTexts(ui.runtimes), numberTexts(0, 254));
    // After a catalog is loaded, the runtimes box still shows "0" as its current entry, and the
    // value labels still read "0".
    QCOMPARE(ui.runtimes->currentText(), QStringLiteral("0"));
    QCOMPARE(ui.D_P->text(), QStringLiteral("0"));
    QCOMPARE(ui.S_Y->text(), QStringLiteral("0"));
}

QTEST_MAIN(TestMpu6500Form)
#include "tst_mpu6500_form.moc"
