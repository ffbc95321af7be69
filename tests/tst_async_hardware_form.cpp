// The async board's Hardware Config form as built, before any board is read:
// its widget tree, cells, ranges, item lists, defaults and texts in the four
// languages.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "formkit.h"
#include "testkit.h"
#include "ui_ASync_Hardwareconfig.h"

using testkit::comboTexts;
using testkit::gridCell;

namespace {

// The six baud rates both baud selectors list, in this order; index 5 ("115200") is the current
// item that settingsBoxes and texts expect.
const QStringList kBaudRates{"4800", "9600", "19200", "38400", "57600", "115200"};

using Form = testkit::BuiltForm<Ui_ASync_Hardwareconfig>;

} // namespace

class TestAsyncHardwareForm : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and before every data row, so each test starts with
    // testkit::failOnConnectWarnings in force.
    void init();

    void frame();
    void keepsAGivenObjectName();
    void mainGridCells_data();
    void mainGridCells();
    void channelPages_data();
    void channelPages();
    void rangesHold();
    void settingsBoxes_data();
    void settingsBoxes();
    void boldCaptionsOnly();

    void texts_data();
    void texts();
};

void TestAsyncHardwareForm::init()
{
    testkit::failOnConnectWarnings();
}

void TestAsyncHardwareForm::frame()
{
    // With no arguments the form is built with no catalog, so the texts here are the English ones,
    // as in the English row of texts.
    Form f;
    // One pointer for each of the 154 named objects and the 44 spacers.
    QCOMPARE(sizeof(Ui_ASync_Hardwareconfig), 198 * sizeof(void *));
    // With no name passed, the dialog keeps the object name of the form itself.
    QCOMPARE(f.dialog.objectName(), QStringLiteral("ASync_Hardwareconfig"));
    QCOMPARE(f.dialog.size(), QSize(580, 601));
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Hardware Config"));
    // The dialog's top layout is the form's gridLayout, whose six cells mainGridCells checks one
    // by one.
    QCOMPARE(f.dialog.layout(), f.ui.gridLayout);
    QCOMPARE(f.ui.tabWidget->count(), 2);
    QCOMPARE(f.ui.tabWidget->widget(0), f.ui.tab_servo_initial);
    QCOMPARE(f.ui.tabWidget->widget(1), f.ui.tab_servo_deviation);
    QCOMPARE(f.ui.tabWidget->currentIndex(), 0);
    // Every group box has an empty title; each setting is captioned by a bold label inside its box
    // instead, as settingsBoxes checks.
    for (const QGroupBox *box : f.dialog.findChildren<QGroupBox *>())
        QVERIFY2(box->title().isEmpty(), qPrintable(box->objectName()));
    // Every widget of the form is enabled (Qt's own inner widgets aside).
    for (const QWidget *widget : f.dialog.findChildren<QWidget *>())
        if (!widget->objectName().startsWith("qt_") && !widget->objectName().startsWith("Scroll"))
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
}

void TestAsyncHardwareForm::keepsAGivenObjectName()
{
    // The first argument is the catalog (empty, as in the English row of texts) and the second
    // replaces the form's object name.
    Form f(QString(), "mine");
    QCOMPARE(f.dialog.objectName(), QStringLiteral("mine"));
}

void TestAsyncHardwareForm::mainGridCells_data()
{
    QTest::addColumn<QString>("name");
    // Each list is row, column, row span and column span: the tab widget and groupBox_3 span both
    // columns that groupBox and groupBox_2 split in row 1.
    QTest::addColumn<QList<int>>("cell");
    QTest::newRow("tabWidget") << "tabWidget" << QList<int>{0, 0, 1, 2};
    QTest::newRow("groupBox") << "groupBox" << QList<int>{1, 0, 1, 1};
    QTest::newRow("groupBox_2") << "groupBox_2" << QList<int>{1, 1, 1, 1};
    QTest::newRow("groupBox_3") << "groupBox_3" << QList<int>{2, 0, 1, 2};
    QTest::newRow("Apply") << "Apply_pushButton" << QList<int>{3, 0, 1, 1};
    QTest::newRow("Close") << "Close_pushButton" << QList<int>{3, 1, 1, 1};
}

void TestAsyncHardwareForm::mainGridCells()
{
    QFETCH(QString, name);
    QFETCH(QList<int>, cell);
    Form f;
    auto *widget = f.find<QWidget>(name);
    QCOMPARE(widget->parentWidget(), &f.dialog);
    QCOMPARE(gridCell(f.ui.gridLayout, widget), cell);
    // The six rows are the grid's only items, so any item added to the top grid fails every row,
    // not just one.
    QCOMPARE(f.ui.gridLayout->count(), 6);
}

void TestAsyncHardwareForm::channelPages_data()
{
    // The rows, with their "page" column, come from testkit, and checkChannelPage does all the
    // checks for each page.
    testkit::addChannelPageRows();
}

void TestAsyncHardwareForm::channelPages()
{
    QFETCH(QString, page);
    Form f;
    testkit::checkChannelPage(&f.dialog, page);
}

void TestAsyncHardwareForm::rangesHold()
{
    Form f;
    // QSpinBox clamps setValue to its range: 400 becomes the minimum of 500 and 3000 becomes the
    // maximum of 2500, so the servo boxes (the All box included) hold 500..2500.
    f.ui.Servo_spinBox_7->setValue(400);
    QCOMPARE(f.ui.Servo_spinBox_7->value(), 500);
    f.ui.Servo_spinBox_All->setValue(3000);
    QCOMPARE(f.ui.Servo_spinBox_All->value(), 2500);
    // The address box starts at 1, and its range of 1..32 turns 0 into 1 and 40 into 32.
    QCOMPARE(f.ui.modbus_addr_spinBox->value(), 1);
    f.ui.modbus_addr_spinBox->setValue(0);
    QCOMPARE(f.ui.modbus_addr_spinBox->value(), 1);
    f.ui.modbus_addr_spinBox->setValue(40);
    QCOMPARE(f.ui.modbus_addr_spinBox->value(), 32);
}

void TestAsyncHardwareForm::settingsBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("selector");
    // The row the caption and its selector share inside the box's grid: the caption in column 0
    // and the selector in column 1.
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("items"); // empty: the address box
    // For a combo box its current index; for the address spin box its starting value.
    QTest::addColumn<int>("current");
    QTest::newRow("UART") << "groupBox" << "label" << "UARTcomboBox" << 0 << kBaudRates << 5;
    QTest::newRow("RS485") << "groupBox_2" << "label_2" << "RS485comboBox" << 0 << kBaudRates << 5;
    QTest::newRow("protocol") << "groupBox_3" << "label_3" << "protocol_comboBox" << 0
                              << QStringList{"Zembrix", "Modbus"} << 0;
    // The address row sits in groupBox_3 as well, one row below the protocol selector.
    QTest::newRow("address") << "groupBox_3" << "label_4" << "modbus_addr_spinBox" << 1 << QStringList() << 1;
}

void TestAsyncHardwareForm::settingsBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, label);
    QFETCH(QString, selector);
    QFETCH(int, row);
    QFETCH(QStringList, items);
    QFETCH(int, current);
    Form f;
    auto *group = f.find<QGroupBox>(box);
    // qobject_cast yields null when the box's layout is not a grid.
    auto *grid = qobject_cast<QGridLayout *>(group->layout());
    auto *caption = f.find<QLabel>(label);
    auto *widget = f.find<QWidget>(selector);
    QCOMPARE(caption->parentWidget(), group);
    QCOMPARE(widget->parentWidget(), group);
    QCOMPARE(gridCell(grid, caption), (QList<int>{row, 0, 1, 1}));
    QCOMPARE(gridCell(grid, widget), (QList<int>{row, 1, 1, 1}));
    QCOMPARE(caption->styleSheet(), QStringLiteral("font: bold;"));
    // Combo rows check the fixed item list and the current index; the only other row is the
    // address spin box, which must hold 1..32 and start at the value in current.
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QVERIFY(!combo->isEditable());
        QCOMPARE(comboTexts(combo), items);
        QCOMPARE(combo->currentIndex(), current);
    } else {
        auto *spin = qobject_cast<QSpinBox *>(widget);
        QCOMPARE((QList<int>{spin->minimum(), spin->maximum(), spin->value()}), (QList<int>{1, 32, current}));
    }
}

void TestAsyncHardwareForm::boldCaptionsOnly()
{
    Form f;
    QStringList styled;
    // Collects every widget that has any style sheet; the sort makes the check independent of the
    // order findChildren returns.
    for (const QWidget *widget : f.dialog.findChildren<QWidget *>())
        if (!widget->styleSheet().isEmpty())
            styled.append(widget->objectName());
    styled.sort();
    // Exactly the four setting captions carry a style, so a style sheet set on any other widget
    // fails here.
    QCOMPARE(styled, (QStringList{"label", "label_2", "label_3", "label_4"}));
}

void TestAsyncHardwareForm::texts_data()
{
    // The catalog passed to Form; the English row passes an empty one.
    QTest::addColumn<QString>("catalog");
    // title, tab titles, UART, RS485, Protocol, Modbus Address, Apply, Close
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("English") << QString()
                             << QStringList{"Hardware Config", "Servo start pos value", "Servo offset value",
                                            "UART Baud Rate", "RS485 Baud Rate", "Protocol", "Modbus Address",
                                            "Apply", "Close"};
    // Texts that a language leaves in English are expected unchanged, such as the window title in
    // both Chinese rows.
    QTest::newRow("Simplified Chinese") << "transSimpleChinese"
                                        << QStringList{"Hardware Config", "伺服电机初始值", "伺服电机偏差值",
                                                       "串口波特率", "RS485 波特率", "协议", "Modbus 地址", "应用",
                                                       "关闭"};
    QTest::newRow("Traditional Chinese") << "transTraditionalChinese"
                                         << QStringList{"Hardware Config", "伺服電機初始值", "伺服電機偏差值",
                                                        "端口波特率", "RS485波特率", "Protocol", "Modbus Address",
                                                        "應用", "關閉"};
    // The catalog name is used as it stands; this row keeps "RS485 Baud Rate" and "Modbus Address"
    // in English.
    QTest::newRow("French") << "transTraditionalFrench"
                            << QStringList{"Configuration matérielle", "Valeur de la position initiale du servo",
                                           "Valeur de décalage du servo", "Débit en bauds série",
                                           "RS485 Baud Rate", "Protocole", "Modbus Address", "Appliquer",
                                           "Fermer"};
}

void TestAsyncHardwareForm::texts()
{
    QFETCH(QString, catalog);
    QFETCH(QStringList, shown);
    // languageLoaded must hold before the texts are compared, so a catalog that fails to load
    // shows up here rather than as a list of mismatches.
    Form f(catalog);
    QVERIFY(f.languageLoaded());
    const Ui_ASync_Hardwareconfig &ui = f.ui;
    // Built in the same order as the "shown" column, so one comparison covers the nine translated
    // texts.
    QCOMPARE((QStringList{f.dialog.windowTitle(), ui.tabWidget->tabText(0), ui.tabWidget->tabText(1),
                          ui.label->text(), ui.label_2->text(), ui.label_3->text(), ui.label_4->text(),
                          ui.Apply_pushButton->text(), ui.Close_pushButton->text()}),
             shown);
    // What every language shows in English or as digits.
    QCOMPARE(ui.label_S1->text(), QStringLiteral("Servo 1"));
    // Only the first and last servo captions are checked; the numbers stay the same in every
    // language.
    QCOMPARE(ui.label_Servo32->text(), QStringLiteral("Servo 32"));
    QCOMPARE(ui.label_All->text(), QStringLiteral("All Servo"));
    QCOMPARE(ui.label_Servoall->text(), QStringLiteral("All Servo"));
    // The offset edits start at "0" in every language.
    QCOMPARE(ui.lineEdit_S17->text(), QStringLiteral("0"));
    QCOMPARE(ui.lineEdit_all->text(), QStringLiteral("0"));
    // The baud items are digits and stay the same under every catalog, with 115200 current in both
    // baud selectors.
    QCOMPARE(comboTexts(ui.UARTcomboBox), kBaudRates);
    QCOMPARE(ui.UARTcomboBox->currentText(), QStringLiteral("115200"));
    QCOMPARE(ui.RS485comboBox->currentText(), QStringLiteral("115200"));
    QCOMPARE(comboTexts(ui.protocol_comboBox), (QStringList{"Zembrix", "Modbus"}));
}

QTEST_MAIN(TestAsyncHardwareForm)
#include "tst_async_hardware_form.moc"
