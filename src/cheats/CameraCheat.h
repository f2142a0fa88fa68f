// A developer switch between two framings of the follow camera: the level's
// own ("OLD") and a new one ("NEW") that turns the camera to _rotation and
// moves it, and the director's view of what it shows, by _offset.
//
// Switching back restores the rotation and the two offsets the camera had
// before the switch, exactly; subtracting the offset again would leave float
// rounding behind after every pair of switches.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace engine {
class Text;
}
class DirectCamera;
class FollowCamera;

class CameraCheat final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    void ChangeCamera();
    bool IsNewCamera() const { return _isNewCamera; }
    engine::Vector3 StartRotation() const { return _startRotation; }

protected:
    void Awake() override;

private:

    FollowCamera* _camera = nullptr;
    DirectCamera* _dirCamera = nullptr;
    engine::Vector3 _offset{};
    engine::Vector3 _rotation{};
    engine::Text* _text = nullptr;

    engine::Vector3 _startRotation{};
    bool _isNewCamera = false;
    // What the new framing replaced, given back when the old one returns.
    engine::Quaternion _oldRotation{};
    engine::Vector3 _oldDistance{};
    engine::Vector3 _oldDirectorOffset{};
};
