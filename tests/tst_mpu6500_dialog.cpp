// The MPU6500 dialog against a fake 24-channel board on a pseudo-terminal:
// the sensor's on and off states, the stored trigger, the live attitude
// stream, the switch and trigger bytes below and from firmware 26, "OK" in
// two pieces, failed reads and writes, and what closing sends.
#include <memory>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QTranslator>

#include "boardport.h"
#include "fake_mpu.h"
#include "fakeboard.h"
#include "linkkit.h"
#include "testkit.h"
#include "ui_MPU6500.h"
#include "ui_Widget.h"
#include "widget.h"

using testkit::bytes;

namespace {

const QString kOnStyle = QStringLiteral("QPushButton{color:red;font-weight:bold}");
const QString kOffStyle = QStringLiteral("QPushButton{color:gray;font-weight:bold}");

// The switch's captions in another language, as a catalog would give them.
class SwitchCaptions : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (QByteArray(context) != "Widget")
            return QString();
        if (QByteArray(source) == "Enable")
            return QStringLiteral("Marche");
        if (QByteArray(source) == "Disable")
            return QStringLiteral("Arrêt");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class TestMpu6500Dialog : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingShowsTheSensor_data();
    void openingShowsTheSensor();
    void liveStream();
    void stateReadFails();
    void triggerReadFails();

    void switchBytes_data();
    void switchBytes();
    void failedSwitchOff();
    void theStreamIsNoAnswer_data();
    void theStreamIsNoAnswer();
    void aLazyStreamStopsBeforeTheWrite_data();
    void aLazyStreamStopsBeforeTheWrite();
    void okInTwoPieces_data();
    void okInTwoPieces();
    void triggerWriteBytes();
    void failedTriggerWriteKeepsTheReference();
    void switchFollowsTheCaptionsAsShown();

    void closingStopsTheStream_data();
    void closingStopsTheStream();
    void closingDuringTheOpening();
    void windowGoingWithTheDialogOpenFreesItsForm();

private:
    // Opens the dialog; its opening exchange is over when this returns.
    void open();
    Ui_MPU6500 &form() { return *w->mpuUi; }
    QStringList live() { return {form().D_P->text(), form().D_R->text(), form().D_Y->text()}; }
    QStringList reference() { return {form().S_P->text(), form().S_R->text(), form().S_Y->text()}; }
    void useFirmware(int firmware);
    // Whether the four trigger controls are enabled, as one list.
    QList<bool> controlsEnabled();

    FakeMpu *fake = nullptr;
    testkit::MessageBoxDismisser *boxes = nullptr;
    std::unique_ptr<testkit::ScopedWaitScale> fast;
};

void TestMpu6500Dialog::init()
{
    startWorld(0);
    QVERIFY(world->openPort());
    // Answers in pieces go as the program reads them, one read each.
    board->reader = w->serialPort;
    w->boardModel = 24;
    w->channelCount = 24;
    w->usbLine = true;
    useFirmware(26);
    fake = new FakeMpu(*board);
    boxes = new testkit::MessageBoxDismisser;
    // The sensor's reads then last 500 ms ("~MS", "~MB"), the switch's 1 s and
    // the trigger write's 550 ms: room for the board's answer on a busy
    // machine (a fifth of that failed the opening's reads with ten copies of
    // this program running), while a wait that must fail stays short.
    fast = std::make_unique<testkit::ScopedWaitScale>(0.1);
}

void TestMpu6500Dialog::cleanup()
{
    fast.reset();
    endWorld();
    fake = nullptr;
    delete boxes;
    boxes = nullptr;
}

void TestMpu6500Dialog::useFirmware(int firmware)
{
    board->firmware = firmware;
    w->firmwareVersion = firmware;
}

void TestMpu6500Dialog::open()
{
    w->ui->actionMPU6500->trigger();
    QVERIFY(w->mpuDialog);
    QVERIFY(w->mpuUi);
    // What the opening wrote has reached the board.
    QTRY_COMPARE(w->serialPort->bytesToWrite(), 0);
    testkit::spin(20);
}

QList<bool> TestMpu6500Dialog::controlsEnabled()
{
    return {form().deviation->isEnabled(), form().grouprun->isEnabled(), form().runtimes->isEnabled(),
            form().Apply_pushButton->isEnabled()};
}

void TestMpu6500Dialog::openingShowsTheSensor_data()
{
    QTest::addColumn<QByteArray>("state");   // the answer to "~MS"
    QTest::addColumn<QByteArray>("trigger"); // the stored trigger
    QTest::addColumn<bool>("on");
    QTest::addColumn<QList<int>>("shown");   // group, run count, deviation
    QTest::addColumn<QStringList>("stored");
    const QByteArray plain = bytes({3, 5, 0xFF, 0xFE, 0x0A, 0x80});
    QTest::newRow("on") << bytes({1, 'O', 'K'}) << plain << true << QList<int>{3, 5, 50}
                        << QStringList{"-2", "10", "-128"};
    QTest::newRow("on, group 200 and run count 254")
        << bytes({1, 'O', 'K'}) << bytes({200, 254, 200, 0, 0, 1}) << true << QList<int>{200, 254, 180}
        << QStringList{"0", "0", "1"};
    QTest::newRow("on, nothing ever stored") << bytes({1, 'O', 'K'}) << bytes({0xFF, 0xFF, 0xFF, 0, 0, 0}) << true
                                             << QList<int>{0, 0, 50} << QStringList{"0", "0", "0"};
    QTest::newRow("off") << QByteArray("OK") << plain << false << QList<int>{0, 0, 10}
                         << QStringList{"0", "0", "0"};
    QTest::newRow("the digit 1 is off") << QByteArray("1OK") << plain << false << QList<int>{0, 0, 10}
                                        << QStringList{"0", "0", "0"};
}

void TestMpu6500Dialog::openingShowsTheSensor()
{
    QFETCH(QByteArray, state);
    QFETCH(QByteArray, trigger);
    QFETCH(bool, on);
    QFETCH(QList<int>, shown);
    QFETCH(QStringList, stored);
    fake->trigger = trigger;
    fake->samples = {bytes({5, 0xFB, 0})};
    fake->garble = [state](const QByteArray &command, const QByteArray &answer) {
        return command == "~MS" ? state : answer;
    };
    open();
    QVERIFY(!w->isEnabled());
    QVERIFY(w->mpuDialog->isVisible());
    QVERIFY(w->mpuDialog->isEnabled());
    QVERIFY(boxes->seen().isEmpty());
    QCOMPARE(form().OPEN->text(), on ? QStringLiteral("Enable") : QStringLiteral("Disable"));
    QCOMPARE(form().OPEN->styleSheet(), on ? kOnStyle : kOffStyle);
    QCOMPARE(controlsEnabled(), QList<bool>(4, on));
    QCOMPARE((QList<int>{form().grouprun->currentIndex(), form().runtimes->currentIndex(), form().deviation->value()}),
             shown);
    QCOMPARE(reference(), stored);
    QTRY_COMPARE(fake->commands(), on ? (QList<QByteArray>{"~MS", "~MB", "~ME"}) : QList<QByteArray>{"~MS"});
    // On: the stream is shown; off: the values stay at "0".
    if (on)
        QTRY_COMPARE(live(), (QStringList{"5", "-5", "0"}));
    testkit::spin(60);
    QCOMPARE(fake->streaming(), on);
    if (!on)
        QCOMPARE(live(), (QStringList{"0", "0", "0"}));
}

void TestMpu6500Dialog::liveStream()
{
    open();
    QCOMPARE(live(), (QStringList{"0", "0", "0"}));
    board->send(bytes({5, 0xFB, 0}));
    QTRY_COMPARE(live(), (QStringList{"5", "-5", "0"}));
    // A chunk begins with a sample; what follows it in the chunk is dropped.
    board->send(bytes({0x7F, 0x80, 0xFF, 6, 0xFA, 1}));
    QTRY_COMPARE(live(), (QStringList{"127", "-128", "-1"}));
    // A chunk too short for a sample shows nothing.
    board->send(bytes({9, 9}));
    testkit::spin(50);
    QCOMPARE(live(), (QStringList{"127", "-128", "-1"}));
    // The board's own stream, sample after sample.
    fake->samples = {bytes({1, 2, 3}), bytes({4, 5, 6})};
    fake->streamIntervalMs = 15;
    w->writeMyCom("~ME");
    QTRY_COMPARE(live(), (QStringList{"1", "2", "3"}));
    QTRY_COMPARE(live(), (QStringList{"4", "5", "6"}));
    QVERIFY(fake->streaming());
}

void TestMpu6500Dialog::stateReadFails()
{
    fake->silent.insert("~MS");
    open();
    QCOMPARE(boxes->texts(), QStringList{"Failed to read configuration."});
    QCOMPARE(boxes->seen().first().title, QStringLiteral("warning"));
    QCOMPARE(boxes->seen().first().buttons, QStringList{"Cancel"});
    QVERIFY(w->mpuDialog->isEnabled());
    QCOMPARE(form().OPEN->text(), QStringLiteral("Enable"));
    QVERIFY(form().OPEN->styleSheet().isEmpty());
    // Every control still works: what Apply writes is all on screen.
    QCOMPARE(controlsEnabled(), QList<bool>(4, true));
    testkit::spin(30);
    QCOMPARE(fake->commands(), QList<QByteArray>{"~MS"});
    board->send(bytes({5, 0xFB, 0}));
    testkit::spin(50);
    QCOMPARE(live(), (QStringList{"0", "0", "0"}));

    // Apply writes the form's values and starts the stream.
    board->clearReceived();
    form().Apply_pushButton->pressed();
    const QByteArray payload = "~MT" + bytes({0x7E, 0x4D, 0x44, 0x23, 0x41, 0, 0x23, 0x42, 0, 0x23, 0x43, 10, 0x23,
                                              0x44, 0, 0x23, 0x45, 0, 0x23, 0x46, 0, 0x64}) + "~ME";
    QVERIFY(board->waitForBytes(int(payload.size())));
    QCOMPARE(board->received(), payload);
    QCOMPARE(boxes->texts(), QStringList{"Failed to read configuration."});
    QCOMPARE(fake->trigger, bytes({0, 0, 10, 0, 0, 0}));
}

void TestMpu6500Dialog::triggerReadFails()
{
    fake->silent.insert("~MB");
    fake->samples = {bytes({5, 0xFB, 0})};
    open();
    QVERIFY(boxes->seen().isEmpty());
    QTRY_COMPARE(fake->commands(), (QList<QByteArray>{"~MS", "~MB", "~ME"}));
    QCOMPARE(form().OPEN->text(), QStringLiteral("Enable"));
    // The buttons still work; the trigger's fields keep the form's values.
    QCOMPARE(controlsEnabled(), QList<bool>(4, true));
    QCOMPARE(form().deviation->value(), 10);
    QCOMPARE(reference(), (QStringList{"0", "0", "0"}));
    QTRY_COMPARE(live(), (QStringList{"5", "-5", "0"}));
    // Switching off and on again offers Apply as ever, and it writes.
    form().OPEN->pressed();
    QCOMPARE(form().OPEN->text(), QStringLiteral("Disable"));
    QVERIFY(!form().Apply_pushButton->isEnabled());
    form().OPEN->pressed();
    QCOMPARE(form().OPEN->text(), QStringLiteral("Enable"));
    QVERIFY(form().Apply_pushButton->isEnabled());
    QTRY_COMPARE(live(), (QStringList{"5", "-5", "0"}));
    form().deviation->setValue(30);
    form().Apply_pushButton->pressed();
    QVERIFY(boxes->seen().isEmpty());
    QCOMPARE(fake->trigger, bytes({0, 0, 30, 5, 0xFB, 0}));
    QCOMPARE(reference(), (QStringList{"5", "-5", "0"}));
}

void TestMpu6500Dialog::switchBytes_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("startOn");
    QTest::addColumn<QByteArray>("written");
    // The stream is stopped first ("~MT"), so that its samples are never
    // read as the board's answer.
    QTest::newRow("off, fw 30") << 30 << true << "~MT" + bytes({0x7E, 0x4D, 0x57, 0x65, 0x02, 0x64});
    QTest::newRow("off, fw 20") << 20 << true << "~MT" + bytes({0x7E, 0x4D, 0x57, 0x52, 0x02, 0x64});
    QTest::newRow("on, fw 25") << 25 << false << "~MT" + bytes({0x7E, 0x4D, 0x57, 0x52, 0x01, 0x64}) + "~ME";
    QTest::newRow("on, fw 26") << 26 << false << "~MT" + bytes({0x7E, 0x4D, 0x57, 0x65, 0x01, 0x64}) + "~ME";
    QTest::newRow("on, negative fw") << -3 << false << "~MT" + bytes({0x7E, 0x4D, 0x57, 0x52, 0x01, 0x64}) + "~ME";
}

void TestMpu6500Dialog::switchBytes()
{
    QFETCH(int, firmware);
    QFETCH(bool, startOn);
    QFETCH(QByteArray, written);
    useFirmware(firmware);
    fake->sensorOn = startOn;
    fake->samples = {bytes({5, 0xFB, 0})};
    open();
    board->clearReceived();
    form().OPEN->pressed();
    EXPECT_RECEIVED(written);
    QVERIFY(boxes->seen().isEmpty());
    QVERIFY(w->mpuDialog->isEnabled());
    QCOMPARE(fake->sensorOn, !startOn);
    QCOMPARE(form().OPEN->text(), startOn ? QStringLiteral("Disable") : QStringLiteral("Enable"));
    QCOMPARE(form().OPEN->styleSheet(), startOn ? kOffStyle : kOnStyle);
    QCOMPARE(controlsEnabled(), QList<bool>(4, !startOn));
    if (!startOn)
        QTRY_COMPARE(live(), (QStringList{"5", "-5", "0"}));
}

void TestMpu6500Dialog::failedSwitchOff()
{
    fake->samples = {bytes({5, 0xFB, 0})};
    open();
    QTRY_COMPARE(live(), (QStringList{"5", "-5", "0"}));
    fake->silent.insert("~MW");
    form().OPEN->pressed();
    QCOMPARE(boxes->texts(), QStringList{"Setting failed."});
    QCOMPARE(boxes->seen().first().buttons, QStringList{"Cancel"});
    // Still on; the board was told to stop streaming before the switch, so
    // the live values stand still.
    QCOMPARE(form().OPEN->text(), QStringLiteral("Enable"));
    QCOMPARE(form().OPEN->styleSheet(), kOnStyle);
    QVERIFY(w->mpuDialog->isEnabled());
    QVERIFY(!fake->streaming());
    fake->samples = {bytes({8, 8, 8})};
    // A sample that still arrives is taken off the line but not shown.
    board->send(bytes({8, 8, 8}));
    QVERIFY(board->waitUntilTaken());
    QCOMPARE(live(), (QStringList{"5", "-5", "0"}));
    // Apply brings the display back.
    boxes->clear();
    form().Apply_pushButton->pressed();
    QVERIFY(boxes->seen().isEmpty());
    QTRY_COMPARE(live(), (QStringList{"8", "8", "8"}));
}

void TestMpu6500Dialog::theStreamIsNoAnswer_data()
{
    QTest::addColumn<bool>("trigger");     // the trigger write, else the switch
    QTest::addColumn<bool>("streamsOn");   // the board does not stop on "~MT"
    QTest::newRow("switch, board stops streaming") << false << false;
    QTest::newRow("switch, board streams on") << false << true;
    QTest::newRow("trigger, board stops streaming") << true << false;
    QTest::newRow("trigger, board streams on") << true << true;
}

void TestMpu6500Dialog::theStreamIsNoAnswer()
{
    // The samples read "OK" (79, 75) and the board never answers the write:
    // whether it stops streaming or not, the write has failed.
    QFETCH(bool, trigger);
    QFETCH(bool, streamsOn);
    fake->trigger = bytes({1, 1, 20, 4, 5, 6});
    fake->samples = {bytes({79, 75, 0})};
    fake->streamIntervalMs = 5;
    open();
    QTRY_COMPARE(live(), (QStringList{"79", "75", "0"}));
    fake->silent.insert("~MW");
    fake->silent.insert("~MD");
    if (streamsOn)
        fake->silent.insert("~MT");
    if (trigger)
        form().Apply_pushButton->pressed();
    else
        form().OPEN->pressed();
    QCOMPARE(boxes->texts(), QStringList{"Setting failed."});
    QVERIFY(fake->commands().contains("~MT"));
    QCOMPARE(fake->commands().indexOf("~MT") < fake->commands().indexOf(trigger ? "~MD" : "~MW"), true);
    // The sensor still shows on, and the stored reference is unchanged.
    QCOMPARE(form().OPEN->text(), QStringLiteral("Enable"));
    QCOMPARE(form().OPEN->styleSheet(), kOnStyle);
    QCOMPARE(reference(), (QStringList{"4", "5", "6"}));
    QVERIFY(w->mpuDialog->isEnabled());
}

void TestMpu6500Dialog::aLazyStreamStopsBeforeTheWrite_data()
{
    QTest::addColumn<bool>("trigger");      // the trigger write, else the switch
    QTest::addColumn<QList<int>>("gapsMs"); // the stream's gaps, in turn
    // When the late sample comes after "~MT"; -1: at the stream's next turn.
    QTest::addColumn<int>("lateMs");
    QTest::newRow("switch, a sample every 150 ms") << false << QList<int>{150} << -1;
    QTest::newRow("switch, a sample every 500 ms") << false << QList<int>{500} << -1;
    QTest::newRow("trigger, a sample every 200 ms") << true << QList<int>{200} << -1;
    QTest::newRow("trigger, a sample every 250 ms") << true << QList<int>{250} << -1;
    // A board slower still: the last sample 1.3 gaps after "~MT". The stop
    // waits out 1.5 gaps and 50 ms (650 ms) of quiet: 130 ms more than the
    // board takes; one gap of quiet (400 ms) would end 120 ms too early.
    // Gaps of 400 ms keep both margins wide, far above the stop's floor.
    QTest::newRow("switch, the last sample 1.3 gaps after the stop") << false << QList<int>{400} << 520;
    QTest::newRow("trigger, the last sample 1.3 gaps after the stop") << true << QList<int>{400} << 520;
    // Uneven gaps, "~MT" right after a short one, the last sample a long gap
    // after it: only the longest gap gives the pace (a quiet of 500 ms, 200
    // more than the board takes; the short gap's would be 140 ms).
    QTest::newRow("switch, uneven gaps, the last sample a long gap after the stop")
        << false << QList<int>{300, 60} << 300;
    QTest::newRow("trigger, uneven gaps, the last sample a long gap after the stop")
        << true << QList<int>{300, 60} << 300;
}

void TestMpu6500Dialog::aLazyStreamStopsBeforeTheWrite()
{
    // The board acts on "~MT" only at its next turn (or later still): a
    // sample may still come up to one gap later, or a little more, and its
    // bytes read "OK". The dialog has seen the stream's pace, so it writes
    // only once the stream has really stopped, and the board's answer is
    // taken.
    QFETCH(bool, trigger);
    QFETCH(QList<int>, gapsMs);
    QFETCH(int, lateMs);
    fake->samples = {bytes({79, 75, 0}), bytes({3, 'O', 'K'})};
    fake->streamGapsMs = gapsMs;
    fake->lateStop = true;
    fake->lateStopMs = lateMs;
    open();
    // The dialog has seen a few of the stream's gaps, the last of them the
    // list's last: the chunk after it has been read before "~MT" goes.
    const int turn = int(gapsMs.size());
    QTRY_VERIFY_WITH_TIMEOUT(fake->chunksSent() >= 3 && fake->chunksSent() % turn == 0, 10000);
    QVERIFY(board->waitUntilTaken());
    if (trigger)
        form().Apply_pushButton->pressed();
    else
        form().OPEN->pressed();
    QCOMPARE(boxes->texts(), QStringList());
    QCOMPARE(form().OPEN->text(), trigger ? QStringLiteral("Enable") : QStringLiteral("Disable"));
    // The trigger write starts the stream again.
    if (trigger)
        QTRY_COMPARE(fake->commands().last(), QByteArray("~ME"));
    // Every sample came before the write, the late one included, and none
    // after it until the stream was started again (the trigger write's
    // "~ME"; switching off starts nothing).
    const QList<QByteArray> events = fake->events();
    const qsizetype write = events.indexOf(trigger ? "~MD" : "~MW");
    const qsizetype stop = events.lastIndexOf("~MT", write);
    QVERIFY(stop >= 0 && write > stop);
    QVERIFY2(events.mid(stop, write - stop).contains("sample"), "no late sample came before the write");
    const qsizetype restart = events.indexOf("~ME", write);
    QCOMPARE(restart >= 0, trigger);
    QVERIFY2(!events.mid(write, restart >= 0 ? restart - write : -1).contains("sample"),
             "a sample came after the write");
}

void TestMpu6500Dialog::okInTwoPieces_data()
{
    QTest::addColumn<bool>("trigger"); // the trigger write, else the switch
    QTest::newRow("switch") << false;
    QTest::newRow("trigger") << true;
}

void TestMpu6500Dialog::okInTwoPieces()
{
    QFETCH(bool, trigger);
    testkit::ScopedWaitScale slower(0.2);
    open();
    fake->splitOk = true;
    fake->splitGapMs = 150;
    if (trigger)
        form().Apply_pushButton->pressed();
    else
        form().OPEN->pressed();
    // "O" and "K" read apart still make the answer.
    QVERIFY(boxes->seen().isEmpty());
    QCOMPARE(form().OPEN->text(), trigger ? QStringLiteral("Enable") : QStringLiteral("Disable"));
    QTRY_COMPARE(fake->commands().last(), trigger ? QByteArray("~ME") : QByteArray("~MW"));
}

void TestMpu6500Dialog::triggerWriteBytes()
{
    fake->samples = {bytes({0xFD, 12, 0})};
    open();
    QTRY_COMPARE(live(), (QStringList{"-3", "12", "0"}));
    form().grouprun->setCurrentIndex(7);
    form().runtimes->setCurrentIndex(2);
    form().deviation->setValue(10);
    board->clearReceived();
    form().Apply_pushButton->pressed();
    const QByteArray payload = bytes({0x7E, 0x4D, 0x44, 0x23, 0x41, 0x07, 0x23, 0x42, 0x02, 0x23, 0x43, 0x0A, 0x23,
                                      0x44, 0xFD, 0x23, 0x45, 0x0C, 0x23, 0x46, 0x00, 0x64});
    QVERIFY(board->waitForBytes(int(payload.size()) + 6));
    QCOMPARE(board->received(), "~MT" + payload + "~ME");
    QVERIFY(boxes->seen().isEmpty());
    QCOMPARE(reference(), (QStringList{"-3", "12", "0"}));
    QCOMPARE(fake->trigger, bytes({7, 2, 10, 0xFD, 12, 0}));
    QVERIFY(w->mpuDialog->isEnabled());
    QVERIFY(fake->streaming());

    // A group and run count above 127 go as themselves.
    form().grouprun->setCurrentIndex(200);
    form().runtimes->setCurrentIndex(254);
    form().Apply_pushButton->pressed();
    QCOMPARE(fake->trigger.left(2), bytes({200, 254}));
}

void TestMpu6500Dialog::failedTriggerWriteKeepsTheReference()
{
    fake->trigger = bytes({1, 1, 20, 4, 5, 6});
    fake->samples = {bytes({9, 9, 9})};
    open();
    QTRY_COMPARE(live(), (QStringList{"9", "9", "9"}));
    fake->silent.insert("~MD");
    form().Apply_pushButton->pressed();
    QCOMPARE(boxes->texts(), QStringList{"Setting failed."});
    QCOMPARE(reference(), (QStringList{"4", "5", "6"}));
    QCOMPARE(fake->trigger, bytes({1, 1, 20, 4, 5, 6}));
    // The stream goes on all the same.
    QTRY_COMPARE(fake->commands().last(), QByteArray("~ME"));
    QVERIFY(w->mpuDialog->isEnabled());
}

void TestMpu6500Dialog::switchFollowsTheCaptionsAsShown()
{
    SwitchCaptions captions;
    QVERIFY(QCoreApplication::installTranslator(&captions));
    open();
    QCOMPARE(form().OPEN->text(), QStringLiteral("Marche"));
    form().OPEN->pressed();
    QCOMPARE(form().OPEN->text(), QStringLiteral("Arrêt"));
    QVERIFY(!fake->sensorOn);
    form().OPEN->pressed();
    QCOMPARE(form().OPEN->text(), QStringLiteral("Marche"));
    QVERIFY(fake->sensorOn);
    QTRY_COMPARE(fake->commands().last(), QByteArray("~ME"));
    // A caption that is neither writes nothing.
    form().OPEN->setText("?");
    const int taken = int(fake->commands().size());
    form().OPEN->pressed();
    testkit::spin(30);
    QCOMPARE(int(fake->commands().size()), taken);
    QCoreApplication::removeTranslator(&captions);
}

void TestMpu6500Dialog::closingStopsTheStream_data()
{
    QTest::addColumn<bool>("usbLine");
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("identified board") << true << false << true << QByteArray("~MT~OL");
    // The stream stops whenever the port is open.
    QTest::newRow("TCP link") << true << true << true << QByteArray("~MT");
    QTest::newRow("not identified over the serial line") << false << false << true << QByteArray("~MT");
    QTest::newRow("port closed") << true << false << false << QByteArray();
}

void TestMpu6500Dialog::closingStopsTheStream()
{
    QFETCH(bool, usbLine);
    QFETCH(bool, tcp);
    QFETCH(bool, portOpen);
    QFETCH(QByteArray, written);
    fake->samples = {bytes({5, 0xFB, 0})};
    open();
    QTRY_VERIFY(fake->streaming());
    QPointer<QDialog> dialog = w->mpuDialog;
    QVERIFY(linkkit::setLink(w, *board, usbLine, tcp, portOpen));
    board->clearReceived();
    form().Close->pressed();
    QTRY_VERIFY(!dialog);
    QVERIFY(!w->mpuUi);
    QVERIFY(w->isEnabled());
    EXPECT_RECEIVED(written, 60);
    QCOMPARE(fake->streaming(), written.isEmpty());
    // Chunks that still come reach nobody.
    board->send(bytes({1, 2, 3}));
    testkit::spin(30);
    w->tcpActive = false;
}

void TestMpu6500Dialog::closingDuringTheOpening()
{
    // Real pauses: the close lands inside the trigger read's wait, once
    // the request has reached the board.
    testkit::ScopedWaitScale realTime(1.0);
    fake->silent.insert("~MB");
    fake->samples = {bytes({5, 0xFB, 0})};
    // Its buttons cannot start an exchange inside the opening's waits.
    bool enabledWhileOpening = true;
    board->whenReceived("~MB", [this, &enabledWhileOpening] {
        enabledWhileOpening = w->mpuDialog->isEnabled();
        w->mpuDialog->close();
    });
    QElapsedTimer clock;
    clock.start();
    w->ui->actionMPU6500->trigger();
    QVERIFY2(clock.elapsed() < 3000, "the opening went on after the dialog had closed");
    QVERIFY(!enabledWhileOpening);
    // The closed dialog goes, and frees its form, once the slot is over.
    QTRY_VERIFY(!w->mpuUi);
    QVERIFY(w->isEnabled());
    testkit::spin(100);
    QVERIFY(boxes->seen().isEmpty());
    // Told to stop, and never started again.
    QCOMPARE(fake->commands(), (QList<QByteArray>{"~MS", "~MB", "~MT", "~OL"}));
    QVERIFY(!fake->streaming());
}

void TestMpu6500Dialog::windowGoingWithTheDialogOpenFreesItsForm()
{
    open();
    QVERIFY(windowGoingFrees(w->mpuUi));
}

QTEST_MAIN(TestMpu6500Dialog)
#include "tst_mpu6500_dialog.moc"
