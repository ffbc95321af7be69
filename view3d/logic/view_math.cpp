/*
 * Camera z after a wheel roll, and a model angle after a drag.
 */
#include "view_math.h"

#include <cmath>

namespace kalovan {

float cameraZAfterWheel(float z, int verticalDelta)
{
    if (verticalDelta > 0)
        return z < kCameraFarthestZ ? z + kCameraWheelStep : z;
    return z - kCameraWheelStep >= kCameraNearestZ ? z - kCameraWheelStep : z;
}

float turnedAngle(float current, double pixels)
{
    // Cuts toward zero: 2.7 gives 2, -2.7 gives -2.
    const int whole = static_cast<int>(pixels);
    return std::fmod(static_cast<float>(whole) + current, 360.0f);
}

} // namespace kalovan
