// The run trace: one JSON object per line for every meaningful game event.
//
//   engine.Trace().Emit(trace::Put, {{"gatherer", path}, {"storage", other}, {"kind", "Wheat"}});
//
// writes {"frame":12,"t":0.2,"event":"put","gatherer":"...","storage":"...","kind":"Wheat"}.
// `frame` and `t` (scaled game seconds) come from the engine; nothing from the
// wall clock ever enters a line, so a replay with the same seed and input
// writes the same bytes. Emit costs one branch while no sink is open. Every
// event name and its keys are declared in TraceEvents.h.
#pragma once

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/trace/TraceEvents.h"

namespace engine {

class Engine;

// JSON text written into the line as it stands (an object of parameters, say); the
// caller makes sure it is valid JSON.
struct TraceJson {
    std::string_view text;
};

using TraceValue = std::variant<std::int64_t, double, bool, std::string_view, TraceJson>;

class TraceLog {
public:
    explicit TraceLog(const Engine& engine) : engine_(&engine) {}

    // Writes to a file (truncated); false if it cannot be opened.
    bool Open(const std::string& path);
    // Writes to a stream owned by the caller (tests).
    void SetSink(std::ostream* sink) { sink_ = sink; }
    void Close();
    bool Enabled() const { return sink_ != nullptr; }

    struct Field {
        std::string_view key;
        TraceValue value;
        Field(std::string_view k, std::string_view v) : key(k), value(v) {}
        Field(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
        Field(std::string_view k, const std::string& v) : key(k), value(std::string_view(v)) {}
        Field(std::string_view k, bool v) : key(k), value(v) {}
        Field(std::string_view k, double v) : key(k), value(v) {}
        Field(std::string_view k, float v) : key(k), value(static_cast<double>(v)) {}
        Field(std::string_view k, TraceJson v) : key(k), value(v) {}
        template <class I, class = std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>>
        Field(std::string_view k, I v) : key(k), value(static_cast<std::int64_t>(v)) {}
    };
    // The fields in the order the event declares them (platform/trace/TraceEvents.h).
    void Emit(const TraceEvent& event, std::initializer_list<Field> fields = {});

private:
    const Engine* engine_;
    std::unique_ptr<std::ofstream> file_;
    std::ostream* sink_ = nullptr;
    std::string line_;
};

// JSON text of a string, quotes included.
void AppendJsonString(std::string& out, std::string_view text);
// Shortest decimal that reads back to the same double.
void AppendJsonNumber(std::string& out, double value);

}  // namespace engine
