/*
 * Checks the JSON text helpers from three sides: nesting counted from raw text, documents refused
 * by depth or syntax with a worded error, and a printed value cut to a length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/JsonText.h"

namespace {

TEST(JsonText, NestingCountsArraysAndObjectsOutsideStrings) {
    struct Case {
        std::string text;
        std::size_t depth;
    };
    const std::vector<Case> cases = {
        {"1", 0},
        {"[]", 1},
        {R"({"a": [1, {"b": []}], "c": {}})", 4},
        {R"(["[[[{{{", "]]]"])", 1},            // brackets inside strings
        {R"(["a \"[[[\" b", ["\\"], [[]]])", 3},  // escaped quotes and backslashes
    };
    for (const Case& c : cases) EXPECT_EQ(engine::JsonNesting(c.text, 100), c.depth) << c.text;
}

TEST(JsonText, ParsesUpToTheDepthAndRefusesBeyondIt) {
    const std::string deep = std::string(64, '[') + std::string(64, ']');
    nlohmann::json document;
    std::string error;
    EXPECT_TRUE(engine::ParseJsonText(deep, document, error)) << error;

    const std::string deeper = "{\"objects\":\n" + std::string(65, '[') + std::string(65, ']') + "}";
    EXPECT_FALSE(engine::ParseJsonText(deeper, document, error));
    EXPECT_EQ(error, "nested deeper than 64 levels of arrays and objects (at line 2)");

    EXPECT_FALSE(engine::ParseJsonText("{\"a\": ", document, error));
    EXPECT_EQ(error.rfind("not valid JSON", 0), 0u) << error;
}

TEST(JsonText, AnExcerptIsCut) {
    const nlohmann::json value = std::string(500, 'x');
    const std::string shown = engine::JsonExcerpt(value, 20);
    // The limit of 20 counts the opening quote: one quote and 19 x's are kept, and the dots come
    // on top.
    EXPECT_EQ(shown, "\"" + std::string(19, 'x') + "...");
}

}  // namespace
