/*
 * Keeps one process-wide list of enabled cameras, appended to in OnEnable and erased from in
 * OnDisable. All engines share it, so Main filters by engine and returns the earliest enabled
 * match.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/FieldVisitor.h"

namespace engine {

namespace {

// Main-thread only, like everything the frame loop touches.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> all;
    return all;
}

void Unregister(Camera* camera) {
    auto& all = EnabledCameras();
    all.erase(std::remove(all.begin(), all.end(), camera), all.end());
}

}  // namespace

Camera::~Camera() {
    // Reached with the flag still set when OnDisable never ran; without this the list would keep a
    // dangling pointer.
    if (registered_) Unregister(this);
}

void Camera::Fields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView_);
    SetFieldOfView(fieldOfView_);
}

void Camera::SetFieldOfView(float degrees) {
    // std::clamp would let NaN through, as comparisons with it are false; the previous angle
    // stays.
    if (std::isnan(degrees)) return;
    fieldOfView_ = std::clamp(degrees, 1e-3f, 179.f);
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
    registered_ = true;
}

void Camera::OnDisable() {
    Unregister(this);
    registered_ = false;
}

Camera* Camera::Main(const Engine& engine) {
    for (Camera* camera : EnabledCameras()) {
        if (&camera->engine() == &engine) return camera;
    }
    return nullptr;
}

}  // namespace engine
