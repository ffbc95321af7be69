// How the serial writes cut their data into pieces.
#include <QTest>

#include "connectguard.h"
#include "serial_codec.h"

class TestSerialCodec : public QObject
{
    Q_OBJECT

private slots:
    void init() { testkit::failOnConnectWarnings(); }

    void splitPieces_data();
    void splitPieces();
};

void TestSerialCodec::splitPieces_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("pieces");
    // The third argument to splitPieces is the piece size, so 130 bytes are expected back as 64,
    // 64 and 2.
    QTest::newRow("130 bytes") << 130 << 130 << QList<int>{64, 64, 2};
    QTest::newRow("exactly 64") << 64 << 64 << QList<int>{64};
    QTest::newRow("length 0") << 130 << 0 << QList<int>{};
    // A negative length is expected to give no pieces at all, the same as length 0.
    QTest::newRow("negative length") << 10 << -3 << QList<int>{};
    QTest::newRow("part of the data") << 130 << 70 << QList<int>{64, 6};
    QTest::newRow("length past the data") << 10 << 500 << QList<int>{10};
}

void TestSerialCodec::splitPieces()
{
    QFETCH(int, size);
    QFETCH(int, length);
    QFETCH(QList<int>, pieces);
    QByteArray data;
    // Each byte's value is its position (at most 129), so the join below also checks that the
    // pieces keep their order.
    for (int i = 0; i < size; ++i)
        data.append(char(i));
    const QList<QByteArray> got = kalovan::splitPieces(data, length, 64);
    QList<int> sizes;
    QByteArray joined;
    for (const QByteArray &p : got) {
        sizes.append(p.size());
        joined += p;
    }
    QCOMPARE(sizes, pieces);
    // qMax turns a negative length into 0, and left() stops at the end of the data, so a length of
    // 500 on 10 bytes expects all 10.
    QCOMPARE(joined, data.left(qMax(0, length)));
}

QTEST_GUILESS_MAIN(TestSerialCodec)
#include "tst_serial_codec.moc"
