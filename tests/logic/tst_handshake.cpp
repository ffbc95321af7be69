// Reading the board's answer to the connect keyword, without a window.
#include <QTest>

#include "connectguard.h"
#include "handshake.h"

using Kind = kalovan::HandshakeAnswer::Kind;

// One data-driven test of readHandshakeAnswer, with init run before it.
class TestHandshakeAnswer : public QObject
{
    Q_OBJECT

private slots:
    void init() { testkit::failOnConnectWarnings(); }

    void readAnswer_data();
    void readAnswer();
};

void TestHandshakeAnswer::readAnswer_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QByteArray>("fromMarker");
    QTest::addColumn<bool>("settled");
    // After the marker, the third byte is the model, read unsigned, and the fourth is the
    // firmware, read signed.
    QTest::newRow("plain answer") << QByteArray("ZM\x20\x21") << int(Kind::Identified) << 32 << 33 << QByteArray()
                                  << true;
    // The explicit length of 6 keeps the leading NUL byte; bytes before the marker are skipped.
    QTest::newRow("noise first") << QByteArray("\x00\x13ZM\x18\x1e", 6) << int(Kind::Identified) << 24 << 30
                                 << QByteArray() << true;
    QTest::newRow("negative version") << QByteArray("ZM\x10\xff") << int(Kind::Identified) << 16 << -1
                                      << QByteArray() << true;
    // 0xc8 read unsigned gives 200, while a firmware byte of 0xff gives −1.
    QTest::newRow("model above 127 is unsigned") << QByteArray("ZM\xc8\x05") << int(Kind::Identified) << 200 << 5
                                                 << QByteArray() << true;
    // An incomplete answer is Nothing and not settled, so the caller can wait for more bytes.
    QTest::newRow("model only: not yet") << QByteArray("ZM\x20") << int(Kind::Nothing) << 0 << 0 << QByteArray()
                                         << false;
    QTest::newRow("marker only: not yet") << QByteArray("xxZM") << int(Kind::Nothing) << 0 << 0 << QByteArray()
                                          << false;
    QTest::newRow("half a marker") << QByteArray("Z") << int(Kind::Nothing) << 0 << 0 << QByteArray() << false;
    QTest::newRow("nothing") << QByteArray() << int(Kind::Nothing) << 0 << 0 << QByteArray() << false;
    // A bootloader marker gives Bootloader and keeps the bytes from that marker on in fromMarker.
    QTest::newRow("bootloader") << QByteArray("UP\x32\x05") << int(Kind::Bootloader) << 0 << 0
                                << QByteArray("UP\x32\x05") << true;
    // It is settled only once the version byte after the id has arrived.
    QTest::newRow("bootloader, version still missing")
        << QByteArray("UP\x32") << int(Kind::Bootloader) << 0 << 0 << QByteArray("UP\x32") << false;
    // When both markers are present, the bootloader wins and fromMarker starts at its own marker.
    QTest::newRow("both markers: bootloader") << QByteArray("ZM\x20\x21UP\x32\x05") << int(Kind::Bootloader) << 0
                                              << 0 << QByteArray("UP\x32\x05") << true;
}

void TestHandshakeAnswer::readAnswer()
{
    QFETCH(QByteArray, received);
    QFETCH(int, kind);
    QFETCH(int, model);
    QFETCH(int, firmware);
    QFETCH(QByteArray, fromMarker);
    QFETCH(bool, settled);
    const kalovan::HandshakeAnswer a = kalovan::readHandshakeAnswer(received);
    QCOMPARE(int(a.kind), kind);
    QCOMPARE(a.model, model);
    QCOMPARE(a.firmware, firmware);
    QCOMPARE(a.fromMarker, fromMarker);
    QCOMPARE(a.settled(), settled);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication without any GUI.
QTEST_GUILESS_MAIN(TestHandshakeAnswer)
#include "tst_handshake.moc"
