// The Wireless controller form on its own: widget tree, grid cells, creation
// (focus) order, defaults and texts in the four languages.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include "formkit.h"
#include "testkit.h"
#include "ui_wireless.h"

namespace {

// The grid's items in the order they were added: "row,column name" for a
// widget (with its span when it has one), "row,column H width x height" for
// an expanding horizontal spacer, "V" for an expanding vertical one.
QStringList gridPicture(QGridLayout *grid)
{
    QStringList picture;
    // Items are walked by index, so the entries follow the order the items were added to the grid,
    // not their cells; getItemPosition fills the row, column and span for the same index that
    // itemAt returns.
    for (int i = 0; i < grid->count(); ++i) {
        int row, column, rows, columns;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        QString entry = QStringLiteral("%1,%2 ").arg(row).arg(column);
        QLayoutItem *item = grid->itemAt(i);
        // Spacers are tested before widgets, and their size policy alone tells H from V; any other
        // policy mix is written as "?", so an unexpected spacer makes the comparison fail.
        if (QSpacerItem *spacer = item->spacerItem()) {
            const QSizePolicy policy = spacer->sizePolicy();
            QString kind = QStringLiteral("?");
            if (policy.horizontalPolicy() == QSizePolicy::Expanding && policy.verticalPolicy() == QSizePolicy::Minimum)
                kind = QStringLiteral("H");
            else if (policy.horizontalPolicy() == QSizePolicy::Minimum
                     && policy.verticalPolicy() == QSizePolicy::Expanding)
                kind = QStringLiteral("V");
            // The size hint is written for both kinds: for example, an expanding horizontal spacer
            // of 40 by 20 in row 1, column 0 becomes "1,0 H 40x20", and a vertical one reads "2,1
            // V 20x35".
            entry += QStringLiteral("%1 %2x%3").arg(kind).arg(spacer->sizeHint().width()).arg(spacer->sizeHint().height());
        } else if (item->widget()) {
            entry += item->widget()->objectName();
        } else {
            // A nested layout is written as the word layout, without its name, so it still takes
            // its slot in the picture.
            entry += QStringLiteral("layout");
        }
        // The span is added only when the item covers more than one cell: "0,0 tabWidget span 1x5"
        // is one row over five columns.
        if (rows != 1 || columns != 1)
            entry += QStringLiteral(" span %1x%2").arg(rows).arg(columns);
        picture << entry;
    }
    return picture;
}

// Orders entries by row, then column, read as numbers from the text before the first space, so
// "10,0" comes after "9,5" instead of before "2,0" as a text sort would put it. Items that share a
// cell have no defined order, because std::sort is not stable.
QStringList sortedByCell(QStringList picture)
{
    std::sort(picture.begin(), picture.end(), [](const QString &a, const QString &b) {
        // section(' ', 0, 0) keeps "row,column", and an entry with a span still starts with its
        // cell, so split(',') always gives the two numbers first.
        const QStringList ca = a.section(' ', 0, 0).split(','), cb = b.section(' ', 0, 0).split(',');
        return std::make_pair(ca.at(0).toInt(), ca.at(1).toInt()) < std::make_pair(cb.at(0).toInt(), cb.at(1).toInt());
    });
    return picture;
}

// Object names in the list's own order, so a test can compare the order in which findChildren
// returns the widgets.
template <typename T>
QStringList namesOf(const QList<T *> &widgets)
{
    QStringList names;
    for (const T *widget : widgets)
        names << widget->objectName();
    return names;
}

// Decimal texts from first to last inclusive, as the combo boxes list them: numbers(1, 32) gives
// "1" to "32". If last is below first, the list is empty.
QStringList numbers(int first, int last)
{
    QStringList list;
    for (int n = first; n <= last; ++n)
        list << QString::number(n);
    return list;
}

// The twelve ButtonncomboBox_ boxes by number, 1 to 12. findChild returns null for a name the form
// lacks, so a missing box shows up as null in the list.
QList<QComboBox *> jogBoxes(QWidget *dialog)
{
    QList<QComboBox *> boxes;
    for (int n = 1; n <= 12; ++n)
        boxes << dialog->findChild<QComboBox *>(QStringLiteral("ButtonncomboBox_%1").arg(n));
    return boxes;
}

// Expected verbatim on the sign labels, line break and CSS comment included; the two sheets differ
// only in point size.
const QString kMinusSheet = QStringLiteral("font: 75 20pt \"Arial\";\ncolor:rgb(255, 0, 0);/*字体颜色*/");
const QString kPlusSheet = QStringLiteral("font: 75 15pt \"Arial\";\ncolor:rgb(255, 0, 0);/*字体颜色*/");

} // namespace

// Each test builds the form with setupUi on a bare QDialog, with no window code around it, so
// every check sees only what the form itself creates.
class TestWirelessForm : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void frame();
    void servoPage();
    void jogPage();
    void groupPage();
    void focusFollowsCreation();
    void keepsAGivenObjectName();
    void wiresNothing();
    void texts_data();
    void texts();
};

void TestWirelessForm::init()
{
    testkit::failOnConnectWarnings();
}

void TestWirelessForm::frame()
{
    QDialog dialog;
    Ui_wireless ui;
    ui.setupUi(&dialog);

    // One pointer per object the form creates: 134 widgets, layouts and spacers.
    QCOMPARE(sizeof(Ui_wireless), 134 * sizeof(void *));
    QCOMPARE(dialog.objectName(), QStringLiteral("wireless"));
    QCOMPARE(dialog.size(), QSize(467, 345));
    QCOMPARE(dialog.minimumSize(), QSize(0, 0));
    // The dialog's top layout is the form's gridLayout: the tab widget sits across row 0 and the
    // spacers and two buttons sit in row 1, listed in the order they were added.
    QCOMPARE(dialog.layout(), ui.gridLayout);
    QCOMPARE(gridPicture(ui.gridLayout), (QStringList{"1,0 H 40x20", "1,3 Close", "1,2 Apply_pushButton",
                                                      "1,1 H 123x20", "0,0 tabWidget span 1x5"}));
    QCOMPARE(gridPicture(ui.gridLayout_2),
             (QStringList{"0,0 Servo_Mode_comboBox span 1x2", "1,0 MotorstackedWidget span 4x4"}));

    // On creation, tab 0 and the 32-servo page are current, and the mode box holds exactly two
    // fixed items.
    QCOMPARE(ui.tabWidget->count(), 2);
    QCOMPARE(ui.tabWidget->widget(0), ui.tab);
    QCOMPARE(ui.tabWidget->widget(1), ui.tab_2);
    QCOMPARE(ui.tabWidget->currentIndex(), 0);
    QCOMPARE(ui.MotorstackedWidget->count(), 2);
    QCOMPARE(ui.MotorstackedWidget->widget(0), ui.page32servo);
    QCOMPARE(ui.MotorstackedWidget->widget(1), ui.page6servo);
    QCOMPARE(ui.MotorstackedWidget->currentWidget(), ui.page32servo);
    QCOMPARE(ui.Servo_Mode_comboBox->count(), 2);
    QCOMPARE(ui.Servo_Mode_comboBox->currentIndex(), 0);
    QVERIFY(!ui.Servo_Mode_comboBox->isEditable());
}

void TestWirelessForm::servoPage()
{
    QDialog dialog;
    Ui_wireless ui;
    ui.setupUi(&dialog);

    // Each servo row, at grid rows 1, 3, 5 and 7, holds a label in column 0, a servo box in column
    // 1 and its pulse spin box in column 3; the rows between hold vertical spacers.
    QCOMPARE(gridPicture(ui.gridLayout_4),
             (QStringList{"0,0 H 76x20", "0,1 label_2", "0,2 H 77x20", "0,3 label_3", "0,4 H 76x20",
                          "1,0 label", "1,1 ServocomboBox_1", "1,3 Servo_spinBox_1", "2,1 V 20x35", "2,3 V 20x35",
                          "3,0 label_4", "3,1 ServocomboBox_2", "3,3 Servo_spinBox_2", "4,0 H 76x20", "4,1 V 20x36",
                          "4,2 H 77x20", "4,3 V 20x36", "4,4 H 76x20", "5,0 label_5", "5,1 ServocomboBox_3",
                          "5,3 Servo_spinBox_3", "6,1 V 20x35", "6,3 V 20x35", "7,0 label_6", "7,1 ServocomboBox_4",
                          "7,3 Servo_spinBox_4"}));
    for (int n = 1; n <= 4; ++n) {
        auto *box = dialog.findChild<QComboBox *>(QStringLiteral("ServocomboBox_%1").arg(n));
        QVERIFY(box);
        QCOMPARE(testkit::comboTexts(box), QStringList{"All"} + numbers(1, 32));
        QCOMPARE(box->currentIndex(), 0);
        QVERIFY(!box->isEditable());
        auto *value = dialog.findChild<QSpinBox *>(QStringLiteral("Servo_spinBox_%1").arg(n));
        QVERIFY(value);
        QCOMPARE(value->minimum(), 500);
        QCOMPARE(value->maximum(), 2500);
        QCOMPARE(value->value(), 1500);
        QCOMPARE(value->singleStep(), 1);
        // Values outside the pulse range are refused.
        value->setValue(3000);
        // QSpinBox clamps an out-of-range setValue to the nearest bound, so 3000 reads back as
        // 2500 and 100 reads back as 500.
        QCOMPARE(value->value(), 2500);
        value->setValue(100);
        QCOMPARE(value->value(), 500);
    }
}

void TestWirelessForm::jogPage()
{
    QDialog dialog;
    Ui_wireless ui;
    ui.setupUi(&dialog);

    // Compared unsorted, because creation order differs from cell order. Boxes sit in columns 3
    // and 8, button names in columns 0 and 5, and further labels in columns 1 and 7.
    QCOMPARE(gridPicture(ui.gridLayout_5),
             (QStringList{"3,4 H 25x20",      "0,8 ButtonncomboBox_7", "3,1 label_58",         "0,3 ButtonncomboBox_1",
                          "4,3 ButtonncomboBox_5", "3,0 label_40",     "2,3 ButtonncomboBox_3", "5,3 ButtonncomboBox_6",
                          "0,0 label_41",     "0,1 label_47",          "3,3 ButtonncomboBox_4", "0,4 H 128x20",
                          "1,0 label_45",     "1,3 ButtonncomboBox_2", "2,0 label_38",         "1,8 ButtonncomboBox_8",
                          "1,1 label_57",     "1,7 label_66",          "0,7 label_52",         "2,1 label_48",
                          "4,4 H 25x20",      "5,4 H 33x20",           "2,4 H 33x20",          "1,4 H 128x20",
                          "4,0 label_29",     "5,0 label_36",          "4,1 label_49",         "5,1 label_59",
                          "2,5 label_42",     "1,5 label_35",          "0,5 label_33",         "3,5 label_32",
                          "4,5 label_27",     "5,5 label_39",          "2,7 label_53",         "3,7 label_65",
                          "4,7 label_54",     "5,7 label_64",          "2,8 ButtonncomboBox_9", "3,8 ButtonncomboBox_10",
                          "4,8 ButtonncomboBox_11", "5,8 ButtonncomboBox_12"}));

    // Pairs of buttons share servos 1 to 6, selected after the texts were set.
    const QList<QComboBox *> boxes = jogBoxes(&dialog);
    QStringList current;
    // Every box lists 1 to 32, and box n shows servo (n+1)/2, rounded down: box 3 and box 4 both
    // show "2".
    for (QComboBox *box : boxes) {
        QCOMPARE(testkit::comboTexts(box), numbers(1, 32));
        current << box->currentText();
    }
    QCOMPARE(current, (QStringList{"1", "1", "2", "2", "3", "3", "4", "4", "5", "5", "6", "6"}));

    // Only the twelve sign labels carry a style: red, minus signs larger.
    for (QLabel *label : ui.page6servo->findChildren<QLabel *>()) {
        // Each label on the 6-servo page is sorted by its text: "-" and "+" labels must carry the
        // exact sheets and every other label must carry none. A failure names the offending label.
        const QString sign = label->text();
        if (sign == "-")
            QCOMPARE(label->styleSheet(), kMinusSheet);
        else if (sign == "+")
            QCOMPARE(label->styleSheet(), kPlusSheet);
        else
            QVERIFY2(label->styleSheet().isEmpty(), qPrintable(label->objectName()));
    }
    // The byte count pins the exact characters of the sheet, including the non-ASCII ones in its
    // CSS comment, which take more than one byte each in UTF-8.
    QCOMPARE(kMinusSheet.toUtf8().size(), 60);
}

void TestWirelessForm::groupPage()
{
    QDialog dialog;
    Ui_wireless ui;
    ui.setupUi(&dialog);

    // Sorted by cell because creation order is scattered. Rows 2 to 4 and row 6 are empty, and so
    // is column 3. The right-hand fields do not run in row order: AGlineEdit_17 to 20 come before
    // 13 to 16.
    QCOMPARE(sortedByCell(gridPicture(ui.gridLayout_3)),
             (QStringList{"0,0 label_9",  "0,1 AGlineEdit_1",  "0,2 H 40x20", "0,4 label_10", "0,5 AGlineEdit_3",
                          "1,0 label_11", "1,1 AGlineEdit_2",  "1,2 H 40x20", "1,4 label_7",  "1,5 AGlineEdit_4",
                          "5,0 label_12", "5,1 AGlineEdit_5",  "5,2 H 40x20", "5,4 label_8",  "5,5 AGlineEdit_17",
                          "7,0 label_20", "7,1 AGlineEdit_6",  "7,2 H 40x20", "7,4 label_16", "7,5 AGlineEdit_18",
                          "8,0 label_19", "8,1 AGlineEdit_7",  "8,2 H 40x20", "8,4 label_23", "8,5 AGlineEdit_19",
                          "9,0 label_13", "9,1 AGlineEdit_8",  "9,2 H 40x20", "9,4 label_17", "9,5 AGlineEdit_20",
                          "10,0 label_21", "10,1 AGlineEdit_9", "10,2 H 40x20", "10,4 label_24", "10,5 AGlineEdit_13",
                          "11,0 label_22", "11,1 AGlineEdit_10", "11,2 H 40x20", "11,4 label_25", "11,5 AGlineEdit_14",
                          "12,0 label_14", "12,1 AGlineEdit_11", "12,2 H 40x20", "12,4 label_18", "12,5 AGlineEdit_15",
                          "13,0 label_15", "13,1 AGlineEdit_12", "13,2 H 40x20", "13,4 label_26", "13,5 AGlineEdit_16"}));
    for (int n = 1; n <= 20; ++n) {
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("AGlineEdit_%1").arg(n));
        QVERIFY(field);
        // Field n defaults to group n-1 run once, so AGlineEdit_1 reads "G0F1" and AGlineEdit_20
        // reads "G19F1".
        QCOMPARE(field->text(), QStringLiteral("G%1F1").arg(n - 1));
        // With no validator, mask or read-only flag, a field takes any text, so the check of the
        // text on Apply is not the form's.
        QVERIFY(!field->validator());
        QVERIFY(field->inputMask().isEmpty());
        QVERIFY(!field->isReadOnly());
    }
}

void TestWirelessForm::focusFollowsCreation()
{
    QDialog dialog;
    Ui_wireless ui;
    ui.setupUi(&dialog);

    // With direct children only, findChildren lists the widgets in creation order, and that order
    // is what Tab follows here.
    QCOMPARE(namesOf(ui.tab_2->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)),
             (QStringList{"AGlineEdit_11", "AGlineEdit_12", "AGlineEdit_17", "AGlineEdit_18", "AGlineEdit_19",
                          "AGlineEdit_14", "AGlineEdit_16", "AGlineEdit_15", "AGlineEdit_1", "AGlineEdit_4",
                          "AGlineEdit_2", "AGlineEdit_3", "AGlineEdit_13", "AGlineEdit_6", "AGlineEdit_7",
                          "AGlineEdit_5", "AGlineEdit_8", "AGlineEdit_10", "AGlineEdit_9", "AGlineEdit_20"}));
    QStringList jogOrder;
    for (QComboBox *box : ui.page6servo->findChildren<QComboBox *>(Qt::FindDirectChildrenOnly))
        jogOrder << box->objectName().section('_', 1);
    QCOMPARE(jogOrder, (QStringList{"7", "1", "5", "3", "6", "4", "2", "8", "9", "10", "11", "12"}));

    // Tab in the L2 field goes to R1's, not L1's.
    dialog.show();
    // Real focus moves need the dialog shown and active; the second tab is made current so that
    // its fields can take focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    ui.tabWidget->setCurrentWidget(ui.tab_2);
    auto *l2 = dialog.findChild<QLineEdit *>("AGlineEdit_1");
    l2->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), l2);
    // Tab from AGlineEdit_1 lands on AGlineEdit_4, which comes next in creation order, not on
    // AGlineEdit_2.
    QTest::keyClick(l2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("AGlineEdit_4"));
}

void TestWirelessForm::keepsAGivenObjectName()
{
    QDialog dialog;
    dialog.setObjectName("gamepad");
    Ui_wireless ui;
    ui.setupUi(&dialog);
    // setupUi names the dialog "wireless" only when it has no name yet, so a name set beforehand
    // is kept.
    QCOMPARE(dialog.objectName(), QStringLiteral("gamepad"));
}

void TestWirelessForm::wiresNothing()
{
    QDialog dialog;
    Ui_wireless ui;
    ui.setupUi(&dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // The bare form connects nothing: changing the mode leaves the page as it was, and Close and
    // Apply leave the dialog visible. The page switching and button actions seen in the full
    // dialog come from the window code.
    ui.Servo_Mode_comboBox->setCurrentIndex(1);
    QCOMPARE(ui.MotorstackedWidget->currentWidget(), ui.page32servo);
    QTest::mouseClick(ui.Close, Qt::LeftButton);
    QTest::mouseClick(ui.Apply_pushButton, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
}

void TestWirelessForm::texts_data()
{
    QTest::addColumn<QString>("catalog");
    // title, Close, Apply, tab, tab_2, mode items, label_2, label_3, then the
    // button names on the 32-servo page, the 6-servo page and the group page
    QTest::addColumn<QStringList>("frame");
    QTest::addColumn<QStringList>("buttons");

    // The mode items read the same in every language, while "Servo" stays and only the French row
    // changes "Value".
    const QStringList modes{"32 servo motor Mode", "6 servo motor Mode"};
    QTest::newRow("English") << QString()
                             << QStringList{"Wireless controller", "Close", "Apply",
                                            "One of the servo motor to control ", "Action groups to control"}
                                    + modes + QStringList{"Servo", "Value"}
                             << QStringList{"Square", "Cross", "Round", "Triangle", "UP", "L1", "R3-Left", "+", "-"};
    QTest::newRow("Simplified Chinese")
        << "transSimpleChinese"
        << QStringList{"无线手柄设置", "关闭", "应用", "单个伺服电机模式配置", "动作组模式配置"} + modes
               + QStringList{"Servo", "Value"}
        << QStringList{"正方形", "交叉", "圆形", "三角形", "UP", "L1", "R3-Left", "+", "-"};
    QTest::newRow("Traditional Chinese")
        << "transTraditionalChinese"
        << QStringList{"無綫手柄設置", "關閉", "應用", "單個伺服電機模式配置", "動作組模式配置"} + modes
               + QStringList{"Servo", "Value"}
        << QStringList{"正方形", "交叉", "圓形", "三角形", "UP", "L1", "R3-Left", "+", "-"};
    QTest::newRow("French")
        << "transTraditionalFrench"
        << QStringList{"Contrôleur sans fil", "clôturer", "appliquer", "L'un des moteurs à servo pour contrôler ",
                       "Groupes d'actions pour contrôler"}
               + modes + QStringList{"Servo", "Valeur"}
        << QStringList{"Square", "Croix", "Round", "Triangle", "UP", "L1", "R3-Left", "+", "-"};
}

void TestWirelessForm::texts()
{
    QFETCH(QString, catalog);
    QFETCH(QStringList, frame);
    QFETCH(QStringList, buttons);

    // The dialog and its form are reached through form.dialog and form.ui. The row stops at once
    // if its language did not load.
    testkit::BuiltForm<Ui_wireless> form(catalog);
    QVERIFY(form.languageLoaded());
    QDialog &dialog = form.dialog;
    const Ui_wireless &ui = form.ui;

    // Checked as one list of nine texts: the title, Close, Apply, both tab texts, the two mode
    // items, then the Servo and Value labels.
    QCOMPARE((QStringList{dialog.windowTitle(), ui.Close->text(), ui.Apply_pushButton->text(),
                          ui.tabWidget->tabText(0), ui.tabWidget->tabText(1)}
              + testkit::comboTexts(ui.Servo_Mode_comboBox) + QStringList{ui.label_2->text(), ui.label_3->text()}),
             frame);

    // Each button name where it appears: the 32-servo page's rows, the
    // 6-servo page and the action-group page.
    const QList<QLabel *> squares{ui.label, ui.label_42, ui.label_8};
    const QList<QLabel *> crosses{ui.label_4, ui.label_27, ui.label_16};
    const QList<QLabel *> rounds{ui.label_5, ui.label_32, ui.label_23};
    const QList<QLabel *> triangles{ui.label_6, ui.label_39, ui.label_17};
    // Each face name appears on three labels, one per page, and face f matches buttons[f]: for
    // example, all three Square labels must read buttons[0].
    const QList<QList<QLabel *>> faces{squares, crosses, rounds, triangles};
    for (int f = 0; f < faces.size(); ++f)
        for (QLabel *label : faces.at(f))
            QCOMPARE(label->text(), buttons.at(f));
    // The remaining five labels match buttons.mid(4): UP, L1 and R3-Left, then "+" on label_57 and
    // "-" on label_47.
    QCOMPARE((QStringList{ui.label_40->text(), ui.label_45->text(), ui.label_25->text(), ui.label_57->text(),
                          ui.label_47->text()}),
             buttons.mid(4));

    // The servo numbers read the same in every language: the dialog takes
    // the jog servos from these texts.
    for (QComboBox *box : jogBoxes(&dialog))
        QCOMPARE(testkit::comboTexts(box), numbers(1, 32));
    // Defaults hold in every language: jog box 3 shows "2", box 6 shows "3", and the group fields
    // keep their G..F1 texts.
    QCOMPARE(testkit::comboTexts(ui.ServocomboBox_1), QStringList{"All"} + numbers(1, 32));
    QCOMPARE(ui.ButtonncomboBox_3->currentText(), QStringLiteral("2"));
    QCOMPARE(ui.ButtonncomboBox_6->currentText(), QStringLiteral("3"));
    QCOMPARE(ui.AGlineEdit_1->text(), QStringLiteral("G0F1"));
    QCOMPARE(ui.AGlineEdit_20->text(), QStringLiteral("G19F1"));
}

QTEST_MAIN(TestWirelessForm)
#include "tst_wireless_form.moc"
