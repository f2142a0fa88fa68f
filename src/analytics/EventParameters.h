// The parameters of one analytics event: string keys with 32-bit integer or
// string values, kept in the order they were added, which is the order the
// reporters send them in.
//
//   EventParameters p;
//   p.Add("level_number", 1).Add("level_name", "Level1");
//   p.Int("level_number");   // 1
//   p.ToJson();              // {"level_number":1,"level_name":"Level1"}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using AnalyticsValue = std::variant<std::int32_t, std::string>;

class EventParameters {
public:
    // A key added again replaces its value and keeps its place.
    EventParameters& Add(std::string_view key, std::int32_t value);
    EventParameters& Add(std::string_view key, std::string_view value);
    EventParameters& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }

    const std::vector<std::pair<std::string, AnalyticsValue>>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    std::optional<std::int32_t> Int(std::string_view key) const;
    std::optional<std::string> Text(std::string_view key) const;

    std::string ToJson() const;

private:
    const AnalyticsValue* Find(std::string_view key) const;
    void Put(std::string_view key, AnalyticsValue value);

    std::vector<std::pair<std::string, AnalyticsValue>> entries_;
};
