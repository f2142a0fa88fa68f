// JSON text in, a document out, nesting bounded.
//
// nlohmann's parser builds any depth, but copying, comparing and printing a
// document recurse once per level, so a file nested a few thousand levels deep
// would overflow the stack far from where it was read. Every JSON file the game
// reads from outside goes through ParseJsonText, which measures the nesting on
// the raw text first and refuses it beyond `maxDepth`, before any tree exists.
//
//   nlohmann::json document;
//   std::string error;
//   if (!engine::ParseJsonText(text, document, error)) report(error);
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects inside one another, counted from the outermost as 1. Scene files
// of the game need about 15.
inline constexpr std::size_t kDeepestJson = 64;

// The deepest nesting of arrays and objects in `text` (strings are skipped, so
// brackets inside them do not count); the scan stops once it passes `limit`, with
// `line` at the line where it did. Malformed text is the parser's to report.
std::size_t JsonNesting(std::string_view text, std::size_t limit, std::size_t* line = nullptr);

// False, with a message, when the text nests deeper than `maxDepth` or is no JSON.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error,
                   std::size_t maxDepth = kDeepestJson);

}  // namespace engine

namespace engine {

// A value as JSON text for a message, cut after `maxLength` characters.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxLength = 80);

}  // namespace engine
