// FieldVisitor: the one list of a component's scene fields.
//
// Every component names its scene fields once, in Fields(), under their scene
// names; the scene loader, the validator, object cloning (pools, Instantiate)
// and any inspector all walk that list through a FieldVisitor:
//
//   void Fields(engine::FieldVisitor& v) override {
//       v.Field("_poolInitialSize", _poolInitialSize);   // int32_t, float, bool, std::string
//       v.Field("_size", _size);                         // Vector2, Vector3, Color, Quaternion (Euler degrees)
//       v.Field("_type", _type);                         // an enum with EnumEntries(), by name
//       v.Field("_player", _player);                     // a reference: GameObject*, Transform* or T*
//       v.Field("_wayPoints", _wayPoints);               // std::vector of any field type
//       v.Field("_storageWithPath", _storageWithPath);   // a plain record with its own Fields()
//       v.Field("_stacks", _stacks);                     // std::vector<std::unique_ptr<Record>>
//   }
//
// Limits travel with the field, so that the loader and `validate` refuse data the
// game cannot hold before anything is built from it:
//
//   v.Field("_initCount", _initCount, engine::Range{0, 1000});    // numbers, each vector component
//   v.Field("_inputs", _inputs, engine::Range{1, 16});            // a list's length
//   v.Field("_startPoint", _startPoint, engine::Required{});      // a reference that may not be empty
//   v.Field("_targets", _targets, engine::Required{});            // a list of references, none empty
//
// Every float and vector of a scene is held within kLargestSceneNumber either way.
//
// A base class lists its own fields and derived classes call it first:
// `void Fields(FieldVisitor& v) override { BaseStorage::Fields(v); v.Field(...); }`.
//
// Reference fields accept any polymorphic T: a component class or an interface
// that components implement; the target is the first component of the named
// object that is a T. T must be complete where Fields() is defined (define it
// in the .cpp when the header only forward-declares T).
//
// Enumerations are written by name. Give the enum a free function found by
// argument-dependent lookup, next to the enum:
//
//   inline std::span<const engine::EnumEntry> EnumEntries(ConsumableType) { return kConsumableTypeNames; }
//
// Plain records (StorageWithPath, ResourceProbability) are any class that is
// not a component and has `void Fields(engine::FieldVisitor&)`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/scene/TypeName.h"

namespace engine {

class FieldVisitor;
class GameObject;
class Transform;

// Inclusive bounds of a number (each component of a vector) or of a list's length.
struct Range {
    double min;
    double max;
    bool Holds(double value) const { return value >= min && value <= max; }
};

// A reference field the component cannot work without.
struct Required {};

// No scene value of type float may be larger in magnitude: positions, sizes, times and
// speeds beyond it only make the mesh, the triggers and the tweens overflow.
inline constexpr double kLargestSceneNumber = 1e6;
// Nor may a list be longer, unless its field says otherwise.
inline constexpr std::size_t kLongestSceneList = 10000;

struct EnumEntry {
    std::int64_t value;
    std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumEntries(e) } -> std::convertible_to<std::span<const EnumEntry>>;
};

template <class T>
concept FieldRecord = std::is_class_v<T> && !std::is_base_of_v<Component, T> && requires(T& r, FieldVisitor& v) {
    r.Fields(v);
};

// What a reference field holds, as the visitor sees it: the target object and,
// for component references, the component.
struct ReferenceSlot {
    enum class Kind { Object, Transform, Component };
    Kind kind = Kind::Object;
    GameObject* object = nullptr;
    Component* component = nullptr;
    // Component references: the accepted type, and a test for it.
    std::string_view typeName;
    bool (*accepts)(Component&) = nullptr;
    bool required = false;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    void Field(std::string_view name, std::int32_t& v) { Visit(name, v); }
    void Field(std::string_view name, float& v) { Visit(name, v); }
    void Field(std::string_view name, bool& v) { Visit(name, v); }
    void Field(std::string_view name, std::string& v) { Visit(name, v); }
    void Field(std::string_view name, Vector2& v) { Visit(name, v); }
    void Field(std::string_view name, Vector3& v) { Visit(name, v); }
    void Field(std::string_view name, Color& v) { Visit(name, v); }
    void Field(std::string_view name, Quaternion& v) { Visit(name, v); }

    void Field(std::string_view name, std::int32_t& v, Range range) { VisitInRange(name, v, range); }
    void Field(std::string_view name, float& v, Range range) { VisitInRange(name, v, range); }
    void Field(std::string_view name, Vector2& v, Range range) { VisitInRange(name, v, range); }
    void Field(std::string_view name, Vector3& v, Range range) { VisitInRange(name, v, range); }

    void Field(std::string_view name, GameObject*& ref) { ObjectReference(name, ref, false); }
    void Field(std::string_view name, GameObject*& ref, Required) { ObjectReference(name, ref, true); }
    void Field(std::string_view name, Transform*& ref) { TransformReference(name, ref, false); }
    void Field(std::string_view name, Transform*& ref, Required) { TransformReference(name, ref, true); }

    template <class T>
        requires(std::is_class_v<T> && !std::is_same_v<T, GameObject> && !std::is_same_v<T, Transform>)
    void Field(std::string_view name, T*& ref) {
        ComponentReference(name, ref, false);
    }
    template <class T>
        requires(std::is_class_v<T> && !std::is_same_v<T, GameObject> && !std::is_same_v<T, Transform>)
    void Field(std::string_view name, T*& ref, Required) {
        ComponentReference(name, ref, true);
    }

    template <NamedEnum E>
    void Field(std::string_view name, E& v) {
        auto raw = static_cast<std::int64_t>(v);
        VisitEnum(name, raw, EnumEntries(v), TypeName<E>());
        v = static_cast<E>(raw);
    }

    template <FieldRecord R>
    void Field(std::string_view name, R& record) {
        if (!BeginRecord(name)) return;
        record.Fields(*this);
        EndRecord();
    }

    // A record held through an owning pointer, so that lists of records that
    // cannot be moved (stacks) are fields too; an empty pointer gets a new record.
    template <FieldRecord R>
    void Field(std::string_view name, std::unique_ptr<R>& record) {
        if (!record) record = std::make_unique<R>();
        Field(name, *record);
    }

    template <class T>
    void Field(std::string_view name, std::vector<T>& list) {
        Field(name, list, Range{0, static_cast<double>(kLongestSceneList)});
    }
    template <class T>
    void Field(std::string_view name, std::vector<T>& list, Range length) {
        static_assert(!std::is_same_v<T, bool>, "lists of bool are not a field type");
        std::size_t size = list.size();
        if (!BeginList(name, size, length)) return;
        if (size != list.size()) list.resize(size);
        for (T& element : list) Field(std::string_view{}, element);
        EndList();
    }
    // A list of references none of which may be empty.
    template <class T>
    void Field(std::string_view name, std::vector<T*>& list, Required) {
        std::size_t size = list.size();
        if (!BeginList(name, size, Range{0, static_cast<double>(kLongestSceneList)})) return;
        if (size != list.size()) list.resize(size);
        for (T*& element : list) Field(std::string_view{}, element, Required{});
        EndList();
    }

protected:
    // Inside a list, elements arrive in order with an empty name.
    virtual void Visit(std::string_view name, std::int32_t& v) = 0;
    virtual void Visit(std::string_view name, float& v) = 0;
    virtual void Visit(std::string_view name, bool& v) = 0;
    virtual void Visit(std::string_view name, std::string& v) = 0;
    virtual void Visit(std::string_view name, Vector2& v) = 0;
    virtual void Visit(std::string_view name, Vector3& v) = 0;
    virtual void Visit(std::string_view name, Color& v) = 0;
    virtual void Visit(std::string_view name, Quaternion& v) = 0;
    virtual void VisitEnum(std::string_view name, std::int64_t& value, std::span<const EnumEntry> entries,
                           std::string_view typeName) = 0;
    virtual void VisitReference(std::string_view name, ReferenceSlot& slot) = 0;
    // Return false to skip the record or list (the value stays as it is).
    // BeginList may change `size`; the list is resized to it before its elements.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    virtual bool BeginList(std::string_view name, std::size_t& size, Range length) = 0;
    virtual void EndList() = 0;
    // Bounded numbers; visitors that do not check limits just visit the value.
    virtual void VisitInRange(std::string_view name, std::int32_t& v, Range) { Visit(name, v); }
    virtual void VisitInRange(std::string_view name, float& v, Range) { Visit(name, v); }
    virtual void VisitInRange(std::string_view name, Vector2& v, Range) { Visit(name, v); }
    virtual void VisitInRange(std::string_view name, Vector3& v, Range) { Visit(name, v); }

private:
    void ObjectReference(std::string_view name, GameObject*& ref, bool required);
    void TransformReference(std::string_view name, Transform*& ref, bool required);
    template <class T>
    void ComponentReference(std::string_view name, T*& ref, bool required) {
        static_assert(std::is_polymorphic_v<T>, "a reference field names a component class or interface");
        ReferenceSlot slot;
        slot.kind = ReferenceSlot::Kind::Component;
        slot.component = AsComponent(ref);
        slot.object = slot.component ? &slot.component->gameObject() : nullptr;
        slot.typeName = TypeName<T>();
        slot.accepts = [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; };
        slot.required = required;
        VisitReference(name, slot);
        ref = slot.component ? dynamic_cast<T*>(slot.component) : nullptr;
    }

    template <class T>
    static Component* AsComponent(T* ref) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return ref;
        } else {
            return dynamic_cast<Component*>(ref);
        }
    }
};

// Looks an enum value up by name and the other way round.
const EnumEntry* FindEnumEntry(std::span<const EnumEntry> entries, std::string_view name);
const EnumEntry* FindEnumEntry(std::span<const EnumEntry> entries, std::int64_t value);

}  // namespace engine
