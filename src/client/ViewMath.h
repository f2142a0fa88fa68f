// The few matrices the client needs, column-major as OpenGL takes them.
//
// The engine is left-handed with y up and a camera looks along its forward
// (+z). OpenGL's clip space is left-handed too (x right, y up, depth into the
// screen), so world and view keep their handedness and no axis is flipped.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace engine {
class Engine;
}

namespace client {

// Where the view is and how wide it looks (vertical field of view, degrees).
struct CameraPose {
    engine::Vector3 position{};
    engine::Quaternion rotation{};
    float fieldOfView = 60.f;
};

// The main camera's world position, rotation and field of view; without a
// camera, a view from above and behind the origin.
CameraPose MainCameraPose(const engine::Engine& engine);

struct Mat4 {
    float m[16] = {};  // column-major: m[column * 4 + row]

    static Mat4 Identity();
    float At(int row, int column) const { return m[column * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    // (x, y, z, 1) transformed; w is left out, see Project.
    void Transform(const float in[4], float out[4]) const;
};

// World to view: the camera at the origin looking along +z.
Mat4 ViewMatrix(const CameraPose& camera);
// View to clip; depth -1 at `nearPlane` and +1 at `farPlane`.
Mat4 PerspectiveMatrix(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);

// View to clip for a box of half extents `halfWidth`, `halfHeight` along x and
// y, depth -1 at `nearPlane` and +1 at `farPlane` (the sun's view for shadows).
Mat4 OrthographicMatrix(float halfWidth, float halfHeight, float nearPlane, float farPlane);
// Where the camera's line of sight meets the ground plane y = 0; when it looks
// above the horizon, the point `fallback` ahead of the camera on the ground.
engine::Vector3 GroundFocus(const CameraPose& camera, float fallback = 20.f);

// The view of a window `aspect` wide (width over height) that keeps in sight
// as much of the ground's width, where the camera looks, as a window
// `referenceAspect` wide shows: a window narrower than that (a phone held
// upright) has the camera pulled back along its line of sight; a wider one
// keeps the pose as it is.
inline constexpr float kLandscapeAspect = 16.f / 9.f;
CameraPose KeepWidthInView(const CameraPose& camera, float aspect, float referenceAspect = kLandscapeAspect);

// A world point to window pixels (origin bottom left, y up), false behind the camera.
bool Project(const Mat4& viewProjection, engine::Vector3 world, float width, float height, engine::Vector2& pixel);

}  // namespace client
