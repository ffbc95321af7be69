// The release number read from the update server's version file.
#include <QTest>

#include "connectguard.h"
#include "version_file.h"

class TestVersionFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { testkit::failOnConnectWarnings(); }

    void versionFileValue_data();
    void versionFileValue();
};

void TestVersionFile::versionFileValue_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("value");
    // The value is X*10000 + Y*100 + Z: 3.7.8 gives 30000 + 700 + 8 = 30708.
    QTest::newRow("3.7.8") << "\"3.7.8\"\n" << 30708;
    QTest::newRow("3.7.7") << "\"3.7.7\"\n" << 30707;
    QTest::newRow("3.7.10") << "\"3.7.10\"\n" << 30710;
    QTest::newRow("3.8.0") << "\"3.8.0\"\n" << 30800;
    // Without a line feed right after the closing quote, Z is expected to count as 0; this holds
    // here and in the carriage return row, while X and Y still count.
    QTest::newRow("no line feed") << "\"3.7.8\"" << 30700;
    QTest::newRow("carriage return") << "\"3.7.8\"\r\n" << 30700;
    QTest::newRow("bare text") << "3.7.9" << 30709;
    // A further line with text also turns Z into 0, yet the rows below expect extra line feeds or
    // trailing blanks to keep it.
    QTest::newRow("another line follows") << "\"3.7.8\"\nab" << 30700;
    QTest::newRow("more line feeds") << "\"3.7.8\"\n\n\n" << 30708;
    QTest::newRow("blanks follow") << "\"3.7.8\"\n  " << 30708;
    QTest::newRow("text before the quote") << "release: \"3.7.9\"\n" << 30709;
    // Fields are not limited to two digits: 3*10000 + 100*100 gives 40000.
    QTest::newRow("middle field of 100") << "\"3.100.0\"\n" << 40000;
    QTest::newRow("not a number") << "\"x.y.z\"\n" << 0;
    // With one dot Z is the first three characters, "3.7": 0.
    QTest::newRow("one dot") << "\"3.7\"\n" << 30700;
    // With no dot, each of X, Y and Z reads the whole 42: 420000 + 4200 + 42 = 424242.
    QTest::newRow("no dot") << "\"42\"\n" << 424242;
    // A leading plus sign is read as part of the number.
    QTest::newRow("sign") << "\"3.7.+8\"\n" << 30708;
    // Only ten characters count: X and Y are ten nines (beyond 32 bits: 0), Z is 999.
    QTest::newRow("beyond 32 bits") << "\"99999999999.0.0\"\n" << 999;
    QTest::newRow("empty") << "" << 0;
}

void TestVersionFile::versionFileValue()
{
    QFETCH(QString, body);
    QFETCH(int, value);
    QCOMPARE(kalovan::versionFileValue(body), value);
}

QTEST_GUILESS_MAIN(TestVersionFile)
#include "tst_version_file.moc"
