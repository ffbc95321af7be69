// What the 3D animation reads from a sent command: a run line's channels,
// pulses and move time, a tile move, the angles of pulses, and the ticks and
// tick sizes that play a move.
#include <QTest>

#include "animation_math.h"
#include "connectguard.h"

using kalovan::ChannelPulse;

using Parts = QList<QPair<int, int>>;

namespace {

// Turns the parsed parts into channel and pulse pairs, so one QCOMPARE checks both fields and
// their order.
Parts pairs(const QList<ChannelPulse> &parts)
{
    Parts out;
    for (const ChannelPulse &p : parts)
        out.append({p.channel, p.pulse});
    return out;
}

} // namespace

class TestView3dAnimation : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void runLine_data();
    void runLine();
    void tileMove_data();
    void tileMove();
    void angles();
    void stepsAndTicks_data();
    void stepsAndTicks();
    void tickStep_data();
    void tickStep();
};

void TestView3dAnimation::init()
{
    testkit::failOnConnectWarnings();
}

void TestView3dAnimation::runLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Parts>("parts");
    QTest::addColumn<int>("moveTime");
    // A run line has a #channel P pulse group for each part, then T for the move time and D after
    // it; lower-case letters are accepted.
    QTest::newRow("one channel") << QByteArray("#1P1500T1000D0") << Parts{{1, 1500}} << 1000;
    QTest::newRow("lower case") << QByteArray("#1p1500t1000d0") << Parts{{1, 1500}} << 1000;
    QTest::newRow("several channels") << QByteArray("#1P600#12P2400#32P1500T250D300")
                                      << Parts{{1, 600}, {12, 2400}, {32, 1500}} << 250;
    QTest::newRow("delay only") << QByteArray("#3P900D500") << Parts{{3, 900}} << 0;
    QTest::newRow("no T at all") << QByteArray("#3P900") << Parts{{3, 900}} << 0;
    // Only a T before the D sets the move time; a line without such a T expects 0.
    QTest::newRow("T after the D does not count") << QByteArray("#3P900D5T700") << Parts{{3, 900}} << 0;
    QTest::newRow("negative T") << QByteArray("#3P900T-500") << Parts{{3, 900}} << -500;
    // A part that lacks a channel or a P, or has a second P, is dropped, while the parts after it
    // are still read.
    QTest::newRow("part without channel") << QByteArray("#P1500#2P1000T100") << Parts{{2, 1000}} << 100;
    QTest::newRow("part without P") << QByteArray("#7#2P1000T100") << Parts{{2, 1000}} << 100;
    QTest::newRow("part with two P") << QByteArray("#7P1P2#2P1000T100") << Parts{{2, 1000}} << 100;
    // Pulse text that is not a number, or that is too big for 32 bits, keeps the part with pulse 0
    // rather than dropping it.
    QTest::newRow("pulse not a number counts as 0") << QByteArray("#4Pabc T100") << Parts{{4, 0}} << 100;
    QTest::newRow("pulse beyond 32 bits counts as 0") << QByteArray("#4P99999999999T100") << Parts{{4, 0}} << 100;
    // Only channels 1 to 32 are kept; 0, 33 and negative numbers drop the part.
    QTest::newRow("channel 0 is no channel") << QByteArray("#0P1500#1P700T100") << Parts{{1, 700}} << 100;
    QTest::newRow("channel 33 is no channel") << QByteArray("#33P1500T100") << Parts{} << 100;
    QTest::newRow("negative channel") << QByteArray("#-4P1500T100") << Parts{} << 100;
    QTest::newRow("a channel named twice keeps both, in order")
        << QByteArray("#5P700#5P800T100") << Parts{{5, 700}, {5, 800}} << 100;
    // The explicit size of 22 keeps the zero byte and the text after it inside the array, so this
    // row checks that parsing stops at that byte.
    QTest::newRow("text ends at a zero byte") << QByteArray("#1P1500T40\0#2P900T1000", 22) << Parts{{1, 1500}} << 40;
    QTest::newRow("empty") << QByteArray() << Parts{} << 0;
}

void TestView3dAnimation::runLine()
{
    QFETCH(QByteArray, line);
    QFETCH(Parts, parts);
    QFETCH(int, moveTime);
    const kalovan::RunLineMove move = kalovan::parseRunLineMove(line);
    QCOMPARE(pairs(move.parts), parts);
    QCOMPARE(move.moveTime, moveTime);
}

void TestView3dAnimation::tileMove_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("pulse");
    QTest::addColumn<int>("moveTime");
    // Unlike a run line, a tile move needs upper-case P and T, may sit after other text, and
    // ignores the trailing CR LF.
    QTest::newRow("tile command") << QByteArray("#1P1500T1000\r\n") << true << 1 << 1500 << 1000;
    QTest::newRow("inside other text") << QByteArray("x#32P2500T20") << true << 32 << 2500 << 20;
    QTest::newRow("lower case is no tile command") << QByteArray("#1p1500t1000") << false << 0 << 0 << 0;
    QTest::newRow("no move time") << QByteArray("#1P1500\r\n") << false << 0 << 0 << 0;
    QTest::newRow("channel 0") << QByteArray("#0P1500T100") << false << 0 << 0 << 0;
    QTest::newRow("channel 33") << QByteArray("#33P1500T100") << false << 0 << 0 << 0;
    QTest::newRow("pulse beyond 32 bits") << QByteArray("#2P99999999999T100") << true << 2 << 0 << 100;
}

void TestView3dAnimation::tileMove()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, valid);
    QFETCH(int, channel);
    QFETCH(int, pulse);
    QFETCH(int, moveTime);
    const kalovan::TileMove move = kalovan::parseTileMove(command);
    QCOMPARE(move.valid, valid);
    // Channel, pulse and move time are compared only for valid moves.
    if (!valid)
        return;
    QCOMPARE(move.target.channel, channel);
    QCOMPARE(move.target.pulse, pulse);
    QCOMPARE(move.moveTime, moveTime);
}

void TestView3dAnimation::angles()
{
    // Run lines count from 499, tile moves from 500; both 0.09 per unit in
    // double precision, rounded once to single.
    QVERIFY(kalovan::runLineAngle(1500) == static_cast<float>(1001 * 0.09));
    QCOMPARE(kalovan::runLineAngle(1500), 90.09f);
    QCOMPARE(kalovan::runLineAngle(500), 0.09f);
    QCOMPARE(kalovan::runLineAngle(0), -44.91f);
    // Tile angles: (1500 - 500) * 0.09 = 90, and 2500 gives 2000 * 0.09 = 180.
    QCOMPARE(kalovan::tileMoveAngle(1500), 90.0f);
    QCOMPARE(kalovan::tileMoveAngle(500), 0.0f);
    QCOMPARE(kalovan::tileMoveAngle(0), -45.0f);
    QCOMPARE(kalovan::tileMoveAngle(2500), 180.0f);
}

void TestView3dAnimation::stepsAndTicks_data()
{
    QTest::addColumn<int>("moveTime");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("ticks");
    // Steps are the move time divided by 10, and ticks are half the steps, both rounded down: 1000
    // ms gives 100 and 50, and 30 ms gives 3 and 1.
    QTest::newRow("1000 ms") << 1000 << 100 << 50;
    QTest::newRow("30 ms") << 30 << 3 << 1;
    QTest::newRow("19 ms: one step, no tick") << 19 << 1 << 0;
    QTest::newRow("9 ms") << 9 << 0 << 0;
    QTest::newRow("0") << 0 << 0 << 0;
    // Times under 10 ms and negative times both give no steps.
    QTest::newRow("negative: nothing to play") << -1000 << 0 << 0;
    QTest::newRow("largest the board takes") << 9999 << 999 << 499;
}

void TestView3dAnimation::stepsAndTicks()
{
    QFETCH(int, moveTime);
    QFETCH(int, steps);
    QFETCH(int, ticks);
    QCOMPARE(kalovan::animationSteps(moveTime), steps);
    QCOMPARE(kalovan::animationTicks(steps), ticks);
}

void TestView3dAnimation::tickStep_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("target");
    QTest::addColumn<int>("steps");
    QTest::addColumn<float>("step");
    // The step is the distance covered in one tick of two steps: 90 degrees over 100 steps is 0.9
    // per step, so 1.8 per tick.
    QTest::newRow("0.09 to 90.09 in 100 steps") << 0.09f << 90.09f << 100 << 1.8f;
    QTest::newRow("downward is still positive") << 90.0f << 0.0f << 100 << 1.8f;
    // 30 degrees over 3 steps is 10 per step, so 20 per tick.
    QTest::newRow("three steps: two thirds a tick") << 0.0f << 30.0f << 3 << 20.0f;
    QTest::newRow("nowhere to go") << 45.0f << 45.0f << 10 << 0.0f;
    // No steps yield 0 instead of a division by zero.
    QTest::newRow("no steps") << 0.0f << 90.0f << 0 << 0.0f;
}

void TestView3dAnimation::tickStep()
{
    QFETCH(float, start);
    QFETCH(float, target);
    QFETCH(int, steps);
    QFETCH(float, step);
    const float got = kalovan::tickStep(start, target, steps);
    QCOMPARE(got, step);
    // The step is only a size taken from the absolute distance, so a downward move must not make
    // it negative.
    QVERIFY(got >= 0.0f);
}

QTEST_MAIN(TestView3dAnimation)
#include "tst_view3d_animation.moc"
