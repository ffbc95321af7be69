// The gamepad settings record: what the form shows of a record, the record a
// form gives, the action-group text check and the writes the record goes in.
#include <QTest>

#include "bytes.h"
#include "connectguard.h"
#include "wireless_record.h"

using kalovan::WirelessForm;

// Lets a WirelessForm travel in a QTest data column, as the decode and encode rows need.
Q_DECLARE_METATYPE(WirelessForm)

namespace {

// Record layout the rows index into: bytes 0 to 3 hold the four face servos and 4 to 11 hold four
// two-byte values. Twenty two-byte group entries start at 12, so the jog servos start at 12 + 20 ×
// 2 = 52. There are twelve of them, and the mode byte sits at 64, for 65 bytes in all.
constexpr int kGroupAt = 12;
constexpr int kJogAt = 52;

using testkit::bytes;

// A form as one readable line per field, so a failed comparison shows where.
QStringList describe(const WirelessForm &f)
{
    // One space-joined string per array keeps the list at five entries, so QCOMPARE names the
    // field that differs.
    QStringList servos, values, jogs;
    for (int i = 0; i < kalovan::kWirelessFaceButtons; ++i) {
        servos << QString::number(f.faceServo[i]);
        values << QString::number(f.faceValue[i]);
    }
    for (int j = 0; j < kalovan::kWirelessJogButtons; ++j)
        jogs << QString::number(f.jogServo[j]);
    QStringList groups(f.groupText.begin(), f.groupText.end());
    return {"servo " + servos.join(' '), "value " + values.join(' '), "groups " + groups.join(' '),
            "jog " + jogs.join(' '), "mode " + QString::number(f.servoMode)};
}

// Fields not passed keep defaultWirelessForm's values. groupText is overwritten only for the first
// groups.size() entries, so an empty list keeps all twenty defaults.
WirelessForm formWith(std::array<int, 4> servo, std::array<int, 4> value, std::array<int, 12> jog, int mode,
                      const QStringList &groups = {})
{
    WirelessForm f = kalovan::defaultWirelessForm();
    f.faceServo = servo;
    f.faceValue = value;
    f.jogServo = jog;
    f.servoMode = mode;
    for (int k = 0; k < groups.size(); ++k)
        f.groupText[k] = groups.at(k);
    return f;
}

QStringList defaultGroups()
{
    QStringList groups;
    // "G0F1" to "G19F1", the texts of the default record's group entries {k, 1}.
    for (int k = 0; k < 20; ++k)
        groups << QStringLiteral("G%1F1").arg(k);
    return groups;
}

// The record of the form before any read: all servos, 1500, group k once,
// the paired jog servos, 32-servo mode.
QByteArray defaultRecord()
{
    // Each value is written as hundreds then the rest, so {15, 0} is 15 × 100 + 0 = 1500.
    QByteArray r = bytes({0, 0, 0, 0, 15, 0, 15, 0, 15, 0, 15, 0});
    for (int k = 0; k < 20; ++k)
        r += bytes({k, 1});
    r += bytes({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 0});
    return r;
}

} // namespace

// QTest runs each test with a matching _data function once per row of that function.
class TestWirelessRecord : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so each one fails on a connect warning.
    void init() { testkit::failOnConnectWarnings(); }

    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void encodeStopsAtTheFirstBadText();
    void decodeShowsWhatEncodeWrote();
    void groupTrigger_data();
    void groupTrigger();
    void writeFields();
};

void TestWirelessRecord::decode_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<WirelessForm>("form");

    // The jog servos of the default record, for the rows that leave them alone.
    const std::array<int, 12> pairs{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    // Never set: the form's own defaults, values in the middle rather than
    // the 500 their signed bytes would make.
    QTest::newRow("all 255") << QByteArray(65, '\xff') << kalovan::defaultWirelessForm();

    QStringList zeros;
    for (int k = 0; k < 20; ++k)
        zeros << "G0F0";
    // Zero group bytes read as "G0F0", a text parseGroupTrigger rejects because times is 0. The
    // zero values trip the Square rule and become 1500.
    QTest::newRow("all zero") << QByteArray(65, '\0')
                              << formWith({0, 0, 0, 0}, {1500, 1500, 1500, 1500}, {}, 0, zeros);

    QByteArray mapped = defaultRecord();
    // The value pairs {5,0}, {25,0}, {12,34} and {20,99} read as 500, 2500, 1234 and 2099; the
    // final mode byte 1 is the 6-servo mode.
    mapped.replace(0, 12, bytes({3, 32, 0, 7, 5, 0, 25, 0, 12, 34, 20, 99}));
    mapped[kGroupAt] = char(100);
    mapped[kGroupAt + 1] = char(3);
    // kGroupAt + 38 is the entry of group 19, the last of the twenty.
    mapped[kGroupAt + 38] = char(254);
    mapped[kGroupAt + 39] = char(254);
    mapped.replace(kJogAt, 13, bytes({9, 10, 2, 2, 3, 3, 4, 4, 5, 5, 6, 32, 1}));
    QStringList groups = defaultGroups();
    groups[0] = "G100F3";
    groups[19] = "G254F254";
    QTest::newRow("mapped, 6-servo mode")
        << mapped
        << formWith({3, 32, 0, 7}, {500, 2500, 1234, 2099}, {9, 10, 2, 2, 3, 3, 4, 4, 5, 5, 6, 32}, 1, groups);

    QByteArray squareZero = defaultRecord();
    squareZero.replace(4, 8, bytes({0, 0, 20, 0, 7, 50, 25, 0}));
    QTest::newRow("Square value 0 sets all four to 1500")
        << squareZero << formWith({0, 0, 0, 0}, {1500, 1500, 1500, 1500}, pairs, 0, defaultGroups());

    QByteArray signedValues = defaultRecord();
    // 200 as a signed byte is -56, so -5600 is raised to 500. {26,0} is 2600, lowered to 2500, and
    // {4,99} is 499, raised to 500. The last pair is the row's "never set" case and reads 1500.
    signedValues.replace(4, 8, bytes({200, 0, 26, 0, 4, 99, 0, 0xff}));
    QTest::newRow("values are signed and kept in range; one never set")
        << signedValues << formWith({0, 0, 0, 0}, {500, 2500, 500, 1500}, pairs, 0, defaultGroups());

    QByteArray servoBeyond = defaultRecord();
    // 33 and 255 both lie outside 0 to 32 and read as 0 ("All"), while 20 and 1 are kept.
    servoBeyond.replace(0, 4, bytes({33, 255, 20, 1}));
    QTest::newRow("face servo beyond 32 is All")
        << servoBeyond << formWith({0, 0, 20, 1}, {1500, 1500, 1500, 1500}, pairs, 0, defaultGroups());

    QByteArray unsetParts = defaultRecord();
    // Group 2's entry {255, 7} keeps its default group 2, and group 3's entry {40, 255} keeps its
    // default times 1. Jog byte 255 gives jog 3 its default 2, while jog byte 0 stays 0, and mode
    // byte 2 reads as 0.
    unsetParts.replace(kGroupAt + 4, 4, bytes({255, 7, 40, 255}));
    unsetParts[kJogAt + 3] = char(255);
    unsetParts[kJogAt + 4] = char(0);
    unsetParts[64] = char(2);
    groups = defaultGroups();
    groups[2] = "G2F7";
    groups[3] = "G40F1";
    QTest::newRow("unset parts get their defaults; mode 2 is 32-servo mode")
        << unsetParts << formWith({0, 0, 0, 0}, {1500, 1500, 1500, 1500}, {1, 1, 2, 2, 0, 3, 4, 4, 5, 5, 6, 6}, 0,
                                  groups);

    // Record bytes that read "OK" are ordinary data.
    QByteArray okInside = defaultRecord();
    okInside[kGroupAt + 2] = 'O';
    okInside[kGroupAt + 3] = 'K';
    groups = defaultGroups();
    groups[1] = "G79F75";
    QTest::newRow("bytes 79 75 inside") << okInside
                                        << formWith({0, 0, 0, 0}, {1500, 1500, 1500, 1500}, pairs, 0, groups);

    // Only the bytes that arrived count; the rest is never set.
    QByteArray shortRecord = defaultRecord().left(14);
    // Fourteen bytes cover the face servos, the four values and group 0's entry; everything after
    // them reads as the defaults.
    shortRecord.replace(0, 4, bytes({5, 6, 7, 8}));
    groups = defaultGroups();
    QTest::newRow("short record") << shortRecord
                                  << formWith({5, 6, 7, 8}, {1500, 1500, 1500, 1500}, pairs, 0, groups);
    QTest::newRow("nothing") << QByteArray() << kalovan::defaultWirelessForm();
}

void TestWirelessRecord::decode()
{
    QFETCH(QByteArray, record);
    QFETCH(WirelessForm, form);
    QCOMPARE(describe(kalovan::decodeWirelessRecord(record)), describe(form));
}

void TestWirelessRecord::encode_data()
{
    QTest::addColumn<WirelessForm>("form");
    QTest::addColumn<QByteArray>("record");

    QTest::newRow("defaults") << kalovan::defaultWirelessForm() << defaultRecord();

    QStringList groups = defaultGroups();
    groups[0] = "G100F3";
    groups[1] = "GF5";
    groups[2] = "GxF3";
    groups[19] = "G254F254";
    QByteArray mapped = defaultRecord();
    mapped.replace(0, 12, bytes({3, 32, 0, 7, 5, 0, 25, 0, 12, 34, 20, 99}));
    // "GF5" and "GxF3" encode their unreadable group as 0, giving {0, 5} and {0, 3}.
    mapped.replace(kGroupAt, 6, bytes({100, 3, 0, 5, 0, 3}));
    mapped.replace(kGroupAt + 38, 2, bytes({254, 254}));
    mapped.replace(kJogAt, 13, bytes({9, 10, 2, 2, 3, 3, 4, 4, 5, 5, 6, 32, 1}));
    QTest::newRow("mapped, 6-servo mode")
        << formWith({3, 32, 0, 7}, {500, 2500, 1234, 2099}, {9, 10, 2, 2, 3, 3, 4, 4, 5, 5, 6, 32}, 1, groups)
        << mapped;

    // Selectors left without a current item are written as "never set".
    QByteArray unselected = defaultRecord();
    // A face servo of -1 and a jog servo of 0 are both written as 255.
    unselected[1] = char(255);
    unselected[kJogAt] = char(255);
    unselected[kJogAt + 11] = char(255);
    QTest::newRow("no current items")
        << formWith({0, -1, 0, 0}, {1500, 1500, 1500, 1500}, {0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 0}, 0,
                    defaultGroups())
        << unselected;

    // A mode of -1 writes byte 0, the same as the default record.
    QTest::newRow("mode without a current item is 32-servo mode")
        << formWith({0, 0, 0, 0}, {1500, 1500, 1500, 1500}, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}, -1,
                    defaultGroups())
        << defaultRecord();
}

void TestWirelessRecord::encode()
{
    QFETCH(WirelessForm, form);
    QFETCH(QByteArray, record);
    // Starts at 99 so the last check proves encode sets it to -1 on success.
    int bad = 99;
    const std::optional<QByteArray> got = kalovan::encodeWirelessRecord(form, &bad);
    QVERIFY(got);
    // Hex with spaces makes a failure show the differing byte.
    QCOMPARE(got->toHex(' '), record.toHex(' '));
    QCOMPARE(bad, -1);
}

void TestWirelessRecord::encodeStopsAtTheFirstBadText()
{
    WirelessForm form = kalovan::defaultWirelessForm();
    // Both "G1F0" (times 0) and "" fail. The lower index is reported first, and index 9 only once
    // group 4 passes.
    form.groupText[4] = "G1F0";
    form.groupText[9] = "";
    int bad = -1;
    QVERIFY(!kalovan::encodeWirelessRecord(form, &bad));
    QCOMPARE(bad, 4);
    form.groupText[4] = "G4F1";
    QVERIFY(!kalovan::encodeWirelessRecord(form, &bad));
    QCOMPARE(bad, 9);
}

void TestWirelessRecord::decodeShowsWhatEncodeWrote()
{
    // The all-zero record's 0 jog servos come back as "never set", which
    // reads as the buttons' defaults.
    WirelessForm zero = kalovan::decodeWirelessRecord(QByteArray(65, '\0'));
    // The decoded "G0F0" texts would make encode fail, so they are replaced with a passing text
    // first.
    zero.groupText.fill("G0F1");
    const std::optional<QByteArray> record = kalovan::encodeWirelessRecord(zero);
    QVERIFY(record);
    QCOMPARE(record->mid(kJogAt, 12), QByteArray(12, '\xff'));
    WirelessForm expected = zero;
    for (int j = 0; j < 12; ++j)
        expected.jogServo[j] = kalovan::defaultJogServo(j);
    QCOMPARE(describe(kalovan::decodeWirelessRecord(*record)), describe(expected));

    // A face servo beyond a shortened list is written as 255 and reads "All".
    WirelessForm cut = kalovan::defaultWirelessForm();
    cut.faceServo[2] = -1;
    const WirelessForm back = kalovan::decodeWirelessRecord(*kalovan::encodeWirelessRecord(cut));
    QCOMPARE(back.faceServo[2], 0);
}

void TestWirelessRecord::groupTrigger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("times");
    QTest::newRow("default") << "G0F1" << true << 0 << 1;
    QTest::newRow("highest") << "G254F254" << true << 254 << 254;
    QTest::newRow("empty group is 0") << "GF5" << true << 0 << 5;
    QTest::newRow("group not a number is 0") << "GxF3" << true << 0 << 3;
    QTest::newRow("empty") << "" << false << 0 << 0;
    QTest::newRow("small g") << "g1F1" << false << 0 << 0;
    QTest::newRow("small f") << "G1f1" << false << 0 << 0;
    QTest::newRow("blank first") << " G1F1" << false << 0 << 0;
    QTest::newRow("no F") << "G1" << false << 0 << 0;
    QTest::newRow("two F") << "G1F1F" << false << 0 << 0;
    QTest::newRow("two F, each part good") << "G1F2F3" << false << 0 << 0;
    // 255 is rejected, unlike "GxF3", whose unreadable group becomes 0.
    QTest::newRow("group above 254") << "G255F1" << false << 0 << 0;
    QTest::newRow("negative group") << "G-1F1" << false << 0 << 0;
    QTest::newRow("times 0") << "G1F0" << false << 0 << 0;
    QTest::newRow("times above 254") << "G1F255" << false << 0 << 0;
    QTest::newRow("times not a number") << "G1Fx" << false << 0 << 0;
    QTest::newRow("times empty") << "G1F" << false << 0 << 0;
    // A group too big for an int reads as no number and so as 0, not as a failure like "G255F1".
    QTest::newRow("group beyond 32 bits") << "G99999999999F1" << true << 0 << 1;
}

void TestWirelessRecord::groupTrigger()
{
    QFETCH(QString, text);
    QFETCH(bool, passes);
    QFETCH(int, group);
    QFETCH(int, times);
    const std::optional<kalovan::GroupTrigger> got = kalovan::parseGroupTrigger(text);
    // Rejected texts are checked only for failing; their group and times columns go unused.
    QCOMPARE(bool(got), passes);
    if (got) {
        QCOMPARE(got->group, group);
        QCOMPARE(got->times, times);
    }
}

void TestWirelessRecord::writeFields()
{
    // The form's defaults go out in 27 writes.
    const QList<QByteArray> fields = kalovan::wirelessWriteFields(defaultRecord());
    // 1 servo write + 4 value writes + 20 group writes + 1 jog write + 1 mode write = 27, each
    // holding its part of the record.
    QList<QByteArray> expected{bytes({0, 0, 0, 0})};
    for (int i = 0; i < 4; ++i)
        expected << bytes({15, 0});
    for (int k = 0; k < 20; ++k)
        expected << bytes({k, 1});
    expected << bytes({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}) << bytes({0});
    QCOMPARE(fields, expected);
}

// Runs the tests without creating a QApplication.
QTEST_APPLESS_MAIN(TestWirelessRecord)
#include "tst_wireless_record.moc"
