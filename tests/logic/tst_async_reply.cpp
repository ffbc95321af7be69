// The async board's reply lines without a window: parsing and the line buffer.
#include <QTest>

#include "async_reply.h"
#include "connectguard.h"

using Reply = kalovan::AsyncReply;

class TestAsyncReplyLines : public QObject
{
    Q_OBJECT

private slots:
    void init() { testkit::failOnConnectWarnings(); }

    void parse_data();
    void parse();
    void lines_data();
    void lines();
    void overlongGarbageIsDropped();
};

void TestAsyncReplyLines::parse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("position") << "~POS5:1234" << int(Reply::ChannelValue) << "POS" << 5 << 1234 << "";
    QTest::newRow("negative offset") << "~OFFSET2:-15" << int(Reply::ChannelValue) << "OFFSET" << 2 << -15 << "";
    QTest::newRow("text before the reply") << "xx~STARTPOS3:1600" << int(Reply::ChannelValue) << "STARTPOS" << 3
                                           << 1600 << "";
    QTest::newRow("error") << "~ERROR1:2" << int(Reply::ChannelValue) << "ERROR" << 1 << 2 << "";
    QTest::newRow("channel beyond 32 bits") << "~POS99999999999:1500" << int(Reply::ChannelValue) << "POS" << 0
                                            << 1500 << "";
    QTest::newRow("stored channel setting") << "~SET+OFFSET2:-15" << int(Reply::SetChannel) << "OFFSET" << 2 << -15
                                            << "";
    QTest::newRow("stored board setting") << "~SET+RS485BAUDRATE:2" << int(Reply::SetValue) << "RS485BAUDRATE" << 0
                                          << 2 << "";
    QTest::newRow("board setting") << "~UARTBAUDRATE:3" << int(Reply::NameText) << "UARTBAUDRATE" << 0 << 3 << "3";
    QTest::newRow("name with digits") << "~RS485BAUDRATE:4" << int(Reply::NameText) << "RS485BAUDRATE" << 0 << 4
                                      << "4";
    QTest::newRow("write acknowledged") << "~SETWRITE:OK" << int(Reply::NameText) << "SETWRITE" << 0 << 0 << "OK";
    QTest::newRow("lower case") << "~pos1:1500" << int(Reply::None) << "" << 0 << 0 << "";
    QTest::newRow("no tilde") << "POS1:1500" << int(Reply::None) << "" << 0 << 0 << "";
    QTest::newRow("nothing after the colon") << "~ADDR:" << int(Reply::None) << "" << 0 << 0 << "";
    QTest::newRow("empty") << "" << int(Reply::None) << "" << 0 << 0 << "";
}

void TestAsyncReplyLines::parse()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(int, channel);
    QFETCH(int, value);
    QFETCH(QString, text);
    const Reply r = kalovan::parseAsyncReply(line);
    QCOMPARE(int(r.kind), kind);
    QCOMPARE(r.name, name);
    QCOMPARE(r.channel, channel);
    QCOMPARE(r.value, value);
    QCOMPARE(r.text, text);
}

void TestAsyncReplyLines::lines_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("left");
    QTest::newRow("one line") << QList<QByteArray>{"~POS5:1234\r\n"} << QStringList{"~POS5:1234"} << QByteArray();
    QTest::newRow("two lines in one chunk") << QList<QByteArray>{"~POS1:1500\r\n~POS2:1600\r\n"}
                                            << QStringList{"~POS1:1500", "~POS2:1600"} << QByteArray();
    QTest::newRow("cut inside a value") << QList<QByteArray>{"~POS1:15", "00\r\n"} << QStringList{"~POS1:1500"}
                                        << QByteArray();
    QTest::newRow("cut between CR and LF") << QList<QByteArray>{"~POS1:1500\r", "\n~POS2:7"}
                                           << QStringList{"~POS1:1500"} << QByteArray("~POS2:7");
    QTest::newRow("bare LF and runs of line ends") << QList<QByteArray>{"\n\n~A:1\n\r\r~B:2\r"}
                                                   << QStringList{"~A:1", "~B:2"} << QByteArray();
    QTest::newRow("no line end yet") << QList<QByteArray>{"~SETWRITE:OK"} << QStringList() << QByteArray("~SETWRITE:OK");
}

void TestAsyncReplyLines::lines()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, left);
    QByteArray pending;
    QStringList got;
    for (const QByteArray &chunk : chunks)
        got += kalovan::takeReplyLines(&pending, chunk);
    QCOMPARE(got, lines);
    QCOMPARE(pending, left);
}

void TestAsyncReplyLines::overlongGarbageIsDropped()
{
    QByteArray pending;
    QVERIFY(kalovan::takeReplyLines(&pending, QByteArray(5000, 'x')).isEmpty());
    QVERIFY(pending.isEmpty());
    QCOMPARE(kalovan::takeReplyLines(&pending, "~POS1:600\r\n"), QStringList({"~POS1:600"}));
}

QTEST_GUILESS_MAIN(TestAsyncReplyLines)
#include "tst_async_reply.moc"
