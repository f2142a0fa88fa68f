// FieldLimitChecker: a component's values against the limits its Fields() declares.
//
// Run by the scene loader (and so by `barnloop validate`) once fields are read and
// authoring rules have filled what they fill, before installers build anything from
// the values. It reports every value out of its Range, every float (vectors too)
// beyond kLargestSceneNumber, every empty Required reference and every list shorter
// than its Range; it changes nothing.
//
//   engine::FieldLimitChecker check([&](const std::string& field, std::string message) { ... });
//   check.Check(component);   // field: "_stack._startPoint", "_inputStorageInfos[0]._recourcesAmountFromInput"
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/FieldVisitor.h"

namespace engine {

class FieldLimitChecker final : public FieldVisitor {
public:
    using Report = std::function<void(const std::string& field, std::string message)>;
    explicit FieldLimitChecker(Report report) : report_(std::move(report)) {}

    void Check(Component& component);

protected:
    void Visit(std::string_view name, std::int32_t&) override { Path(name); }
    void Visit(std::string_view name, float& v) override;
    void Visit(std::string_view name, bool&) override { Path(name); }
    void Visit(std::string_view name, std::string&) override { Path(name); }
    void Visit(std::string_view name, Vector2& v) override;
    void Visit(std::string_view name, Vector3& v) override;
    void Visit(std::string_view name, Color& v) override;
    void Visit(std::string_view name, Quaternion& v) override;
    void VisitEnum(std::string_view name, std::int64_t&, std::span<const EnumEntry>, std::string_view) override {
        Path(name);
    }
    void VisitReference(std::string_view name, ReferenceSlot& slot) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override { frames_.pop_back(); }
    bool BeginList(std::string_view name, std::size_t& size, Range length) override;
    void EndList() override { frames_.pop_back(); }
    void VisitInRange(std::string_view name, std::int32_t& v, Range range) override;
    void VisitInRange(std::string_view name, float& v, Range range) override;
    void VisitInRange(std::string_view name, Vector2& v, Range range) override;
    void VisitInRange(std::string_view name, Vector3& v, Range range) override;

private:
    struct Frame {
        std::string path;
        bool list = false;
        std::size_t next = 0;
    };

    // The field's path, and inside a list the next element's.
    std::string Path(std::string_view name);
    void Numbers(const std::string& path, const float* values, std::size_t count, Range range);

    Report report_;
    std::vector<Frame> frames_;
};

}  // namespace engine
