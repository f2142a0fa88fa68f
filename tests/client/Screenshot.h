// Frames read back from the window, written as PNG files for people to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// RGBA rows bottom row first (as glReadPixels gives them); false when the file cannot be written.
bool SavePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width, int height);

}  // namespace testsupport
