// What a run did, read off its trace: the trace lines pass through here on
// their way to the --trace file (if any), each line's event is counted, and
// the goods and money it moved are tallied.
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
#include <vector>

#include "platform/trace/TraceEvents.h"

class RunSummary : public std::streambuf {
public:
    // `file` may be null: then lines are only counted.
    explicit RunSummary(std::unique_ptr<std::ofstream> file);
    ~RunSummary() override;

    std::ostream& Stream() { return stream_; }
    void Flush();

    std::int64_t Count(const engine::TraceEvent& event) const;
    // Goods by kind name: harvested from fields (taken onto a stack), produced
    // by fabrics, and sold (the order lines of customers who paid).
    const std::map<std::string, std::int64_t>& Harvested() const { return harvested_; }
    const std::map<std::string, std::int64_t>& Produced() const { return produced_; }
    const std::map<std::string, std::int64_t>& Sold() const { return sold_; }
    // What customers paid, summed.
    std::int64_t Takings() const { return takings_; }
    // What the run did, in a player's words: one line each for harvested,
    // produced and sold goods and for money; `money` is the wallet at the end.
    std::vector<std::string> PlayerLines(std::int64_t money) const;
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
    std::map<std::string, std::int64_t> harvested_;
    std::map<std::string, std::int64_t> produced_;
    std::map<std::string, std::int64_t> sold_;
    // Per customer, the order lines drawn since it was spawned and not yet paid for.
    std::map<std::string, std::map<std::string, std::int64_t>> ordered_;
    std::int64_t takings_ = 0;
    std::int64_t banked_ = 0;
    std::int64_t spent_ = 0;
    std::int64_t lastBalance_ = -1;
    std::string scenes_;
};
