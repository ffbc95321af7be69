// The Configuration dialog's form: its widget tree, cells, spans, spacers and
// styles, the joint selectors' items, presets and default map, and its texts
// in each of the four languages from the built catalogs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "config_logic.h"
#include "formkit.h"
#include "testkit.h"
#include "ui_Config.h"

using testkit::gridCell;

namespace {

// A dialog with its form, built in the language of one catalog (English for
// an empty name).
struct BuiltForm : testkit::BuiltForm<Ui_Config> {
    using testkit::BuiltForm<Ui_Config>::BuiltForm;

    // Builds the selector's object name from the robot's key prefix and a 1-based joint number,
    // then looks it up in the built dialog; callers check the result before using it.
    QComboBox *selector(const kalovan::RobotKind &robot, int joint) const
    {
        return find<QComboBox>(kalovan::jointSelectorName(QLatin1String(robot.keyPrefix), joint));
    }
    // Grid layouts are looked up by object name, as the test tables list them.
    QGridLayout *grid(const QString &name) const { return find<QGridLayout>(name); }
};

// Counts spacer items over every layout under the dialog. Each layout is visited once and only its
// own items are inspected, so a spacer is counted once even inside nested grids.
int spacerCount(const QDialog &dialog)
{
    int spacers = 0;
    for (QLayout *layout : dialog.findChildren<QLayout *>())
        for (int i = 0; i < layout->count(); ++i)
            if (layout->itemAt(i)->spacerItem())
                ++spacers;
    return spacers;
}

// Returns "1" to "count" as strings; with 32 this is the exact item list every joint selector must
// show, in order.
QStringList channelTexts(int count)
{
    QStringList texts;
    for (int c = 1; c <= count; ++c)
        texts.append(QString::number(c));
    return texts;
}

using TextTable = QList<QPair<QString, QString>>;

// The text a widget of the form shows.
QString shownText(const BuiltForm &form, const QString &name)
{
    // The dialog's own name stands for its window title, so text tables can list the dialog like
    // any widget.
    if (name == form.dialog.objectName())
        return form.dialog.windowTitle();
    QObject *object = form.find<QObject>(name);
    // Group boxes are tried first for their title, then any button (check boxes and push buttons)
    // for its text, then labels. Anything else yields a placeholder naming the widget, which never
    // equals an expected text, so the failure message says which name was wrong.
    if (auto *box = qobject_cast<QGroupBox *>(object))
        return box->title();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    return QStringLiteral("<no text widget %1>").arg(name);
}

} // namespace

// Each test function builds its own form, so no state carries over between tests or data rows.
class TestConfigForm : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void frameAndCounts();
    void dialogNameKeptWhenSet();
    // Each *_data slot supplies the rows its same-named test function runs once per row.
    void cells_data();
    void cells();
    void spacerSizes_data();
    void spacerSizes();
    void decorativeBoxes_data();
    void decorativeBoxes();
    void switchesAndFonts();
    void selectorsInCreationOrder_data();
    void selectorsInCreationOrder();
    void selectorsShowTheDefaultMap();
    void presetsAreSelectedByText();

    void texts_data();
    void texts();
};

// QtTest calls this before every test function and every data row, so the setting holds for each
// built form.
void TestConfigForm::init()
{
    testkit::failOnConnectWarnings();
}

void TestConfigForm::frameAndCounts()
{
    BuiltForm form;
    QDialog &d = form.dialog;
    // A form built without a name gets the object name "Config".
    QCOMPARE(d.objectName(), QStringLiteral("Config"));
    QCOMPARE(d.size(), QSize(760, 436));
    QCOMPARE(d.minimumSize(), QSize(300, 200));
    QCOMPARE(d.maximumSize(), QSize(10000, 10000));

    // 89 combo boxes are the panel and theme selectors plus 87 joint selectors
    // (8+18+5+6+4+10+17+19). 34 check boxes are 32 servo switches plus the two editor options.
    QCOMPARE(d.findChildren<QComboBox *>().size(), 89);
    QCOMPARE(d.findChildren<QCheckBox *>().size(), 34);
    // The 22 group boxes run from groupBox_2 to groupBox_23; the four push buttons are OK, Cancel,
    // All ON and ALL OFF, and the two labels are the panel and theme captions.
    QCOMPARE(d.findChildren<QGroupBox *>().size(), 22);
    QCOMPARE(d.findChildren<QGridLayout *>().size(), 28);
    // Every layout is a grid, but the stacked area's own.
    QCOMPARE(d.findChildren<QLayout *>().size(), 28 + 1);
    // The one extra layout is the stacked widget's internal layout, a direct child of the stacked
    // widget rather than a grid.
    QCOMPARE(form.ui.PanelstackedWidget->findChildren<QLayout *>(Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(d.findChildren<QPushButton *>().size(), 4);
    QCOMPARE(d.findChildren<QLabel *>().size(), 2);
    QCOMPARE(d.findChildren<QStackedWidget *>().size(), 1);
    // A structural fingerprint: adding or removing any spacer anywhere in the form changes this
    // count.
    QCOMPARE(spacerCount(d), 211);

    // The stacked area shows the 18-DOF spider while the selector says Default.
    QStackedWidget *pages = form.ui.PanelstackedWidget;
    // Page 0 is the default page; pages 1 to 8 follow the order of the robot kinds, which the
    // creation-order test relies on.
    QCOMPARE(pages->count(), 9);
    QCOMPARE(pages->lineWidth(), 1);
    const QStringList pageNames = {"page_default",          "page_8dof_spider", "page_18dof_spider",
                                   "page_5dof_manipulator", "page_6dof_manipulator", "page_4dof_robot",
                                   "page_10dof_robot",      "page_17dof_robot", "page_19dof_robot"};
    for (int i = 0; i < pages->count(); ++i)
        QCOMPARE(pages->widget(i)->objectName(), pageNames.at(i));
    QCOMPARE(pages->currentIndex(), 2);
    // The panel selector's items are exactly the panel names; their first entry is the default and
    // the rest match the robot pages.
    QCOMPARE(testkit::comboTexts(form.ui.PanelcomboBox), kalovan::panelNames());
    QCOMPARE(form.ui.PanelcomboBox->currentIndex(), 0);
    QCOMPARE(testkit::comboTexts(form.ui.ThemescomboBox), QStringList({"Light", "Dark"}));
    QCOMPARE(form.ui.ThemescomboBox->currentIndex(), 0);

    // Nothing checked, hidden, disabled or editable.
    for (QCheckBox *box : d.findChildren<QCheckBox *>())
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    // (The stacked area itself hides the pages it does not show.)
    for (QWidget *widget : d.findChildren<QWidget *>()) {
        // indexOf is non-negative only for the stacked widget's own pages, so those are the only
        // widgets allowed to be hidden.
        QVERIFY2(!widget->isHidden() || pages->indexOf(widget) >= 0, qPrintable(widget->objectName()));
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    }
    for (QComboBox *box : d.findChildren<QComboBox *>())
        QVERIFY2(!box->isEditable(), qPrintable(box->objectName()));
}

void TestConfigForm::dialogNameKeptWhenSet()
{
    // A name passed in is kept instead of the form's "Config"; the empty catalog keeps the texts
    // English.
    BuiltForm form(QString(), QStringLiteral("MyConfig"));
    QCOMPARE(form.dialog.objectName(), QStringLiteral("MyConfig"));
    // The texts keep their context whatever the dialog is called.
    QCOMPARE(form.dialog.windowTitle(), QStringLiteral("Configuration"));
}

void TestConfigForm::cells_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QList<int>>("cell");
    using L = QList<int>;
    // The four numbers are row, column, row span and column span, as the "spans two" rows show
    // with their last value of 2.
    QTest::newRow("options box") << "gridLayout_3" << "groupBox_3" << L{0, 0, 1, 4};
    QTest::newRow("stacked area") << "gridLayout_3" << "PanelstackedWidget" << L{1, 0, 1, 4};
    QTest::newRow("OK") << "gridLayout_3" << "ConfigOK_Button" << L{2, 2, 1, 1};
    QTest::newRow("Cancel") << "gridLayout_3" << "ConfigCancel_Button" << L{2, 3, 1, 1};
    QTest::newRow("panel caption") << "gridLayout_4" << "label_3" << L{1, 0, 1, 1};
    QTest::newRow("panel selector") << "gridLayout_4" << "PanelcomboBox" << L{1, 1, 1, 1};
    QTest::newRow("highlight") << "gridLayout_4" << "Highlight_checkBox" << L{1, 3, 1, 1};
    QTest::newRow("theme caption") << "gridLayout_4" << "label_4" << L{2, 0, 1, 1};
    QTest::newRow("theme selector") << "gridLayout_4" << "ThemescomboBox" << L{2, 1, 1, 1};
    QTest::newRow("full instruction") << "gridLayout_4" << "FullInstruction_checkBox" << L{2, 3, 1, 1};
    QTest::newRow("switch box") << "gridLayout_5" << "groupBox_2" << L{0, 0, 1, 1};
    QTest::newRow("All ON") << "gridLayout_2" << "Servo_All_ON_Button" << L{5, 4, 1, 1};
    QTest::newRow("ALL OFF") << "gridLayout_2" << "Servo_All_OFF_Button" << L{5, 5, 1, 1};
    QTest::newRow("8-DOF frame") << "gridLayout" << "groupBox_21" << L{0, 0, 1, 1};
    QTest::newRow("5-DOF frame in column 1") << "gridLayout_7" << "groupBox_5" << L{0, 1, 1, 1};
    QTest::newRow("10-DOF frame in column 1") << "gridLayout_22" << "groupBox_12" << L{0, 1, 1, 1};
    QTest::newRow("19-DOF frame") << "gridLayout_10" << "groupBox_8" << L{0, 0, 1, 1};
    // Joint numbers do not run in grid order: the 5-DOF J1 sits at row 0, column 4, while its J5
    // is at row 4, column 1.
    QTest::newRow("8-DOF J1") << "gridLayout_27" << "Spider8DOFcomboBox_1" << L{3, 1, 1, 1};
    QTest::newRow("8-DOF J8") << "gridLayout_27" << "Spider8DOFcomboBox_8" << L{10, 6, 1, 1};
    QTest::newRow("18-DOF J1") << "gridLayout_11" << "Spider18DOFcomboBox_1" << L{4, 0, 1, 1};
    QTest::newRow("18-DOF J18") << "gridLayout_11" << "Spider18DOFcomboBox_18" << L{10, 7, 1, 1};
    QTest::newRow("5-DOF J1") << "gridLayout_13" << "Manipulator5DOFcomboBox_1" << L{0, 4, 1, 1};
    QTest::newRow("5-DOF J5") << "gridLayout_13" << "Manipulator5DOFcomboBox_5" << L{4, 1, 1, 1};
    QTest::newRow("6-DOF J1") << "gridLayout_14" << "Manipulator6DOFcomboBox_1" << L{0, 9, 1, 1};
    QTest::newRow("6-DOF J6") << "gridLayout_14" << "Manipulator6DOFcomboBox_6" << L{5, 2, 1, 1};
    // Only the 4-DOF robot's first two joints span two columns; every other selector fills one
    // cell.
    QTest::newRow("4-DOF J1 spans two") << "gridLayout_21" << "Robot4DOFcomboBox_1" << L{3, 2, 1, 2};
    QTest::newRow("4-DOF J2 spans two") << "gridLayout_21" << "Robot4DOFcomboBox_2" << L{2, 2, 1, 2};
    QTest::newRow("4-DOF J3") << "gridLayout_21" << "Robot4DOFcomboBox_3" << L{3, 5, 1, 1};
    QTest::newRow("10-DOF J1") << "gridLayout_26" << "Robot10DOFcomboBox_1" << L{5, 3, 1, 1};
    QTest::newRow("10-DOF J6") << "gridLayout_26" << "Robot10DOFcomboBox_6" << L{1, 5, 1, 1};
    QTest::newRow("17-DOF J17") << "gridLayout_15" << "Robot17DOFcomboBox_17" << L{0, 3, 1, 1};
    QTest::newRow("17-DOF J9") << "gridLayout_15" << "Robot17DOFcomboBox_9" << L{13, 5, 1, 1};
    QTest::newRow("19-DOF J19") << "gridLayout_17" << "Robot19DOFcomboBox_19" << L{0, 3, 1, 1};
    QTest::newRow("19-DOF J10") << "gridLayout_17" << "Robot19DOFcomboBox_10" << L{6, 5, 1, 1};
}

void TestConfigForm::cells()
{
    QFETCH(QString, layout);
    QFETCH(QString, widget);
    QFETCH(QList<int>, cell);
    BuiltForm form;
    // Compares the widget's placement inside the named grid with the expected row, column and
    // spans.
    QCOMPARE(gridCell(form.grid(layout), form.find<QWidget>(widget)), cell);
}

void TestConfigForm::spacerSizes_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QSize>("size");
    QTest::newRow("under the buttons, two columns") << "gridLayout_3" << 2 << 0 << QSize(40, 20);
    QTest::newRow("options row 1") << "gridLayout_4" << 1 << 4 << QSize(40, 20);
    QTest::newRow("5-DOF") << "gridLayout_13" << 3 << 2 << QSize(67, 20);
    QTest::newRow("5-DOF last") << "gridLayout_13" << 4 << 6 << QSize(67, 20);
    QTest::newRow("6-DOF") << "gridLayout_14" << 5 << 11 << QSize(40, 20);
    QTest::newRow("4-DOF between feet") << "gridLayout_21" << 5 << 4 << QSize(66, 20);
    QTest::newRow("10-DOF") << "gridLayout_26" << 3 << 0 << QSize(50, 20);
    QTest::newRow("17-DOF") << "gridLayout_15" << 10 << 1 << QSize(70, 30);
    QTest::newRow("17-DOF top") << "gridLayout_15" << 0 << 4 << QSize(66, 13);
    QTest::newRow("19-DOF") << "gridLayout_17" << 4 << 1 << QSize(68, 30);
    QTest::newRow("19-DOF corner") << "gridLayout_17" << 6 << 6 << QSize(68, 18);
}

void TestConfigForm::spacerSizes()
{
    QFETCH(QString, layout);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QSize, size);
    BuiltForm form;
    // itemAtPosition returns null for an empty cell, so a wrong row or column fails here rather
    // than crashing.
    QLayoutItem *item = form.grid(layout)->itemAtPosition(row, column);
    QVERIFY(item);
    // spacerItem() is null when the cell holds a widget, so a widget where a spacer is expected
    // fails this check.
    QSpacerItem *spacer = item->spacerItem();
    QVERIFY(spacer);
    QCOMPARE(spacer->sizeHint(), size);
    // Every listed spacer is horizontal: it expands sideways and stays at its minimum height, so
    // only the width of its size hint varies between rows.
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
}

void TestConfigForm::decorativeBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("parentLayout");
    QTest::addColumn<QList<int>>("cell");
    QTest::addColumn<QString>("style");
    // held is -1 for a box with no layout of its own, otherwise the number of items that layout
    // holds.
    QTest::addColumn<int>("held");
    const QString a = "background-color: rgb(85, 170, 255);\nborder-radius:20px;";
    const QString b = "background-color: rgb(0, 200, 255);\nborder-radius:20px;";
    const QString c = "background-color: rgb(85, 170, 255);\nborder-radius:10px;";
    const QString d = "background-color: rgb(120, 120, 120);\nborder-radius:1px;";
    using L = QList<int>;
    // Both spider bodies cover 9 rows and 2 columns starting at row 3, column 3, between their leg
    // selectors.
    QTest::newRow("8-DOF body") << "groupBox_22" << "gridLayout_27" << L{3, 3, 9, 2} << a << 1;
    QTest::newRow("8-DOF inner") << "groupBox_23" << "gridLayout_28" << L{0, 0, 1, 1} << b << -1;
    QTest::newRow("18-DOF body") << "groupBox_9" << "gridLayout_11" << L{3, 3, 9, 2} << a << 1;
    QTest::newRow("18-DOF inner") << "groupBox_10" << "gridLayout_12" << L{0, 0, 1, 1} << b << -1;
    QTest::newRow("4-DOF body") << "groupBox_13" << "gridLayout_21" << L{1, 2, 1, 4} << c << 1;
    QTest::newRow("4-DOF inner") << "groupBox_14" << "gridLayout_16" << L{0, 0, 1, 1} << b << -1;
    // Feet have an empty layout (0 items), unlike the inner boxes, which have none at all (-1).
    QTest::newRow("4-DOF left foot") << "groupBox_15" << "gridLayout_21" << L{5, 1, 1, 3} << d << 0;
    QTest::newRow("4-DOF right foot") << "groupBox_16" << "gridLayout_21" << L{5, 5, 1, 2} << d << 0;
    QTest::newRow("10-DOF left foot") << "groupBox_17" << "gridLayout_26" << L{6, 2, 1, 2} << d << 0;
    QTest::newRow("10-DOF right foot") << "groupBox_18" << "gridLayout_26" << L{6, 5, 1, 2} << d << 0;
    QTest::newRow("10-DOF body") << "groupBox_19" << "gridLayout_26" << L{0, 3, 1, 3} << c << 1;
    QTest::newRow("10-DOF inner") << "groupBox_20" << "gridLayout_25" << L{0, 0, 1, 1} << b << -1;
}

void TestConfigForm::decorativeBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, parentLayout);
    QFETCH(QList<int>, cell);
    QFETCH(QString, style);
    QFETCH(int, held);
    BuiltForm form;
    auto *group = form.find<QGroupBox>(box);
    QVERIFY(group);
    QCOMPARE(gridCell(form.grid(parentLayout), group), cell);
    // The comparison is exact, so the newline between the two style rules and the spacing must
    // match character for character.
    QCOMPARE(group->styleSheet(), style);
    // Decorative boxes carry no title in any language; the texts test checks the same boxes again
    // with each catalog.
    QVERIFY(group->title().isEmpty());
    // held: items in its own layout; -1 for a box without a layout.
    if (held < 0)
        QVERIFY(!group->layout());
    else
        QCOMPARE(group->layout()->count(), held);
}

void TestConfigForm::switchesAndFonts()
{
    BuiltForm form;
    QGridLayout *grid = form.grid("gridLayout_2");
    for (int c = 1; c <= 32; ++c) {
        auto *box = form.find<QCheckBox>(kalovan::channelSwitchName(c));
        QVERIFY(box);
        QCOMPARE(box->parentWidget(), form.ui.groupBox_2);
        // Switch c sits at row (c-1)/6, column (c-1)%6: switch 7 goes to row 1, column 0, and
        // switch 32 to row 5, column 1.
        QCOMPARE(gridCell(grid, box), QList<int>({(c - 1) / 6, (c - 1) % 6, 1, 1}));
        QCOMPARE(box->font().pointSize(), 12);
    }
    // Row 5 columns 2 and 3 stay empty; columns 4 and 5 of that row hold the All ON and ALL OFF
    // buttons.
    QVERIFY(!grid->itemAtPosition(5, 2));
    QVERIFY(!grid->itemAtPosition(5, 3));
    QGridLayout *options = form.grid("gridLayout_4");
    // The options grid starts at row 1; its row 0 holds nothing.
    for (int column = 0; column < 5; ++column)
        QVERIFY(!options->itemAtPosition(0, column));
    // Row 2 has no spacer at column 4, unlike row 1, whose column-4 spacer is checked in the
    // spacer sizes.
    QVERIFY(!options->itemAtPosition(2, 4));
    // The editor options keep the dialog's font.
    QCOMPARE(form.ui.Highlight_checkBox->font(), form.dialog.font());
}

void TestConfigForm::selectorsInCreationOrder_data()
{
    QTest::addColumn<int>("robot");
    QTest::addColumn<QList<int>>("joints");
    // The robot value indexes the robot kinds; the joint list is the order in which that robot's
    // selectors were created.
    QTest::newRow("8-DOF Spider") << 0 << QList<int>{1, 5, 7, 3, 4, 8, 2, 6};
    QTest::newRow("18-DOF Spider") << 1 << QList<int>{7, 8, 6, 9, 13, 18, 14, 3, 5, 4, 1, 15, 16, 17, 10, 12, 11, 2};
    QTest::newRow("5-DOF Manipulator") << 2 << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("6-DOF Manipulator") << 3 << QList<int>{3, 4, 2, 1, 5, 6};
    QTest::newRow("4-DOF Robot") << 4 << QList<int>{2, 1, 3, 4};
    QTest::newRow("10-DOF Robot") << 5 << QList<int>{8, 9, 10, 2, 1, 7, 4, 6, 5, 3};
    QTest::newRow("17-DOF Robot") << 6 << QList<int>{2, 3, 1, 10, 11, 5, 13, 16, 9, 7, 8, 6, 14, 15, 17, 12, 4};
    QTest::newRow("19-DOF Robot") << 7
                                  << QList<int>{19, 7, 6, 15, 16, 8, 17, 9, 5, 14, 18, 4, 13, 3, 12, 1, 2, 11, 10};
}

void TestConfigForm::selectorsInCreationOrder()
{
    QFETCH(int, robot);
    QFETCH(QList<int>, joints);
    BuiltForm form;
    const kalovan::RobotKind &kind = kalovan::robotKinds().at(robot);
    // The page is robot + 1 because page 0 is the default page.
    QWidget *page = form.ui.PanelstackedWidget->widget(robot + 1);
    // An empty name matches any object, so this takes the first group box directly on the page,
    // the robot's frame.
    auto *frame = page->findChild<QGroupBox *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(frame);
    // The selectors are the frame's own children, in creation (and focus) order.
    QStringList created;
    // children() keeps insertion order; filtering to combo boxes skips the frame's layout and
    // decorative boxes.
    for (QObject *child : frame->children())
        if (qobject_cast<QComboBox *>(child))
            created.append(child->objectName());
    QStringList expected;
    for (int joint : joints)
        expected.append(kalovan::jointSelectorName(QLatin1String(kind.keyPrefix), joint));
    QCOMPARE(created, expected);
}

void TestConfigForm::selectorsShowTheDefaultMap()
{
    BuiltForm form;
    for (const kalovan::RobotKind &robot : kalovan::robotKinds()) {
        for (int joint = 1; joint <= robot.joints(); ++joint) {
            QComboBox *selector = form.selector(robot, joint);
            QVERIFY(selector);
            QCOMPARE(testkit::comboTexts(selector), channelTexts(32));
            // Joints are 1-based while defaultChannels is 0-based, hence joint - 1.
            QCOMPARE(selector->currentText(), QString::number(robot.defaultChannels.at(joint - 1)));
            // The bodies' styles stay inside their boxes.
            QVERIFY(selector->styleSheet().isEmpty());
            // The selectors' parent is the robot frame, which has no style; only the decorative
            // boxes carry one.
            QVERIFY(selector->parentWidget()->styleSheet().isEmpty());
        }
    }
    // Items are "1" to "32", so the index is the channel minus one: index 15 means channel 16 for
    // the 18-DOF spider's joint 10.
    QCOMPARE(form.ui.Spider18DOFcomboBox_10->currentIndex(), 15);
    QCOMPARE(form.ui.Robot17DOFcomboBox_9->currentIndex(), 16);
    QCOMPARE(form.ui.Robot19DOFcomboBox_19->currentIndex(), 9);
}

void TestConfigForm::presetsAreSelectedByText()
{
    // Applying the texts again to selectors moved to the last item shows
    // which of them select a preset: all but joints 1, 4, 5 and 6 of the
    // two spiders, which keep their item.
    BuiltForm form;
    // The last item is "32" for every joint selector, index 8 for the panel selector and index 1
    // for the theme selector.
    for (QComboBox *box : form.dialog.findChildren<QComboBox *>())
        box->setCurrentIndex(box->count() - 1);
    // Applying the texts again after every selector was moved shows which current items the text
    // setup itself sets.
    form.ui.retranslateUi(&form.dialog);
    int presets = 0;
    for (int r = 0; r < kalovan::robotKinds().size(); ++r) {
        const kalovan::RobotKind &robot = kalovan::robotKinds().at(r);
        for (int joint = 1; joint <= robot.joints(); ++joint) {
            // r < 2 picks the two spiders, the first two robot kinds.
            const bool none = r < 2 && QList<int>({1, 4, 5, 6}).contains(joint);
            const QString expected = none ? QStringLiteral("32") : QString::number(robot.defaultChannels.at(joint - 1));
            QCOMPARE(form.selector(robot, joint)->currentText(), expected);
            presets += none ? 0 : 1;
        }
    }
    // 87 selectors minus 4 joints on each of the 2 spiders leaves 79.
    QCOMPARE(presets, 79);
    // The other selectors and the panel selector are left alone.
    QCOMPARE(form.ui.PanelcomboBox->currentIndex(), 8);
    QCOMPARE(form.ui.ThemescomboBox->currentIndex(), 1);
}

void TestConfigForm::texts_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<TextTable>("texts");

    // These frames are in the same order as the panel names after the default: groupBox_21 is the
    // 8-DOF frame, groupBox_8 the 19-DOF frame.
    const QStringList robotBoxes = {"groupBox_21", "groupBox_4",  "groupBox_5", "groupBox_6",
                                    "groupBox_11", "groupBox_12", "groupBox_7", "groupBox_8"};
    // Dropping the first panel name, the default, leaves one English title per robot frame.
    const QStringList robotNames = kalovan::panelNames().mid(1);
    // Appends one (frame, title) pair per robot frame to the shared rows, so the titles list needs
    // at least eight entries.
    auto withTitles = [&](const TextTable &table, const QStringList &titles) {
        TextTable all = table;
        for (int r = 0; r < robotBoxes.size(); ++r)
            all.append({robotBoxes.at(r), titles.at(r)});
        return all;
    };

    // The empty catalog name builds the English form; trailing spaces such as in "Software Panel "
    // are part of the expected text.
    QTest::newRow("English") << QString()
                             << withTitles({{"Config", "Configuration"},
                                            {"ConfigCancel_Button", "Cancel"},
                                            {"ConfigOK_Button", "OK"},
                                            {"groupBox_2", "Servo On/Off"},
                                            {"Servo_All_ON_Button", "All ON"},
                                            {"Servo_All_OFF_Button", "ALL OFF"},
                                            {"groupBox_3", "Software Panel "},
                                            {"label_3", "Panel"},
                                            {"label_4", "Themes"},
                                            {"Highlight_checkBox", "Highlight Instruction"},
                                            {"FullInstruction_checkBox", "Full Instruction"}},
                                           robotNames);
    // The catalog name is handed to the form builder, which loads that catalog before the texts
    // are applied.
    QTest::newRow("Simplified Chinese")
        << "transSimpleChinese"
        << withTitles({{"Config", "软件配置"},
                       {"ConfigCancel_Button", "取消"},
                       {"ConfigOK_Button", "确定"},
                       {"groupBox_2", "Servo 显示/隐藏"},
                       {"Servo_All_ON_Button", "显示所有"},
                       {"Servo_All_OFF_Button", "隐藏所有"},
                       {"groupBox_3", "软件界面"},
                       {"label_3", "界面"},
                       {"label_4", "主题"},
                       {"Highlight_checkBox", "指令高亮"},
                       {"FullInstruction_checkBox", "全指令"}},
                      {"8自由度蜘蛛", "18自由度蜘蛛", "5自由度机械手", "6自由度机械手", "4自由度机器人",
                       "10自由度机器人", "17自由度机器人", "19自由度机器人"});
    QTest::newRow("Traditional Chinese")
        << "transTraditionalChinese"
        << withTitles({{"Config", "軟體配置"},
                       {"ConfigCancel_Button", "取消"},
                       {"ConfigOK_Button", "確定"},
                       {"groupBox_2", "Servo 顯示/隱藏"},
                       {"Servo_All_ON_Button", "顯示所有"},
                       {"Servo_All_OFF_Button", "隱藏所有"},
                       {"groupBox_3", "軟體界面 "},
                       {"label_3", "界面"},
                       {"label_4", "主題"},
                       {"Highlight_checkBox", "指令高亮"},
                       {"FullInstruction_checkBox", "全指令"}},
                      {"8自由度蜘蛛", "18自由度蜘蛛", "5自由度機械手", "6自由度機械手", "4自由度機器人",
                       "10自由度機器人", "17自由度機器人", "19自由度機器人"});
    // French leaves the robot titles in English, and its "Panel" differs from
    // the main window's.
    QTest::newRow("French") << "transTraditionalFrench"
                            << withTitles({{"Config", "Configuration du logiciel"},
                                           {"ConfigCancel_Button", "Annuler"},
                                           {"ConfigOK_Button", "Confirmation"},
                                           {"groupBox_2", "Servo Show/Hide"},
                                           {"Servo_All_ON_Button", "Afficher tout"},
                                           {"Servo_All_OFF_Button", "Cacher tout"},
                                           {"groupBox_3", "Panneau logiciel "},
                                           {"label_3", "Panneau"},
                                           {"label_4", "Thèmes"},
                                           {"Highlight_checkBox", "Surligner l'instruction"},
                                           {"FullInstruction_checkBox", "Instructions complètes"}},
                                          robotNames);
}

void TestConfigForm::texts()
{
    QFETCH(QString, catalog);
    QFETCH(TextTable, texts);
    BuiltForm form(catalog);
    // Checking the load first keeps a missing catalog from surfacing as a row of mismatched texts.
    QVERIFY(form.languageLoaded());
    // QVERIFY2 instead of QCOMPARE so the failure message names the widget as well as both texts.
    for (const auto &[name, text] : texts)
        QVERIFY2(shownText(form, name) == text,
                 qPrintable(QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(name, shownText(form, name), text)));

    // The same in every language: switches, theme names, channel numbers,
    // panel names, and the untitled decorative boxes.
    for (int c = 1; c <= 32; ++c)
        QCOMPARE(form.find<QCheckBox>(kalovan::channelSwitchName(c))->text(), QStringLiteral("Servo %1").arg(c));
    // Theme names and panel names are not translated in any catalog.
    QCOMPARE(testkit::comboTexts(form.ui.ThemescomboBox), QStringList({"Light", "Dark"}));
    QCOMPARE(testkit::comboTexts(form.ui.PanelcomboBox), kalovan::panelNames());
    for (const kalovan::RobotKind &robot : kalovan::robotKinds())
        for (int joint = 1; joint <= robot.joints(); ++joint) {
            QCOMPARE(testkit::comboTexts(form.selector(robot, joint)), channelTexts(32));
            // Loading a catalog must not move a selector off its default channel.
            QCOMPARE(form.selector(robot, joint)->currentText(),
                     QString::number(robot.defaultChannels.at(joint - 1)));
        }
    // These twelve are the decorative boxes of the decorative-box table, untitled in every
    // language.
    for (int n : {9, 10, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23})
        QCOMPARE(form.find<QGroupBox>(QStringLiteral("groupBox_%1").arg(n))->title(), QString());
}

// Supplies main(), which creates the application object the widgets need and runs each private
// slot in turn.
QTEST_MAIN(TestConfigForm)
#include "tst_config_form.moc"
