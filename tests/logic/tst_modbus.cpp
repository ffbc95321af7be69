// The Modbus conversion tool's logic: command recognisers and frame building.
#include <QTest>

#include "connectguard.h"
#include "modbus_command.h"
#include "modbus_frame.h"

using modbus::DeviceCommand;
using modbus::ParsedCommand;

namespace {

// Entries as flat (id, position, time) triples, easy to write in a table.
QList<int> flatten(const QList<DeviceCommand> &devices)
{
    // Each device becomes three ints, so a row can list expected entries as one flat QList<int>.
    QList<int> flat;
    for (const DeviceCommand &d : devices)
        flat << d.id << d.position << d.time;
    return flat;
}

// Builds devices from id, position, time triples; the test i + 2 < size drops an incomplete
// trailing triple.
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

} // namespace

// Covers the Modbus tool's functions that need no window: parsing "#idPposTtime" commands, the
// ~GET+POS and ~STOP recognisers, CRC-16, hex helpers, register addresses and whole-command
// conversion into display text.
class TestModbusCommands : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before every test function, so testkit::failOnConnectWarnings is applied
    // anew for each one.
    void init() { testkit::failOnConnectWarnings(); }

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
};

void TestModbusCommands::parseCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("devices");
    // Start of the error text naming the failure; empty when valid.
    QTest::addColumn<QString>("error");

    // The rows set these ranges: id 1..32, position 500..2500, time 1..9999; leading zeros are
    // accepted, and blanks may surround a part but not sit inside it.
    const QList<int> one{1, 1500, 100};
    QTest::newRow("one device") << "#1P1500T100" << true << one << "";
    QTest::newRow("two devices") << "#1P1500T100#2P1600T200" << true
                                 << QList<int>{1, 1500, 100, 2, 1600, 200} << "";
    // A repeated channel is valid when parsing; it is refused only when a position frame is built.
    QTest::newRow("repeated channel") << "#1P1500T100#1P1600T200" << true
                                      << QList<int>{1, 1500, 100, 1, 1600, 200} << "";
    QTest::newRow("text before first #") << "abc#1P1500T100" << true << one << "";
    // Text before the first "#" is discarded, even when it looks like a device.
    QTest::newRow("device before first # ignored") << "1P1500T100#2P1600T200" << true
                                                   << QList<int>{2, 1600, 200} << "";
    QTest::newRow("blanks around the part") << "# 1P1500T100 " << true << one << "";
    QTest::newRow("tab after the part") << "#1P1500T100\t" << true << one << "";
    QTest::newRow("leading zeros") << "#01P0500T0100" << true << QList<int>{1, 500, 100} << "";
    QTest::newRow("lowest values") << "#1P500T1" << true << QList<int>{1, 500, 1} << "";
    QTest::newRow("highest values") << "#32P2500T9999" << true << QList<int>{32, 2500, 9999} << "";

    QTest::newRow("empty") << "" << false << QList<int>{} << "Empty command";
    QTest::newRow("no separator") << "1P1500T100" << false << QList<int>{} << "Missing";
    // On failure the devices parsed before the bad piece stay in devices, which is why these rows
    // expect one entry.
    QTest::newRow("empty last piece") << "#1P1500T100#" << false << one << "Malformed device part";
    QTest::newRow("empty middle piece") << "#1P1500T100##2P1600T200" << false << one
                                        << "Malformed device part";
    QTest::newRow("# alone") << "#" << false << QList<int>{} << "Malformed device part";
    // A missing T part reports the time as -1, while a time beyond 32 bits is reported as 0.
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
    // An id takes at most two digits and a position at most four: "132", "100" and "25000" make
    // the part malformed instead of out of range.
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
    // Parts are checked left to right and the first failure ends parsing, so "#2P0T0" after the
    // bad id is never reported.
    QTest::newRow("first failure stops") << "#40P1500T100#2P0T0" << false << QList<int>{}
                                         << "Id out of range: 40";
    QTest::newRow("later failure keeps earlier entries") << "#1P1500T100#40P1500T100" << false
                                                         << one << "Id out of range: 40";
    // A trailing S is checked on the whole text first: the next row fails on S even though id 40
    // comes earlier.
    QTest::newRow("trailing speed") << "#1P1500T100#2P1600T200S100" << false << QList<int>{}
                                    << "Malformed trailing speed";
    QTest::newRow("S checked before the parts") << "#40P1500T100#2P1600S" << false << QList<int>{}
                                                << "Malformed trailing speed";
}

void TestModbusCommands::parseCommand()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QList<int>, devices);
    QFETCH(QString, error);

    const ParsedCommand parsed = modbus::parseCommand(text);
    QCOMPARE(parsed.isValid, valid);
    QCOMPARE(flatten(parsed.devices), devices);
    // Only the start of the error is compared; QVERIFY2 prints the actual message when it does not
    // match.
    if (valid)
        QVERIFY(parsed.errorMessage.isEmpty());
    else
        QVERIFY2(parsed.errorMessage.startsWith(error), qPrintable(parsed.errorMessage));
}

void TestModbusCommands::recognisers_data()
{
    QTest::addColumn<QString>("text");
    // Number stored by each recogniser, or -1 when it answers false.
    QTest::addColumn<int>("get");
    QTest::addColumn<int>("stop");

    // Both recognisers accept text before the "~", leading zeros and channels 1..32, and refuse
    // anything after the number, lower case and values beyond 32 bits.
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
    // Only the exact upper-case "ALL" stores 255; typing 255 itself is refused.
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

void TestModbusCommands::recognisers()
{
    QFETCH(QString, text);
    QFETCH(int, get);
    QFETCH(int, stop);

    // Preset to 99 so the test proves the out parameter is written only when the recogniser
    // answers true.
    int channel = 99;
    QCOMPARE(modbus::isGetValidString(text, &channel), get != -1);
    QCOMPARE(channel, get != -1 ? get : 99);

    int value = 99;
    QCOMPARE(modbus::isStopValidString(text, &value), stop != -1);
    QCOMPARE(value, stop != -1 ? stop : 99);
}

void TestModbusCommands::crc16_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("crc");
    // The row name marks "123456789" as the CRC-16/MODBUS check value, and an empty input returns
    // 0xFFFF, the starting value of that CRC.
    QTest::newRow("check value") << QByteArray("123456789") << 0x4B37;
    QTest::newRow("empty") << QByteArray() << 0xFFFF;
    // These frames reappear in convertCommand_data with the CRC appended low byte first: 0xBEF2 is
    // shown as F2 BE and 0x10E6 as E6 10.
    QTest::newRow("position frame") << QByteArray::fromHex("0110000100020405DC0064") << 0xBEF2;
    QTest::newRow("stop frame") << QByteArray::fromHex("0110000000010200FF") << 0x10E6;
}

void TestModbusCommands::crc16()
{
    QFETCH(QByteArray, data);
    QFETCH(int, crc);
    QCOMPARE(int(modbus::calculateCrc16(data)), crc);
}

void TestModbusCommands::hexStringToByteArray_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("pairs") << "0110FF" << QByteArray::fromHex("0110ff");
    // An odd digit count is padded with a 0 in front, so "1a2" becomes bytes 01 A2; other
    // characters are dropped, and text without hex digits gives an empty array.
    QTest::newRow("odd count padded in front") << "1a2" << QByteArray::fromHex("01a2");
    QTest::newRow("separators dropped") << " 01 10,ff " << QByteArray::fromHex("0110ff");
    QTest::newRow("no hex digit") << "xyz" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void TestModbusCommands::hexStringToByteArray()
{
    QFETCH(QString, hex);
    QFETCH(QByteArray, bytes);
    QCOMPARE(modbus::hexStringToByteArray(hex), bytes);
}

void TestModbusCommands::formatHexString_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("result");
    // Output is upper case, each byte gets the prefix, and the delimiter goes only between bytes;
    // "abc" is padded to 0A and BC.
    QTest::newRow("space") << "0110dc" << "" << " " << "01 10 DC";
    QTest::newRow("prefix and comma") << "0110" << "0x" << "," << "0x01,0x10";
    QTest::newRow("odd digits") << "abc" << "" << "." << "0A.BC";
    QTest::newRow("no delimiter keeps the last digit") << "0110" << "" << "" << "0110";
    // A delimiter of several characters is inserted whole: "--" gives "01--10".
    QTest::newRow("longer delimiter cut whole") << "0110" << "" << "--" << "01--10";
    QTest::newRow("nothing") << "" << "0x" << " " << "";
}

void TestModbusCommands::formatHexString()
{
    QFETCH(QString, hex);
    QFETCH(QString, prefix);
    QFETCH(QString, delimiter);
    QFETCH(QString, result);
    QCOMPARE(modbus::formatHexString(hex, prefix, delimiter), result);
}

void TestModbusCommands::registerAddress_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("position");
    QTest::addColumn<int>("address");
    // Each channel owns two registers: position at 2 * channel - 1 and time at 2 * channel, so
    // channel 32 uses 63 and 64.
    QTest::newRow("position of 1") << 1 << true << 1;
    QTest::newRow("time of 1") << 1 << false << 2;
    QTest::newRow("position of 32") << 32 << true << 63;
    QTest::newRow("time of 32") << 32 << false << 64;
}

void TestModbusCommands::registerAddress()
{
    QFETCH(int, channel);
    QFETCH(bool, position);
    QFETCH(int, address);
    QCOMPARE(modbus::calculateRegisterAddress(channel, position), address);
}

void TestModbusCommands::cleanCommandText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    // The typed sequences \r and \n and real CR and LF characters are removed anywhere in the
    // text; upper-case \R and \N, blanks and tabs are kept.
    QTest::newRow("typed line end") << "~STOP=ALL\\r\\n" << "~STOP=ALL";
    QTest::newRow("real line end") << "~STOP=ALL\r\n" << "~STOP=ALL";
    QTest::newRow("inside the text") << "#1P1500\\nT100\r" << "#1P1500T100";
    QTest::newRow("capital R and N stay") << "~STOP=ALL\\R\\N" << "~STOP=ALL\\R\\N";
    QTest::newRow("blanks and tabs stay") << " ~STOP=1\t" << " ~STOP=1\t";
}

void TestModbusCommands::cleanCommandText()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(modbus::cleanCommandText(text), cleaned);
}

void TestModbusCommands::positionFrameNeedsConsecutiveChannels_data()
{
    QTest::addColumn<QList<int>>("devices");
    QTest::addColumn<QString>("frame");
    // The one-channel frame is 11 bytes and the two-channel one 15, so each extra channel adds
    // four bytes, matching its two registers.
    QTest::newRow("one") << QList<int>{1, 1500, 100} << "0110000100020405DC0064";
    // Channels must rise by exactly one; a gap, a repeat, a descent or no devices gives an empty
    // string instead of a frame.
    QTest::newRow("ascending") << QList<int>{3, 2000, 500, 4, 1000, 1000}
                               << "01100005000408" "07D001F4" "03E803E8";
    QTest::newRow("gap") << QList<int>{1, 1500, 100, 5, 1600, 200} << "";
    QTest::newRow("repeated") << QList<int>{1, 1500, 100, 1, 1600, 200} << "";
    QTest::newRow("descending") << QList<int>{2, 1500, 100, 1, 1600, 200} << "";
    QTest::newRow("none") << QList<int>{} << "";
}

void TestModbusCommands::positionFrameNeedsConsecutiveChannels()
{
    QFETCH(QList<int>, devices);
    QFETCH(QString, frame);
    // The first argument is the device address; frames built with 1 start with byte 01, as address
    // 2 and 5 rows in convertCommand_data start with 02 and 05.
    QCOMPARE(modbus::positionFrameHex(1, devicesFrom(devices)), frame);
}

void TestModbusCommands::convertCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<bool>("prefix");
    // Expected display text; empty when the command is refused.
    QTest::addColumn<QString>("result");

    // Delimiters are passed as plain ints 0..5 in this order; the rows show Null as no separator,
    // then space, comma, dot, bar and semicolon.
    enum { Null, Space, Comma, Dot, Bar, Semicolon };
    QTest::newRow("position") << "#1P1500T100" << 1 << int(Space) << false
                              << "01 10 00 01 00 02 04 05 DC 00 64 F2 BE";
    QTest::newRow("stop all") << "~STOP=ALL" << 1 << int(Space) << false
                              << "01 10 00 00 00 01 02 00 FF E6 10";
    // The prefix goes before every byte, so with the Null delimiter bytes run together as
    // "0x010x10...".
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
    // Line ends, typed or real, are cleaned first, so these convert like the plain "~STOP=ALL".
    QTest::newRow("typed line end") << "~STOP=ALL\\r\\n" << 1 << int(Space) << false
                                    << "01 10 00 00 00 01 02 00 FF E6 10";
    QTest::newRow("real line end") << "~STOP=ALL\r\n" << 1 << int(Space) << false
                                   << "01 10 00 00 00 01 02 00 FF E6 10";

    // The rows from here expect false; convertCommand checks that shown then keeps its preset
    // text.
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

void TestModbusCommands::convertCommand()
{
    QFETCH(QString, text);
    QFETCH(int, address);
    QFETCH(int, delimiter);
    QFETCH(bool, prefix);
    QFETCH(QString, result);

    // Preset so a refused command can be shown to leave the output string unchanged.
    QString shown = QStringLiteral("untouched");
    const bool ok = modbus::convertCommand(text, address, prefix, delimiter, &shown);
    QCOMPARE(ok, !result.isEmpty());
    QCOMPARE(shown, ok ? result : QStringLiteral("untouched"));
}

void TestModbusCommands::fullWriteOfThirtyTwoChannels()
{
    QString shown;
    // Delimiter 0 (Null) with no prefix gives a bare hex string that QByteArray::fromHex can read
    // back.
    QVERIFY(modbus::convertCommand(consecutiveCommand(1, 32), 1, false, 0, &shown));
    const QByteArray bytes = QByteArray::fromHex(shown.toLatin1());
    // Seven leading bytes, four per channel and a two-byte CRC: 7 + 128 + 2 = 137, written as 9 +
    // 4 * 32.
    QCOMPARE(bytes.size(), 9 + 4 * 32);
    // The four bytes after this fixed start match the tail of the one-channel frame built from the
    // same "P1500T100" part.
    QCOMPARE(bytes.left(7), QByteArray::fromHex("01100001004080"));
    QCOMPARE(bytes.mid(7, 4), QByteArray::fromHex("05DC0064"));
    // A CRC-16/MODBUS over the frame including its CRC (low byte first) is 0.
    QCOMPARE(int(modbus::calculateCrc16(bytes)), 0);

    // One more channel than the board has is refused.
    QVERIFY(!modbus::convertCommand(consecutiveCommand(1, 32) + "#33P1500T100", 1, false, 0, &shown));
    // Shifting the run to channels 2..33 is refused as well, since id 33 fails parsing.
    QVERIFY(!modbus::convertCommand(consecutiveCommand(2, 33), 1, false, 0, &shown));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication without a GUI for the test run.
QTEST_GUILESS_MAIN(TestModbusCommands)
#include "tst_modbus.moc"
