/*
 * Limits the fill amount both when set and when visited as a field.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/FieldVisitor.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN is tested first because std::clamp would not bring it into range.
    fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
}

void Image::Fields(FieldVisitor& v) {
    v.Field("sprite", sprite_);
    v.Field("color", color_);
    v.Field("fillAmount", fillAmount_);
    SetFillAmount(fillAmount_);
    v.Field("inWorld", inWorld_);
    v.Field("worldSize", worldSize_);
}

}  // namespace engine
