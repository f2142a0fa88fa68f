// Sets a component's scene fields from JSON, as a scene file would: through
// its Fields() list, with references naming objects by their path in the
// component's scene. Set them while the object is still inactive, before the
// component's creation step reads them.
//
//   SetFields(*pile, {{"_initCount", 3}, {"_storageRenderer", "Pile"}});
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/SceneError.h"

class ScenePaths final : public engine::ReferenceResolver {
public:
    explicit ScenePaths(engine::Scene& scene) : scene_(&scene) {}

    bool Resolve(const nlohmann::json& value, const engine::FieldOrigin&, engine::ReferenceSlot& slot,
                 std::string& error) override {
        slot.object = nullptr;
        slot.component = nullptr;
        if (value.is_null()) return true;
        if (!value.is_string()) {
            error = "a reference is an object path";
            return false;
        }
        slot.object = scene_->Find(value.get<std::string>());
        if (!slot.object) {
            error = "no object " + value.dump();
            return false;
        }
        if (slot.kind != engine::ReferenceSlot::Kind::Component) return true;
        for (const auto& c : slot.object->Components()) {
            if (slot.accepts(*c)) {
                slot.component = c.get();
                return true;
            }
        }
        error = "no matching component on " + value.dump();
        return false;
    }

private:
    engine::Scene* scene_;
};

inline void SetFields(engine::Component& component, const nlohmann::json& fields) {
    engine::SceneErrors errors;
    ScenePaths paths(component.scene());
    const engine::FieldOrigin origin{"test", nullptr};
    engine::JsonFieldReader reader(
        fields, [&](const std::string&) -> const engine::FieldOrigin& { return origin; }, paths, errors,
        component.gameObject().Path(), "");
    reader.Read(component);
    ASSERT_TRUE(errors.Empty()) << errors.ToString();
}
