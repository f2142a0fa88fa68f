/*
 * Finds objects by the text label their components carry. There is no index: each search walks all
 * objects of the engine's scenes afresh and returns plain pointers into them, so its cost grows
 * with the number of objects.
 */
#include "platform/scene/Tag.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/FieldVisitor.h"

namespace engine {

void Tag::Fields(FieldVisitor& v) { v.Field("tag", tag_); }

bool Tag::CompareTag(const GameObject& object, std::string_view tag) {
    // An object may carry several tags; one exact, case-sensitive match is enough.
    for (const Tag* t : object.GetComponents<Tag>()) {
        if (t->tag_ == tag) return true;
    }
    return false;
}

std::vector<GameObject*> Tag::FindObjectsWithTag(const Engine& engine, std::string_view tag) {
    std::vector<GameObject*> found;
    for (const auto& scene : engine.Scenes()) {
        for (const auto& object : scene->Objects()) {
            if (object->ActiveInHierarchy() && !object->IsDestroyed() && CompareTag(*object, tag))
                found.push_back(object.get());
        }
    }
    return found;
}

}  // namespace engine
