#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Engine.h"

TEST(TraceLog, WritesOneJsonObjectPerLineWithFrameAndScaledTime) {
    engine::Engine engine;
    std::ostringstream out;
    engine.Trace().Emit("ignored");  // no sink yet
    engine.Trace().SetSink(&out);
    engine.SetTimeScale(2.f);
    engine.Step(0.25f);
    engine.Trace().Emit("put", {{"gatherer", "Player"}, {"count", 3}, {"full", false}, {"share", 0.5f},
                                {"note", "a \"quoted\"\nline"}});
    engine.Trace().Emit("scene_loaded");
    EXPECT_EQ(out.str(),
              "{\"frame\":1,\"t\":0.5,\"event\":\"put\",\"gatherer\":\"Player\",\"count\":3,\"full\":false,"
              "\"share\":0.5,\"note\":\"a \\\"quoted\\\"\\nline\"}\n"
              "{\"frame\":1,\"t\":0.5,\"event\":\"scene_loaded\"}\n");
}
