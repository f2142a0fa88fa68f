/*
 * Checks the trace log from both sides: the JSON lines that Emit writes to a sink, and the list of
 * declared events against its documentation. The encoder tests use events of their own, so they do
 * not depend on the real list. The table test reduces document and declarations to the same
 * "name:key,key" form and compares them in order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/trace/TraceEvents.h"

namespace {
// Events of the encoder's own tests: every kind of value, and no keys at all.
constexpr std::string_view kMixedFields[] = {"gatherer", "count", "full", "share", "note"};
constexpr engine::TraceEvent kMixed{"mixed", kMixedFields};
constexpr engine::TraceEvent kBare{"bare", {}};
}  // namespace

TEST(TraceLog, WritesOneJsonObjectPerLineWithFrameAndScaledTime) {
    engine::Engine engine;
    std::ostringstream out;
    // Dropped, not kept for later: the expected output begins with the next event.
    engine.Trace().Emit(kBare);  // no sink yet
    engine.Trace().SetSink(&out);
    // One step of 0.25 s at double speed gives the scaled time 0.5 in both lines.
    engine.SetTimeScale(2.f);
    engine.Step(0.25f);
    engine.Trace().Emit(kMixed, {{"gatherer", "Player"}, {"count", 3}, {"full", false}, {"share", 0.5f},
                                 {"note", "a \"quoted\"\nline"}});
    engine.Trace().Emit(kBare);
    EXPECT_EQ(out.str(),
              "{\"frame\":1,\"t\":0.5,\"event\":\"mixed\",\"gatherer\":\"Player\",\"count\":3,\"full\":false,"
              "\"share\":0.5,\"note\":\"a \\\"quoted\\\"\\nline\"}\n"
              "{\"frame\":1,\"t\":0.5,\"event\":\"bare\"}\n");
}

#ifndef NDEBUG
// Built only without NDEBUG, as the check on keys is expected in such builds. EXPECT_DEATH runs
// its statement in a child process, so this test goes on after the abort.
TEST(TraceLogDeathTest, ALineWithKeysOtherThanTheDeclaredOnesStopsTheRun) {
    engine::Engine engine;
    std::ostringstream out;
    engine.Trace().SetSink(&out);
    EXPECT_DEATH(engine.Trace().Emit(engine::trace::Put, {{"gatherer", "Player"}, {"kind", "Wheat"}}),
                 "trace event \"put\" written with keys \\{gatherer,kind\\}");
    EXPECT_DEATH(engine.Trace().Emit(engine::trace::Save, {{"path", "x"}}), "\"save\"");
}
#endif

// The header is the list; docs/trace-events.md is its table. Both name the
// same events with the same keys in the same order, and no name is declared twice.
TEST(TraceEvents, TheDocumentedTableMatchesTheDeclaredList) {
    std::ifstream doc(std::string(BARNLOOP_SOURCE_DIR) + "/docs/trace-events.md");
    ASSERT_TRUE(doc) << "docs/trace-events.md";
    std::vector<std::string> documented;
    // Group 1 is the event name in backquotes, group 2 the cell with its keys. Heading and
    // separator rows have no such name and are skipped.
    const std::regex row(R"(^\| `([a-z_]+)` \| ([^|]*) \|)");
    for (std::string line; std::getline(doc, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        std::string keys = m[2];
        // Only the commas stay between the keys: a cell reading `a`, `b` becomes a,b, just as the
        // loop below joins them.
        keys.erase(std::remove_if(keys.begin(), keys.end(), [](char c) { return c == '`' || c == ' '; }), keys.end());
        documented.push_back(m[1].str() + ":" + keys);
    }
    std::vector<std::string> declared;
    std::set<std::string_view> names;
    for (const engine::TraceEvent* event : engine::trace::kAll) {
        EXPECT_TRUE(names.insert(event->name).second) << event->name << " declared twice";
        std::string keys;
        for (std::string_view key : event->fields) keys += std::string(keys.empty() ? "" : ",") + std::string(key);
        declared.push_back(std::string(event->name) + ":" + keys);
        // Compares addresses: Find has to return the declared event itself.
        EXPECT_EQ(engine::trace::Find(event->name), event);
    }
    // Order counts here, of the events as well as of their keys.
    EXPECT_EQ(documented, declared);
    EXPECT_EQ(engine::trace::Find("no_such_event"), nullptr);
}
