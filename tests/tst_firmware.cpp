// Firmware update through the bootloader, against a fake bootloader on a
// pseudo-terminal.
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "boardport.h"
#include "fakeboard.h"
#include "firmware.h"
#include "firmware_image.h"
#include "linkkit.h"
#include "testkit.h"
#include "ui_FirwareDialog.h"
#include "ui_Widget.h"
#include "widget.h"

namespace {

// Acknowledges what a bootloader acknowledges: every 256 bytes of image after
// "~Down" and the final "~OVER", each with "d". It can be told to stay silent
// from a given block on, or to answer a block only once "~RC" asks again.
class FakeBootloader : public QObject
{
public:
    // keepHandshake leaves the board's answer to the connect keyword in place,
    // for a test that starts at the Connect button.
    explicit FakeBootloader(FakeBoard *board, bool keepHandshake = false) : m_board(board)
    {
        // Clearing the board's rules leaves this object as the only thing that answers, so the
        // update sees no reply except its "d" acknowledgements.
        if (!keepHandshake)
            board->clearRules();
        // Every byte the board receives goes through feed, which is the only place that sends
        // anything back.
        QObject::connect(board, &FakeBoard::bytesReceived, this, [this](const QByteArray &b) { feed(b); });
    }

    int silentFromBlock = -1;    // no acknowledgement from this block on
    int answerOnlyAfterRc = -1;  // this block is acknowledged only after "~RC"
    // When false, "~OVER" is taken off the buffer but never acknowledged, so every block succeeds
    // and only the final wait fails.
    bool ackOver = true;
    // Counts each 256-byte block taken off the buffer, whether it was answered, held for "~RC" or
    // ignored, numbered from 0.
    int blocksSeen = 0;
    // Holds the progress bar value read as each block arrives; it stays empty while window is
    // null.
    QList<int> progressSeen;
    Widget *window = nullptr;

private:
    // Bytes come in pieces of any size, so they are buffered and only whole 256-byte blocks are
    // consumed. Anything before "~Down" is dropped together with the keyword.
    void feed(const QByteArray &bytes)
    {
        m_buffer += bytes;
        if (!m_started) {
            const int at = m_buffer.indexOf("~Down");
            if (at < 0)
                return;
            m_buffer.remove(0, at + 5);
            m_started = true;
        }
        while (!m_waitingForRc && m_buffer.size() >= 256 && !m_buffer.startsWith("~RC")) {
            // Stops the tail from being taken as a block. With a 250-byte remainder, its length
            // byte and "~OVER", the buffer holds 256 bytes and contains "~OVER", so the loop ends
            // and the code below handles it.
            if (m_buffer.contains("~OVER") && m_buffer.size() < 256 + 5)
                break;
            m_buffer.remove(0, 256);
            const int block = blocksSeen++;
            // The value is read when the block arrives, before any "d" is sent, so it shows
            // progress up to the previous block.
            if (window && window->firmwareUi)
                progressSeen.append(window->firmwareUi->progressBar->value());
            // The block is still consumed and counted, but with no "d" the update's wait for an
            // acknowledgement runs out.
            if (silentFromBlock >= 0 && block >= silentFromBlock)
                continue;
            // The block is counted but answered later; the loop stops, so blocks buffered behind
            // it are only taken by a later call to feed.
            if (block == answerOnlyAfterRc) {
                m_waitingForRc = true;
                break;
            }
            m_board->send("d");
        }
        // One "d" answers the held block. Everything up to and including "~RC" is dropped, and the
        // flag is cleared so the next call consumes blocks again.
        if (m_waitingForRc) {
            const int rc = m_buffer.indexOf("~RC");
            if (rc >= 0) {
                m_buffer.remove(0, rc + 3);
                m_waitingForRc = false;
                m_board->send("d");
            }
        }
        // The remainder and length byte ahead of "~OVER" are dropped without being counted. "d" is
        // sent only if no block ever went silent, that is, if blocksSeen stayed below
        // silentFromBlock.
        const int over = m_buffer.indexOf("~OVER");
        if (over >= 0) {
            m_buffer.remove(0, over + 5);
            if (ackOver && (silentFromBlock < 0 || blocksSeen < silentFromBlock))
                m_board->send("d");
        }
    }

    FakeBoard *m_board;
    QByteArray m_buffer;
    bool m_started = false;
    bool m_waitingForRc = false;
};

} // namespace

class TestFirmware : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void updateSendsTheImageExactly_data();
    void updateSendsTheImageExactly();
    void acknowledgementAfterReRequestCounts();
    void missingAcknowledgementFails_data();
    void missingAcknowledgementFails();
    void portClosedDuringTheWaitFailsAtOnce();
    void decision_data();
    void decision();
    void missingImageSendsNothing();
    void connectToABootloaderUpdatesTheBoard();

private:
    void openPort(int boardMode);
    void writeImage(const char *name, const QByteArray &image);

    QTemporaryDir *images = nullptr;
    testkit::MessageBoxDismisser *boxes = nullptr;
};

// Each test gets a new world and its own empty image directory, which the firmware code reads
// images from. Message boxes are recorded and answered with Cancel.
void TestFirmware::init()
{
    startWorld();
    images = new QTemporaryDir;
    kalovan::setFirmwareImageRoot(images->path());
    boxes = new testkit::MessageBoxDismisser(QMessageBox::Cancel);
}

// The image root is reset after its directory has been deleted, so no later test can read images
// from it.
void TestFirmware::cleanup()
{
    endWorld();
    delete boxes;
    delete images;
    boxes = nullptr;
    images = nullptr;
    kalovan::setFirmwareImageRoot(QString());
}

void TestFirmware::openPort(int boardMode)
{
    w = world->makeWindow(boardMode);
    QVERIFY(world->openPort());
}

// QFile closes when the helper returns, so the image is complete on disk before the update reads
// it.
void TestFirmware::writeImage(const char *name, const QByteArray &image)
{
    QFile f(QDir(images->path()).filePath(QString::fromLatin1(name)));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(image);
}

// Each row yields a different tail. 1000 bytes gives three blocks and 232 left over, 512 gives two
// blocks and nothing left, and 3000 gives eleven blocks and 184 left.
void TestFirmware::updateSendsTheImageExactly_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("1000 bytes") << 1000;
    QTest::newRow("exactly 512") << 512;
    QTest::newRow("3000 bytes") << 3000;
}

void TestFirmware::updateSendsTheImageExactly()
{
    QFETCH(int, size);
    const QByteArray image = testkit::imageBytes(size);
    writeImage("sync24.bin", image);
    openPort(0);
    FakeBootloader bootloader(board);
    bootloader.window = w;

    // The length is given explicitly, so all four bytes are taken: id 0x24 at version 31, which
    // leads to sync24.bin.
    w->check_firmware_update(QByteArray("UP\x24\x1f", 4));

    // For 1000 bytes, 1000/256*256 = 768 go out as blocks. The 232-byte remainder follows, then
    // char(232) as its length, then "~OVER" and the goodbye. For 512 the remainder is empty and
    // the length byte is 0.
    const QByteArray remainder = image.mid(size / 256 * 256);
    const QByteArray expected = QByteArray("~Down") + image.left(size / 256 * 256) + remainder
                                + char(remainder.size()) + QByteArray("~OVER") + QByteArray("~BY");
    // Waiting for the expected count and then spinning 30 ms lets any extra byte arrive, so the
    // exact comparison also catches trailing output.
    QVERIFY(board->waitForBytes(expected.size()));
    testkit::spin(30);
    QCOMPARE(board->received(), expected);
    QCOMPARE(boxes->seen().size(), 1);
    QCOMPARE(boxes->seen().at(0).title, QStringLiteral("UPdate Success"));
    QCOMPARE(boxes->seen().at(0).text, QStringLiteral("UPdate Success,Restart the controller,Please."));
    QCOMPARE(boxes->seen().at(0).icon, QMessageBox::Information);
    QCOMPARE(w->firmwareUi->progressBar->value(), 100);
    QVERIFY(!w->firmwareDialog->isVisible());
    // While blocks are still going out, progress never passes 96; it reaches 100 only after the
    // update ends.
    for (int value : bootloader.progressSeen)
        QVERIFY(value <= 96);
    // The link ends closed, with the controls of a closed port.
    QCOMPARE(w->comStatus, int(ConnectClosed));
    QVERIFY(!w->serialPort->isOpen());
    QCOMPARE(w->ui->btnConnect->text(), QStringLiteral("Connect"));
    QVERIFY(w->ui->combSerialNo->isEnabled());
    QCOMPARE(w->portScanTimer->interval(), 500);
    QVERIFY(w->portScanTimer->isActive());
    QVERIFY(w->isEnabled());

    // The closed progress window stays until the main window goes, and its
    // form goes with it.
    bootloader.window = nullptr;
    QVERIFY(windowGoingFrees(w->firmwareUi));
}

void TestFirmware::acknowledgementAfterReRequestCounts()
{
    // Scaling waits to 1% keeps timeouts short.
    testkit::ScopedWaitScale fast(0.01);
    const QByteArray image = testkit::imageBytes(600);
    writeImage("sync32.bin", image);
    openPort(0);
    FakeBootloader bootloader(board);
    bootloader.answerOnlyAfterRc = 1;
    // Id 0x32 at version 5 picks sync32.bin. Holding block 1 until "~RC" means the update must
    // re-request and then count the late "d".
    w->check_firmware_update(QByteArray("UP\x32\x05", 4));
    QVERIFY(boxes->waitForBoxes(1));
    QCOMPARE(boxes->seen().at(0).title, QStringLiteral("UPdate Success"));
    const QByteArray sent = board->received();
    // Exactly one re-request goes out: the held block is answered once and never sent again.
    QCOMPARE(sent.count("~RC"), 1);
    // "~RC" went out after the second block, before the remainder.
    QCOMPARE(sent.indexOf("~RC"), 5 + 512);
}

void TestFirmware::missingAcknowledgementFails_data()
{
    QTest::addColumn<int>("silentFrom");
    QTest::addColumn<bool>("ackOver");
    QTest::addColumn<int>("blocksSent");
    // 1100 bytes is four blocks plus 76. Silence from block 0 stops after one block and from block
    // 2 after three. With ackOver false all four blocks go out and only "~OVER" goes unanswered.
    QTest::newRow("first block unanswered") << 0 << true << 1;
    QTest::newRow("third block unanswered") << 2 << true << 3;
    QTest::newRow("final acknowledgement missing") << -1 << false << 4;
}

void TestFirmware::missingAcknowledgementFails()
{
    QFETCH(int, silentFrom);
    QFETCH(bool, ackOver);
    QFETCH(int, blocksSent);
    testkit::ScopedWaitScale fast(0.01);
    writeImage("sync16.bin", testkit::imageBytes(1100));
    openPort(0);
    FakeBootloader bootloader(board);
    bootloader.silentFromBlock = silentFrom;
    bootloader.ackOver = ackOver;
    // Id 0x16 at version 32 picks sync16.bin.
    w->check_firmware_update(QByteArray("UP\x16\x20", 4));
    QCOMPARE(boxes->seen().size(), 1);
    QCOMPARE(boxes->seen().at(0).title, QStringLiteral("ERROR"));
    QCOMPARE(boxes->seen().at(0).text, QStringLiteral("UPdate FAIL"));
    QCOMPARE(boxes->seen().at(0).icon, QMessageBox::Critical);
    // The goodbye may still be on its way through the pseudo-terminal.
    QTRY_VERIFY(board->received().endsWith("~RC~BY"));
    // No block is sent after the first one that goes unanswered.
    QCOMPARE(bootloader.blocksSeen, blocksSent);
    // "~OVER" is reached only when every block was acknowledged.
    QCOMPARE(board->received().contains("~OVER"), silentFrom < 0);
    QCOMPARE(w->comStatus, int(ConnectClosed));
}

void TestFirmware::portClosedDuringTheWaitFailsAtOnce()
{
    writeImage("sync16.bin", testkit::imageBytes(1100));
    openPort(0);
    FakeBootloader bootloader(board);
    // Block 1 is never answered, so the update is left waiting on it.
    bootloader.silentFromBlock = 1;
    // The port closes while the second block waits for its acknowledgement:
    // once the bootloader has taken that block (it reads the bytes first).
    bool closing = false;
    // Connecting through this local object disconnects the lambda when the test returns, before
    // the locals it captures are gone.
    QObject watch; // the watch ends with the test
    connect(board, &FakeBoard::bytesReceived, &watch, [&] {
        if (closing || bootloader.blocksSeen < 2)
            return;
        closing = true;
        // The close is queued, so it runs from inside the update's wait as that wait processes
        // events, not from within the board's signal.
        QTimer::singleShot(0, w, [this] { testkit::closeBoardPort(w); });
    });
    // Clearing the viewer leaves only this update's lines for the log check below.
    w->ui->sysViewer->clear();
    QElapsedTimer clock;
    clock.start();
    w->check_firmware_update(QByteArray("UP\x16\x20", 4));
    // Each half of the wait would take 5 s with the port open.
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(boxes->texts(), QStringList({"UPdate FAIL"}));
    QCOMPARE(bootloader.blocksSeen, 2);
    // The port closed before any re-request could go out.
    QVERIFY(!board->received().contains("~RC"));
    // The wait reports the closed port once; the closing's goodbye once more.
    const QString notOpened = board->portName() + ": NOT opened yet";
    QCOMPARE(linkkit::logLines(w), QStringList({notOpened, notOpened}));
    QCOMPARE(w->comStatus, int(ConnectClosed));
}

void TestFirmware::decision_data()
{
    // Column types decide the checks: a null box means no message box at all. Rows built without a
    // length still hold every byte, because none contains a zero byte.
    const QString kSuccess = QStringLiteral("UPdate Success,Restart the controller,Please.");
    QTest::addColumn<int>("boardMode");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("updates");
    QTest::addColumn<QString>("box");
    // Mode 0 updates ids 0x24 below 32. Mode 1 updates id 0x3c below 2. Each id is ignored in the
    // other mode's window.
    QTest::newRow("24-channel at 31 in the sync window") << 0 << QByteArray("UP\x24\x1f") << true << kSuccess;
    QTest::newRow("24-channel at 32: current") << 0 << QByteArray("UP\x24\x20") << false << "Don't need UPdate!";
    QTest::newRow("24-channel in the async window") << 1 << QByteArray("UP\x24\x01") << false
                                                   << "Don't need UPdate!";
    QTest::newRow("async board in the sync window") << 0 << QByteArray("UP\x3c\x01") << false
                                                   << "Don't need UPdate!";
    QTest::newRow("async board at 1") << 1 << QByteArray("UP\x3c\x01") << true << kSuccess;
    QTest::newRow("async board at 2: current") << 1 << QByteArray("UP\x3c\x02") << false << "Don't need UPdate!";
    // Both an unknown id and an answer without a version byte end the link without any box.
    QTest::newRow("unknown id: silent") << 0 << QByteArray("UP\x07\x01") << false << QString();
    QTest::newRow("answer without version: silent") << 0 << QByteArray("UP\x24") << false << QString();
}

void TestFirmware::decision()
{
    QFETCH(int, boardMode);
    QFETCH(QByteArray, answer);
    QFETCH(bool, updates);
    QFETCH(QString, box);
    // Every image exists, so each row's result depends only on the board's answer and mode.
    for (const char *name : {"sync16.bin", "sync24.bin", "sync32.bin", "async32.bin"})
        writeImage(name, testkit::imageBytes(300));
    openPort(boardMode);
    FakeBootloader bootloader(board);
    w->check_firmware_update(answer);
    QCOMPARE(board->received().contains("~Down"), updates);
    if (box.isNull()) {
        QVERIFY(boxes->seen().isEmpty());
    } else {
        QCOMPARE(boxes->seen().size(), 1);
        QCOMPARE(boxes->seen().at(0).text, box);
        QCOMPARE(boxes->seen().at(0).buttons, QStringList({"Cancel"}));
    }
    // Whatever the outcome, the link is closed and the board told goodbye.
    QTRY_VERIFY(board->received().endsWith(boardMode == 1 ? "~BY\r\n" : "~BY"));
    // Every row ends closed, with or without an update.
    QCOMPARE(w->comStatus, int(ConnectClosed));
}

void TestFirmware::missingImageSendsNothing()
{
    openPort(0);
    FakeBootloader bootloader(board);
    // No image was written, so the answer that picks sync32.bin elsewhere has nothing to send.
    w->check_firmware_update(QByteArray("UP\x32\x05", 4));
    QCOMPARE(boxes->seen().size(), 1);
    QCOMPARE(boxes->seen().at(0).title, QStringLiteral("ERROR"));
    QCOMPARE(boxes->seen().at(0).text, QStringLiteral("No firmware image for this board."));
    // Only the three goodbye bytes may arrive; spinning afterwards catches anything sent later.
    QVERIFY(board->waitForBytes(3));
    testkit::spin(30);
    QCOMPARE(board->received(), QByteArray("~BY"));
    QCOMPARE(w->comStatus, int(ConnectClosed));
}

void TestFirmware::connectToABootloaderUpdatesTheBoard()
{
    // From the Connect button: the board answers from its bootloader, the
    // image goes out, the link ends closed and the log says so.
    const QByteArray image = testkit::imageBytes(700);
    writeImage("sync24.bin", image);
    // Id 36 is 0x24 and version 31, the same case as the first updating decision row. So the
    // Connect path should choose sync24.bin.
    board->handshake = FakeBoard::Handshake::Bootloader;
    board->bootloaderId = 36;
    board->bootloaderVersion = 31;
    // Keeping the handshake lets the board answer the Connect keyword as a bootloader would.
    FakeBootloader bootloader(board, true);
    w = world->makeWindow(0);
    linkkit::selectPort(w, board);
    w->slotconnectBtnPressed();

    QCOMPARE(boxes->texts(), QStringList({"UPdate Success,Restart the controller,Please."}));
    // The keyword goes out before "~Down". 700 bytes is two blocks plus 188, so the length byte is
    // char(700 - 512). Blocks and remainder together are the whole image.
    const QByteArray expected = QByteArray("~ZMBX~Down") + image + char(700 - 512) + QByteArray("~OVER~BY");
    QVERIFY(board->waitForBytes(expected.size()));
    testkit::spin(30);
    QCOMPARE(board->received(), expected);
    QCOMPARE(w->comStatus, int(ConnectClosed));
    // The closing is logged in the viewer under the port's name.
    QVERIFY(w->ui->sysViewer->toPlainText().contains(board->portName() + " connection CLOSED"));
}

QTEST_MAIN(TestFirmware)
#include "tst_firmware.moc"
