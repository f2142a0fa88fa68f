// Component fields to and from JSON, through the component's Fields() list.
//
// JsonFieldReader applies a JSON object of field values to a component and
// reports every problem (unknown field, wrong type, unknown enum name, a
// reference the resolver cannot find) instead of stopping at the first.
// Fields missing from the JSON keep the component's defaults.
//
// JsonFieldWriter captures a component's fields as JSON; references go through
// an encoder (object cloning stores them as indices of a pointer table).
//
// Value forms: numbers; true/false; strings; Vector2/Vector3 as [x, y(, z)];
// Color as [r, g, b] or [r, g, b, a] in 0..1; Quaternion as Euler degrees
// [x, y, z]; enums by name; lists as arrays; records as objects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneError.h"

namespace engine {

// Where a field value was written: its file, and the object its relative
// reference paths start from (nullptr: the scene's roots).
struct FieldOrigin {
    std::string file;
    GameObject* base = nullptr;
};

class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // Fills slot.object (and slot.component for component references) from
    // `value`, or returns false with a message.
    virtual bool Resolve(const nlohmann::json& value, const FieldOrigin& origin, ReferenceSlot& slot,
                         std::string& error) = 0;
};

class JsonFieldReader final : public FieldVisitor {
public:
    using OriginOf = std::function<const FieldOrigin&(const std::string& key)>;

    // `fieldPrefix` starts every field name in messages ("CarriedWheat.").
    JsonFieldReader(const nlohmann::json& fields, OriginOf originOf, ReferenceResolver& resolver, SceneErrors& errors,
                    std::string objectPath, std::string fieldPrefix);

    // Applies the values to `component` and reports keys it has no field for.
    void Read(Component& component);

protected:
    void Visit(std::string_view name, std::int32_t& v) override;
    void Visit(std::string_view name, float& v) override;
    void Visit(std::string_view name, bool& v) override;
    void Visit(std::string_view name, std::string& v) override;
    void Visit(std::string_view name, Vector2& v) override;
    void Visit(std::string_view name, Vector3& v) override;
    void Visit(std::string_view name, Color& v) override;
    void Visit(std::string_view name, Quaternion& v) override;
    void VisitEnum(std::string_view name, std::int64_t& value, std::span<const EnumEntry> entries,
                   std::string_view typeName) override;
    void VisitReference(std::string_view name, ReferenceSlot& slot) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginList(std::string_view name, std::size_t& size, Range length) override;
    void EndList() override;

private:
    struct Frame {
        const nlohmann::json* node;
        std::string path;
        std::size_t nextIndex = 0;
        std::vector<std::string> visited;
    };
    struct Located {
        const nlohmann::json* value = nullptr;
        std::string path;
    };

    Located Locate(std::string_view name);
    const FieldOrigin& Origin(const std::string& path) const;
    void Error(const std::string& path, std::string message);
    void ReportUnknown(const Frame& frame);
    bool Floats(const Located& at, float* out, std::size_t minCount, std::size_t maxCount, const char* what);

    OriginOf originOf_;
    ReferenceResolver& resolver_;
    SceneErrors& errors_;
    std::string objectPath_;
    std::string prefix_;
    std::vector<Frame> frames_;
};

class JsonFieldWriter final : public FieldVisitor {
public:
    using Encoder = std::function<nlohmann::json(const ReferenceSlot&)>;
    explicit JsonFieldWriter(Encoder encoder) : encode_(std::move(encoder)) {}

    nlohmann::json Write(Component& component);

protected:
    void Visit(std::string_view name, std::int32_t& v) override { Put(name, v); }
    void Visit(std::string_view name, float& v) override { Put(name, v); }
    void Visit(std::string_view name, bool& v) override { Put(name, v); }
    void Visit(std::string_view name, std::string& v) override { Put(name, v); }
    void Visit(std::string_view name, Vector2& v) override { Put(name, nlohmann::json::array({v.x, v.y})); }
    void Visit(std::string_view name, Vector3& v) override { Put(name, nlohmann::json::array({v.x, v.y, v.z})); }
    void Visit(std::string_view name, Color& v) override { Put(name, nlohmann::json::array({v.r, v.g, v.b, v.a})); }
    void Visit(std::string_view name, Quaternion& v) override;
    void VisitEnum(std::string_view name, std::int64_t& value, std::span<const EnumEntry> entries,
                   std::string_view typeName) override;
    void VisitReference(std::string_view name, ReferenceSlot& slot) override { Put(name, encode_(slot)); }
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginList(std::string_view name, std::size_t& size, Range length) override;
    void EndList() override;

private:
    void Put(std::string_view name, nlohmann::json value);

    Encoder encode_;
    std::vector<nlohmann::json> stack_;
    std::vector<std::string> names_;
};

}  // namespace engine
