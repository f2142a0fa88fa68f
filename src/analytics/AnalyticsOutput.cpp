/*
 * Sends each analytics event to at most two places: the attached engine's trace and an open log
 * file. Both are held in one shared state object, so Write may be called before either is set up
 * and then leaves no output. The parameters become JSON text once, and that same text goes to
 * both.
 */
#include "analytics/AnalyticsOutput.h"

#include <fstream>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/trace/TraceLog.h"

namespace {

struct AnalyticsOutputState {
    engine::Engine* engine = nullptr;
    std::unique_ptr<std::ofstream> log;
};

AnalyticsOutputState& OutputState() {
    static AnalyticsOutputState state;
    return state;
}

}  // namespace

void AnalyticsOutput::Attach(engine::Engine* engine) { OutputState().engine = engine; }

bool AnalyticsOutput::OpenLog(const std::string& path) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    // The state changes only after the new file has opened, so a failed call leaves an earlier log
    // in use.
    if (!*file) return false;
    OutputState().log = std::move(file);
    return true;
}

void AnalyticsOutput::CloseLog() {
    if (OutputState().log) OutputState().log->flush();
    OutputState().log.reset();
}

void AnalyticsOutput::Write(std::string_view service, std::string_view name, const EventParameters& parameters) {
    AnalyticsOutputState& state = OutputState();
    const std::string params = parameters.ToJson();
    if (state.engine) {
        state.engine->Trace().Emit(engine::trace::Analytics, {{"service", service}, {"name", name}, {"params", engine::TraceJson{params}}});
    }
    if (!state.log) return;
    std::string line = "{";
    // With no engine there is no clock to read, so the line starts directly with "service".
    if (state.engine) {
        line += "\"frame\":" + std::to_string(state.engine->FrameCount()) + ",\"t\":";
        engine::AppendJsonNumber(line, state.engine->Time());
        line += ',';
    }
    line += "\"service\":";
    engine::AppendJsonString(line, service);
    line += ",\"event\":";
    engine::AppendJsonString(line, name);
    line += ",\"params\":" + params + "}\n";
    state.log->write(line.data(), static_cast<std::streamsize>(line.size()));
    // Flushing after every event means the lines so far have left the stream's buffer even if the
    // run stops before CloseLog.
    state.log->flush();
}
