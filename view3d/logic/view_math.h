#ifndef KALOVAN_VIEW_MATH_H
#define KALOVAN_VIEW_MATH_H

// Camera and model handling of the 3D window: the wheel moves the camera
// along z in steps of 10, the right mouse button turns the robot by one
// degree per pixel.

namespace kalovan {

// The wheel never takes the camera past the far plane's distance.
constexpr float kCameraFarthestZ = 2000.0f;
// Nor closer to the view centre than this: at the centre itself the camera
// has no direction to look in.
constexpr float kCameraNearestZ = 10.0f;
constexpr float kCameraWheelStep = 10.0f;

// The camera's z after one wheel event: a forward roll (positive vertical
// delta) moves it 10 away while it is nearer than 2000; any other roll moves
// it 10 nearer unless that would bring it closer than kCameraNearestZ.
float cameraZAfterWheel(float z, int verticalDelta);

// A model angle after a drag of `pixels` (whole pixels count, cut toward
// zero): the remainder of pixels + current by 360, with the sign of the sum.
float turnedAngle(float current, double pixels);

} // namespace kalovan

#endif
