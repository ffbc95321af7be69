// The sync boards' hardware settings as bytes: the "~RS" and "~PS" records
// and the payloads of Apply's settings writes.
#include <QTest>

#include "bytes.h"
#include "connectguard.h"
#include "hardware_record.h"

using namespace kalovan;

namespace {

using testkit::bytes;

// A record of `length` bytes with every start position at (15, 0) and every
// other byte 0.
QByteArray plainRecord(int length)
{
    // Channel n's start position is the byte pair at 5 + 2n and 6 + 2n; a high byte of 15 with a
    // low byte of 0 decodes as 1500.
    QByteArray record(length, '\0');
    for (int n = 0; n < kHardwareChannels; ++n)
        record[5 + 2 * n] = 15;
    return record;
}

// The commands in the order the plan runs them.
QStringList commandsOf(const QList<SettingsWriteStep> &plan)
{
    QStringList commands;
    for (const SettingsWriteStep &step : plan)
        commands.append(step.command);
    return commands;
}

// Returns the first step with this command, or null if there is none; the pointer points into the
// plan and is valid only while the plan lives.
const SettingsWriteStep *stepOf(const QList<SettingsWriteStep> &plan, const QString &command)
{
    for (const SettingsWriteStep &step : plan)
        if (step.command == command)
            return &step;
    return nullptr;
}

// Potentiometer channels 1 to 8 and every start position at 1500; all other fields keep their
// defaults.
HardwareFormValues defaultValues()
{
    HardwareFormValues v;
    for (int k = 0; k < kPotentiometers; ++k)
        v.potentiometerChannels[k] = k + 1;
    v.startPositions.fill(1500);
    return v;
}

} // namespace

class TestHardwareRecord : public QObject
{
    Q_OBJECT

private slots:
    void init() { testkit::failOnConnectWarnings(); }

    void startPositionBytes_data();
    void startPositionBytes();
    void startPositionFromPair_data();
    void startPositionFromPair();
    void offsetBytes_data();
    void offsetBytes();
    void offsetReadsBackAsWritten();
    void offsetFromByte_data();
    void offsetFromByte();
    void baudCodes_data();
    void baudCodes();
    void wholeNumbers_data();
    void wholeNumbers();

    void recordLength_data();
    void recordLength();
    void shortRecordGivesNothing_data();
    void shortRecordGivesNothing();
    void recordHeadFields_data();
    void recordHeadFields();
    void recordStartPositionsAndOffsets();
    void recordInputs();
    void recordPastItsLengthIsIgnored();
    void potentiometerRecord();

    void writePlanCommands_data();
    void writePlanCommands();
    void writePlanPayloads_data();
    void writePlanPayloads();
    void writePlanChannelsPerModel_data();
    void writePlanChannelsPerModel();
    void inputRecordPayload();
    void duplicateChannels_data();
    void duplicateChannels();
};

void TestHardwareRecord::startPositionBytes_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("pair");
    // A start position goes into two bytes as value / 100 and value % 100: 1234 gives (12, 34),
    // which is (0x0C, 0x22).
    QTest::newRow("500") << 500 << bytes({0x05, 0x00});
    QTest::newRow("1500") << 1500 << bytes({0x0F, 0x00});
    QTest::newRow("1234") << 1234 << bytes({0x0C, 0x22});
    QTest::newRow("2345") << 2345 << bytes({23, 45});
    QTest::newRow("2500") << 2500 << bytes({0x19, 0x00});
}

void TestHardwareRecord::startPositionBytes()
{
    QFETCH(int, value);
    QFETCH(QByteArray, pair);
    QCOMPARE(encodeStartPosition(value), pair);
    // Decoding the pair must give back the same value.
    QCOMPARE(decodeStartPosition(pair.at(0), pair.at(1)), value);
}

void TestHardwareRecord::startPositionFromPair_data()
{
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("value");
    QTest::newRow("(15, 0)") << 15 << 0 << 1500;
    QTest::newRow("(5, 0)") << 5 << 0 << 500;
    QTest::newRow("(25, 0)") << 25 << 0 << 2500;
    QTest::newRow("(12, 34)") << 12 << 34 << 1234;
    // A (0, 0) pair means no setting and reads as 1500.
    QTest::newRow("(0, 0) is none: the middle") << 0 << 0 << 1500;
    // Both bytes are read signed: a high byte of 0xFF is −1, and −1 × 100 + 0 gives −100.
    QTest::newRow("signed bytes") << 0xFF << 0 << -100;
}

void TestHardwareRecord::startPositionFromPair()
{
    QFETCH(int, high);
    QFETCH(int, low);
    QFETCH(int, value);
    QCOMPARE(decodeStartPosition(char(high), char(low)), value);
}

void TestHardwareRecord::offsetBytes_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("byte");
    // Zero and positive offsets are written as they are; a negative one is written as 256 plus the
    // offset (−2 gives 0xFE, −99 gives 0x9D), except −1, which is 0x80.
    QTest::newRow("-1 is the board's 0x80") << -1 << 0x80;
    QTest::newRow("0") << 0 << 0x00;
    QTest::newRow("5") << 5 << 0x05;
    QTest::newRow("99") << 99 << 0x63;
    QTest::newRow("-2") << -2 << 0xFE;
    QTest::newRow("-99") << -99 << 0x9D;
}

void TestHardwareRecord::offsetBytes()
{
    QFETCH(int, offset);
    QFETCH(int, byte);
    QCOMPARE(int(static_cast<unsigned char>(encodeOffset(offset))), byte);
}

// Every offset from −99 to 99 reads back unchanged, −1 through 0x80 included.
void TestHardwareRecord::offsetReadsBackAsWritten()
{
    for (int offset = -99; offset <= 99; ++offset)
        QCOMPARE(decodeOffset(encodeOffset(offset)), offset);
}

void TestHardwareRecord::offsetFromByte_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("offset");
    // Both 0x80 and 0xFF read as −1; other bytes above 0x80 are read as signed, so 0xF4 gives 244
    // − 256 = −12 and 0x81 gives −127.
    QTest::newRow("0x80") << 0x80 << -1;
    QTest::newRow("0xFF") << 0xFF << -1;
    QTest::newRow("0xF4") << 0xF4 << -12;
    QTest::newRow("0x23") << 0x23 << 35;
    QTest::newRow("0x81") << 0x81 << -127;
}

void TestHardwareRecord::offsetFromByte()
{
    QFETCH(int, byte);
    QFETCH(int, offset);
    QCOMPARE(decodeOffset(char(byte)), offset);
}

void TestHardwareRecord::baudCodes_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("code");
    // The six rates take codes 1 to 6.
    QTest::newRow("4800") << 4800 << 1;
    QTest::newRow("9600") << 9600 << 2;
    QTest::newRow("19200") << 19200 << 3;
    QTest::newRow("38400") << 38400 << 4;
    QTest::newRow("57600") << 57600 << 5;
    QTest::newRow("115200") << 115200 << 6;
    // An unknown rate, or none at all, gets code 2, the same code as 9600.
    QTest::newRow("unknown rate") << 1200 << 2;
    QTest::newRow("no number") << 0 << 2;
}

void TestHardwareRecord::baudCodes()
{
    QFETCH(int, rate);
    QFETCH(int, code);
    QCOMPARE(baudCode(rate), code);
}

void TestHardwareRecord::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // Text that is not a whole number in int range gives 0: empty text, a lone minus, a word, or
    // 4294967296.
    QTest::newRow("number") << "254" << 254;
    QTest::newRow("negative") << "-12" << -12;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("minus alone") << "-" << 0;
    QTest::newRow("word") << "Open" << 0;
    QTest::newRow("too big for 32 bits") << "4294967296" << 0;
}

void TestHardwareRecord::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(wholeNumber(text), value);
}

void TestHardwareRecord::recordLength_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("length");
    // Before firmware 3 every record is 69 bytes (5 head bytes + 32 × 2 start bytes). From
    // firmware 3 on, 32 offset bytes make it 101, and on the 16-channel board 18 input bytes make
    // it 119.
    QTest::newRow("fw 1, 16") << 1 << 16 << 69;
    QTest::newRow("fw 2, 32") << 2 << 32 << 69;
    QTest::newRow("fw 3, 24") << 3 << 24 << 101;
    QTest::newRow("fw 3, 16") << 3 << 16 << 119;
    QTest::newRow("fw 26, 32") << 26 << 32 << 101;
    QTest::newRow("fw 26, 16") << 26 << 16 << 119;
}

void TestHardwareRecord::recordLength()
{
    QFETCH(int, firmware);
    QFETCH(int, model);
    QFETCH(int, length);
    QCOMPARE(hardwareRecordLength(firmware, model), length);
    // A plain record of exactly that length must decode.
    QVERIFY(decodeHardwareRecord(plainRecord(length), firmware, model).has_value());
}

void TestHardwareRecord::shortRecordGivesNothing_data()
{
    // Reuses the recordLength rows.
    recordLength_data();
}

void TestHardwareRecord::shortRecordGivesNothing()
{
    QFETCH(int, firmware);
    QFETCH(int, model);
    QFETCH(int, length);
    // One byte short, or no bytes at all, gives nothing.
    QVERIFY(!decodeHardwareRecord(plainRecord(length - 1), firmware, model).has_value());
    QVERIFY(!decodeHardwareRecord(QByteArray(), firmware, model).has_value());
}

void TestHardwareRecord::recordHeadFields_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QList<int>>("indexes"); // baud, count, buzzer, autorun, group
    // Baud code c becomes index c − 1, and buzzer 2 becomes 1 (Close); autorun 1 becomes 1 (Yes),
    // 2 becomes 0 (No) and 16 becomes 2 (Action Groups Set); the count and group bytes pass
    // through unchanged.
    QTest::newRow("38400, 3 runs, Close, Yes, group 7")
        << bytes({4, 3, 2, 1, 7}) << QList<int>{3, 3, 1, 1, 7};
    QTest::newRow("4800, buzzer 1 is Open, mode 2 is No") << bytes({1, 0, 1, 2, 0}) << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("115200") << bytes({6, 0, 0, 0, 0}) << QList<int>{5, 0, 0, 0, 0};
    QTest::newRow("Action Groups Set") << bytes({2, 0, 0, 16, 0}) << QList<int>{1, 0, 0, 2, 0};
    QTest::newRow("count and group 200") << bytes({2, 200, 0, 0, 200}) << QList<int>{1, 200, 0, 0, 200};
    QTest::newRow("count and group 255 name no item") << bytes({2, 255, 0, 0, 255})
                                                       << QList<int>{1, 255, 0, 0, 255};
    // Baud codes outside 1 to 6 give −1, so the selector keeps its item.
    QTest::newRow("baud code 0 keeps the selector") << bytes({0, 0, 0, 0, 0}) << QList<int>{-1, 0, 0, 0, 0};
    QTest::newRow("baud code 7 keeps the selector") << bytes({7, 0, 0, 0, 0}) << QList<int>{-1, 0, 0, 0, 0};
}

void TestHardwareRecord::recordHeadFields()
{
    QFETCH(QByteArray, head);
    QFETCH(QList<int>, indexes);
    QByteArray record = plainRecord(69);
    record.replace(0, head.size(), head);
    // Firmware 2 with the 32-channel board uses the 69-byte layout, which has no offsets and no
    // inputs.
    const auto s = decodeHardwareRecord(record, 2, 32);
    QVERIFY(s.has_value());
    QCOMPARE((QList<int>{s->baudIndex, s->runCountIndex, s->buzzerIndex, s->autorunIndex, s->runGroupIndex}),
             indexes);
    QVERIFY(!s->hasOffsets);
    QVERIFY(!s->hasInputs);
}

void TestHardwareRecord::recordStartPositionsAndOffsets()
{
    // Firmware 5 on the 24-channel board: 101 bytes, offsets but no inputs.
    QByteArray record = plainRecord(101);
    // Autorun byte 16 gives index 2.
    record[3] = 16;
    record[5] = 12;
    record[6] = 34; // channel 1: 1234
    record[7] = 0;
    record[8] = 0; // channel 2: none, shown as 1500
    record[5 + 2 * 31] = 25; // channel 32: 2500
    // Offsets start right after the start positions, at byte 69 + n.
    record[69] = char(0x80);
    record[70] = char(0xF4);
    record[69 + 31] = 35;
    const auto s = decodeHardwareRecord(record, 5, 24);
    QVERIFY(s.has_value());
    QCOMPARE(s->autorunIndex, 2);
    QCOMPARE(s->startPositions[0], 1234);
    QCOMPARE(s->startPositions[1], 1500);
    // Channel 3 keeps plainRecord's (15, 0), which is 1500.
    QCOMPARE(s->startPositions[2], 1500);
    QCOMPARE(s->startPositions[31], 2500);
    QVERIFY(s->hasOffsets);
    QCOMPARE(s->offsets[0], -1);
    QCOMPARE(s->offsets[1], -12);
    // An offset byte of 0 reads as 0.
    QCOMPARE(s->offsets[2], 0);
    QCOMPARE(s->offsets[31], 35);
    QVERIFY(!s->hasInputs);
}

void TestHardwareRecord::recordInputs()
{
    QByteArray record = plainRecord(119);
    const QByteArray levels = bytes({2, 1, 0, 3, 1, 2});
    const QByteArray actions = bytes({2, 1, 2, 0, 2, 1});
    const QByteArray numbers = bytes({3, 0, 16, 254, 0, 200});
    // Input levels are at bytes 101 to 106, actions at 107 to 112 and numbers at 113 to 118.
    record.replace(101, 6, levels);
    record.replace(107, 6, actions);
    record.replace(113, 6, numbers);
    const auto s = decodeHardwareRecord(record, 3, 16);
    QVERIFY(s.has_value());
    QVERIFY(s->hasInputs);
    // Level byte 3 gives index 0, like byte 0; action byte 2 means Servo and 0 or 1 means group;
    // group numbers pass through unchanged.
    const QList<int> wantLevel{2, 1, 0, 0, 1, 2};
    const QList<bool> wantServo{true, false, true, false, true, false};
    // Servo s is item s - 1; a servo 0 names no item.
    const QList<int> wantNumber{2, 0, 15, 254, -1, 200};
    for (int i = 0; i < kHardwareInputs; ++i) {
        QCOMPARE(s->inputs[i].levelIndex, wantLevel.at(i));
        QCOMPARE(s->inputs[i].servo, wantServo.at(i));
        QCOMPARE(s->inputs[i].numberIndex, wantNumber.at(i));
    }
    // The same bytes from another model are no inputs.
    QVERIFY(!decodeHardwareRecord(record, 3, 24)->hasInputs);
    QVERIFY(!decodeHardwareRecord(record, 2, 16)->hasInputs);
}

void TestHardwareRecord::recordPastItsLengthIsIgnored()
{
    // Any bytes past the 69-byte length are ignored, so the offsets stay 0.
    QByteArray record = plainRecord(69) + QByteArray(32, char(0x05));
    const auto s = decodeHardwareRecord(record, 2, 24);
    QVERIFY(s.has_value());
    QVERIFY(!s->hasOffsets);
    QCOMPARE(s->offsets[0], 0);
}

void TestHardwareRecord::potentiometerRecord()
{
    // Each of the 8 bytes is a channel taken as is; 7 bytes give nothing.
    const auto channels = decodePotentiometerRecord(bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    QVERIFY(channels.has_value());
    QCOMPARE(*channels, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(*decodePotentiometerRecord(bytes({20, 32, 1, 9, 10, 11, 12, 200})),
             (QList<int>{20, 32, 1, 9, 10, 11, 12, 200}));
    QVERIFY(!decodePotentiometerRecord(bytes({1, 2, 3, 4, 5, 6, 7})).has_value());
}

void TestHardwareRecord::writePlanCommands_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("commands");
    // These six steps appear in every plan, in this order.
    const QStringList head{"~HB", "~BU", "~AT", "~OG", "~BN", "~PW"};
    // ~IT is added at the end for the 16-channel board, ~PD from firmware 3 on, and ~PR first from
    // firmware 23 on, so firmware 22 has none.
    QTest::newRow("fw 1, 16") << 1 << 16 << head + QStringList{"~IT"};
    QTest::newRow("fw 2, 32") << 2 << 32 << head;
    QTest::newRow("fw 3, 24") << 3 << 24 << head + QStringList{"~PD"};
    QTest::newRow("fw 22, 32") << 22 << 32 << head + QStringList{"~PD"};
    QTest::newRow("fw 23, 24") << 23 << 24 << QStringList{"~PR"} + head + QStringList{"~PD"};
    QTest::newRow("fw 26, 16") << 26 << 16 << QStringList{"~PR"} + head + QStringList{"~PD", "~IT"};
}

void TestHardwareRecord::writePlanCommands()
{
    QFETCH(int, firmware);
    QFETCH(int, model);
    QFETCH(QStringList, commands);
    QCOMPARE(commandsOf(hardwareWritePlan(defaultValues(), firmware, model)), commands);
}

void TestHardwareRecord::writePlanPayloads_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<int>("buzzer");
    QTest::addColumn<int>("autorun");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("payload");
    // Each step carries one byte: the baud code; the buzzer index + 1; autorun 0 → 2, 1 → 1, 2 →
    // 0x10; the group, or 0 when a set is chosen; the run count, with 0 meaning endless.
    QTest::newRow("4800") << "~HB" << 4800 << 0 << 0 << 0 << 0 << bytes({1});
    QTest::newRow("38400") << "~HB" << 38400 << 0 << 0 << 0 << 0 << bytes({4});
    QTest::newRow("115200") << "~HB" << 115200 << 0 << 0 << 0 << 0 << bytes({6});
    QTest::newRow("Open") << "~BU" << 9600 << 0 << 0 << 0 << 0 << bytes({1});
    QTest::newRow("Close") << "~BU" << 9600 << 1 << 0 << 0 << 0 << bytes({2});
    QTest::newRow("No") << "~AT" << 9600 << 0 << 0 << 0 << 0 << bytes({2});
    QTest::newRow("Yes") << "~AT" << 9600 << 0 << 1 << 0 << 0 << bytes({1});
    QTest::newRow("Action Groups Set") << "~AT" << 9600 << 0 << 2 << 0 << 0 << bytes({0x10});
    QTest::newRow("group with No") << "~OG" << 9600 << 0 << 0 << 9 << 0 << bytes({9});
    QTest::newRow("group with Yes") << "~OG" << 9600 << 0 << 1 << 254 << 0 << bytes({254});
    QTest::newRow("no group with a set") << "~OG" << 9600 << 0 << 2 << 9 << 0 << bytes({0});
    QTest::newRow("count 100 ('d')") << "~BN" << 9600 << 0 << 0 << 0 << 100 << bytes({100});
    QTest::newRow("endless") << "~BN" << 9600 << 0 << 0 << 0 << 0 << bytes({0});
}

void TestHardwareRecord::writePlanPayloads()
{
    QFETCH(QString, command);
    QFETCH(int, baudRate);
    QFETCH(int, buzzer);
    QFETCH(int, autorun);
    QFETCH(int, group);
    QFETCH(int, count);
    QFETCH(QByteArray, payload);
    HardwareFormValues v = defaultValues();
    v.baudRate = baudRate;
    v.buzzerIndex = buzzer;
    v.autorunIndex = autorun;
    v.runGroupIndex = group;
    v.runCount = count;
    // Firmware 26 on the 32-channel board runs every step that these rows look up.
    const auto plan = hardwareWritePlan(v, 26, 32);
    const SettingsWriteStep *step = stepOf(plan, command);
    QVERIFY(step);
    QCOMPARE(step->fields, QList<QByteArray>{payload});
}

void TestHardwareRecord::writePlanChannelsPerModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("channels");
    QTest::newRow("16") << 16 << 16;
    QTest::newRow("24") << 24 << 24;
    QTest::newRow("32") << 32 << 32;
    // An unknown model writes 16 channels.
    QTest::newRow("unknown model: 16") << 0 << 16;
}

void TestHardwareRecord::writePlanChannelsPerModel()
{
    QFETCH(int, model);
    QFETCH(int, channels);
    HardwareFormValues v = defaultValues();
    // ~PR carries the potentiometer channels as they are, one byte each.
    v.potentiometerChannels = {3, 1, 2, 32, 5, 6, 7, 8};
    for (int n = 0; n < kHardwareChannels; ++n) {
        // Start positions run from 500 to 2360 (channel 31 gives the pair (23, 60)) and offsets
        // from −16 to 15.
        v.startPositions[n] = 500 + 60 * n;
        v.offsets[n] = n - 16;
    }
    const auto plan = hardwareWritePlan(v, 26, model);
    QCOMPARE(stepOf(plan, "~PR")->fields, QList<QByteArray>{bytes({3, 1, 2, 32, 5, 6, 7, 8})});
    QList<QByteArray> pairs, offsets;
    for (int n = 0; n < channels; ++n) {
        // Each channel's start pair and its offset byte are each a field of their own, for the
        // model's channels only.
        pairs.append(bytes({(500 + 60 * n) / 100, (500 + 60 * n) % 100}));
        offsets.append(QByteArray(1, encodeOffset(n - 16)));
    }
    QCOMPARE(stepOf(plan, "~PW")->fields, pairs);
    QCOMPARE(stepOf(plan, "~PD")->fields, offsets);
}

void TestHardwareRecord::inputRecordPayload()
{
    // IN1 at "High", action Group, group 3; the other five at "Disable",
    // action Servo, channel 1.
    HardwareFormValues v = defaultValues();
    // Written as bytes: level index 0 → 3, 1 → 1, 2 → 2; action Servo → 2 and Group → 1; numbers
    // as they are. The markers and 18 single bytes make 21 fields.
    v.inputLevelIndexes = {1, 0, 0, 0, 0, 0};
    v.inputServo = {false, true, true, true, true, true};
    v.inputNumbers = {3, 1, 1, 1, 1, 1};
    const auto plan = hardwareWritePlan(v, 1, 16);
    const SettingsWriteStep *step = stepOf(plan, "~IT");
    QVERIFY(step);
    QCOMPARE(step->fields.size(), 21);
    QCOMPARE(step->fields.join(), QByteArray("#A") + bytes({1, 3, 3, 3, 3, 3}) + "#B" + bytes({1, 2, 2, 2, 2, 2})
                                      + "#C" + bytes({3, 1, 1, 1, 1, 1}));
    // Fields 1 to 6 are the levels after "#A"; index 0 again gives 3.
    v.inputLevelIndexes = {2, 1, 0, 2, 1, 0};
    QCOMPARE(stepOf(hardwareWritePlan(v, 1, 16), "~IT")->fields.mid(1, 6),
             (QList<QByteArray>{bytes({2}), bytes({1}), bytes({3}), bytes({2}), bytes({1}), bytes({3})}));
}

void TestHardwareRecord::duplicateChannels_data()
{
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("defaults") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << false;
    // Positions 3 and 7 both hold index 4.
    QTest::newRow("3 and 7 on channel 5") << QList<int>{0, 1, 4, 3, 8, 5, 4, 7} << true;
    QTest::newRow("first and last") << QList<int>{9, 1, 2, 3, 4, 5, 6, 9} << true;
    // High indexes that are all distinct are no duplicate.
    QTest::newRow("high channels") << QList<int>{31, 30, 29, 28, 27, 26, 25, 24} << false;
}

void TestHardwareRecord::duplicateChannels()
{
    QFETCH(QList<int>, indexes);
    QFETCH(bool, duplicate);
    QCOMPARE(hasDuplicateChannel(indexes), duplicate);
}

// QTEST_APPLESS_MAIN creates no application object.
QTEST_APPLESS_MAIN(TestHardwareRecord)
#include "tst_hardware_record.moc"
