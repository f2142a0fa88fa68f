// Where the analytics reporters' events end up while no real service is
// reachable: an "analytics" line of the run trace for each event and, when a
// log file is open (`--analytics-log FILE`), one JSON object per line:
//
//   {"frame":120,"t":2,"service":"A","event":"level_start","params":{"level_number":1,...}}
//
//   AnalyticsOutput::Attach(&engine);          // the trace and the frame clock
//   AnalyticsOutput::OpenLog("analytics.jsonl");
//   AnalyticsOutput::Write("A", "level_start", parameters);
//
// Only event names and parameters are written; the services' keys never are.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "analytics/EventParameters.h"

namespace engine {
class Engine;
}

class AnalyticsOutput {
public:
    // nullptr detaches; the engine must outlive the attachment.
    static void Attach(engine::Engine* engine);
    // Truncates the file; false (and no log) when it cannot be opened.
    static bool OpenLog(const std::string& path);
    static void CloseLog();

    static void Write(std::string_view service, std::string_view name, const EventParameters& parameters);
};
