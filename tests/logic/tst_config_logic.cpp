// The Configuration dialog's rules without a window: robot panels and their
// default maps, key and widget names, the duplicate check, the flags a map
// or the Default page stores, and how stored values fill the form.
#include <algorithm>

#include <QTest>

#include "config_logic.h"
#include "connectguard.h"

using kalovan::ChannelFlags;

namespace {

// Turns channel numbers into their decimal texts, the form in which the dialog's selectors show
// them, so the duplicate check and jointMapFromTexts get what the form would give them; for
// example {1, 10} becomes "1", "10".
QStringList numbers(const QList<int> &channels)
{
    QStringList texts;
    for (int c : channels)
        texts.append(QString::number(c));
    return texts;
}

// Lists the 1-based channels whose flag is set, scanning all 32 flags from the lowest up, so the
// result is always in ascending order; flag index c - 1 holds channel c, so flags 0, 4 and 31 set
// give {1, 5, 32}.
QList<int> usedChannels(const ChannelFlags &flags)
{
    QList<int> used;
    for (int c = 1; c <= 32; ++c)
        if (flags[c - 1])
            used.append(c);
    return used;
}

} // namespace

// QtTest runs the private slots in declaration order, and each slot ending in _data fills the rows
// that the slot of the same name without it reads through QFETCH.
class TestConfigLogic : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before every test function, so the connect-warning guard is set again for
    // each one.
    void init();

    void panelsInSelectorOrder();
    void defaultMapsUseChannelsOneToNOnce();
    void robotsOfferedByChannelCount_data();
    void robotsOfferedByChannelCount();
    void keyAndWidgetNames_data();
    void keyAndWidgetNames();

    void duplicateFound_data();
    void duplicateFound();
    void jointMapClaimsItsChannels_data();
    void jointMapClaimsItsChannels();
    void defaultPanelFlagsStopAtTheBoardsChannels_data();
    void defaultPanelFlagsStopAtTheBoardsChannels();

    void storedValuesFillTheForm_data();
    void storedValuesFillTheForm();
};

void TestConfigLogic::init()
{
    testkit::failOnConnectWarnings();
}

void TestConfigLogic::panelsInSelectorOrder()
{
    // The list order is the selector's order: Default sits at index 0 and the robot panels start
    // at 1, so panelIndex must give back each name's position in this list.
    const QStringList names = {"Default",     "8-DOF Spider", "18-DOF Spider", "5-DOF Manipulator", "6-DOF Manipulator",
                               "4-DOF Robot", "10-DOF Robot", "17-DOF Robot",  "19-DOF Robot"};
    QCOMPARE(kalovan::panelNames(), names);
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(kalovan::panelIndex(names.at(i)), i);
    // Exact and case-sensitive: anything else is no panel.
    QCOMPARE(kalovan::panelIndex("default"), -1);
    // A trailing blank is not trimmed, so this name does not match the panel.
    QCOMPARE(kalovan::panelIndex("8-DOF Spider "), -1);
    // A null string names no panel either.
    QCOMPARE(kalovan::panelIndex(QString()), -1);

    // Robot kind r belongs to panel r + 1, because the robot kinds leave out Default; its prefix
    // is the one that jointKey and jointSelectorName build on.
    const QStringList prefixes = {"Spider8DOF", "Spider18DOF", "Manipulator5DOF", "Manipulator6DOF",
                                  "Robot4DOF",  "Robot10DOF",  "Robot17DOF",      "Robot19DOF"};
    const QList<int> joints = {8, 18, 5, 6, 4, 10, 17, 19};
    // Eight kinds, one for each panel after Default.
    QCOMPARE(kalovan::robotKinds().size(), 8);
    for (int r = 0; r < 8; ++r) {
        QCOMPARE(QLatin1String(kalovan::robotKinds().at(r).keyPrefix), prefixes.at(r));
        QCOMPARE(kalovan::robotKinds().at(r).joints(), joints.at(r));
    }
}

void TestConfigLogic::defaultMapsUseChannelsOneToNOnce()
{
    // Sorting the map and checking that position j - 1 holds j proves that channels 1 to N are all
    // there; the duplicate check then rules out a repeated entry in the map.
    for (const kalovan::RobotKind &robot : kalovan::robotKinds()) {
        QList<int> sorted = robot.defaultChannels;
        std::sort(sorted.begin(), sorted.end());
        for (int j = 1; j <= robot.joints(); ++j)
            QCOMPARE(sorted.at(j - 1), j);
        QVERIFY(!kalovan::hasDuplicateChannel(numbers(robot.defaultChannels)));
    }
    // The three maps that are not the identity.
    QCOMPARE(kalovan::robotKinds().at(1).defaultChannels.mid(9, 3), QList<int>({16, 17, 18}));
    QCOMPARE(kalovan::robotKinds().at(1).defaultChannels.mid(15), QList<int>({10, 11, 12}));
    // The 17-DOF Robot (kind 6) swaps joints 9 and 17, so joint 9 (index 8) is on channel 17 and
    // joint 17 (index 16) is on channel 9.
    QCOMPARE(kalovan::robotKinds().at(6).defaultChannels.at(8), 17);
    QCOMPARE(kalovan::robotKinds().at(6).defaultChannels.at(16), 9);
    // The 19-DOF Robot (kind 7) swaps joints 10 and 19 in the same way.
    QCOMPARE(kalovan::robotKinds().at(7).defaultChannels.at(9), 19);
    QCOMPARE(kalovan::robotKinds().at(7).defaultChannels.at(18), 10);
}

void TestConfigLogic::robotsOfferedByChannelCount_data()
{
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<QStringList>("offered");
    // A 16-channel board leaves out the robots with 18, 17 and 19 joints; the other robots keep
    // their robotKinds order.
    QTest::newRow("16") << 16
                        << QStringList{"8-DOF Spider", "5-DOF Manipulator", "6-DOF Manipulator", "4-DOF Robot",
                                       "10-DOF Robot"};
    // mid(1) drops Default, so the 24- and 32-channel boards offer every robot, in selector order.
    const QStringList all = kalovan::panelNames().mid(1);
    QTest::newRow("24") << 24 << all;
    QTest::newRow("32") << 32 << all;
}

void TestConfigLogic::robotsOfferedByChannelCount()
{
    QFETCH(int, channelCount);
    QFETCH(QStringList, offered);
    // The names are gathered in robotKinds order, so the comparison checks the order as well as
    // the set.
    QStringList fits;
    for (const kalovan::RobotKind &robot : kalovan::robotKinds())
        if (kalovan::robotFitsBoard(robot, channelCount))
            fits.append(QLatin1String(robot.panelName));
    QCOMPARE(fits, offered);
}

void TestConfigLogic::keyAndWidgetNames_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // jointKey puts the joint number right after the prefix, with no separator.
    QTest::newRow("joint key") << kalovan::jointKey("Spider8DOF", 3) << "Spider8DOF3";
    QTest::newRow("last joint key") << kalovan::jointKey("Robot19DOF", 19) << "Robot19DOF19";
    // The selector name puts "comboBox_" between the prefix and the joint number.
    QTest::newRow("selector") << kalovan::jointSelectorName("Spider8DOF", 3) << "Spider8DOFcomboBox_3";
    QTest::newRow("last selector") << kalovan::jointSelectorName("Robot19DOF", 19) << "Robot19DOFcomboBox_19";
    // Only channel 1's switch has a bare name; from channel 2 on, "_n" is appended.
    QTest::newRow("switch 1 has no number") << kalovan::channelSwitchName(1) << "Servo_on_off_checkBox";
    QTest::newRow("switch 2") << kalovan::channelSwitchName(2) << "Servo_on_off_checkBox_2";
    QTest::newRow("switch 32") << kalovan::channelSwitchName(32) << "Servo_on_off_checkBox_32";
}

void TestConfigLogic::keyAndWidgetNames()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestConfigLogic::duplicateFound_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("duplicate");
    // Texts are compared exactly, so only equal texts count as a duplicate.
    QTest::newRow("identity") << numbers({1, 2, 3, 4, 5}) << false;
    // The rows place the repeat at different positions so that the check covers every pair and not
    // just neighbours.
    QTest::newRow("first and second") << numbers({2, 2, 3, 4, 5}) << true;
    QTest::newRow("first and last") << numbers({5, 2, 3, 4, 5}) << true;
    QTest::newRow("last two") << numbers({1, 2, 3, 4, 4}) << true;
    // A swap only reorders the channels, so every text is still distinct.
    QTest::newRow("swapped is no duplicate") << numbers({5, 2, 3, 4, 1}) << false;
    // The whole text counts: "1" is not "10" to "19".
    QTest::newRow("1 and 10") << numbers({1, 10, 11, 19}) << false;
    // Two empty texts are equal texts and so count as a duplicate.
    QTest::newRow("two empty texts") << QStringList{"", "2", ""} << true;
    // With fewer than two texts nothing can repeat.
    QTest::newRow("one joint") << numbers({7}) << false;
    QTest::newRow("no joint") << QStringList() << false;
}

void TestConfigLogic::duplicateFound()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, duplicate);
    QCOMPARE(kalovan::hasDuplicateChannel(texts), duplicate);
}

void TestConfigLogic::jointMapClaimsItsChannels_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<QList<int>>("used");
    // channels keeps the texts' order, one entry per text, while used is read back through
    // usedChannels and so comes out ascending.
    QTest::newRow("4-DOF on 5 to 8") << numbers({5, 6, 7, 8}) << QList<int>{5, 6, 7, 8} << QList<int>{5, 6, 7, 8};
    QTest::newRow("swapped") << numbers({5, 2, 3, 4, 1}) << QList<int>{5, 2, 3, 4, 1}
                             << QList<int>{1, 2, 3, 4, 5};
    // Channel 32 is the last flag, at index 31.
    QTest::newRow("channel 32") << numbers({32, 1}) << QList<int>{32, 1} << QList<int>{1, 32};
    // Texts the form never shows claim nothing and store no joint.
    QTest::newRow("not a channel") << QStringList{"0", "33", "x", "", "99999999999", "3"}
                                   << QList<int>{0, 0, 0, 0, 0, 3} << QList<int>{3};
}

void TestConfigLogic::jointMapClaimsItsChannels()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, channels);
    QFETCH(QList<int>, used);
    // map.channels holds one number per text, with 0 where a text is not a channel from 1 to 32;
    // map.used holds one flag per channel.
    const kalovan::JointMap map = kalovan::jointMapFromTexts(texts);
    QCOMPARE(map.channels, channels);
    QCOMPARE(usedChannels(map.used), used);
}

void TestConfigLogic::defaultPanelFlagsStopAtTheBoardsChannels_data()
{
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<int>("lastOn");
    // With every flag on going in, the result stops at the board's channel count; 16 gives
    // channels 1 to 16.
    QTest::newRow("16") << 16 << 16;
    QTest::newRow("24") << 24 << 24;
    QTest::newRow("32") << 32 << 32;
}

void TestConfigLogic::defaultPanelFlagsStopAtTheBoardsChannels()
{
    QFETCH(int, channelCount);
    QFETCH(int, lastOn);
    // All 32 flags are set on, so only the channel count can clear any of them.
    ChannelFlags all;
    all.fill(true);
    QList<int> expected;
    for (int c = 1; c <= lastOn; ++c)
        expected.append(c);
    QCOMPARE(usedChannels(kalovan::defaultPanelFlags(all, channelCount)), expected);

    // Switched-off channels stay off below the count.
    ChannelFlags some{};
    // Channels 1, 5 and 32 are on and every other channel is off.
    some[0] = some[4] = some[31] = true;
    // Channel 32 is above the count on the 16- and 24-channel boards, so it survives only when the
    // count is 32.
    const QList<int> kept = channelCount == 32 ? QList<int>{1, 5, 32} : QList<int>{1, 5};
    QCOMPARE(usedChannels(kalovan::defaultPanelFlags(some, channelCount)), kept);
}

void TestConfigLogic::storedValuesFillTheForm_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("theme");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<bool>("full");
    QTest::addColumn<bool>("channelOn");
    // A missing value has a default of its own for each setting: theme 0, highlight checked, full
    // instruction unchecked, channel switch checked.
    QTest::newRow("missing") << QString() << 0 << true << false << true;
    // Theme index 1 comes only from the exact text "Dark"; a different case or a trailing blank
    // gives 0.
    QTest::newRow("Dark") << "Dark" << 1 << false << true << true;
    QTest::newRow("dark") << "dark" << 0 << false << true << true;
    QTest::newRow("Dark with a blank") << "Dark " << 0 << false << true << true;
    QTest::newRow("Light") << "Light" << 0 << false << true << true;
    QTest::newRow("1") << "1" << 0 << false << true << true;
    // Highlight is checked only for the exact text "true" or a missing value; every other text
    // unchecks it.
    QTest::newRow("true") << "true" << 0 << true << true << true;
    QTest::newRow("True") << "True" << 0 << false << true << true;
    // Only the exact text "false" unchecks the full-instruction box and the channel switch, so
    // "False" and "0" leave both checked.
    QTest::newRow("false") << "false" << 0 << false << false << false;
    QTest::newRow("False") << "False" << 0 << false << true << true;
    QTest::newRow("0") << "0" << 0 << false << true << true;
}

void TestConfigLogic::storedValuesFillTheForm()
{
    QFETCH(QString, stored);
    QFETCH(int, theme);
    QFETCH(bool, highlight);
    QFETCH(bool, full);
    QFETCH(bool, channelOn);
    // Each row's text is fed to all four readers at once, which shows how the same stored text
    // reads for each setting.
    QCOMPARE(kalovan::themeIndex(stored), theme);
    QCOMPARE(kalovan::highlightChecked(stored), highlight);
    QCOMPARE(kalovan::fullInstructionChecked(stored), full);
    QCOMPARE(kalovan::channelSwitchChecked(stored), channelOn);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication without any GUI before it runs the slots.
QTEST_GUILESS_MAIN(TestConfigLogic)
#include "tst_config_logic.moc"
