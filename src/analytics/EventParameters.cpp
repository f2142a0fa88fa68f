/*
 * Keeps an event's parameters in a vector that is searched from the front, so the order of first
 * adding is the order ToJson prints. Both Add overloads go through Put, which keeps keys unique,
 * and the readers go through Find.
 */
#include "analytics/EventParameters.h"

#include "platform/trace/TraceLog.h"

EventParameters& EventParameters::Add(std::string_view key, std::int32_t value) {
    Put(key, value);
    return *this;
}

EventParameters& EventParameters::Add(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
    return *this;
}

void EventParameters::Put(std::string_view key, AnalyticsValue value) {
    for (auto& [k, v] : entries_) {
        if (k == key) {
            // The type may change too: adding "a" as 1 and then as "x" leaves one text entry in
            // the original place.
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

const AnalyticsValue* EventParameters::Find(std::string_view key) const {
    for (const auto& [k, v] : entries_) {
        if (k == key) return &v;
    }
    return nullptr;
}

std::optional<std::int32_t> EventParameters::Int(std::string_view key) const {
    const AnalyticsValue* v = Find(key);
    // A value of the other type counts as absent. Nothing is converted, so the text "5" gives no
    // Int.
    if (!v || !std::holds_alternative<std::int32_t>(*v)) return std::nullopt;
    return std::get<std::int32_t>(*v);
}

std::optional<std::string> EventParameters::Text(std::string_view key) const {
    const AnalyticsValue* v = Find(key);
    if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
    return std::get<std::string>(*v);
}

std::string EventParameters::ToJson() const {
    std::string out = "{";
    for (const auto& [key, value] : entries_) {
        // The size is 1 only while the opening brace stands alone, so the first entry gets no
        // comma and an empty set prints {}.
        if (out.size() > 1) out += ',';
        engine::AppendJsonString(out, key);
        out += ':';
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            out += std::to_string(*number);
        } else {
            engine::AppendJsonString(out, std::get<std::string>(value));
        }
    }
    out += '}';
    return out;
}
