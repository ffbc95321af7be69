// The Modbus conversion tool's window and its opener in the async board's main
// window (its recognisers and frames are tested without a window in
// logic/tst_modbus.cpp).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>

#include "async_zembrix_conversion_modbus.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "ui_async_zembrix_conversion_modbus.h"
#include "widget.h"

using testkit::IsolatedHome;
using testkit::MessageBoxDismisser;

namespace {

// topLevelWidgets also lists hidden windows, so a conversion window counts here whether or not it
// is shown.
QList<async_zembrix_conversion_modbus *> conversionWindows()
{
    QList<async_zembrix_conversion_modbus *> list;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<async_zembrix_conversion_modbus *>(w))
            list.append(window);
    return list;
}

} // namespace

class TestModbus : public QObject
{
    Q_OBJECT

private slots:
    // Called before every test function.
    void init();
    // Called after every test function, even one that has failed.
    void cleanup();

    void windowForm();
    void windowTexts_data();
    void windowTexts();
    void convertsOnPressWithCurrentChoices();
    void pressAndDragOffStillConverts();
    void refusedCommandShowsFormatError_data();
    void refusedCommandShowsFormatError();
    void emptyCommandDoesNothing();
    void resultIsReadOnly();
    void addressBoxKeepsItsRange();

    void openerInAsyncWindow();
    void syncWindowHidesOpener();

private:
    void cleanupWindows();
};

void TestModbus::init()
{
    testkit::failOnConnectWarnings();
}

void TestModbus::cleanup()
{
    // Deletes any conversion windows a test left behind, so the next test starts with none; the
    // opener test checks exactly that.
    cleanupWindows();
}

void TestModbus::cleanupWindows()
{
    // A direct delete is needed because the opened windows have no parent to delete them.
    for (async_zembrix_conversion_modbus *w : conversionWindows())
        delete w;
}

void TestModbus::windowForm()
{
    async_zembrix_conversion_modbus window;
    Ui_async_zembrix_conversion_modbus *ui = window.ui;
    QCOMPARE(window.objectName(), QStringLiteral("async_zembrix_conversion_modbus"));
    QCOMPARE(window.windowTitle(), QStringLiteral("conversion"));
    QCOMPARE(window.size(), QSize(620, 343));
    QVERIFY(window.isWindow());
    // The grid is the window's top-level layout.
    QCOMPARE(window.layout(), ui->gridLayout);

    // Creation order is the focus order.
    const QList<QWidget *> children = window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // The result box comes first and the command line last.
    const QList<QWidget *> order{ui->plainTextEdit_result, ui->label, ui->pushButton,
                                 ui->label_2, ui->spinBox, ui->checkBox,
                                 ui->comboBox, ui->lineEdit_source};
    QCOMPARE(children, order);

    // Row, column, row span, column span of each widget in the grid.
    const QList<QPair<QWidget *, QList<int>>> cells{
        {ui->lineEdit_source, {0, 0, 1, 3}}, {ui->plainTextEdit_result, {1, 0, 1, 3}},
        {ui->label_2, {2, 0, 1, 1}},         {ui->comboBox, {2, 1, 1, 1}},
        {ui->checkBox, {2, 2, 1, 1}},        {ui->label, {3, 0, 1, 1}},
        {ui->spinBox, {3, 1, 1, 1}},         {ui->pushButton, {3, 2, 1, 1}}};
    for (const auto &[widget, cell] : cells)
        QCOMPARE(testkit::gridCell(ui->gridLayout, widget), cell);
    for (QLabel *label : {ui->label, ui->label_2}) {
        QCOMPARE(label->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(label->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }

    QVERIFY(ui->lineEdit_source->text().isEmpty());
    QVERIFY(ui->plainTextEdit_result->toPlainText().isEmpty());
    QVERIFY(ui->plainTextEdit_result->isReadOnly());
    QCOMPARE(ui->spinBox->minimum(), 1);
    QCOMPARE(ui->spinBox->maximum(), 32);
    QCOMPARE(ui->spinBox->value(), 1);
    QVERIFY(!ui->checkBox->isChecked());
    // Index 0 is the delimiter shown as "null", which leaves no separator between bytes.
    QCOMPARE(ui->comboBox->currentIndex(), 0);
}

void TestModbus::windowTexts_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QStringList>("texts"); // title, label, button, label_2, checkBox

    QTest::newRow("English") << QString()
                             << QStringList{"conversion", "modbus address:", "to modbus",
                                            "delimiter:", "Include 0x Prefix"};
    QTest::newRow("Simplified Chinese") << "transSimpleChinese"
                                        << QStringList{"conversion", "modbus 地址:", "转换到modbus协议",
                                                       "分隔符:", "添加 0x 开头"};
    QTest::newRow("Traditional Chinese") << "transTraditionalChinese"
                                         << QStringList{"conversion", "modbus地址:", "轉換至modbus協議",
                                                        "分隔符:", "以0x0開頭"};
    QTest::newRow("French") << "transTraditionalFrench"
                            << QStringList{"Conversion", "modbus address:", "en Modbus",
                                           "Délimiteur:", "Inclure le préfixe 0x"};
}

void TestModbus::windowTexts()
{
    QFETCH(QString, catalog);
    QFETCH(QStringList, texts);

    QTranslator translator;
    if (!catalog.isEmpty()) {
        QVERIFY(translator.load(QStringLiteral(":/i18n/%1.qm").arg(catalog)));
        QVERIFY(QApplication::installTranslator(&translator));
    }
    async_zembrix_conversion_modbus window;
    // The translator is removed right after construction: the texts checked below must already
    // have been set while it was installed.
    QApplication::removeTranslator(&translator);

    const Ui_async_zembrix_conversion_modbus *ui = window.ui;
    // The extra parentheses keep the braced list's commas from splitting the macro's arguments.
    QCOMPARE((QStringList{window.windowTitle(), ui->label->text(), ui->pushButton->text(),
                          ui->label_2->text(), ui->checkBox->text()}),
             texts);
    // The delimiter names read the same in every catalog.
    QCOMPARE(testkit::comboTexts(ui->comboBox), (QStringList{"null", "space", ",", ".", "|", ";"}));
}

void TestModbus::convertsOnPressWithCurrentChoices()
{
    async_zembrix_conversion_modbus window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Ui_async_zembrix_conversion_modbus *ui = window.ui;

    // Typed key by key as a user would; 1500 and 100 come back as 05 DC and 00 64, and the spin
    // box's 1 as the leading 01.
    QTest::keyClicks(ui->lineEdit_source, "#1P1500T100");
    // Index 1 is the "space" delimiter.
    ui->comboBox->setCurrentIndex(1);
    QTest::mouseClick(ui->pushButton, Qt::LeftButton);
    QCOMPARE(ui->plainTextEdit_result->toPlainText(),
             QStringLiteral("01 10 00 01 00 02 04 05 DC 00 64 F2 BE"));

    // Changing the choices alone changes nothing until the next press.
    ui->comboBox->setCurrentIndex(2);
    // This click checks the box, and the second click below unchecks it, so the rebuilt text
    // carries no 0x prefix.
    QTest::mouseClick(ui->checkBox, Qt::LeftButton);
    QVERIFY(ui->checkBox->isChecked());
    ui->spinBox->selectAll();
    QTest::keyClicks(ui->spinBox, "5");
    QCOMPARE(ui->spinBox->value(), 5);
    QCOMPARE(ui->plainTextEdit_result->toPlainText(),
             QStringLiteral("01 10 00 01 00 02 04 05 DC 00 64 F2 BE"));

    // The next press rebuilds the whole text from the command line.
    ui->lineEdit_source->clear();
    QTest::keyClicks(ui->lineEdit_source, "~STOP=7");
    // Index 3 is the "." delimiter; with the spin box at 5, the rebuilt text starts with 05.
    ui->comboBox->setCurrentIndex(3);
    QTest::mouseClick(ui->checkBox, Qt::LeftButton);
    QTest::mouseClick(ui->pushButton, Qt::LeftButton);
    QCOMPARE(ui->plainTextEdit_result->toPlainText(),
             QStringLiteral("05.10.00.00.00.01.02.00.07.D5.52"));
}

void TestModbus::pressAndDragOffStillConverts()
{
    async_zembrix_conversion_modbus window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Ui_async_zembrix_conversion_modbus *ui = window.ui;

    QTest::keyClicks(ui->lineEdit_source, "~STOP=ALL");
    // The conversion runs on press: the result is already there before any release.
    QTest::mousePress(ui->pushButton, Qt::LeftButton);
    QCOMPARE(ui->plainTextEdit_result->toPlainText(), QStringLiteral("0110000000010200FFE610"));
    // Releasing away from the button (no click) keeps the result.
    QTest::mouseMove(ui->lineEdit_source);
    // Released outside the button, so there is no click, and the result made on press must stay.
    QTest::mouseRelease(ui->pushButton, Qt::LeftButton, {}, QPoint(-50, -50));
    QCOMPARE(ui->plainTextEdit_result->toPlainText(), QStringLiteral("0110000000010200FFE610"));
}

void TestModbus::refusedCommandShowsFormatError_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("nonsense") << "hello";
    QTest::newRow("channels not consecutive") << "#1P1500T100#5P1600T200";
    QTest::newRow("extra digits before the id") << "#132P1500T100";
    // The escaped backslashes make this the four typed characters backslash, r, backslash, n, not
    // line-end bytes.
    QTest::newRow("only a typed line end") << "\\r\\n";
    QTest::newRow("stop out of range") << "~STOP=33";
}

void TestModbus::refusedCommandShowsFormatError()
{
    QFETCH(QString, text);
    async_zembrix_conversion_modbus window;
    window.show();
    Ui_async_zembrix_conversion_modbus *ui = window.ui;

    // A good result first, which the refused command must leave in place.
    ui->lineEdit_source->setText("~GET+POS=3");
    QTest::mouseClick(ui->pushButton, Qt::LeftButton);
    const QString before = ui->plainTextEdit_result->toPlainText();
    QCOMPARE(before, QStringLiteral("01040005000121CB"));

    // The dismisser answers with Cancel, the box's only button.
    MessageBoxDismisser dismisser(QMessageBox::Cancel);
    ui->lineEdit_source->setText(text);
    QTest::mouseClick(ui->pushButton, Qt::LeftButton);
    QCOMPARE(dismisser.seen().size(), 1);
    const MessageBoxDismisser::Seen &box = dismisser.seen().first();
    QCOMPARE(box.title, QStringLiteral("Data Format Error"));
    QCOMPARE(box.text, QStringLiteral("The input data format is incorrect. Please check the format!"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{"Cancel"});
    QCOMPARE(ui->plainTextEdit_result->toPlainText(), before);
}

void TestModbus::emptyCommandDoesNothing()
{
    async_zembrix_conversion_modbus window;
    window.show();
    Ui_async_zembrix_conversion_modbus *ui = window.ui;
    ui->lineEdit_source->setText("~STOP=1");
    QTest::mouseClick(ui->pushButton, Qt::LeftButton);
    const QString before = ui->plainTextEdit_result->toPlainText();
    QVERIFY(!before.isEmpty());

    // With an empty command, neither a box nor a change of the result may follow.
    MessageBoxDismisser dismisser;
    ui->lineEdit_source->clear();
    QTest::mouseClick(ui->pushButton, Qt::LeftButton);
    QVERIFY(dismisser.seen().isEmpty());
    QCOMPARE(ui->plainTextEdit_result->toPlainText(), before);
}

void TestModbus::resultIsReadOnly()
{
    async_zembrix_conversion_modbus window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Ui_async_zembrix_conversion_modbus *ui = window.ui;
    ui->lineEdit_source->setText("~STOP=1");
    QTest::mouseClick(ui->pushButton, Qt::LeftButton);
    const QString before = ui->plainTextEdit_result->toPlainText();

    ui->plainTextEdit_result->setFocus();
    // Typing and Backspace into the read-only result must leave it unchanged.
    QTest::keyClicks(ui->plainTextEdit_result, "abc");
    QTest::keyClick(ui->plainTextEdit_result, Qt::Key_Backspace);
    QCOMPARE(ui->plainTextEdit_result->toPlainText(), before);
}

void TestModbus::addressBoxKeepsItsRange()
{
    async_zembrix_conversion_modbus window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSpinBox *box = window.ui->spinBox;
    box->setFocus();
    // Down at the minimum of 1 stays at 1; the box does not wrap.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->value(), 1);
    box->selectAll();
    QTest::keyClicks(box, "40");
    // The box refuses input beyond its maximum; only the upper bound is checked, not the exact
    // value left.
    QVERIFY(box->value() <= 32);
    box->setValue(32);
    // Up at the maximum of 32 stays at 32.
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->value(), 32);
}

// ---------------------------------------------------------------- opener

void TestModbus::openerInAsyncWindow()
{
    IsolatedHome home;
    // With 1 the opener action is visible; with 0, as in the last test, it is hidden.
    Widget main(1);
    main.portScanTimer->stop();
    QVERIFY(main.ui->actionModbus_conversion->isVisible());
    QVERIFY(conversionWindows().isEmpty());

    // Each trigger opens a new window; none is reused, so two triggers give two windows.
    main.ui->actionModbus_conversion->trigger();
    main.ui->actionModbus_conversion->trigger();
    const QList<async_zembrix_conversion_modbus *> windows = conversionWindows();
    QCOMPARE(windows.size(), 2);
    for (async_zembrix_conversion_modbus *w : windows) {
        QVERIFY(w->isVisible());
        QVERIFY(w->isWindow());
        // The windows have no parent, which is why cleanup deletes them itself.
        QCOMPARE(w->parentWidget(), nullptr);
        QVERIFY(!w->isModal());
    }
    // The windows are not modal, so the main window stays enabled.
    QVERIFY(main.isEnabled());

    // The windows are independent of each other.
    windows[0]->ui->lineEdit_source->setText("~STOP=2");
    QTest::mouseClick(windows[0]->ui->pushButton, Qt::LeftButton);
    QVERIFY(!windows[0]->ui->plainTextEdit_result->toPlainText().isEmpty());
    QVERIFY(windows[1]->ui->plainTextEdit_result->toPlainText().isEmpty());

    // A closed window goes away; the other stays.
    QPointer<async_zembrix_conversion_modbus> closed = windows[0];
    closed->close();
    QTRY_VERIFY(closed.isNull());
    QVERIFY(windows[1]->isVisible());
}

void TestModbus::syncWindowHidesOpener()
{
    IsolatedHome home;
    Widget main(0);
    main.portScanTimer->stop();
    QVERIFY(!main.ui->actionModbus_conversion->isVisible());
}

// QTEST_MAIN builds the QApplication and runs the private slots in the order they are declared.
QTEST_MAIN(TestModbus)
#include "tst_modbus.moc"
