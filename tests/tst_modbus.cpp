// The Modbus conversion tool: command recognisers, frame building, the
// conversion window and its opener in the async board's main window.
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
#include "modbus_command.h"
#include "modbus_frame.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "ui_async_zembrix_conversion_modbus.h"
#include "widget.h"

using modbus::DeviceCommand;
using modbus::ParsedCommand;
using testkit::IsolatedHome;
using testkit::MessageBoxDismisser;

namespace {

// Entries as flat (id, position, time) triples, easy to write in a table.
QList<int> flatten(const QList<DeviceCommand> &devices)
{
    QList<int> flat;
    for (const DeviceCommand &d : devices)
        flat << d.id << d.position << d.time;
    return flat;
}

QList<DeviceCommand> devicesFrom(const QList<int> &flat)
{
    QList<DeviceCommand> devices;
    for (qsizetype i = 0; i + 2 < flat.size(); i += 3)
        devices.append({flat.at(i), flat.at(i + 1), flat.at(i + 2)});
    return devices;
}

// "#1P1500T100#2P1500T100..." for channels first..last.
QString consecutiveCommand(int first, int last)
{
    QString text;
    for (int id = first; id <= last; ++id)
        text += QStringLiteral("#%1P1500T100").arg(id);
    return text;
}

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
    void init();
    void cleanup();

    void parseCommand_data();
    void parseCommand();
    void recognisers_data();
    void recognisers();

    void crc16_data();
    void crc16();
    void hexStringToByteArray_data();
    void hexStringToByteArray();
    void formatHexString_data();
    void formatHexString();
    void registerAddress_data();
    void registerAddress();
    void cleanCommandText_data();
    void cleanCommandText();
    void positionFrameNeedsConsecutiveChannels_data();
    void positionFrameNeedsConsecutiveChannels();
    void convertCommand_data();
    void convertCommand();
    void fullWriteOfThirtyTwoChannels();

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
    cleanupWindows();
}

void TestModbus::cleanupWindows()
{
    for (async_zembrix_conversion_modbus *w : conversionWindows())
        delete w;
}

// ---------------------------------------------------------------- parsing

void TestModbus::parseCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("devices");
    // Start of the error text naming the failure; empty when valid.
    QTest::addColumn<QString>("error");

    const QList<int> one{1, 1500, 100};
    QTest::newRow("one device") << "#1P1500T100" << true << one << "";
    QTest::newRow("two devices") << "#1P1500T100#2P1600T200" << true
                                 << QList<int>{1, 1500, 100, 2, 1600, 200} << "";
    QTest::newRow("repeated channel") << "#1P1500T100#1P1600T200" << true
                                      << QList<int>{1, 1500, 100, 1, 1600, 200} << "";
    QTest::newRow("text before first #") << "abc#1P1500T100" << true << one << "";
    QTest::newRow("device before first # ignored") << "1P1500T100#2P1600T200" << true
                                                   << QList<int>{2, 1600, 200} << "";
    QTest::newRow("blanks around the part") << "# 1P1500T100 " << true << one << "";
    QTest::newRow("tab after the part") << "#1P1500T100\t" << true << one << "";
    QTest::newRow("leading zeros") << "#01P0500T0100" << true << QList<int>{1, 500, 100} << "";
    QTest::newRow("lowest values") << "#1P500T1" << true << QList<int>{1, 500, 1} << "";
    QTest::newRow("highest values") << "#32P2500T9999" << true << QList<int>{32, 2500, 9999} << "";

    QTest::newRow("empty") << "" << false << QList<int>{} << "Empty command";
    QTest::newRow("no separator") << "1P1500T100" << false << QList<int>{} << "Missing";
    QTest::newRow("empty last piece") << "#1P1500T100#" << false << one << "Malformed device part";
    QTest::newRow("empty middle piece") << "#1P1500T100##2P1600T200" << false << one
                                        << "Malformed device part";
    QTest::newRow("# alone") << "#" << false << QList<int>{} << "Malformed device part";
    QTest::newRow("no time") << "#1P1500" << false << QList<int>{} << "Time out of range: -1";
    QTest::newRow("T without digits") << "#1P1500T" << false << QList<int>{}
                                      << "Malformed device part";
    QTest::newRow("blank before T") << "#1P1500 T100" << false << QList<int>{}
                                    << "Malformed device part";
    QTest::newRow("blank before P") << "#1 P1500T100" << false << QList<int>{}
                                    << "Malformed device part";
    QTest::newRow("blank after P") << "#1P 1500T100" << false << QList<int>{}
                                   << "Malformed device part";
    QTest::newRow("lower-case letters") << "#1p1500t100" << false << QList<int>{}
                                        << "Malformed device part";
    QTest::newRow("three-digit id is not channel 32") << "#132P1500T100" << false << QList<int>{}
                                                      << "Malformed device part";
    QTest::newRow("id 100") << "#100P1500T100" << false << QList<int>{} << "Malformed device part";
    QTest::newRow("id 0") << "#0P1500T100" << false << QList<int>{} << "Id out of range: 0";
    QTest::newRow("id 33") << "#33P1500T100" << false << QList<int>{} << "Id out of range: 33";
    QTest::newRow("five-digit position") << "#1P25000T100" << false << QList<int>{}
                                         << "Malformed device part";
    QTest::newRow("position 499") << "#1P499T100" << false << QList<int>{}
                                  << "Position out of range: 499";
    QTest::newRow("position 2501") << "#1P2501T100" << false << QList<int>{}
                                   << "Position out of range: 2501";
    QTest::newRow("time 0") << "#1P1500T0" << false << QList<int>{} << "Time out of range: 0";
    QTest::newRow("time 10000") << "#1P1500T10000" << false << QList<int>{}
                                << "Time out of range: 10000";
    QTest::newRow("time beyond 32 bits") << "#1P1500T99999999999" << false << QList<int>{}
                                         << "Time out of range: 0";
    QTest::newRow("text after the part") << "#1P1500T100xyz" << false << QList<int>{}
                                         << "Malformed device part";
    QTest::newRow("missing # between parts") << "#1P1500T1002P1600T200" << false << QList<int>{}
                                             << "Malformed device part";
    QTest::newRow("first failure stops") << "#40P1500T100#2P0T0" << false << QList<int>{}
                                         << "Id out of range: 40";
    QTest::newRow("later failure keeps earlier entries") << "#1P1500T100#40P1500T100" << false
                                                         << one << "Id out of range: 40";
    QTest::newRow("trailing speed") << "#1P1500T100#2P1600T200S100" << false << QList<int>{}
                                    << "Malformed trailing speed";
    QTest::newRow("S checked before the parts") << "#40P1500T100#2P1600S" << false << QList<int>{}
                                                << "Malformed trailing speed";
}

void TestModbus::parseCommand()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QList<int>, devices);
    QFETCH(QString, error);

    const ParsedCommand parsed = modbus::parseCommand(text);
    QCOMPARE(parsed.isValid, valid);
    QCOMPARE(flatten(parsed.devices), devices);
    if (valid)
        QVERIFY(parsed.errorMessage.isEmpty());
    else
        QVERIFY2(parsed.errorMessage.startsWith(error), qPrintable(parsed.errorMessage));
}

void TestModbus::recognisers_data()
{
    QTest::addColumn<QString>("text");
    // Number stored by each recogniser, or -1 when it answers false.
    QTest::addColumn<int>("get");
    QTest::addColumn<int>("stop");

    QTest::newRow("query 1") << "~GET+POS=1" << 1 << -1;
    QTest::newRow("query 32") << "~GET+POS=32" << 32 << -1;
    QTest::newRow("query with leading zeros") << "~GET+POS=007" << 7 << -1;
    QTest::newRow("text before the query") << "x~GET+POS=5" << 5 << -1;
    QTest::newRow("query 0") << "~GET+POS=0" << -1 << -1;
    QTest::newRow("query 33") << "~GET+POS=33" << -1 << -1;
    QTest::newRow("query without channel") << "~GET+POS=" << -1 << -1;
    QTest::newRow("blank after query") << "~GET+POS=5 " << -1 << -1;
    QTest::newRow("letter after query") << "~GET+POS=5x" << -1 << -1;
    QTest::newRow("line feed after query") << "~GET+POS=5\n" << -1 << -1;
    QTest::newRow("lower-case query") << "~get+pos=5" << -1 << -1;
    QTest::newRow("query beyond 32 bits") << "~GET+POS=4294967297" << -1 << -1;
    QTest::newRow("stop all") << "~STOP=ALL" << -1 << 255;
    QTest::newRow("lower-case all") << "~STOP=all" << -1 << -1;
    QTest::newRow("stop 1") << "~STOP=1" << -1 << 1;
    QTest::newRow("stop 32") << "~STOP=32" << -1 << 32;
    QTest::newRow("stop with leading zeros") << "~STOP=007" << -1 << 7;
    QTest::newRow("text before stop") << "abc~STOP=3" << -1 << 3;
    QTest::newRow("stop 0") << "~STOP=0" << -1 << -1;
    QTest::newRow("stop 33") << "~STOP=33" << -1 << -1;
    QTest::newRow("stop 255 typed") << "~STOP=255" << -1 << -1;
    QTest::newRow("text after ALL") << "~STOP=ALLx" << -1 << -1;
    QTest::newRow("position command") << "#1P1500T100" << -1 << -1;
}

void TestModbus::recognisers()
{
    QFETCH(QString, text);
    QFETCH(int, get);
    QFETCH(int, stop);

    int channel = 99;
    QCOMPARE(modbus::isGetValidString(text, &channel), get != -1);
    QCOMPARE(channel, get != -1 ? get : 99);

    int value = 99;
    QCOMPARE(modbus::isStopValidString(text, &value), stop != -1);
    QCOMPARE(value, stop != -1 ? stop : 99);
}

// ---------------------------------------------------------------- frames

void TestModbus::crc16_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("crc");
    QTest::newRow("check value") << QByteArray("123456789") << 0x4B37;
    QTest::newRow("empty") << QByteArray() << 0xFFFF;
    QTest::newRow("position frame") << QByteArray::fromHex("0110000100020405DC0064") << 0xBEF2;
    QTest::newRow("stop frame") << QByteArray::fromHex("0110000000010200FF") << 0x10E6;
}

void TestModbus::crc16()
{
    QFETCH(QByteArray, data);
    QFETCH(int, crc);
    QCOMPARE(int(modbus::calculateCrc16(data)), crc);
}

void TestModbus::hexStringToByteArray_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("pairs") << "0110FF" << QByteArray::fromHex("0110ff");
    QTest::newRow("odd count padded in front") << "1a2" << QByteArray::fromHex("01a2");
    QTest::newRow("separators dropped") << " 01 10,ff " << QByteArray::fromHex("0110ff");
    QTest::newRow("no hex digit") << "xyz" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void TestModbus::hexStringToByteArray()
{
    QFETCH(QString, hex);
    QFETCH(QByteArray, bytes);
    QCOMPARE(modbus::hexStringToByteArray(hex), bytes);
}

void TestModbus::formatHexString_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("result");
    QTest::newRow("space") << "0110dc" << "" << " " << "01 10 DC";
    QTest::newRow("prefix and comma") << "0110" << "0x" << "," << "0x01,0x10";
    QTest::newRow("odd digits") << "abc" << "" << "." << "0A.BC";
    QTest::newRow("no delimiter keeps the last digit") << "0110" << "" << "" << "0110";
    QTest::newRow("longer delimiter cut whole") << "0110" << "" << "--" << "01--10";
    QTest::newRow("nothing") << "" << "0x" << " " << "";
}

void TestModbus::formatHexString()
{
    QFETCH(QString, hex);
    QFETCH(QString, prefix);
    QFETCH(QString, delimiter);
    QFETCH(QString, result);
    QCOMPARE(modbus::formatHexString(hex, prefix, delimiter), result);
}

void TestModbus::registerAddress_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("position");
    QTest::addColumn<int>("address");
    QTest::newRow("position of 1") << 1 << true << 1;
    QTest::newRow("time of 1") << 1 << false << 2;
    QTest::newRow("position of 32") << 32 << true << 63;
    QTest::newRow("time of 32") << 32 << false << 64;
}

void TestModbus::registerAddress()
{
    QFETCH(int, channel);
    QFETCH(bool, position);
    QFETCH(int, address);
    QCOMPARE(modbus::calculateRegisterAddress(channel, position), address);
}

void TestModbus::cleanCommandText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("typed line end") << "~STOP=ALL\\r\\n" << "~STOP=ALL";
    QTest::newRow("real line end") << "~STOP=ALL\r\n" << "~STOP=ALL";
    QTest::newRow("inside the text") << "#1P1500\\nT100\r" << "#1P1500T100";
    QTest::newRow("capital R and N stay") << "~STOP=ALL\\R\\N" << "~STOP=ALL\\R\\N";
    QTest::newRow("blanks and tabs stay") << " ~STOP=1\t" << " ~STOP=1\t";
}

void TestModbus::cleanCommandText()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(modbus::cleanCommandText(text), cleaned);
}

void TestModbus::positionFrameNeedsConsecutiveChannels_data()
{
    QTest::addColumn<QList<int>>("devices");
    QTest::addColumn<QString>("frame");
    QTest::newRow("one") << QList<int>{1, 1500, 100} << "0110000100020405DC0064";
    QTest::newRow("ascending") << QList<int>{3, 2000, 500, 4, 1000, 1000}
                               << "01100005000408" "07D001F4" "03E803E8";
    QTest::newRow("gap") << QList<int>{1, 1500, 100, 5, 1600, 200} << "";
    QTest::newRow("repeated") << QList<int>{1, 1500, 100, 1, 1600, 200} << "";
    QTest::newRow("descending") << QList<int>{2, 1500, 100, 1, 1600, 200} << "";
    QTest::newRow("none") << QList<int>{} << "";
}

void TestModbus::positionFrameNeedsConsecutiveChannels()
{
    QFETCH(QList<int>, devices);
    QFETCH(QString, frame);
    QCOMPARE(modbus::positionFrameHex(1, devicesFrom(devices)), frame);
}

void TestModbus::convertCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<bool>("prefix");
    // Expected display text; empty when the command is refused.
    QTest::addColumn<QString>("result");

    enum { Null, Space, Comma, Dot, Bar, Semicolon };
    QTest::newRow("position") << "#1P1500T100" << 1 << int(Space) << false
                              << "01 10 00 01 00 02 04 05 DC 00 64 F2 BE";
    QTest::newRow("stop all") << "~STOP=ALL" << 1 << int(Space) << false
                              << "01 10 00 00 00 01 02 00 FF E6 10";
    QTest::newRow("query with prefix") << "~GET+POS=3" << 1 << int(Comma) << true
                                       << "0x01,0x04,0x00,0x05,0x00,0x01,0x21,0xCB";
    QTest::newRow("two channels at address 2") << "#3P2000T500#4P1000T1000" << 2 << int(Space) << false
                                               << "02 10 00 05 00 04 08 07 D0 01 F4 03 E8 03 E8 59 96";
    QTest::newRow("null") << "#1P1500T100" << 1 << int(Null) << false
                          << "0110000100020405DC0064F2BE";
    QTest::newRow("null with prefix") << "#1P1500T100" << 1 << int(Null) << true
                                      << "0x010x100x000x010x000x020x040x050xDC0x000x640xF20xBE";
    QTest::newRow("stop all null") << "~STOP=ALL" << 1 << int(Null) << false
                                   << "0110000000010200FFE610";
    QTest::newRow("stop 7 dot") << "~STOP=7" << 5 << int(Dot) << false
                                << "05.10.00.00.00.01.02.00.07.D5.52";
    QTest::newRow("stop 32 bar") << "~STOP=32" << 1 << int(Bar) << false
                                 << "01|10|00|00|00|01|02|00|20|A7|88";
    QTest::newRow("stop 1 null prefix") << "~STOP=1" << 1 << int(Null) << true
                                        << "0x010x100x000x000x000x010x020x000x010x670x90";
    QTest::newRow("query 1 semicolon") << "~GET+POS=1" << 1 << int(Semicolon) << false
                                       << "01;04;00;01;00;01;60;0A";
    QTest::newRow("query 32 at address 32") << "~GET+POS=32" << 32 << int(Space) << false
                                            << "20 04 00 3F 00 01 07 77";
    QTest::newRow("channels 31 and 32") << "#31P1500T100#32P1600T200" << 1 << int(Space) << false
                                        << "01 10 00 3D 00 04 08 05 DC 00 64 06 40 00 C8 B7 19";
    QTest::newRow("typed line end") << "~STOP=ALL\\r\\n" << 1 << int(Space) << false
                                    << "01 10 00 00 00 01 02 00 FF E6 10";
    QTest::newRow("real line end") << "~STOP=ALL\r\n" << 1 << int(Space) << false
                                   << "01 10 00 00 00 01 02 00 FF E6 10";

    QTest::newRow("capital R and N") << "~STOP=ALL\\R\\N" << 1 << int(Space) << false << "";
    QTest::newRow("only a line end") << "\\r\\n" << 1 << int(Space) << false << "";
    QTest::newRow("gap in channels") << "#1P1500T100#5P1600T200" << 1 << int(Space) << false << "";
    QTest::newRow("repeated channel") << "#1P1500T100#1P1600T200" << 1 << int(Space) << false << "";
    QTest::newRow("descending channels") << "#2P1500T100#1P1600T200" << 1 << int(Space) << false << "";
    QTest::newRow("three-digit id") << "#132P1500T100" << 1 << int(Space) << false << "";
    QTest::newRow("bad position") << "#1P2501T100" << 1 << int(Space) << false << "";
    QTest::newRow("more than one write carries")
        << QStringLiteral("#1P1500T100").repeated(64) << 1 << int(Space) << false << "";
    QTest::newRow("nonsense") << "hello" << 1 << int(Space) << false << "";
}

void TestModbus::convertCommand()
{
    QFETCH(QString, text);
    QFETCH(int, address);
    QFETCH(int, delimiter);
    QFETCH(bool, prefix);
    QFETCH(QString, result);

    QString shown = QStringLiteral("untouched");
    const bool ok = modbus::convertCommand(text, address, prefix, delimiter, &shown);
    QCOMPARE(ok, !result.isEmpty());
    QCOMPARE(shown, ok ? result : QStringLiteral("untouched"));
}

void TestModbus::fullWriteOfThirtyTwoChannels()
{
    QString shown;
    QVERIFY(modbus::convertCommand(consecutiveCommand(1, 32), 1, false, 0, &shown));
    const QByteArray bytes = QByteArray::fromHex(shown.toLatin1());
    QCOMPARE(bytes.size(), 9 + 4 * 32);
    QCOMPARE(bytes.left(7), QByteArray::fromHex("01100001004080"));
    QCOMPARE(bytes.mid(7, 4), QByteArray::fromHex("05DC0064"));
    // A CRC-16/MODBUS over the frame including its CRC (low byte first) is 0.
    QCOMPARE(int(modbus::calculateCrc16(bytes)), 0);

    // One more channel than the board has is refused.
    QVERIFY(!modbus::convertCommand(consecutiveCommand(1, 32) + "#33P1500T100", 1, false, 0, &shown));
    QVERIFY(!modbus::convertCommand(consecutiveCommand(2, 33), 1, false, 0, &shown));
}

// ---------------------------------------------------------------- window

void TestModbus::windowForm()
{
    async_zembrix_conversion_modbus window;
    Ui_async_zembrix_conversion_modbus *ui = window.ui;
    QCOMPARE(window.objectName(), QStringLiteral("async_zembrix_conversion_modbus"));
    QCOMPARE(window.windowTitle(), QStringLiteral("conversion"));
    QCOMPARE(window.size(), QSize(620, 343));
    QVERIFY(window.isWindow());
    QCOMPARE(window.layout(), ui->gridLayout);

    // Creation order is the focus order.
    const QList<QWidget *> children = window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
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
    QApplication::removeTranslator(&translator);

    const Ui_async_zembrix_conversion_modbus *ui = window.ui;
    QCOMPARE((QStringList{window.windowTitle(), ui->label->text(), ui->pushButton->text(),
                          ui->label_2->text(), ui->checkBox->text()}),
             texts);
    QCOMPARE(testkit::comboTexts(ui->comboBox), (QStringList{"null", "space", ",", ".", "|", ";"}));
}

void TestModbus::convertsOnPressWithCurrentChoices()
{
    async_zembrix_conversion_modbus window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Ui_async_zembrix_conversion_modbus *ui = window.ui;

    QTest::keyClicks(ui->lineEdit_source, "#1P1500T100");
    ui->comboBox->setCurrentIndex(1);
    QTest::mouseClick(ui->pushButton, Qt::LeftButton);
    QCOMPARE(ui->plainTextEdit_result->toPlainText(),
             QStringLiteral("01 10 00 01 00 02 04 05 DC 00 64 F2 BE"));

    // Changing the choices alone changes nothing until the next press.
    ui->comboBox->setCurrentIndex(2);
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
    QTest::mousePress(ui->pushButton, Qt::LeftButton);
    QCOMPARE(ui->plainTextEdit_result->toPlainText(), QStringLiteral("0110000000010200FFE610"));
    // Releasing away from the button (no click) keeps the result.
    QTest::mouseMove(ui->lineEdit_source);
    QTest::mouseRelease(ui->pushButton, Qt::LeftButton, {}, QPoint(-50, -50));
    QCOMPARE(ui->plainTextEdit_result->toPlainText(), QStringLiteral("0110000000010200FFE610"));
}

void TestModbus::refusedCommandShowsFormatError_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("nonsense") << "hello";
    QTest::newRow("channels not consecutive") << "#1P1500T100#5P1600T200";
    QTest::newRow("extra digits before the id") << "#132P1500T100";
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
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->value(), 1);
    box->selectAll();
    QTest::keyClicks(box, "40");
    QVERIFY(box->value() <= 32);
    box->setValue(32);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->value(), 32);
}

// ---------------------------------------------------------------- opener

void TestModbus::openerInAsyncWindow()
{
    IsolatedHome home;
    Widget main(1);
    main.portScanTimer->stop();
    QVERIFY(main.ui->actionModbus_conversion->isVisible());
    QVERIFY(conversionWindows().isEmpty());

    main.ui->actionModbus_conversion->trigger();
    main.ui->actionModbus_conversion->trigger();
    const QList<async_zembrix_conversion_modbus *> windows = conversionWindows();
    QCOMPARE(windows.size(), 2);
    for (async_zembrix_conversion_modbus *w : windows) {
        QVERIFY(w->isVisible());
        QVERIFY(w->isWindow());
        QCOMPARE(w->parentWidget(), nullptr);
        QVERIFY(!w->isModal());
    }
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

QTEST_MAIN(TestModbus)
#include "tst_modbus.moc"
