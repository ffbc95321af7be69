// The Configuration dialog: opening and filling it from the settings for
// each board, the panel pages, ALL ON / ALL OFF, OK with its joint-map check,
// the keys it stores and the restart into the chosen panel.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "config_logic.h"
#include "restart.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Config.h"
#include "ui_Widget.h"
#include "widget.h"

using testkit::IsolatedHome;
using SettingKeys = QMap<QString, QVariant>;

namespace {

// Sends a press and then a release, as a real click does; QAbstractButton emits clicked only on
// the release, so a press alone would not reach OK, Cancel or ALL ON/OFF.
void press(QAbstractButton *button)
{
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
}

// A test's HOME with its settings file seeded.
struct SeededHome : IsolatedHome {
    // The IsolatedHome base is constructed first, so its HOME exists before the keys are written
    // into its settings file.
    explicit SeededHome(const SettingKeys &keys) { writeSettings(keys); }
};

// A main window on a seeded HOME for a board of the given mode and channel
// count, shown, with its Configuration dialog open; message boxes are
// recorded and dismissed.
struct ConfigWindow {
    // Members are built in declaration order: the seeded home, then the message-box dismisser,
    // then the Widget. The window therefore starts on the seeded file, and any box it raises is
    // caught. The channel count is set before slotActionConfig so that the dialog is filled for
    // that board.
    explicit ConfigWindow(const SettingKeys &keys = {}, int channelCount = 32, int boardMode = 0)
        : home(keys), w(boardMode)
    {
        w.show();
        w.channelCount = channelCount;
        w.slotActionConfig();
        ui = w.configUi;
    }

    QCheckBox *channelSwitch(int channel) const
    {
        // Looks the switch up by its object name. The callers dereference the result without a
        // check, so every channel from 1 to 32 must have a switch even when the board has fewer.
        return w.configDialog->findChild<QCheckBox *>(kalovan::channelSwitchName(channel));
    }
    QComboBox *selector(int robot, int joint) const
    {
        // The robot is an index into robotKinds, and joint numbers start at 1. The object name is
        // built from the kind's key prefix, which is also how the stored joint keys are named.
        const kalovan::RobotKind &kind = kalovan::robotKinds().at(robot);
        return w.configDialog->findChild<QComboBox *>(
            kalovan::jointSelectorName(QLatin1String(kind.keyPrefix), joint));
    }

    SeededHome home;
    // Records each message box shown during the test; seen() and texts() are read after a press of
    // OK.
    testkit::MessageBoxDismisser boxes;
    Widget w;
    // Copied from the window right after the dialog opens, so that tests can reach the form
    // without going through w.
    Ui_Config *ui = nullptr;
};

int robotIndex(const QString &panel)
{
    // Panel index 0 is Default, so a robot's index is one less than its panel's; for example,
    // "19-DOF Robot" is page 8 and robot 7.
    return kalovan::panelIndex(panel) - 1;
}

QByteArray fileBytes(const IsolatedHome &home)
{
    QFile file(home.settingsFile());
    // An unreadable or missing file gives empty bytes. The before and after snapshots are still
    // comparable, and a raw byte compare catches any rewrite, not only changed values.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every key of the settings file with its value.
QMap<QString, QString> fileKeys(const IsolatedHome &home)
{
    // Values come back as strings. A file with no keys, or no file at all, gives an empty map,
    // which is how the tests show that opening or cancelling wrote nothing.
    QSettings s(home.settingsFile(), QSettings::IniFormat);
    QMap<QString, QString> keys;
    for (const QString &key : s.allKeys())
        keys.insert(key, s.value(key).toString());
    return keys;
}

QList<int> visibleConfigDialogs(Widget &w)
{
    QList<int> found;
    // Adds one entry per child dialog named "Config": 1 if it is shown, 0 if not. A result of {1}
    // therefore proves there is one such dialog and that it is visible, since a hidden leftover
    // would add a 0.
    for (QDialog *d : w.findChildren<QDialog *>(QStringLiteral("Config")))
        found.append(d->isVisible() ? 1 : 0);
    return found;
}

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data supplies the rows for
// the slot of the same name, which is run once per row.
class TestConfigDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void opensWithDefaultsWithoutSettings();
    void opensFilledFromSettings_data();
    void opensFilledFromSettings();
    void pageFollowsTheSelector_data();
    void pageFollowsTheSelector();
    void everyRobotShowsItsStoredMap();
    void asyncBoardHidesTheEditorOptions();
    void allOnAllOffSwitchHiddenChannelsToo();
    void secondRequestRaisesTheOpenDialog();
    void cancelWritesNothing();

    void okStoresDefaultPanel_data();
    void okStoresDefaultPanel();
    void okStoresRobotMapAndRestartsIntoIt();
    void okKeepsOtherRobotsAndReplacesFlags();
    void duplicateIsRefusedWithNothingWritten_data();
    void duplicateIsRefusedWithNothingWritten();
    void okIsDisabledWhileItRestarts();
    void failedRestartLeavesOkUsable();
    void themeAndWarningInEveryLanguage_data();
    void themeAndWarningInEveryLanguage();
};

void TestConfigDialog::init()
{
    // init runs before every test function and before every data row, so each test gets this
    // setting.
    testkit::failOnConnectWarnings();
}

void TestConfigDialog::opensWithDefaultsWithoutSettings()
{
    ConfigWindow cw;
    Widget &w = cw.w;
    QVERIFY(w.configDialog->isVisible());
    // With this attribute, closing the dialog deletes it, which is what the QPointer checks in the
    // later tests wait for.
    QVERIFY(w.configDialog->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(w.configDialog->parent(), &w);
    QCOMPARE(cw.ui->ThemescomboBox->currentText(), QStringLiteral("Light"));
    QVERIFY(cw.ui->Highlight_checkBox->isChecked());
    QVERIFY(!cw.ui->FullInstruction_checkBox->isChecked());
    QCOMPARE(cw.ui->PanelcomboBox->currentText(), QStringLiteral("Default"));
    QCOMPARE(cw.ui->PanelstackedWidget->currentIndex(), 0);
    // With no Servo keys in the file, every switch starts on, including those above the board's
    // channel count.
    for (int c = 1; c <= 32; ++c)
        QVERIFY(cw.channelSwitch(c)->isChecked());
    // The first eight kinds are the robots. With nothing stored, each joint shows its kind's
    // default channel.
    for (int r = 0; r < 8; ++r) {
        const kalovan::RobotKind &robot = kalovan::robotKinds().at(r);
        for (int j = 1; j <= robot.joints(); ++j)
            QCOMPARE(cw.selector(r, j)->currentText(), QString::number(robot.defaultChannels.at(j - 1)));
    }
    // With no Panel key the window's panel name stays empty, while the selector still shows
    // Default.
    QVERIFY(w.panelName.isEmpty());
    QVERIFY(w.configSettings);
    // Opening writes nothing.
    QVERIFY(fileKeys(cw.home).isEmpty());
}

void TestConfigDialog::opensFilledFromSettings_data()
{
    // Each row gives the panels the selector offers, the item count of each fitting robot's joint
    // selectors, and what joint 5 of the 10-DOF robot shows.
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<QStringList>("panels");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("joint5");
    const QStringList all = kalovan::panelNames();
    // On a 16-channel board only the robots that fit are offered, so six panels are listed, the
    // items run from 1 to 16, and the stored 20 for joint 5 cannot be shown.
    QTest::newRow("16 channels") << 16
                                 << QStringList{"Default", "8-DOF Spider", "5-DOF Manipulator", "6-DOF Manipulator",
                                                "4-DOF Robot", "10-DOF Robot"}
                                 << 16 << "5";
    QTest::newRow("24 channels") << 24 << all << 24 << "20";
    QTest::newRow("32 channels") << 32 << all << 32 << "20";
}

void TestConfigDialog::opensFilledFromSettings()
{
    QFETCH(int, channelCount);
    QFETCH(QStringList, panels);
    QFETCH(int, items);
    QFETCH(QString, joint5);
    // Per the checks below, "True" leaves Highlight off and "0" turns FullInstruction on. Also,
    // "07" matches no item text, so joint 4 keeps its default of 4, and "False" for Servo6 leaves
    // that switch on.
    ConfigWindow cw({{"Theme", "Dark"},
                     {"HighlightInstruction", "True"},
                     {"FullInstruction", "0"},
                     {"Panel", "10-DOF Robot"},
                     {"Robot10DOF3", "7"},
                     {"Robot10DOF4", "07"},
                     {"Robot10DOF5", "20"},
                     {"Servo5", "false"},
                     {"Servo6", "False"},
                     {"Servo20", "false"}},
                    channelCount);
    Ui_Config *ui = cw.ui;

    QCOMPARE(ui->ThemescomboBox->currentText(), QStringLiteral("Dark"));
    QVERIFY(!ui->Highlight_checkBox->isChecked());
    QVERIFY(ui->FullInstruction_checkBox->isChecked());
    QCOMPARE(cw.w.panelName, QStringLiteral("10-DOF Robot"));
    QCOMPARE(ui->PanelcomboBox->currentText(), QStringLiteral("10-DOF Robot"));
    // Page 6 of the stack belongs to the 10-DOF Robot on every board, whatever its position in the
    // selector.
    QCOMPARE(ui->PanelstackedWidget->currentIndex(), 6);
    QCOMPARE(testkit::comboTexts(ui->PanelcomboBox), panels);

    const int robot10 = robotIndex("10-DOF Robot");
    QCOMPARE(cw.selector(robot10, 3)->currentText(), QStringLiteral("7"));
    QCOMPARE(cw.selector(robot10, 4)->currentText(), QStringLiteral("4"));
    // Channel 20 is not offered on a 16-channel board: the default stays.
    QCOMPARE(cw.selector(robot10, 5)->currentText(), joint5);

    // Every offered robot's selectors stop at the board's last channel; the
    // robots too big for a 16-channel board keep all 32.
    for (int r = 0; r < 8; ++r) {
        const kalovan::RobotKind &robot = kalovan::robotKinds().at(r);
        // A robot that does not fit is absent from the selector, but its page still has the full
        // 32-item selectors.
        const int expected = kalovan::robotFitsBoard(robot, channelCount) ? items : 32;
        for (int j = 1; j <= robot.joints(); ++j)
            QCOMPARE(cw.selector(r, j)->count(), expected);
    }
    for (int c = 1; c <= 32; ++c) {
        // Switches above the board's count are hidden: on 24 channels, 25 to 32 are hidden, yet
        // they are still checked from the file.
        QCOMPARE(cw.channelSwitch(c)->isHidden(), c > channelCount);
        // Hidden switches are filled too; only exactly "false" switches off.
        QCOMPARE(cw.channelSwitch(c)->isChecked(), c != 5 && c != 20);
    }
    QVERIFY(!ui->Highlight_checkBox->isHidden());
    QVERIFY(!ui->FullInstruction_checkBox->isHidden());
}

void TestConfigDialog::pageFollowsTheSelector_data()
{
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("page");
    // A stored name that is unknown, differs only in case, or names a robot too big for the board
    // selects Default and page 0. The window's panelName still keeps the stored text, as checked
    // below.
    QTest::newRow("Default") << 32 << "Default" << "Default" << 0;
    QTest::newRow("unknown name") << 32 << "Hexapod" << "Default" << 0;
    QTest::newRow("wrong case") << 32 << "8-dof spider" << "Default" << 0;
    QTest::newRow("robot") << 32 << "19-DOF Robot" << "19-DOF Robot" << 8;
    QTest::newRow("robot too big for the board") << 16 << "17-DOF Robot" << "Default" << 0;
    // On 16 channels the 10-DOF robot is sixth in the selector (index 5) but its page is 6,
    // because the 17-, 18- and 19-DOF panels are not offered.
    QTest::newRow("robot after removed ones") << 16 << "10-DOF Robot" << "10-DOF Robot" << 6;
}

void TestConfigDialog::pageFollowsTheSelector()
{
    QFETCH(int, channelCount);
    QFETCH(QString, stored);
    QFETCH(QString, selected);
    QFETCH(int, page);
    ConfigWindow cw({{"Panel", stored}}, channelCount);
    Ui_Config *ui = cw.ui;
    QCOMPARE(ui->PanelcomboBox->currentText(), selected);
    QCOMPARE(ui->PanelstackedWidget->currentIndex(), page);
    QCOMPARE(cw.w.panelName, stored);

    // Choosing another panel shows its page, by name: on a 16-channel board
    // the selector's indexes are not the pages'.
    ui->PanelcomboBox->setCurrentText(QStringLiteral("4-DOF Robot"));
    QCOMPARE(ui->PanelstackedWidget->currentIndex(), 5);
    ui->PanelcomboBox->setCurrentText(QStringLiteral("Default"));
    QCOMPARE(ui->PanelstackedWidget->currentIndex(), 0);
}

void TestConfigDialog::everyRobotShowsItsStoredMap()
{
    // The stored panel is the 8-DOF spider, yet the 4-DOF and 18-DOF maps are seeded. The checks
    // show that every robot's page is filled from the file, not only the stored panel's.
    ConfigWindow cw({{"Panel", "8-DOF Spider"},
                     {"Robot4DOF1", "5"},
                     {"Robot4DOF2", "6"},
                     {"Robot4DOF3", "7"},
                     {"Robot4DOF4", "8"},
                     {"Spider18DOF18", "30"}});
    cw.ui->PanelcomboBox->setCurrentText(QStringLiteral("4-DOF Robot"));
    QCOMPARE(cw.ui->PanelstackedWidget->currentIndex(), 5);
    const int robot4 = robotIndex("4-DOF Robot");
    for (int j = 1; j <= 4; ++j)
        QCOMPARE(cw.selector(robot4, j)->currentText(), QString::number(j + 4));
    QCOMPARE(cw.selector(robotIndex("18-DOF Spider"), 18)->currentText(), QStringLiteral("30"));
}

void TestConfigDialog::asyncBoardHidesTheEditorOptions()
{
    // Board mode 1 on 32 channels. The two editor checkboxes are hidden but are still filled from
    // the seeded values.
    ConfigWindow cw({{"HighlightInstruction", "false"}, {"FullInstruction", "true"}}, 32, 1);
    testkit::RestartRecorder restarts;
    Ui_Config *ui = cw.ui;
    QVERIFY(ui->Highlight_checkBox->isHidden());
    QVERIFY(ui->FullInstruction_checkBox->isHidden());
    QVERIFY(!ui->Highlight_checkBox->isChecked());
    QVERIFY(ui->FullInstruction_checkBox->isChecked());
    for (int c = 1; c <= 32; ++c)
        QVERIFY(!cw.channelSwitch(c)->isHidden());
    // Robot 7 is the 19-DOF robot, and its nineteenth selector offers all 32 channels.
    QCOMPARE(cw.selector(7, 19)->count(), 32);

    // OK stores them as they were filled.
    press(ui->ConfigOK_Button);
    QCOMPARE(restarts.count(), 1);
    QCOMPARE(cw.home.readSetting("HighlightInstruction"), QStringLiteral("false"));
    QCOMPARE(cw.home.readSetting("FullInstruction"), QStringLiteral("true"));
}

void TestConfigDialog::allOnAllOffSwitchHiddenChannelsToo()
{
    // A 16-channel board with switches 3 and 30 stored off; switches 17 to 32 are hidden.
    ConfigWindow cw({{"Servo3", "false"}, {"Servo30", "false"}}, 16);
    // ALL ON and ALL OFF also set the hidden switches 17 to 32, not only the visible ones.
    press(cw.ui->Servo_All_ON_Button);
    for (int c = 1; c <= 32; ++c)
        QVERIFY(cw.channelSwitch(c)->isChecked());
    press(cw.ui->Servo_All_OFF_Button);
    for (int c = 1; c <= 32; ++c)
        QVERIFY(!cw.channelSwitch(c)->isChecked());
    // Nothing reaches the file before OK.
    QCOMPARE(cw.home.readSetting("Servo1"), QString());
    QCOMPARE(cw.home.readSetting("Servo30"), QStringLiteral("false"));
    QCOMPARE(cw.home.readSetting("Servo31"), QString());
}

void TestConfigDialog::secondRequestRaisesTheOpenDialog()
{
    ConfigWindow cw;
    Widget &w = cw.w;
    // The QPointer becomes null once the dialog is deleted, which the checks below rely on.
    QPointer<QDialog> first = w.configDialog;
    Ui_Config *firstForm = w.configUi;
    w.configUi->PanelcomboBox->setCurrentText(QStringLiteral("5-DOF Manipulator"));
    // A second request while the dialog is open must reuse it and its form, not build another
    // dialog or refill this one.
    w.slotActionConfig();
    QCOMPARE(w.configDialog, first.data());
    QCOMPARE(w.configUi, firstForm);
    QCOMPARE(visibleConfigDialogs(w), QList<int>{1});
    // The user's choice in the open dialog is kept.
    QCOMPARE(w.configUi->PanelcomboBox->currentText(), QStringLiteral("5-DOF Manipulator"));

    // Once it is gone, the next request builds a new one.
    press(w.configUi->ConfigCancel_Button);
    // Deletion on close happens later from the event loop, so QTRY_VERIFY keeps processing events
    // until the pointer clears.
    QTRY_VERIFY(first.isNull());
    QVERIFY(!w.configDialog);
    // The window drops both its dialog and its form pointers, so the slots below have no form to
    // act on.
    QVERIFY(!w.configUi);
    // The slots of a closed dialog do nothing.
    w.slotActServoALLON();
    w.slotConfig_Panel_Change(QStringLiteral("4-DOF Robot"));
    w.slotActConfigOK();
    w.slotActionConfig();
    QVERIFY(w.configDialog);
    // The new dialog is filled from the file again, so the earlier 5-DOF choice is gone.
    QCOMPARE(w.configUi->PanelcomboBox->currentText(), QStringLiteral("Default"));
    QVERIFY(fileKeys(cw.home).isEmpty());
}

void TestConfigDialog::cancelWritesNothing()
{
    ConfigWindow cw({{"Panel", "4-DOF Robot"}, {"Theme", "Dark"}});
    // A snapshot of the seeded file, compared byte for byte after Cancel.
    const QByteArray before = fileBytes(cw.home);
    testkit::RestartRecorder restarts;
    QPointer<QDialog> dialog = cw.w.configDialog;
    cw.ui->ThemescomboBox->setCurrentIndex(0);
    cw.selector(robotIndex("4-DOF Robot"), 1)->setCurrentText(QStringLiteral("9"));
    press(cw.ui->ConfigCancel_Button);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(restarts.count(), 0);
    // Flushes the window's settings object, so any pending write would reach the file before the
    // compare.
    cw.w.settings->sync();
    QCOMPARE(fileBytes(cw.home), before);
}

void TestConfigDialog::okStoresDefaultPanel_data()
{
    QTest::addColumn<int>("channelCount");
    QTest::newRow("16 channels") << 16;
    QTest::newRow("24 channels") << 24;
    QTest::newRow("32 channels") << 32;
}

void TestConfigDialog::okStoresDefaultPanel()
{
    QFETCH(int, channelCount);
    // "1" is not a theme name; OK stores "Light" for it. The 6-DOF map entry is there to show that
    // a Default OK leaves robot maps alone.
    ConfigWindow cw({{"Panel", "6-DOF Manipulator"}, {"Theme", "1"}, {"Manipulator6DOF2", "9"}}, channelCount);
    // What a new instance would find in the file the moment it starts.
    QMap<QString, QString> onDisk;
    int starts = 0;
    // Stands in for starting a new instance. It counts the starts and reads the file at that
    // moment, proving that every key is on disk before the restart. Returning true reports
    // success, and the starter is cleared right after OK.
    kalovan::setInstanceStarter([&](const QString &) {
        ++starts;
        onDisk = fileKeys(cw.home);
        return true;
    });
    Ui_Config *ui = cw.ui;
    ui->PanelcomboBox->setCurrentText(QStringLiteral("Default"));
    // ALL ON also checks the switches above the board's count, but only channels up to the count
    // are stored on: on 24 channels, Servo24 is "true" and Servo25 is "false", and Servo2 is
    // always "false".
    press(ui->Servo_All_ON_Button);
    cw.channelSwitch(2)->setChecked(false);
    ui->Highlight_checkBox->setChecked(false);
    ui->FullInstruction_checkBox->setChecked(true);
    press(ui->ConfigOK_Button);
    kalovan::setInstanceStarter(nullptr);
    // After a successful restart the main window is hidden.
    QVERIFY(!cw.w.isVisible());

    QCOMPARE(starts, 1);
    QCOMPARE(onDisk.value("Panel"), QStringLiteral("Default"));
    QCOMPARE(onDisk.value("Theme"), QStringLiteral("Light"));
    QCOMPARE(onDisk.value("HighlightInstruction"), QStringLiteral("false"));
    QCOMPARE(onDisk.value("FullInstruction"), QStringLiteral("true"));
    for (int c = 1; c <= 32; ++c)
        QCOMPARE(onDisk.value(QStringLiteral("Servo%1").arg(c)), kalovan::flagText(c != 2 && c <= channelCount));
    // The robot maps are not the Default panel's business.
    QCOMPARE(onDisk.value("Manipulator6DOF2"), QStringLiteral("9"));
}

void TestConfigDialog::okStoresRobotMapAndRestartsIntoIt()
{
    // Servo25 is seeded on, so its "false" afterwards shows that a robot panel rewrites every flag
    // from its map.
    ConfigWindow cw({{"Servo25", "true"}});
    QMap<QString, QString> onDisk;
    kalovan::setInstanceStarter([&](const QString &) {
        onDisk = fileKeys(cw.home);
        return true;
    });
    const int spider = robotIndex("18-DOF Spider");
    // The default map with joint 1 moved to channel 20 and joints 2 and 3
    // swapped.
    QList<int> map = kalovan::robotKinds().at(spider).defaultChannels;
    // With joint 1 on 20 and joints 2 and 3 swapped, the map still has no repeated channel, so OK
    // accepts it.
    map[0] = 20;
    std::swap(map[1], map[2]);
    cw.ui->PanelcomboBox->setCurrentText(QStringLiteral("18-DOF Spider"));
    for (int j = 1; j <= map.size(); ++j)
        cw.selector(spider, j)->setCurrentText(QString::number(map.at(j - 1)));
    // Theme index 1 is stored by its name, "Dark".
    cw.ui->ThemescomboBox->setCurrentIndex(1);
    press(cw.ui->ConfigOK_Button);
    kalovan::setInstanceStarter(nullptr);
    QVERIFY(!cw.w.isVisible());

    QCOMPARE(onDisk.value("Panel"), QStringLiteral("18-DOF Spider"));
    QCOMPARE(onDisk.value("Theme"), QStringLiteral("Dark"));
    for (int j = 1; j <= map.size(); ++j)
        QCOMPARE(onDisk.value(QStringLiteral("Spider18DOF%1").arg(j)), QString::number(map.at(j - 1)));
    for (int c = 1; c <= 32; ++c)
        QCOMPARE(onDisk.value(QStringLiteral("Servo%1").arg(c)), kalovan::flagText(map.contains(c)));

    // The new instance builds that panel from the file.
    Widget next(0);
    QCOMPARE(next.panelName, QStringLiteral("18-DOF Spider"));
    auto *grid = qobject_cast<QGridLayout *>(next.ui->Servowidget->layout());
    QVERIFY(grid);
    for (int c = 1; c <= 32; ++c) {
        // Unused channels are marked 0 in inUse and their tiles are hidden.
        QCOMPARE(next.inUse[c - 1], map.contains(c) ? 1 : 0);
        QCOMPARE(next.servo[c - 1]->isHidden(), !map.contains(c));
    }
    // Joint 1's tile is channel 20's, in joint 1's place; joints 2 and 3
    // have swapped places.
    QCOMPARE(testkit::gridCell(grid, next.servo[19]), QList<int>({1, 0, 3, 1}));
    QCOMPARE(testkit::gridCell(grid, next.servo[2]), QList<int>({0, 2, 3, 1}));
    QCOMPARE(testkit::gridCell(grid, next.servo[1]), QList<int>({1, 4, 3, 1}));
    // The tile for channel 1 (servo[0]) is not placed in the panel's grid at all.
    QCOMPARE(grid->indexOf(next.servo[0]), -1);
}

void TestConfigDialog::okKeepsOtherRobotsAndReplacesFlags()
{
    // Every flag is seeded on, together with one map entry each for the 19-DOF robot and the 8-DOF
    // spider, which OK must keep.
    SettingKeys seeded{{"Panel", "Default"}, {"Robot19DOF1", "30"}, {"Spider8DOF8", "12"}};
    for (int c = 1; c <= 32; ++c)
        seeded.insert(QStringLiteral("Servo%1").arg(c), "true");
    ConfigWindow cw(seeded);
    testkit::RestartRecorder restarts;
    // Default-page switches changed before choosing a robot are not stored.
    press(cw.ui->Servo_All_OFF_Button);
    cw.ui->PanelcomboBox->setCurrentText(QStringLiteral("4-DOF Robot"));
    const int robot4 = robotIndex("4-DOF Robot");
    for (int j = 1; j <= 4; ++j)
        cw.selector(robot4, j)->setCurrentText(QString::number(j + 4));
    press(cw.ui->ConfigOK_Button);
    QCOMPARE(restarts.count(), 1);
    for (int j = 1; j <= 4; ++j)
        QCOMPARE(cw.home.readSetting(QStringLiteral("Robot4DOF%1").arg(j)), QString::number(j + 4));
    for (int c = 1; c <= 32; ++c)
        QCOMPARE(cw.home.readSetting(QStringLiteral("Servo%1").arg(c)), kalovan::flagText(c >= 5 && c <= 8));
    QCOMPARE(cw.home.readSetting("Robot19DOF1"), QStringLiteral("30"));
    QCOMPARE(cw.home.readSetting("Spider8DOF8"), QStringLiteral("12"));
}

void TestConfigDialog::duplicateIsRefusedWithNothingWritten_data()
{
    QTest::addColumn<int>("robot");
    QTest::addColumn<bool>("atFirst");
    // Two rows per robot, sixteen in all, so that the duplicate check is hit at both ends of every
    // map.
    for (int r = 0; r < 8; ++r) {
        const char *name = kalovan::robotKinds().at(r).panelName;
        QTest::addRow("%s, first joint", name) << r << true;
        QTest::addRow("%s, last joint", name) << r << false;
    }
}

void TestConfigDialog::duplicateIsRefusedWithNothingWritten()
{
    QFETCH(int, robot);
    QFETCH(bool, atFirst);
    const kalovan::RobotKind &kind = kalovan::robotKinds().at(robot);
    ConfigWindow cw({{"Panel", "Default"},
                     {"Theme", "Dark"},
                     {"HighlightInstruction", "true"},
                     {"FullInstruction", "false"},
                     {"Servo1", "false"}});
    const QByteArray before = fileBytes(cw.home);
    testkit::RestartRecorder restarts;
    Ui_Config *ui = cw.ui;
    ui->PanelcomboBox->setCurrentText(QLatin1String(kind.panelName));
    ui->ThemescomboBox->setCurrentIndex(0);
    ui->Highlight_checkBox->setChecked(false);
    ui->FullInstruction_checkBox->setChecked(true);
    // The first joint takes the second's channel, or the last the one before's.
    const int n = kind.joints();
    QComboBox *changed = cw.selector(robot, atFirst ? 1 : n);
    // Copies the neighbouring joint's current channel, so two joints share one channel.
    changed->setCurrentText(cw.selector(robot, atFirst ? 2 : n - 1)->currentText());

    press(ui->ConfigOK_Button);
    const auto &seen = cw.boxes.seen();
    // Exactly one warning is shown. It has only a Cancel button, so there is no way to store
    // anyway.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.at(0).title, QStringLiteral("warning"));
    QCOMPARE(seen.at(0).text, QStringLiteral("Incorrect settings.\r\nDuplicate servo motor ID."));
    QCOMPARE(seen.at(0).icon, QMessageBox::Warning);
    QCOMPARE(seen.at(0).buttons, QStringList{"Cancel"});
    QCOMPARE(restarts.count(), 0);
    cw.w.settings->sync();
    // The theme and checkbox changes were also not written: the duplicate check runs before any
    // setting is stored.
    QCOMPARE(fileBytes(cw.home), before);
    // The dialog stays, with the user's choices, ready for another OK.
    QVERIFY(cw.w.configDialog && cw.w.configDialog->isVisible());
    QVERIFY(ui->ConfigOK_Button->isEnabled());
    QCOMPARE(ui->PanelcomboBox->currentText(), QLatin1String(kind.panelName));

    // Mended, the map is stored.
    changed->setCurrentText(QString::number(kind.defaultChannels.at(atFirst ? 0 : n - 1)));
    press(ui->ConfigOK_Button);
    QCOMPARE(restarts.count(), 1);
    // The second OK raises no new box; seen() still holds only the first warning.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(cw.home.readSetting("Panel"), QLatin1String(kind.panelName));
    QCOMPARE(cw.home.readSetting("HighlightInstruction"), QStringLiteral("false"));
    QCOMPARE(cw.home.readSetting(kalovan::jointKey(QLatin1String(kind.keyPrefix), n)),
             QString::number(kind.defaultChannels.at(n - 1)));
}

void TestConfigDialog::okIsDisabledWhileItRestarts()
{
    ConfigWindow cw;
    testkit::RestartRecorder restarts;
    QPushButton *ok = cw.ui->ConfigOK_Button;
    // Starts as true, so the check below fails unless the timer saw OK disabled.
    bool enabledDuringWait = true;
    bool pressedAgain = false;
    // Pressed again at the first round of events: nothing handles events
    // before OK's wait for the restart, so that is inside the wait.
    QTimer again; // dies with the test
    again.setSingleShot(true);
    // Runs inside OK's wait for the restart. It tries both a click and a bare pressed signal; the
    // single restart counted below shows that neither started a second one.
    connect(&again, &QTimer::timeout, this, [&] {
        pressedAgain = true;
        enabledDuringWait = ok->isEnabled();
        press(ok);
        emit ok->pressed();
    });
    // A zero timeout fires at the first event processing, which only OK's wait provides.
    again.start(0);
    press(ok);
    QVERIFY(pressedAgain);
    QVERIFY(!enabledDuringWait);
    QCOMPARE(restarts.count(), 1);
    QVERIFY(!cw.w.isVisible());
}

void TestConfigDialog::failedRestartLeavesOkUsable()
{
    ConfigWindow cw;
    {
        // A recorder built with false makes the restart fail. Its scope ends before the working
        // recorder is made.
        testkit::RestartRecorder failing(false);
        press(cw.ui->ConfigOK_Button);
        QCOMPARE(failing.count(), 1);
    }
    QCOMPARE(cw.boxes.texts(), QStringList{"The program could not be restarted."});
    QVERIFY(cw.w.isVisible());
    QVERIFY(cw.ui->ConfigOK_Button->isEnabled());
    // The settings were written before the failed restart. The window stays shown, and OK is
    // enabled again for a retry.
    QCOMPARE(cw.home.readSetting("Panel"), QStringLiteral("Default"));

    testkit::RestartRecorder working;
    press(cw.ui->ConfigOK_Button);
    QCOMPARE(working.count(), 1);
}

void TestConfigDialog::themeAndWarningInEveryLanguage_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // An empty catalog means English. The other rows name the catalog that the Translate key
    // selects.
    QTest::newRow("English") << QString() << "warning" << "Incorrect settings.\r\nDuplicate servo motor ID.";
    QTest::newRow("Simplified Chinese") << "transSimpleChinese" << "警告" << "错误设置.\r\n存在重复的Servo ID.";
    QTest::newRow("Traditional Chinese") << "transTraditionalChinese" << "警告" << "錯誤設置.\r\n存在重復的Servo ID.";
    QTest::newRow("French") << "transTraditionalFrench" << "attention"
                            << "Paramètres incorrects.\r\nID de moteur à servo en double.";
}

void TestConfigDialog::themeAndWarningInEveryLanguage()
{
    QFETCH(QString, catalog);
    QFETCH(QString, title);
    QFETCH(QString, text);
    ConfigWindow cw({{"Translate", catalog}});
    testkit::RestartRecorder restarts;
    Ui_Config *ui = cw.ui;
    // The theme names are the same in every language.
    QCOMPARE(testkit::comboTexts(ui->ThemescomboBox), QStringList({"Light", "Dark"}));

    const int manipulator = robotIndex("5-DOF Manipulator");
    ui->PanelcomboBox->setCurrentText(QStringLiteral("5-DOF Manipulator"));
    // Channel 1 is already used by another joint, as the expected warning shows, so this OK is
    // refused in the row's language.
    cw.selector(manipulator, 5)->setCurrentText(QStringLiteral("1"));
    press(ui->ConfigOK_Button);
    QCOMPARE(cw.boxes.seen().size(), 1);
    QCOMPARE(cw.boxes.seen().at(0).title, title);
    QCOMPARE(cw.boxes.seen().at(0).text, text);

    // Channel 5 removes the clash, and the next OK restarts and stores "Dark".
    cw.selector(manipulator, 5)->setCurrentText(QStringLiteral("5"));
    ui->ThemescomboBox->setCurrentIndex(1);
    press(ui->ConfigOK_Button);
    QCOMPARE(restarts.count(), 1);
    QCOMPARE(cw.home.readSetting("Theme"), QStringLiteral("Dark"));
    // Installed translators outlive the window, so this row's catalog is removed before the next
    // row runs.
    QApplication::removeTranslator(cw.w.translator);
}

// Creates the QApplication that the widgets need, then runs every test slot in declaration order.
QTEST_MAIN(TestConfigDialog)
#include "tst_config_dialog.moc"
