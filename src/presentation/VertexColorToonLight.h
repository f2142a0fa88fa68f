// Feeds a toon material where its light stands: every frame the renderer's
// material gets "_LightTweakX", "_LightTweakY" and "_LightTweakZ", the offset
// from this object to the light `lig` on each axis times distanceMultiplier.
// The material is the renderer's own instance, taken before the first frame.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class Material;
class Renderer;
class Transform;
}  // namespace engine

class VertexColorToonLight final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Transform* lig = nullptr;
    engine::Renderer* ren = nullptr;
    float distanceMultiplier = 3.f;
    engine::Material* material = nullptr;
};
