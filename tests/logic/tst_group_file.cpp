// The action-group file without a window: what Export writes and what it
// cannot carry, and what Import takes from good, odd, broken and oversized
// files.
#include <QBuffer>
#include <QTest>

#include "connectguard.h"
#include "group_file.h"
#include "many_groups.h"

namespace {

// Imported groups as "group|text|alias" strings, for readable comparisons.
QStringList flat(const QList<kalovan::ImportedGroup> &groups)
{
    // The two-string arg fills %2 and %3 in a single pass, so a percent sign inside the text or
    // the alias is not expanded again.
    QStringList out;
    for (const kalovan::ImportedGroup &g : groups)
        out << QStringLiteral("%1|%2|%3").arg(g.group).arg(g.text, g.alias);
    return out;
}

// Holds one read: status stays NotValid and group stays −1 until readBytes copies in the reader's
// result.
struct Read {
    kalovan::GroupFileStatus status = kalovan::GroupFileStatus::NotValid;
    int group = -1;
    QList<kalovan::ImportedGroup> groups; // as handed over while reading
};

// Collects every group that readGroupFile hands over, in the order handed, then copies the status
// and group; it passes no pause callback.
Read readBytes(const QByteArray &bytes)
{
    Read read;
    const kalovan::GroupFileCheck check =
        kalovan::readGroupFile(bytes, [&read](const kalovan::ImportedGroup &g) { read.groups << g; });
    read.status = check.status;
    read.group = check.group;
    return read;
}

// A device without a size that gives zeros without end, counting them.
class Endless : public QIODevice
{
public:
    // Opening the device unbuffered sends each read straight to readData, so given counts exactly
    // the bytes that were asked for; being sequential, the device gives no size that a reader
    // could check up front.
    Endless() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    qint64 given = 0;

protected:
    // Fills the whole request with zeros and never returns 0 or −1, so the device never ends.
    qint64 readData(char *data, qint64 maxSize) override
    {
        memset(data, 0, size_t(maxSize));
        given += maxSize;
        return maxSize;
    }
    // The device is read-only, so every write fails.
    qint64 writeData(const char *, qint64) override { return -1; }
};

// The XML declaration that the writer puts before the root element.
const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace

class TestGroupFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { testkit::failOnConnectWarnings(); }

    void writesTheLayout();
    void roundTrip();
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void writeErrorIsReported();
    void uncarriable_data();
    void uncarriable();
    void groupLimits_data();
    void groupLimits();
    void readAtMost_data();
    void readAtMost();
    void endlessDeviceIsNotReadBeyondTheLimit();
    void pausesWhileGroupsAreTaken();
};

void TestGroupFile::writesTheLayout()
{
    // Group 0 has an empty text and an alias that needs escaping; group 1 has a text with markup
    // characters and a line break, and no alias.
    const QString texts[2] = {QString(), QStringLiteral("#1P1500T100\n#2P<&>\"'")};
    const QString aliases[2] = {QStringLiteral("wave & \"bow\""), QString()};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The count of 2 limits writing to the first two groups.
    QVERIFY(kalovan::writeGroupFile(&buffer, texts, aliases, 2));
    // The expected layout: four spaces per nesting level; &, <, > and " escaped in both the
    // attribute and the value; the apostrophe left as is; the newline written raw; and an empty
    // group still written.
    QCOMPARE(buffer.data(), kHead + "<Zembrix>\n"
                                    "    <Group id=\"0\" alias=\"wave &amp; &quot;bow&quot;\">\n"
                                    "        <value></value>\n"
                                    "    </Group>\n"
                                    "    <Group id=\"1\" alias=\"\">\n"
                                    "        <value>#1P1500T100\n#2P&lt;&amp;&gt;&quot;'</value>\n"
                                    "    </Group>\n"
                                    "</Zembrix>\n");
}

void TestGroupFile::roundTrip()
{
    // Every group is used; every third one stays empty.
    QString texts[kalovan::kGroupCount];
    QString aliases[kalovan::kGroupCount];
    QStringList expected;
    for (int g = 0; g < kalovan::kGroupCount; ++g) {
        if (g % 3 == 0)
            continue; // empty groups are not imported
        // The texts mix non-ASCII characters, markup characters and quotes; the servo number
        // cycles through 1 to 32.
        texts[g] = QStringLiteral("#%1P%2T100\n#2P1500D5 <&> \u00e9\u4e2d \"x\"").arg(g % 32 + 1).arg(500 + g);
        // Odd groups get an alias with markup and a non-ASCII character; even groups get none.
        aliases[g] = g % 2 ? QStringLiteral("alias %1 & <%2>").arg(g).arg(QChar(0x263A)) : QString();
        expected << QStringLiteral("%1|%2|%3").arg(g).arg(texts[g], aliases[g]);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Without a count, every group is written, the empty ones included, which gives 255 Group
    // elements even though only the non-empty ones come back.
    QVERIFY(kalovan::writeGroupFile(&buffer, texts, aliases));
    QCOMPARE(buffer.data().count("<Group "), 255);
    const Read read = readBytes(buffer.data());
    QCOMPARE(read.status, kalovan::GroupFileStatus::Valid);
    QCOMPARE(flat(read.groups), expected);
}

void TestGroupFile::reads_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("trimmed lines")
        << kHead + "<Zembrix><Group id=\"7\" alias=\"a\"><value>\n\n  #1P1500\n#2P800  \n\n</value></Group></Zembrix>"
        << QStringList{"7|#1P1500\n#2P800|a"};
    // A group with no id is filed under the last id seen.
    QTest::newRow("no id: the group before")
        << QByteArray("<Zembrix><Group id=\"3\" alias=\"x\"><value>A</value></Group>"
                      "<Group alias=\"y\"><value>B</value></Group></Zembrix>")
        << QStringList{"3|A|x", "3|B|y"};
    // A group with no alias takes the last alias seen.
    QTest::newRow("no alias: the alias before")
        << QByteArray("<Zembrix><Group id=\"1\" alias=\"x\"><value>A</value></Group>"
                      "<Group id=\"2\"><value>B</value></Group></Zembrix>")
        << QStringList{"1|A|x", "2|B|x"};
    // A value of only whitespace hands nothing over.
    QTest::newRow("blank value changes nothing")
        << QByteArray("<Zembrix><Group id=\"4\" alias=\"x\"><value>   \n </value></Group></Zembrix>") << QStringList{};
    // The element's name does not matter: id and alias are read from any element, and text
    // directly under the root counts too.
    QTest::newRow("id on any element, root included")
        << QByteArray("<Zembrix id=\"9\">top<other id=\"10\" alias=\"o\">deep</other></Zembrix>")
        << QStringList{"9|top|", "10|deep|o"};
    // A comment splits the character data into two pieces, and each is handed over on its own
    // under the same id.
    QTest::newRow("comment splits a value")
        << QByteArray("<Zembrix><Group id=\"5\" alias=\"\"><value>A<!-- c -->B</value></Group></Zembrix>")
        << QStringList{"5|A|", "5|B|"};
    // CDATA content is taken literally, so "<1>" needs no escaping.
    QTest::newRow("CDATA")
        << QByteArray("<Zembrix><Group id=\"6\" alias=\"\"><value><![CDATA[#1P<1>]]></value></Group></Zembrix>")
        << QStringList{"6|#1P<1>|"};
    // Only ids 0 to 254 are taken. D has no id, and the id before it was not a number, so D has no
    // group to fall back on and is passed over too.
    QTest::newRow("ids out of range or not numbers are passed over")
        << QByteArray("<Zembrix><Group id=\"255\" alias=\"\"><value>A</value></Group>"
                      "<Group id=\"-1\" alias=\"\"><value>B</value></Group>"
                      "<Group id=\"seven\" alias=\"\"><value>C</value></Group>"
                      "<Group alias=\"\"><value>D</value></Group>"
                      "<Group id=\"254\" alias=\"z\"><value>E</value></Group>"
                      "<Group id=\"0\" alias=\"\"><value>F</value></Group></Zembrix>")
        << QStringList{"254|E|z", "0|F|"};
    // An empty root is valid and hands nothing over.
    QTest::newRow("empty root") << QByteArray("<Zembrix/>") << QStringList{};
}

void TestGroupFile::reads()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, groups);
    const Read read = readBytes(xml);
    QCOMPARE(read.status, kalovan::GroupFileStatus::Valid);
    QCOMPARE(flat(read.groups), groups);
}

void TestGroupFile::refuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Well-formed so far, but with the root left open.
    const QByteArray good = "<Zembrix><Group id=\"1\" alias=\"\"><value>A</value></Group>";
    QTest::newRow("wrong root") << QByteArray("<Other><Group id=\"1\" alias=\"\"><value>A</value></Group></Other>");
    QTest::newRow("truncated") << good + "<Group id=\"2\" alias=\"\"><value>B</va";
    QTest::newRow("unclosed root") << good;
    // An error after good groups still makes the whole file NotValid, even though groups before it
    // were handed over.
    QTest::newRow("broken after good groups") << good + "<Group id=\"2\"><value>B</Group></Zembrix>";
    QByteArray junk;
    // 512 bytes that do not form XML.
    for (int i = 0; i < 512; ++i)
        junk.append(char((i * 151 + 7) % 256));
    QTest::newRow("binary junk") << junk;
    // An empty file counts as NotValid, not as a file with no groups.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("plain text") << QByteArray("#1P1500T100\n#2P800\n");
}

void TestGroupFile::refuses()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(readBytes(bytes).status, kalovan::GroupFileStatus::NotValid);
}

void TestGroupFile::writeErrorIsReported()
{
    const QString texts[1] = {QStringLiteral("#1P1500")};
    const QString aliases[1];
    QBuffer closed; // never opened: every write fails
    // The write must produce exactly this warning; QtTest fails the test if an expected message
    // never appears.
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): device not open");
    QVERIFY(!kalovan::writeGroupFile(&closed, texts, aliases, 1));
}

void TestGroupFile::uncarriable_data()
{
    QTest::addColumn<QStringList>("texts"); // group g's text at index g
    QTest::addColumn<QStringList>("aliases");
    QTest::addColumn<int>("group"); // -1: every group can be written
    QTest::addColumn<int>("line");
    QTest::addColumn<uint>("code");
    // (A CR in a text is carried too, but comes back as the reader's LF.)
    const QString tab = QStringLiteral("#1P1500\tT100\n#2P800");
    // A character outside the BMP, stored as a surrogate pair, together with markup characters;
    // all of them are carriable.
    const QString wide = QString::fromUtf8("\u00e9\u4e2d\U0001F600 <&>");
    // The CR sits in an alias, and the round trip below shows that it reads back unchanged.
    QTest::newRow("tab, line breaks, wide characters") << QStringList{tab, wide}
                                                       << QStringList{wide, tab + QStringLiteral("\r\n")} << -1
                                                       << 0 << 0u;
    QTest::newRow("U+0001 in a text") << QStringList{"#1P1500", "", "", "#1P1500\n#2P8" + QString(QChar(1)) + "00"}
                                      << QStringList{} << 3 << 2 << 0x01u;
    QTest::newRow("form feed in an alias")
        << QStringList{"#1P1500", "#1P900"} << QStringList{"", "page\fbreak"} << 1 << 0 << 0x0Cu;
    // Both the alias and the text of group 1 hold a bad character, and the alias is reported
    // because it is checked first.
    QTest::newRow("the alias comes before the text") << QStringList{"", "#1P9" + QString(QChar(2))}
                                                     << QStringList{"", QString(QChar(0x1F))} << 1 << 0 << 0x1Fu;
    QTest::newRow("U+FFFF") << QStringList{QString(QChar(0xFFFF))} << QStringList{} << 0 << 1 << 0xFFFFu;
    QTest::newRow("half a surrogate pair at the end") << QStringList{"#1P1500\n\n" + QString(QChar(0xD83D))}
                                                      << QStringList{} << 0 << 3 << 0xD83Du;
    // A low surrogate with no high half before it, in group 0's alias.
    QTest::newRow("low half alone") << QStringList{} << QStringList{"a" + QString(QChar(0xDE00)) + "b"} << 0 << 0
                                    << 0xDE00u;
}

void TestGroupFile::uncarriable()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, aliases);
    QFETCH(int, group);
    QFETCH(int, line);
    QFETCH(uint, code);
    // Group g's strings go to index g and the remaining groups stay empty.
    QString storeTexts[kalovan::kGroupCount];
    QString storeAliases[kalovan::kGroupCount];
    for (int g = 0; g < texts.size(); ++g)
        storeTexts[g] = texts.at(g);
    for (int g = 0; g < aliases.size(); ++g)
        storeAliases[g] = aliases.at(g);
    const std::optional<kalovan::UncarriableCharacter> found =
        kalovan::findUncarriableCharacter(storeTexts, storeAliases);
    // A negative group means nothing is expected to be found, so the round trip is checked
    // instead.
    if (group < 0) {
        QVERIFY(!found);
        // What is let through is carried: the file reads back as written.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(kalovan::writeGroupFile(&buffer, storeTexts, storeAliases));
        const Read read = readBytes(buffer.data());
        QCOMPARE(read.status, kalovan::GroupFileStatus::Valid);
        QStringList expected;
        for (int g = 0; g < texts.size(); ++g)
            expected << QStringLiteral("%1|%2|%3").arg(g).arg(storeTexts[g], storeAliases[g]);
        QCOMPARE(flat(read.groups), expected);
        return;
    }
    QVERIFY(found);
    // The group, the line and the code point must all match.
    QCOMPARE(*found, (kalovan::UncarriableCharacter{group, line, char32_t(code)}));
}

void TestGroupFile::groupLimits_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("tooLarge");       // the group named, -1 when the file is taken
    QTest::addColumn<QList<int>>("lengths"); // of the texts taken
    // A text of exactly kMaxGroupTextLength characters, padded with '0'.
    const QByteArray fullText = QByteArray("#1P1500T100").leftJustified(kalovan::kMaxGroupTextLength, '0');
    const QByteArray fullAlias(kalovan::kMaxGroupAliasLength, 'a');
    // Group 3 with its 6-character text always comes first, so the taken lengths start with 6; the
    // second group's text is wrapped in a line break and blanks.
    const auto file = [](const QByteArray &id, const QByteArray &alias, const QByteArray &text) {
        return "<Zembrix><Group id=\"3\" alias=\"\"><value>#1P900</value></Group><Group id=\"" + id
               + "\" alias=\"" + alias + "\"><value>\n  " + text + "  \n</value></Group></Zembrix>";
    };
    const int full = int(kalovan::kMaxGroupTextLength);
    // The blanks around the text are trimmed, so a full-length text still fits.
    QTest::newRow("a full text, blanks around it") << file("7", "", fullText) << -1 << QList<int>{6, full};
    // One character over the limit gives GroupTooLarge, naming group 7.
    QTest::newRow("one character more") << file("7", "", fullText + "0") << 7 << QList<int>{};
    QTest::newRow("a full alias") << file("8", fullAlias, "#1P1500") << -1 << QList<int>{6, 7};
    // An alias one character longer than kMaxGroupAliasLength names group 8.
    QTest::newRow("an alias one longer") << file("8", fullAlias + "a", "#1P1500") << 8 << QList<int>{};
    // Id 255 is outside 0 to 254, so its oversized text is passed over before any length check.
    QTest::newRow("a long text under no group is passed over") << file("255", "", fullText + "0") << -1
                                                               << QList<int>{6};
}

void TestGroupFile::groupLimits()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, tooLarge);
    QFETCH(QList<int>, lengths);
    const Read read = readBytes(xml);
    if (tooLarge >= 0) {
        QCOMPARE(read.status, kalovan::GroupFileStatus::GroupTooLarge);
        QCOMPARE(read.group, tooLarge);
        return;
    }
    QCOMPARE(read.status, kalovan::GroupFileStatus::Valid);
    QList<int> taken;
    for (const kalovan::ImportedGroup &g : read.groups)
        taken << int(g.text.size());
    QCOMPARE(taken, lengths);
}

void TestGroupFile::readAtMost_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("paused"); // the caller had a turn between two reads
    // An empty device is taken without a pause.
    QTest::newRow("empty") << 0 << 10 << true << false;
    // Exactly the limit is still taken, and a device this large gets the caller's pause between
    // reads.
    QTest::newRow("exactly the limit") << 3 * 1024 * 1024 << 3 * 1024 * 1024 << true << true;
    // One byte over is refused on the device's size alone, before any read, so the position stays
    // 0.
    QTest::newRow("one byte more") << 3 * 1024 * 1024 + 1 << 3 * 1024 * 1024 << false << false;
}

void TestGroupFile::readAtMost()
{
    QFETCH(int, size);
    QFETCH(int, limit);
    QFETCH(bool, taken);
    QFETCH(bool, paused);
    // A mark every 4096 bytes means that chunks copied out of order would not compare equal.
    QByteArray content(size, 'x');
    for (int i = 0; i < size; i += 4096)
        content[i] = char('a' + i % 26);
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    int pauses = 0;
    // The callback counts the pauses that readAtMost hands over between reads.
    const std::optional<QByteArray> read = kalovan::readAtMost(&buffer, limit, [&pauses] { ++pauses; });
    QCOMPARE(read.has_value(), taken);
    if (taken)
        QCOMPARE(*read, content);
    else
        QCOMPARE(buffer.pos(), 0); // its size alone refuses it
    QCOMPARE(pauses > 0, paused);
}

void TestGroupFile::endlessDeviceIsNotReadBeyondTheLimit()
{
    Endless device;
    // 5 MiB plus 7 bytes.
    const qint64 limit = 5 * 1024 * 1024 + 7;
    QVERIFY(!kalovan::readAtMost(&device, limit));
    // Exactly limit + 1 bytes are asked for: the one byte past the limit is enough to refuse, and
    // reading stops there.
    QCOMPARE(device.given, limit + 1);
}

void TestGroupFile::pausesWhileGroupsAreTaken()
{
    // A long file hands the caller's pause a turn all along, not only at its end.
    QList<int> takenAtPause;
    int taken = 0;
    // manyGroups(3000) gives a file that hands over 3000 groups; each pause records how many
    // groups had been taken by then.
    const kalovan::GroupFileCheck check = kalovan::readGroupFile(
        testkit::manyGroups(3000), [&taken](const kalovan::ImportedGroup &) { ++taken; },
        [&] { takenAtPause << taken; });
    QCOMPARE(check.status, kalovan::GroupFileStatus::Valid);
    QCOMPARE(taken, 3000);
    // At least three pauses, the first before 1000 groups and the last after 2000, show that the
    // pauses are spread across the whole read.
    QVERIFY2(takenAtPause.size() >= 3, qPrintable(QString::number(takenAtPause.size())));
    QVERIFY(takenAtPause.first() < 1000);
    QVERIFY(takenAtPause.last() > 2000);
}

// QTEST_APPLESS_MAIN creates no application object.
QTEST_APPLESS_MAIN(TestGroupFile)
#include "tst_group_file.moc"
