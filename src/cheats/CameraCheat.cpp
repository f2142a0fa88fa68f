/*
 * Flips the follow camera between two framings. Switching to the new one saves the rotation and
 * both offsets before overwriting them, and switching back writes the saved values, so a setting
 * added to one branch needs its counterpart in the other.
 */
#include "cheats/CameraCheat.h"

#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Text.h"

void CameraCheat::Fields(engine::FieldVisitor& v) {
    v.Field("_camera", _camera, engine::Required{});
    v.Field("_dirCamera", _dirCamera, engine::Required{});
    v.Field("_offset", _offset);
    v.Field("_rotation", _rotation);
    v.Field("_text", _text);
}

void CameraCheat::Awake() {
    if (_camera) _startRotation = _camera->transform().EulerAngles();
}

void CameraCheat::ChangeCamera() {
    if (!_camera || !_dirCamera) return;
    engine::Transform& camera = _camera->transform();
    if (_isNewCamera) {
        _isNewCamera = false;
        camera.SetRotation(_oldRotation);
        _camera->SetDistanceToTarget(_oldDistance);
        _dirCamera->SetOffset(_oldDirectorOffset);
        if (_text) _text->SetText("OLD");
    } else {
        _isNewCamera = true;
        // All three values are read before the setters below run; saved after them, they would
        // hold the new framing and switching back would change nothing.
        _oldRotation = camera.Rotation();
        _oldDistance = _camera->DistanceToTarget();
        _oldDirectorOffset = _dirCamera->Offset();
        camera.SetEulerAngles(_rotation);
        _camera->SetDistanceToTarget(_oldDistance + _offset);
        _dirCamera->SetOffset(_oldDirectorOffset + _offset);
        if (_text) _text->SetText("NEW");
    }
}
