// Instruction lines without a window: reading them onto the tiles, building
// them from the tiles, the reply budget of a run, and clamping their pulses.
#include <limits>

#include <QTest>

#include "connectguard.h"
#include "instruction_line.h"

using kalovan::LinePosition;

namespace {

// Positions as a flat list (channel, pulse, channel, pulse, ...).
QList<int> flat(const QList<LinePosition> &positions)
{
    // Channels and pulses go out interleaved, so a whole list compares against one QList<int>
    // literal in a single QCOMPARE; an empty list gives an empty list.
    QList<int> out;
    for (const LinePosition &p : positions)
        out << p.channel << p.pulse;
    return out;
}

// Reverses flat by reading values two at a time; the test i + 1 < size drops a lone trailing
// value, so {1, 1500, 3} yields only channel 1.
QList<LinePosition> positionsOf(const QList<int> &flatList)
{
    QList<LinePosition> out;
    for (int i = 0; i + 1 < flatList.size(); i += 2)
        out.append({flatList.at(i), flatList.at(i + 1)});
    return out;
}

} // namespace

// Tests of the kalovan line functions that need no window; each _data function feeds rows to the
// test function of the same name without the suffix.
class TestInstructionLine : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before every test function, so testkit::failOnConnectWarnings is applied
    // anew for each one.
    void init() { testkit::failOnConnectWarnings(); }

    void parse_data();
    void parse();
    void build_data();
    void build();
    void buildThenParse();
    void replyBudget_data();
    void replyBudget();
    void replyPasses_data();
    void replyPasses();
    void clampPulses_data();
    void clampPulses();
};

void TestInstructionLine::parse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<int>>("positions");
    // The parsed moveTime and delay are optionals; the test maps an empty one to -1 with value_or,
    // so -1 in a row means that part was absent.
    QTest::addColumn<int>("moveTime"); // -1: not set
    QTest::addColumn<int>("delay");    // -1: not set
    QTest::newRow("full line") << "#1P1500#2P800T1000D500" << QList<int>{1, 1500, 2, 800} << 1000 << 500;
    QTest::newRow("lower case") << "#5p900t300d200" << QList<int>{5, 900} << 300 << 200;
    QTest::newRow("no channel") << "P900" << QList<int>{} << -1 << -1;
    QTest::newRow("empty pulse is 0") << "#1P1500#2P" << QList<int>{1, 1500, 2, 0} << -1 << -1;
    // Odd orders are pinned here: with D ahead of T the time is absent and the delay reads as 0,
    // and a repeated letter (two Ts, two Ds) leaves that value unset.
    QTest::newRow("D before T: no time, delay 0") << "#1P1500D300T1000" << QList<int>{1, 1500} << -1 << 0;
    QTest::newRow("two Ts") << "#1P1500T10T20D5" << QList<int>{1, 1500} << -1 << 5;
    QTest::newRow("two Ds") << "#1P1500T10D1D2" << QList<int>{1, 1500} << 10 << -1;
    // Channels outside 1..32 are kept, and a channel that is not a number ("#x") reads as 0, as
    // does a time that is not a number further down.
    QTest::newRow("channels not range-checked") << "#40P1500#xP700" << QList<int>{40, 1500, 0, 700} << -1 << -1;
    // Malformed pieces are skipped rather than failing the line: "#1P2P3" carries two Ps, so only
    // channel 4 survives.
    QTest::newRow("two Ps skipped") << "#1P2P3#4P5" << QList<int>{4, 5} << -1 << -1;
    QTest::newRow("P first skipped") << "#P100#3P300" << QList<int>{3, 300} << -1 << -1;
    QTest::newRow("time not a number") << "#1P1500Tabc" << QList<int>{1, 1500} << 0 << -1;
    QTest::newRow("empty") << "" << QList<int>{} << -1 << -1;
}

void TestInstructionLine::parse()
{
    QFETCH(QString, line);
    QFETCH(QList<int>, positions);
    QFETCH(int, moveTime);
    QFETCH(int, delay);
    const kalovan::LinePose pose = kalovan::parseInstructionLine(line);
    QCOMPARE(flat(pose.positions), positions);
    QCOMPARE(pose.moveTime.value_or(-1), moveTime);
    QCOMPARE(pose.delay.value_or(-1), delay);
}

void TestInstructionLine::build_data()
{
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<int>("moveTime");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("always");
    QTest::addColumn<QString>("line");
    const QList<int> two{1, 1500, 3, 800};
    // With NonZero a zero time or delay is left out of the line, while Always writes both, even
    // T0D0; with no positions only the time part remains.
    QTest::newRow("add: time only") << two << 1000 << 0 << false << "#1P1500#3P800T1000";
    QTest::newRow("add: delay only") << two << 0 << 500 << false << "#1P1500#3P800D500";
    QTest::newRow("add: both") << two << 1000 << 500 << false << "#1P1500#3P800T1000D500";
    QTest::newRow("replace: T0D0") << two << 0 << 0 << true << "#1P1500#3P800T0D0";
    QTest::newRow("replace: values") << QList<int>{32, 2500} << 20 << 7 << true << "#32P2500T20D7";
    QTest::newRow("no positions") << QList<int>{} << 100 << 0 << false << "T100";
}

void TestInstructionLine::build()
{
    QFETCH(QList<int>, positions);
    QFETCH(int, moveTime);
    QFETCH(int, delay);
    QFETCH(bool, always);
    QFETCH(QString, line);
    QCOMPARE(kalovan::instructionLine(positionsOf(positions), moveTime, delay,
                                      always ? kalovan::TimeParts::Always : kalovan::TimeParts::NonZero),
             line);
}

// Round trip over every channel 1..32 with pulses 561 up to 2452 (500 + 61 * c): parsing what
// instructionLine built must return the same positions, time and delay.
void TestInstructionLine::buildThenParse()
{
    QList<LinePosition> positions;
    for (int c = 1; c <= 32; ++c)
        positions.append({c, 500 + 61 * c});
    const kalovan::LinePose pose = kalovan::parseInstructionLine(
        kalovan::instructionLine(positions, 1234, 56, kalovan::TimeParts::Always));
    QCOMPARE(flat(pose.positions), flat(positions));
    QCOMPARE(pose.moveTime.value_or(-1), 1234);
    QCOMPARE(pose.delay.value_or(-1), 56);
}

void TestInstructionLine::replyBudget_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("waits");
    QTest::addColumn<int>("budget");
    QTest::newRow("neither") << "#1P1500" << false << 500;
    QTest::newRow("T0 and D0") << "#1P1500T0D0" << false << 500;
    // The budget is 500 plus upper-case T and D values: "T05D07" gives 500 + 5 + 7 = 512, yet the
    // zeros make runLineNeedsWait answer false, as for T0D0.
    QTest::newRow("leading zeros count as T0 and D0") << "#1P1500T05D07" << false << 512;
    QTest::newRow("lower case letters do not count") << "#1P1500t1000d5" << false << 500;
    QTest::newRow("time") << "#1P1500T1000" << true << 1500;
    // A delay alone gives 500 + 300 = 800; the "both" row gives 500 + 1000 + 500 = 2000.
    QTest::newRow("delay") << "#1P1500D300" << true << 800;
    QTest::newRow("both") << "#1P1500T1000D500" << true << 2000;
    QTest::newRow("only T0") << "#1P1500T0" << true << 500;
    // Only four digits of a delay are read, so D123456 adds 1234: 500 + 1234 = 1734.
    QTest::newRow("delay: four digits at most") << "#1P1500D123456" << true << 1734;
    // With D ahead of T only the time is added: 500 + 1000 = 1500.
    QTest::newRow("D before T") << "#1P1500D500T1000" << true << 1500;
    QTest::newRow("time not a number") << "#1P1500Tabc" << true << 500;
    // 500 - 1000 would be -500; the budget is floored at 0.
    QTest::newRow("negative time never below 0") << "#1P1500T-1000" << true << 0;
    // A time too large for int counts as no number and leaves the base 500, while a time close to
    // the int maximum saturates at kMaxRunLineBudget instead of overflowing.
    QTest::newRow("huge time is no number") << "#1P1500T99999999999" << true << 500;
    QTest::newRow("largest time saturates") << "#4P1500T2147483647D0" << true << kalovan::kMaxRunLineBudget;
    QTest::newRow("time near the limit saturates") << "#4P1500T2147483000D9999" << true
                                                   << kalovan::kMaxRunLineBudget;
    QTest::newRow("empty") << "" << false << 500;
}

void TestInstructionLine::replyBudget()
{
    QFETCH(QString, line);
    QFETCH(bool, waits);
    QFETCH(int, budget);
    QCOMPARE(kalovan::runLineNeedsWait(line), waits);
    QCOMPARE(kalovan::runLineBudget(line), budget);
}

void TestInstructionLine::replyPasses_data()
{
    QTest::addColumn<int>("polls");
    QTest::addColumn<int>("passes");
    // runReplyPasses gives the budget plus one (19 becomes 20), at least 1 for zero or negative
    // budgets, and the int maximum stays itself instead of wrapping negative.
    QTest::newRow("budget and one") << 19 << 20;
    QTest::newRow("no budget: one pass") << 0 << 1;
    QTest::newRow("a negative budget: one pass, not an endless wait") << -500 << 1;
    QTest::newRow("the largest budget of a line") << kalovan::kMaxRunLineBudget << kalovan::kMaxRunLineBudget + 1;
    QTest::newRow("the top of int does not wrap") << std::numeric_limits<int>::max()
                                                  << std::numeric_limits<int>::max();
}

void TestInstructionLine::replyPasses()
{
    QFETCH(int, polls);
    QFETCH(int, passes);
    QCOMPARE(kalovan::runReplyPasses(polls), passes);
}

void TestInstructionLine::clampPulses_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("sent");
    // Channels without a set entry clamp to 500..2500 in these rows: "#1P3000" becomes 2500,
    // "#2P100" and "#1P0" become 500.
    QTest::newRow("inside") << "#1P1500T100" << "#1P1500T100";
    QTest::newRow("above and below") << "#1P3000#2P100T100D5" << "#1P2500#2P500T100D5";
    // limits[2] governs channel 3 and limits[3] channel 4, so the table is indexed by channel
    // minus one.
    QTest::newRow("channel limits") << "#3P2500#3P900" << "#3P2000#3P1000";
    // Channel 4 has a minimum of 2000 above its maximum of 1000; 500 comes out as 2000, the
    // minimum winning.
    QTest::newRow("inverted limits keep the minimum") << "#4P500" << "#4P2000";
    QTest::newRow("no tile: as written") << "#33P3000#0P9" << "#33P3000#0P9";
    // A lower-case p is clamped too, and a digit run too long for a number is treated as above the
    // top and becomes 2500.
    QTest::newRow("too many digits") << "#1p99999999999999999999999" << "#1p2500";
    // A pulse with a leading zero, an empty pulse and text without a pulse such as "~ST" are left
    // exactly as given, and text around pulses is kept.
    QTest::newRow("leading zeros inside: as written") << "#1P01500" << "#1P01500";
    QTest::newRow("zero") << "#1P0" << "#1P500";
    QTest::newRow("no pulse") << "#1P" << "#1P";
    QTest::newRow("text around kept") << "x#2P9000y#2P600" << "x#2P2500y#2P600";
    QTest::newRow("not a line") << "~ST" << "~ST";
}

void TestInstructionLine::clampPulses()
{
    QFETCH(QString, line);
    QFETCH(QString, sent);
    // Only entries 2 and 3 are set; every other channel gets the 500..2500 range seen in the rows.
    kalovan::ChannelLimits limits;
    limits[2] = {1000, 2000};
    limits[3] = {2000, 1000};
    QCOMPARE(kalovan::clampLinePulses(line, limits), sent);
}

// QTEST_APPLESS_MAIN runs the tests without creating any application object, which these
// window-free functions do not use.
QTEST_APPLESS_MAIN(TestInstructionLine)
#include "tst_instruction_line.moc"
