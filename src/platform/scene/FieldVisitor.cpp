/*
 * Carries object and transform references through a ReferenceSlot and back, and looks up enum
 * entries. The visitor may change the slot, so the field is assigned from it after the visit.
 */
#include "platform/scene/FieldVisitor.h"

#include "platform/core/GameObject.h"

namespace engine {

void FieldVisitor::ObjectReference(std::string_view name, GameObject*& ref, bool required) {
    ReferenceSlot slot;
    slot.kind = ReferenceSlot::Kind::Object;
    slot.object = ref;
    slot.required = required;
    VisitReference(name, slot);
    ref = slot.object;
}

void FieldVisitor::TransformReference(std::string_view name, Transform*& ref, bool required) {
    ReferenceSlot slot;
    slot.kind = ReferenceSlot::Kind::Transform;
    // A transform travels as its game object, so visitors need no separate target for it.
    slot.object = ref ? &ref->gameObject() : nullptr;
    slot.required = required;
    VisitReference(name, slot);
    ref = slot.object ? &slot.object->transform() : nullptr;
}

// Returns the first match, as a pointer into the caller's table, or null.
const EnumEntry* FindEnumEntry(std::span<const EnumEntry> entries, std::string_view name) {
    for (const EnumEntry& e : entries) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

const EnumEntry* FindEnumEntry(std::span<const EnumEntry> entries, std::int64_t value) {
    for (const EnumEntry& e : entries) {
        if (e.value == value) return &e;
    }
    return nullptr;
}

}  // namespace engine
