// A tag on a scene object: a name other code finds the object by.
//
//   {"type": "Tag", "fields": {"tag": "Bilboard"}}
//   for (engine::GameObject* o : engine::Tag::FindObjectsWithTag(engine, "Bilboard")) ...
//
// An object carries at most the tags of its Tag components; only active objects
// are found, scene by scene in load order, objects in creation order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class Engine;
class GameObject;

class Tag : public Component {
public:
    void Fields(FieldVisitor& v) override;

    const std::string& Name() const { return tag_; }
    void SetName(std::string tag) { tag_ = std::move(tag); }

    static bool CompareTag(const GameObject& object, std::string_view tag);
    static std::vector<GameObject*> FindObjectsWithTag(const Engine& engine, std::string_view tag);

private:
    std::string tag_;
};

}  // namespace engine
