// The controls offered once a board is identified, the channels the 16- and
// 24-channel boards take off the panel, and the COM/TCP switch.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTranslator>

#include "linkkit.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

using testkit::IsolatedHome;

namespace {

// Every sync board's set-up offers these six controls; the rows of setUps_data add the wireless
// and MPU6500 entries on top, while the async set-up offers a different set with no read, download
// or erase.
const QStringList kSync{"btnRead", "btnDownload", "btnErase", "actConfig", "actionHardware", "action3D_Virtual"};

// Takes the list by value and sorts the copy, so a comparison ignores the order in which
// offeredBoardControls happens to list the controls.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Translates the two mode buttons' texts as a catalog would.
class ModeTranslator : public QTranslator
{
public:
    // Answers only in the "Widget" context and only for the sources "COM" and "TCP"; the null
    // QString returned otherwise tells Qt there is no translation, so every other text keeps its
    // source string.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (QByteArray(context) != "Widget")
            return QString();
        if (QByteArray(source) == "COM")
            return QStringLiteral("Série");
        if (QByteArray(source) == "TCP")
            return QStringLiteral("Réseau");
        return QString();
    }
    // QTranslator reports itself empty when no catalog file is loaded; this one loads none but
    // still translates, so it claims not to be empty.
    bool isEmpty() const override { return false; }
};

// Whether a tile's signal still reaches the window's slot: disconnecting
// again succeeds only when the link was there (it is restored at once).
bool linked(Widget *w, int channel, const char *signal, const char *slot)
{
    // Tiles are stored from index 0 and channels are counted from 1: channel 21 is servo[20].
    Servo *tile = w->servo[channel - 1];
    // Disconnect by signature returns false when no such connection exists, so the test does not
    // change anything when the link is absent.
    if (!QObject::disconnect(tile, signal, w, slot))
        return false;
    // Restores the link just removed, so probing leaves the window as it was. Disconnect drops
    // every matching connection, so a link made twice comes back as one.
    QObject::connect(tile, signal, w, slot);
    return true;
}

// The value link is the path by which a tile's move reaches the window's slot.
bool announceLinked(Widget *w, int channel)
{
    return linked(w, channel, SIGNAL(sigValueChanged(int)), SLOT(slotValueChange(int)));
}

// The stop link is only probed for the async window (board mode 1) in upperChannelsTakenOut.
bool stopLinked(Widget *w, int channel)
{
    return linked(w, channel, SIGNAL(sigStopRun(int)), SLOT(slotStop_Run(int)));
}

} // namespace

class TestBoardControls : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void hiddenBeforeAnyBoard();
    void setUps_data();
    void setUps();
    void notUseUsbHidesEverythingAgain();
    void upperChannelsTakenOut_data();
    void upperChannelsTakenOut();
    void sixteenChannelsKeepASmallPanel();
    void sixteenChannelsResetABigPanel_data();
    void sixteenChannelsResetABigPanel();

    void portModeSwitch_data();
    void portModeSwitch();
    void portModeSwitchTranslated();
};

void TestBoardControls::init()
{
    // Qt Test calls init before each test function, so this setting covers every row of every test
    // here.
    testkit::failOnConnectWarnings();
}

void TestBoardControls::hiddenBeforeAnyBoard()
{
    // Both window modes, each built in its own isolated home, must offer no board control until a
    // set-up has run.
    for (int mode : {0, 1}) {
        IsolatedHome home;
        Widget w(mode);
        QCOMPARE(linkkit::offeredBoardControls(&w), QStringList());
    }
}

void TestBoardControls::setUps_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QStringList>("offered");
    // For the 32-channel board, firmware 4 and below (negative included) leaves out the wireless
    // entry, and firmware 5 adds it.
    QTest::newRow("32, firmware 4") << "Version32" << 4 << kSync;
    QTest::newRow("32, firmware 5") << "Version32" << 5 << kSync + QStringList{"actionWireless_controller"};
    QTest::newRow("32, negative firmware") << "Version32" << -3 << kSync;
    QTest::newRow("common sync set") << "Already_use_USB" << 40 << kSync + QStringList{"actionWireless_controller"};
    // The 24-channel board offers the MPU6500 entry even at firmware 4, and the wireless entry
    // only at the higher firmware.
    QTest::newRow("24, firmware 4") << "Version24" << 4 << kSync + QStringList{"actionMPU6500"};
    QTest::newRow("24, firmware 30")
        << "Version24" << 30 << kSync + QStringList{"actionMPU6500", "actionWireless_controller"};
    QTest::newRow("16, firmware 30") << "Version16" << 30 << kSync + QStringList{"actionWireless_controller"};
    QTest::newRow("async") << "VersionAsync32" << 40
                           << QStringList{"actConfig", "action3D_Virtual", "actionHardware_ASync"};
}

void TestBoardControls::setUps()
{
    QFETCH(QString, setUp);
    QFETCH(int, firmware);
    QFETCH(QStringList, offered);
    IsolatedHome home;
    Widget w(0);
    w.firmwareVersion = firmware;
    // The set-up is called by its name; invokeMethod returns false when the window has no such
    // invokable method, which fails the row instead of skipping it.
    QVERIFY(QMetaObject::invokeMethod(&w, setUp.toLatin1().constData()));
    QCOMPARE(sorted(linkkit::offeredBoardControls(&w)), sorted(offered));
}

void TestBoardControls::notUseUsbHidesEverythingAgain()
{
    IsolatedHome home;
    Widget w(0);
    w.firmwareVersion = 30;
    // Two set-ups are stacked on one window, so Not_use_USB must hide both the sync and the async
    // controls.
    w.Version24();
    w.VersionAsync32();
    QVERIFY(!linkkit::offeredBoardControls(&w).isEmpty());
    w.Not_use_USB();
    QCOMPARE(linkkit::offeredBoardControls(&w), QStringList());
}

void TestBoardControls::upperChannelsTakenOut_data()
{
    QTest::addColumn<int>("boardMode");
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("presetKey");
    QTest::addColumn<QString>("presetValue");
    // first is the lowest channel the set-up takes out: 25 for the 24-channel board and 17 for the
    // 16-channel one.
    QTest::newRow("24 channels, no keys") << 0 << "Version24" << 25 << QString() << QString();
    QTest::newRow("24 channels, Servo27 already off") << 0 << "Version24" << 25 << "Servo27" << "false";
    // An empty value counts as no value, so tile 30 is still taken out; the "false" and "TRUE"
    // rows leave their tile alone because neither value equals "true".
    QTest::newRow("24 channels, Servo30 empty") << 0 << "Version24" << 25 << "Servo30" << "";
    QTest::newRow("24 channels, Servo26 in capitals") << 0 << "Version24" << 25 << "Servo26" << "TRUE";
    QTest::newRow("16 channels, no keys") << 0 << "Version16" << 17 << QString() << QString();
    QTest::newRow("24 channels, async window") << 1 << "Version24" << 25 << QString() << QString();
}

void TestBoardControls::upperChannelsTakenOut()
{
    QFETCH(int, boardMode);
    QFETCH(QString, setUp);
    QFETCH(int, first);
    QFETCH(QString, presetKey);
    QFETCH(QString, presetValue);
    IsolatedHome home;
    if (!presetKey.isEmpty())
        home.writeSettings({{presetKey, presetValue}});
    Widget w(boardMode);
    // The window is shown so that isHidden reflects the panel's own hiding before the set-up and
    // the set-up's hiding after it.
    w.show();
    // What the panel itself shows before the board is set up: a tile the
    // set-up leaves alone keeps it.
    bool hiddenBefore[32];
    int inUseBefore[32];
    for (int n = 1; n <= 32; ++n) {
        hiddenBefore[n - 1] = w.servo[n - 1]->isHidden();
        inUseBefore[n - 1] = w.inUse[n - 1];
    }
    QVERIFY(QMetaObject::invokeMethod(&w, setUp.toLatin1().constData()));
    // Flushes the window's settings to its file so that readSetting below sees what the set-up
    // wrote.
    w.settings->sync();

    for (int n = 1; n <= 32; ++n) {
        const QString key = QStringLiteral("Servo%1").arg(n);
        const bool upper = n >= first;
        // A key holding anything but "true" or nothing leaves its tile alone.
        const bool left = key == presetKey && !presetValue.isEmpty() && presetValue != QLatin1String("true");
        const bool out = upper && !left;
        if (out) {
            QVERIFY(w.servo[n - 1]->isHidden());
            QCOMPARE(w.inUse[n - 1], 0);
            QVERIFY(!announceLinked(&w, n));
            if (boardMode == 1)
                QVERIFY(!stopLinked(&w, n));
        } else {
            QCOMPARE(w.servo[n - 1]->isHidden(), hiddenBefore[n - 1]);
            QCOMPARE(w.inUse[n - 1], inUseBefore[n - 1]);
        }
        // Every upper key is written "false" whatever the tiles showed.
        if (upper)
            QCOMPARE(home.readSetting(key), QStringLiteral("false"));
        else
            QVERIFY(!home.hasSetting(key));
    }
}

void TestBoardControls::sixteenChannelsKeepASmallPanel()
{
    testkit::RestartRecorder restarts;
    IsolatedHome home;
    home.writeSettings({{"Panel", "10-DOF Robot"}});
    Widget w(0);
    w.firmwareVersion = 40;
    w.Version16();
    // A 10-DOF panel fits on 16 channels, so no restart is recorded and the panel name is kept in
    // the window and in the settings.
    QCOMPARE(restarts.count(), 0);
    QCOMPARE(w.panelName, QStringLiteral("10-DOF Robot"));
    QCOMPARE(home.readSetting("Panel"), QStringLiteral("10-DOF Robot"));
    // servo[16] is channel 17, and inUse[31] is channel 32: both ends of the range taken out.
    QVERIFY(w.servo[16]->isHidden());
    QCOMPARE(w.inUse[31], 0);
    QCOMPARE(sorted(linkkit::offeredBoardControls(&w)), sorted(kSync + QStringList{"actionWireless_controller"}));
}

void TestBoardControls::sixteenChannelsResetABigPanel_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("restartWorks");
    QTest::newRow("18-DOF Spider") << "18-DOF Spider" << true;
    QTest::newRow("17-DOF Robot") << "17-DOF Robot" << true;
    QTest::newRow("19-DOF Robot") << "19-DOF Robot" << true;
    QTest::newRow("19-DOF Robot, restart fails") << "19-DOF Robot" << false;
}

void TestBoardControls::sixteenChannelsResetABigPanel()
{
    QFETCH(QString, panel);
    QFETCH(bool, restartWorks);
    // restartWorks decides whether the recorded restart reports success.
    testkit::RestartRecorder restarts(restartWorks);
    testkit::MessageBoxDismisser boxes;
    IsolatedHome home;
    // Channel 21 is on the robot panel; 22 is off already.
    home.writeSettings({{"Panel", panel}, {"Servo21", "true"}, {"Servo22", "false"}});
    Widget w(0);
    w.firmwareVersion = 40;
    w.show();
    QVERIFY(!w.servo[20]->isHidden());
    QCOMPARE(w.inUse[20], 1);
    QElapsedTimer clock;
    clock.start();
    w.Version16();
    // Version16 takes at least 200 ms before it asks for the restart.
    QVERIFY(clock.elapsed() >= 200);
    QCOMPARE(restarts.count(), 1);
    // What the new instance reads: the Default panel without channels 17 to
    // 32, so that it shows 16 tiles.
    const QList<QByteArray> lines = restarts.settingsFiles().constFirst().split('\n');
    QVERIFY(lines.contains("Panel=Default"));
    for (int n = 17; n <= 32; ++n)
        QVERIFY2(lines.contains("Servo" + QByteArray::number(n) + "=false"), qPrintable(QString::number(n)));
    if (restartWorks) {
        // The closing window's widgets are left as they are.
        QVERIFY(!w.isVisible());
        QVERIFY(!w.servo[20]->isHidden());
        QCOMPARE(w.inUse[20], 1);
        QVERIFY(announceLinked(&w, 21));
        QCOMPARE(linkkit::offeredBoardControls(&w), QStringList());
    } else {
        // The window stays: it is set up for the board after the warning,
        // by the flags as they were before they were written.
        QCOMPARE(boxes.texts(), QStringList({"The program could not be restarted."}));
        // A failed restart keeps the window, which then hides channel 21 and cuts its link, just
        // as a set-up with no restart would.
        QVERIFY(w.isVisible());
        QVERIFY(w.servo[20]->isHidden());
        QCOMPARE(w.inUse[20], 0);
        QVERIFY(!announceLinked(&w, 21));
        QCOMPARE(home.readSetting("Servo17"), QStringLiteral("false"));
        QVERIFY(w.ui->btnRead->isVisibleTo(&w));
    }
}

void TestBoardControls::portModeSwitch_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("tcpShown");
    // height is the fraction of the button's height where the click lands, and the x position is a
    // quarter of its width; the outer fractions catch buttons that move while the mouse button is
    // down.
    QTest::newRow("start") << QStringList() << 0.5 << false;
    QTest::newRow("TCP") << QStringList{"TCP"} << 0.5 << true;
    QTest::newRow("TCP twice") << QStringList{"TCP", "TCP"} << 0.5 << true;
    QTest::newRow("TCP then COM") << QStringList{"TCP", "COM"} << 0.5 << false;
    QTest::newRow("COM while COM") << QStringList{"COM"} << 0.5 << false;
    // The switch moves the buttons while the mouse button is down.
    QTest::newRow("TCP then COM, lower half") << QStringList{"TCP", "COM"} << 0.9 << false;
    QTest::newRow("TCP, upper half") << QStringList{"TCP"} << 0.1 << true;
    QTest::newRow("TCP, COM, TCP, lower half") << QStringList{"TCP", "COM", "TCP"} << 0.9 << true;
}

void TestBoardControls::portModeSwitch()
{
    QFETCH(QStringList, presses);
    QFETCH(double, height);
    QFETCH(bool, tcpShown);
    IsolatedHome home;
    Widget w(0);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const QString &press : presses) {
        QRadioButton *button = press == QLatin1String("TCP") ? w.ui->portMode_02 : w.ui->portMode_01;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 4, int(button->height() * height)));
    }
    // The checked button is the one clicked last.
    QCOMPARE(w.ui->portMode_02->isChecked(), tcpShown);
    QCOMPARE(w.ui->portMode_01->isChecked(), !tcpShown);
    // Each serial-port widget is hidden exactly when TCP is chosen.
    for (QWidget *serial : std::initializer_list<QWidget *>{w.ui->labelSerialNo, w.ui->combSerialNo, w.ui->combBaud,
                                                           w.ui->labelBaud, w.ui->btnConnect,
                                                           w.ui->checkBox_autorefresh})
        QCOMPARE(serial->isHidden(), tcpShown);
    // Each TCP widget is hidden exactly when COM is chosen, the opposite of the serial set.
    for (QWidget *tcp : std::initializer_list<QWidget *>{w.ui->ServerIPText, w.ui->ServerPortText,
                                                        w.ui->ServerPortEdit, w.ui->ServerIPEdit,
                                                        w.ui->btnServerConnect})
        QCOMPARE(tcp->isHidden(), !tcpShown);
}

void TestBoardControls::portModeSwitchTranslated()
{
    IsolatedHome home;
    ModeTranslator translator;
    // The translator is installed before the window is built, so the window's texts come out
    // translated from the start.
    QApplication::installTranslator(&translator);
    Widget w(0);
    w.show();
    QCOMPARE(w.ui->portMode_02->text(), QStringLiteral("Réseau"));
    // The clicks still switch modes with translated texts, which shows that the switch follows the
    // button and not its text.
    QTest::mouseClick(w.ui->portMode_02, Qt::LeftButton);
    QVERIFY(w.ui->combSerialNo->isHidden());
    QVERIFY(!w.ui->btnServerConnect->isHidden());
    QTest::mouseClick(w.ui->portMode_01, Qt::LeftButton);
    QVERIFY(!w.ui->combSerialNo->isHidden());
    QVERIFY(w.ui->btnServerConnect->isHidden());
    // Removing the translator keeps later test functions in this process on the untranslated
    // texts.
    QApplication::removeTranslator(&translator);
}

// QTEST_MAIN creates the QApplication and runs each private slot in turn; the moc include is
// needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestBoardControls)
#include "tst_board_controls.moc"
