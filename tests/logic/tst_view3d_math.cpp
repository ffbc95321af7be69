// The arithmetic of the 3D robot: tile values to joint angles and claw
// offsets, one animation step, the wheel's camera distance and the drag's
// turn, with the robot kinds' joint keys.
#include <QTest>

#include <cmath>
#include <limits>

#include "connectguard.h"
#include "joint_math.h"
#include "robot_kinds.h"
#include "view_math.h"

using kalovan::AngleArithmetic;

namespace {

// A quiet NaN is fed to the stepping and goal functions to check that they neither move nor turn
// it into a number.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

class TestView3dMath : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void tileJointAngle_data();
    void tileJointAngle();
    void doubleArithmeticRoundsOnce();
    void gripperOffset_data();
    void gripperOffset();
    void jointGoal_data();
    void jointGoal();
    void stepTowardGoal_data();
    void stepTowardGoal();
    void stepIgnoresNotANumber();
    void cameraZAfterWheel_data();
    void cameraZAfterWheel();
    void wheelStaysWithinItsRange();
    void turnedAngle_data();
    void turnedAngle();
    void robotKinds_data();
    void robotKinds();
};

void TestView3dMath::init()
{
    testkit::failOnConnectWarnings();
}

void TestView3dMath::tileJointAngle_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<float>("angle");
    // The rows fit (value - 500) * 180 / (max - min) - 90: 1000 on 500..2500 gives 500 * 0.09 - 90
    // = -45.
    QTest::newRow("default tile, low end") << 500 << 500 << 2500 << -90.0f;
    QTest::newRow("default tile, middle") << 1500 << 500 << 2500 << 0.0f;
    QTest::newRow("default tile, high end") << 2500 << 500 << 2500 << 90.0f;
    QTest::newRow("default tile, quarter") << 1000 << 500 << 2500 << -45.0f;
    // The origin of the angle is 500 whatever the tile's own minimum.
    QTest::newRow("narrow tile keeps the origin 500") << 1500 << 1000 << 2000 << 90.0f;
    // 1700 on 500..2300 gives 1200 * 180 / 1800 - 90 = 120 - 90 = 30.
    QTest::newRow("scale 0.1") << 1700 << 500 << 2300 << 30.0f;
    // Equal limits leave nothing to divide by: the default scale stands in.
    QTest::newRow("equal limits, middle") << 1500 << 1500 << 1500 << 0.0f;
    QTest::newRow("equal limits, low") << 500 << 500 << 500 << -90.0f;
}

void TestView3dMath::tileJointAngle()
{
    QFETCH(int, value);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(float, angle);
    // Both arithmetic modes must give the same result on every row; they differ only where
    // rounding matters, as the next test shows.
    for (AngleArithmetic arithmetic : {AngleArithmetic::Single, AngleArithmetic::Double}) {
        const float got = kalovan::tileJointAngle(value, min, max, arithmetic);
        // With equal limits a plain division would give infinity or NaN, so a finite result shows
        // that the default scale was used.
        QVERIFY2(std::isfinite(got), "the angle is a number");
        QCOMPARE(got, angle);
    }
}

void TestView3dMath::doubleArithmeticRoundsOnce()
{
    // 180/2000 = 0.09 is not exact in binary: single precision rounds the
    // scale and the product, double precision only the result.
    const float single = static_cast<float>(1333) * static_cast<float>(180.0 / 2000) + (-90.0f);
    // 1333 is 1833 - 500, the value used with the default tile in the checks below.
    const float wide = static_cast<float>(1333 * (180.0 / 2000) - 90.0);
    // This guards the test itself: if both ways rounded alike, the two checks below could not tell
    // the modes apart.
    QVERIFY(single != wide);
    // QCOMPARE of floats is fuzzy: compare exactly.
    QVERIFY(kalovan::tileJointAngle(1833, 500, 2500, AngleArithmetic::Single) == single);
    QVERIFY(kalovan::tileJointAngle(1833, 500, 2500, AngleArithmetic::Double) == wide);
}

void TestView3dMath::gripperOffset_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<float>("offset");
    // The rows fit (value - 500) * 66 / (max - min) - 33: 1000 on 500..2500 gives 500 * 0.033 - 33
    // = -16.5.
    QTest::newRow("middle: claws at rest") << 1500 << 500 << 2500 << 0.0f;
    QTest::newRow("quarter") << 1000 << 500 << 2500 << -16.5f;
    QTest::newRow("low end") << 500 << 500 << 2500 << -33.0f;
    QTest::newRow("high end") << 2500 << 500 << 2500 << 33.0f;
    QTest::newRow("a fifth of the way up") << 1700 << 500 << 2500 << 6.6f;
    // On 1000..2000 the origin stays at 500: 1500 * 66 / 1000 - 33 = 66, beyond the default range.
    QTest::newRow("narrow tile") << 2000 << 1000 << 2000 << 66.0f;
    // Equal limits use the default scale of 66 / 2000, so 1000 gives -16.5, the same as on the
    // default tile.
    QTest::newRow("equal limits") << 1000 << 800 << 800 << -16.5f;
}

void TestView3dMath::gripperOffset()
{
    QFETCH(int, value);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(float, offset);
    QCOMPARE(kalovan::gripperOffset(value, min, max), offset);
}

void TestView3dMath::jointGoal_data()
{
    QTest::addColumn<float>("target");
    QTest::addColumn<int>("sign");
    QTest::addColumn<bool>("wholeDegrees");
    QTest::addColumn<float>("goal");
    // The goal is sign * (target - 90): 150 with plus gives 60, and 30 with minus gives -(30 - 90)
    // = 60.
    QTest::newRow("plus") << 150.0f << 1 << false << 60.0f;
    QTest::newRow("minus") << 30.0f << -1 << false << 60.0f;
    QTest::newRow("minus keeps its fraction") << 44.5f << -1 << false << 45.5f;
    // Whole degrees cut the result toward zero, not the target: 45.5 becomes 45 and -45.5 becomes
    // -45.
    QTest::newRow("minus cut toward zero") << 44.5f << -1 << true << 45.0f;
    QTest::newRow("plus cut toward zero") << 44.5f << 1 << true << -45.0f;
    QTest::newRow("plus keeps its fraction") << 44.5f << 1 << false << -45.5f;
    QTest::newRow("target 90 is the rest") << 90.0f << -1 << true << 0.0f;
}

void TestView3dMath::jointGoal()
{
    QFETCH(float, target);
    QFETCH(int, sign);
    QFETCH(bool, wholeDegrees);
    QFETCH(float, goal);
    QCOMPARE(kalovan::jointGoal(target, sign, wholeDegrees), goal);
}

void TestView3dMath::stepTowardGoal_data()
{
    QTest::addColumn<float>("current");
    QTest::addColumn<float>("goal");
    QTest::addColumn<float>("step");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<float>("next");
    // A step is taken only if it stays short of the goal: 57 + 2 = 59 moves, while 58 + 2 reaches
    // 60 and returns false.
    QTest::newRow("up, short of the goal") << 57.0f << 60.0f << 2.0f << true << 59.0f;
    QTest::newRow("up, would reach the goal") << 58.0f << 60.0f << 2.0f << false << 0.0f;
    QTest::newRow("up, would pass the goal") << 59.0f << 60.0f << 2.0f << false << 0.0f;
    QTest::newRow("at the goal") << 60.0f << 60.0f << 2.0f << false << 0.0f;
    QTest::newRow("down, short of the goal") << 63.0f << 60.0f << 2.0f << true << 61.0f;
    QTest::newRow("down, would reach the goal") << 62.0f << 60.0f << 2.0f << false << 0.0f;
    QTest::newRow("down, would pass the goal") << 61.0f << 60.0f << 2.0f << false << 0.0f;
    QTest::newRow("step larger than the distance") << 70.0f << 60.0f << 20.0f << false << 0.0f;
    QTest::newRow("fractional step") << 58.0f << 60.0f << 1.5f << true << 59.5f;
    // A zero step still counts as a move and leaves the angle where it was.
    QTest::newRow("step 0 stays put") << 58.0f << 60.0f << 0.0f << true << 58.0f;
    QTest::newRow("negative angles") << 0.0f << -60.0f << 5.0f << true << -5.0f;
}

void TestView3dMath::stepTowardGoal()
{
    QFETCH(float, current);
    QFETCH(float, goal);
    QFETCH(float, step);
    QFETCH(bool, moves);
    QFETCH(float, next);
    // -1000 marks an untouched output, so the rows that return false also check that nothing is
    // written.
    float got = -1000.0f;
    QCOMPARE(kalovan::stepTowardGoal(current, goal, step, &got), moves);
    if (moves)
        QCOMPARE(got, next);
    else
        QCOMPARE(got, -1000.0f);
}

void TestView3dMath::stepIgnoresNotANumber()
{
    float next = 7.0f;
    // Each NaN argument makes the step refuse and leaves next at 7.
    QVERIFY(!kalovan::stepTowardGoal(10.0f, kNaN, 1.0f, &next));
    QVERIFY(!kalovan::stepTowardGoal(kNaN, 10.0f, 1.0f, &next));
    QVERIFY(!kalovan::stepTowardGoal(5.0f, 10.0f, kNaN, &next));
    QCOMPARE(next, 7.0f);
    // A NaN target comes out of the goal as NaN, even when whole degrees are asked for.
    QVERIFY(std::isnan(kalovan::jointGoal(kNaN, -1, true)));
}

void TestView3dMath::cameraZAfterWheel_data()
{
    QTest::addColumn<float>("z");
    QTest::addColumn<int>("delta");
    QTest::addColumn<float>("after");
    // Each wheel notch moves the camera 10 units: a positive delta moves it away, and any other
    // delta moves it nearer.
    QTest::newRow("forward moves away") << 500.0f << 120 << 510.0f;
    // The far end of 2000 works as a clamp: 1990 reaches it, and 2000 stays there.
    QTest::newRow("forward up to the far end") << 1990.0f << 120 << 2000.0f;
    QTest::newRow("forward stops at the far end") << 2000.0f << 120 << 2000.0f;
    QTest::newRow("back moves nearer") << 500.0f << -120 << 490.0f;
    QTest::newRow("no vertical delta counts as back") << 500.0f << 0 << 490.0f;
    QTest::newRow("back to the nearest distance") << 20.0f << -120 << 10.0f;
    // A move nearer is refused, not clamped, when it would go below 10: 15 stays 15 instead of
    // becoming 5 or 10.
    QTest::newRow("back never onto the view centre") << 10.0f << -120 << 10.0f;
    QTest::newRow("back never closer than the nearest") << 15.0f << -120 << 15.0f;
}

void TestView3dMath::cameraZAfterWheel()
{
    QFETCH(float, z);
    QFETCH(int, delta);
    QFETCH(float, after);
    QCOMPARE(kalovan::cameraZAfterWheel(z, delta), after);
}

void TestView3dMath::wheelStaysWithinItsRange()
{
    float z = 500.0f;
    // 300 notches of 10 each cover the 1500 units from 500 to 2000 with room to spare, so the
    // clamp must hold.
    for (int i = 0; i < 300; ++i)
        z = kalovan::cameraZAfterWheel(z, 120);
    QCOMPARE(z, kalovan::kCameraFarthestZ);
    // On the way back, 1990 units divide evenly by 10, so the camera lands exactly on the nearest
    // distance.
    for (int i = 0; i < 300; ++i)
        z = kalovan::cameraZAfterWheel(z, -120);
    QCOMPARE(z, kalovan::kCameraNearestZ);
    QVERIFY(kalovan::kCameraNearestZ > 0.0f);
}

void TestView3dMath::turnedAngle_data()
{
    QTest::addColumn<float>("current");
    QTest::addColumn<double>("pixels");
    QTest::addColumn<float>("after");
    // Pixels become whole degrees, cut toward zero, and the sum is reduced modulo 360 with its
    // sign kept: 0 + 400 gives 40, and -65 - 300 = -365 gives -5.
    QTest::newRow("one pixel, one degree") << 0.0f << 1.0 << 1.0f;
    QTest::newRow("400 pixels wrap to 40") << 0.0f << 400.0 << 40.0f;
    QTest::newRow("under a pixel turns nothing") << 0.0f << 0.9 << 0.0f;
    QTest::newRow("under a pixel back turns nothing") << 12.0f << -0.9 << 12.0f;
    QTest::newRow("fraction dropped") << 10.0f << 2.7 << 12.0f;
    QTest::newRow("remainder keeps the sign") << -65.0f << -300.0 << -5.0f;
    QTest::newRow("past a full turn") << 350.0f << 20.0 << 10.0f;
}

void TestView3dMath::turnedAngle()
{
    QFETCH(float, current);
    QFETCH(double, pixels);
    QFETCH(float, after);
    QCOMPARE(kalovan::turnedAngle(current, pixels), after);
}

void TestView3dMath::robotKinds_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("lastKey");
    QTest::addColumn<QString>("tileSlot");
    QTest::addColumn<bool>("syncBoardsOnly");
    QTest::newRow("8-DOF Spider") << "8-DOF Spider" << "Spider8DOF8" << "slotSpider8dof_servo(int)" << true;
    QTest::newRow("18-DOF Spider") << "18-DOF Spider" << "Spider18DOF18" << "slotSpider18dof_servo(int)" << false;
    QTest::newRow("5-DOF Manipulator") << "5-DOF Manipulator" << "Manipulator5DOF5"
                                       << "slotManipulator5dof_servo(int)" << false;
    QTest::newRow("6-DOF Manipulator") << "6-DOF Manipulator" << "Manipulator6DOF6"
                                       << "slotManipulator6dof_servo(int)" << false;
    QTest::newRow("4-DOF Robot") << "4-DOF Robot" << "Robot4DOF4" << "slotRobot4dof_servo(int)" << false;
    QTest::newRow("10-DOF Robot") << "10-DOF Robot" << "Robot10DOF10" << "slotRobot10dof_servo(int)" << false;
    QTest::newRow("17-DOF Robot") << "17-DOF Robot" << "Robot17DOF17" << "slotRobot17dof_servo(int)" << false;
    QTest::newRow("19-DOF Robot") << "19-DOF Robot" << "Robot19DOF19" << "slotRobot19dof_servo(int)" << false;
}

void TestView3dMath::robotKinds()
{
    QFETCH(QString, panel);
    QFETCH(QString, lastKey);
    QFETCH(QString, tileSlot);
    QFETCH(bool, syncBoardsOnly);
    // Lookup is by the exact panel title; the key for the joint numbered joints() ends in the
    // joint count, as in Spider8DOF8.
    const kalovan::RobotKind *kind = kalovan::robotKindForPanel(panel);
    QVERIFY(kind);
    QCOMPARE(kalovan::jointKey(*kind, kind->joints()), lastKey);
    // tileSlot is a Latin-1 character string that holds a slot signature with one int argument.
    QCOMPARE(QString::fromLatin1(kind->tileSlot), tileSlot);
    QCOMPARE(kind->syncBoardsOnly, syncBoardsOnly);
    // Lookup is case-sensitive, and neither Default nor an empty title gives a kind.
    QVERIFY(!kalovan::robotKindForPanel(panel.toLower()));
    QVERIFY(!kalovan::robotKindForPanel(QStringLiteral("Default")));
    QVERIFY(!kalovan::robotKindForPanel(QString()));
}

// No application object is created for this test, unlike the QTEST_MAIN used by the animation
// test.
QTEST_APPLESS_MAIN(TestView3dMath)
#include "tst_view3d_math.moc"
