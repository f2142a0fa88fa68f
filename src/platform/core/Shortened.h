// Outside values quoted in a message are cut to a readable length: a scene
// may hold a name or value megabytes long, and its error line must stay one
// line a person can read.
//
//   error = "no object \"" + engine::Shortened(path) + "\"";   // "abc... (10485760 bytes)"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// `text` whole when short, else its first `keep` bytes followed by how long it really is.
inline std::string Shortened(std::string_view text, std::size_t keep = 64) {
    if (text.size() <= keep + 16) return std::string(text);
    return std::string(text.substr(0, keep)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace engine
