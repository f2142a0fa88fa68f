// Keeps a world-space label or icon parallel to the screen: every frame after
// the cameras have moved it copies the main camera's rotation.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class Camera;
}

class LookAtCamera final : public engine::Component {
protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Camera* _camera = nullptr;
};
