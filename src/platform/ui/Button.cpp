/*
 * Presses a UI button found by scene path or by screen pixel; both lookups end in Press, which
 * alone decides whether the click handlers run.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/FieldVisitor.h"

namespace engine {

bool Button::Contains(Vector2 pixel) const {
    const Vector2 at = ScreenPosition(), size = ScreenSize();
    // Half-open: with x 10 and width 20, pixel 10 hits and 30 misses, so buttons side by side
    // don't share an edge.
    return size.x > 0.f && size.y > 0.f && pixel.x >= at.x && pixel.y >= at.y && pixel.x < at.x + size.x &&
           pixel.y < at.y + size.y;
}

bool Button::Press() {
    if (!interactable_ || !IsActiveAndEnabled()) return false;
    // Kept in a local so AfterPress reaches the observer that got BeforePress, even if a handler
    // changes observer_.
    PressObserver* observer = observer_;
    if (observer) observer->BeforePress(*this);
    engine().Cues().RaiseOnScreen(Cue::ButtonPress);
    onClick.Invoke();
    if (observer) observer->AfterPress(*this);
    return true;
}

bool Button::PressByPath(Engine& engine, std::string_view path) {
    for (const auto& scene : engine.Scenes()) {
        if (GameObject* object = scene->Find(path)) {
            if (Button* button = object->GetComponent<Button>()) return button->Press();
        }
    }
    return false;
}

bool Button::PressAt(Engine& engine, Vector2 pixel) {
    for (const auto& scene : engine.Scenes()) {
        for (const auto& object : scene->Objects()) {
            Button* button = object->GetComponent<Button>();
            // A non-interactable button still ends the search: Press returns false and later
            // objects aren't tried.
            if (button && button->IsActiveAndEnabled() && button->Contains(pixel)) return button->Press();
        }
    }
    return false;
}

void Button::Fields(FieldVisitor& v) {
    v.Field("interactable", interactable_);
    v.Field("screenPosition", layoutPosition_);
    v.Field("screenSize", layoutSize_);
}

}  // namespace engine
