// Trace lines in tests, written with the declared event names.
#pragma once

#include <string>
#include <string_view>

#include "platform/trace/TraceEvents.h"

namespace testsupport {

// `"event":"put"` followed by `rest` (the line's next keys, comma first), as a
// trace line carries it.
inline std::string EventText(const engine::TraceEvent& event, std::string_view rest = {}) {
    std::string text = "\"event\":\"";
    text += event.name;
    text += '"';
    text += rest;
    return text;
}

// True when a parsed trace line (any JSON type with operator[] and get) is that event.
template <class Json>
bool IsEvent(const Json& line, const engine::TraceEvent& event) {
    return line.contains("event") && line["event"].template get<std::string>() == event.name;
}

}  // namespace testsupport
