#ifndef KALOVAN_JOINT_MATH_H
#define KALOVAN_JOINT_MATH_H

// The arithmetic that turns servo values into joint angles of the 3D robot:
// a tile's value into an angle, a gripper tile's value into a claw offset,
// and one animation step of a joint toward its goal. Angles in degrees.

namespace kalovan {

// How a robot evaluates the tile angle: most robots in single precision, one
// robot in double precision rounded once at the end. The two differ only in
// the last bits, but the joints show the values exactly.
enum class AngleArithmetic { Single, Double };

// The angle a tile gives its joints: (value - 500) * 180 / (max - min) - 90,
// so a default tile (500 to 2500) maps 500, 1500, 2500 to -90, 0, 90. The
// offset 500 is fixed whatever the tile's minimum. A tile whose limits are
// equal has no range to scale by: it is scaled as a default tile is.
float tileJointAngle(int value, int sliderMin, int sliderMax,
                     AngleArithmetic arithmetic = AngleArithmetic::Single);

// How far a gripper tile slides its claws: (value - 500) * 66 / (max - min)
// - 33, single precision (the claws take its absolute value). Equal limits as
// for tileJointAngle.
float gripperOffset(int value, int sliderMin, int sliderMax);

// The joint angle a step is heading for when its channel's target is T
// degrees: sign * (T - 90), the angle the tile rule gives for T - 90. With
// wholeDegrees it is cut toward zero to whole degrees.
float jointGoal(float target, int sign, bool wholeDegrees = false);

// One animation step from `current` toward `goal`: true with *next set when
// the joint moves (to current +/- step, which stays short of the goal); false
// when it is at the goal, when either is not a number, or when the step
// would reach or pass the goal.
bool stepTowardGoal(float current, float goal, float step, float *next);

} // namespace kalovan

#endif
