// The firmware update without a window: the bootloader's answer, how an image
// is cut for the wire, and the progress shown.
#include <QTest>

#include "connectguard.h"
#include "firmware.h"
#include "firmware_image.h"

// Each test slot is fed by its _data slot; init runs before each one.
class TestFirmwarePlan : public QObject
{
    Q_OBJECT

private slots:
    void init() { testkit::failOnConnectWarnings(); }

    void planCutsTheImage_data();
    void planCutsTheImage();
    void bootloaderAnswer_data();
    void bootloaderAnswer();
    void progress_data();
    void progress();
};

void TestFirmwarePlan::planCutsTheImage_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("remainder");
    // 1000 bytes is three 256-byte blocks plus a 232-byte remainder (3 × 256 = 768, 1000 − 768 =
    // 232).
    QTest::newRow("1000 bytes") << 1000 << 3 << 232;
    // An exact multiple of 256 leaves an empty remainder rather than a short final block.
    QTest::newRow("exactly 512") << 512 << 2 << 0;
    QTest::newRow("less than a block") << 10 << 0 << 10;
    // 255 bytes is one short of a block, so all of it goes into the remainder.
    QTest::newRow("255") << 255 << 0 << 255;
}

void TestFirmwarePlan::planCutsTheImage()
{
    QFETCH(int, size);
    QFETCH(int, blocks);
    QFETCH(int, remainder);
    // A test image of exactly size bytes, cut by planFirmwareTransfer into its wire form.
    const QByteArray image = testkit::imageBytes(size);
    const kalovan::FirmwareWirePlan plan = kalovan::planFirmwareTransfer(image);
    QCOMPARE(plan.blocks.size(), blocks);
    QCOMPARE(plan.remainder.size(), remainder);
    // remainderLength is compared as a single unsigned byte; a remainder below 256 always fits.
    QCOMPARE(static_cast<unsigned char>(plan.remainderLength), static_cast<unsigned char>(remainder));
    QByteArray joined;
    // Every block must be exactly 256 bytes, and the blocks and the remainder joined in order must
    // give back the image byte for byte.
    for (const QByteArray &b : plan.blocks) {
        QCOMPARE(b.size(), 256);
        joined += b;
    }
    QCOMPARE(joined + plan.remainder, image);
}

void TestFirmwarePlan::bootloaderAnswer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("hasId");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("hasVersion");
    QTest::addColumn<int>("version");
    // After the two-byte marker, the third byte is the id, read unsigned (0x24 is 36), and the
    // fourth is the version, read signed.
    QTest::newRow("24-channel, version 31") << QByteArray("UP\x24\x1f") << true << 36 << true << 31;
    // 0xff read as a signed byte gives −1.
    QTest::newRow("negative version") << QByteArray("UP\x16\xff") << true << 22 << true << -1;
    // Only the first four bytes count; anything after them is ignored.
    QTest::newRow("trailing bytes do not count") << QByteArray("UP\x32\x05\x01") << true << 50 << true << 5;
    // Three bytes give an id but no version, and the version stays 0.
    QTest::newRow("no version byte") << QByteArray("UP\x3c") << true << 60 << false << 0;
    // The marker alone gives neither field; any other marker gives nothing at all.
    QTest::newRow("marker only") << QByteArray("UP") << false << 0 << false << 0;
    QTest::newRow("not a bootloader") << QByteArray("ZM\x20\x1a") << false << 0 << false << 0;
}

void TestFirmwarePlan::bootloaderAnswer()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, hasId);
    QFETCH(int, id);
    QFETCH(bool, hasVersion);
    QFETCH(int, version);
    const kalovan::BootloaderAnswer a = kalovan::parseBootloaderAnswer(bytes);
    QCOMPARE(a.hasId, hasId);
    QCOMPARE(a.id, id);
    QCOMPARE(a.hasVersion, hasVersion);
    QCOMPARE(a.version, version);
}

void TestFirmwarePlan::progress_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("value");
    // The rows fix the mapping: the value stays 0 through block 2, reaches 1 at block 3 and stops
    // at 96, so block 290 and block 1000 read the same.
    QTest::newRow("block 2") << 2 << 0;
    QTest::newRow("block 3") << 3 << 1;
    QTest::newRow("block 290") << 290 << 96;
    QTest::newRow("block 1000") << 1000 << 96;
}

void TestFirmwarePlan::progress()
{
    QFETCH(int, block);
    QFETCH(int, value);
    QCOMPARE(kalovan::firmwareProgress(block), value);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication without any GUI.
QTEST_GUILESS_MAIN(TestFirmwarePlan)
#include "tst_firmware_plan.moc"
