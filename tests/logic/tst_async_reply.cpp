// The async board's reply lines without a window: parsing and the line buffer.
#include <QTest>

#include "async_reply.h"
#include "connectguard.h"

using Reply = kalovan::AsyncReply;

namespace {

// The bytes as chunks of one byte each, as a slow line delivers them.
QList<QByteArray> bytewise(const QByteArray &bytes)
{
    // Each byte becomes its own one-byte chunk, so a line's end can arrive in any call to
    // takeReplyLines.
    QList<QByteArray> chunks;
    for (const char c : bytes)
        chunks.append(QByteArray(1, c));
    return chunks;
}

} // namespace

class TestAsyncReplyLines : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs init before each test function, so every test starts with the guard in place.
    void init() { testkit::failOnConnectWarnings(); }

    void parse_data();
    void parse();
    void lines_data();
    void lines();
    void overlongGarbageIsDropped();
};

void TestAsyncReplyLines::parse_data()
{
    // Each row gives a line and every field the parser is expected to fill. Fields that the
    // reply's form does not carry must come back as 0 or empty.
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
    // A channel number too large for an int gives channel 0, but the value after the colon is
    // still read.
    QTest::newRow("channel beyond 32 bits") << "~POS99999999999:1500" << int(Reply::ChannelValue) << "POS" << 0
                                            << 1500 << "";
    // A "SET+" prefix with a channel number gives SetChannel; the name does not include the
    // prefix.
    QTest::newRow("stored channel setting") << "~SET+OFFSET2:-15" << int(Reply::SetChannel) << "OFFSET" << 2 << -15
                                            << "";
    // Without a channel number, a "SET+" reply becomes SetValue, with the digits as its value and
    // no text.
    QTest::newRow("stored board setting") << "~SET+RS485BAUDRATE:2" << int(Reply::SetValue) << "RS485BAUDRATE" << 0
                                          << 2 << "";
    // A plain board setting carries both forms of its answer: the digits as a value and the raw
    // text after the colon.
    QTest::newRow("board setting") << "~UARTBAUDRATE:3" << int(Reply::NameText) << "UARTBAUDRATE" << 0 << 3 << "3";
    QTest::newRow("name with digits") << "~RS485BAUDRATE:4" << int(Reply::NameText) << "RS485BAUDRATE" << 0 << 4
                                      << "4";
    // Text that is not a number leaves the value at 0 but keeps the text.
    QTest::newRow("write acknowledged") << "~SETWRITE:OK" << int(Reply::NameText) << "SETWRITE" << 0 << 0 << "OK";
    // The first form that occurs in the line decides: a channel form reads
    // the digits it finds, the rest of a board setting's line is its text.
    QTest::newRow("channel value followed by other text") << "~STARTPOS3:1x00" << int(Reply::ChannelValue)
                                                          << "STARTPOS" << 3 << 1 << "";
    QTest::newRow("setting that is not a number") << "~UARTBAUDRATE:x" << int(Reply::NameText) << "UARTBAUDRATE"
                                                  << 0 << 0 << "x";
    // Unlike the channel row above, which reads 1 from "1x00", a board setting with trailing text
    // takes no number at all.
    QTest::newRow("setting with text after its digits") << "~UARTBAUDRATE:3x" << int(Reply::NameText)
                                                        << "UARTBAUDRATE" << 0 << 0 << "3x";
    QTest::newRow("negative setting") << "~UARTBAUDRATE:-1" << int(Reply::NameText) << "UARTBAUDRATE" << 0 << -1
                                      << "-1";
    // Anything that is not a recognised reply comes back as None, with every field at its default.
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
    // Each row feeds its chunks, in order, into one shared pending buffer. It then checks the
    // lines collected and what is still waiting for its line end.
    QTest::newRow("one line") << QList<QByteArray>{"~POS5:1234\r\n"} << QStringList{"~POS5:1234"} << QByteArray();
    QTest::newRow("two lines in one chunk") << QList<QByteArray>{"~POS1:1500\r\n~POS2:1600\r\n"}
                                            << QStringList{"~POS1:1500", "~POS2:1600"} << QByteArray();
    QTest::newRow("cut inside a value") << QList<QByteArray>{"~POS1:15", "00\r\n"} << QStringList{"~POS1:1500"}
                                        << QByteArray();
    // A CR ending one chunk already ends the line, and the LF that opens the next chunk does not
    // make an empty line.
    QTest::newRow("cut between CR and LF") << QList<QByteArray>{"~POS1:1500\r", "\n~POS2:7"}
                                           << QStringList{"~POS1:1500"} << QByteArray("~POS2:7");
    // Either CR or LF ends a line, and runs of line ends yield no empty lines.
    QTest::newRow("bare LF and runs of line ends") << QList<QByteArray>{"\n\n~A:1\n\r\r~B:2\r"}
                                                   << QStringList{"~A:1", "~B:2"} << QByteArray();
    // A line without its end stays pending, not returned.
    QTest::newRow("no line end yet") << QList<QByteArray>{"~SETWRITE:OK"} << QStringList() << QByteArray("~SETWRITE:OK");
    QTest::newRow("line end alone in the next chunk") << QList<QByteArray>{"~POS1:1500", "\r\n"}
                                                      << QStringList{"~POS1:1500"} << QByteArray();
    QTest::newRow("one byte at a time") << bytewise("~POS1:1500\r\n~POS2:7") << QStringList{"~POS1:1500"}
                                        << QByteArray("~POS2:7");
    // A pending line is kept up to 4096 bytes; the run that passes them is no
    // reply and goes, and what follows its end is read again.
    QTest::newRow("4096 bytes without a line end are kept")
        << QList<QByteArray>{QByteArray(4000, 'x'), QByteArray(96, 'x')} << QStringList() << QByteArray(4096, 'x');
    QTest::newRow("one byte more and the run goes")
        << QList<QByteArray>{QByteArray(4096, 'x'), "x"} << QStringList() << QByteArray();
    QTest::newRow("a run passing the cap byte by byte goes")
        << bytewise(QByteArray(4097, 'x')) + QList<QByteArray>{"\r\n~POS3:900\r\n"} << QStringList{"~POS3:900"}
        << QByteArray();
    // The first chunk leaves 4095 bytes pending; the second passes the cap but brings the line
    // end, so the whole 4099-byte line is returned.
    QTest::newRow("a line whose end comes with the bytes passing the cap is read")
        << QList<QByteArray>{QByteArray(4090, 'x') + "~POS4", ":800\r\n"}
        << QStringList{QString(4090, 'x') + "~POS4:800"} << QByteArray();
    // Bytes after the last line end in one chunk count against the cap on their own and are
    // dropped when they exceed it.
    QTest::newRow("a start after the last line end longer than the cap goes")
        << QList<QByteArray>{"~POS5:600\r\n" + QByteArray(4097, 'x')} << QStringList{"~POS5:600"} << QByteArray();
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
    // A single chunk over the cap is dropped whole, leaving the buffer empty, and the next chunk
    // is read as if nothing had come before.
    QVERIFY(kalovan::takeReplyLines(&pending, QByteArray(5000, 'x')).isEmpty());
    QVERIFY(pending.isEmpty());
    QCOMPARE(kalovan::takeReplyLines(&pending, "~POS1:600\r\n"), QStringList({"~POS1:600"}));
}

QTEST_GUILESS_MAIN(TestAsyncReplyLines)
#include "tst_async_reply.moc"
