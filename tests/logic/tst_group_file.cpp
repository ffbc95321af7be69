// The action-group file without a window: what Export writes, and what
// Import takes from good, odd and broken files.
#include <QBuffer>
#include <QTest>

#include "connectguard.h"
#include "group_file.h"

namespace {

// Imported groups as "group|text|alias" strings, for readable comparisons.
QStringList flat(const QList<kalovan::ImportedGroup> &groups)
{
    QStringList out;
    for (const kalovan::ImportedGroup &g : groups)
        out << QStringLiteral("%1|%2|%3").arg(g.group).arg(g.text, g.alias);
    return out;
}

kalovan::GroupFileContent readBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return kalovan::readGroupFile(&buffer);
}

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
};

void TestGroupFile::writesTheLayout()
{
    const QString texts[2] = {QString(), QStringLiteral("#1P1500T100\n#2P<&>\"'")};
    const QString aliases[2] = {QStringLiteral("wave & \"bow\""), QString()};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(kalovan::writeGroupFile(&buffer, texts, aliases, 2));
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
    QString texts[kalovan::kGroupCount];
    QString aliases[kalovan::kGroupCount];
    QStringList expected;
    for (int g = 0; g < kalovan::kGroupCount; ++g) {
        if (g % 3 == 0)
            continue; // empty groups are not imported
        texts[g] = QStringLiteral("#%1P%2T100\n#2P1500D5 <&> \u00e9\u4e2d \"x\"").arg(g % 32 + 1).arg(500 + g);
        aliases[g] = g % 2 ? QStringLiteral("alias %1 & <%2>").arg(g).arg(QChar(0x263A)) : QString();
        expected << QStringLiteral("%1|%2|%3").arg(g).arg(texts[g], aliases[g]);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(kalovan::writeGroupFile(&buffer, texts, aliases));
    QCOMPARE(buffer.data().count("<Group "), 255);
    const kalovan::GroupFileContent read = readBytes(buffer.data());
    QVERIFY(read.valid);
    QCOMPARE(flat(read.groups), expected);
}

void TestGroupFile::reads_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("trimmed lines")
        << kHead + "<Zembrix><Group id=\"7\" alias=\"a\"><value>\n\n  #1P1500\n#2P800  \n\n</value></Group></Zembrix>"
        << QStringList{"7|#1P1500\n#2P800|a"};
    QTest::newRow("no id: the group before")
        << QByteArray("<Zembrix><Group id=\"3\" alias=\"x\"><value>A</value></Group>"
                      "<Group alias=\"y\"><value>B</value></Group></Zembrix>")
        << QStringList{"3|A|x", "3|B|y"};
    QTest::newRow("no alias: the alias before")
        << QByteArray("<Zembrix><Group id=\"1\" alias=\"x\"><value>A</value></Group>"
                      "<Group id=\"2\"><value>B</value></Group></Zembrix>")
        << QStringList{"1|A|x", "2|B|x"};
    QTest::newRow("blank value changes nothing")
        << QByteArray("<Zembrix><Group id=\"4\" alias=\"x\"><value>   \n </value></Group></Zembrix>") << QStringList{};
    QTest::newRow("id on any element, root included")
        << QByteArray("<Zembrix id=\"9\">top<other id=\"10\" alias=\"o\">deep</other></Zembrix>")
        << QStringList{"9|top|", "10|deep|o"};
    QTest::newRow("comment splits a value")
        << QByteArray("<Zembrix><Group id=\"5\" alias=\"\"><value>A<!-- c -->B</value></Group></Zembrix>")
        << QStringList{"5|A|", "5|B|"};
    QTest::newRow("CDATA")
        << QByteArray("<Zembrix><Group id=\"6\" alias=\"\"><value><![CDATA[#1P<1>]]></value></Group></Zembrix>")
        << QStringList{"6|#1P<1>|"};
    QTest::newRow("ids out of range or not numbers are passed over")
        << QByteArray("<Zembrix><Group id=\"255\" alias=\"\"><value>A</value></Group>"
                      "<Group id=\"-1\" alias=\"\"><value>B</value></Group>"
                      "<Group id=\"seven\" alias=\"\"><value>C</value></Group>"
                      "<Group alias=\"\"><value>D</value></Group>"
                      "<Group id=\"254\" alias=\"z\"><value>E</value></Group>"
                      "<Group id=\"0\" alias=\"\"><value>F</value></Group></Zembrix>")
        << QStringList{"254|E|z", "0|F|"};
    QTest::newRow("empty root") << QByteArray("<Zembrix/>") << QStringList{};
}

void TestGroupFile::reads()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, groups);
    const kalovan::GroupFileContent read = readBytes(xml);
    QVERIFY(read.valid);
    QCOMPARE(flat(read.groups), groups);
}

void TestGroupFile::refuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = "<Zembrix><Group id=\"1\" alias=\"\"><value>A</value></Group>";
    QTest::newRow("wrong root") << QByteArray("<Other><Group id=\"1\" alias=\"\"><value>A</value></Group></Other>");
    QTest::newRow("truncated") << good + "<Group id=\"2\" alias=\"\"><value>B</va";
    QTest::newRow("unclosed root") << good;
    QTest::newRow("broken after good groups") << good + "<Group id=\"2\"><value>B</Group></Zembrix>";
    QByteArray junk;
    for (int i = 0; i < 512; ++i)
        junk.append(char((i * 151 + 7) % 256));
    QTest::newRow("binary junk") << junk;
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("plain text") << QByteArray("#1P1500T100\n#2P800\n");
}

void TestGroupFile::refuses()
{
    QFETCH(QByteArray, bytes);
    const kalovan::GroupFileContent read = readBytes(bytes);
    QVERIFY(!read.valid);
    QVERIFY(read.groups.isEmpty());
}

void TestGroupFile::writeErrorIsReported()
{
    const QString texts[1] = {QStringLiteral("#1P1500")};
    const QString aliases[1];
    QBuffer closed; // never opened: every write fails
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): device not open");
    QVERIFY(!kalovan::writeGroupFile(&closed, texts, aliases, 1));
}

QTEST_APPLESS_MAIN(TestGroupFile)
#include "tst_group_file.moc"
