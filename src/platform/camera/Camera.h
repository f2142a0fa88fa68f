// The camera model: where the view is (the object's transform: position and
// rotation) and how wide it looks (vertical field of view, in degrees). The
// windowed client renders through the main camera; the game moves it and pulses
// its field of view.
//
//   engine::Camera* main = engine::Camera::Main(engine);   // first enabled camera
//   main->SetFieldOfView(40.f);
#pragma once

#include "platform/core/Component.h"

namespace engine {

class Engine;

class Camera : public Component {
public:
    ~Camera() override;

    void Fields(FieldVisitor& v) override;

    float FieldOfView() const { return fieldOfView_; }
    // Clamped to (0, 179] degrees, as a lens allows.
    void SetFieldOfView(float degrees);

    // The camera the screen shows: the first enabled camera of `engine` in the
    // order they were enabled; nullptr when none is.
    static Camera* Main(const Engine& engine);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.f;
    bool registered_ = false;
};

}  // namespace engine
