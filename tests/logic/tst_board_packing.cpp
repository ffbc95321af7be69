// The board's packed forms without a window: action groups and group lists
// packed for a download and unpacked from the board's answers, byte for
// byte, which answers the packing can have written, the group-number and
// decimal helpers, and what the board cannot keep.
#include <QTest>

#include "board_packing.h"
#include "connectguard.h"

namespace {

// Each int is narrowed to char, so values from 128 to 255 keep their byte pattern in the array.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Packed text as the bytes the link writes (one byte per character).
QByteArray wire(const QString &packed)
{
    // The packers return one character per byte. Latin-1 maps codes 0 to 255 onto the same byte
    // values, so the result matches the bytes columns.
    return packed.toLatin1();
}

// Group text as the raw unpacker gives it: markers for the letters, lines
// joined by CR LF.
QString rawText(QString text)
{
    // '#', 'P', 'T' and 'D' are swapped for '{', '|', '}' and 'z', so "#5P1500T100" becomes
    // "{5|1500}100".
    for (const auto &[letter, marker] : {std::pair{'#', '{'}, {'P', '|'}, {'T', '}'}, {'D', 'z'}})
        text.replace(QLatin1Char(letter), QLatin1Char(marker));
    // replace works in place and returns the text, so the same string comes back with each LF
    // widened to CR LF.
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Each UTF-16 code unit becomes an int, so packed characters compare as numbers: "{5" gives 123,
// 5.
QList<int> codes(const QString &text)
{
    QList<int> out;
    for (QChar c : text)
        out.append(c.unicode());
    return out;
}

} // namespace

class TestBoardPacking : public QObject
{
    Q_OBJECT

private slots:
    void init() { testkit::failOnConnectWarnings(); }

    void actionGroupBothWays_data();
    void actionGroupBothWays();
    void unpacksAsWritten_data();
    void unpacksAsWritten();
    void fromTheBoard_data();
    void fromTheBoard();
    void packers_data();
    void packers();
    void groupList_data();
    void groupList();
    void groupListFromTheBoard_data();
    void groupListFromTheBoard();
    void answerBytes_data();
    void answerBytes();
    void everyByteValue_data();
    void everyByteValue();
    void groupNumber_data();
    void groupNumber();
    void litoa_data();
    void litoa();
    void emptyStaysEmpty();
    void unstorable_data();
    void unstorable();
};

void TestBoardPacking::actionGroupBothWays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("packed");
    // A channel is '{' (0x7B) followed by its number byte. A pulse is '|' (0x7C) followed by two
    // pairs of digits, so 1500 is 15, 0 and 800 is 8, 0. T1000 is '}' 10, 0 and D500 is 'z' 5, 0.
    QTest::newRow("one line, two channels")
        << "#1P1500#2P800T1000D500"
        << bytes({0x7B, 0x01, 0x7C, 0x0F, 0x00, 0x7B, 0x02, 0x7C, 0x08, 0x00, 0x7D, 0x0A, 0x00, 0x7A, 0x05, 0x00});
    // After a delay, the next channel reads back as a new line, so the line break needs no byte of
    // its own.
    QTest::newRow("two lines, the break from the delay")
        << "#1P1500T1000D500\n#1P800T500D0"
        << bytes({0x7B, 0x01, 0x7C, 0x0F, 0x00, 0x7D, 0x0A, 0x00, 0x7A, 0x05, 0x00, 0x7B, 0x01, 0x7C, 0x08,
                  0x00, 0x7D, 0x05, 0x00, 0x7A, 0x00, 0x00});
    // The same channel again starts a line on unpacking, even with no time or delay in between.
    QTest::newRow("same channel without time starts a line")
        << "#1P1500\n#1P1600" << bytes({0x7B, 0x01, 0x7C, 0x0F, 0x00, 0x7B, 0x01, 0x7C, 0x10, 0x00});
    // T5 packs as 0, 5 and T105 as 1, 5. Channel 12 is the single byte 0x0C.
    QTest::newRow("move time only, short values")
        << "#12P2500T5\n#3P500T105" << bytes({0x7B, 0x0C, 0x7C, 0x19, 0x00, 0x7D, 0x00, 0x05, 0x7B, 0x03, 0x7C,
                                              0x05, 0x00, 0x7D, 0x01, 0x05});
    QTest::newRow("delay zero") << "#1P1500D0" << bytes({0x7B, 0x01, 0x7C, 0x0F, 0x00, 0x7A, 0x00, 0x00});
}

void TestBoardPacking::actionGroupBothWays()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, packed);
    // The row must hold both ways: the text packs to these bytes, and the bytes plus the end mark
    // "d" unpack to the text.
    QCOMPARE(wire(kalovan::packActionGroup(text)), packed);
    QCOMPARE(kalovan::unpackActionGroup(packed + "d"), text);
    // The raw unpacker joins lines with CR LF and keeps the markers.
    QCOMPARE(kalovan::Hex2str(packed + "d").count(QStringLiteral("\r\n")), text.count(QLatin1Char('\n')));
}

void TestBoardPacking::unpacksAsWritten_data()
{
    // Texts that do not come back as they went: what the board's form keeps.
    QTest::addColumn<QString>("text");
    // An empty packed cell skips the byte check, and only the unpacked text is compared with back.
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<QString>("back");
    // With no time or delay between them, two lines on different channels come back as one.
    QTest::newRow("two channels join one line") << "#1P1500\n#2P1600" << QByteArray() << "#1P1500#2P1600";
    // 50 packs as 0, 50, and the zero high pair reads back as a leading "0".
    QTest::newRow("short pulse keeps a zero") << "#1P50" << bytes({0x7B, 0x01, 0x7C, 0x00, 0x32}) << "#1P050";
    QTest::newRow("T0 before D") << "#1P1500T0D5" << QByteArray() << "#1P1500T0D5";
    QTest::newRow("T0 at the end") << "#1P1500T0" << QByteArray() << "#1P1500T0";
    QTest::newRow("T0 before a new line") << "#1P1500T0\n#2P900T10" << QByteArray() << "#1P1500T0\n#2P900T10";
    // 123 packs as 12 and 3, so only "#12" comes back and the trailing 3 is lost.
    QTest::newRow("three-digit channel") << "#123P1500" << bytes({0x7B, 0x0C, 0x03, 0x7C, 0x0F, 0x00})
                                         << "#12P1500";
    // 12345 splits into 12, 34, 5, and the move time reads back as a bare T.
    QTest::newRow("five-digit move time") << "#1P1500T12345D500"
                                          << bytes({0x7B, 0x01, 0x7C, 0x0F, 0x00, 0x7D, 0x0C, 0x22, 0x05, 0x7A,
                                                    0x05, 0x00})
                                          << "#1P1500TD500";
    // A trailing blank turns the delay into D0, and a delay placed before the move time also reads
    // back as D0.
    QTest::newRow("trailing blank") << "#1P1500T1000D500 " << QByteArray() << "#1P1500T1000D0";
    QTest::newRow("delay before move time") << "#1P1500D500T1000" << QByteArray() << "#1P1500D0T1000";
    // Digits ahead of the first '#' pack as 0, 15 and are passed over when unpacking.
    QTest::newRow("leading digits") << "15#1P1500" << bytes({0x00, 0x0F, 0x7B, 0x01, 0x7C, 0x0F, 0x00})
                                    << "#1P1500";
}

void TestBoardPacking::unpacksAsWritten()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, packed);
    QFETCH(QString, back);
    const QByteArray sent = wire(kalovan::packActionGroup(text));
    if (!packed.isEmpty())
        QCOMPARE(sent, packed);
    // The end mark "d" is added to the bytes, as in an answer from the board.
    QCOMPARE(kalovan::unpackActionGroup(sent + "d"), back);
}

void TestBoardPacking::fromTheBoard_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("text");
    // One byte after a marker, then the end mark: 0 after T gives a bare "T", 255 gives "T0", and
    // 7 after D gives "D7".
    QTest::newRow("T without digits") << bytes({0x7D, 0x00, 0x64}) << "T";
    QTest::newRow("T 255 reads 0") << bytes({0x7D, 0xFF, 0x64}) << "T0";
    QTest::newRow("D of one byte") << bytes({0x7A, 0x07, 0x64}) << "D7";
    QTest::newRow("D of one byte, then a line")
        << bytes({0x7A, 0x05, 0x7B, 0x01, 0x7C, 0x0F, 0x00, 0x64}) << "D5\n#1P1500";
    QTest::newRow("end mark alone") << QByteArray("d") << "";
    // 0xF0 reads as the signed value -16, followed by 10, so the pulse reads back as "-1610".
    QTest::newRow("negative byte reads signed") << bytes({0x7B, 0x01, 0x7C, 0xF0, 0x0A, 0x64}) << "#1P-1610";
    // Stray bytes ahead of the first marker are passed over, whatever they
    // are: the second one equal to the first channel opens no empty line.
    const QByteArray line = bytes({0x7B, 0x05, 0x7C, 0x0F, 0x00, 0x7D, 0x01, 0x00, 0x64});
    QTest::newRow("a line") << line << "#5P1500T100";
    QTest::newRow("a zero byte before it") << bytes({0x00}) + line << "#5P1500T100";
    QTest::newRow("two strays, the second its channel") << bytes({0x00, 0x05}) + line << "#5P1500T100";
    QTest::newRow("three strays, the second its channel") << bytes({0x6B, 0x05, 0x01}) + line << "#5P1500T100";
    QTest::newRow("an end mark, then its channel") << bytes({0x64, 0x05}) + line << "#5P1500T100";
    // Sixteen strays, the second equal to the channel, are still passed over.
    QTest::newRow("16 strays, the second its channel")
        << bytes({0x00, 0x05}) + QByteArray(14, 'k') + line << "#5P1500T100";
    // More strays than an answer may hold ahead of its form are judged, and
    // values pass; they are passed over all the same.
    QTest::newRow("17 values, the second its channel") << QByteArray(17, 0x05) + line << "#5P1500T100";
    // The channel that started a line still starts the next one.
    QTest::newRow("two strays, then two lines on that channel")
        << bytes({0x00, 0x01, 0x7B, 0x01, 0x7C, 0x0F, 0x00, 0x7B, 0x01, 0x7C, 0x10, 0x00, 0x64})
        << "#1P1500\n#1P1600";
}

void TestBoardPacking::fromTheBoard()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, text);
    // Each an answer Read All takes and stores as it unpacks.
    QVERIFY(kalovan::isActionGroupAnswer(answer));
    // Hex2str must give the same text as unpackActionGroup, but with markers and CR LF, which
    // rawText builds from the expected text.
    QCOMPARE(kalovan::unpackActionGroup(answer), text);
    QCOMPARE(kalovan::Hex2str(answer), rawText(text));
}

void TestBoardPacking::packers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("action");
    QTest::addColumn<QList<int>>("group");
    QTest::addColumn<QList<int>>("wide");
    // For "7", str2Hex writes 0, 7 while the other two packers write 7. For "254", str2Hex and
    // str2Hex_Group write 2, 54 and str2Hex2 writes 254.
    QTest::newRow("one digit") << "7" << QList<int>{0, 7} << QList<int>{7} << QList<int>{7};
    QTest::newRow("three digits") << "254" << QList<int>{2, 54} << QList<int>{2, 54} << QList<int>{254};
    QTest::newRow("100") << "100" << QList<int>{1, 0} << QList<int>{1, 0} << QList<int>{100};
    // The packers split "12345" differently: 12, 34, 5 for str2Hex, 1, 23, 45 for str2Hex_Group
    // and 123, 45 for str2Hex2.
    QTest::newRow("five digits") << "12345" << QList<int>{12, 34, 5} << QList<int>{1, 23, 45}
                                 << QList<int>{123, 45};
    QTest::newRow("channel after marker") << "{5|800" << QList<int>{'{', 5, '|', 8, 0}
                                          << QList<int>{'{', 5, '|', 8, 0} << QList<int>{'{', 5, '|', 800};
    // Characters other than digits pass through with their own codes. In this row, str2Hex still
    // pads the lone 1 to 0, 1.
    QTest::newRow("other characters pass") << "a-1" << QList<int>{'a', '-', 0, 1} << QList<int>{'a', '-', 1}
                                           << QList<int>{'a', '-', 1};
    // Decimal digits outside ASCII are packed as 0.
    QTest::newRow("other decimal digits count as 0")
        << QString::fromUtf8("\u0663\u0664") << QList<int>{0, 0} << QList<int>{0} << QList<int>{0};
}

void TestBoardPacking::packers()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, action);
    QFETCH(QList<int>, group);
    QFETCH(QList<int>, wide);
    QCOMPARE(codes(kalovan::str2Hex(text)), action);
    QCOMPARE(codes(kalovan::str2Hex_Group(text)), group);
    QCOMPARE(codes(kalovan::str2Hex2(text)), wide);
}

void TestBoardPacking::groupList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("packed");
    // In a list, 'y' (121) comes before the group number, 'x' (120) before the F value, and 'v'
    // (118) between records. 205 packs as 2, 5, while 12 and 71 are single bytes.
    QTest::newRow("G1, G2F3") << "G1\nG2F3" << bytes({0x79, 0x01, 0x76, 0x79, 0x02, 0x78, 0x03});
    QTest::newRow("G12, G205F10") << "G12\nG205F10" << bytes({0x79, 0x0C, 0x76, 0x79, 0x02, 0x05, 0x78, 0x0A});
    QTest::newRow("G1, G71F3") << "G1\nG71F3" << bytes({0x79, 0x01, 0x76, 0x79, 0x47, 0x78, 0x03});
}

void TestBoardPacking::groupList()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, packed);
    // packGroupList writes the 'v' separators, so the packed bytes are compared as written before
    // the board's form is tested.
    QCOMPARE(wire(kalovan::packGroupList(text)), packed);
    // The board keeps the records without their separators.
    QCOMPARE(kalovan::unpackGroupList(QByteArray(packed).replace('v', QByteArray()) + "d"), text);
}

void TestBoardPacking::groupListFromTheBoard_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("raw");
    // Hex2str2 writes 'y' and 'x' as letters and each value byte as decimal digits. The pair 2, 54
    // gives "254" and 1, 0 gives "100".
    QTest::newRow("two records") << bytes({0x79, 0x01, 0x79, 0x02, 0x78, 0x03, 0x64}) << "y1\r\ny2x3";
    QTest::newRow("pairs as two digits") << bytes({0x79, 0x02, 0x36, 0x79, 0x01, 0x00, 0x78, 0x0A, 0x64})
                                         << "y254\r\ny100x10";
    // A 'v' inside a record is not a separator here; its value, 118, appears as digits, giving
    // "1118".
    QTest::newRow("separator inside a record") << bytes({0x79, 0x01, 0x76, 0x79, 0x02, 0x64}) << "y1118\r\ny2";
    // In this row, the value 5 ahead of the first record is dropped but the 'x' is kept.
    QTest::newRow("bytes before the first record") << bytes({0x05, 0x78, 0x79, 0x07, 0x64}) << "xy7";
    QTest::newRow("two strays before the first marker")
        << bytes({0x00, 0x01, 0x79, 0x01, 0x79, 0x02, 0x78, 0x03, 0x64}) << "y1\r\ny2x3";
    QTest::newRow("an end mark and a letter before the first marker")
        << bytes({0x64, 0x6B, 0x79, 0x01, 0x79, 0x02, 0x78, 0x03, 0x64}) << "y1\r\ny2x3";
    QTest::newRow("end mark alone") << QByteArray("d") << "";
}

void TestBoardPacking::groupListFromTheBoard()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, raw);
    // Hex2str2 takes a QString, and fromLatin1 keeps one character per byte.
    QCOMPARE(kalovan::Hex2str2(QString::fromLatin1(answer)), raw);
}

void TestBoardPacking::answerBytes_data()
{
    // Answers as the read hands them over, end mark included.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("actionData");
    QTest::addColumn<bool>("groupList");
    // What the packers write comes back as it went, with the end mark.
    for (const char *text : {"#1P1500#2P800T1000D500", "#1P1500T1000D500\n#1P800T500D0",
                             "#12P2500T5\n#3P500T105", "#99P9999T9999D9999", "#1P500D0\n#1P2500D0"}) {
        const QByteArray packed = wire(kalovan::packActionGroup(QString::fromLatin1(text)));
        // The round trip is checked while the rows are built, so a packer that stops reading back
        // fails before any answer row runs.
        QCOMPARE(kalovan::unpackActionGroup(packed + "d"), QString::fromLatin1(text));
        QTest::addRow("packed \"%s\"", text) << packed + "d" << true << false;
    }
    for (const char *text : {"G1\nG2F3", "G12\nG205F10\nG3\nG254F99", "G0F0"}) {
        const QByteArray packed = wire(kalovan::packGroupList(QString::fromLatin1(text)));
        // With the 'v' separators removed, the bytes are what the board keeps. Both forms, each
        // with "d", are rows that must pass as group lists.
        const QByteArray kept = QByteArray(packed).replace('v', QByteArray());
        QCOMPARE(kalovan::unpackGroupList(kept + "d"), QString::fromLatin1(text));
        QTest::addRow("packed list \"%s\"", text) << packed + "d" << false << true;
        QTest::addRow("list \"%s\" as the board keeps it", text) << kept + "d" << false << true;
    }
    // An empty answer fits both forms, and so does one value before the end mark.
    QTest::newRow("end mark alone") << QByteArray("d") << true << true;
    QTest::newRow("one value, then the end mark") << bytes({0x05, 0x64}) << true << true;
    // The markers and the value 99 pass as action data but not as a list, whose markers are 'v',
    // 'x' and 'y'.
    QTest::newRow("all four action markers and 99") << bytes({0x7B, 0x7C, 0x7D, 0x7A, 0x63, 0x64}) << true
                                                    << false;
    QTest::newRow("nothing at all") << QByteArray() << false << false;
    // Every answer must end in exactly one "d": a missing one, bytes after it, a "d" in the middle
    // or two of them all fail both checks.
    QTest::newRow("no end mark") << bytes({0x7B, 0x01, 0x7C, 0x0F, 0x00}) << false << false;
    QTest::newRow("bytes after the end mark") << bytes({0x7B, 0x01, 0x64, 0x05}) << false << false;
    QTest::newRow("a stray end mark inside") << bytes({0x7B, 0x01, 0x64, 0x7C, 0x0F, 0x00, 0x64}) << false
                                            << false;
    QTest::newRow("two end marks") << QByteArray("dd") << false << false;
    // Bytes from 128 up read as negative numbers in action data, as the
    // board may send them; a group list has no such values.
    QTest::newRow("a move time of 255 before the end mark") << bytes({0x7B, 0x01, 0x7C, 0x0F, 0x00, 0x7D, 0xFF, 0x64})
                                                           << true << false;
    QTest::newRow("a channel of -43") << bytes({0x7B, 0xD5, 0x64}) << true << false;
    QTest::newRow("noise holding one end mark") << bytes({0xA7, 0x13, 0x6B, 0x5C, 0x91, 0x64}) << false
                                                << false;
    // One byte before the end mark is an empty answer, whatever the byte.
    QTest::newRow("a tilde, as short as an empty group") << bytes({0x7E, 0x64}) << true << true;
    QTest::newRow("two letters without a marker") << bytes({0x7E, 0x6B, 0x64}) << false << false;
    // A stray byte ahead of the answer is passed over when unpacking; noise
    // without any marker is no empty group.
    QTest::newRow("a stray byte before a list") << bytes({0xFF, 0x79, 0x01, 0x78, 0x03, 0x64}) << false << true;
    QTest::newRow("a stray letter before action data") << bytes({0x6B, 0x7B, 0x01, 0x7C, 0x0F, 0x00, 0x64})
                                                       << true << false;
    QTest::newRow("letters alone") << bytes({0x6B, 0x6B, 0x6B, 0x64}) << false << false;
    QTest::newRow("a zero byte, then a letter, then a list") << bytes({0x00, 0x6B, 0x79, 0x01, 0x64}) << false
                                                             << true;
    QTest::newRow("a letter after the first marker") << bytes({0x79, 0x01, 0x6B, 0x79, 0x02, 0x64}) << false
                                                     << false;
    // 100 ('d') is not a value byte, since values stop at 99, so in place of a pulse it fails both
    // checks.
    QTest::newRow("a value of 100 in place of a pulse") << bytes({0x7B, 0x01, 0x7C, 0x65, 0x00, 0x64}) << false
                                                       << false;
    // The bytes ahead of a form's first marker are passed over by its
    // unpacking: only what follows it is judged.
    QTest::newRow("a group-list marker in action data") << bytes({0x7B, 0x01, 0x79, 0x02, 0x64}) << false
                                                       << true;
    QTest::newRow("an action marker in a group list") << bytes({0x79, 0x01, 0x7B, 0x02, 0x64}) << true
                                                     << false;
    // Up to sixteen stray bytes ahead of the first marker are accepted; seventeen fail, for either
    // form.
    QTest::newRow("16 stray bytes before a list") << QByteArray(16, 'k') + bytes({0x79, 0x01, 0x64}) << false
                                                  << true;
    QTest::newRow("17 stray bytes before a list") << QByteArray(17, 'k') + bytes({0x79, 0x01, 0x64}) << false
                                                  << false;
    QTest::newRow("16 stray bytes before action data") << QByteArray(16, 'k') + bytes({0x7B, 0x01, 0x64})
                                                       << true << false;
    QTest::newRow("17 stray bytes before action data") << QByteArray(17, 'k') + bytes({0x7B, 0x01, 0x64})
                                                       << false << false;
}

void TestBoardPacking::answerBytes()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, actionData);
    QFETCH(bool, groupList);
    QCOMPARE(kalovan::isActionGroupAnswer(answer), actionData);
    QCOMPARE(kalovan::isGroupListAnswer(answer), groupList);
}

void TestBoardPacking::everyByteValue_data()
{
    // Each byte value among packed bytes: values 0 to 99, then the markers,
    // "v" (118), "x" (120), "y" (121) of a list and "z" (122), "{" (123),
    // "|" (124), "}" (125) of action data; "d" (100) only closes. Action
    // data also holds bytes from 128 up (negative numbers).
    QTest::addColumn<int>("byte");
    QTest::addColumn<bool>("actionData");
    QTest::addColumn<bool>("groupList");
    // All 256 byte values are covered. Action data accepts values 0 to 99, markers 122 to 125 and
    // bytes from 128 up; a list accepts values 0 to 99 and 118, 120 and 121.
    for (int b = 0; b < 256; ++b) {
        const bool value = b <= 99;
        QTest::addRow("%d", b) << b << (value || (b >= 122 && b <= 125) || b >= 128)
                               << (value || b == 118 || b == 120 || b == 121);
    }
}

void TestBoardPacking::everyByteValue()
{
    QFETCH(int, byte);
    QFETCH(bool, actionData);
    QFETCH(bool, groupList);
    // Each byte is tried in a value position inside an otherwise well-formed answer of each form.
    QCOMPARE(kalovan::isActionGroupAnswer(bytes({0x7B, 0x01, 0x7C, byte, 0x00, 0x64})), actionData);
    QCOMPARE(kalovan::isGroupListAnswer(bytes({0x79, 0x01, 0x78, byte, 0x64})), groupList);
    // Twice, without a marker of the form before it: judged as well.
    QCOMPARE(kalovan::isActionGroupAnswer(bytes({byte, byte, 0x64})), actionData);
    QCOMPARE(kalovan::isGroupListAnswer(bytes({byte, byte, 0x64})), groupList);
    // Alone before the end mark it is an empty answer, whatever it is (but
    // a second end mark).
    QCOMPARE(kalovan::isActionGroupAnswer(bytes({byte, 0x64})), byte != 0x64);
    QCOMPARE(kalovan::isGroupListAnswer(bytes({byte, 0x64})), byte != 0x64);
}

void TestBoardPacking::groupNumber_data()
{
    QTest::addColumn<int>("group");
    // Each group number, written by litoa and packed by str2Hex2, must come back as one character
    // whose code is the number itself.
    QTest::newRow("0") << 0;
    QTest::newRow("5") << 5;
    QTest::newRow("254") << 254;
}

void TestBoardPacking::groupNumber()
{
    QFETCH(int, group);
    char buffer[10];
    QVERIFY(kalovan::litoa(group, buffer, int(sizeof buffer)));
    QCOMPARE(codes(kalovan::str2Hex2(QString::fromLatin1(buffer))), QList<int>{group});
}

void TestBoardPacking::litoa_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("text"); // empty: null
    // litoa gives null for a size of 0, for a size of 31 in this row, and when the digits plus the
    // closing zero do not fit. 12345 needs six bytes, so a size of 5 fails, while 1234 fits.
    QTest::newRow("254 in 10") << 254 << 10 << QByteArray("254");
    QTest::newRow("size 0") << 254 << 0 << QByteArray();
    QTest::newRow("size 31") << 254 << 31 << QByteArray();
    QTest::newRow("12345 in 5") << 12345 << 5 << QByteArray();
    QTest::newRow("1234 in 5") << 1234 << 5 << QByteArray("1234");
    // "-17" plus the closing zero takes exactly four bytes.
    QTest::newRow("negative") << -17 << 4 << QByteArray("-17");
}

void TestBoardPacking::litoa()
{
    QFETCH(int, value);
    QFETCH(int, size);
    QFETCH(QByteArray, text);
    char buffer[32];
    // Filling the buffer with 'X' shows where litoa stopped writing.
    std::fill(std::begin(buffer), std::end(buffer), 'X');
    const char *got = kalovan::litoa(value, buffer, size);
    if (text.isEmpty()) {
        QVERIFY(!got);
        return;
    }
    // On success, litoa returns the buffer it was given.
    QCOMPARE(got, static_cast<const char *>(buffer));
    QCOMPARE(QByteArray(got), text);
    QCOMPARE(buffer[text.size() + 1], 'X'); // nothing written past the zero
    // A null buffer gives null for every row's value and size.
    QVERIFY(!kalovan::litoa(value, nullptr, size));
}

void TestBoardPacking::emptyStaysEmpty()
{
    QVERIFY(kalovan::str2Hex(QString()).isEmpty());
    QVERIFY(kalovan::str2Hex_Group(QString()).isEmpty());
    QVERIFY(kalovan::str2Hex2(QString()).isEmpty());
    QVERIFY(kalovan::Hex2str(QByteArray()).isEmpty());
    QVERIFY(kalovan::Hex2str2(QString()).isEmpty());
    // A text made only of line breaks packs to nothing.
    QVERIFY(kalovan::packActionGroup(QStringLiteral("\n\r\n")).isEmpty());
}

void TestBoardPacking::unstorable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line"); // 0: storable
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("what");
    using U = kalovan::UnstorableLine;
    // Lines may end in CR LF, and blank lines are counted, so line numbers follow the text as
    // written.
    QTest::newRow("lines of the program") << "#1P1500#2P800T1000D500\r\n\n#32P2500T9999D0" << 0 << 0 << "";
    // The first unstorable line is reported with its number, counted from 1, and the character at
    // fault.
    QTest::newRow("lower-case d") << "#1P1500T1000\n#1P1600d500" << 2 << int(U::Character) << "d";
    QTest::newRow("lower-case p") << "#1p1500" << 1 << int(U::Character) << "p";
    QTest::newRow("marker character") << "#1P1500{" << 1 << int(U::Character) << "{";
    QTest::newRow("blank") << "#1P1500 T100" << 1 << int(U::Character) << " ";
    QTest::newRow("other decimal digit") << QString::fromUtf8("#1P15\u0663") << 1 << int(U::Character)
                                         << QString::fromUtf8("\u0663");
    // A value longer than four digits is a LongValue, and the row expects it named as text.
    QTest::newRow("five-digit delay") << "#1P1500\n#2P1500\n#3P900D10000" << 3 << int(U::LongValue) << "10000";
    QTest::newRow("four digits are fine") << "#99P9999T9999D9999" << 0 << 0 << "";
    QTest::newRow("channel 100") << "#100P1500" << 1 << int(U::Channel) << "100";
    // Texts made of the right characters that still read back as other text.
    QTest::newRow("pulse marker without a value") << "#1P" << 1 << int(U::ReadsBack) << "#1P10000";
    QTest::newRow("digits before the first channel") << "15#1P1500" << 1 << int(U::ReadsBack) << "#1P1500";
    QTest::newRow("the first channel's number before it") << "5#5P1500" << 1 << int(U::ReadsBack) << "#5P1500";
    // The CR LF and the blank line count as lines, so the line at fault is number 3.
    QTest::newRow("the line at fault is named")
        << "#1P1500T100\r\n\n15#1P1500T100" << 3 << int(U::ReadsBack) << "#1P1500T100";
    QTest::newRow("leading zero") << "#1P0800T100" << 1 << int(U::ReadsBack) << "#1P800T100";
    // A channel after a move time reads back on a new line.
    QTest::newRow("a channel after a move time starts a line")
        << "#1P1500T100#2P900" << 1 << int(U::ReadsBack) << "#1P1500T100\n#2P900";
    // Two lines without time or delay on different channels read back joined into one.
    QTest::newRow("lines without time or delay join") << "#1P1500\n#2P1600T100" << 1 << int(U::ReadsBack)
                                                      << "#1P1500#2P1600T100";
    // It is the second line that joins the next one here, because the first and second share a
    // channel and stay apart.
    QTest::newRow("a line joins the next one on another channel")
        << "#1P1500\n#1P1600\n#2P700D40" << 2 << int(U::ReadsBack) << "#1P1600#2P700D40";
    QTest::newRow("the same channel again starts a line") << "#1P1500\n#1P1600\n#1P700D40" << 0 << 0 << "";
    QTest::newRow("line breaks only") << "\n\r\n" << 0 << 0 << "";
}

void TestBoardPacking::unstorable()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, kind);
    QFETCH(QString, what);
    const std::optional<kalovan::UnstorableLine> found = kalovan::findUnstorableLine(text);
    QCOMPARE(found.has_value(), line != 0);
    if (!found)
        return;
    QCOMPARE(found->line, line);
    QCOMPARE(int(found->kind), kind);
    QCOMPARE(found->what, what);
}

QTEST_APPLESS_MAIN(TestBoardPacking)
#include "tst_board_packing.moc"
