/*
 * Looks up the main camera once, in Start, so a later change of main camera is not noticed.
 */
#include "movement/LookAtCamera.h"

#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"

void LookAtCamera::Start() { _camera = engine::Camera::Main(engine()); }

void LookAtCamera::LateUpdate() {
    if (_camera && !_camera->IsDestroyed()) transform().SetRotation(_camera->transform().Rotation());
}
