// What a run did, read off its trace: the trace lines pass through here on
// their way to the --trace file (if any), and each line's event is counted.
// The runner prints the tally at the end, so `./play` can tell what happened
// without a window.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/trace/TraceEvents.h"

class RunSummary : public std::streambuf {
public:
    // `file` may be null: then lines are only counted.
    explicit RunSummary(std::unique_ptr<std::ofstream> file);
    ~RunSummary() override;

    std::ostream& Stream() { return stream_; }
    void Flush();

    std::int64_t Count(const engine::TraceEvent& event) const;
    // Per event, "kind" values counted (gather and put lines carry one).
    const std::map<std::string, std::int64_t>& Kinds(const engine::TraceEvent& event) const;
    // The "balance" of the last money line, or -1 without one.
    std::int64_t LastBalance() const { return lastBalance_; }
    // The names of the scenes loaded, in order, joined by " -> ".
    const std::string& Scenes() const { return scenes_; }
    const std::map<std::string, std::int64_t>& Events() const { return events_; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    void Line(const std::string& line);

    std::unique_ptr<std::ofstream> file_;
    std::ostream stream_;
    std::string line_;
    std::map<std::string, std::int64_t> events_;
    std::map<std::string, std::map<std::string, std::int64_t>> kinds_;
    std::int64_t lastBalance_ = -1;
    std::string scenes_;
};
