/*
 * Duplicates a tree of game objects by building the structure first and carrying the field values
 * over afterwards as JSON. CopyTree creates the objects and pairs each original with its copy;
 * CopyObject then adds the components, and last writes each live original's fields and reads them
 * straight back into the counterpart. CopyResolver joins both halves of that last step: the writer
 * appends to its table and the reader looks references up there. The passes cannot be merged,
 * because a field may refer to an object or component that comes later in the tree.
 */
#include "platform/scene/CopyObject.h"

#include <stdexcept>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonFields.h"

namespace engine {

namespace {

struct Pair {
    GameObject* original;
    GameObject* copy;
};

// Goes depth first and records a parent before its children. The activity flag is copied for
// children but not for the object passed in, so the caller decides that of the root.
void CopyTree(GameObject& original, GameObject& copy, Scene& scene, std::vector<Pair>& pairs) {
    pairs.push_back({&original, &copy});
    copy.transform().SetLocalPosition(original.transform().LocalPosition());
    copy.transform().SetLocalRotation(original.transform().LocalRotation());
    copy.transform().SetLocalScale(original.transform().LocalScale());
    for (Transform* child : original.transform().Children()) {
        GameObject& childCopy = scene.CreateObject(child->gameObject().Name(), &copy.transform());
        childCopy.SetActive(child->gameObject().ActiveSelf());
        CopyTree(child->gameObject(), childCopy, scene, pairs);
    }
}

// References recorded by the writer as {"$ref": index} into a table; the
// reader maps them onto the copy where they pointed inside the original.
class CopyResolver final : public ReferenceResolver {
public:
    std::vector<ReferenceSlot> table;
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    // Replaces just the target; the kind, type test and required flag stay those of the field
    // being read. A target outside the tree is not in the maps and passes through unchanged.
    bool Resolve(const nlohmann::json& value, const FieldOrigin&, ReferenceSlot& slot, std::string& error) override {
        const auto index = value.at("$ref").get<std::size_t>();
        if (index >= table.size()) {
            error = "bad reference index";
            return false;
        }
        const ReferenceSlot& from = table[index];
        slot.object = from.object;
        slot.component = from.component;
        if (auto it = objects.find(from.object); it != objects.end()) slot.object = it->second;
        if (auto it = components.find(from.component); it != components.end()) slot.component = it->second;
        return true;
    }
};

}  // namespace

GameObject& CopyObject(const ComponentRegistry& registry, GameObject& original, Scene& scene, Transform* parent) {
    GameObject& root = scene.CreateObject(original.Name(), parent);
    root.SetActive(false);
    std::vector<Pair> pairs;
    CopyTree(original, root, scene, pairs);

    CopyResolver resolver;
    for (const Pair& pair : pairs) {
        resolver.objects.emplace(pair.original, pair.copy);
        for (const auto& component : pair.original->Components()) {
            if (component->IsDestroyed()) continue;
            const std::string_view name = registry.NameOf(*component);
            if (name.empty()) {
                throw std::logic_error("cannot copy " + pair.original->Path() + ": " +
                                       Demangle(typeid(*component).name()) + " is not a registered component");
            }
            Component* made = pair.copy->AddComponent(registry.Create(name));
            made->SetEnabled(component->Enabled());
            resolver.components.emplace(component.get(), made);
        }
    }

    JsonFieldWriter writer([&resolver](const ReferenceSlot& slot) {
        // The index is taken after the push, so the first reference gets 0 and the second 1. The
        // table is never cleared during a copy, which keeps earlier indices valid.
        resolver.table.push_back(slot);
        return nlohmann::json{{"$ref", resolver.table.size() - 1}};
    });
    SceneErrors errors;
    const FieldOrigin origin;
    for (const Pair& pair : pairs) {
        const auto& originals = pair.original->Components();
        const auto& copies = pair.copy->Components();
        // Destroyed originals got no copy, so the copies need their own counter: with live A,
        // destroyed B and live C, C pairs with copies[1]. The skip must match the one in the
        // creating loop, and copies must stay in the order they were added.
        for (std::size_t i = 0, made = 0; i < originals.size(); ++i) {
            if (originals[i]->IsDestroyed()) continue;
            const nlohmann::json fields = writer.Write(*originals[i]);
            JsonFieldReader reader(
                fields, [&origin](const std::string&) -> const FieldOrigin& { return origin; }, resolver, errors,
                pair.copy->Path(), "");
            reader.Read(*copies[made++]);
        }
    }
    if (!errors.Empty()) throw std::logic_error("copying " + original.Path() + ": " + errors.ToString());
    return root;
}

}  // namespace engine
