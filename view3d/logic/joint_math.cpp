#include "joint_math.h"

#include <cmath>

namespace kalovan {

namespace {

// The range a tile with equal limits is scaled by: the default tile's.
constexpr int kDefaultSpan = 2500 - 500;
// Every tile angle is measured from this value, not from the tile's minimum.
constexpr int kAngleOrigin = 500;

double span(int sliderMin, int sliderMax)
{
    const int width = sliderMax - sliderMin;
    return width == 0 ? kDefaultSpan : width;
}

} // namespace

float tileJointAngle(int value, int sliderMin, int sliderMax, AngleArithmetic arithmetic)
{
    const double scale = 180.0 / span(sliderMin, sliderMax);
    if (arithmetic == AngleArithmetic::Double)
        return static_cast<float>((value - kAngleOrigin) * scale - 90.0);
    return static_cast<float>(value - kAngleOrigin) * static_cast<float>(scale) + (-90.0f);
}

float gripperOffset(int value, int sliderMin, int sliderMax)
{
    const float scale = static_cast<float>(66.0 / span(sliderMin, sliderMax));
    return static_cast<float>(value - kAngleOrigin) * scale + (-33.0f);
}

float jointGoal(float target, int sign, bool wholeDegrees)
{
    const float goal = sign < 0 ? (0.0f - target) + 90.0f : target - 90.0f;
    return wholeDegrees ? std::trunc(goal) : goal;
}

bool stepTowardGoal(float current, float goal, float step, float *next)
{
    if (std::isnan(current) || std::isnan(goal) || current == goal)
        return false;
    const float moved = goal > current ? current + step : current - step;
    if (goal > current ? moved < goal : moved > goal) {
        *next = moved;
        return true;
    }
    return false;
}

} // namespace kalovan
