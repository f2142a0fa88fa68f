/*
 * Stores a material's properties in a short list searched by name from the front, so a lookup
 * costs time linear in its length.
 */
#include "platform/scene/Material.h"

#include <algorithm>

namespace engine {

float Material::GetFloat(std::string_view name) const {
    const auto it = std::find_if(properties_.begin(), properties_.end(), [&](const Property& p) { return p.name == name; });
    return it == properties_.end() ? 0.f : it->value;
}

void Material::SetFloat(std::string_view name, float value) {
    const auto it = std::find_if(properties_.begin(), properties_.end(), [&](const Property& p) { return p.name == name; });
    if (it != properties_.end()) {
        it->value = value;
        return;
    }
    // Reached when no property has this name, which keeps names unique in the list.
    properties_.push_back({std::string(name), value});
}

bool Material::HasProperty(std::string_view name) const {
    return std::any_of(properties_.begin(), properties_.end(), [&](const Property& p) { return p.name == name; });
}

}  // namespace engine
