/*
 * Changes the options and the chosen index; only SetValue raises the event.
 */
#include "platform/ui/Dropdown.h"

#include "platform/scene/FieldVisitor.h"

namespace engine {

void Dropdown::Fields(FieldVisitor& v) {
    v.Field("options", options_);
    v.Field("value", value_, Range{0, static_cast<double>(kLongestSceneList)});
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // Falls back to 0 silently, even when the new list is empty.
    if (!Holds(value_)) value_ = 0;
}

bool Dropdown::SetValue(std::int32_t index) {
    if (!Holds(index) || !IsActiveAndEnabled()) return false;
    if (index == value_) return true;
    // Stored before the event, so a listener reading Value() sees the new index.
    value_ = index;
    onValueChanged.Invoke(index);
    return true;
}

void Dropdown::SetValueWithoutNotify(std::int32_t index) {
    if (Holds(index)) value_ = index;
}

}  // namespace engine
