/*
 * Turns a camera pose into the matrices that carry world points to window pixels, and adjusts the
 * pose to the window's shape. ViewMatrix gives the right-hand factor, a perspective or
 * orthographic matrix the left-hand one, and Project applies their product to a point and divides
 * by w. The functions keep no state between calls.
 */
#include "client/ViewMath.h"

#include <cmath>
#include <numbers>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"

namespace client {

CameraPose MainCameraPose(const engine::Engine& engine) {
    const engine::Camera* camera = engine::Camera::Main(engine);
    if (!camera) return {{0.f, 14.f, -16.f}, engine::Quaternion::Euler(50.f, 0.f, 0.f), 60.f};
    const engine::Transform& t = camera->transform();
    return {t.Position(), t.Rotation(), camera->FieldOfView()};
}

Mat4 Mat4::Identity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.m[i * 4 + i] = 1.f;
    return r;
}

// The right-hand matrix acts first, so a view-projection is projection * view.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.f;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, c);
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

// `in` and `out` must not overlap: `out` is written while `in` is still being read.
void Mat4::Transform(const float in[4], float out[4]) const {
    for (int row = 0; row < 4; ++row) {
        out[row] = At(row, 0) * in[0] + At(row, 1) * in[1] + At(row, 2) * in[2] + At(row, 3) * in[3];
    }
}

Mat4 ViewMatrix(const CameraPose& camera) {
    const engine::Quaternion q = camera.rotation.Normalized();
    const engine::Vector3 axes[3] = {q * engine::Vector3::Right(), q * engine::Vector3::Up(),
                                     q * engine::Vector3::Forward()};
    Mat4 r = Mat4::Identity();
    // The camera's axes become the rows, so a point's view coordinates are its dot products with
    // them, less those of the camera's position.
    for (int row = 0; row < 3; ++row) {
        r.m[0 * 4 + row] = axes[row].x;
        r.m[1 * 4 + row] = axes[row].y;
        r.m[2 * 4 + row] = axes[row].z;
        r.m[3 * 4 + row] = -engine::Vector3::Dot(axes[row], camera.position);
    }
    return r;
}

Mat4 PerspectiveMatrix(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 halves the angle on its way to radians: 60 degrees gives 1 / tan(30
    // degrees), about 1.732.
    const float f = 1.f / std::tan(fieldOfViewDegrees * std::numbers::pi_v<float> / 360.f);
    Mat4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (farPlane + nearPlane) / (farPlane - nearPlane);
    // Puts the view depth into w. With planes at 1 and 3, m[10] is 2 and m[14] is -3: depth 1
    // gives -1 / 1, depth 3 gives 3 / 3.
    r.m[11] = 1.f;
    r.m[14] = -2.f * farPlane * nearPlane / (farPlane - nearPlane);
    return r;
}

Mat4 OrthographicMatrix(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
    Mat4 r;
    r.m[0] = 1.f / halfWidth;
    r.m[5] = 1.f / halfHeight;
    r.m[10] = 2.f / (farPlane - nearPlane);
    r.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    r.m[15] = 1.f;
    return r;
}

engine::Vector3 GroundFocus(const CameraPose& camera, float fallback) {
    const engine::Vector3 forward = camera.rotation.Normalized() * engine::Vector3::Forward();
    if (forward.y < -1e-3f) {
        const float t = -camera.position.y / forward.y;
        // A camera on or below the ground and looking down has no hit ahead of it, so it takes the
        // fallback too.
        if (t > 0.f) return camera.position + forward * t;
    }
    engine::Vector3 ahead = camera.position + forward * fallback;
    ahead.y = 0.f;
    return ahead;
}

CameraPose KeepWidthInView(const CameraPose& camera, float aspect, float referenceAspect) {
    if (aspect <= 0.f || aspect >= referenceAspect) return camera;
    // Seen from k times as far, the same field of view spans k times the width.
    const engine::Vector3 focus = GroundFocus(camera);
    CameraPose back = camera;
    // A square window under a 16:9 reference moves the camera to 1.78 times its distance from the
    // focus.
    back.position = focus + (camera.position - focus) * (referenceAspect / aspect);
    return back;
}

bool Project(const Mat4& viewProjection, engine::Vector3 world, float width, float height, engine::Vector2& pixel) {
    const float in[4] = {world.x, world.y, world.z, 1.f};
    float clip[4];
    viewProjection.Transform(in, clip);
    // w is the depth in front of the camera under a perspective matrix; near zero the division
    // would blow up. `pixel` is left untouched on false.
    if (clip[3] <= 1e-6f) return false;
    pixel = {(clip[0] / clip[3] * 0.5f + 0.5f) * width, (clip[1] / clip[3] * 0.5f + 0.5f) * height};
    return true;
}

}  // namespace client
