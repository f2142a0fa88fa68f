#include "platform/ui/Button.h"

#include "platform/scene/FieldVisitor.h"

namespace engine {

bool Button::Contains(Vector2 pixel) const {
    return screenSize_.x > 0.f && screenSize_.y > 0.f && pixel.x >= screenPosition_.x &&
           pixel.y >= screenPosition_.y && pixel.x < screenPosition_.x + screenSize_.x &&
           pixel.y < screenPosition_.y + screenSize_.y;
}

bool Button::Press() {
    if (!interactable_ || !IsActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

void Button::Fields(FieldVisitor& v) {
    v.Field("interactable", interactable_);
    v.Field("screenPosition", screenPosition_);
    v.Field("screenSize", screenSize_);
}

}  // namespace engine
