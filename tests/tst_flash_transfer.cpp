// Action groups in the board's flash, against the fake board's memory on a
// pseudo-terminal: Download (exact bytes, chunks and end marks, text the
// board cannot keep, failures), Read All (a round trip of all 255 groups into
// a fresh window, the tiles kept quiet, failures, answers that are no action
// data, the per-group limit) and
// Erase (its answers and attempts), and how soon acknowledgements are taken.
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "board_packing.h"
#include "boardport.h"
#include "codeeditor.h"
#include "fake_flash.h"
#include "fakeboard.h"
#include "instruction_line.h"
#include "linkkit.h"
#include "motionkit.h"
#include "servo.h"
#include "testkit.h"
#include "ui_ActionGroups.h"
#include "ui_Widget.h"
#include "widget.h"

using Answer = FakeFlash::Answer;
Q_DECLARE_METATYPE(FakeFlash::Answer)

using testkit::bytes;

namespace {

constexpr int kTiles = 3;
constexpr int kGroups = 255;
// Passes of 10 ms (of 1000): an answer settles (the quiet after it) and
// comes in well within them on a loaded machine.
constexpr double kSettlingScale = 0.01;
// The silence that ends a read, 3 s of its 10 s: a loaded machine (a
// sanitizer build, copies side by side) can hold the fake board's answer
// back for far longer than the 100 ms that 1 % would leave. Only a board
// that stays silent waits it out.
constexpr double kReadSilenceScale = 0.3;

const QByteArray kGroup7Packed =
    bytes({0x7B, 0x01, 0x7C, 0x0F, 0x00, 0x7B, 0x02, 0x7C, 0x08, 0x00, 0x7D, 0x0A, 0x00, 0x7A, 0x05, 0x00});

// A text of `lines` lines "#1P1500" (five packed bytes each).
QString repeatedLine(int lines)
{
    return QStringList(lines, QStringLiteral("#1P1500")).join(QLatin1Char('\n'));
}

// Line i of group g in the round trip: one or two channels in ascending
// order, then a move time and a delay, a move time alone or a delay alone,
// as Add writes them.
QString roundTripLine(int g, int i)
{
    const int first = 1 + (g + i) % 30;
    QString line = QStringLiteral("#%1P%2").arg(first).arg(500 + (g * 31 + i * 97) % 2001);
    if (i % 2)
        line += QStringLiteral("#%1P%2").arg(first + 1 + i % 2).arg(500 + (g * 17 + i * 53) % 2001);
    const int moveTime = 10 + (g * 7 + i * 13) % 9990;
    const int delay = 1 + (g * 11 + i * 17) % 9999;
    switch (i % 3) {
    case 0:
        return line + QStringLiteral("T%1D%2").arg(moveTime).arg(delay);
    case 1:
        return line + QStringLiteral("T%1").arg(moveTime);
    default:
        return line + QStringLiteral("D%1").arg(delay);
    }
}

QString roundTripGroup(int g)
{
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << roundTripLine(g, i);
    return lines.join(QLatin1Char('\n'));
}

// What Read All writes when nothing else gets in: the request of each group
// it reaches, then "~OL".
QByteArray readRequests(int groups = kGroups)
{
    QByteArray out;
    for (int g = 0; g < groups; ++g)
        out += "~FXG" + QByteArray::number(g) + "\r\n";
    return out + "~OL";
}

} // namespace

class TestFlashTransfer : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void downloadSendsEachGroup_data();
    void downloadSendsEachGroup();
    void downloadOfNoGroup();
    void downloadPieces_data();
    void downloadPieces();
    void downloadRefusesWhatTheBoardCannotKeep_data();
    void downloadRefusesWhatTheBoardCannotKeep();
    void downloadFailures_data();
    void downloadFailures();
    void roundTripInAFreshProgram();
    void readAllKeepsTheEditorWithTheStore();
    void readAllFailures_data();
    void readAllFailures();
    void readAllRefusesWhatIsNoGroup_data();
    void readAllRefusesWhatIsNoGroup();
    void readAllTakesNegativeValues_data();
    void readAllTakesNegativeValues();
    void readLimitIsPerGroup();
    void erase_data();
    void erase();
    void eraseOnAClosedPort_data();
    void eraseOnAClosedPort();
    void acknowledgementsAreTakenAtOnce();

private:
    void openWindow();
    // A new program: a fresh main window that connects to the same board
    // through its Connect button, as a user does.
    void startProgram();
    QStringList logLines() const { return linkkit::logLines(w); }
    QString port() const { return board->portName(); }
    // The three boxes a transfer disables, and the tiles in use.
    void expectControlsEnabled();

    FakeFlash *flash = nullptr;
    testkit::MessageBoxDismisser *boxes = nullptr;
};

void TestFlashTransfer::init()
{
    startWorld();
    QVERIFY(board->isOpen());
    openWindow();
    flash = new FakeFlash(*board, board);
    boxes = new testkit::MessageBoxDismisser;
}

void TestFlashTransfer::cleanup()
{
    delete boxes;
    boxes = nullptr;
    flash = nullptr; // the board's
    endWorld();
}

void TestFlashTransfer::openWindow()
{
    w = motionkit::makeWindowWithTiles(*world, kTiles);
    QVERIFY(world->openPort());
    w->usbLine = true;
    w->ui->sysViewer->clear();
    board->clearReceived();
}

void TestFlashTransfer::startProgram()
{
    w = motionkit::makeWindowWithTiles(*world, kTiles);
    board->firmware = 40; // current firmware: no request to update it
    linkkit::selectPort(w, board);
    const testkit::ScopedWaitScale handshake(0.05);
    QTest::mouseClick(w->ui->btnConnect, Qt::LeftButton);
    QTRY_VERIFY(!w->ui->btnDownload->isHidden());
    QVERIFY(w->usbLine);
    QVERIFY(board->waitForData("~OL"));
    testkit::spin(20);
    w->ui->sysViewer->clear();
    board->clearReceived();
}

void TestFlashTransfer::expectControlsEnabled()
{
    QVERIFY(w->ui->gbOnline->isEnabled());
    QVERIFY(w->ui->groupBox->isEnabled());
    QVERIFY(w->ui->gbCOMSender->isEnabled());
    for (int c = 0; c < kTiles; ++c)
        QVERIFY(w->servo[c]->isEnabled());
}

void TestFlashTransfer::downloadSendsEachGroup_data()
{
    // The board's line: the pseudo-terminal's own speed, or a wire paced as
    // a real one is (each "f" then comes a while after its piece left).
    QTest::addColumn<int>("wireBaud");
    QTest::newRow("unpaced") << 0;
    QTest::newRow("wire at 115200 baud") << 115200;
    QTest::newRow("wire at 9600 baud") << 9600;
}

void TestFlashTransfer::downloadSendsEachGroup()
{
    QFETCH(int, wireBaud);
    board->setWireBaud(wireBaud);
    w->groupText[0] = QStringLiteral("#1P1500T100");
    w->groupText[7] = QStringLiteral("#1P1500#2P800T1000D500");
    w->groupText[100] = QStringLiteral("#3P900D20");
    w->groupText[254] = QStringLiteral("\n\n"); // announced, and closed by its end mark
    QList<int> bar;
    connect(w->ui->progressBarAG, &QProgressBar::valueChanged, this, [&bar](int v) { bar << v; });

    QCOMPARE(w->slotAGDownload(), 0);

    const QByteArray expected = QByteArray("~PUr") + char(0) + bytes({0x7B, 0x01, 0x7C, 0x0F, 0x00, 0x7D, 0x01, 0x00})
                                + "d" + "~PUr" + char(7) + kGroup7Packed + "d" + "~PUr" + char(100)
                                + bytes({0x7B, 0x03, 0x7C, 0x09, 0x00, 0x7A, 0x00, 0x14}) + "d" + "~PUr"
                                + char(254) + "d" + "~OL";
    QVERIFY(board->waitForBytes(int(expected.size())));
    testkit::spin(30);
    QCOMPARE(board->received(), expected);
    QCOMPARE(flash->groups.value(7), kGroup7Packed);
    QCOMPARE(flash->groups.value(254), QByteArray());
    QCOMPARE(logLines(), QStringList({"Downloading Group0", "Downloading Group7", "Downloading Group100",
                                      "Downloading Group254", port() + ": Download Success"}));
    // One step before every third group: 1 for groups 0 to 2 ... 85 for 252 to 254.
    QList<int> steps;
    for (int v = 1; v <= 85; ++v)
        steps << v;
    QCOMPARE(bar, steps << 100);
    expectControlsEnabled();
}

void TestFlashTransfer::downloadOfNoGroup()
{
    QCOMPARE(w->slotAGDownload(), 0);
    QVERIFY(board->waitForData("~OL"));
    testkit::spin(30);
    QCOMPARE(board->received(), QByteArray("~OL"));
    QCOMPARE(logLines(), QStringList());
    QCOMPARE(w->ui->progressBarAG->value(), 100);
    expectControlsEnabled();
}

void TestFlashTransfer::downloadPieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("pieceSizes");
    QTest::addColumn<bool>("dot"); // "." after the 30th acknowledged piece
    QTest::newRow("300 packed bytes") << repeatedLine(60) << QList<int>{256, 45} << false;
    QTest::newRow("exactly 256: the end mark alone") << QString(QStringLiteral("#1P1500T1000\n")).repeated(32)
                                                     << QList<int>{256, 1} << false;
    QTest::newRow("line breaks only: the end mark alone") << QStringLiteral("\n") << QList<int>{1} << false;
    QList<int> twentyNine(28, 256);
    QTest::newRow("29 pieces, no dot") << repeatedLine(1480) << (twentyNine << 233) << false;
    QList<int> thirtyOne(30, 256);
    QTest::newRow("30th piece gives a dot") << repeatedLine(1536) << (thirtyOne << 1) << true;
}

void TestFlashTransfer::downloadPieces()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, pieceSizes);
    QFETCH(bool, dot);
    w->groupText[3] = text;
    QCOMPARE(w->slotAGDownload(), 0);
    QList<int> sizes;
    for (const QByteArray &piece : flash->pieces())
        sizes << int(piece.size());
    QCOMPARE(sizes, pieceSizes);
    QVERIFY(flash->pieces().last().endsWith('d'));
    QCOMPARE(flash->groups.value(3), kalovan::packActionGroup(text).toLatin1());
    QCOMPARE(logLines(), QStringList({dot ? "Downloading Group3." : "Downloading Group3",
                                      port() + ": Download Success"}));
}

void TestFlashTransfer::downloadRefusesWhatTheBoardCannotKeep_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("a typed d would end the transfer")
        << 3 << "#1P1500T1000\n#1P1600d500" << "Group 3, line 2: the board cannot keep the character \"d\".";
    QTest::newRow("lower-case letter") << 4 << "#1p1500T100" << "Group 4, line 1: the board cannot keep the character \"p\".";
    QTest::newRow("five digits") << 9 << "#1P1500D12345"
                                 << "Group 9, line 1: the number 12345 has more than four digits; the board cannot keep it.";
    QTest::newRow("channel above 99") << 254 << "#1P1500T100\n\n#100P1500T100"
                                      << "Group 254, line 3: the channel 100 is above 99; the board cannot keep it.";
    QTest::newRow("a pulse without its value")
        << 5 << "#1P1500T100\n#1P"
        << "Group 5, line 2: the board would give this line back as \"#1P10000\"; it cannot keep it as written.";
    QTest::newRow("digits before the channel")
        << 6 << "15#1P1500"
        << "Group 6, line 1: the board would give this line back as \"#1P1500\"; it cannot keep it as written.";
    QTest::newRow("two lines that join") << 200 << "#1P1500\n#2P1600T100"
                                         << "Group 200, line 1: the board would give this line back as "
                                            "\"#1P1500#2P1600T100\"; it cannot keep it as written.";
}

void TestFlashTransfer::downloadRefusesWhatTheBoardCannotKeep()
{
    QFETCH(int, group);
    QFETCH(QString, text);
    QFETCH(QString, message);
    w->groupText[1] = QStringLiteral("#1P1500T100");
    w->groupText[group] = text;
    QCOMPARE(w->slotAGDownload(), -1);
    QCOMPARE(boxes->texts(), QStringList{message});
    QCOMPARE(boxes->seen().first().title, QStringLiteral("warning"));
    testkit::spin(50);
    QCOMPARE(board->received(), QByteArray());
    QCOMPARE(logLines(), QStringList());
    expectControlsEnabled();
}

void TestFlashTransfer::downloadFailures_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QList<int>>("stored");
    // The second group's piece goes unanswered or is answered wrongly.
    const QStringList noAck{"Downloading Group1", "Downloading Group2", "%1: Terminal device not response",
                            "%1: Download FAIL"};
    // The board took the second group's data but its answer never counts.
    QTest::newRow("no f") << Answer::Drop << false << noAck << QList<int>{1, 2};
    QTest::newRow("x instead of f") << Answer::Garble << false << noAck << QList<int>{1, 2};
    QTest::newRow("closed port") << Answer::Whole << true
                                 << QStringList{"Downloading Group1", "%1: NOT opened yet", "%1: Download FAIL",
                                                "%1: NOT opened yet", "%1: NOT opened yet"}
                                 << QList<int>{};
}

void TestFlashTransfer::downloadFailures()
{
    QFETCH(Answer, answer);
    QFETCH(bool, closed);
    QFETCH(QStringList, log);
    QFETCH(QList<int>, stored);
    testkit::ScopedWaitScale fast(kSettlingScale, kReadSilenceScale);
    for (int g : {1, 2, 3})
        w->groupText[g] = QStringLiteral("#%1P1500T100").arg(g);
    flash->pieceAnswer = answer;
    flash->pieceAnswerFrom = 1;
    if (closed)
        QVERIFY(linkkit::closePort(w, *board));
    board->clearReceived();

    QCOMPARE(w->slotAGDownload(), -1);
    log.replaceInStrings("%1", port());
    QCOMPARE(logLines(), log);
    QCOMPARE(flash->groups.keys(), stored);
    // The third group is never announced; the board hears "~OL" when it can.
    QVERIFY(!flash->announced().contains(3));
    if (!closed) {
        QVERIFY(board->waitForData("~OL"));
        QVERIFY(board->received().endsWith("~OL"));
    }
    QVERIFY(!logLines().join('\n').contains("Success"));
    expectControlsEnabled();
}

void TestFlashTransfer::readAllKeepsTheEditorWithTheStore()
{
    testkit::ScopedWaitScale fast(kSettlingScale, kReadSilenceScale);
    motionkit::chooseGroup(w, 5, QStringLiteral("#1P1000T100"));
    flash->groups.insert(9, kGroup7Packed);
    board->clearReceived();
    QCOMPARE(w->slotAg_Read_ALL(), 0);
    // Group 5 was emptied while the editor showed it; group 9 then took over.
    QVERIFY(w->groupText[5].isEmpty());
    QCOMPARE(w->groupText[9], QStringLiteral("#1P1500#2P800T1000D500"));
    QCOMPARE(w->getGroupAG(), 9);
    QCOMPARE(w->comSender->toPlainText(), w->groupText[9]);
    QCOMPARE(motionkit::tileValues(w, 2), QList<int>({1500, 800}));
    QVERIFY(!w->cursorMovedByProgram);
    // Group 9 came back by reading, not by moving tiles: nothing is marked changed.
    QCOMPARE(w->changed[9][0], 0);
    // Every group is read; only group 9 had something to unpack.
    QCOMPARE(logLines().count(port() + ": Read Success"), kGroups);
    QCOMPARE(logLines().count("Processing ..."), 1);
    QCOMPARE(logLines().indexOf("Processing ..."), logLines().indexOf("Reading Group9 ...") + 2);
}

void TestFlashTransfer::readAllFailures_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QByteArray>("group1");
    QTest::addColumn<int>("closeAt"); // 0: never, 1: on group 1's request, 2: before the read
    // Group 0 reads back; group 1 fails (group 0 when the port is closed from the start).
    QTest::newRow("silent board") << Answer::Drop << kGroup7Packed << 0;
    QTest::newRow("no end mark") << Answer::Garble << kGroup7Packed << 0;
    QTest::newRow("answer too long") << Answer::Whole << QByteArray(70000, '\x05') << 0;
    QTest::newRow("port closed while waiting") << Answer::Drop << kGroup7Packed << 1;
    QTest::newRow("port closed before") << Answer::Whole << kGroup7Packed << 2;
}

void TestFlashTransfer::readAllFailures()
{
    QFETCH(Answer, answer);
    QFETCH(QByteArray, group1);
    QFETCH(int, closeAt);
    testkit::ScopedWaitScale fast(kSettlingScale, kReadSilenceScale);
    flash->groups.insert(0, kGroup7Packed);
    flash->groups.insert(1, group1);
    flash->readAnswer = answer;
    flash->readAnswerFrom = 1;
    const QString oldText = QStringLiteral("#1P900T100");
    w->groupText[0] = oldText;
    w->groupText[2] = oldText;
    if (closeAt == 1) {
        connect(board, &FakeBoard::bytesReceived, w, [this](const QByteArray &got) {
            if (got.contains("G1"))
                QTimer::singleShot(0, w, [this] { testkit::closeBoardPort(w); });
        });
    } else if (closeAt == 2) {
        testkit::closeBoardPort(w);
    }
    const int failing = closeAt == 2 ? 0 : 1;

    QCOMPARE(w->slotAg_Read_ALL(), -1);
    QCOMPARE(boxes->texts(), QStringList{"Can't read the data!"});
    QCOMPARE(boxes->seen().first().title, QStringLiteral("Error"));
    QCOMPARE(boxes->seen().first().icon, QMessageBox::Critical);
    // What was read so far stays; the rest keeps its old text.
    QCOMPARE(w->groupText[0], failing == 0 ? oldText : QStringLiteral("#1P1500#2P800T1000D500"));
    QCOMPARE(w->groupText[2], oldText);
    QCOMPARE(logLines().count(port() + ": Read Success"), failing);
    QVERIFY(logLines().contains(QStringLiteral("Reading Group%1 ...").arg(failing)));
    QVERIFY(!logLines().contains(QStringLiteral("Reading Group%1 ...").arg(failing + 1)));
    if (closeAt == 0) {
        QVERIFY(board->waitForData("~OL"));
        QVERIFY(board->received().endsWith("~OL"));
    }
    expectControlsEnabled();
}

void TestFlashTransfer::readAllRefusesWhatIsNoGroup_data()
{
    QTest::addColumn<int>("group");         // the group whose answer is refused
    QTest::addColumn<QByteArray>("stored"); // its answer before the board's end mark
    QTest::newRow("noise holding one end mark") << 0 << bytes({0xA7, 0x13, 0x6B, 0x5C, 0x91});
    QTest::newRow("letters without a marker") << 0 << bytes({0x7E, 0x6B, 0x6B});
    QTest::newRow("a group-list marker among packed bytes")
        << 0 << bytes({0x7B, 0x01, 0x7C, 0x0F, 0x00, 0x79, 0x02});
    // The answer ends at its first "d"; what follows is dropped.
    QTest::newRow("noise after groups that read back") << 3 << bytes({0x7B, 0x01, 0x6E, 0x64, 0x13, 0x80});
}

void TestFlashTransfer::readAllRefusesWhatIsNoGroup()
{
    QFETCH(int, group);
    QFETCH(QByteArray, stored);
    testkit::ScopedWaitScale fast(kSettlingScale, kReadSilenceScale);
    const QString oldText = QStringLiteral("#1P900T100");
    const QString group7Text = QStringLiteral("#1P1500#2P800T1000D500");
    if (group > 0) {
        flash->groups.insert(0, kGroup7Packed);
        w->groupText[0] = oldText;
    }
    flash->groups.insert(group, stored);
    flash->groups.insert(group + 1, kGroup7Packed);
    w->groupText[group + 1] = oldText;
    motionkit::chooseGroup(w, group, oldText);
    // Choosing the group sends its first line, as the user's choice does;
    // it reaches the board before the read's bytes are compared.
    QVERIFY(board->waitForData("#1P900\r\n"));
    const QList<int> tiles = motionkit::tileValues(w, 2);
    board->clearReceived();

    QCOMPARE(w->slotAg_Read_ALL(), -1);
    QCOMPARE(boxes->texts(),
             QStringList{
                 QStringLiteral("Read stopped at group %1: the board's answer is not action-group data.").arg(group)});
    QCOMPARE(boxes->seen().first().title, QStringLiteral("Error"));
    QCOMPARE(boxes->seen().first().icon, QMessageBox::Critical);
    // The refused group and the ones after it keep their texts; a group read
    // before it holds what the board gave and is what the editor shows.
    QCOMPARE(w->groupText[group], oldText);
    QCOMPARE(w->groupText[group + 1], oldText);
    const QString shown = group == 0 ? oldText : group7Text;
    QCOMPARE(w->groupText[0], shown);
    QCOMPARE(w->getGroupAG(), 0);
    QCOMPARE(w->comSender->toPlainText(), shown);
    QCOMPARE(motionkit::tileValues(w, 2), group == 0 ? tiles : QList<int>({1500, 800}));
    // No success for the refused group: its request is the last line logged.
    QCOMPARE(logLines().count(port() + ": Read Success"), group);
    QCOMPARE(logLines().last(), QStringLiteral("Reading Group%1 ...").arg(group));
    QVERIFY(board->waitForData("~OL"));
    QCOMPARE(board->received(), readRequests(group + 1));
    expectControlsEnabled();
}

void TestFlashTransfer::readAllTakesNegativeValues_data()
{
    // Bytes from 128 up are numbers read as negative: the board may send them.
    QTest::addColumn<QByteArray>("stored"); // group 1's answer before the end mark
    QTest::addColumn<QString>("text");
    QTest::newRow("a move time of 255") << bytes({0x7B, 0x01, 0x7C, 0x0F, 0x00, 0x7D, 0xFF})
                                        << QStringLiteral("#1P1500T0");
    QTest::newRow("a channel of -43") << bytes({0x7B, 0xD5, 0x7C, 0x0F, 0x00}) << QStringLiteral("#-43P1500");
}

void TestFlashTransfer::readAllTakesNegativeValues()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    testkit::ScopedWaitScale fast(kSettlingScale, kReadSilenceScale);
    flash->groups.insert(1, stored);
    flash->groups.insert(2, kGroup7Packed);
    QCOMPARE(w->slotAg_Read_ALL(), 0);
    QCOMPARE(boxes->texts(), QStringList());
    QCOMPARE(w->groupText[1], text);
    // The read goes on past it to the last group.
    QCOMPARE(w->groupText[2], QStringLiteral("#1P1500#2P800T1000D500"));
    QCOMPARE(logLines().count(port() + ": Read Success"), kGroups);
    QVERIFY(board->waitForData("~OL"));
    QCOMPARE(board->received(), readRequests());
    expectControlsEnabled();
}

void TestFlashTransfer::readLimitIsPerGroup()
{
    testkit::ScopedWaitScale fast(kSettlingScale, kReadSilenceScale);
    // 40000 bytes each: more than 65535 together, well inside the limit each.
    QByteArray line = bytes({0x7B, 0x01, 0x7C, 0x0F, 0x00});
    flash->groups.insert(0, line.repeated(8000));
    flash->groups.insert(1, line.repeated(8000));
    QCOMPARE(w->slotAg_Read_ALL(), 0);
    QCOMPARE(boxes->texts(), QStringList());
    QCOMPARE(w->groupText[0], repeatedLine(8000));
    QCOMPARE(w->groupText[1], repeatedLine(8000));
}

void TestFlashTransfer::erase_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("stray"); // a stray byte as each attempt starts
    QTest::addColumn<QStringList>("ending");
    QTest::addColumn<int>("bar");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("E") << Answer::Whole << false << QStringList{"%1: Erase success"} << 100
                       << QByteArray("~ER~OL");
    QTest::newRow("silent") << Answer::Drop << false
                            << QStringList{"%1: Erasing ...", "%1: Erasing ...", "%1: Error: Erase timeout"} << 79
                            << QByteArray("~ER~OL");
    QTest::newRow("another character, then silence")
        << Answer::Garble << false << QStringList{"%1: Erasing ...", "%1: Erasing ...", "%1: Error: Erase timeout"}
        << 79 << QByteArray("~ER~OL");
    QTest::newRow("stray bytes up to the last attempt")
        << Answer::Drop << true << QStringList{"%1: Erasing ...", "%1: Erasing ...", "%1: Erase return fail [x]"}
        << 79 << QByteArray("~ER~OL");
}

void TestFlashTransfer::erase()
{
    QFETCH(Answer, answer);
    QFETCH(bool, stray);
    QFETCH(QStringList, ending);
    QFETCH(int, bar);
    QFETCH(QByteArray, sent);
    // Attempts of 20 ms: the "E" settles within its first attempts.
    testkit::ScopedWaitScale fast(0.02);
    flash->eraseAnswer = answer;
    flash->groups.insert(4, kGroup7Packed);
    // Each attempt shows its number on the bar as it starts.
    const QMetaObject::Connection strayBytes =
        connect(w->ui->progressBarAG, &QProgressBar::valueChanged, board, [this, stray](int attempt) {
            if (!stray)
                return;
            board->send("x");
            // The last attempt decides the message: its byte is in the
            // port before the attempt reads, however long the line takes.
            if (attempt == 79)
                QVERIFY(w->serialPort->waitForReadyRead(5000));
        });
    QTimer::singleShot(0, w, [this] { QVERIFY(!w->ui->gbOnline->isEnabled()); });

    w->slotFlashErase();
    disconnect(strayBytes);

    QStringList log{"%1: Erasing ..."};
    log += ending;
    log.replaceInStrings("%1", port());
    QCOMPARE(logLines(), log);
    QCOMPARE(w->ui->progressBarAG->value(), bar);
    QVERIFY(board->waitForData("~OL"));
    testkit::spin(20);
    QCOMPARE(board->received(), sent);
    QVERIFY(flash->groups.isEmpty());
    expectControlsEnabled();
}

void TestFlashTransfer::eraseOnAClosedPort_data()
{
    QTest::addColumn<bool>("whileErasing");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QByteArray>("sent");
    // Closed before: only logged, nothing disabled and the stop flags untouched.
    QTest::newRow("closed before") << false << QStringList{"%1: NOT opened yet"} << QByteArray();
    // Closed while erasing: one read finds it closed, no attempt after it.
    QTest::newRow("closed while erasing")
        << true
        << QStringList{"%1: Erasing ...", "%1: NOT opened yet", "%1: Error: Erase timeout", "%1: NOT opened yet"}
        << QByteArray("~ER~BY");
}

void TestFlashTransfer::eraseOnAClosedPort()
{
    QFETCH(bool, whileErasing);
    QFETCH(QStringList, log);
    QFETCH(QByteArray, sent);
    // Attempts of 50 ms: the close lands long before the 21st attempt would
    // say "Erasing ..." again.
    testkit::ScopedWaitScale fast(0.05);
    flash->eraseAnswer = Answer::Drop;
    if (whileErasing) {
        connect(board, &FakeBoard::bytesReceived, w, [this](const QByteArray &got) {
            if (got.contains("~ER"))
                QTimer::singleShot(0, w, [this] { testkit::closeBoardPort(w); });
        });
    } else {
        // The goodbye of the disconnect may still be on the line.
        QVERIFY(linkkit::closePort(w, *board));
    }
    w->ui->sysViewer->clear();
    board->clearReceived();
    w->runStop = false;
    w->slotFlashErase();
    log.replaceInStrings("%1", port());
    QCOMPARE(logLines(), log);
    EXPECT_RECEIVED(sent, 50);
    QCOMPARE(w->runStop, whileErasing);
    QCOMPARE(flash->erases(), int(whileErasing));
    expectControlsEnabled();
}

void TestFlashTransfer::acknowledgementsAreTakenAtOnce()
{
    // Real time: waiting out the one-second pauses would take at least four
    // seconds for the chunks and three for the erases; taken as they come,
    // all of it takes a fraction of that, so the bounds leave a busy machine
    // seconds to spare.
    for (int g : {10, 20, 30, 40})
        w->groupText[g] = repeatedLine(20);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(w->slotAGDownload(), 0);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(flash->groups.size(), 4);

    // The "E" comes during the first pause, not before the first read.
    flash->eraseDelayMs = 100;
    clock.restart();
    for (int i = 0; i < 3; ++i) {
        w->slotFlashErase();
        QCOMPARE(logLines().last(), port() + ": Erase success");
    }
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

// Download, a fresh program, Read All, Erase and the group list, through
// the buttons of the windows, as a user goes.
void TestFlashTransfer::roundTripInAFreshProgram()
{
    testkit::ScopedWaitScale fast(kSettlingScale, kReadSilenceScale);
    QStringList texts;
    for (int g = 0; g < kGroups; ++g)
        texts << roundTripGroup(g);
    startProgram();
    for (int g = 0; g < kGroups; ++g)
        w->groupText[g] = texts.at(g);
    QTest::mouseClick(w->ui->btnDownload, Qt::LeftButton);
    QCOMPARE(logLines().last(), port() + ": Download Success");
    QCOMPARE(flash->groups.size(), kGroups);
    expectControlsEnabled();

    // A fresh program reads them back as they were.
    startProgram();
    QTest::mouseClick(w->ui->btnRead, Qt::LeftButton);
    for (int g = 0; g < kGroups; ++g)
        QCOMPARE(w->groupText[g], texts.at(g));
    QCOMPARE(w->getGroupAG(), kGroups - 1);
    QCOMPARE(w->comSender->toPlainText(), texts.last());
    QCOMPARE(logLines().count(port() + ": Read Success"), kGroups);
    QCOMPARE(w->ui->progressBarAG->value(), 100);
    // The tiles show the last group's first line but sent nothing into the transfer.
    QVERIFY(board->waitForData("~OL"));
    testkit::spin(30);
    QCOMPARE(board->received(), readRequests());
    const kalovan::LinePose pose = kalovan::parseInstructionLine(texts.last().section('\n', 0, 0));
    QCOMPARE(w->servo[pose.positions.first().channel - 1]->getValue(), pose.positions.first().pulse);
    expectControlsEnabled();

    // Erase empties them.
    QTest::mouseClick(w->ui->btnErase, Qt::LeftButton);
    QCOMPARE(logLines().last(), port() + ": Erase success");
    QCOMPARE(flash->erases(), 1);
    QTest::mouseClick(w->ui->btnRead, Qt::LeftButton);
    for (int g = 0; g < kGroups; ++g)
        QVERIFY(w->groupText[g].isEmpty());
    QVERIFY(w->comSender->toPlainText().isEmpty());
    expectControlsEnabled();

    // A group list downloaded, then read back by a fresh program, is the same list.
    const QString list = QStringLiteral("G0\nG3F2\nG17\nG254F10");
    QTest::mouseClick(w->ui->btnActionAG, Qt::LeftButton);
    QVERIFY(w->actionGroupsWindow);
    w->actionGroupsEditor->setPlainText(list);
    QTest::mouseClick(w->actionGroupsUi->Ag_Group_Download, Qt::LeftButton);
    QCOMPARE(logLines().last(), port() + ": Download Success");
    w->actionGroupsWindow->close();
    QTRY_VERIFY(!w->actionGroupsWindow);
    startProgram();
    QTest::mouseClick(w->ui->btnActionAG, Qt::LeftButton);
    QVERIFY(w->actionGroupsEditor->toPlainText().isEmpty());
    QTest::mouseClick(w->actionGroupsUi->Ag_Group_Read, Qt::LeftButton);
    QCOMPARE(w->actionGroupsEditor->toPlainText(), list);
    QCOMPARE(boxes->texts(), QStringList());
}

QTEST_MAIN(TestFlashTransfer)
#include "tst_flash_transfer.moc"
