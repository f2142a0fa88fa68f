/*
 * Turns each event into one line of JSON and writes it to the current sink, which is either a file
 * the log owns or a stream it borrows. Emit does nothing until Open or SetSink has supplied a
 * sink, and again after Close. A line is put together whole in a buffer reused between calls, then
 * written in one go. Strings and doubles go through the two Append helpers, which keep them valid
 * JSON.
 */
#include "platform/trace/TraceLog.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Engine.h"

namespace engine {

bool TraceLog::Open(const std::string& path) {
    // Opened aside first, so a failure leaves the current sink in place.
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*file) return false;
    file_ = std::move(file);
    sink_ = file_.get();
    return true;
}

void TraceLog::Close() {
    if (sink_) sink_->flush();
    // A borrowed stream is only flushed and let go; an owned file is closed by the reset.
    sink_ = nullptr;
    file_.reset();
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        // Where char is signed, bytes of UTF-8 text above 0x7F would be negative and pass the c <
        // 0x20 test.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
    // JSON has no NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the end comes from result.ptr.
    out.append(buffer, result.ptr);
}

namespace {
// A line whose keys drift from the declared list would slip past every reader
// of the trace; checked builds stop at the Emit that wrote it.
[[maybe_unused]] void CheckDeclared(const TraceEvent& event, std::initializer_list<TraceLog::Field> fields) {
    // Comparing sizes first keeps event.fields[i] below within range.
    bool same = fields.size() == event.fields.size();
    std::size_t i = 0;
    for (const TraceLog::Field& f : fields) {
        if (!same) break;
        same = f.key == event.fields[i++];
    }
    if (same) return;
    std::string keys;
    for (const TraceLog::Field& f : fields) keys += std::string(keys.empty() ? "" : ",") + std::string(f.key);
    std::fprintf(stderr, "trace event \"%.*s\" written with keys {%s}, not the declared ones\n",
                 static_cast<int>(event.name.size()), event.name.data(), keys.c_str());
    std::abort();
}
}  // namespace

void TraceLog::Emit(const TraceEvent& event, std::initializer_list<Field> fields) {
    if (!sink_) return;
#ifndef NDEBUG
    CheckDeclared(event, fields);
#endif
    line_.clear();
    line_ += "{\"frame\":";
    line_ += std::to_string(engine_->FrameCount());
    line_ += ",\"t\":";
    AppendJsonNumber(line_, engine_->Time());
    line_ += ",\"event\":";
    AppendJsonString(line_, event.name);
    for (const Field& f : fields) {
        line_ += ',';
        AppendJsonString(line_, f.key);
        line_ += ':';
        std::visit(
            [this](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // TraceJson goes in unquoted and unescaped; only the string_view case reaches the
                // final else.
                if constexpr (std::is_same_v<V, bool>) line_ += v ? "true" : "false";
                else if constexpr (std::is_same_v<V, std::int64_t>) line_ += std::to_string(v);
                else if constexpr (std::is_same_v<V, double>) AppendJsonNumber(line_, v);
                else if constexpr (std::is_same_v<V, TraceJson>) line_ += v.text;
                else AppendJsonString(line_, v);
            },
            f.value);
    }
    line_ += "}\n";
    sink_->write(line_.data(), static_cast<std::streamsize>(line_.size()));
}

}  // namespace engine
