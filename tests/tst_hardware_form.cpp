// The sync boards' Hardware form as built, before any board is read: its
// widget tree, cells, item lists, defaults, focus order and texts in the four
// languages.
#include <QApplication>
#include <QComboBox>
#include <QDial>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "formkit.h"
#include "testkit.h"
#include "ui_Hardwareconfig.h"

using testkit::comboTexts;
using testkit::numberTexts;
using testkit::gridCell;

using Form = testkit::BuiltForm<Ui_Hardwareconfig>;

// Qt Test runs each private slot as a test, calling init() before it. A slot named X_data fills a
// table whose rows X then reads one by one with QFETCH. Every test builds its own Form, so no test
// sees another's changes.
class TestHardwareForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row of it, so
    // testkit::failOnConnectWarnings is set up afresh every time.
    void init();

    void frame();
    void keepsAGivenObjectName();
    void mainGridCells_data();
    void mainGridCells();
    void settingsBoxes_data();
    void settingsBoxes();
    void inputRows_data();
    void inputRows();
    void firstInputRowRaised();
    void channelPages_data();
    void channelPages();
    void potentiometerBlocks_data();
    void potentiometerBlocks();
    void focusFollowsCreationOrder();
    void removingPagesKeepsTheirTitles();

    void texts_data();
    void texts();
};

void TestHardwareForm::init()
{
    testkit::failOnConnectWarnings();
}

// Checks the dialog as a whole: its name, size and top layout; the three tab pages in order with
// the first one current; and how many group boxes and named objects the form creates.
void TestHardwareForm::frame()
{
    Form f;
    QCOMPARE(f.dialog.objectName(), QStringLiteral("Hardwareconfig"));
    QCOMPARE(f.dialog.size(), QSize(916, 801));
    QCOMPARE(f.dialog.layout(), f.ui.gridLayout_4);
    QCOMPARE(f.ui.tabWidget->count(), 3);
    QCOMPARE(f.ui.tabWidget->widget(0), f.ui.tab_servo_initial);
    QCOMPARE(f.ui.tabWidget->widget(1), f.ui.tab_servo_deviation);
    QCOMPARE(f.ui.tabWidget->widget(2), f.ui.tab_servo_potentiometer);
    QCOMPARE(f.ui.tabWidget->currentIndex(), 0);
    // The twenty group boxes have empty titles.
    const auto boxes = f.dialog.findChildren<QGroupBox *>();
    // Exactly twenty: a group box added or removed anywhere in the form fails this count.
    QCOMPARE(boxes.size(), 20);
    for (const QGroupBox *box : boxes)
        QVERIFY2(box->title().isEmpty(), qPrintable(box->objectName()));
    // 252 named widgets and grids (Qt's own inner widgets and the tab bar's
    // scroll buttons aside); the numbering of the input captions skips 44.
    QSet<QString> names;
    // Only widgets and grid layouts count, and names starting with "qt_" or "Scroll" are skipped.
    // Names go into a QSet, so two objects with the same name count once, and all unnamed objects
    // together add a single empty entry.
    for (const QObject *object : f.dialog.findChildren<QObject *>())
        if ((object->isWidgetType() || qobject_cast<const QGridLayout *>(object))
            && !object->objectName().startsWith("qt_") && !object->objectName().startsWith("Scroll"))
            names.insert(object->objectName());
    // The total of distinct names from the loop above; renaming a widget to a name already in use
    // also lowers it.
    QCOMPARE(names.size(), 252);
    // find returns null for a name the form lacks, so this passes only while no label is named
    // label_44.
    QVERIFY(!f.find<QLabel>("label_44"));
}

void TestHardwareForm::keepsAGivenObjectName()
{
    // The first argument is the catalog, as in texts(), where the English row also passes an empty
    // QString.
    Form f(QString(), "mine");
    QCOMPARE(f.dialog.objectName(), QStringLiteral("mine"));
}

// Each cell is row, column, row span, column span in gridLayout_4, the dialog's top grid. For
// example, IO_groupbox at {0, 2, 5, 1} fills column 2 from row 0 down through row 4, beside the
// tabs, the four settings boxes and the buttons.
void TestHardwareForm::mainGridCells_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("cell");
    QTest::newRow("tabWidget") << "tabWidget" << QList<int>{0, 0, 1, 2};
    QTest::newRow("groupBox") << "groupBox" << QList<int>{1, 0, 1, 1};
    QTest::newRow("groupBox_3") << "groupBox_3" << QList<int>{1, 1, 1, 1};
    QTest::newRow("groupBox_4") << "groupBox_4" << QList<int>{2, 0, 1, 1};
    QTest::newRow("groupBox_5") << "groupBox_5" << QList<int>{2, 1, 1, 1};
    QTest::newRow("groupBox_6") << "groupBox_6" << QList<int>{3, 0, 1, 2};
    QTest::newRow("Apply") << "Apply_pushButton" << QList<int>{4, 0, 1, 1};
    QTest::newRow("Close") << "Close_pushButton" << QList<int>{4, 1, 1, 1};
    QTest::newRow("IO_groupbox") << "IO_groupbox" << QList<int>{0, 2, 5, 1};
}

void TestHardwareForm::mainGridCells()
{
    QFETCH(QString, name);
    QFETCH(QList<int>, cell);
    Form f;
    QCOMPARE(gridCell(f.ui.gridLayout_4, f.find<QWidget>(name)), cell);
    // Nine items in all, the nine listed in the table, so nothing else sits in the top grid.
    QCOMPARE(f.ui.gridLayout_4->count(), 9);
}

// Each settings box has one bold caption in column 0 and its combo box in column 1 of the same row
// of the box's own grid. The baud-rate row expects index 1, the second item, "9600". The times box
// uses row 1, not row 0.
void TestHardwareForm::settingsBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("current");
    QTest::newRow("baud rate") << "groupBox" << "label" << "UARTcomboBox" << 0
                               << QStringList{"4800", "9600", "19200", "38400", "57600", "115200"} << 1;
    QTest::newRow("buzzer") << "groupBox_3" << "label_35" << "BuzzercomboBox" << 0 << QStringList{"Open", "Close"}
                            << 0;
    QTest::newRow("group") << "groupBox_5" << "label_37" << "GroupcomboBox" << 0 << numberTexts(0, 254) << 0;
    QTest::newRow("times") << "groupBox_6" << "label_38" << "AutotimecomboBox" << 1 << numberTexts(0, 254) << 0;
    QTest::newRow("start") << "groupBox_4" << "label_36" << "AutoruncomboBox" << 0
                           << QStringList{"No", "Yes", "Action Groups Set"} << 0;
}

void TestHardwareForm::settingsBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, label);
    QFETCH(QString, combo);
    QFETCH(int, row);
    QFETCH(QStringList, items);
    QFETCH(int, current);
    Form f;
    auto *group = f.find<QGroupBox>(box);
    auto *grid = qobject_cast<QGridLayout *>(group->layout());
    auto *caption = f.find<QLabel>(label);
    auto *selector = f.find<QComboBox>(combo);
    QCOMPARE(caption->parentWidget(), group);
    QCOMPARE(selector->parentWidget(), group);
    QCOMPARE(gridCell(grid, caption), (QList<int>{row, 0, 1, 1}));
    QCOMPARE(gridCell(grid, selector), (QList<int>{row, 1, 1, 1}));
    // The bold font comes from the caption's own style sheet, compared as exact text.
    QCOMPARE(caption->styleSheet(), QStringLiteral("font: bold;"));
    // A combo that is not editable can only show one of the listed items.
    QVERIFY(!selector->isEditable());
    QCOMPARE(comboTexts(selector), items);
    // The index each combo starts at, before any board is read.
    QCOMPARE(selector->currentIndex(), current);
}

// IN 1 to IN 6 take group boxes numbered downward, groupBox_12 to groupBox_7, on rows 5, 6, 12,
// 13, 20 and 21 of gridLayout_9. IN 6's caption is label_45, since no label_44 exists.
void TestHardwareForm::inputRows_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("gridRow");
    QTest::addColumn<QString>("caption");
    QTest::newRow("IN 1") << 1 << "groupBox_12" << 5 << "label_39";
    QTest::newRow("IN 2") << 2 << "groupBox_11" << 6 << "label_40";
    QTest::newRow("IN 3") << 3 << "groupBox_10" << 12 << "label_41";
    QTest::newRow("IN 4") << 4 << "groupBox_9" << 13 << "label_42";
    QTest::newRow("IN 5") << 5 << "groupBox_8" << 20 << "label_43";
    QTest::newRow("IN 6") << 6 << "groupBox_7" << 21 << "label_45";
}

void TestHardwareForm::inputRows()
{
    QFETCH(int, input);
    QFETCH(QString, box);
    QFETCH(int, gridRow);
    QFETCH(QString, caption);
    Form f;
    auto *group = f.find<QGroupBox>(box);
    QCOMPARE(group->parentWidget(), f.ui.IO_groupbox);
    // Each input box spans both columns of gridLayout_9 on its own row.
    QCOMPARE(gridCell(f.ui.gridLayout_9, group), (QList<int>{gridRow, 0, 1, 2}));
    auto *grid = qobject_cast<QGridLayout *>(group->layout());
    const QString n = QString::number(input);
    // Three rows of two cells inside the input's box. For input 3 these are label_41 and
    // INputcomboBox_3 on row 0, rbINT3G and rbINT3S on row 1, and lab_group3 and GroupcomboBox_3
    // on row 2.
    const QList<QPair<QString, QList<int>>> cells = {
        {caption, {0, 0, 1, 1}},          {"INputcomboBox_" + n, {0, 1, 1, 1}},
        {"rbINT" + n + "G", {1, 0, 1, 1}}, {"rbINT" + n + "S", {1, 1, 1, 1}},
        {"lab_group" + n, {2, 0, 1, 1}},   {"GroupcomboBox_" + n, {2, 1, 1, 1}},
    };
    for (const auto &c : cells) {
        auto *widget = f.find<QWidget>(c.first);
        QVERIFY2(widget, qPrintable(c.first));
        QCOMPARE(widget->parentWidget(), group);
        QCOMPARE(gridCell(grid, widget), c.second);
    }
    QCOMPARE(f.find<QLabel>(caption)->text(), "IN " + n);
    QCOMPARE(comboTexts(f.find<QComboBox>("INputcomboBox_" + n)), (QStringList{"Disable", "High", "Low"}));
    QCOMPARE(comboTexts(f.find<QComboBox>("GroupcomboBox_" + n)), numberTexts(0, 254));
    auto *groupButton = f.find<QRadioButton>("rbINT" + n + "G");
    auto *stopButton = f.find<QRadioButton>("rbINT" + n + "S");
    // Neither radio button of a row starts out checked.
    QVERIFY(!groupButton->isChecked() && !stopButton->isChecked());
    groupButton->setChecked(true);
    // Radio buttons are auto-exclusive among siblings by default, so checking Stop unchecks Group
    // in the same box.
    stopButton->setChecked(true);
    QVERIFY(!groupButton->isChecked());
    // Rows exclude only within themselves.
    auto *other = f.find<QRadioButton>(QStringLiteral("rbINT%1G").arg(input % 6 + 1));
    other->setChecked(true);
    QVERIFY(stopButton->isChecked());
}

void TestHardwareForm::firstInputRowRaised()
{
    Form f;
    QStringList order;
    // children() keeps the parent's order, and raise() moves a widget to the end of it. The test
    // keeps widgets only, so the box's layout is left out of the list.
    for (QObject *child : f.ui.groupBox_12->children())
        if (child->isWidgetType())
            order.append(child->objectName());
    // The caption and the input combo come after the group widgets, unlike the order in which the
    // cells are laid out.
    QCOMPARE(order, (QStringList{"GroupcomboBox_1", "lab_group1", "rbINT1G", "rbINT1S", "label_39",
                                 "INputcomboBox_1"}));
}

void TestHardwareForm::channelPages_data()
{
    // The rows, each with a page name, come from testkit::addChannelPageRows.
    testkit::addChannelPageRows();
}

void TestHardwareForm::channelPages()
{
    QFETCH(QString, page);
    Form f;
    // All checks of the named page are done by testkit::checkChannelPage on the dialog.
    testkit::checkChannelPage(&f.dialog, page);
}

// Eight potentiometer blocks; their caption labels are not numbered in block order. Blocks 1 to 4
// and blocks 5 to 8 place caption and combo differently, and block 2 puts its caption one row
// lower than blocks 3 and 4.
void TestHardwareForm::potentiometerBlocks_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QList<int>>("labelCell");
    QTest::addColumn<QList<int>>("comboCell");
    QTest::newRow("1") << 1 << "groupBox_2" << "label_2" << QList<int>{1, 0, 1, 2} << QList<int>{3, 0, 1, 2};
    QTest::newRow("2") << 2 << "groupBox_13" << "label_7" << QList<int>{3, 0, 1, 2} << QList<int>{4, 0, 1, 2};
    QTest::newRow("3") << 3 << "groupBox_14" << "label_6" << QList<int>{1, 0, 1, 2} << QList<int>{2, 0, 1, 2};
    QTest::newRow("4") << 4 << "groupBox_15" << "label_5" << QList<int>{1, 0, 1, 2} << QList<int>{2, 0, 1, 2};
    QTest::newRow("5") << 5 << "groupBox_16" << "label_4" << QList<int>{1, 1, 1, 1} << QList<int>{2, 0, 1, 3};
    QTest::newRow("6") << 6 << "groupBox_17" << "label_3" << QList<int>{1, 1, 1, 1} << QList<int>{2, 0, 1, 3};
    QTest::newRow("7") << 7 << "groupBox_18" << "label_9" << QList<int>{1, 1, 1, 1} << QList<int>{2, 0, 1, 3};
    QTest::newRow("8") << 8 << "groupBox_19" << "label_8" << QList<int>{1, 1, 1, 1} << QList<int>{2, 0, 1, 3};
}

void TestHardwareForm::potentiometerBlocks()
{
    QFETCH(int, k);
    QFETCH(QString, box);
    QFETCH(QString, label);
    QFETCH(QList<int>, labelCell);
    QFETCH(QList<int>, comboCell);
    Form f;
    auto *group = f.find<QGroupBox>(box);
    // gridLayout_16 holds the blocks in two rows of four. For k = 6: (6 - 1) / 4 = 1 and (6 - 1) %
    // 4 = 1, so row 1, column 1; for k = 4, row 0, column 3.
    QCOMPARE(gridCell(f.ui.gridLayout_16, group), (QList<int>{(k - 1) / 4, (k - 1) % 4, 1, 1}));
    auto *grid = qobject_cast<QGridLayout *>(group->layout());
    auto *dial = f.find<QDial>(QStringLiteral("potentiometer_dial_%1").arg(k));
    auto *combo = f.find<QComboBox>(QStringLiteral("potentiometer_comboBox_%1").arg(k));
    auto *caption = f.find<QLabel>(label);
    // The dial spans two columns in blocks 1 to 4 and three in blocks 5 to 8, as wide as the combo
    // rows in the table.
    QCOMPARE(gridCell(grid, dial), (QList<int>{0, 0, 1, k <= 4 ? 2 : 3}));
    QCOMPARE(gridCell(grid, caption), labelCell);
    QCOMPARE(gridCell(grid, combo), comboCell);
    // Each dial starts halfway through its range of 0 to 99.
    QCOMPARE(dial->value(), 50);
    QCOMPARE(dial->minimum(), 0);
    QCOMPARE(dial->maximum(), 99);
    QCOMPARE(caption->text(), QStringLiteral("Potentiometer %1").arg(k));
    QCOMPARE(caption->alignment(), Qt::AlignCenter);
    QCOMPARE(comboTexts(combo), numberTexts(1, 32));
    // Each block starts on its own position. For k = 3 the index is 2, the third item of
    // numberTexts(1, 32).
    QCOMPARE(combo->currentIndex(), k - 1);
}

// Walks the focus chain once round from Apply, keeping only named widgets that take Tab focus. It
// then checks slices of that chain, which show the order in which the widgets were created.
void TestHardwareForm::focusFollowsCreationOrder()
{
    Form f;
    // The focusable widgets from Apply on, as the Tab key visits them.
    QStringList chain;
    QWidget *at = f.ui.Apply_pushButton;
    // The chain is circular, so the walk starts at Apply and stops once it gets back there. A
    // do-while lets the first pass run even though it begins at the stop point.
    do {
        // Tab focus is one bit of focusPolicy; widgets Qt creates inside others carry "qt_" names
        // and are skipped.
        if ((at->focusPolicy() & Qt::TabFocus) && !at->objectName().startsWith("qt_"))
            chain.append(at->objectName());
        at = at->nextInFocusChain();
    } while (at != f.ui.Apply_pushButton);
    // Returns count names starting at the given one, so each check below pins down only a local
    // stretch of the chain.
    const auto after = [&](const QString &name, int count) { return chain.mid(chain.indexOf(name), count); };
    // After Close the chain moves straight into the IN 5 row, in an order that differs from that
    // row's grid cells.
    QCOMPARE(chain.mid(0, 6), (QStringList{"Apply_pushButton", "Close_pushButton", "GroupcomboBox_5", "rbINT5S",
                                           "rbINT5G", "INputcomboBox_5"}));
    QCOMPARE(after("rbINT1G", 4), (QStringList{"rbINT1G", "rbINT1S", "GroupcomboBox_1", "INputcomboBox_1"}));
    QCOMPARE(after("UARTcomboBox", 5), (QStringList{"UARTcomboBox", "BuzzercomboBox", "GroupcomboBox",
                                                    "AutotimecomboBox", "AutoruncomboBox"}));
    // The spin boxes are visited in creation order, not by number: 4 before 3, and 13 right after
    // 6.
    QCOMPARE(after("Servo_spinBox_1", 6), (QStringList{"Servo_spinBox_1", "Servo_spinBox_2", "Servo_spinBox_4",
                                                       "Servo_spinBox_3", "Servo_spinBox_6", "Servo_spinBox_13"}));
    QCOMPARE(after("lineEdit_S17", 4), (QStringList{"lineEdit_S17", "lineEdit_S14", "lineEdit_S25", "lineEdit_S1"}));
    QCOMPARE(after("lineEdit_all", 3), (QStringList{"lineEdit_all", "lineEdit_S3", "lineEdit_S6"}));
    // The first potentiometer combo is followed by the eighth dial.
    QCOMPARE(after("potentiometer_comboBox_1", 2), (QStringList{"potentiometer_comboBox_1", "potentiometer_dial_8"}));
}

void TestHardwareForm::removingPagesKeepsTheirTitles()
{
    Form f;
    // removeTab takes only the page out of the tab widget. The pages after it move down one index
    // and keep their titles.
    f.ui.tabWidget->removeTab(1);
    QCOMPARE(f.ui.tabWidget->tabText(0), QStringLiteral("Servo start pos value"));
    QCOMPARE(f.ui.tabWidget->tabText(1), QStringLiteral("Potentiometer"));
    QCOMPARE(f.ui.tabWidget->widget(1), f.ui.tab_servo_potentiometer);
}

// The catalog name for each language, empty for English. The French row uses the catalog named
// transTraditionalFrench.
void TestHardwareForm::texts_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QStringList>("shown"); // in the order read by texts()
    QTest::newRow("English") << QString()
                             << QStringList{"Apply", "Close", "Stop", "UART Baud Rate", "Buzzer", "Open",
                                            "automatic run group", "automatic run times(max:254; loop:0;)",
                                            "No", "Yes", "Action Groups Set", "Start automatic run",
                                            "Servo start pos value", "Servo offset value", "Potentiometer"};
    QTest::newRow("Simplified Chinese")
        << "transSimpleChinese"
        << QStringList{"应用", "关闭", "Stop", "串口波特率", "蜂鸣器", "开启", "运行动作组",
                       "自动运行次数(最大:254;无限循环:0;)", "否", "是", "动作组集合", "启动自动运行动作组",
                       "伺服电机初始值", "伺服电机偏差值", "电位器"};
    QTest::newRow("Traditional Chinese")
        << "transTraditionalChinese"
        << QStringList{"應用", "關閉", "Stop", "端口波特率", "蜂鳴器", "開啓", "運行動作組",
                       "自動運行次數(最大:254;無線循環:0;)", "否", "是", "動作組集合", "啓動自動運行動作組",
                       "伺服電機初始值", "伺服電機偏差值", "電位器"};
    QTest::newRow("French") << "transTraditionalFrench"
                            << QStringList{"Appliquer", "Désactivé", "arrêter", "Débit en bauds série", "Buzzer",
                                           "Activer", "Animer des groupes d'action",
                                           "Nombre d'exécutions automatiques (maximum : 254 ; boucle infinie : 0 ;)",
                                           "Non", "Oui", "Ensemble de groupes d'action",
                                           "Démarrer l'exécution automatique",
                                           "Valeur de la position initiale du servo", "Valeur de décalage du serv",
                                           "Potentiomètre"};
}

// Builds the form with the row's catalog and reads fifteen texts in a fixed order, then checks
// texts that must be the same in every language.
void TestHardwareForm::texts()
{
    QFETCH(QString, catalog);
    QFETCH(QStringList, shown);
    Form f(catalog);
    // This must hold in every row, including English with its empty catalog.
    QVERIFY(f.languageLoaded());
    const Ui_Hardwareconfig &ui = f.ui;
    const QStringList got{ui.Apply_pushButton->text(),
                          ui.Close_pushButton->text(),
                          ui.rbINT3S->text(),
                          ui.label->text(),
                          ui.label_35->text(),
                          ui.BuzzercomboBox->itemText(0),
                          ui.label_37->text(),
                          ui.label_38->text(),
                          ui.AutoruncomboBox->itemText(0),
                          ui.AutoruncomboBox->itemText(1),
                          ui.AutoruncomboBox->itemText(2),
                          ui.label_36->text(),
                          ui.tabWidget->tabText(0),
                          ui.tabWidget->tabText(1),
                          ui.tabWidget->tabText(2)};
    // One comparison of the whole list, so a failure shows every text that differs.
    QCOMPARE(got, shown);
    // One message, one text: the Close button and the buzzer's second item.
    QCOMPARE(ui.BuzzercomboBox->itemText(1), ui.Close_pushButton->text());
    QCOMPARE(ui.BuzzercomboBox->currentIndex(), 0);
    // rbINT3S was read above as the third entry; the five other Stop buttons must show that same
    // text.
    for (const QRadioButton *stop : {ui.rbINT1S, ui.rbINT2S, ui.rbINT4S, ui.rbINT5S, ui.rbINT6S})
        QCOMPARE(stop->text(), shown.at(2));
    // Untranslated in every language: what the dialog reads as words or numbers.
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Hardware"));
    QCOMPARE(ui.lab_group4->text(), QStringLiteral("Group"));
    QCOMPARE(ui.rbINT4G->text(), QStringLiteral("Group"));
    // IN 6's caption, label_45, stays "IN 6" in every catalog.
    QCOMPARE(ui.label_45->text(), QStringLiteral("IN 6"));
    QCOMPARE(ui.label_S17->text(), QStringLiteral("Servo 17"));
    QCOMPARE(ui.label_Servoall->text(), QStringLiteral("All Servo"));
    QCOMPARE(ui.label_9->text(), QStringLiteral("Potentiometer 7"));
    QCOMPARE(comboTexts(ui.INputcomboBox_2), (QStringList{"Disable", "High", "Low"}));
    QCOMPARE(comboTexts(ui.UARTcomboBox), (QStringList{"4800", "9600", "19200", "38400", "57600", "115200"}));
    for (const QComboBox *box : {ui.GroupcomboBox_1, ui.GroupcomboBox_6, ui.GroupcomboBox, ui.AutotimecomboBox})
        QCOMPARE(comboTexts(box), numberTexts(0, 254));
    QCOMPARE(comboTexts(ui.potentiometer_comboBox_7), numberTexts(1, 32));
    // Index 6, following the k - 1 rule from potentiometerBlocks for block 7.
    QCOMPARE(ui.potentiometer_comboBox_7->currentIndex(), 6);
    QCOMPARE(ui.lineEdit_S9->text(), QStringLiteral("0"));
    // The input boxes stay untitled whatever the catalog.
    QVERIFY(ui.groupBox_12->title().isEmpty());
}

QTEST_MAIN(TestHardwareForm)
#include "tst_hardware_form.moc"
