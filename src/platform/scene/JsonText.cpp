/*
 * Bounds the nesting of JSON text before nlohmann builds a tree from it, and prints short excerpts
 * of values for messages. ParseJsonText runs JsonNesting first, and text within the limit goes on
 * to the parser, whose exceptions become messages.
 */
#include "platform/scene/JsonText.h"

namespace engine {

std::size_t JsonNesting(std::string_view text, std::size_t limit, std::size_t* line) {
    std::size_t depth = 0, deepest = 0, lines = 1;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (c == '\n') ++lines;
        if (inString) {
            // An escaped character never ends a string: in "a\"[" the quote after the backslash is
            // skipped, so the bracket still counts as text.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                if (deepest > limit) {
                    if (line) *line = lines;
                    return deepest;
                }
                break;
            case ']':
            case '}':
                // A stray closer at depth 0 is ignored, since the unsigned depth would wrap around
                // to a huge value.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    if (line) *line = lines;
    return deepest;
}

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error, std::size_t maxDepth) {
    std::size_t line = 0;
    if (JsonNesting(text, maxDepth, &line) > maxDepth) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels of arrays and objects (at line " +
                std::to_string(line) + ")";
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
}

}  // namespace engine

namespace engine {

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxLength) {
    // Without the replace handler, dump throws on a string that is not valid UTF-8.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > maxLength) text = text.substr(0, maxLength) + "...";
    return text;
}

}  // namespace engine
