/*
 * Start caches the renderer's material and Update writes the scaled light offset to it; without a
 * material or a light, Update does nothing.
 */
#include "presentation/VertexColorToonLight.h"

#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Renderer.h"

void VertexColorToonLight::Fields(engine::FieldVisitor& v) {
    v.Field("lig", lig);
    v.Field("ren", ren);
    v.Field("distanceMultiplier", distanceMultiplier);
}

void VertexColorToonLight::Start() {
    if (ren) material = &ren->GetMaterial();
}

void VertexColorToonLight::Update() {
    if (!material || !lig) return;
    // With the default multiplier 3, a light 2 units above gives y = 6.
    const engine::Vector3 offset = (lig->Position() - transform().Position()) * distanceMultiplier;
    material->SetFloat("_LightTweakX", offset.x);
    material->SetFloat("_LightTweakY", offset.y);
    material->SetFloat("_LightTweakZ", offset.z);
}
